/*
 * Stands in for the minigame host in tests. Each override either records the call (appending to a
 * vector, bumping a counter or keeping the last argument) or answers from a public field the test
 * sets beforehand. A test drives a minigame through it and then inspects those fields. The
 * constructor installs this object as the host and the destructor installs null, so any minigame
 * using the host must not outlive it.
 */
#pragma once

#include "game/minigames/MinigameHost.h"

#include <map>
#include <string>
#include <vector>

namespace mvtest
{

// A game window of the tests' own around the minigames: records what they ask of it and answers
// from fields the test sets. Installed for as long as it lives.
class CMinigameFakeHost : public game::CMinigameHost
{
public:
    CMinigameFakeHost() { Install(this); }
    ~CMinigameFakeHost() override { Install(nullptr); }

    void PushHudState(int state) override { m_HudStates.push_back(state); }
    void SetHudAlpha(uint16_t alpha) override { m_HudAlpha = alpha; }
    void SetHudInputBlocked(bool blocked) override { m_HudInputBlocked = blocked; }
    void SetHintButtonVisible(bool visible) override { m_HintVisible = visible; }
    void SetHintButtonLocked(bool locked) override { m_HintLocked = locked; }
    void CancelHint() override { ++m_HintCancels; }
    // Marks the replica as showing until HideReplica runs, so IsReplicaShowing answers for the
    // last Say/Hide pair while every spoken text id stays recorded in order.
    void SayReplica(int textId) override
    {
        m_Said.push_back(textId);
        m_ReplicaShowing = true;
    }
    void HideReplica() override { m_ReplicaShowing = false; }
    bool IsReplicaShowing() override { return m_ReplicaShowing; }
    // The second argument is ignored, and objects are appended in call order with duplicates kept.
    void AddInventoryItem(qe::CSceneObject* object, bool) override { m_Inventory.push_back(object); }
    void CloseInventory() override { ++m_InventoryCloses; }
    void SetInventoryActive(bool active) override { m_InventoryActive = active; }
    bool IsHudControlHovered() override { return m_HudControlHovered; }
    // The cursor holds one object: a new take replaces the old one without recording it, and
    // ClearCursor empties it.
    void TakeOnCursor(qe::CSceneObject* object) override { m_Carried = object; }
    qe::CSceneObject* GetCursorObject() override { return m_Carried; }
    void ClearCursor() override { m_Carried = nullptr; }
    // Every opened scene name is kept in order, but only the flags of the latest call survive.
    void OpenScene(const char* name, bool popHudState, bool fade) override
    {
        m_OpenedScenes.push_back(name);
        m_LastOpenPopped = popHudState;
        m_LastOpenFaded = fade;
    }
    qe::CSceneView* GetTopView() override { return m_TopView; }
    void DetachMinisceneView(qe::CSceneView* view) override { m_Detached.push_back(view); }
    int GetTutorialStep() override { return m_TutorialStep; }
    void ShowNextTutorial() override { ++m_TutorialAdvances; }
    // Finishing puts the step back to -1, the same value the field starts with.
    void FinishTutorial() override { m_TutorialStep = -1; }
    bool IsQuickHintMode() override { return m_QuickHint; }
    // Nothing here clears the showing flag; tests reset m_AchievementShowing themselves to let a
    // minigame that waits on it carry on.
    void ShowSpeedAchievement() override
    {
        ++m_SpeedAchievements;
        m_AchievementShowing = true;
    }
    bool IsAchievementShowing() override { return m_AchievementShowing; }
    void ShowHogAchievement() override { ++m_HogAchievements; }
    void DisableMenuButton(bool disabled) override { m_MenuDisabled = disabled; }
    void HideMenuButton(bool hidden) override { m_MenuHidden = hidden; }
    void ReturnToMainMenu() override { ++m_MainMenuReturns; }
    const game::CHogPopupCommands* GetPopupCommands() override { return m_PopupCommands; }
    // The map's operator[] inserts an unset key with value 0, so reading an unknown key returns 0
    // and adds it to m_Profile.
    uint16_t GetProfileValue(const char* key) override { return m_Profile[key]; }
    void SetProfileValue(const char* key, uint16_t value) override { m_Profile[key] = value; }
    void PlaySound(const char* name) override { m_Sounds.push_back(name); }
    // Counts exact matches of the name among all played sounds; a sound never played counts 0.
    int CountSound(const std::string& name) const
    {
        int count = 0;
        for (const std::string& sound : m_Sounds)
            count += sound == name ? 1 : 0;
        return count;
    }

    std::vector<int> m_HudStates;
    // The defaults are HUD alpha 255, hint button visible and inventory active, which is what a
    // test sees before a minigame changes them.
    uint16_t m_HudAlpha = 255;
    bool m_HudInputBlocked = false;
    bool m_HintVisible = true;
    bool m_HintLocked = false;
    int m_HintCancels = 0;
    std::vector<int> m_Said;
    bool m_ReplicaShowing = false;
    std::vector<qe::CSceneObject*> m_Inventory;
    int m_InventoryCloses = 0;
    bool m_InventoryActive = true;
    bool m_HudControlHovered = false;
    qe::CSceneObject* m_Carried = nullptr;
    std::vector<std::string> m_OpenedScenes;
    bool m_LastOpenPopped = false;
    bool m_LastOpenFaded = false;
    qe::CSceneView* m_TopView = nullptr;
    std::vector<qe::CSceneView*> m_Detached;
    int m_TutorialStep = -1;
    int m_TutorialAdvances = 0;
    bool m_QuickHint = false;
    int m_SpeedAchievements = 0;
    bool m_AchievementShowing = false;
    int m_HogAchievements = 0;
    bool m_MenuDisabled = false;
    bool m_MenuHidden = false;
    int m_MainMenuReturns = 0;
    std::map<std::string, uint16_t> m_Profile;
    // Stays null unless a test points it at its own popup commands.
    const game::CHogPopupCommands* m_PopupCommands = nullptr;
    std::vector<std::string> m_Sounds;
};

} // namespace mvtest
