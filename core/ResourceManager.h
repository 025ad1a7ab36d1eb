#pragma once

#include "core/Atom.h"
#include "core/FixedString.h"
#include "core/ResourceDeclarations.h"

#include <cstdint>
#include <map>

namespace mv::core
{

// Turns the declarations of a group into loaded resources kept by the declarations' ids. Entries
// are never removed, so a stored resource keeps its address for the manager's life.
template <typename TResource, typename TDeclaration> class CResourceManager
{
public:
    virtual ~CResourceManager() = default;

    // Children first (depth-first), then the group's own declarations in order. A resource that
    // loads replaces the one stored under its id; so does one that fails where one is stored, since
    // what the earlier load gave it (another start's textures) may be gone. `counter`, when given,
    // counts every attempt.
    virtual void LoadGroup(const DeclarationGroup& group, int* counter)
    {
        for (const DeclarationGroup& child : group.m_Children)
            LoadGroup(child, counter);
        for (const TDeclaration& declaration : group.m_Declarations)
        {
            TResource resource;
            if (LoadResource(declaration, &resource) || m_Resources.count(declaration.m_Id) != 0)
                m_Resources.insert_or_assign(declaration.m_Id, resource);
            if (counter)
                ++*counter;
        }
    }

    // The same walk; a resource already stored is loaded again in place (result ignored).
    virtual void ReloadGroup(const DeclarationGroup& group, bool flag, int* counter)
    {
        for (const DeclarationGroup& child : group.m_Children)
            ReloadGroup(child, flag, counter);
        for (const TDeclaration& declaration : group.m_Declarations)
        {
            const auto found = m_Resources.find(declaration.m_Id);
            if (found != m_Resources.end())
                LoadResource(declaration, &found->second);
            else
            {
                TResource resource;
                if (LoadResource(declaration, &resource))
                    m_Resources.insert_or_assign(declaration.m_Id, resource);
            }
            if (counter)
                ++*counter;
        }
    }

    virtual bool LoadResource(const TDeclaration& declaration, TResource* resource) = 0;
    virtual bool ReloadResource(const TDeclaration& declaration, TResource* resource, uintptr_t word) = 0;

    // The resource stored under `name`, or null.
    TResource* FindResource(const char* name)
    {
        if (!name)
            return nullptr;
        const auto found = m_Resources.find(CAtom(CFixedString(name)));
        return found == m_Resources.end() ? nullptr : &found->second;
    }

    // Stores a resource made in memory under `name`, replacing one of that name.
    void AddResource(const char* name, const TResource& resource)
    {
        m_Resources.insert_or_assign(CAtom(CFixedString(name)), resource);
    }

protected:
    std::map<CAtom, TResource> m_Resources;
};

} // namespace mv::core
