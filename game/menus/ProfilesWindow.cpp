/*
 * Runs the profiles popup: the list shows every profile with the current one selected, and the
 * buttons act on the selected line. New and rename open an edit popup, delete asks first through a
 * yes/no dialog, and ok makes the selection current, saves and tells the owner. The list is
 * rebuilt on a "profiles_modified" event or after a delete, and the button states are recomputed
 * after each rebuild or selection.
 */
#include "game/menus/ProfilesWindow.h"

#include "core/StringTable.h"
#include "game/menus/EditProfileWindow.h"
#include "game/menus/MenuTemplate.h"
#include "game/minigames/DesignSize.h"
#include "game/shell/GenericDialog.h"
#include "game/shell/ProfileManager.h"
#include "gui/ButtonWidget.h"
#include "gui/ListWidget.h"
#include "gui/WidgetHelpers.h"

namespace game
{

namespace
{

constexpr int kDeleteQuestionId = 12;
constexpr int kDeleteTitleId = 13;

std::u16string Text(int id)
{
    const char16_t* text = mv::core::StringTable::Instance().GetString(id);
    // A missing string gives an empty text rather than null.
    return text ? text : u"";
}

void SetDisabled(mv::gui::CWidget* widget, bool disabled)
{
    // Only button widgets can be disabled; any other widget, or null, is left alone.
    if (auto* button = dynamic_cast<mv::gui::CButtonWidget*>(widget))
        button->SetDisabled(disabled);
}

} // namespace

CProfilesWindow::CProfilesWindow()
{
    LoadMenuTemplate(*this, "user_profiles");
    m_List = dynamic_cast<mv::gui::CListWidget*>(FindMenuChild(*this, "profiles_list"));
    m_New = FindMenuChild(*this, "new");
    m_Rename = FindMenuChild(*this, "rename");
    m_Delete = FindMenuChild(*this, "delete");
    m_Ok = FindMenuChild(*this, "ok");
    FillList();
    UpdateLayout();
}

void CProfilesWindow::FillList()
{
    CProfileManager* profiles = CProfileManager::Instance();
    if (!m_List || !profiles)
        return;
    m_List->Clear();
    // If no profile is current, no line stays selected.
    m_List->SetSelectedIndex(-1, false);
    for (uint32_t i = 0; i < profiles->GetProfileCount(); ++i)
    {
        const CProfile* profile = profiles->GetProfile(i);
        m_List->AddLine(profile->GetName().CStr());
        if (profile == profiles->GetCurrentProfile())
            m_List->SetSelectedIndex(int32_t(i), false);
    }
    // The list places its lines when it is sized.
    const mv::core::CPointF size = m_List->GetSize();
    m_List->SetSize(size.x, size.y);
    UpdateButtons();
}

void CProfilesWindow::UpdateButtons()
{
    CProfileManager* profiles = CProfileManager::Instance();
    const uint32_t count = profiles ? profiles->GetProfileCount() : 0;
    // New is off at kMaxProfiles, delete while fewer than two profiles exist, rename while no line
    // is selected; delete does not check the selection, OnButton does.
    SetDisabled(m_New, count >= CProfileManager::kMaxProfiles);
    SetDisabled(m_Delete, count < 2);
    SetDisabled(m_Rename, !m_List || m_List->GetSelectedIndex() < 0);
}

CProfile* CProfilesWindow::GetSelectedProfile() const
{
    CProfileManager* profiles = CProfileManager::Instance();
    // The list index is taken as the profile's index, which holds because FillList adds lines in
    // profile order.
    if (!m_List || !profiles || m_List->GetSelectedIndex() < 0)
        return nullptr;
    return profiles->GetProfile(uint32_t(m_List->GetSelectedIndex()));
}

void CProfilesWindow::OnChildEvent(const char* eventName, mv::gui::CWidget* sender)
{
    if (!eventName)
        return;
    // Event names are compared ignoring case.
    if (mv::gui::EqualsIgnoreCase(eventName, "pressed"))
        OnButton(sender);
    else if (mv::gui::EqualsIgnoreCase(eventName, "line_selected"))
        UpdateButtons();
    else if (mv::gui::EqualsIgnoreCase(eventName, "profiles_modified"))
        FillList();
}

void CProfilesWindow::OnButton(mv::gui::CWidget* sender)
{
    CProfileManager* profiles = CProfileManager::Instance();
    if (!sender || !profiles)
        return;
    if (sender == m_New)
    {
        // The limit is checked again here as well as by the button's disabled state.
        if (profiles->GetProfileCount() < CProfileManager::kMaxProfiles)
            ShowPopup(CEditProfileWindow::CreateForNew());
    }
    else if (sender == m_Rename)
    {
        if (CProfile* profile = GetSelectedProfile())
            ShowPopup(CEditProfileWindow::CreateForRename(profile));
    }
    else if (sender == m_Delete)
    {
        if (GetSelectedProfile())
            AskDelete();
    }
    else if (sender == m_Ok)
    {
        Commit();
    }
}

void CProfilesWindow::AskDelete()
{
    const std::u16string name = GetSelectedProfile()->GetName().CStr();
    boost::intrusive_ptr<CGenericDialog> dialog =
        CGenericDialog::CreateWithTitle(CGenericDialog::ButtonsYesNo);
    dialog->SetTitle(kDeleteTitleId);
    // The message is the question, a new line, then the name and " ?".
    dialog->SetMessageText(Text(kDeleteQuestionId) + u"\n " + name + u" ?");
    // The dialog is this window's popup, so this window outlives it.
    dialog->SetYesHandler([this](CGenericDialog&) { DeleteSelected(); });
    ShowPopup(dialog);
}

void CProfilesWindow::DeleteSelected()
{
    CProfileManager* profiles = CProfileManager::Instance();
    CProfile* profile = GetSelectedProfile();
    if (!profiles || !profile)
        return;
    profiles->DeleteProfile(profile);
    // Refilling reselects the current profile and recomputes the buttons.
    FillList();
}

void CProfilesWindow::Commit()
{
    CProfileManager* profiles = CProfileManager::Instance();
    profiles->SelectProfile(GetSelectedProfile());
    profiles->Save();
    // A window is no widget of its parent: the event's name alone tells where it comes from.
    if (CBaseWidget* parent = GetOwner())
        parent->OnChildEvent("current_profile_changed", nullptr);
    AddFlags(mv::gui::WIDGET_CLOSED);
}

void CProfilesWindow::OnOpen()
{
    // Positioned before the base opening runs.
    Layout();
    CWindow::OnOpen();
}

void CProfilesWindow::Layout()
{
    const mv::core::CPoint design = GetDesignSize();
    const mv::core::CPointF size = GetSize();
    // The owner's own position is subtracted here, not its absolute one.
    const mv::core::CPointF parent = GetOwner() ? GetOwner()->GetPosition() : mv::core::CPointF();
    SetPosition((float(design.x) - size.x) / 2.0f - parent.x, (float(design.y) - size.y) / 2.0f - parent.y);
}

} // namespace game
