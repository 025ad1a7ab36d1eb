/*
 * Lets the player pick easy or hard before a new story. Two checkboxes from the
 * "difficulty_window" template are kept exclusive by Choose, which also writes each choice into
 * the current profile at once. Construction picks easy, so the profile holds a choice as soon as
 * the window exists. "ok" forwards "start_game" to the owner with a null sender; "cancel" resets
 * the profile to kNotChosen and closes.
 */
#include "game/menus/DifficultyWindow.h"

#include "game/menus/MenuTemplate.h"
#include "game/minigames/DesignSize.h"
#include "game/shell/ProfileManager.h"
#include "gui/CheckboxWidget.h"
#include "gui/WidgetHelpers.h"

namespace game
{

namespace
{
constexpr float kRaise = 100.0f;
} // namespace

CDifficultyWindow::CDifficultyWindow()
{
    LoadMenuTemplate(*this, "difficulty_window");
    m_Hard = dynamic_cast<mv::gui::CCheckboxWidget*>(FindMenuChild(*this, "hard"));
    m_Easy = dynamic_cast<mv::gui::CCheckboxWidget*>(FindMenuChild(*this, "easy"));
    // Written into the profile even if the player never touches either box.
    Choose(kEasy);
}

// Any value other than kHard, kNotChosen included, checks easy, so exactly one box is checked
// afterwards. Without a profile manager the boxes still change.
void CDifficultyWindow::Choose(uint16_t difficulty)
{
    if (CProfileManager* profiles = CProfileManager::Instance())
        profiles->SetDifficulty(difficulty);
    if (m_Hard)
        m_Hard->SetChecked(difficulty == kHard, false);
    if (m_Easy)
        m_Easy->SetChecked(difficulty != kHard, false);
}

void CDifficultyWindow::Layout()
{
    const mv::core::CPoint design = GetDesignSize();
    const mv::core::CPointF size = GetSize();
    // For example a 1024×768 design screen and a 400×300 window give x = 512 − 200 = 312 and y =
    // 384 − 150 − 100 = 134.
    SetPosition(float(design.x) * 0.5f - size.x * 0.5f, float(design.y) * 0.5f - size.y * 0.5f - kRaise);
}

void CDifficultyWindow::OnChildEvent(const char* eventName, mv::gui::CWidget* sender)
{
    if (!eventName)
        return;
    if (mv::gui::EqualsIgnoreCase(eventName, "pressed"))
    {
        if (IsMenuChild(sender, "ok"))
        {
            // A window is no widget of its parent: the event's name alone tells where it comes from.
            if (CBaseWidget* parent = GetOwner())
                parent->OnChildEvent("start_game", nullptr);
        }
        else if (IsMenuChild(sender, "cancel"))
        {
            if (CProfileManager* profiles = CProfileManager::Instance())
                profiles->SetDifficulty(kNotChosen);
            AddFlags(mv::gui::WIDGET_CLOSED);
        }
        // A press from any other child is ignored.
        return;
    }
    if (mv::gui::EqualsIgnoreCase(eventName, "check_changed"))
    {
        // Unchecking the checked box also raises "check_changed"; Choose then checks it again,
        // which is what makes the pair behave as radio buttons.
        if (sender == m_Hard)
            Choose(kHard);
        else if (sender == m_Easy)
            Choose(kEasy);
    }
}

} // namespace game
