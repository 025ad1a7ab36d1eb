#include "gui/WidgetFactory.h"

#include "core/Log.h"
#include "gui/ImageWidget.h"

#include <utility>

namespace mv::gui
{

CWidgetFactory& CWidgetFactory::Instance()
{
    static CWidgetFactory* factory = new CWidgetFactory();
    return *factory;
}

bool CWidgetFactory::Register(const core::CFixedString& typeName, Creator creator)
{
    if (!creator)
        return false;
    return m_Creators.emplace(typeName.CStr(), std::move(creator)).second;
}

bool CWidgetFactory::IsRegistered(const core::CFixedString& typeName) const
{
    return m_Creators.find(typeName.CStr()) != m_Creators.end();
}

CWidget* CWidgetFactory::Create(const core::CFixedString& typeName) const
{
    const auto found = m_Creators.find(typeName.CStr());
    if (found == m_Creators.end())
    {
        core::CLog::Instance().Write("gui", 2, "no widget type '%s' is registered", typeName.CStr());
        return nullptr;
    }
    return found->second();
}

void CWidgetFactory::RegisterStandardWidgets()
{
    Register("image_widget",
             [] { return new CImageWidget(core::CFixedString(), core::CFixedString(), 0, 0); });
}

} // namespace mv::gui
