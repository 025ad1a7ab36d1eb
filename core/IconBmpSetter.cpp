#include "core/IconBmpSetter.h"

#include "platform/System.h"

namespace mv::core
{

CIconBmpSetter::CIconBmpSetter() : m_Available(plat::IsThumbnailSetterAvailable()) {}

void CIconBmpSetter::Attach(plat::CWindow* window, const std::u16string& iconName)
{
    m_Window = window;
    m_IconName = iconName;
}

void CIconBmpSetter::SetIconic(bool)
{
    // Nothing to switch without the desktop's thumbnail service.
}

void CIconBmpSetter::OnSendIconicThumbnail(unsigned, unsigned)
{
    // The desktop never asks for a thumbnail when it has no thumbnail service.
}

} // namespace mv::core
