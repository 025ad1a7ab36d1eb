#include "game/shell/GameCommands.h"

#include "core/FileSystem.h"
#include "core/MessageBox.h"
#include "core/TimeSystem.h"
#include "game/minigames/Hog.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "graphics/CursorManager.h"
#include "quest/ClipObject.h"
#include "quest/Level.h"
#include "quest/QuestStructure.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/ScriptRecords.h"
#include "quest/VideoObject.h"
#include "quest/scripts/CommandBase.h"
#include "quest/scripts/CommandFactory.h"
#include "sound/AudioManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace game
{

namespace
{

constexpr uint16_t kDisabled = 1;
constexpr uint16_t kHidden = 2;
constexpr uint16_t kRemoved = 4;

// A command that does its work when it is made and is finished at once. The arguments are read by
// position: the first is 1; past the count they read as empty.
class CInstantCommand : public qe::scripts::CCommandBase
{
public:
    CInstantCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host, bool instant = true)
        : CCommandBase(scene, host), m_Node(node)
    {
        if (instant)
            Finish();
    }
    void Update() override {}

protected:
    int Count() const { return m_Node.GetArgumentCount(); }
    const char* Arg(int position) const { return m_Node.GetArgument(position - 1); }
    int IntArg(int position) const { return std::atoi(Arg(position)); }
    float RealArg(int position) const { return static_cast<float>(std::atof(Arg(position))); }
    bool FlagArg(int position) const { return std::strcmp(Arg(position), "true") == 0; }
    CGameWindow* Window() const { return static_cast<CGameWindow*>(GetHostContext()); }
    // "scene/object" names an object of another scene of the level; anything else is a path.
    qe::CSceneObject* FindSplitPath(const char* text) const
    {
        const char* slash = std::strchr(text, '/');
        if (!slash)
            return FindObject(text);
        const std::string sceneName(text, slash);
        qe::CScene* scene = GetScene() ? GetScene()->GetLevel()->FindScene(sceneName.c_str()) : nullptr;
        return scene ? scene->FindObject(slash + 1) : nullptr;
    }

private:
    const qe::SCommandNode& m_Node;
};

// Object state changes: each clears, sets or flips the disabled bit, then the hidden bit.
template <int Mode> class CFlagsCommand : public CInstantCommand
{
public:
    CFlagsCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CInstantCommand(node, scene, host)
    {
        if (Count() < 1 || Count() > 2)
            return;
        qe::CSceneObject* object = FindObject(Arg(1));
        if (!object)
            return;
        for (uint16_t bit : {kDisabled, kHidden})
        {
            if (Mode == 0)
                object->RemoveFlags(bit);
            else if (Mode == 1)
                object->AddFlags(bit);
            else
                object->ToggleFlags(bit);
        }
    }
};

class CRestoreCommand : public CInstantCommand
{
public:
    CRestoreCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CInstantCommand(node, scene, host)
    {
        if (Count() < 1 || Count() > 2)
            return;
        if (qe::CSceneObject* object = FindObject(Arg(1)))
            object->RemoveFlags(kHidden | kRemoved);
    }
};

// enable (true) and disable (false) of an object of any scene of the level.
template <bool Enable> class CEnableCommand : public CInstantCommand
{
public:
    CEnableCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CInstantCommand(node, scene, host)
    {
        if (Count() != 1)
            return;
        qe::CSceneObject* object = FindSplitPath(Arg(1));
        if (!object)
        {
            mv::diag::ShowMessageBoxF("Warning",
                                      Enable ? "Enable command failed. Can't find '%s' object"
                                             : "Disable command failed. Can't find '%s' object",
                                      Arg(1));
            return;
        }
        if (Enable)
            object->RemoveFlags(kDisabled);
        else
            object->AddFlags(kDisabled);
    }
};

// --- Inventory, item ring and speech bubble ---

class CTakeCommand : public CInstantCommand
{
public:
    CTakeCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CInstantCommand(node, scene, host)
    {
        if (Count() != 1 || !GetScene() || !Window())
            return;
        qe::CSceneObject* object = GetScene()->FindObject(Arg(1));
        if (!object)
        {
            mv::diag::ShowMessageBoxF("Error", "Object not found '%s'.", Arg(1));
            return;
        }
        Window()->GetHud().GetInventory()->AddItem(object, true);
        object->AddFlags(kHidden);
    }
};

// The inventory first, then the item ring; an object that neither holds leaves its scene.
class CRemoveCommand : public CInstantCommand
{
public:
    CRemoveCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CInstantCommand(node, scene, host)
    {
        if (Count() != 1 || !Window())
            return;
        qe::CSceneObject* object = FindSplitPath(Arg(1));
        if (!object)
            return;
        CGameHud& hud = Window()->GetHud();
        if (!hud.GetInventory()->RemoveItem(object) && !hud.GetItemRingCursor()->Forget(object))
            object->AddFlags(kDisabled | kHidden | kRemoved);
    }
};

class CSayCommand : public CInstantCommand
{
public:
    CSayCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CInstantCommand(node, scene, host)
    {
        if (Count() == 1 && Window())
            Window()->GetHud().GetReplicaBubble()->Say(uint32_t(IntArg(1)));
    }
};

class CSayBubbleCommand : public CInstantCommand
{
public:
    CSayBubbleCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CInstantCommand(node, scene, host)
    {
        if (Count() == 3 && Window())
            Window()->GetHud().GetReplicaBubble()->SayHelp(uint32_t(IntArg(1)), IntArg(2), IntArg(3));
    }
};

// An object of the scene onto the pointer, drawn as the source (the object itself when empty).
class CTakeToCursorCommand : public CInstantCommand
{
public:
    CTakeToCursorCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CInstantCommand(node, scene, host)
    {
        if (Count() != 2 || !GetScene() || !Window())
            return;
        qe::CSceneObject* object = Find(Arg(2));
        qe::CSceneObject* source = Arg(1)[0] ? Find(Arg(1)) : object;
        if (object && source)
            Window()->GetHud().GetItemRingCursor()->TakeObject(object, source, true);
    }

private:
    qe::CSceneObject* Find(const char* id) const
    {
        qe::CSceneObject* object = GetScene()->FindObject(id);
        if (!object)
            mv::diag::ShowMessageBoxF("Error", "Object not found '%s'.", id);
        return object;
    }
};

class CClearCursorCommand : public CInstantCommand
{
public:
    CClearCursorCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CInstantCommand(node, scene, host)
    {
        if (Window())
            Window()->GetHud().GetItemRingCursor()->Clear();
    }
};

class COpenSceneCommand : public CInstantCommand
{
public:
    COpenSceneCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CInstantCommand(node, scene, host)
    {
        if (Count() != 1 || !Window() || !IsAllowed(Window()->GetTutorialStep(), Arg(1)))
            return;
        Window()->SetMinisceneClipping(false);
        Window()->OpenScene(Arg(1), false, true);
        Window()->GetHud().GetMap()->OnSceneOpened(Arg(1));
        Window()->CancelHint();
        Window()->GetHud().GetSymbolsCounter()->Reset();
    }

private:
    // A running tutorial lets the player go only where it leads.
    static bool IsAllowed(int step, const char* name)
    {
        if (step < 0)
            return true;
        if (step >= 5 && step <= 8)
            return std::strcmp(name, "house_enter_door") == 0;
        if (step >= 9)
            return std::strcmp(name, "hidden_homeless") == 0;
        return false;
    }
};

class COpenSceneNoFadeCommand : public CInstantCommand
{
public:
    COpenSceneNoFadeCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CInstantCommand(node, scene, host)
    {
        if (Count() != 2 || !Window())
            return;
        Window()->OpenScene(Arg(1), false, false);
        Window()->GetHud().GetMap()->OnSceneOpened(Arg(1));
        Window()->CancelHint();
        if (FlagArg(2))
            Window()->StopSyncedSounds();
    }
};

class CCloseMinisceneCommand : public CInstantCommand
{
public:
    CCloseMinisceneCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CInstantCommand(node, scene, host)
    {
        if (Count() != 1 || !Window())
            return;
        Window()->GetSceneStack().CloseScene(Arg(1));
        Window()->SetMinisceneClipping(false);
    }
};

// A level's or a part's end waits while the game is being left: the save keeps its block's
// commands to be taken up again, so that the player, back, sees what leads to the end and the end
// itself (the next level's opening, the story's last film) as in play. A command that asks for
// another level runs on until that level replaces this one at the next frame's start: left in the
// frame between, the save still holds its block at this step, which asks again after Play.
class CClosingCommand : public CInstantCommand
{
public:
    CClosingCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CInstantCommand(node, scene, host, false)
    {
    }
    void Update() override
    {
        if (IsFinished() || m_LevelAsked || (Window() && Window()->IsLeaving()) || !IsReady())
            return;
        m_LevelAsked = Close();
        if (!m_LevelAsked)
            Finish();
    }

protected:
    // Called by the kinds' constructors: a command cannot close through its base's.
    void Begin() { Update(); }
    // False while the end waits for what the player still has to see.
    virtual bool IsReady() { return true; }
    // True when another level was asked for.
    virtual bool Close() = 0;

private:
    bool m_LevelAsked = false;
};

class CCompleteLevelCommand : public CClosingCommand
{
public:
    CCompleteLevelCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CClosingCommand(node, scene, host)
    {
        Begin();
    }

private:
    bool Close() override
    {
        if (!Window())
            return false;
        Window()->RequestNextLevel();
        return true;
    }
};

class CNextLevelCommand : public CClosingCommand
{
public:
    CNextLevelCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CClosingCommand(node, scene, host)
    {
        Begin();
    }

private:
    bool Close() override
    {
        if (Count() > 1 || !Window())
            return false;
        const int index = std::max(Count() == 0 ? 1 : IntArg(1), 1);
        if (!qe::CQuestStructure::Instance().GetLevelRecord(index))
            return false;
        Window()->RequestLevel(index);
        return true;
    }
};

class CStopSoundCommand : public CInstantCommand
{
public:
    CStopSoundCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CInstantCommand(node, scene, host)
    {
        if (Count() < 1 || Count() > 2 || Arg(2)[0] == '\0')
            return;
        mv::sound::CAudioManager::Instance().StopSoundsOfType(mv::core::CFixedString(Arg(2)), RealArg(1));
    }
};

class CPlaySoundExCommand : public CInstantCommand
{
public:
    CPlaySoundExCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CInstantCommand(node, scene, host)
    {
        if (Count() < 1 || Count() > 3 || Arg(2)[0] == '\0')
            return;
        const int step = Window() ? Window()->GetTutorialStep() : -1;
        if (step >= 0 && step <= 8)
            return;
        const float delay = Arg(1)[0] != '\0' && RealArg(1) >= 0.0f ? RealArg(1) : 0.0f;
        const float volume =
            Arg(3)[0] != '\0' && RealArg(3) >= 0.0f && RealArg(3) < 100.0f ? RealArg(3) : 100.0f;
        const mv::core::CFixedString type(Arg(2));
        mv::sound::CAudioManager& audio = mv::sound::CAudioManager::Instance();
        if (delay > 0.0f)
            audio.SetTypeConcurrentPlayDelay(type, delay);
        if (audio.HasSoundType(type))
            audio.StopSoundsOfType(type, 0.0f);
        audio.PlaySound(type, -2.0f, volume, -2, -2, -2.0f);
    }
};

class CStopMusicCommand : public CInstantCommand
{
public:
    CStopMusicCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CInstantCommand(node, scene, host)
    {
        if (Window())
            Window()->GetMusicTracks().StopAll();
    }
};

class CClippingCommand : public CInstantCommand
{
public:
    CClippingCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CInstantCommand(node, scene, host)
    {
        if (Count() == 1 && Window())
            Window()->SetMinisceneClipping(FlagArg(1));
    }
};

class CMainMenuReturnCommand : public CInstantCommand
{
public:
    CMainMenuReturnCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CInstantCommand(node, scene, host)
    {
        if (!Window())
            return;
        if (GetScene() && GetScene()->GetLevel())
            GetScene()->GetLevel()->StoreState();
        Window()->ReturnToMainMenu();
    }
};

// A press on the hidden-object scene shown: at the pointer, as the player's own, or at a point of
// the scene given by the script.
class CHiddenClickCommand : public CInstantCommand
{
public:
    CHiddenClickCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CInstantCommand(node, scene, host)
    {
        CHog* hog = CHog::GetCurrent();
        if (!hog || !Window() || Window()->GetHud().GetState() != CGameHud::StateHog)
            return;
        if (Count() >= 2)
            hog->HiddenClick(mv::core::CPoint(IntArg(1), IntArg(2)), false);
        else
            hog->HiddenClick(mv::gui::CCursorManager::Instance().GetMousePosition(), true);
    }
};

class CEndMainPartCommand : public CClosingCommand
{
public:
    CEndMainPartCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CClosingCommand(node, scene, host)
    {
        Begin();
    }

private:
    bool Close() override
    {
        CProfileManager* profiles = CProfileManager::Instance();
        if (CProfileSettings* settings = profiles ? profiles->GetCurrentSettings() : nullptr)
            settings->mainStoryCompleted = 1;
        return false;
    }
};

// The HUD goes away: disable_hide_hud takes a snapshot, the bonus chapter's end also hides the menu
// button.
void HideHud(CGameWindow& window, bool endOfBonus, qe::CScene* scene)
{
    window.GetHud().PushState(CGameHud::StateOff);
    window.GetHud().SetAlpha(0);
    if (endOfBonus)
        window.HideMenuButton(true);
    else if (scene && scene->GetLevel())
        scene->GetLevel()->StoreState();
}

class CHideHudCommand : public CInstantCommand
{
public:
    CHideHudCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CInstantCommand(node, scene, host)
    {
        if (Window())
            HideHud(*Window(), false, GetScene());
    }
};

class CEndBonusPartCommand : public CClosingCommand
{
public:
    CEndBonusPartCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CClosingCommand(node, scene, host)
    {
        Begin();
    }

private:
    // The chapter's end takes the HUD away, and the speech with it: the lines being read are read
    // to their end first. A HUD already switched off holds its speech still, and holds nothing up.
    bool IsReady() override
    {
        if (!Window())
            return true;
        const CGameHud& hud = Window()->GetHud();
        return hud.GetState() == CGameHud::StateOff || hud.GetReplicaBubble()->GetUnfinishedLines().empty();
    }

    bool Close() override
    {
        if (Window())
            HideHud(*Window(), true, GetScene());
        return false;
    }
};

class CTutorialIncCommand : public CInstantCommand
{
public:
    CTutorialIncCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CInstantCommand(node, scene, host)
    {
        if (Count() != 1 || Arg(1)[0] == '\0' || !Window())
            return;
        const int previous = IntArg(1) - 1;
        if (previous < 0 || previous == Window()->GetTutorialStep())
            Window()->ShowNextTutorial();
    }
};

class CSetStreamCommand : public CInstantCommand
{
public:
    CSetStreamCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CInstantCommand(node, scene, host)
    {
        CProfileManager* profiles = CProfileManager::Instance();
        CProfileSettings* settings = profiles ? profiles->GetCurrentSettings() : nullptr;
        if (Count() != 1 || !settings)
            return;
        const int stream = IntArg(1) < 0 ? 0 : IntArg(1);
        const int old = settings->stream;
        settings->stream = static_cast<uint16_t>(stream);
        profiles->Save();
        if (stream != old && stream != 0)
            SwitchPacks(stream, old);
    }

private:
    static void SwitchPacks(int stream, int old)
    {
        mv::core::CFileSystem& files = mv::core::CFileSystem::Instance();
        if (stream == 10 && old == 11)
        {
            files.UnmountPack("game4v2.pack");
            files.MountPack("game4v1.pack");
        }
        else if (stream == 10)
        {
            files.UnmountPack("game2v1.pack");
            files.MountPack("game2v2.pack");
        }
        else if (stream == 11)
        {
            files.UnmountPack("game4v1.pack");
            files.MountPack("game4v2.pack");
        }
        else
        {
            files.MountPack("game2v3.pack");
            files.MountPack("game4v3.pack");
        }
    }
};

// --- Notes, collected symbols and the map ---

class CAddNoteCommand : public CInstantCommand
{
public:
    CAddNoteCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CInstantCommand(node, scene, host)
    {
        if (Count() == 1 && Window())
            Window()->GetHud().GetNotepad()->AddNote(Arg(1));
    }
};

// A symbol found: counted and shown at its place, struck off the map and taken from the scene. The
// script waits while the counter celebrates a completed set.
class CSpecialObjectCommand : public qe::scripts::CCommandBase
{
public:
    CSpecialObjectCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CCommandBase(scene, host), m_Window(static_cast<CGameWindow*>(host))
    {
        if (node.GetArgumentCount() != 1 || !m_Window || !scene)
        {
            Finish();
            return;
        }
        qe::CSceneObject* object = scene->FindObject(node.GetArgument(0));
        if (!object)
        {
            mv::diag::ShowMessageBoxF("Error", "Object '%s' not found.", node.GetArgument(0));
            Finish();
            return;
        }
        CGameHud& hud = m_Window->GetHud();
        const mv::core::CPointF place =
            m_Window->GetSceneStack().GetTopView().SceneToView(object->GetPosition());
        const qe::CLevel* level = m_Window->GetLevel();
        const std::string symbol = std::string(level ? level->GetName().CStr() : "") + "/" +
                                   scene->GetName().CStr() + "/" + node.GetArgument(0);
        const bool wait = hud.GetSymbolsCounter()->AddSymbol(symbol, place);
        hud.GetMap()->OnSpecialObjectTaken(scene->GetName().CStr());
        object->AddFlags(kDisabled | kHidden | kRemoved);
        if (!wait)
            Finish();
    }

    void Update() override
    {
        if (!IsFinished() && !m_Window->GetHud().GetSymbolsCounter()->IsShown())
            Finish();
    }
    // Leaving the game: the celebration is not waited for.
    void Skip() override { Finish(); }

private:
    CGameWindow* m_Window;
};

// --- Cutscenes and ambient sounds ---

// Plays a cutscene with the ambient sounds silenced and the menu button hidden; the script waits
// until the cutscene has ended.
class CCutSceneCommand : public qe::scripts::CCommandBase
{
public:
    CCutSceneCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CCommandBase(scene, host), m_Window(static_cast<CGameWindow*>(host))
    {
        if (!m_Window)
        {
            Finish();
            return;
        }
        m_Window->GetAmbientSounds().SetSuspended(true);
        m_Window->PlayCutscene(node.GetArgument(0));
        m_Window->HideMenuButton(true);
    }

    void Update() override
    {
        if (IsFinished() || m_Window->IsCutscenePlaying())
            return;
        m_Window->GetAmbientSounds().SetSuspended(false);
        m_Window->HideMenuButton(false);
        Finish();
    }
    // Leaving the game ends a film the player may skip, so that the block goes on to what it holds
    // for the player's return; a film the player must watch keeps its block waiting, to be taken
    // up again from the save. Either way the film is shown again from the save.
    void Skip() override
    {
        if (IsFinished() || !m_Window->GetCutscenePlayer().IsSkippable())
            return;
        m_Window->GetCutscenePlayer().Stop();
        Update();
    }
    // A film that ended after this frame's update ended before the player left.
    void CatchUp() override { Update(); }

private:
    CGameWindow* m_Window;
};

class CEnableBackgroundSoundCommand : public CInstantCommand
{
public:
    CEnableBackgroundSoundCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CInstantCommand(node, scene, host)
    {
        if (Count() != 2 || Arg(2)[0] == '\0' || !Window())
            return;
        if (FlagArg(1))
            Window()->GetAmbientSounds().EnableSound(Arg(2));
        else
            Window()->GetAmbientSounds().DisableSound(Arg(2));
    }
};

// --- Videos, their companion clips and the sounds kept in step with them ---

bool g_AnimationSkippable = false;

qe::CVideoObject* AsVideo(qe::CSceneObject* object)
{
    return object && object->GetType() == qe::kTypeVideo ? static_cast<qe::CVideoObject*>(object) : nullptr;
}

qe::CClipObject* AsClip(qe::CSceneObject* object)
{
    return object && object->GetType() == qe::kTypeClip ? static_cast<qe::CClipObject*>(object) : nullptr;
}

// A video played through once (or until the skip button), with a clip object that follows its time.
class CPlayAnimationCommandEx : public CInstantCommand
{
public:
    CPlayAnimationCommandEx(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CInstantCommand(node, scene, host, false)
    {
        g_AnimationSkippable = false;
        qe::CSceneObject* object = FindObject(Arg(1));
        if (!object)
        {
            Finish();
            return;
        }
        if (Arg(3)[0] != '\0' && FlagArg(3))
            g_AnimationSkippable = true;
        m_Video = AsVideo(object);
        if (m_Video)
            StartVideo();
        if (Count() == 3 && Arg(2)[0] != '\0')
            StartCompanion();
        // Nothing plays for an object that is no video: there is no time to wait for.
        if (!m_Video)
            End();
    }

    void Update() override
    {
        if (IsFinished() || (m_Video->IsPlaying() && m_Video->GetPlayPosition() < 10))
            return;
        const uint32_t delta = GetFrameDelta();
        m_Remaining -= std::min(m_Remaining, delta);
        if (m_Companion)
        {
            m_CompanionElapsed += delta;
            m_Companion->GetClip().Seek(static_cast<int32_t>(m_CompanionElapsed));
            m_Companion->Update();
        }
        CGameWindow* window = Window();
        if ((window && window->TakeAnimationSkipPress()) || m_Remaining == 0)
            End();
    }

    // As the skip button ends it.
    void Skip() override
    {
        if (!IsFinished())
            End();
    }

private:
    void StartVideo()
    {
        mv::core::CTimeSystem& time = mv::core::CTimeSystem::Instance();
        time.Pause(true);
        m_Video->RemoveFlags(kHidden);
        m_Video->Play();
        m_Remaining = m_Video->GetDuration();
        time.Pause(false);
        m_CompanionElapsed = 0;
        // The film has the screen to itself: the inventory shut and deaf, no speech over it.
        if (CGameWindow* window = Window())
        {
            CGameHud& hud = window->GetHud();
            hud.GetInventory()->Close();
            hud.GetInventory()->SetEnabled(false);
            hud.GetReplicaBubble()->Hide();
            window->GetCursors().SetPlain(1);
        }
    }

    void StartCompanion()
    {
        m_Companion = AsClip(FindObject(Arg(2)));
        if (!m_Companion)
            return;
        m_Companion->RemoveFlags(kDisabled | kHidden | kRemoved);
        m_Companion->GetClip().Stop();
        m_Companion->GetClip().Seek(0);
    }

    void End()
    {
        if (m_Companion)
            m_Companion->AddFlags(kDisabled | kHidden);
        g_AnimationSkippable = false;
        if (CGameWindow* window = Window())
        {
            window->GetHud().GetInventory()->SetEnabled(true);
            window->GetCursors().SetPlain(0);
        }
        Finish();
    }

    qe::CVideoObject* m_Video = nullptr;
    uint32_t m_Remaining = 0;
    qe::CClipObject* m_Companion = nullptr;
    uint32_t m_CompanionElapsed = 0;
};

// A looping sound restarted with every pass of a video.
class CSyncAnimationCommand : public CInstantCommand
{
public:
    CSyncAnimationCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CInstantCommand(node, scene, host)
    {
        qe::CVideoObject* video = Count() == 2 ? AsVideo(FindObject(Arg(2))) : nullptr;
        if (!video || !Window())
            return;
        video->Play();
        const uint32_t duration = video->GetDuration();
        const mv::core::CFixedString type(Arg(1));
        mv::sound::CAudioManager& audio = mv::sound::CAudioManager::Instance();
        audio.StopSoundsOfType(type, 0.0f);
        audio.PlaySound(type);
        Window()->AddSyncedSound(Arg(1), video, duration);
    }
};

class CClipSoundCommand : public CInstantCommand
{
public:
    CClipSoundCommand(const qe::SCommandNode& node, qe::CScene* scene, void* host)
        : CInstantCommand(node, scene, host)
    {
        if (Count() != 2)
            return;
        if (qe::CClipObject* clip = AsClip(FindObject(Arg(2))))
            clip->SetSoundMuted(!FlagArg(1));
    }
};

} // namespace

bool IsAnimationSkippable()
{
    return g_AnimationSkippable;
}

void ClearAnimationSkippable()
{
    g_AnimationSkippable = false;
}

namespace
{

template <class TCommand>
std::unique_ptr<qe::scripts::CCommandBase> Create(const qe::SCommandNode& node, qe::CScene* scene, void* host)
{
    return std::make_unique<TCommand>(node, scene, host);
}

} // namespace

void RegisterCommands()
{
    using Role = qe::scripts::ECommandRole;
    qe::scripts::CCommandFactory& factory = qe::scripts::CCommandFactory::Instance();
    factory.Register("take", &Create<CTakeCommand>);
    factory.Register("say_bubble", &Create<CSayBubbleCommand>, Role::kSpeaks);
    factory.Register("say", &Create<CSayCommand>, Role::kSpeaks);
    factory.Register("add_note", &Create<CAddNoteCommand>);
    factory.Register("cut_scene", &Create<CCutSceneCommand>, Role::kHolds);
    factory.Register("remove", &Create<CRemoveCommand>);
    factory.Register("take_to_cursor", &Create<CTakeToCursorCommand>);
    factory.Register("clear_cursor", &Create<CClearCursorCommand>);
    factory.Register("open_scene", &Create<COpenSceneCommand>);
    factory.Register("close_miniscene", &Create<CCloseMinisceneCommand>);
    factory.Register("complete_level", &Create<CCompleteLevelCommand>, Role::kCloses);
    factory.Register("hog_toggle", &Create<CFlagsCommand<0>>);
    factory.Register("hog_clear_obj", &Create<CFlagsCommand<1>>);
    factory.Register("hog_invert_obj", &Create<CFlagsCommand<2>>);
    factory.Register("play_anim_ex", &Create<CPlayAnimationCommandEx>);
    factory.Register("stop_sound", &Create<CStopSoundCommand>);
    factory.Register("play_sound_ex", &Create<CPlaySoundExCommand>, Role::kSpeaks);
    factory.Register("enable", &Create<CEnableCommand<true>>);
    factory.Register("disable", &Create<CEnableCommand<false>>);
    factory.Register("restore", &Create<CRestoreCommand>);
    factory.Register("back_sound_enable", &Create<CEnableBackgroundSoundCommand>);
    factory.Register("clip_sound", &Create<CClipSoundCommand>);
    factory.Register("tutorial_inc", &Create<CTutorialIncCommand>);
    factory.Register("open_scene_no_fade", &Create<COpenSceneNoFadeCommand>);
    factory.Register("sync_start", &Create<CSyncAnimationCommand>);
    factory.Register("hidden_click", &Create<CHiddenClickCommand>);
    factory.Register("next_level", &Create<CNextLevelCommand>, Role::kCloses);
    factory.Register("stop_music", &Create<CStopMusicCommand>);
    factory.Register("popup_clipping", &Create<CClippingCommand>);
    factory.Register("take_special", &Create<CSpecialObjectCommand>);
    factory.Register("go_to_main_menu", &Create<CMainMenuReturnCommand>);
    factory.Register("end_main_part", &Create<CEndMainPartCommand>, Role::kCloses);
    factory.Register("end_bonus_part", &Create<CEndBonusPartCommand>, Role::kCloses);
    factory.Register("disable_hide_hud", &Create<CHideHudCommand>);
    factory.Register("set_stream", &Create<CSetStreamCommand>);
}

} // namespace game
