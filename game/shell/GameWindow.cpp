#include "game/shell/GameWindow.h"

#include "anim/Clip.h"
#include "core/Application.h"
#include "core/Checksum.h"
#include "core/Color.h"
#include "core/Log.h"
#include "core/Matrix3.h"
#include "core/MessageBox.h"
#include "core/Point.h"
#include "core/Quad.h"
#include "core/Settings.h"
#include "core/TimeSystem.h"
#include "game/menus/MainMenuWindow.h"
#include "game/minigames/Hog.h"
#include "game/minigames/HogItemList.h"
#include "game/shell/GameCommands.h"
#include "game/shell/GameOptionsWindow.h"
#include "game/shell/GenericDialog.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/SaveGameFile.h"
#include "graphics/CursorManager.h"
#include "graphics/Renderer.h"
#include "gui/InputRouter.h"
#include "gui/Widget.h"
#include "quest/Level.h"
#include "quest/QuestRecords.h"
#include "quest/QuestScripts.h"
#include "quest/QuestStructure.h"
#include "quest/Scene.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"
#include "quest/VideoObject.h"
#include "quest/scripts/LevelScripts.h"
#include "sound/AudioManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace game
{

namespace
{

CGameWindow* g_Current = nullptr;
// The text of a failed save that the player is yet to be told, or 0; set by the save file's teller
// and by the profiles' save.
int g_SaveFailureToTell = 0;

constexpr uint32_t kHiddenAndDisabled = 3;
constexpr uint32_t kDisabled = 2;
constexpr uint32_t kMinisceneFlag = 2;
constexpr uint32_t kKeyF1 = 10015;
constexpr uint32_t kKeySpace = 10010;
constexpr uint32_t kKeyEscape = 10014;
constexpr int kReferenceWidth = 1366;
constexpr int kSkipTutorialTextId = 1883;
constexpr int kSaveFailedTextId = 1183;
constexpr int kProfileNotSavedTextId = 1186;
const mv::core::CRect kTutorialZoneA(649, 619, 142, 28);
const mv::core::CRect kTutorialZoneB(236, 79, 110, 122);

mv::core::CApplication& Application()
{
    return *mv::core::CApplication::GetInstance();
}

mv::core::CPoint DesignSize()
{
    return Application().GetRenderer().GetSourceSize();
}

mv::core::CFixedString Name(const char* text)
{
    return mv::core::CFixedString(text);
}

void PlayInterfaceSound(const char* name)
{
    mv::sound::CAudioManager::Instance().PlaySound(Name(name));
}

void StopSoundsOfName(const mv::core::CFixedString& name)
{
    mv::sound::CAudioManager::Instance().StopSoundsOfType(name, 0.0f);
}

// Event names are compared ignoring case.
bool IsEvent(const char* eventName, const char* wanted)
{
    for (; *eventName && *wanted; ++eventName, ++wanted)
    {
        if (std::tolower(static_cast<unsigned char>(*eventName)) !=
            std::tolower(static_cast<unsigned char>(*wanted)))
            return false;
    }
    return *eventName == *wanted;
}

bool IsHardDifficulty()
{
    CProfileManager* profiles = CProfileManager::Instance();
    return profiles && profiles->GetDifficulty() == 2;
}

} // namespace

CGameWindow::CGameWindow()
    : CBaseWindow(mv::core::CFixedString("")), m_StateBuffer(std::make_unique<qe::CStateBuffer>())
{
    g_Current = this;
    ClearAnimationSkippable();
    LoadTutorialClip();
    LoadTemplate();
    PlaceSkipTutorialButton();
    SetChildFlags("skip_tutorial", kHiddenAndDisabled, true);
    SetChildFlags("skip_btn", kHiddenAndDisabled, true);
    m_Cursors.Init(&m_Minigames);
    m_Hud.Init(&m_SceneStack);
    m_Cutscenes.Init(this);
}

CGameWindow::~CGameWindow()
{
    ReplaceLevel(nullptr);
    if (g_Current == this)
        g_Current = nullptr;
}

CGameWindow* CGameWindow::GetCurrent()
{
    return g_Current;
}

void CGameWindow::MakeCurrent()
{
    g_Current = this;
}

void CGameWindow::LoadTemplate()
{
    mv::core::CSettings& settings = Application().GetSettings();
    const mv::core::SettingsGroupPtr window =
        settings.GetChild("GUI")->GetChildByAttribute("window", "id", "main_game_window", true);
    Load(*window, *settings.GetChild("GUITemplates"));
    CBaseWidget::UpdateLayout();
}

mv::gui::CWidget* CGameWindow::FindWidget(const char* id) const
{
    return FindChild(mv::core::CAtom(mv::core::CFixedString(id)), false).get();
}

void CGameWindow::SetChildFlags(const char* id, uint32_t flags, bool set)
{
    if (mv::gui::CWidget* widget = FindWidget(id))
    {
        if (set)
            widget->AddFlags(flags);
        else
            widget->RemoveFlags(flags);
    }
}

void CGameWindow::PlaceSkipTutorialButton()
{
    if (mv::gui::CWidget* button = FindWidget("skip_tutorial"))
        button->SetPosition(float(DesignSize().x) - button->GetSize().x, 0.0f);
}

// --- Starting and chaining levels ---

bool CGameWindow::HasGameData()
{
    return qe::CQuestStructure::Instance().GetLevelCount() > 0 &&
           qe::CQuestScripts::Instance().GetLevelCount() > 0;
}

bool CGameWindow::StartGame(bool otherChapter, uint8_t which, uint32_t)
{
    if (!HasGameData())
    {
        mv::diag::ShowMessageBoxF(
            "Error", "The game's data is damaged ('%s' or '%s' cannot be used). Please reinstall the game.",
            qe::CQuestStructure::kDumpFile, qe::CQuestScripts::kDumpFile);
        return false;
    }
    m_GameMode = !otherChapter ? ModeStory : which > 0 ? ModeExtra : ModeBonus;
    const int result = LoadSavedGame();
    if (result == 2)
        return true;
    if (result == 0)
        return StartNewGame();
    std::u16string path;
    if (GetSavePath(path))
    {
        const std::u16string backup = CSaveGameFile::GetBackupPath(path);
        mv::core::CLog::Instance().Write("game", 2, "Save game damaged, trying its backup.");
        if (LoadLevel(backup) == 2)
        {
            CSaveGameFile::Copy(backup, path);
            return true;
        }
    }
    // The player is told, and the counters that go with the save are kept: whether a new game
    // begins is the player's answer.
    return false;
}

// A save still in place here could not be used (the player was told): it is set aside, so that
// the new game's saves never write over it. A new story counts its hints, symbols and awards from
// 0; the other chapters add to the story's.
bool CGameWindow::StartNewGame()
{
    std::u16string path;
    if (GetSavePath(path) && CSaveGameFile::HasSave(path))
        CSaveGameFile::SetAside(path);
    CProfileManager* profiles = CProfileManager::Instance();
    CProfileSettings* settings = profiles ? profiles->GetCurrentSettings() : nullptr;
    if (settings && m_GameMode == ModeStory)
        settings->ClearCounters();
    return StartFirstLevel();
}

bool CGameWindow::StartFirstLevel()
{
    m_LevelRunning = true;
    const qe::SLevelRecord* record = qe::CQuestStructure::Instance().GetLevelRecord(m_GameMode);
    if (!record)
    {
        mv::diag::ShowMessageBoxF("Error", "The game has no level for mode %d.", m_GameMode);
        m_LevelRunning = false;
        return false;
    }
    return StartLevel(record->m_Id.CStr(), nullptr);
}

bool CGameWindow::StartLevelByIndex(int index)
{
    const qe::SLevelRecord* record = qe::CQuestStructure::Instance().GetLevelRecord(index);
    return record && StartLevel(record->m_Id.CStr(), nullptr);
}

bool CGameWindow::StartLevel(const char* levelName, const char* sceneName)
{
    m_Hud.Reset();
    std::unique_ptr<qe::CLevel> level = qe::CQuestStructure::Instance().CreateLevel(levelName, this, this);
    if (!level)
        return false;
    qe::CScene* scene = sceneName ? level->FindScene(sceneName) : level->GetStartScene();
    if (!scene)
        return false;
    ReplaceLevel(std::move(level));
    m_LevelRunning = true;
    RunLevel(scene);
    StartScriptsWhole();
    TakeDeferredSnapshot();
    return true;
}

// Blocks that finish while the level's scripts start would ask for a snapshot before the blocks
// of the later scenes (and their minigames) exist: such a save could never be loaded again. The
// snapshot waits until every block has started (and, after a load, until the minigames are read).
void CGameWindow::StartScriptsWhole()
{
    m_ScriptsStarting = true;
    m_Level->StartScripts();
    m_ScriptsStarting = false;
}

void CGameWindow::TakeDeferredSnapshot()
{
    if (!m_SnapshotDeferred)
        return;
    m_SnapshotDeferred = false;
    StoreState();
}

void CGameWindow::ReplaceLevel(std::unique_ptr<qe::CLevel> level)
{
    if (m_Level)
        m_Hud.DropLevel(m_Level.get());
    // The synced sounds name videos of the old level.
    StopSyncedSounds();
    m_SnapshotDeferred = false;
    m_SceneStack.Clear();
    EndFilmOfTheOldLevel();
    // The minigames and the ambient sounds point into the old level's scenes.
    m_Minigames.Clear();
    m_Ambient.Clear();
    // A scene change still fading names a scene of the old level: it goes with it.
    m_FadeDelay = 0;
    m_FadeOutStart = -1;
    m_FadeInStart = -1;
    m_FadeAlpha = 0;
    m_Level = std::move(level);
    m_StateStored = false;
    m_NextLevelRequested = false;
    m_RequestedLevel = -1;
    m_ScriptWasBusy = false;
}

// A film belongs to the level whose block plays it, and that block goes with the level: the next
// level begins in play, with the menu button the film hid. The scene stack is cleared first, so the
// film's end asks the old level for no snapshot.
void CGameWindow::EndFilmOfTheOldLevel()
{
    if (!m_Cutscenes.IsPlaying())
        return;
    m_Cutscenes.Stop();
    HideMenuButton(false);
}

// A level that was just started or loaded: its views, its state buffer and its music.
void CGameWindow::RunLevel(qe::CScene* scene)
{
    m_SettlingFrames = kSettlingFrames;
    m_SceneStack.Init(m_Level.get(), this);
    m_StateBuffer->Allocate(GetStateSize());
    m_StateBuffer->Rewind();
    m_SceneStack.OpenSceneObject(scene);
    m_Ambient.Load("properties/background_sounds.xml", *m_Level, scene);
    m_MusicTracks.Load("properties/tracks.xml", m_Level->GetName().CStr());
    m_PopupCommands.Load("properties/hog_popup_commnds.xml", *m_Level);
}

void CGameWindow::ReturnToMainMenu()
{
    // A script finished while leaving asks for the main menu: the game is on its way there.
    if (m_Leaving)
        return;
    if (m_Level)
    {
        StoreLeavingState();
        WriteSave();
    }
    mv::sound::CAudioManager& audio = mv::sound::CAudioManager::Instance();
    audio.StopAll();
    audio.StopGroup(Name("sound"), 500.0f);
    audio.StopGroup(Name("music"), 500.0f);
    // Back to the main menu, without logos or intro video; a failed save is told there, since this
    // window leaves the screen.
    const boost::intrusive_ptr<CMainMenuWindow> menu(new CMainMenuWindow(true, false));
    Application().SetRootWindow(menu);
    TellSaveFailure(*menu);
}

void CGameWindow::FinishLastLevel()
{
    // A finished story that cannot be written keeps its save; the player is told, as a save whose
    // profile cannot be written tells, on the main menu.
    std::u16string path;
    CProfileManager* profiles = CProfileManager::Instance();
    if (GetSavePath(path) && !profiles->SaveAndRemoveFinishedGame(path) && profiles->TakeFailureToTell())
        g_SaveFailureToTell = kProfileNotSavedTextId;
    // The finished game leaves nothing to save. The level goes through the one path that makes the
    // scene stack, the HUD and the minigames let go of it: this frame is still drawn by this window.
    ReplaceLevel(nullptr);
    m_LevelRunning = false;
    ReturnToMainMenu();
}

// --- Scenes ---

void CGameWindow::OpenScene(const char* name, bool popHudState, bool fade)
{
    m_PopHudStateOnOpen = popHudState;
    qe::CScene* scene = m_Level ? m_Level->FindScene(name) : nullptr;
    if (!scene)
    {
        mv::diag::ShowMessageBoxF("Error", "Scene not found: '%s'.", name);
        return;
    }
    OpenSceneObject(scene, fade);
    if (m_TutorialStep < 0)
        m_TutorialCountdown = 0;
}

void CGameWindow::OpenSceneObject(qe::CScene* scene, bool fade)
{
    CancelHint();
    m_PendingScene = scene->GetName();
    if (!m_PopHudStateOnOpen && fade && !scene->HasFlags(kMinisceneFlag))
    {
        m_FadeDelay = kFadeDelay;
        FollowPointer();
        return;
    }
    m_FadeOutStart = -1;
    if (scene->HasFlags(kMinisceneFlag))
        PlayInterfaceSound("gui_window_open_close");
    if (m_PopHudStateOnOpen)
    {
        m_PopHudStateOnOpen = false;
        m_Hud.PopState();
    }
    m_SceneStack.OpenScene(m_PendingScene.CStr());
}

void CGameWindow::OnSceneChanged(qe::CSceneView& view)
{
    FollowPointer();
    m_Minigames.OnSceneChanged(&view);
    m_Hud.OnSceneChanged();
    FollowScenesWithAmbientSounds();
}

// Told after every opening and closing of a view, however the view was closed.
void CGameWindow::FollowScenesWithAmbientSounds()
{
    m_Ambient.SetMainScene(m_SceneStack.GetMainView().GetScene());
    if (m_SceneStack.GetMinisceneCount() > 0)
        m_Ambient.SetMiniScene(m_SceneStack.GetTopView().GetScene());
    else
        m_Ambient.OnMinisceneClosed(nullptr);
}

// --- Sounds restarted in step with looping videos ---

void CGameWindow::AddSyncedSound(const char* soundName, qe::CVideoObject* video, uint32_t period)
{
    // A period of 0 would restart the sound every frame.
    if (period == 0)
        return;
    m_SyncedSounds.push_back({Name(soundName), video, period, 0});
}

void CGameWindow::PauseSyncedSounds()
{
    m_SyncedSoundsPaused = true;
    for (const SSyncedSound& sound : m_SyncedSounds)
        mv::sound::CAudioManager::Instance().PauseGroup(sound.soundName, true);
}

void CGameWindow::ResumeSyncedSounds()
{
    m_SyncedSoundsPaused = false;
    for (const SSyncedSound& sound : m_SyncedSounds)
        mv::sound::CAudioManager::Instance().PauseGroup(sound.soundName, false);
}

void CGameWindow::StopSyncedSounds()
{
    for (const SSyncedSound& sound : m_SyncedSounds)
    {
        if (sound.video)
            sound.video->Stop();
        StopSoundsOfName(sound.soundName);
    }
    m_SyncedSounds.clear();
    m_SyncedSoundsPaused = false;
}

void CGameWindow::UpdateSyncedSounds(uint32_t delta)
{
    mv::sound::CAudioManager& audio = mv::sound::CAudioManager::Instance();
    for (SSyncedSound& sound : m_SyncedSounds)
    {
        sound.elapsed += delta;
        if (sound.elapsed < sound.period)
            continue;
        sound.elapsed -= sound.period;
        if (audio.HasSoundType(sound.soundName))
            StopSoundsOfName(sound.soundName);
        audio.PlaySound(sound.soundName);
    }
}

// --- Save games ---

uint32_t CGameWindow::GetStateSize() const
{
    const uint32_t levelSize = m_Level ? m_Level->GetStateSize() : 0;
    return static_cast<uint32_t>(CSaveGameFile::kHeaderSize) + levelSize + m_Hud.GetSaveSize() +
           kMinigameSaveSize + kAmbientSaveSize + static_cast<uint32_t>(CSaveGameFile::kChecksumSize);
}

bool CGameWindow::GetSavePath(std::u16string& path) const
{
    CProfileManager* profiles = CProfileManager::Instance();
    if (!profiles || !profiles->GetCurrentProfile() ||
        !profiles->GetSaveGamePath(*profiles->GetCurrentProfile(), path))
        return false;
    if (m_GameMode == ModeBonus)
        path += u"b";
    else if (m_GameMode > 0)
        path += u"c";
    return true;
}

// The snapshot goes into a fresh buffer; only a whole one replaces the last good snapshot.
bool CGameWindow::StoreState()
{
    if (m_EditorMode)
        return true;
    if (m_ScriptsStarting || m_LoadingParts)
    {
        m_SnapshotDeferred = true;
        return false;
    }
    // While the game is left, blocks still acting are held and taken up again from the save; the
    // block that asked for another level among them, so that the level changes after Play.
    if (!m_Level || ((m_Level->IsScriptActing() || m_NextLevelRequested) && !m_Leaving))
        return false;
    auto buffer = std::make_unique<qe::CStateBuffer>();
    buffer->Allocate(GetStateSize());
    buffer->Rewind();
    if (!WriteSnapshot(*buffer))
    {
        mv::core::CLog::Instance().Write("game", 3,
                                         "The game state does not fit its save; the last one is kept.");
        return false;
    }
    buffer->Rewind();
    m_StateBuffer = std::move(buffer);
    m_StateStored = true;
    return true;
}

bool CGameWindow::WriteSnapshot(qe::CStateBuffer& buffer)
{
    buffer.WriteFixedString(m_Level->GetName());
    const qe::CScene* scene = m_SceneStack.GetMainView().GetScene();
    buffer.WriteFixedString(scene ? scene->GetName() : mv::core::CFixedString());
    buffer.WriteU32(m_Level->GetStateSize());
    buffer.WriteU32(m_Hud.GetSaveSize());
    buffer.WriteU32(kMinigameSaveSize);
    buffer.WriteU32(kAmbientSaveSize);
    buffer.WriteU32(static_cast<uint32_t>(m_TutorialStep));
    if (!m_Level->SaveState(buffer))
        return false;
    m_Hud.Save(buffer);
    m_Minigames.RemoveFinished();
    if (!m_Minigames.Save(buffer))
        return false;
    m_Ambient.SaveState(buffer);
    buffer.WriteU32(mv::core::Crc32(buffer.GetData(), buffer.GetPosition()));
    const std::vector<uint32_t> lines = LinesCutByTheLeave();
    for (size_t i = 0; i < lines.size() && i < CSaveGameFile::kMostLineNotes; ++i)
        WriteLineNote(buffer, lines[i]);
    return !buffer.IsOverrun();
}

// The line the player was reading when the game is left, and the lines the leave said after it
// (the scripts run to rest without a player), are said again after Play, unless a film covers them:
// then the film, not the leave, took them from the player. A snapshot taken in play keeps no line:
// its line may have been read to its end since.
std::vector<uint32_t> CGameWindow::LinesCutByTheLeave() const
{
    if (!m_Leaving || m_Cutscenes.IsPlaying())
        return {};
    return m_Hud.GetReplicaBubble()->GetUnfinishedLines();
}

void CGameWindow::WriteLineNote(qe::CStateBuffer& buffer, uint32_t line)
{
    if (buffer.GetSize() - buffer.GetPosition() < CSaveGameFile::kLineNoteSize)
    {
        mv::core::CLog::Instance().Write("game", 2, "No room in the save for the line %u being read.", line);
        return;
    }
    for (const uint8_t byte : CSaveGameFile::MakeLineNote(line))
        buffer.WriteU8(byte);
}

void CGameWindow::SaveGame()
{
    WriteSave();
    TellSaveFailure(*this);
}

void CGameWindow::SaveOnQuit()
{
    StoreLeavingState();
    SaveGame();
}

// Snapshots wait until no block is in the middle of its commands, and a puzzle's answer or a lamp
// keeps its blocks running for seconds after what the player did: left then, the save would be
// from before it. So the scripts first end at once what they still wait, fade or animate. Before
// them the puzzle ends its move, which counts only at its end and may solve it. What ends a level
// or a part waits instead, with a film the player may not skip: the snapshot keeps each block held
// by them at the step it was at when the player left, so that, back, the player sees the answer's
// end, the film and the next level's opening as in play.
void CGameWindow::StoreLeavingState()
{
    if (!m_Level)
        return;
    m_Leaving = true;
    CReplicaBubble& bubble = *m_Hud.GetReplicaBubble();
    bubble.KeepLinesUnsaid(true);
    qe::scripts::CLevelScripts* scripts = m_Level->GetScripts();
    if (scripts)
        scripts->BeginLeaving();
    m_Minigames.Settle();
    m_Level->RunScriptsToRest();
    // A scene the scripts opened (a puzzle's answer leading back to its room) is where the player is
    // back; what it begins as it opens runs to rest as well.
    if (OpenFadingSceneAtOnce())
        m_Level->RunScriptsToRest();
    m_Level->StoreState();
    if (scripts)
        scripts->EndLeaving();
    bubble.KeepLinesUnsaid(false);
    m_Leaving = false;
}

void CGameWindow::WriteSave()
{
    // Only what this write notes is told: a note left by a save at the end of an earlier run of
    // the game is no news.
    g_SaveFailureToTell = 0;
    if (m_EditorMode || !m_StateStored)
        return;
    std::u16string path;
    if (!GetSavePath(path))
        return;
    // The profiles go first: the player's holds the difficulty chosen for this game (without it the
    // next start would ask for it again) and the counters that go with the save. A profile that
    // cannot be written loses only those, which the player is told, unless the save fails too.
    if (CProfileManager* profiles = CProfileManager::Instance())
    {
        profiles->Save();
        if (profiles->TakeFailureToTell())
            g_SaveFailureToTell = kProfileNotSavedTextId;
    }
    CSaveGameFile::Write(path, m_StateBuffer->GetData(), m_StateBuffer->GetSize());
}

void CGameWindow::NoteSaveFailure(const std::u16string&)
{
    g_SaveFailureToTell = kSaveFailedTextId;
}

// The dialog goes on top of whatever the window shows (the in-game menu, a question), so that
// nothing open is closed under the player.
void CGameWindow::TellSaveFailure(mv::gui::CBaseWindow& owner)
{
    if (g_SaveFailureToTell == 0)
        return;
    const int text = g_SaveFailureToTell;
    g_SaveFailureToTell = 0;
    mv::gui::CBaseWindow* top = &owner;
    while (top->GetPopup())
        top = top->GetPopup().get();
    boost::intrusive_ptr<CGenericDialog> dialog = CGenericDialog::Create(CGenericDialog::ButtonsOk);
    dialog->SetMessage(text);
    top->ShowPopup(dialog);
}

int CGameWindow::LoadSavedGame()
{
    std::u16string path;
    return GetSavePath(path) ? LoadLevel(path) : 0;
}

int CGameWindow::LoadLevel(const std::u16string& path)
{
    m_Hud.Reset();
    std::vector<uint8_t> bytes;
    if (!CSaveGameFile::HasSave(path))
        return 0;
    if (!CSaveGameFile::Read(path, bytes))
        return 1;
    return RestoreSnapshot(bytes);
}

// Everything is checked before the running game is touched: the sizes, the checksum's place, the
// level and its scene; only then is the old level replaced.
int CGameWindow::RestoreSnapshot(const std::vector<uint8_t>& bytes)
{
    SSaveGameHeader header;
    if (!CSaveGameFile::ReadHeader(bytes.data(), bytes.size(), header))
        return 1;
    size_t checksumAt = 0;
    const size_t partsStart = CSaveGameFile::kHeaderSize + header.levelSize;
    if (header.hudSize != m_Hud.GetSaveSize() || header.minigameSize != kMinigameSaveSize ||
        header.ambientSize != kAmbientSaveSize ||
        !CSaveGameFile::FindChecksumEnd(bytes.data(), bytes.size(), partsStart, checksumAt))
    {
        mv::core::CLog::Instance().Write("game", 2, "Save game parts or checksum do not match.");
        return 1;
    }
    std::unique_ptr<qe::CLevel> level =
        qe::CQuestStructure::Instance().CreateLevel(header.level.CStr(), this, this);
    qe::CScene* scene = level ? level->FindScene(header.scene.CStr()) : nullptr;
    if (!scene || !level->LoadState(bytes.data() + CSaveGameFile::kHeaderSize, header.levelSize))
    {
        mv::core::CLog::Instance().Write("game", 2, "Save game level '%s' cannot be restored.",
                                         header.level.CStr());
        return 1;
    }
    if (header.levelSize != level->GetStateSize())
        mv::core::CLog::Instance().Write("game", 1,
                                         "Save game level '%s' was made by another version of the quest; "
                                         "what it lacks starts afresh.",
                                         header.level.CStr());
    qe::CStateReader parts(bytes.data() + partsStart, static_cast<uint32_t>(bytes.size() - partsStart));
    if (!m_Hud.Load(parts, level.get()) || parts.IsFailed() ||
        !CSaveGameFile::HasChecksumAt(bytes.data(), bytes.size(), checksumAt))
    {
        mv::core::CLog::Instance().Write("game", 2, "Save game parts are damaged.");
        return 1;
    }
    // The minigames come to life only when the level's scripts start, so their records are read
    // after the old level is gone; a record that does not fit leaves no level running.
    ReplaceLevel(std::move(level));
    StartScriptsWhole();
    m_LoadingParts = true;
    const bool loaded = m_Minigames.Load(parts) && m_Ambient.LoadState(parts);
    m_LoadingParts = false;
    // The search above may stop short of the real checksum (one ending in zero bytes also matches a
    // byte earlier), so the place where the parts really end must hold it.
    if (!loaded || parts.IsFailed() ||
        !CSaveGameFile::HasChecksumAt(bytes.data(), bytes.size(), partsStart + parts.GetPosition()))
    {
        mv::core::CLog::Instance().Write("game", 2, "Save game minigames or ambient sounds are damaged.");
        ReplaceLevel(nullptr);
        m_LevelRunning = false;
        return 1;
    }
    m_TutorialStep = header.tutorialStep;
    m_LevelRunning = true;
    RunLevel(scene);
    const size_t checksumEnd = partsStart + parts.GetPosition();
    m_Hud.GetReplicaBubble()->SayAgainAfterLoad(
        CSaveGameFile::ReadLineNotes(bytes.data(), bytes.size(), checksumEnd));
    NormaliseTutorialStep();
    TakeDeferredSnapshot();
    return 2;
}

// --- Tutorials ---

void CGameWindow::ShowNextTutorial()
{
    ++m_TutorialStep;
    if (IsHardDifficulty())
    {
        ShowSkipTutorialButton(false);
        m_TutorialStep = -1;
        if (m_Level)
            m_Level->StoreState();
        return;
    }
    ShowSkipTutorialButton(m_TutorialStep != 1 && m_TutorialStep != 3);
    LoadTutorialClip();
}

void CGameWindow::LoadTutorialClip()
{
    if (!m_TutorialClip)
        m_TutorialClip = std::make_unique<mv::misc::anim::CClip>();
    char name[32];
    std::snprintf(name, sizeof(name), "tutorial_%d", m_TutorialStep + 1);
    m_TutorialClip->Load(Name(name), true);
    PlaceTutorialClip();
}

// The first pictures of the tutorial are drawn for the 1366-wide space and stay centred on it.
void CGameWindow::PlaceTutorialClip()
{
    const mv::core::CPoint design = DesignSize();
    float x = float(design.x / 2);
    if (m_TutorialStep == 0 || m_TutorialStep == 2)
        x += float((kReferenceWidth - design.x) / 2);
    m_TutorialClip->SetPosition(mv::core::CPointF(x, float(design.y / 2)));
}

// After a finished tutorial its last picture fades out over the end of the countdown.
void CGameWindow::RenderTutorialClip(mv::graphics::CRenderer& renderer)
{
    if (!m_TutorialClip || (m_TutorialStep < 0 && m_TutorialCountdown <= 0))
        return;
    if (m_TutorialStep == -1 && m_TutorialCountdown < 5000)
    {
        const int32_t alpha = (7500 - m_TutorialCountdown) * 255 / 7500;
        m_TutorialClip->SetColor(mv::core::CColor((uint32_t(alpha) << 24) | 0xFFFFFFu));
        return;
    }
    m_TutorialClip->Draw(renderer);
}

void CGameWindow::FinishTutorial()
{
    if (m_TutorialCountdown >= 1)
        return;
    m_TutorialCountdown = kTutorialFadeTime;
    m_TutorialStep = -1;
    if (m_Level)
        m_Level->StoreState();
    ShowSkipTutorialButton(false);
}

void CGameWindow::SkipTutorial()
{
    m_TutorialStep = -1;
    ShowSkipTutorialButton(false);
    if (m_Level)
        m_Level->StoreState();
}

void CGameWindow::OnSkipTutorialConfirmed()
{
    if (g_Current)
        g_Current->SkipTutorial();
}

void CGameWindow::ShowSkipTutorialButton(bool show)
{
    SetChildFlags("skip_tutorial", kHiddenAndDisabled, !show);
}

// A game saved in the middle of a tutorial goes on from the nearest step that can be shown again.
void CGameWindow::NormaliseTutorialStep()
{
    if (IsHardDifficulty())
        m_TutorialStep = -1;
    else if (m_TutorialStep == 1 || m_TutorialStep == 3)
        ++m_TutorialStep;
    else if (m_TutorialStep >= 5 && m_TutorialStep <= 7)
        m_TutorialStep = 4;
    else if (m_TutorialStep == 8 || m_TutorialStep == 9)
        m_TutorialStep = 10;
    ShowSkipTutorialButton(m_TutorialStep >= 0);
    if (m_TutorialStep >= 0)
        PlaceSkipTutorialButton();
    LoadTutorialClip();
    const mv::core::CPoint design = DesignSize();
    m_TutorialClip->SetPosition(mv::core::CPointF(float(design.x / 2), float(design.y / 2)));
    SetChildFlags("skip_btn", kHiddenAndDisabled, true);
}

// --- Achievements ---

void CGameWindow::ShowHogAchievement()
{
    CProfileManager* profiles = CProfileManager::Instance();
    CProfileSettings* settings = profiles ? profiles->GetCurrentSettings() : nullptr;
    if (!settings)
        return;
    uint16_t& detective = settings->counters[5];
    uint16_t& sniper = settings->counters[7];
    const char* clip = "achive_detective";
    if (detective == 1 && sniper == 1)
    {
        detective = 2;
        sniper = 2;
        clip = "achive_detective_sniper";
    }
    else if (sniper != 1)
        ++detective;
    else
    {
        ++sniper;
        clip = "achive_sniper";
    }
    StartAchievement(clip);
}

void CGameWindow::ShowSpeedAchievement()
{
    StartAchievement("extras_speed");
}

void CGameWindow::StartAchievement(const char* clipName)
{
    m_AchievementShowing = true;
    m_AchievementElapsed = 0;
    m_AchievementDuration = kAchievementTime;
    if (!m_AchievementClip)
        m_AchievementClip = std::make_unique<mv::misc::anim::CClip>();
    m_AchievementClip->Load(Name(clipName), true);
    const mv::core::CPoint design = DesignSize();
    m_AchievementClip->SetPosition(mv::core::CPointF(float(design.x / 2), float(design.y / 2)));
    m_AchievementClip->Seek(0);
    m_AchievementClip->Play();
    m_AchievementClip->Update();
}

// --- Layout and buttons ---

void CGameWindow::DisableMenuButton(bool disabled)
{
    SetChildFlags("menu_button", kDisabled, disabled);
    SetChildFlags("menu_back", kDisabled, disabled);
}

void CGameWindow::HideMenuButton(bool hidden)
{
    SetChildFlags("menu_button", kHiddenAndDisabled, hidden);
    SetChildFlags("menu_back", kHiddenAndDisabled, hidden);
}

void CGameWindow::OnOpen()
{
    UpdateLayout();
}

void CGameWindow::UpdateLayout()
{
    m_SceneStack.UpdateLayout();
    m_Hud.UpdateLayout();
    PlaceSkipTutorialButton();
    if (m_TutorialClip && m_TutorialStep >= 0)
        PlaceTutorialClip();
}

bool CGameWindow::TakeAnimationSkipPress()
{
    const bool pressed = m_AnimationSkipPressed;
    m_AnimationSkipPressed = false;
    return pressed;
}

bool CGameWindow::IsTransitionRunning() const
{
    return m_FadeDelay != 0 || m_FadeOutStart != -1 || m_FadeInStart != -1;
}

// --- The frame of play ---

void CGameWindow::OnUpdate()
{
    if (!m_LevelRunning)
        return;
    const mv::core::CTimeSystem& time = Application().GetTimeSystem();
    const int32_t delta = static_cast<int32_t>(time.GetFrameDelta());
    const int32_t now = static_cast<int32_t>(time.GetTime());
    if (m_AchievementShowing)
    {
        m_AchievementElapsed += std::min(delta, 100);
        if (m_AchievementElapsed >= m_AchievementDuration)
        {
            m_AchievementShowing = false;
            m_AchievementClip.reset();
        }
        else if (m_AchievementClip)
            m_AchievementClip->Update();
    }
    // The game pauses under the menu, a level's change too: left from the menu, the save keeps
    // the step that asked for it.
    if (m_MenuOpen || !m_Level)
    {
        CBaseWindow::OnUpdate();
        return;
    }
    // A level asked for goes on in any frame; a level started in this one settles from the next.
    const bool settling = IsSettlingAfterLoad(delta);
    bool frameEnds = false;
    UpdateNextLevel(frameEnds);
    if (frameEnds)
        return;
    if (settling)
    {
        CBaseWindow::OnUpdate();
        return;
    }
    if (m_TutorialStep >= 0 && m_TutorialClip)
        m_TutorialClip->Update();
    // After a load, a block taken up again whose line waits behind the lines the leave cut waits with
    // it, as the waits the leave ended let the player read them in play; a HUD switched off shows no
    // line, and holds nothing.
    if (!m_Hud.GetReplicaBubble()->IsScriptLineWaiting() || m_Hud.GetState() == CGameHud::StateOff)
        m_Level->UpdateScripts();
    // The next level replaces this one at the next frame's start, cutting the line being read as
    // in play: a line left unread by a leave is not said again just before.
    if (m_NextLevelRequested)
        m_Hud.GetReplicaBubble()->DropLinesToSayAgain();
    if (m_Hud.GetState() != CGameHud::StateNotepad)
        m_SceneStack.Update();
    if (!m_Cutscenes.IsPlaying())
    {
        m_Hud.Update();
        m_Minigames.Update();
        m_MusicTracks.Update();
    }
    m_Cutscenes.Update();
    m_Ambient.Update(delta);
    m_AutosaveCountdown -= delta;
    // A block that only paces (a wait before its line) leaves the player their hands.
    const bool busy = m_Level->IsScriptActing();
    if (!busy)
    {
        if (m_AutosaveCountdown < 1)
        {
            SaveGame();
            m_AutosaveCountdown = kAutosavePeriod;
        }
        if (m_ScriptWasBusy)
        {
            m_Cursors.ShowIdle();
            FollowPointer();
        }
    }
    else if (!m_Cutscenes.IsPlaying())
        m_Cursors.ShowBusy();
    m_ScriptWasBusy = busy;
    CBaseWindow::OnUpdate();
    UpdateFade(delta, now);
    if (m_TutorialCountdown > 0)
        m_TutorialCountdown -= std::min(delta, m_TutorialCountdown);
    if (!m_SyncedSoundsPaused)
        UpdateSyncedSounds(static_cast<uint32_t>(delta));
}

// The frames that follow a level's start or load bring the time that the load and the first drawing
// of its scenes took, seconds on a slow machine: a wait taken up again from the save (the answer's
// pause before the next level, the story's last film) would end in them unseen. Those frames play
// nothing, until one of ordinary length comes; a machine whose every frame is slow plays on after a
// few.
bool CGameWindow::IsSettlingAfterLoad(int32_t delta)
{
    if (m_SettlingFrames == 0)
        return false;
    if (delta <= kLongestPlayedFrame)
    {
        m_SettlingFrames = 0;
        return false;
    }
    --m_SettlingFrames;
    return true;
}

void CGameWindow::RequestLevel(int index)
{
    m_NextLevelRequested = true;
    m_RequestedLevel = index;
}

void CGameWindow::UpdateNextLevel(bool& frameEnds)
{
    if (!m_NextLevelRequested || !m_Level)
        return;
    if (m_RequestedLevel >= 0)
    {
        const int index = m_RequestedLevel;
        m_RequestedLevel = -1;
        m_NextLevelRequested = false;
        StartLevelByIndex(index);
        return;
    }
    qe::CQuestStructure& quest = qe::CQuestStructure::Instance();
    for (int i = 0;; ++i)
    {
        const qe::SLevelRecord* record = quest.GetLevelRecord(i);
        if (!record)
        {
            frameEnds = true;
            ReturnToMainMenu();
            return;
        }
        if (!(record->m_Id == m_Level->GetName()))
            continue;
        const qe::SLevelRecord* next = quest.GetLevelRecord(i + 1);
        if (!next)
        {
            frameEnds = true;
            FinishLastLevel();
            return;
        }
        if (StartLevel(next->m_Id.CStr(), nullptr))
        {
            m_NextLevelRequested = false;
            return;
        }
        mv::diag::ShowMessageBox("Error", "Error while initializing the next level.");
        frameEnds = true;
        ReturnToMainMenu();
        return;
    }
}

void CGameWindow::UpdateFade(int32_t delta, int32_t now)
{
    if (m_FadeDelay != 0)
    {
        m_FadeDelay -= delta;
        if (m_FadeDelay < 1)
        {
            m_FadeDelay = 0;
            m_FadeOutStart = now;
        }
    }
    if (m_FadeOutStart != -1)
    {
        if (now >= m_FadeOutStart + kFadeTime)
        {
            m_FadeOutStart = -1;
            m_FadeInStart = now;
            OpenPendingScene();
        }
        else
            m_FadeAlpha = std::clamp((now - m_FadeOutStart) * 255 / kFadeTime, 0, 255);
    }
    if (m_FadeInStart != -1)
    {
        if (now >= m_FadeInStart + kFadeTime)
        {
            m_FadeAlpha = 0;
            m_FadeInStart = -1;
            FollowPointer();
        }
        else
            m_FadeAlpha = std::clamp(
                static_cast<int32_t>((1.0f - float(now - m_FadeInStart) / kFadeTime) * 255.0f), 0, 255);
    }
}

void CGameWindow::OpenPendingScene()
{
    if (m_PopHudStateOnOpen)
    {
        m_PopHudStateOnOpen = false;
        m_Hud.PopState();
    }
    StopSyncedSounds();
    m_SceneStack.OpenScene(m_PendingScene.CStr());
}

bool CGameWindow::OpenFadingSceneAtOnce()
{
    if (m_FadeDelay == 0 && m_FadeOutStart == -1)
        return false;
    m_FadeDelay = 0;
    m_FadeOutStart = -1;
    m_FadeAlpha = 0;
    OpenPendingScene();
    return true;
}

void CGameWindow::Render(mv::graphics::CRenderer* renderer)
{
    if (!m_LevelRunning || !renderer)
    {
        CBaseWindow::Render(renderer);
        return;
    }
    if (m_Cutscenes.IsPlaying())
    {
        m_Cutscenes.Render(*renderer);
        CBaseWindow::Render(renderer);
    }
    else
        RenderPlay(*renderer);
    // The skip button is placed for the presses of the next frame, for a cutscene or a script's
    // animation that may be skipped.
    m_Cutscenes.RenderSkipOverlay(m_Cutscenes.IsSkippable() || IsAnimationSkippable() ? renderer : nullptr);
    if (m_FadeAlpha > 0)
    {
        const mv::core::CPoint design = DesignSize();
        renderer->FillQuad(mv::core::CQuad(0.0f, 0.0f, float(design.x + 400), float(design.y + 400)),
                           mv::core::CColor(static_cast<uint32_t>(m_FadeAlpha) << 24));
    }
    // A popup (the menu) stands above the banner: it was drawn below it.
    if (!GetPopup())
        RenderAchievement(*renderer);
}

void CGameWindow::RenderUnderPopup(mv::graphics::CRenderer* renderer)
{
    RenderHogReward(*renderer);
    RenderAchievement(*renderer);
}

void CGameWindow::RenderAchievement(mv::graphics::CRenderer& renderer)
{
    if (m_LevelRunning && m_AchievementShowing && m_AchievementClip)
        m_AchievementClip->Draw(renderer);
}

void CGameWindow::RenderPlay(mv::graphics::CRenderer& renderer)
{
    const bool zoom = m_FadeOutStart != -1 && m_FadeAlpha >= 1;
    if (zoom)
    {
        const float scale = float(m_FadeAlpha) / 255.0f * 0.1f + 1.0f;
        renderer.PushTransform();
        renderer.MultiplyTransform(mv::core::Matrix3::Translation(m_ZoomCentre.x, m_ZoomCentre.y));
        renderer.MultiplyTransform(mv::core::Matrix3::Scaling(scale, scale));
        renderer.MultiplyTransform(mv::core::Matrix3::Translation(-m_ZoomCentre.x, -m_ZoomCentre.y));
    }
    m_SceneStack.Render(renderer);
    m_Minigames.Render(renderer);
    if (zoom)
        renderer.PopTransform();
    RenderTutorialClip(renderer);
    m_Hud.Render(renderer);
    // These two steps point at parts of the HUD and are drawn above it.
    if ((m_TutorialStep == 1 || m_TutorialStep == 3) && m_TutorialClip)
        m_TutorialClip->Draw(renderer);
    if (!IsHudPanelModal())
        CBaseWindow::Render(&renderer);
    if (!GetPopup())
        RenderHogReward(renderer);
}

// The reward's dialog darkens the whole screen of play, the HUD and the window's own buttons with it;
// a popup (the menu) stands above it.
void CGameWindow::RenderHogReward(mv::graphics::CRenderer& renderer)
{
    if (!m_LevelRunning)
        return;
    if (CHogItemList* reward = ShownHogReward())
        reward->RenderRewardPanel(renderer);
}

// --- Input ---

bool CGameWindow::OnMouseDown(const mv::core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass)
{
    m_ZoomCentre = mv::core::CPointF(float(point.x), float(point.y));
    if (IsHudPanelModal())
        return !pass && button == 0 && !IsTransitionRunning() && m_Hud.OnMouseDown(point);
    if (IsHogRewardModal())
        return !pass && button == 0 && !IsTransitionRunning() && m_Minigames.OnMouseDown(point);
    if (CBaseWindow::OnMouseDown(point, button, modifiers, pass))
        return true;
    if (IsTransitionRunning() || pass || button != 0)
        return false;
    if (m_Cutscenes.OnPress(point))
        return true;
    return DispatchPress(point);
}

// A puzzle hears the release of the left button wherever it comes, over the window's buttons too,
// so that a piece dragged there is let go; a popup keeps it.
bool CGameWindow::OnMouseUp(const mv::core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass)
{
    const bool handled = CBaseWindow::OnMouseUp(point, button, modifiers, pass);
    if (pass || button != 0 || GetPopup() || !m_Level || IsTransitionRunning())
        return handled;
    return m_Minigames.OnMouseUp(point) || handled;
}

// An open notepad, map or guide covers the screen of play and takes every press and move: the
// window's own buttons (the menu button in the corner) are neither drawn nor live over it, unless
// the window shows a popup of its own.
bool CGameWindow::IsHudPanelModal() const
{
    const uint32_t state = m_Hud.GetState();
    const bool panel =
        state == CGameHud::StateNotepad || state == CGameHud::StateMap || state == CGameHud::StateGuide;
    return panel && m_Level && !GetPopup() && !IsCutscenePlaying();
}

CHogItemList* CGameWindow::ShownHogReward() const
{
    CHog* hog = CHog::GetCurrent();
    if (!hog || !m_Level || m_Hud.GetState() != CGameHud::StateHog || IsCutscenePlaying())
        return nullptr;
    CHogItemList& list = hog->GetItemList();
    return list.IsRewardPanelShown() ? &list : nullptr;
}

// Like a popup, the reward's dialog takes every press and move: neither the HUD under it nor the
// window's menu button is pressed or hovered.
bool CGameWindow::IsHogRewardModal() const
{
    return !GetPopup() && ShownHogReward();
}

bool CGameWindow::OnDoubleClick(const mv::core::CPoint& point, uint32_t modifiers, bool pass)
{
    if (IsTransitionRunning())
        return false;
    if (IsHogRewardModal())
        return !pass && m_Minigames.OnMouseDown(point);
    if (!IsHudPanelModal() && CBaseWindow::OnDoubleClick(point, modifiers, pass))
        return true;
    return !pass && DispatchPress(point);
}

bool CGameWindow::DispatchPress(const mv::core::CPoint& point)
{
    if (IsCutscenePlaying() || m_AchievementShowing)
        return true;
    if (m_NextLevelRequested || !m_Level)
        return false;
    if (m_Level->IsScriptActing())
        return DropCarriedItem();
    if (m_Hud.OnMouseDown(point))
        return true;
    if (m_Hud.GetState() != CGameHud::StateHog)
        return m_Minigames.OnMouseDown(point) || RoutePressToSceneStack(point) || DropCarriedItem();
    const int32_t step = m_TutorialStep;
    bool offer = false;
    if ((step >= 1 && step <= 10) || step >= 14)
        offer = true;
    else if (step == 12 || step == 13)
    {
        const mv::core::CPoint reference(point.x + (kReferenceWidth - DesignSize().x) / 2, point.y);
        offer = kTutorialZoneA.Contains(reference.x, reference.y) ||
                kTutorialZoneB.Contains(reference.x, reference.y);
    }
    else if (step < 0)
        offer = !IsHogBlockingPresses();
    return (offer && RoutePressToSceneStack(point)) || m_Minigames.OnMouseDown(point) || DropCarriedItem();
}

// A press that nothing takes returns the carried item to the inventory.
bool CGameWindow::DropCarriedItem()
{
    m_Hud.GetItemRingCursor()->Clear();
    return false;
}

void CGameWindow::CancelHint()
{
    m_Hud.GetHintButton()->CancelHint();
}

// An open popup or a finished list keeps presses away from the scene behind the hidden-object scene.
bool CGameWindow::IsHogBlockingPresses() const
{
    CHog* hog = CHog::GetCurrent();
    return hog && (hog->IsPopupOpen() || hog->GetItemList().IsCompleted());
}

bool CGameWindow::RoutePressToSceneStack(const mv::core::CPoint& point)
{
    if (!m_SceneStack.OnPress(point, GetCarriedItem().CStr()))
        return false;
    FollowPointer();
    return true;
}

// The router moves the pointer again where it stands before the frame is drawn, through everything a
// move reaches (the HUD, the puzzles, the close-up's frame, the scene), so that its shape shows what
// a click there does now: while the scenes change, where a click does nothing, the plain arrow.
void CGameWindow::FollowPointer()
{
    Application().GetInputRouter().RequestPointerRefresh();
}

bool CGameWindow::OnMouseMove(const mv::core::CPoint& point, uint32_t modifiers, bool pass)
{
    if (IsTransitionRunning())
        return false;
    if (IsHudPanelModal())
        return !pass && MoveAbovePlay(m_Hud.OnMouseMove(point));
    if (IsHogRewardModal())
        return !pass && m_Minigames.OnMouseMove(point);
    const bool taken = CBaseWindow::OnMouseMove(point, modifiers, pass);
    if (pass)
        return taken;
    if (taken)
        return MoveAbovePlay(true);
    if (m_NextLevelRequested || !m_Level)
        return false;
    if (m_Cutscenes.OnMouseMove(point) || m_Hud.OnMouseMove(point))
        return MoveAbovePlay(true);
    if (m_Level->IsScriptActing())
        return false;
    if (m_Minigames.OnMouseMove(point))
        return true;
    if (m_SceneStack.OnMouseMove(point, GetCarriedItem().CStr()))
        return true;
    m_Cursors.ChooseForView(m_SceneStack.GetTopView());
    return false;
}

bool CGameWindow::MoveAbovePlay(bool handled)
{
    m_Minigames.OnMouseLeave();
    m_SceneStack.OnMouseLeave();
    return handled;
}

void CGameWindow::ShowPopup(const WindowPtr& popup)
{
    CBaseWindow::ShowPopup(popup);
    MoveAbovePlay(true);
}

bool CGameWindow::OnKeyDown(uint32_t keyCode, uint32_t modifiers, uint32_t extra, bool pass)
{
    if (CBaseWindow::OnKeyDown(keyCode, modifiers, extra, pass))
        return true;
    if (keyCode == kKeyEscape && IsHudPanelModal())
        return m_Hud.CloseOpenPanel();
    if (Application().GetDebugLevel() < 1)
        return false;
    if (keyCode == kKeyF1)
    {
        m_QuickHintMode = !m_QuickHintMode;
        if (m_Level)
            m_Level->SetCheatsEnabled(m_QuickHintMode);
        return true;
    }
    if (keyCode != kKeySpace)
        return false;
    if (m_Cutscenes.IsPlaying())
        m_Cutscenes.Stop();
    return true;
}

void CGameWindow::OnChildEvent(const char* eventName, mv::gui::CWidget* sender)
{
    if (!sender || !eventName || !IsEvent(eventName, "pressed"))
        return;
    const mv::core::CAtom& id = sender->GetId();
    if (id == "menu_button")
        OpenMenu();
    else if (id == "skip_tutorial")
        AskToSkipTutorial();
    else if (id == "skip_btn")
        PressSkip();
}

void CGameWindow::PressSkip()
{
    // The skip button stands over the cutscene's skip area and takes its presses.
    if (m_Cutscenes.IsSkippable())
        m_Cutscenes.Skip();
    else
        m_AnimationSkipPressed = true;
}

// The game pauses under the menu: its snapshot is taken first, so that a quit from the menu saves
// the game as it stood.
void CGameWindow::OpenMenu()
{
    if (m_Level)
        m_Level->StoreState();
    mv::sound::CAudioManager::Instance().PauseAll(true);
    PlayInterfaceSound("main_menu_options");
    m_MenuOpen = true;
    m_ScenesFrozen = true;
    ShowPopup(new CGameOptionsWindow());
}

void CGameWindow::AskToSkipTutorial()
{
    boost::intrusive_ptr<CGenericDialog> dialog = CGenericDialog::Create(CGenericDialog::ButtonsYesNo);
    dialog->SetMessage(kSkipTutorialTextId).SetYesHandler([](CGenericDialog&) { OnSkipTutorialConfirmed(); });
    ShowPopup(dialog);
}

} // namespace game
