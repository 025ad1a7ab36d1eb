#pragma once

#include "core/FixedString.h"
#include "core/PointF.h"
#include "game/minigames/HogPopupCommands.h"
#include "game/minigames/MinigameManager.h"
#include "game/shell/BackgroundSounds.h"
#include "game/shell/CutscenePlayer.h"
#include "game/shell/GameCursors.h"
#include "game/shell/GameHud.h"
#include "game/shell/MusicTracks.h"
#include "game/shell/SceneStack.h"
#include "gui/BaseWindow.h"
#include "quest/SavableState.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mv::misc::anim
{
class CClip;
}

namespace qe
{
class CLevel;
class CScene;
class CSceneObject;
class CStateBuffer;
class CVideoObject;
} // namespace qe

namespace game
{

class CHogItemList;

// The screen of play: the root window while a game runs. It owns the current level and every
// game-side part beside it (scene stack, HUD, cursors, music, save-state buffer), starts, loads,
// saves and chains levels, runs the frame of play with the scene-change fade and the autosave, and
// routes the player's input. At most one exists; GetCurrent reaches it.
class CGameWindow : public mv::gui::CBaseWindow, public qe::CSavableState
{
public:
    // Declared save-block sizes of the parts that the file-size rule counts.
    static constexpr uint32_t kMinigameSaveSize = 13204;
    static constexpr uint32_t kAmbientSaveSize = CBackgroundSounds::kDeclaredSaveSize;
    static constexpr int32_t kAutosavePeriod = 15000;
    static constexpr int32_t kFadeDelay = 100;
    static constexpr int32_t kFadeTime = 300;
    static constexpr int32_t kAchievementTime = 5000;
    static constexpr int32_t kTutorialFadeTime = 10000;
    // After a level's start or load, frames longer than this (the load's time) play nothing, at
    // most kSettlingFrames of them.
    static constexpr int32_t kLongestPlayedFrame = 250;
    static constexpr int32_t kSettlingFrames = 3;

    enum EGameMode : int32_t
    {
        ModeStory = 0,
        ModeBonus = 2,
        ModeExtra = 3
    };

    CGameWindow();
    ~CGameWindow() override;

    static CGameWindow* GetCurrent();
    void MakeCurrent();

    // --- Starting and chaining levels ---
    // Game mode 0, or 3 for the other chapter's extra level (which above 0), else 2; then the
    // mode's save, its backup or a new game. False when the game cannot start.
    bool StartGame(bool otherChapter, uint8_t which, uint32_t unused);
    // The quest's levels and scripts are loaded. Without them no game can start; that is broken
    // game data, which StartGame logs and the main menu shows, touching no save and no profile.
    static bool HasGameData();
    bool StartNewGame();
    bool StartFirstLevel();
    bool StartLevelByIndex(int index);
    // A fresh start of the level at the named scene (the start scene for null).
    bool StartLevel(const char* levelName, const char* sceneName);
    void RequestNextLevel() { m_NextLevelRequested = true; }
    // The level at a record index, started at the next update: the command that asks runs inside
    // the current level's scripts, which must not be torn down under it.
    void RequestLevel(int index);
    void ReturnToMainMenu();
    void FinishLastLevel();

    // --- Scenes ---
    void OpenScene(const char* name, bool popHudState, bool fade);
    void OpenSceneObject(qe::CScene* scene, bool fade);
    void OnSceneChanged(qe::CSceneView& view);
    void CancelHint();

    // --- Sounds restarted in step with looping videos ---
    void AddSyncedSound(const char* soundName, qe::CVideoObject* video, uint32_t period);
    void PauseSyncedSounds();
    void ResumeSyncedSounds();
    void StopSyncedSounds();
    size_t GetSyncedSoundCount() const { return m_SyncedSounds.size(); }

    // --- Save games ---
    bool StoreState() override;
    // Writes the last snapshot; a failure the player is to hear of is shown over this window.
    void SaveGame();
    // The game is quit (its window closed, the system asking it to end): a fresh snapshot, taken as
    // on leaving for the main menu, is written.
    void SaveOnQuit();
    // The save file's teller, installed by the application: notes that the player is to be told,
    // which the window that is on screen after the save does.
    static void NoteSaveFailure(const std::u16string& path);
    // 0 no such file, 1 the file cannot be used, 2 the game was restored.
    int LoadLevel(const std::u16string& path);
    int LoadSavedGame();
    uint32_t GetStateSize() const;
    // The save file of the current profile and mode; false without one.
    bool GetSavePath(std::u16string& path) const;
    const qe::CStateBuffer& GetStateBuffer() const { return *m_StateBuffer; }

