#include "core/Settings.h"

#include "core/FileMapping.h"
#include "core/FileSystem.h"
#include "core/Files.h"
#include "core/FixedString.h"
#include "core/Log.h"
#include "core/Path.h"
#include "core/TextConversion.h"
#include "core/XmlReader.h"

#include <boost/make_shared.hpp>

#include <cstring>
#include <vector>

namespace mv::core
{

namespace
{

// An element of this name builds no group: it registers the elements inside it as named objects
// of the group around it, under the value of its "name" attribute.
constexpr char kNamedObject[] = "named_object";

struct SParseContext
{
    CSettingsGroup* root;
    CAtom sourceFile;
    // The "name" of each open "named_object" element, by depth.
    CAtom objectNames[CXmlParser::kMaxDepth];
};

// Marks a record as a "named_object" element (it has no group).
constexpr uintptr_t kNamedObjectMark = 1;

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// `expected` is lower case; the element and attribute names of the files are compared without
// regard to case.
bool IsName(const char* name, size_t length, const char* expected)
{
    if (length != std::strlen(expected))
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        if (AsciiLower(name[i]) != expected[i])
            return false;
    }
    return true;
}

CSettingsGroup* GroupOf(const SXmlElement& element)
{
    return static_cast<CSettingsGroup*>(element.m_User);
}

// The group that takes an element at `depth` as a child: that of the nearest enclosing element
// that has one, else the root; and the name of the nearest enclosing "named_object" in between.
CSettingsGroup* FindParent(SParseContext& context, SXmlElement* elements, int depth, CAtom& objectName)
{
    for (int level = depth - 1; level >= 0; --level)
    {
        if (CSettingsGroup* group = GroupOf(elements[level]))
            return group;
        if (objectName.IsEmpty())
            objectName = context.objectNames[level];
    }
    return context.root;
}

void OnStartElement(void* user, SXmlElement* elements, int depth)
{
    SParseContext& context = *static_cast<SParseContext*>(user);
    SXmlElement& element = elements[depth];
    if (IsName(element.m_Name, element.m_NameLength, kNamedObject))
    {
        element.m_User = nullptr;
        element.m_Spare[0] = kNamedObjectMark;
        context.objectNames[depth] = CAtom();
        return;
    }
    const CFixedString name(element.m_Name, static_cast<int>(element.m_NameLength));
    SettingsGroupPtr group = boost::make_shared<CSettingsGroup>(CAtom(name));
    if (depth == 0)
        group->SetSourceFile(context.sourceFile);
    CAtom objectName;
    CSettingsGroup* parent = FindParent(context, elements, depth, objectName);
    parent->AddChild(group, objectName);
    element.m_User = group.get();
}

void OnAttribute(void* user, SXmlElement* elements, int depth, const char* name, size_t nameLength,
                 const char* value, size_t valueLength, bool)
{
    SParseContext& context = *static_cast<SParseContext*>(user);
    const SXmlElement& element = elements[depth];
    if (CSettingsGroup* group = GroupOf(element))
    {
        const CFixedString attributeName(name, static_cast<int>(nameLength));
        group->AppendAttribute(CAtom(attributeName),
                               CSettingsRefCountedConstString(std::string(value, valueLength)));
    }
    else if (element.m_Spare[0] == kNamedObjectMark && IsName(name, nameLength, "name"))
    {
        context.objectNames[depth] = CAtom(CFixedString(value, static_cast<int>(valueLength)));
    }
}

void OnStartTagEnd(void*, SXmlElement* elements, int depth)
{
    if (CSettingsGroup* group = GroupOf(elements[depth]))
        group->SortAttributes();
}

} // namespace

CSettings::CSettings() = default;

CSettings::~CSettings() = default;

bool CSettings::ParseXml(const void* data, size_t size, const char* sourceFile)
{
    // A document is read into a root of its own and joins this tree only when all of it was read:
    // a broken or truncated file must not leave half its groups behind.
    CSettingsGroup parsed;
    // Paths can be longer than names; the file name is only used in messages.
    SParseContext context{&parsed, sourceFile ? CAtom(CFixedStringOf<1024>(sourceFile)) : CAtom(), {}};
    // A document that stops inside an element was cut short.
    int openAtEnd = 0;
    if (CXmlParser::Parse(static_cast<const char*>(data), size, &context, OnStartElement, OnAttribute,
                          OnStartTagEnd, nullptr, nullptr, &openAtEnd) != 1)
        return false;
    if (openAtEnd != 0)
    {
        CLog::Instance().Write("core", 3, "CSettings: %s ends inside an element",
                               sourceFile ? sourceFile : "");
        return false;
    }
    TakeChildren(parsed);
    return true;
}

bool CSettings::LoadXmlText(const std::string& xml)
{
    return ParseXml(xml.data(), xml.size());
}

bool CSettings::LoadXml(const char* fileName)
{
    if (!fileName)
        fileName = "";
    CLog::Instance().Write("core", 0, "CSettings::LoadXml loading %s", fileName);
    CFileSystem& files = CFileSystem::Instance();
    uint32_t size = 0;
    const void* data = files.ReadFile(fileName, size);
    const bool loaded = data && ParseXml(data, size, fileName);
    files.FreeFile(data);
    if (!loaded)
        CLog::Instance().Write("core", 3, "CSettings::LoadXml failed on file %s", fileName);
    return loaded;
}

bool CSettings::LoadXml(const std::u16string& fileName)
{
    const std::string name = WideToUtf8(fileName);
    CLog::Instance().Write("core", 0, "CSettings::LoadXml loading %s", name.c_str());
    std::u16string path = fileName;
    char16_t directory[kMaxPath] = {};
    if (IsRelativePath(fileName.c_str()) && GetWorkingDirectory(directory))
        path = AppendPath(std::u16string(directory), fileName);
    uint32_t size = 0;
    const void* data = MapFileW(path.c_str(), size);
    const bool loaded = data && ParseXml(data, size, name.c_str());
    UnmapFile(data);
    if (!loaded)
        CLog::Instance().Write("core", 3, "CSettings::LoadXml failed on file %s", name.c_str());
    return loaded;
}

int CSettings::LoadFiles(const std::u16string& mask, const std::u16string& fallbackMask)
{
    std::vector<std::u16string> files;
    ListFiles(files, mask.c_str());
    if (files.empty())
        ListFiles(files, fallbackMask.c_str());
    for (const std::u16string& file : files)
        LoadXml(WideToAnsi(file).c_str());
    return static_cast<int>(files.size());
}

void CSettings::MergeFiles(CSettingsGroup& target, const std::u16string& firstMask,
                           const std::u16string& secondMask, const char* groupName, const char* elementName,
                           bool firstMaskFirst)
{
    CSettings loaded;
    if (firstMaskFirst)
        loaded.LoadFiles(firstMask, secondMask);
    else
        loaded.LoadFiles(secondMask, firstMask);
    SettingsGroupPtr merged = boost::make_shared<CSettingsGroup>(CAtom(CFixedString(groupName)));
    target.AddChild(merged);
    for (SettingsGroupPtr top = loaded.GetFirstChild(); top; top = top->GetNextSibling())
    {
        if (top->GetName().Compare(elementName) != 0)
            continue;
        for (SettingsGroupPtr child = top->GetFirstChild(); child; child = child->GetNextSibling())
        {
            SettingsGroupPtr copy = boost::make_shared<CSettingsGroup>();
            child->CopyTo(*copy);
            merged->AddChild(copy);
        }
    }
}

} // namespace mv::core
