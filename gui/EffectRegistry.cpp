/*
 * Backs the process-wide effect registry with one lazily made instance and a name-keyed map of
 * shared effect pointers.
 */
#include "gui/EffectRegistry.h"

namespace mv::gui
{

CEffectRegistry& CEffectRegistry::Instance()
{
    // Heap-allocated and never freed, so the instance stays usable while statics are destroyed at
    // exit.
    static CEffectRegistry* registry = new CEffectRegistry();
    return *registry;
}

void CEffectRegistry::Register(const std::u16string& name, const EffectPtr& effect)
{
    m_Effects[name] = effect;
}

CEffectRegistry::EffectPtr CEffectRegistry::Find(const std::u16string& name) const
{
    const auto found = m_Effects.find(name);
    return found != m_Effects.end() ? found->second : EffectPtr();
}

} // namespace mv::gui
