#pragma once

#include "core/Atom.h"
#include "core/SettingsRefCountedConstString.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace mv::core
{

class CColor;
class CSettingsGroup;

using SettingsGroupPtr = boost::shared_ptr<CSettingsGroup>;

struct SSettingsAttribute
{
    CAtom m_Name;
    CSettingsRefCountedConstString m_Value;
};

// A child registered under a second name (window and widget templates are found by it).
struct SSettingsNamedObject
{
    CAtom m_Name;
    SettingsGroupPtr m_Group;
};

// One element of a settings document: its name, its attributes sorted by name for binary search,
// and its child elements in document order. The parent owns its children; a child knows its parent
// by a plain pointer. The Get... lookups never give null: a miss gives a shared empty group (or
// text), on which further lookups miss again, so callers can read chains without checks.
class CSettingsGroup
{
public:
    explicit CSettingsGroup(const CAtom& name = CAtom());
    virtual ~CSettingsGroup();
    CSettingsGroup(const CSettingsGroup&) = delete;
    CSettingsGroup& operator=(const CSettingsGroup&) = delete;

    const CAtom& GetName() const { return m_Name; }
    CSettingsGroup* GetParent() const { return m_Parent; }

    // Attaches `child` as the last child; a non-empty `name` also registers it as a named object.
    void AddChild(const SettingsGroupPtr& child, const CAtom& name = CAtom());
    // Detaches `child` (and its first named-object entry); nothing when it is not a child here.
    void RemoveChild(const SettingsGroupPtr& child);

    // Children named `name`, or all children when `name` is empty or null.
    int GetChildCount(const char* name = nullptr) const;
    // First child named `name` (depth first, pre-order when recursive), or null.
    SettingsGroupPtr FindChild(const char* name, bool recursive = false) const;
    SettingsGroupPtr GetChild(const char* name, bool recursive = false) const;
    SettingsGroupPtr FindNamedObject(const char* name, bool recursive = false) const;
    SettingsGroupPtr GetNamedObject(const char* name, bool recursive = false) const;
    SettingsGroupPtr GetFirstChild() const;
    SettingsGroupPtr GetFirstChildOrEmpty() const;
    // The next child of the parent; null for the last child, for a group with an empty name and
    // for one without a parent.
    SettingsGroupPtr GetNextSibling() const;
    SettingsGroupPtr GetNextSiblingOrEmpty() const;
    // First child named `name` whose attribute `attribute` is exactly `value`, or null.
    SettingsGroupPtr FindChildByAttribute(const char* name, const char* attribute, const char* value,
                                          bool recursive = false) const;
    SettingsGroupPtr GetChildByAttribute(const char* name, const char* attribute, const char* value,
                                         bool recursive = false) const;

    // Deep copy: the target takes this name, copies of the children (named objects registered
    // again under their names) and a copy of the attributes in place of its own.
    void CopyTo(CSettingsGroup& target) const;

    // Appends the attribute and keeps the list sorted; a repeated name gives a second entry.
    void SetAttribute(const CAtom& name, const CSettingsRefCountedConstString& value);
    void SetAttribute(const char* name, const char* value);
    // For readers that add many attributes at once: AppendAttribute adds without sorting, and
    // SortAttributes (before the next lookup) gives the order SetAttribute would have given, in
    // n log n rather than quadratic time.
    void AppendAttribute(const CAtom& name, const CSettingsRefCountedConstString& value);
    void SortAttributes();

    // Moves every child of `other` (named objects with their names) after this group's children.
    void TakeChildren(CSettingsGroup& other);
    const SSettingsAttribute* FindAttribute(const char* name) const;
    bool HasAttribute(const char* name) const { return FindAttribute(name) != nullptr; }
    // The value, or the shared empty text.
    const std::string& GetAttribute(const char* name) const;
    int GetAttributeCount() const { return static_cast<int>(m_Attributes.size()); }
    // Name at `index` of the sorted attributes, or the empty name.
    const CAtom& GetAttributeName(int index) const;

    // Typed values. A missing or empty value gives false / 0; a value that is not a number of the
    // type is logged as a warning (with the file and the attribute) and gives 0, so that one typo
    // in a user-editable file cannot stop the program.
    bool GetBool(const char* name) const;
    int GetInt(const char* name) const;
    unsigned short GetU16(const char* name) const;
    float GetFloat(const char* name) const;

    // Store the typed value into `out` and return true when the attribute exists and its value is
    // valid for the type; otherwise `out` keeps the caller's default and the result is false.
    bool ReadBool(const char* name, bool& out) const;
    bool ReadInt(const char* name, int& out) const;
    bool ReadInt(const char* name, unsigned& out) const;
    bool ReadU16(const char* name, unsigned short& out) const;
    bool ReadFloat(const char* name, float& out) const;
    bool ReadColor(const char* name, CColor& out) const;
    // The value converted from the narrow encoding to UTF-16.
    bool ReadWString(const char* name, std::u16string& out) const;
    // The value as a name (cut to the name's capacity); empty when absent.
    CFixedString GetString(const char* name) const;
    // The value converted as by ReadWString; empty when absent.
    std::u16string GetWString(const char* name) const;

    // The file this group was read from (that of the nearest ancestor that knows it), or "".
    const char* GetSourceFile() const;
    void SetSourceFile(const CAtom& file) { m_SourceFile = file; }

    // The shared empty group and text returned on misses.
    static const SettingsGroupPtr& GetEmptyGroup();
    static const std::string& GetEmptyText();

private:
    // Looks `name` up and parses it as T; false for a missing, empty or malformed value.
    template <typename T> bool ReadNumber(const char* name, T& out) const;
    template <typename T> bool ReadPresentNumber(const char* name, T& out) const;

    CAtom m_Name;
    CAtom m_SourceFile;
    CSettingsGroup* m_Parent = nullptr;
    std::vector<SettingsGroupPtr> m_Children;
    std::vector<SSettingsNamedObject> m_NamedObjects;
    std::vector<SSettingsAttribute> m_Attributes;
};

// The colour of an attribute: all channels 0 when missing or empty; "#a r g b" (fields that are
// absent stay 255); otherwise a decimal 0xAARRGGBB that saturates at the 32-bit signed range, so
// opaque white is written "-1".
CColor ReadColorAttribute(const CSettingsGroup& group, const char* name);

} // namespace mv::core
