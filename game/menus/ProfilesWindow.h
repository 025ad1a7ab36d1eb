#pragma once

#include "gui/Window.h"

namespace mv::gui
{
class CListWidget;
}

namespace game
{

class CProfile;

// The players: a list of the profiles with "new", "rename", "delete" and "ok". New and renamed
// names are asked for in the profile edit window; "ok" makes the selected player current, saves
// and tells the parent "current_profile_changed".
class CProfilesWindow : public mv::gui::CWindow
{
public:
    CProfilesWindow();

    void OnChildEvent(const char* eventName, mv::gui::CWidget* sender) override;
    void OnOpen() override;

    void FillList();
    void UpdateButtons();
    void DeleteSelected();
    // Centred on the design screen whatever the parent's position.
    void Layout();

    mv::gui::CListWidget* GetList() const { return m_List; }

private:
    void OnButton(mv::gui::CWidget* sender);
    void AskDelete();
    void Commit();
    CProfile* GetSelectedProfile() const;

    mv::gui::CListWidget* m_List = nullptr;
    mv::gui::CWidget* m_New = nullptr;
    mv::gui::CWidget* m_Rename = nullptr;
    mv::gui::CWidget* m_Delete = nullptr;
    mv::gui::CWidget* m_Ok = nullptr;
};

} // namespace game
