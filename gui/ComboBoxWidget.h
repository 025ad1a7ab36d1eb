#pragma once

#include "core/FixedString.h"
#include "gui/Widget.h"

#include <string>

namespace mv::gui
{

class CButtonWidget;
class CImageWidget;
class CLabelWidget;
class CListWidget;

// One chosen text in a label with a button beside it; the button or the label drops a list down
// below them, and a click on a row chooses it, closes the list and shows its text. Sends
// "list_showed" when the list opens and "line_selected" when a row is chosen, and passes on its
// parts' events. Built entirely from its template.
class CComboBoxWidget : public CWidget
{
public:
    CComboBoxWidget(const core::CFixedString& name, int32_t layer, uint32_t eventMask);
    ~CComboBoxWidget() override;

    // The height follows the list: the button's, plus the list's while it is open.
    void SetSize(float width, float height) override;
    core::CPointF GetPreferredSize() const override;
    void OnChildEvent(const char* eventName, CWidget* sender) override;
    bool OnMouseDown(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass) override;
    void Load(const core::CSettingsGroup& node, const core::CSettingsGroup& templates) override;
    // "line_selected" to the parent.
    virtual void FireEvent();

    // The row operations of the list; nothing (or nothing found) before Load.
    int32_t GetLineCount() const;
    void AddLine(const std::u16string& text);
    std::u16string GetLineText(uint32_t index) const;
    int32_t FindLine(const std::u16string& text) const;
    void SetLineText(uint32_t index, const std::u16string& text);
    void RemoveLine(uint32_t index);
    int32_t GetSelectedIndex() const;
    // With notify the list's event does the rest; without, the list closes and the label follows.
    void SetSelectedIndex(int32_t index, bool notify);
    void Clear();
    // The label's text, then "line_selected".
    void SetText(const std::u16string& text);
    void ShowList(bool show);
    bool IsListOpen() const;
    CLabelWidget* GetLabel() const { return m_Label.get(); }
    CButtonWidget* GetButton() const { return m_Button.get(); }
    CListWidget* GetList() const { return m_List.get(); }

private:
    bool IsLoaded() const { return m_Label && m_Button && m_BackImage; }
    void ArrangeParts();
    // The label shows the list's chosen row, or nothing.
    void ShowSelectedText(bool notify);

    boost::intrusive_ptr<CLabelWidget> m_Label;
    boost::intrusive_ptr<CButtonWidget> m_Button;
    boost::intrusive_ptr<CImageWidget> m_BackImage;
    boost::intrusive_ptr<CListWidget> m_List;
    core::CFixedString m_OpenSound;
    core::CFixedString m_SelectSound;
};

} // namespace mv::gui
