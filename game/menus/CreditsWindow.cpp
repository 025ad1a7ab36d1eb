#include "game/menus/CreditsWindow.h"

#include "anim/Clip.h"
#include "core/Settings.h"
#include "game/menus/MenuTemplate.h"
#include "game/minigames/DesignSize.h"
#include "gui/ApplicationSettings.h"
#include "gui/Widget.h"

namespace game
{

namespace
{
constexpr float kBackButtonRight = 144.0f;
constexpr float kBackButtonTop = 6.0f;
} // namespace

CCreditsWindow::CCreditsWindow() : m_Clip(std::make_unique<mv::misc::anim::CClip>())
{
    const mv::core::CSettingsGroup& settings = mv::gui::GetApplicationSettings();
    Load(*settings.GetChild("GUI")->GetChildByAttribute("window", "id", "credits_window", true),
         *settings.GetChild("GUITemplates"));
    m_Clip->Load(mv::core::CFixedString("credits"), true);
    m_Clip->Seek(0);
    m_Clip->Play();
    UpdateLayout();
}

CCreditsWindow::~CCreditsWindow() = default;

void CCreditsWindow::OnChildEvent(const char* eventName, mv::gui::CWidget* sender)
{
    if (!eventName || !sender || std::string_view(eventName) != "pressed" || sender->GetId() != "back_btn")
        return;
    m_Clip.reset();
    AddFlags(mv::gui::WIDGET_CLOSED);
}

void CCreditsWindow::Render(mv::graphics::CRenderer* renderer)
{
    if (m_Clip && renderer)
        m_Clip->Draw(*renderer);
    mv::gui::CWindow::Render(renderer);
}

// The clip runs on its own timeline; when it ends the window simply stays until the back button.
void CCreditsWindow::OnUpdate()
{
    if (m_Clip)
        m_Clip->Update();
}

// The window's own opening sound and effect are not wanted: the credits begin at once.
void CCreditsWindow::OnOpen()
{
    Layout();
}

void CCreditsWindow::Layout()
{
    const mv::core::CPoint design = GetDesignSize();
    if (mv::gui::CWidget* back = FindMenuChild(*this, "back_btn"))
        back->SetPosition(static_cast<float>(design.x) - kBackButtonRight, kBackButtonTop);
    if (m_Clip)
        m_Clip->SetPosition(mv::core::CPointF(design.x / 2.0f, design.y / 2.0f));
}

} // namespace game