    // --- Tutorials ---
    int32_t GetTutorialStep() const { return m_TutorialStep; }
    void ShowNextTutorial();
    void FinishTutorial();
    void SkipTutorial();
    void ShowSkipTutorialButton(bool show);
    static void OnSkipTutorialConfirmed();
    bool IsQuickHintMode() const { return m_QuickHintMode; }

    // --- Achievements ---
    void ShowHogAchievement();
    void ShowSpeedAchievement();
    bool IsAchievementShowing() const { return m_AchievementShowing; }

    // --- Accessors ---
    CGameHud& GetHud() { return m_Hud; }
    CSceneStack& GetSceneStack() { return m_SceneStack; }
    CGameCursors& GetCursors() { return m_Cursors; }
    CMusicTracks& GetMusicTracks() { return m_MusicTracks; }
    CMinigameManager& GetMinigames() { return m_Minigames; }
    const CHogPopupCommands& GetPopupCommands() const { return m_PopupCommands; }
    qe::CLevel* GetLevel() const { return m_Level.get(); }
    int32_t GetGameMode() const { return m_GameMode; }
    bool IsLevelRunning() const { return m_LevelRunning; }
    bool IsCutscenePlaying() const { return m_Cutscenes.IsPlaying(); }
    // The game is being left (the main menu, a quit): its last snapshot is being taken.
    bool IsLeaving() const { return m_Leaving; }
    CCutscenePlayer& GetCutscenePlayer() { return m_Cutscenes; }
    void PlayCutscene(const char* name) { m_Cutscenes.Start(name); }
    CBackgroundSounds& GetAmbientSounds() { return m_Ambient; }
    bool IsMinisceneClipping() const { return m_MinisceneClipping; }
    void SetMinisceneClipping(bool clipping) { m_MinisceneClipping = clipping; }
    bool AreScenesFrozen() const { return m_ScenesFrozen; }
    void SetScenesFrozen(bool frozen) { m_ScenesFrozen = frozen; }
    bool IsMenuOpen() const { return m_MenuOpen; }
    void SetMenuOpen(bool open) { m_MenuOpen = open; }
    // Read and cleared by the scripted animation that the skip button ends.
    bool TakeAnimationSkipPress();
    uint8_t GetFadeAlpha() const { return static_cast<uint8_t>(m_FadeAlpha); }
    bool IsTransitionRunning() const;
    const mv::core::CFixedString& GetPendingScene() const { return m_PendingScene; }
    void DisableMenuButton(bool disabled);
    void HideMenuButton(bool hidden);
    void UpdateLayout();

    // --- Overrides of the window ---
    void OnChildEvent(const char* eventName, mv::gui::CWidget* sender) override;
    bool OnKeyDown(uint32_t keyCode, uint32_t modifiers, uint32_t extra, bool pass) override;
    bool OnMouseMove(const mv::core::CPoint& point, uint32_t modifiers, bool pass) override;
    bool OnMouseDown(const mv::core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass) override;
    bool OnMouseUp(const mv::core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass) override;
    bool OnDoubleClick(const mv::core::CPoint& point, uint32_t modifiers, bool pass) override;
    void Render(mv::graphics::CRenderer* renderer) override;
    void RenderUnderPopup(mv::graphics::CRenderer* renderer) override;
    void OnUpdate() override;
    void OnOpen() override;
    // A popup (the menu, a dialog) stands over play: what play lit up under the pointer lets go.
    void ShowPopup(const WindowPtr& popup) override;

    bool DispatchPress(const mv::core::CPoint& point);

private:
    struct SSyncedSound
    {
        mv::core::CFixedString soundName;
        qe::CVideoObject* video;
        uint32_t period;
        uint32_t elapsed;
    };

