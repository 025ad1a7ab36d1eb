#pragma once

#include "core/Atom.h"
#include "core/Color.h"

#include <cstddef>
#include <list>
#include <string>
#include <vector>

namespace mv::core
{

struct DeclarationGroup;
struct SXmlElement;

// A record read from a declaration file that names a resource and says where its data lie.
class Declaration
{
public:
    virtual ~Declaration() = default;

    // One attribute of the declaration's element; names compare without regard to case.
    virtual void ReadAttribute(const char* name, const char* value) = 0;
    // The element has ended.
    virtual void OnLoaded() = 0;

    CAtom m_Id;
    DeclarationGroup* m_Owner = nullptr;
};

// A font: the texture that holds its pictures, its property file and its colour.
class FontDeclaration : public Declaration
{
public:
    // "id", "image", "file" (with '\' taken as '/') and "color" (a signed decimal 0xAARRGGBB).
    void ReadAttribute(const char* name, const char* value) override;
    void OnLoaded() override {}

    bool operator==(const FontDeclaration& other) const;

    CAtom m_Image;
    std::string m_File;
    CColor m_Color;
};

// A named group of declarations and of child groups, both in document order. Children keep their
// addresses while the tree lives.
struct DeclarationGroup
{
    // The first direct child named `name`; when none and `recursive`, the first hit of a
    // depth-first search through the children in order.
    DeclarationGroup* FindGroup(const char* name, bool recursive);

    CAtom m_Name;
    std::list<DeclarationGroup> m_Children;
    std::vector<FontDeclaration> m_Declarations;
};

// The root of the declaration tree, owned by the application.
class CResourceDeclarations : public DeclarationGroup
{
public:
    // Longest attribute value kept; longer ones are cut with a warning.
    static constexpr size_t kMaxValueLength = 87;

    DeclarationGroup& GetRoot() { return *this; }

    // Reads the file through the file system into the group named `groupName` (null or empty: the
    // root); a missing file adds nothing and reports nothing.
    void LoadFile(const char* fileName, const char* groupName);
    void LoadBuffer(const char* data, size_t size, const char* groupName);

private:
    struct SParse;
    static void OnStart(void* user, SXmlElement* elements, int depth);
    static void OnAttribute(void* user, SXmlElement* elements, int depth, const char* name, size_t nameLength,
                            const char* value, size_t valueLength, bool utf8);
    static void OnEnd(void* user, SXmlElement* elements, int depth);
};

} // namespace mv::core
