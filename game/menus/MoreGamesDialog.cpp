/*
 * A popup window built from the "more_games_dialog" GUI description. It draws the feed's picture
 * under its own widgets and reports to its owner by event name only: a press inside a link area
 * sends the open-link event, and a press of the close button sends the destroyed event. The links
 * block and the texture are pointers handed in by the feed. Layout centres the window on the
 * design size, allowing for the owner's absolute position.
 */
#include "game/menus/MoreGamesDialog.h"

#include "core/Color.h"
#include "core/Settings.h"
#include "game/menus/MoreGamesFeed.h"
#include "game/menus/MoreGamesLinks.h"
#include "game/minigames/DesignSize.h"
#include "graphics/Renderer.h"
#include "gui/ApplicationSettings.h"
#include "gui/Widget.h"

#include <string_view>

namespace game
{

namespace
{
constexpr float kImageMargin = 20.0f;
} // namespace

CMoreGamesDialog::CMoreGamesDialog(CMoreGamesLinks* links, const mv::graphics::CTexture* image)
    : m_Image(image), m_Links(links)
{
    const mv::core::CSettingsGroup& settings = mv::gui::GetApplicationSettings();
    const auto node = settings.GetChild("GUI")->FindChildByAttribute("window", "id", "more_games_dialog", true);
    if (!node)
        return;
    Load(*node, *settings.GetChild("GUITemplates"));
    m_CloseButton = FindChild(mv::core::CAtom(mv::core::CFixedString("button_close")), true).get();
}

void CMoreGamesDialog::NotifyOwner(const char* eventName)
{
    if (mv::gui::CBaseWidget* owner = GetOwner())
        owner->OnChildEvent(eventName, nullptr);
}

void CMoreGamesDialog::OnChildEvent(const char* eventName, mv::gui::CWidget* sender)
{
    // The null checks come before the string_view is built, because it must not be built from a
    // null pointer.
    if (eventName && sender && m_CloseButton && sender == m_CloseButton && std::string_view(eventName) == "pressed")
        NotifyOwner(CMoreGamesFeed::GetDestroyedEvent());
}

// The close button takes its press first; only a press that nothing took may hit a link.
bool CMoreGamesDialog::OnMouseDown(const mv::core::CPoint& point, uint32_t button, uint32_t modifiers,
                                   bool pass)
{
    if (mv::gui::CWindow::OnMouseDown(point, button, modifiers, pass))
        return true;
    // A press that a child widget refused for passing through is not tested against the link areas
    // either.
    if (pass || !m_Links)
        return false;
    // An empty hit result means the point lies in no link area, so the press is left unhandled.
    if (m_Links->HitTest(point).empty())
        return false;
    NotifyOwner(CMoreGamesFeed::GetOpenLinkEvent());
    return true;
}

void CMoreGamesDialog::Render(mv::graphics::CRenderer* renderer)
{
    // The picture is drawn first, 20 units in from the top left, so the window's widgets paint
    // over it.
    if (renderer && m_Image)
        renderer->DrawImageAt(m_Image, kImageMargin, kImageMargin, 0, mv::core::CColor());
    mv::gui::CWindow::Render(renderer);
}

void CMoreGamesDialog::Layout()
{
    const mv::core::CPoint design = GetDesignSize();
    const mv::core::CPointF size = GetSize();
    const mv::core::CPointF owner = GetOwner() ? GetOwner()->GetAbsolutePosition(true) : mv::core::CPointF();
    // Example: with a design width of 1366, a dialog 800 wide and its owner at absolute x 100, x =
    // (1366 - 800) / 2 - 100 = 183. That is 283 on the screen.
    SetPosition((float(design.x) - size.x) / 2.0f - owner.x, (float(design.y) - size.y) / 2.0f - owner.y);
}

} // namespace game
