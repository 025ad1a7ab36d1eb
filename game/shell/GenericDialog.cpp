/*
 * Builds a message box window from a GUI template in the application settings, with or without a
 * title, and hides the buttons that the chosen set does not use. The constructor looks up the
 * button and label widgets once and measures the button row before hiding anything. OnOpen then
 * lays out, places the remaining buttons from that measurement and centres the window. A press on
 * a child runs the accept or decline handler, then closes the dialog.
 */
#include "game/shell/GenericDialog.h"

#include "core/Settings.h"
#include "core/StringTable.h"
#include "gui/ApplicationSettings.h"
#include "gui/GuiHost.h"
#include "gui/LabelWidget.h"
#include "gui/Widget.h"

#include <cctype>

namespace game
{

namespace
{

const char* const kButtonIds[] = {"ok_button", "cancel_button", "yes_button", "no_button"};
constexpr uint32_t kHiddenAndClosed = 9;
constexpr uint32_t kDisabledAndClosed = 10;
constexpr float kSingleButtonRise = 40.0f;

// Case-insensitive equality that is true only when both strings end together: "Pressed" matches
// "pressed", but "press" does not, because the final compare sees the end of one string against
// 's'.
bool IsName(const char* name, const char* wanted)
{
    for (; *name && *wanted; ++name, ++wanted)
    {
        if (std::tolower(static_cast<unsigned char>(*name)) !=
            std::tolower(static_cast<unsigned char>(*wanted)))
            return false;
    }
    return *name == *wanted;
}

mv::core::CAtom Atom(const char* text)
{
    return mv::core::CAtom(mv::core::CFixedString(text));
}

std::u16string Text(int id)
{
    const char16_t* text = mv::core::StringTable::Instance().GetString(id);
    // A string id missing from the table gives empty text instead of a null pointer.
    return text ? text : u"";
}

} // namespace

boost::intrusive_ptr<CGenericDialog> CGenericDialog::Create(uint32_t buttons)
{
    return new CGenericDialog(buttons, false);
}

boost::intrusive_ptr<CGenericDialog> CGenericDialog::CreateWithTitle(uint32_t buttons)
{
    return new CGenericDialog(buttons, true);
}

CGenericDialog::CGenericDialog(uint32_t buttons, bool withTitle) : m_Buttons(buttons)
{
    const mv::core::CSettingsGroup& settings = mv::gui::GetApplicationSettings();
    const char* id = withTitle ? "generic_dialog_with_title" : "generic_dialog_without_title";
    Load(*settings.GetChild("GUI")->GetChildByAttribute("window", "id", id, true),
         *settings.GetChild("GUITemplates"));
    for (int i = 0; i < ButtonCount; ++i)
        m_ButtonWidgets[i] = FindChild(Atom(kButtonIds[i]), false).get();
    if (withTitle)
        m_Title = dynamic_cast<mv::gui::CLabelWidget*>(FindChild(Atom("title_label"), false).get());
    m_Message = dynamic_cast<mv::gui::CLabelWidget*>(FindChild(Atom("message_label"), false).get());
    MeasureButtonRow();
    // Indexed as EButton (Ok, Cancel, Yes, No). Yes/No drops Ok and Cancel, Ok drops the other
    // three, and Ok/Cancel drops Yes and No; a buttons value outside the three sets drops nothing.
    const bool removed[ButtonCount] = {buttons == ButtonsYesNo,
                                       buttons == ButtonsOk || buttons == ButtonsYesNo,
                                       buttons == ButtonsOk || buttons == ButtonsOkCancel,
                                       buttons == ButtonsOk || buttons == ButtonsOkCancel};
    for (int i = 0; i < ButtonCount; ++i)
    {
        if (removed[i] && m_ButtonWidgets[i])
            m_ButtonWidgets[i]->AddFlags(kHiddenAndClosed);
    }
}

CGenericDialog& CGenericDialog::SetMessage(int textId)
{
    return SetMessageText(Text(textId));
}

CGenericDialog& CGenericDialog::SetMessageText(const std::u16string& text)
{
    if (m_Message)
        m_Message->SetText(text);
    return *this;
}

CGenericDialog& CGenericDialog::SetTitle(int textId)
{
    if (m_Title)
        m_Title->SetText(Text(textId));
    return *this;
}

CGenericDialog& CGenericDialog::SetOkHandler(Handler handler)
{
    m_Accept = std::move(handler);
    return *this;
}

CGenericDialog& CGenericDialog::SetYesHandler(Handler handler)
{
    // Shares m_Accept with SetOkHandler, so setting either one replaces the other.
    return SetOkHandler(std::move(handler));
}

CGenericDialog& CGenericDialog::SetCancelHandler(Handler handler)
{
    m_Decline = std::move(handler);
    return *this;
}

CGenericDialog& CGenericDialog::SetNoHandler(Handler handler)
{
    // Shares m_Decline with SetCancelHandler, so setting either one replaces the other.
    return SetCancelHandler(std::move(handler));
}

void CGenericDialog::OnOpen()
{
    // Layout comes first so that GetSize and the button sizes are current when the buttons are
    // placed and the window is centred.
    UpdateLayout();
    PlaceButtons();
    CentreOnScreen();
    CWindow::OnOpen();
}

// The row and the gap come from the template's Yes and No buttons, measured before any button is
// removed (a removed button is laid out without a size).
void CGenericDialog::MeasureButtonRow()
{
    UpdateLayout();
    const mv::gui::CWidget* yes = m_ButtonWidgets[ButtonYes];
    const mv::gui::CWidget* no = m_ButtonWidgets[ButtonNo];
    if (!yes || !no)
        return;
    m_RowY = yes->GetPosition().y;
    m_Gap = no->GetPosition().x - (yes->GetPosition().x + yes->GetSize().x);
}

void CGenericDialog::PlaceButtons()
{
    const float width = GetSize().x;
    if (m_Buttons == ButtonsOk)
    {
        if (mv::gui::CWidget* ok = m_ButtonWidgets[ButtonOk])
            ok->SetPosition((width - ok->GetSize().x) / 2.0f, m_RowY - kSingleButtonRise);
        return;
    }
    mv::gui::CWidget* left = m_ButtonWidgets[m_Buttons == ButtonsOkCancel ? ButtonOk : ButtonYes];
    mv::gui::CWidget* right = m_ButtonWidgets[m_Buttons == ButtonsOkCancel ? ButtonCancel : ButtonNo];
    if (!left || !right)
        return;
    // Centres the pair with m_Gap between them: a width of 400, a left button 120 wide and a gap
    // of 20 give left x = 200 - 120 - 10 = 70 and right x = 210. The right button's own width
    // plays no part.
    left->SetPosition(width / 2.0f - left->GetSize().x - m_Gap / 2.0f, m_RowY);
    right->SetPosition(width / 2.0f + m_Gap / 2.0f, m_RowY);
}

void CGenericDialog::CentreOnScreen()
{
    const mv::core::CPoint design = mv::gui::GetGuiHost().GetDesignSize();
    const mv::core::CPointF owner = GetOwner() ? GetOwner()->GetAbsolutePosition(true) : mv::core::CPointF();
    const mv::core::CPointF size = GetSize();
    // The position is relative to the owner, so the owner's absolute position is subtracted:
    // design 1024x768, a 400x200 dialog and an owner at (100, 50) give (212, 234).
    SetPosition((float(design.x) - size.x) / 2.0f - owner.x, (float(design.y) - size.y) / 2.0f - owner.y);
}

void CGenericDialog::OnChildEvent(const char* eventName, mv::gui::CWidget* sender)
{
    if (!eventName || !sender || !IsName(eventName, "pressed"))
        return;
    if (sender == m_ButtonWidgets[ButtonOk] || sender == m_ButtonWidgets[ButtonYes])
    {
        if (m_Accept)
            m_Accept(*this);
    }
    else if (sender == m_ButtonWidgets[ButtonCancel] || sender == m_ButtonWidgets[ButtonNo])
    {
        if (m_Decline)
            m_Decline(*this);
    }
    // Runs for any pressed child, not only the four buttons, and after the handler has run.
    AddFlags(kDisabledAndClosed);
}

} // namespace game
