#pragma once

#include <cstdint>

namespace qe
{
class CSceneObject;
class CSceneView;
} // namespace qe

namespace game
{

class CHogPopupCommands;

// What the minigames ask of the screen of play around them: the HUD, the game window, the scene
// stack and the current player's profile. The minigames reach all of it through this one object, so
// that they run the same whether a game window is up or not (before the first level, in tests).
// The base class is the answer when no game is running: nothing happens and nothing is shown.
class CMinigameHost
{
public:
    virtual ~CMinigameHost() = default;

    // The installed host, else the running game's.
    static CMinigameHost& Get();
    // Null restores the default.
    static void Install(CMinigameHost* host);

    // HUD.
    virtual void PushHudState(int /*state*/) {}
    // Pops the HUD state `state` when it is the one on top; a state already popped stays gone.
    virtual void PopHudState(int /*state*/) {}
    virtual void SetHudAlpha(uint16_t /*alpha*/) {}
    virtual void SetHudInputBlocked(bool /*blocked*/) {}
    virtual void SetHintButtonVisible(bool /*visible*/) {}
    virtual void SetHintButtonLocked(bool /*locked*/) {}
    virtual void CancelHint() {}
    virtual void SayReplica(int /*textId*/) {}
    virtual void HideReplica() {}
    virtual bool IsReplicaShowing() { return false; }
    virtual void AddInventoryItem(qe::CSceneObject* /*object*/, bool /*animate*/) {}
    virtual void CloseInventory() {}
    // False freezes the inventory panel where it is while a puzzle runs; true returns it to work.
    virtual void SetInventoryActive(bool /*active*/) {}
    // The pointer is over one of the HUD's buttons (news, guide, map) or the compass.
    virtual bool IsHudControlHovered() { return false; }
    virtual void TakeOnCursor(qe::CSceneObject* /*object*/) {}
    virtual qe::CSceneObject* GetCursorObject() { return nullptr; }
    virtual void ClearCursor() {}

    // Game window.
    virtual void OpenScene(const char* /*name*/, bool /*popHudState*/, bool /*fade*/) {}
    virtual qe::CSceneView* GetTopView() { return nullptr; }
    // Detaches a mini-scene view's info and skip controls; any other view is left alone. No puzzle
    // ever attaches itself to a mini-scene view, so this only makes sure the view acts on no puzzle:
    // the view's own skip area stays unused, and a puzzle is finished early by its own recharging
    // hint button or by the cheat overlay instead.
    virtual void DetachMinisceneView(qe::CSceneView* /*view*/) {}
    virtual int GetTutorialStep() { return -1; }
    virtual void ShowNextTutorial() {}
    virtual void FinishTutorial() {}
    virtual bool IsQuickHintMode() { return false; }
    virtual void ShowSpeedAchievement() {}
    virtual bool IsAchievementShowing() { return false; }
    virtual void ShowHogAchievement() {}
    virtual void DisableMenuButton(bool /*disabled*/) {}
    virtual void HideMenuButton(bool /*hidden*/) {}
    virtual void ReturnToMainMenu() {}
    // The popup commands of the current level's hidden-object scenes; null outside play.
    virtual const CHogPopupCommands* GetPopupCommands() { return nullptr; }

    // A named sound of the sound definitions, every parameter the definition's.
    virtual void PlaySound(const char* /*name*/) {}

    // The current profile's settings by key ("difficulty", "a3", "a7" ...); 0 without a profile.
    virtual uint16_t GetProfileValue(const char* /*key*/) { return 0; }
    virtual void SetProfileValue(const char* /*key*/, uint16_t /*value*/) {}
};

} // namespace game
