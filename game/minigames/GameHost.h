#pragma once

#include "game/minigames/MinigameHost.h"

namespace game
{

// The minigames' host in the running game: the current game window, its HUD and scene stack, and
// the current player's profile, which keeps the difficulty, the achievement counters and the story
// flags. Outside play (no game window, no profile) it answers as the base does.
class CGameHost : public CMinigameHost
{
public:
    void PushHudState(int state) override;
    void PopHudState(int state) override;
    void SetHudAlpha(uint16_t alpha) override;
    void SetHudInputBlocked(bool blocked) override;
    void SetHintButtonVisible(bool visible) override;
    void SetHintButtonLocked(bool locked) override;
    void CancelHint() override;
    void SayReplica(int textId) override;
    void HideReplica() override;
    bool IsReplicaShowing() override;
    void AddInventoryItem(qe::CSceneObject* object, bool animate) override;
    void CloseInventory() override;
    void SetInventoryActive(bool active) override;
    bool IsHudControlHovered() override;
    void TakeOnCursor(qe::CSceneObject* object) override;
    qe::CSceneObject* GetCursorObject() override;
    void ClearCursor() override;
    void OpenScene(const char* name, bool popHudState, bool fade) override;
    qe::CSceneView* GetTopView() override;
    void DetachMinisceneView(qe::CSceneView* view) override;
    int GetTutorialStep() override;
    void ShowNextTutorial() override;
    void FinishTutorial() override;
    bool IsQuickHintMode() override;
    void ShowSpeedAchievement() override;
    bool IsAchievementShowing() override;
    void ShowHogAchievement() override;
    void DisableMenuButton(bool disabled) override;
    void HideMenuButton(bool hidden) override;
    void ReturnToMainMenu() override;
    uint16_t GetProfileValue(const char* key) override;
    const CHogPopupCommands* GetPopupCommands() override;
    void SetProfileValue(const char* key, uint16_t value) override;
    void PlaySound(const char* name) override;
};

} // namespace game
