#pragma once

#include "gui/Window.h"

#include <cstdint>
#include <string>

namespace mv::gui
{
class CEditWidget;
}

namespace game
{

class CProfile;

// Asks for a player's name: for a new profile (which is made and becomes current on "ok") or to
// rename one. A name that another player already has is refused with a message; a character that a
// name cannot hold is refused as it is typed, and the window then shows what a name may hold. The
// parent learns of a change through "profiles_modified".
class CEditProfileWindow : public mv::gui::CWindow
{
public:
    enum EMode : uint32_t
    {
        ModeNew = 0,
        ModeRename = 1
    };
    static constexpr uint32_t kMaxNameChars = 14;

    static boost::intrusive_ptr<CEditProfileWindow> CreateForNew();
    static boost::intrusive_ptr<CEditProfileWindow> CreateForRename(CProfile* profile);

    CEditProfileWindow(uint32_t mode, CProfile* profile);

    // Every '$' becomes 'S' (a name may come from elsewhere than the edit, which refuses symbols),
    // and the name is cut to what a profile holds.
    static std::u16string SanitizeName(const std::u16string& name);

    void OnChildEvent(const char* eventName, mv::gui::CWidget* sender) override;
    bool OnChar(uint16_t character, uint32_t modifiers, uint32_t extra, bool pass) override;
    void OnOpen() override;
    // Centred on the design screen whatever the parent's position.
    void Layout();

    mv::gui::CEditWidget* GetEdit() const { return m_Edit; }
    // The line under the edit that tells what a name may hold; shown after a refused character.
    const mv::gui::CWidget* GetNameRule() const { return m_NameRule; }
    CProfile* GetProfile() const { return m_Profile; }

private:
    void Accept();
    bool IsNameTaken(const std::u16string& name) const;
    void ShowNameRule(bool shown);

    uint32_t m_Mode;
    mv::gui::CEditWidget* m_Edit = nullptr;
    mv::gui::CWidget* m_Ok = nullptr;
    mv::gui::CWidget* m_Cancel = nullptr;
    mv::gui::CWidget* m_NameRule = nullptr;
    CProfile* m_Profile = nullptr;
};

} // namespace game
