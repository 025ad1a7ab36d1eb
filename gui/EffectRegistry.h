#pragma once

#include "gui/WidgetEffect.h"

#include <boost/intrusive_ptr.hpp>

#include <map>
#include <string>

namespace mv::gui
{

// The process-wide named show and hide effects that windows attach by the names in their
// templates. Made on first use and kept for the process; main thread only.
class CEffectRegistry
{
public:
    using EffectPtr = boost::intrusive_ptr<CWidgetEffect>;

    static CEffectRegistry& Instance();

    // Replaces an effect of the same name.
    void Register(const std::u16string& name, const EffectPtr& effect);
    // Empty when no effect bears the name.
    EffectPtr Find(const std::u16string& name) const;
    void Clear() { m_Effects.clear(); }

private:
    CEffectRegistry() = default;

    std::map<std::u16string, EffectPtr> m_Effects;
};

} // namespace mv::gui
