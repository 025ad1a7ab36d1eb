/*
 * Reads XML declaration documents into the DeclarationGroup tree. LoadBuffer picks the target
 * group, then the XML parser drives three callbacks. OnStart marks each element's record with its
 * kind and owning group. OnAttribute sends attributes either to a group's name or to the newest
 * font declaration. OnEnd finishes a font and drops it if its id was already seen in this call.
 * Groups and fonts count only directly inside the root element or another group; any other
 * element, and everything below it, is ignored.
 */
#include "core/ResourceDeclarations.h"

#include "core/FileSystem.h"
#include "core/FixedString.h"
#include "core/Log.h"
#include "core/NumberParse.h"
#include "core/XmlReader.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace mv::core
{

namespace
{

enum class Element
{
    Other,
    Group,
    Font
};

bool IsName(const char* name, const char* lower)
{
    return XmlNameIs(name, std::strlen(name), lower);
}

CAtom MakeAtom(const char* text)
{
    return CAtom(CFixedString(text));
}

} // namespace

void FontDeclaration::ReadAttribute(const char* name, const char* value)
{
    // Unknown names are ignored and a repeated attribute overwrites the earlier one. The color's
    // parsed int is cast to uint32_t, so a negative decimal such as -1 becomes 0xFFFFFFFF.
    if (IsName(name, "id"))
        m_Id = MakeAtom(value);
    else if (IsName(name, "image"))
        m_Image = MakeAtom(value);
    else if (IsName(name, "file"))
    {
        m_File = value;
        // For example, "fonts\a.xml" becomes "fonts/a.xml".
        std::replace(m_File.begin(), m_File.end(), '\\', '/');
    }
    else if (IsName(name, "color"))
        m_Color = CColor(uint32_t(ParseInt(value)));
}

bool FontDeclaration::operator==(const FontDeclaration& other) const
{
    // Colors are compared by their ARGB value.
    return m_Id == other.m_Id && m_Image == other.m_Image && m_File == other.m_File &&
           m_Color.ToARGB() == other.m_Color.ToARGB();
}

DeclarationGroup* DeclarationGroup::FindGroup(const char* name, bool recursive)
{
    for (DeclarationGroup& child : m_Children)
    {
        if (child.m_Name == name)
            return &child;
    }
    // All direct children are checked before any subtree, so a direct match wins over a deeper one
    // found in an earlier child.
    if (!recursive)
        return nullptr;
    for (DeclarationGroup& child : m_Children)
    {
        if (DeclarationGroup* found = child.FindGroup(name, true))
            return found;
    }
    return nullptr;
}

// State of one LoadBuffer: the target group and the ids declared so far in this call. Each open
// element's record holds its kind (m_Spare[0]) and, for the root and groups, its group (m_User).
struct CResourceDeclarations::SParse
{
    DeclarationGroup* m_Target = nullptr;
    // This set covers only one LoadBuffer call, so the same id loaded by separate calls is not
    // caught here.
    std::set<CAtom> m_Ids;
};

void CResourceDeclarations::LoadFile(const char* fileName, const char* groupName)
{
    CFileSystem& files = CFileSystem::Instance();
    uint32_t size = 0;
    const void* data = files.ReadFile(fileName, size);
    if (!data)
        return;
    LoadBuffer(static_cast<const char*>(data), size, groupName);
    files.FreeFile(data);
}

void CResourceDeclarations::LoadBuffer(const char* data, size_t size, const char* groupName)
{
    // A null or empty name loads into the root itself.
    const bool named = groupName && *groupName;
    SParse parse;
    parse.m_Target = this;
    if (named)
    {
        // Only direct children are searched; loading into an existing name appends to that group.
        parse.m_Target = FindGroup(groupName, false);
        if (!parse.m_Target)
            parse.m_Target = &m_Children.emplace_back();
    }
    // Parse's result is not checked, so groups and fonts read before a parse error stay in the
    // tree.
    CXmlParser::Parse(data, size, &parse, &OnStart, &OnAttribute, nullptr, &OnEnd, nullptr);
    // The name is set after parsing, so groupName overrides any "id" on the document element. With
    // no groupName, that "id" renames the root itself.
    if (named)
        parse.m_Target->m_Name = MakeAtom(groupName);
}

void CResourceDeclarations::OnStart(void* user, SXmlElement* elements, int depth)
{
    SXmlElement& element = elements[depth];
    // Every element starts as Other with no group, so anything nested inside an ignored element is
    // ignored too.
    element.m_Spare[0] = uintptr_t(Element::Other);
    element.m_User = nullptr;
    if (depth == 0)
    {
        element.m_Spare[0] = uintptr_t(Element::Group);
        // The document element stands for the target group, whatever its tag.
        element.m_User = static_cast<SParse*>(user)->m_Target;
        return;
    }
    const SXmlElement& parent = elements[depth - 1];
    if (Element(parent.m_Spare[0]) != Element::Group)
        return;
    auto* group = static_cast<DeclarationGroup*>(parent.m_User);
    if (XmlNameIs(element.m_Name, element.m_NameLength, "group"))
    {
        element.m_Spare[0] = uintptr_t(Element::Group);
        // m_Children is a std::list, so this pointer stays valid while later siblings are added.
        element.m_User = &group->m_Children.emplace_back();
    }
    else if (XmlNameIs(element.m_Name, element.m_NameLength, "font"))
    {
        element.m_Spare[0] = uintptr_t(Element::Font);
        // m_User holds the group, not the declaration, because the vector may reallocate. The
        // callbacks reach the font through back(), which stays this font since nothing nested
        // under a font adds a declaration.
        element.m_User = group;
        group->m_Declarations.emplace_back().m_Owner = group;
    }
}

void CResourceDeclarations::OnAttribute(void*, SXmlElement* elements, int depth, const char* name,
                                        size_t nameLength, const char* value, size_t valueLength, bool)
{
    const SXmlElement& element = elements[depth];
    const Element kind = Element(element.m_Spare[0]);
    if (kind == Element::Other)
        return;
    const std::string key(name, nameLength);
    // For example, a 100-character value keeps its first 87 characters, and the warning shows
    // those 87.
    if (valueLength > kMaxValueLength)
    {
        CLog::Instance().Write("resdecl", 2, "Value of \"%s\" longer than %zu characters, cut: %.*s",
                               key.c_str(), kMaxValueLength, int(kMaxValueLength), value);
    }
    const CFixedString text(value, int(std::min(valueLength, kMaxValueLength)));
    auto* group = static_cast<DeclarationGroup*>(element.m_User);
    if (kind == Element::Group)
    {
        // A group's "id" becomes its name; its other attributes are dropped.
        if (IsName(key.c_str(), "id"))
            group->m_Name = CAtom(text);
        return;
    }
    group->m_Declarations.back().ReadAttribute(key.c_str(), text.CStr());
}

void CResourceDeclarations::OnEnd(void* user, SXmlElement* elements, int depth)
{
    const SXmlElement& element = elements[depth];
    if (Element(element.m_Spare[0]) != Element::Font)
        return;
    auto* parse = static_cast<SParse*>(user);
    auto* group = static_cast<DeclarationGroup*>(element.m_User);
    FontDeclaration& declaration = group->m_Declarations.back();
    // OnLoaded runs before the duplicate check, even for a declaration that is then removed.
    declaration.OnLoaded();
    // The first declaration of an id in this call wins, across all groups; a later one is logged
    // and removed.
    if (!parse->m_Ids.insert(declaration.m_Id).second)
    {
        CLog::Instance().Write("resdecl", 2, "Resource declaration \"%s\" already loaded.",
                               declaration.m_Id.CStr());
        group->m_Declarations.pop_back();
    }
}

} // namespace mv::core
