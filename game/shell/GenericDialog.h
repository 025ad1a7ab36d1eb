#pragma once

#include "gui/Window.h"

#include <cstdint>
#include <functional>
#include <string>

namespace mv::gui
{
class CLabelWidget;
}

namespace game
{

// The game's message box: a message from the string table, an optional title, and OK, OK and
// Cancel, or Yes and No. The accept and decline handlers run before the dialog closes itself;
// each carries what it needs by value.
class CGenericDialog : public mv::gui::CWindow
{
public:
    using Handler = std::function<void(CGenericDialog&)>;

    enum EButtons : uint32_t
    {
        ButtonsOk = 0,
        ButtonsOkCancel = 1,
        ButtonsYesNo = 2
    };

    static boost::intrusive_ptr<CGenericDialog> Create(uint32_t buttons);
    static boost::intrusive_ptr<CGenericDialog> CreateWithTitle(uint32_t buttons);

    CGenericDialog(uint32_t buttons, bool withTitle);

    CGenericDialog& SetMessage(int textId);
    CGenericDialog& SetMessageText(const std::u16string& text);
    CGenericDialog& SetTitle(int textId);
    // "ok_button" and "yes_button" accept; "cancel_button" and "no_button" decline.
    CGenericDialog& SetOkHandler(Handler handler);
    CGenericDialog& SetYesHandler(Handler handler);
    CGenericDialog& SetCancelHandler(Handler handler);
    CGenericDialog& SetNoHandler(Handler handler);

    void OnChildEvent(const char* eventName, mv::gui::CWidget* sender) override;
    void OnOpen() override;

private:
    enum EButton
    {
        ButtonOk,
        ButtonCancel,
        ButtonYes,
        ButtonNo,
        ButtonCount
    };

    void MeasureButtonRow();
    void PlaceButtons();
    void CentreOnScreen();

    uint32_t m_Buttons;
    Handler m_Accept;
    Handler m_Decline;
    mv::gui::CWidget* m_ButtonWidgets[ButtonCount] = {};
    mv::gui::CLabelWidget* m_Title = nullptr;
    mv::gui::CLabelWidget* m_Message = nullptr;
    float m_RowY = 0.0f;
    float m_Gap = 0.0f;
};

} // namespace game