    void LoadTemplate();
    void WriteSave();
    // Leaving play: the puzzle's move and the scripts' waits end at once, then the snapshot is
    // taken.
    void StoreLeavingState();
    // The game's dialog over `owner` and its popups when a save failure was noted.
    static void TellSaveFailure(mv::gui::CBaseWindow& owner);
    void OpenMenu();
    void StartScriptsWhole();
    void TakeDeferredSnapshot();
    void AskToSkipTutorial();
    void SetChildFlags(const char* id, uint32_t flags, bool set);
    mv::gui::CWidget* FindWidget(const char* id) const;
    void PlaceSkipTutorialButton();
    // Drops every pointer into the level before it goes.
    void ReplaceLevel(std::unique_ptr<qe::CLevel> level);
    void RunLevel(qe::CScene* scene);
    void EndFilmOfTheOldLevel();
    // The ambient sounds follow the main scene and the mini-scene on top.
    void FollowScenesWithAmbientSounds();
    bool WriteSnapshot(qe::CStateBuffer& buffer);
    std::vector<uint32_t> LinesCutByTheLeave() const;
    // After the checksum, when the snapshot's declared room holds it.
    static void WriteLineNote(qe::CStateBuffer& buffer, uint32_t line);
    int RestoreSnapshot(const std::vector<uint8_t>& bytes);
    void NormaliseTutorialStep();
    bool IsSettlingAfterLoad(int32_t delta);
    void UpdateNextLevel(bool& frameEnds);
    void UpdateFade(int32_t delta, int32_t now);
    // The scene a fade leads to opens behind the fade's darkest frame.
    void OpenPendingScene();
    // While the game is left, a fade to a scene does not wait for its frames: the scene opens at once;
    // false when no fade was running.
    bool OpenFadingSceneAtOnce();
    void UpdateSyncedSounds(uint32_t delta);
    void StartAchievement();
    void RenderPlay(mv::graphics::CRenderer& renderer);
    // The achievement's banner while it shows.
    void RenderAchievement(mv::graphics::CRenderer& renderer);
    void StartAchievement(const char* clipName);
    // The skip button skips a skippable cutscene, else the video a script waits for.
    void PressSkip();
    bool IsHudPanelModal() const;
    // The move went to something drawn over play (the HUD, the window's buttons, a popup, a film's
    // controls): the minigames and the close-up on top hear that the pointer left them. Gives
    // `handled` back.
    bool MoveAbovePlay(bool handled);
    // The finished search's reward dialog over the screen of play; null when none shows.
    CHogItemList* ShownHogReward() const;
    bool IsHogRewardModal() const;
    void RenderHogReward(mv::graphics::CRenderer& renderer);
    // The tutorial clip of the current step, at its place on the design space.
    void LoadTutorialClip();
    void PlaceTutorialClip();
    void RenderTutorialClip(mv::graphics::CRenderer& renderer);
    bool IsHogBlockingPresses() const;
    bool RoutePressToSceneStack(const mv::core::CPoint& point);
    // What lies under the pointer changed without a move (a view opened or closed, a change of scene
    // began or ended, the scripts let go): its shape follows before the frame is drawn.
    void FollowPointer();
    mv::core::CFixedString GetCarriedItem() { return m_Hud.GetItemRingCursor()->GetObjectName(); }
    bool DropCarriedItem();

    std::vector<SSyncedSound> m_SyncedSounds;
    bool m_SyncedSoundsPaused = false;
    std::unique_ptr<qe::CLevel> m_Level;
    int32_t m_GameMode = -1;
    CSceneStack m_SceneStack;
    CMinigameManager m_Minigames;
    CHogPopupCommands m_PopupCommands;
    CGameCursors m_Cursors;
    CGameHud m_Hud;
    bool m_ScenesFrozen = false;
    int32_t m_FadeDelay = 0;
    int32_t m_FadeOutStart = -1;
    int32_t m_FadeInStart = -1;
    int32_t m_FadeAlpha = 0;
    bool m_AnimationSkipPressed = false;
    int32_t m_TutorialStep = -1;
    std::unique_ptr<mv::misc::anim::CClip> m_TutorialClip;
    int32_t m_TutorialCountdown = 0;
    CMusicTracks m_MusicTracks;
    mv::core::CPointF m_ZoomCentre;
    bool m_PopHudStateOnOpen = false;
    bool m_MenuOpen = false;
    std::unique_ptr<qe::CStateBuffer> m_StateBuffer;
    bool m_StateStored = false;
    bool m_ScriptsStarting = false;
    bool m_LoadingParts = false;
    bool m_SnapshotDeferred = false;
    bool m_Leaving = false;
    bool m_MinisceneClipping = false;
    int32_t m_AutosaveCountdown = kAutosavePeriod;
    int32_t m_SettlingFrames = 0;
    bool m_NextLevelRequested = false;
    int m_RequestedLevel = -1;
    bool m_EditorMode = false;
    bool m_ScriptWasBusy = false;
    bool m_QuickHintMode = false;
    mv::core::CFixedString m_PendingScene;
    CCutscenePlayer m_Cutscenes;
    CBackgroundSounds m_Ambient;
    bool m_LevelRunning = false;
    bool m_AchievementShowing = false;
    int32_t m_AchievementElapsed = 0;
    int32_t m_AchievementDuration = 0;
    std::unique_ptr<mv::misc::anim::CClip> m_AchievementClip;
};

} // namespace game
