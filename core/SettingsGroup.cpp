/*
 * Holds one element of a settings tree: its name, a list of attributes kept sorted by name, and
 * its children in document order, each of which points back to its parent. Readers build the tree
 * with AddChild, SetAttribute or AppendAttribute followed by SortAttributes, and callers then
 * query it. The Get... lookups turn a miss into a shared empty group or text, and the typed
 * readers parse through boost::lexical_cast, logging values that do not parse. ReadColorAttribute
 * turns an attribute into a colour, either as one number or as "#"-prefixed fields.
 */
#include "core/SettingsGroup.h"

#include "core/Color.h"
#include "core/Log.h"
#include "core/NumberParse.h"
#include "core/TextConversion.h"

// The program's number texts are written in the "C" form whatever the user's locale.
#define BOOST_LEXICAL_CAST_ASSUME_C_LOCALE
#include <boost/lexical_cast.hpp>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

namespace mv::core
{

namespace
{

// Function-local static, so GetAttributeName and CopyTo can hand out a reference to an empty name
// that outlives every group.
const CAtom& EmptyName()
{
    static const CAtom empty;
    return empty;
}

// Exact match only: a name matches when Compare reports equality (0).
bool NameMatches(const CAtom& atom, const char* name)
{
    return atom.Compare(name) == 0;
}

// Overloads picked by the pointer type of ReadNumber's `out`, giving the type word used in its
// warning.
const char* TypeName(const int*)
{
    return "int";
}
const char* TypeName(const unsigned short*)
{
    return "unsigned short";
}
const char* TypeName(const float*)
{
    return "float";
}

} // namespace

CSettingsGroup::CSettingsGroup(const CAtom& name) : m_Name(name) {}

CSettingsGroup::~CSettingsGroup()
{
    // Children kept alive elsewhere must not point at a dead parent.
    for (const SettingsGroupPtr& child : m_Children)
        child->m_Parent = nullptr;
}

void CSettingsGroup::AddChild(const SettingsGroupPtr& child, const CAtom& name)
{
    // The child ends up in m_Children and, when named, in m_NamedObjects too; both lists hold the
    // same shared pointer.
    child->m_Parent = this;
    m_Children.push_back(child);
    if (!name.IsEmpty())
        m_NamedObjects.push_back({name, child});
}

void CSettingsGroup::RemoveChild(const SettingsGroupPtr& child)
{
    // Linear search by pointer identity, so removing each of n children one by one costs quadratic
    // time.
    const auto it = std::find(m_Children.begin(), m_Children.end(), child);
    if (it == m_Children.end())
        return;
    // Only the first named entry that refers to the child is removed.
    const auto named =
        std::find_if(m_NamedObjects.begin(), m_NamedObjects.end(),
                     [&](const SSettingsNamedObject& entry) { return entry.m_Group == child; });
    if (named != m_NamedObjects.end())
        m_NamedObjects.erase(named);
    // The parent link is cleared while the child is certainly alive, because erasing the vector
    // entry may drop the last reference to it.
    child->m_Parent = nullptr;
    m_Children.erase(it);
}

int CSettingsGroup::GetChildCount(const char* name) const
{
    // A null or empty name counts every child, matching or not.
    if (!name || !*name)
        return static_cast<int>(m_Children.size());
    return static_cast<int>(std::count_if(m_Children.begin(), m_Children.end(),
                                          [&](const SettingsGroupPtr& c)
                                          { return NameMatches(c->m_Name, name); }));
}

SettingsGroupPtr CSettingsGroup::FindChild(const char* name, bool recursive) const
{
    // Depth first, pre-order: with children A (holding a descendant X) and then X, a recursive
    // search returns A's descendant before the direct child X.
    for (const SettingsGroupPtr& child : m_Children)
    {
        if (NameMatches(child->m_Name, name))
            return child;
        if (recursive && !child->m_Children.empty())
        {
            if (SettingsGroupPtr found = child->FindChild(name, true))
                return found;
        }
    }
    return SettingsGroupPtr();
}

SettingsGroupPtr CSettingsGroup::GetChild(const char* name, bool recursive) const
{
    SettingsGroupPtr found = FindChild(name, recursive);
    // The empty group lets calls chain, e.g. GetChild("a")->GetChild("b"), without a null check
    // between them.
    return found ? found : GetEmptyGroup();
}

SettingsGroupPtr CSettingsGroup::FindNamedObject(const char* name, bool recursive) const
{
    // Recursion follows only the named objects of named objects; children added without a name are
    // never searched here.
    for (const SSettingsNamedObject& entry : m_NamedObjects)
    {
        if (NameMatches(entry.m_Name, name))
            return entry.m_Group;
        if (recursive)
        {
            if (SettingsGroupPtr found = entry.m_Group->FindNamedObject(name, true))
                return found;
        }
    }
    return SettingsGroupPtr();
}

SettingsGroupPtr CSettingsGroup::GetNamedObject(const char* name, bool recursive) const
{
    SettingsGroupPtr found = FindNamedObject(name, recursive);
    return found ? found : GetEmptyGroup();
}

SettingsGroupPtr CSettingsGroup::GetFirstChild() const
{
    return m_Children.empty() ? SettingsGroupPtr() : m_Children.front();
}

SettingsGroupPtr CSettingsGroup::GetFirstChildOrEmpty() const
{
    return m_Children.empty() ? GetEmptyGroup() : m_Children.front();
}

SettingsGroupPtr CSettingsGroup::GetNextSibling() const
{
    // A group with an empty name gives null even when it has a parent and later siblings.
    if (!m_Parent || m_Name.IsEmpty())
        return SettingsGroupPtr();
    const std::vector<SettingsGroupPtr>& siblings = m_Parent->m_Children;
    // Comparing i + 1 with the size stops before the last child and avoids unsigned wrap-around
    // when there are no siblings. Each call scans from the start, so walking all n children this
    // way costs quadratic time.
    for (size_t i = 0; i + 1 < siblings.size(); ++i)
    {
        if (siblings[i].get() == this)
            return siblings[i + 1];
    }
    return SettingsGroupPtr();
}

SettingsGroupPtr CSettingsGroup::GetNextSiblingOrEmpty() const
{
    SettingsGroupPtr next = GetNextSibling();
    return next ? next : GetEmptyGroup();
}

SettingsGroupPtr CSettingsGroup::FindChildByAttribute(const char* name, const char* attribute,
                                                      const char* value, bool recursive) const
{
    for (const SettingsGroupPtr& child : m_Children)
    {
        if (NameMatches(child->m_Name, name))
        {
            const SSettingsAttribute* found = child->FindAttribute(attribute);
            // Exact, case-sensitive comparison of the whole value; a child lacking the attribute
            // never matches.
            if (found && found->m_Value.Get() == value)
                return child;
        }
        if (recursive && !child->m_Children.empty())
        {
            if (SettingsGroupPtr found = child->FindChildByAttribute(name, attribute, value, true))
                return found;
        }
    }
    return SettingsGroupPtr();
}

SettingsGroupPtr CSettingsGroup::GetChildByAttribute(const char* name, const char* attribute,
                                                     const char* value, bool recursive) const
{
    SettingsGroupPtr found = FindChildByAttribute(name, attribute, value, recursive);
    return found ? found : GetEmptyGroup();
}

void CSettingsGroup::CopyTo(CSettingsGroup& target) const
{
    // The target keeps any children it already had, and the copies are appended after them;
    // m_SourceFile is not copied.
    target.m_Name = m_Name;
    for (const SettingsGroupPtr& child : m_Children)
    {
        const SSettingsNamedObject* named = nullptr;
        // Each child's name is found by a linear scan of the named objects, so copying is
        // quadratic in the number of children.
        for (const SSettingsNamedObject& entry : m_NamedObjects)
        {
            if (entry.m_Group == child)
            {
                named = &entry;
                break;
            }
        }
        // Each copy starts as a fresh unnamed group and is filled recursively, which gives it its
        // own parent links through AddChild.
        SettingsGroupPtr copy = boost::make_shared<CSettingsGroup>();
        child->CopyTo(*copy);
        target.AddChild(copy, named ? named->m_Name : EmptyName());
    }
    // Copying the attribute handles shares their pooled texts rather than duplicating them.
    target.m_Attributes = m_Attributes;
}

void CSettingsGroup::SetAttribute(const CAtom& name, const CSettingsRefCountedConstString& value)
{
    // Inserting after every equal or smaller name is the stable sort of the appended list.
    const auto at = std::upper_bound(m_Attributes.begin(), m_Attributes.end(), name,
                                     [](const CAtom& key, const SSettingsAttribute& entry)
                                     { return key.Compare(entry.m_Name) < 0; });
    m_Attributes.insert(at, SSettingsAttribute{name, value});
}

void CSettingsGroup::AppendAttribute(const CAtom& name, const CSettingsRefCountedConstString& value)
{
    // Leaves the list unsorted, and FindAttribute's binary search assumes sorted order, so
    // SortAttributes must run before any lookup.
    m_Attributes.push_back(SSettingsAttribute{name, value});
}

void CSettingsGroup::SortAttributes()
{
    // Stable: repeated names keep the order they were added in, as with SetAttribute.
    std::stable_sort(m_Attributes.begin(), m_Attributes.end(),
                     [](const SSettingsAttribute& a, const SSettingsAttribute& b)
                     { return a.m_Name.Compare(b.m_Name) < 0; });
}

void CSettingsGroup::TakeChildren(CSettingsGroup& other)
{
    // The moved children must point at their new parent before `other` forgets them.
    for (const SettingsGroupPtr& child : other.m_Children)
        child->m_Parent = this;
    m_Children.insert(m_Children.end(), other.m_Children.begin(), other.m_Children.end());
    m_NamedObjects.insert(m_NamedObjects.end(), other.m_NamedObjects.begin(), other.m_NamedObjects.end());
    // `other` keeps its attributes and name; only its children and named entries are emptied.
    other.m_Children.clear();
    other.m_NamedObjects.clear();
}

void CSettingsGroup::SetAttribute(const char* name, const char* value)
{
    SetAttribute(CAtom(CFixedString(name)), CSettingsRefCountedConstString(value));
}

const SSettingsAttribute* CSettingsGroup::FindAttribute(const char* name) const
{
    // Binary search over the sorted list; with repeated names it returns one of the equal entries,
    // not necessarily the first.
    if (m_Attributes.empty() || !name)
        return nullptr;
    int low = 0;
    int high = static_cast<int>(m_Attributes.size()) - 1;
    while (low <= high)
    {
        // Example: with 5 entries, the first probe is index 2. A positive order means that entry
        // sorts after `name`, so the upper half is dropped.
        const int middle = (low + high) / 2;
        const int order = m_Attributes[middle].m_Name.Compare(name);
        if (order == 0)
            return &m_Attributes[middle];
        if (order > 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return nullptr;
}

const std::string& CSettingsGroup::GetAttribute(const char* name) const
{
    const SSettingsAttribute* found = FindAttribute(name);
    return found ? found->m_Value.Get() : GetEmptyText();
}

const CAtom& CSettingsGroup::GetAttributeName(int index) const
{
    // Out-of-range indices, negative ones included, give the empty name instead of touching the
    // vector.
    if (index < 0 || index >= GetAttributeCount())
        return EmptyName();
    return m_Attributes[index].m_Name;
}

namespace
{

template <typename T> T ConvertNumber(const std::string& text)
{
    // Throws boost::bad_lexical_cast when the whole text is not a number of T, e.g. "12px".
    return boost::lexical_cast<T>(text);
}

// boost's own 16-bit unsigned conversion multiplies in int and overflows on long digit runs;
// going through int keeps its results ("-7" wraps to 65529) without the overflow.
template <> unsigned short ConvertNumber<unsigned short>(const std::string& text)
{
    const int value = boost::lexical_cast<int>(text);
    // Example: "65536" is rejected, while "-7" passes the range check and is then wrapped by the
    // cast.
    if (value < -65535 || value > 65535)
        throw boost::bad_lexical_cast();
    return static_cast<unsigned short>(value);
}

} // namespace

template <typename T> bool CSettingsGroup::ReadNumber(const char* name, T& out) const
{
    const SSettingsAttribute* found = FindAttribute(name);
    // An empty value is a quiet miss, with no log line.
    if (!found || found->m_Value.Get().empty())
        return false;
    try
    {
        // The assignment happens only after a successful conversion, so `out` is untouched when
        // parsing throws.
        out = ConvertNumber<T>(found->m_Value.Get());
        return true;
    }
    catch (const boost::bad_lexical_cast&)
    {
        // Logged at level 2 with the value, the type word, the attribute, the element name and the
        // source file.
        CLog::Instance().Write(
            "core", 2, "settings: '%s' is not a valid %s for attribute '%s' of <%s> in file '%s'",
            found->m_Value.Get().c_str(), TypeName(&out), name, m_Name.CStr(), GetSourceFile());
        return false;
    }
}

// A present but empty attribute reads as zero; a missing one leaves `out` alone.
template <typename T> bool CSettingsGroup::ReadPresentNumber(const char* name, T& out) const
{
    // Three separate lookups of the same name: HasAttribute, GetAttribute and ReadNumber.
    if (!HasAttribute(name))
        return false;
    if (GetAttribute(name).empty())
    {
        out = T(0);
        return true;
    }
    return ReadNumber(name, out);
}

bool CSettingsGroup::GetBool(const char* name) const
{
    // Only the exact text "true" is true; "True", "1" or "yes" give false.
    return GetAttribute(name) == "true";
}

int CSettingsGroup::GetInt(const char* name) const
{
    // The 0 is the result whenever ReadNumber fails, since ReadNumber leaves `value` as it is.
    int value = 0;
    ReadNumber(name, value);
    return value;
}

unsigned short CSettingsGroup::GetU16(const char* name) const
{
    unsigned short value = 0;
    ReadNumber(name, value);
    return value;
}

float CSettingsGroup::GetFloat(const char* name) const
{
    float value = 0.0f;
    ReadNumber(name, value);
    return value;
}

bool CSettingsGroup::ReadBool(const char* name, bool& out) const
{
    if (!HasAttribute(name))
        return false;
    // Returns true for any present value: a value other than "true" stores false and still reports
    // success.
    out = GetBool(name);
    return true;
}

bool CSettingsGroup::ReadInt(const char* name, int& out) const
{
    return ReadPresentNumber(name, out);
}

bool CSettingsGroup::ReadInt(const char* name, unsigned& out) const
{
    int value = 0;
    if (!ReadInt(name, value))
        return false;
    // A negative number wraps: -1 becomes 4294967295 with a 32-bit unsigned.
    out = static_cast<unsigned>(value);
    return true;
}

bool CSettingsGroup::ReadU16(const char* name, unsigned short& out) const
{
    return ReadPresentNumber(name, out);
}

bool CSettingsGroup::ReadFloat(const char* name, float& out) const
{
    return ReadPresentNumber(name, out);
}

bool CSettingsGroup::ReadColor(const char* name, CColor& out) const
{
    if (!HasAttribute(name))
        return false;
    // Reports success for any present value, including an empty one, which gives the all-zero
    // colour.
    out = ReadColorAttribute(*this, name);
    return true;
}

bool CSettingsGroup::ReadWString(const char* name, std::u16string& out) const
{
    const SSettingsAttribute* found = FindAttribute(name);
    if (!found)
        return false;
    // An empty but present value succeeds with an empty `out`.
    out = AnsiToWide(found->m_Value.Get());
    return true;
}

CFixedString CSettingsGroup::GetString(const char* name) const
{
    return CFixedString(GetAttribute(name).c_str());
}

std::u16string CSettingsGroup::GetWString(const char* name) const
{
    return AnsiToWide(GetAttribute(name));
}

const char* CSettingsGroup::GetSourceFile() const
{
    // Walks up the parent links and stops at the first group whose source file is set.
    for (const CSettingsGroup* group = this; group; group = group->m_Parent)
    {
        if (!group->m_SourceFile.IsEmpty())
            return group->m_SourceFile.CStr();
    }
    return "";
}

const SettingsGroupPtr& CSettingsGroup::GetEmptyGroup()
{
    // Every miss returns this one group, so anything added to it would show up in all later
    // misses.
    static const SettingsGroupPtr empty = boost::make_shared<CSettingsGroup>();
    return empty;
}

const std::string& CSettingsGroup::GetEmptyText()
{
    static const std::string empty;
    return empty;
}

CColor ReadColorAttribute(const CSettingsGroup& group, const char* name)
{
    const std::string& value = group.GetAttribute(name);
    if (value.empty())
        return CColor(0u);
    // A value without '#' is read by ParseInt as a single number and cast to 32 bits.
    if (value[0] != '#')
        return CColor(static_cast<uint32_t>(ParseInt(value.c_str())));
    // "#a r g b" as scanf's "%hi" reads each field (decimal, 0x hexadecimal or 0 octal); the
    // fields after the first one missing keep full intensity.
    int16_t fields[4] = {255, 255, 255, 255};
    const char* cursor = value.c_str() + 1;
    for (int16_t& field : fields)
    {
        char* end = nullptr;
        // Base 0 accepts decimal, 0x hexadecimal and 0-prefixed octal, and skips leading
        // whitespace. Example: "#128 0x10 0" gives a=128, r=16, g=0, and b stays 255. Parsing
        // stops at the first field that does not start a number.
        const long number = std::strtol(cursor, &end, 0);
        if (end == cursor)
            break;
        // The long is narrowed to 16 bits before it is stored.
        field = static_cast<int16_t>(number);
        cursor = end;
    }
    CColor color;
    color.a = fields[0];
    color.r = fields[1];
    color.g = fields[2];
    color.b = fields[3];
    return color;
}

} // namespace mv::core
