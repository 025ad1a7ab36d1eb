#include "game/menus/EditProfileWindow.h"

#include "core/StringTable.h"
#include "game/menus/MenuTemplate.h"
#include "game/minigames/DesignSize.h"
#include "game/shell/GenericDialog.h"
#include "game/shell/ProfileManager.h"
#include "gui/ButtonWidget.h"
#include "gui/EditWidget.h"
#include "gui/WidgetHelpers.h"

namespace game
{

namespace
{

constexpr int kDefaultNameId = 11;
constexpr int kTakenTitleId = 14;
constexpr int kTakenMessageId = 15;
constexpr char16_t kDelete = 127;

std::u16string Text(int id)
{
    const char16_t* text = mv::core::StringTable::Instance().GetString(id);
    return text ? text : u"";
}

} // namespace

boost::intrusive_ptr<CEditProfileWindow> CEditProfileWindow::CreateForNew()
{
    return new CEditProfileWindow(ModeNew, nullptr);
}

boost::intrusive_ptr<CEditProfileWindow> CEditProfileWindow::CreateForRename(CProfile* profile)
{
    return new CEditProfileWindow(ModeRename, profile);
}

CEditProfileWindow::CEditProfileWindow(uint32_t mode, CProfile* profile)
    : m_Mode(mode), m_Profile(mode == ModeRename ? profile : nullptr)
{
    LoadMenuTemplate(*this, "edit_profile");
    m_Ok = FindMenuChild(*this, "ok");
    m_Cancel = FindMenuChild(*this, "cancel");
    m_Edit = dynamic_cast<mv::gui::CEditWidget*>(FindMenuChild(*this, "edit"));
    m_NameRule = FindMenuChild(*this, "name_rule");
    ShowNameRule(false);
    UpdateLayout();
    if (!m_Edit)
        return;
    m_Edit->SetMaxChars(kMaxNameChars);
    m_Edit->SetText(m_Profile ? std::u16string(m_Profile->GetName().CStr()) : Text(kDefaultNameId));
    SetFocusedWidget(m_Edit);
    m_Edit->SetSelection(0, int32_t(m_Edit->GetText().size()));
}

std::u16string CEditProfileWindow::SanitizeName(const std::u16string& name)
{
    std::u16string result = name.substr(0, kMaxNameChars);
    for (char16_t& character : result)
    {
        if (character == u'$')
            character = u'S';
    }
    return result;
}

void CEditProfileWindow::OnChildEvent(const char* eventName, mv::gui::CWidget* sender)
{
    if (!eventName || !sender)
        return;
    if (mv::gui::EqualsIgnoreCase(eventName, "text_changed") && sender == m_Edit)
    {
        if (auto* ok = dynamic_cast<mv::gui::CButtonWidget*>(m_Ok))
            ok->SetDisabled(m_Edit->GetText().empty());
        return;
    }
    if (!mv::gui::EqualsIgnoreCase(eventName, "pressed"))
        return;
    if (sender == m_Ok && m_Edit && !m_Edit->GetText().empty())
        Accept();
    else if (sender == m_Cancel)
        AddFlags(mv::gui::WIDGET_CLOSED);
}

// Only other players count: renaming a player to its own name is accepted.
bool CEditProfileWindow::IsNameTaken(const std::u16string& name) const
{
    CProfileManager* profiles = CProfileManager::Instance();
    for (uint32_t i = 0; profiles && i < profiles->GetProfileCount(); ++i)
    {
        const CProfile* other = profiles->GetProfile(i);
        if (other != m_Profile && name == other->GetName().CStr())
            return true;
    }
    return false;
}

void CEditProfileWindow::Accept()
{
    CProfileManager* profiles = CProfileManager::Instance();
    if (!profiles)
        return;
    const std::u16string name = SanitizeName(m_Edit->GetText());
    if (IsNameTaken(name))
    {
        boost::intrusive_ptr<CGenericDialog> dialog =
            CGenericDialog::CreateWithTitle(CGenericDialog::ButtonsOk);
        dialog->SetTitle(kTakenTitleId);
        dialog->SetMessage(kTakenMessageId);
        ShowPopup(dialog);
        return;
    }
    if (m_Mode == ModeNew)
    {
        m_Profile = profiles->AddProfile(name.c_str());
        if (!m_Profile)
            return;
        profiles->SelectProfile(m_Profile);
    }
    else if (m_Profile)
    {
        m_Profile->SetName(name.c_str());
    }
    // On disk at once, not only when the profiles window is left with OK: a new player is current
    // already, and a game killed before its end would lose them.
    profiles->Save();
    if (CBaseWidget* parent = GetOwner())
        parent->OnChildEvent("profiles_modified", nullptr);
    AddFlags(mv::gui::WIDGET_CLOSED);
}

// A typed character that the name cannot take (a space, one past the 14th, one that is neither
// letter nor digit, or one the font cannot show) is swallowed, and the rule under the edit says what
// a name may hold until a character is taken again. Keys such as backspace are no typing.
bool CEditProfileWindow::OnChar(uint16_t character, uint32_t modifiers, uint32_t extra, bool pass)
{
    if (GetPopup() || !m_Edit)
        return CWindow::OnChar(character, modifiers, extra, pass);
    if (character < u' ' || character == kDelete)
        return CWindow::OnChar(character, modifiers, extra, pass);
    const std::u16string before = m_Edit->GetText();
    if (character != u' ')
        CWindow::OnChar(character, modifiers, extra, pass);
    ShowNameRule(m_Edit->GetText() == before);
    return true;
}

void CEditProfileWindow::ShowNameRule(bool shown)
{
    if (!m_NameRule)
        return;
    if (shown)
        m_NameRule->RemoveFlags(mv::gui::WIDGET_HIDDEN);
    else
        m_NameRule->AddFlags(mv::gui::WIDGET_HIDDEN);
}

void CEditProfileWindow::OnOpen()
{
    Layout();
    CWindow::OnOpen();
}

void CEditProfileWindow::Layout()
{
    const mv::core::CPoint design = GetDesignSize();
    const mv::core::CPointF size = GetSize();
    const mv::core::CPointF parent = GetOwner() ? GetOwner()->GetAbsolutePosition(true) : mv::core::CPointF();
    SetPosition((float(design.x) - size.x) / 2.0f - parent.x, (float(design.y) - size.y) / 2.0f - parent.y);
}

} // namespace game
