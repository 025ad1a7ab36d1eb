/*
 * Runs the shooting gallery as a state machine. A press while waiting starts the counting clip;
 * then the run plays figure appearances from kSchedule; a lost run lowers its figures and
 * restarts; and a winning clip leads to FinishPuzzle. Each frame UpdatePuzzle moves the reticle
 * and advances the wrong and lose clips, with the lose clip holding everything else until it ends,
 * then steps either the win clip or the run. Shooting every bad figure wins, while hitting a good
 * one or letting a bad one go down loses. m_CursorLocked tracks the cursor lock so that
 * deactivation, solving and destruction can release it.
 */
#include "game/minigames/puzzles/ShootingRangeGame.h"

#include "core/Rect.h"
#include "core/TimeSystem.h"
#include "game/minigames/MinigameHintButton.h"
#include "game/minigames/MinigameHost.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "graphics/CursorManager.h"
#include "quest/AreaObject.h"
#include "quest/ClipObject.h"
#include "quest/ImageObject.h"

#include <algorithm>

namespace game
{

namespace
{

// One schedule entry: its row and 0-based place, whether the figure is good, and its start and
// time up in run-clock ms.
struct SEntry
{
    int row;
    int place;
    bool good;
    int start;
    int duration;
};

constexpr bool kGood = true;
// Order in this table matters: UpdateSchedule stops at the first entry that wins or loses, and
// PickTarget lets a later bad entry in the same row take the shot.
constexpr bool kBad = false;

// Times in ms of the run clock, which starts with the countdown.
constexpr SEntry kSchedule[CShootingRangeGame::kAppearances] = {
    {1, 1, kBad, 4000, 2000},   {2, 0, kGood, 7000, 10000}, {0, 0, kBad, 6000, 8000},
    {0, 2, kGood, 3000, 7000},  {2, 1, kBad, 8000, 6000},   {2, 2, kBad, 10000, 5000},
    {0, 2, kBad, 12000, 8000},  {0, 0, kGood, 11000, 7000}, {1, 0, kBad, 14000, 4000},
    {1, 1, kBad, 14000, 4000},  {1, 2, kBad, 14000, 4000},  {0, 2, kGood, 14000, 4000},
    {2, 1, kGood, 17500, 3000}, {2, 0, kBad, 17500, 3000},  {3, 1, kGood, 18500, 4000},
    {1, 0, kGood, 19000, 4000}, {1, 2, kBad, 19500, 2500},  {0, 2, kBad, 22500, 6000},
    {0, 0, kBad, 22500, 6000},  {1, 1, kBad, 23500, 3000},  {3, 0, kBad, 24000, 4000},
    {2, 2, kGood, 25000, 5000}, {3, 1, kBad, 25500, 3500},  {3, 2, kGood, 26000, 4000},
    {3, 0, kGood, 26000, 4000}, {0, 2, kGood, 26000, 6000}, {0, 0, kGood, 26000, 6000},
    {1, 1, kBad, 27000, 3500},  {2, 0, kBad, 28000, 3500},  {0, 0, kBad, 29000, 5500},
    {0, 2, kBad, 30000, 5500},  {0, 0, kGood, 33000, 6000}, {0, 2, kGood, 34000, 6000},
    {1, 0, kBad, 31000, 3500},  {2, 1, kBad, 32000, 3500},  {3, 2, kBad, 33500, 3500},
    {1, 1, kBad, 35000, 3500},  {3, 2, kBad, 36500, 3500},  {1, 2, kBad, 38000, 3500},
    {3, 0, kBad, 39500, 3500},  {1, 0, kBad, 40000, 3500},  {1, 0, kGood, 31500, 3500},
    {3, 1, kGood, 31500, 3500}, {2, 2, kGood, 33500, 3500}, {3, 0, kGood, 35500, 3500},
    {2, 0, kGood, 35500, 3500}, {3, 2, kGood, 37500, 3500}, {3, 1, kGood, 37500, 3500},
    {1, 0, kGood, 39500, 3500}, {1, 2, kGood, 39500, 3500}, {0, 2, kBad, 32500, 5000},
    {0, 0, kBad, 33500, 5000},  {0, 0, kGood, 37000, 4000}, {0, 2, kGood, 38000, 6000},
    {1, 2, kBad, 36000, 4000},  {3, 1, kBad, 38000, 4000},  {2, 2, kBad, 40000, 4000},
    {3, 1, kGood, 41000, 4000}, {2, 1, kGood, 41000, 4000}, {1, 0, kGood, 41000, 4000},
    {1, 2, kGood, 41000, 4000},
};

const char* const kDefaultStartSound = "locations_m16_clinic_cellar_minigame_start";
const char* const kShotSound = "locations_m16_clinic_cellar_minigame_shot";
const char* const kBadShotSound = "locations_m16_clinic_cellar_minigame_bad_shot";

// A frame longer than this advances the gallery's clocks by this much only.
constexpr int kMaxFrame = 100;
// How long the figures take to go down after a lost run.
constexpr int kLowering = 200;
// The fall after a hit: 2000 ms of clip in 200 ms of play.
constexpr int kFallFrom = 8000;
constexpr int kFallTo = 10000;
constexpr int kFallSpeed = 10;
// How far a row-0 figure travels over its time up, and the middle it starts from.
constexpr int kTravel = 900;
// A row-0 figure whose home x is at or right of this travels left, otherwise right.
constexpr float kStageMiddle = 683.0f;
constexpr int kArrowCursor = 4;
// Marks and the reticle are parked far off the stage here to hide them.
const mv::core::CPointF kAway(-1000.0f, -1000.0f);
// The reticle goes here while the pointer is over the HUD controls or the frame's buttons.
const mv::core::CPointF kAside(10000.0f, 10000.0f);

void PlaceAt(qe::CSceneObject* object, const mv::core::CPointF& point)
{
    object->SetPosition(point.x, point.y);
}

void PlaceAt(qe::CSceneObject* object, const mv::core::CPoint& point)
{
    PlaceAt(object, mv::core::CPointF(float(point.x), float(point.y)));
}

// The figure's clip time `elapsed` ms into its time up: it comes up over the first tenth, stays and
// goes down over the last tenth. Whole numbers keep the times exact.
int FigureTime(const CShootingRangeGame::SAppearance& appearance, int elapsed)
{
    const int duration = appearance.duration;
    const int span = appearance.clipTo - appearance.clipFrom;
    // Example for a pop-up figure (4000 to 6000) up for 4000 ms: at 200 ms the clip is at 4000 +
    // 2000 * 2000 / 4000 = 5000; from 400 to 3600 ms it holds 6000; at 3800 ms it is back at 5000.
    if (elapsed * 10 < duration)
        return appearance.clipFrom + span * elapsed * 10 / duration;
    if (elapsed * 10 <= duration * 9)
        return appearance.clipTo;
    // For row 0 the span is negative, so the same formula runs the clip from 2000 down to 0 and
    // back up.
    return appearance.clipFrom + span * (duration - elapsed) * 10 / duration;
}

} // namespace

CShootingRangeGame::CShootingRangeGame()
    : CPuzzleMinigame({.frame = kFullFrameLifecycle,
                       .completionSound = kSoundNever,
                       .busyPressHandled = true,
                       .freezeInventory = true})
{
    for (int i = 0; i < kAppearances; ++i)
    {
        const SEntry& entry = kSchedule[i];
        SAppearance& appearance = m_Appearances[size_t(i)];
        appearance.row = entry.row;
        appearance.place = entry.place;
        appearance.good = entry.good;
        appearance.start = entry.start;
        appearance.duration = entry.duration;
        // Row 0 comes into view from 2000 down to 0; the pop-up rows rise from 4000 to 6000.
        appearance.clipFrom = entry.row == 0 ? 2000 : 4000;
        appearance.clipTo = entry.row == 0 ? 0 : 6000;
    }
}

// The manager may delete the gallery while it is shown: the pointer must not stay hidden.
CShootingRangeGame::~CShootingRangeGame()
{
    LockCursor(false);
}

void CShootingRangeGame::Init()
{
    m_StartSound = kDefaultStartSound;
    m_ShotDelay = GetIntArgument("shoot_delay", m_ShotDelay);
    m_HintObject = GetObjectArgument("hint_obj");
    // A "sound_id" argument replaces the default start sound.
    if (const char* sound = FindArgument("sound_id"))
        m_StartSound = sound;
    LookUpFigures();
    for (int i = 0; i < 3; ++i)
        m_Lines[size_t(i)] = GetImage("line_", i + 1);
    m_Trees = {GetImage("tree_1"), GetImage("tree_2")};
    m_Aim = GetImage("cursor_aim");
    m_Counting = GetClip("anim_counting");
    m_Right = GetClip("anim_right");
    m_Wrong = GetClip("anim_wrong");
    m_Lose = GetClip("anim_lose");
    m_Win = GetClip("anim_win");
    // The lose and win clips start hidden.
    parts::Hide(m_Lose, parts::EHide::kAddFlag);
    parts::Hide(m_Win, parts::EHide::kAddFlag);
    m_Boom = GetImage("boom");
    m_BoomRed = GetImage("boom_red");
    m_BoomGrey = GetImage("boom_grey");
    m_Back = GetArea("area_back");
}

void CShootingRangeGame::LookUpFigures()
{
    for (int row = 0; row < kRows; ++row)
    {
        for (int place = 1; place <= kPlaces; ++place)
        {
            const std::string suffix = std::to_string(row) + "_" + std::to_string(place);
            // Places are numbered 1..3 in the ids but start at 0 in the index, matching
            // SAppearance.place.
            const size_t index = size_t(row * kPlaces + place - 1);
            m_Good[index] = LookUpFigure("good_line_" + suffix);
            m_Bad[index] = LookUpFigure("bad_line_" + suffix);
        }
    }
}

CShootingRangeGame::SFigure CShootingRangeGame::LookUpFigure(const std::string& id) const
{
    SFigure figure;
    figure.clip = GetClip(id.c_str());
    parts::Hide(figure.clip, parts::EHide::kFlagWord);
    // The home is saved before any figure moves, so ClearStage and StartAppearance can return
    // row-0 figures after they travel.
    figure.home = figure.clip->GetPosition();
    return figure;
}

const CShootingRangeGame::SFigure& CShootingRangeGame::FigureOf(const SAppearance& appearance) const
{
    const size_t index = size_t(appearance.row * kPlaces + appearance.place);
    return (appearance.good ? m_Good : m_Bad)[index];
}

qe::CClipObject* CShootingRangeGame::GetFigure(const SAppearance& appearance) const
{
    return FigureOf(appearance).clip;
}

qe::CSceneObject* CShootingRangeGame::GetHintFallback() const
{
    return m_Counting;
}

void CShootingRangeGame::OnActivate()
{
    // No move has reached the gallery since it opened: the reticle takes the pointer's place as the
    // cursor knows it, so that it does not wait in a corner for the mouse to move.
    OnMouseMove(mv::gui::CCursorManager::Instance().GetMousePosition());
    LockCursor(true);
    // Coming back while the winning clip runs lets it finish.
    if (m_State == kWinning)
        return;
    // Any run in progress is dropped and the gallery waits for a press.
    m_RunClock = 0;
    m_ShotCooldown = 0;
    m_RightTime = -1;
    m_WrongRunning = false;
    AwaitStart();
}

void CShootingRangeGame::OnDeactivate()
{
    LockCursor(false);
}

// The reticle stood for the pointer while aiming: a solved gallery shows none.
void CShootingRangeGame::OnSolved()
{
    m_State = kDone;
    LockCursor(false);
    PlaceAt(m_Aim, kAway);
}

void CShootingRangeGame::LockCursor(bool locked)
{
    // Only a change reaches the cursor manager, so Aim's call on every frame costs nothing when
    // the state already matches.
    if (m_CursorLocked == locked)
        return;
    m_CursorLocked = locked;
    mv::gui::CCursorManager::Instance().SetLocked(locked);
}

void CShootingRangeGame::AwaitStart()
{
    ClearStage();
    parts::Hide(m_Counting, parts::EHide::kAddFlag);
    m_State = kWaiting;
}

void CShootingRangeGame::ClearStage()
{
    // Every figure goes back to its home, hidden, and every appearance is reset to unstarted.
    for (const std::array<SFigure, kRows * kPlaces>* figures : {&m_Good, &m_Bad})
    {
        for (const SFigure& figure : *figures)
        {
            PlaceAt(figure.clip, figure.home);
            parts::Hide(figure.clip, parts::EHide::kFlagWord);
        }
    }
    for (SAppearance& appearance : m_Appearances)
    {
        appearance.started = false;
        appearance.finished = false;
        appearance.hitTime = -1;
    }
    m_ShotCooldown = 0;
    HideMarks();
    parts::Hide(m_Wrong, parts::EHide::kAddFlag);
    // A run lost and left during the losing clip shows the rest of the clip when the gallery opens.
    if (m_LoseTime < m_Lose->GetDuration())
    {
        parts::SeekClip(m_Lose, 0);
        parts::Show(m_Lose);
    }
    else
        parts::Hide(m_Lose, parts::EHide::kAddFlag);
    m_RightTime = -1;
}

void CShootingRangeGame::StartRun()
{
    ClearStage();
    parts::SeekClip(m_Counting, 0);
    m_Counting->Play();
    parts::Show(m_Counting);
    m_RunClock = 0;
    PlaySound(m_StartSound.c_str());
    m_State = kCounting;
}

void CShootingRangeGame::HideMarks()
{
    for (qe::CImageObject* mark : {m_Boom, m_BoomRed, m_BoomGrey})
        PlaceAt(mark, kAway);
}

void CShootingRangeGame::UpdatePuzzle()
{
    Aim();
    const int dt = std::min(int(mv::core::CTimeSystem::Instance().GetFrameDelta()), kMaxFrame);
    // While the lose clip runs, the reticle still moves, but neither the win clip nor the run
    // clock advances.
    if (!UpdateEffectClips(dt))
        return;
    if (m_State == kWinning)
        UpdateWin(dt);
    else
        UpdateRun(dt);
}

// The reticle follows the pointer and hides the cursor, except over the way out (the arrow
// cursor), over the frame's buttons and the HUD's corners (the cursor alone).
void CShootingRangeGame::Aim()
{
    const mv::core::CPoint& mouse = GetMouse();
    if (m_Back->HitTest(mouse))
    {
        LockCursor(false);
        parts::SetCursor(kArrowCursor);
        PlaceAt(m_Aim, kAway);
        return;
    }
    if (m_NoAim || CMinigameHost::Get().IsHudControlHovered())
    {
        LockCursor(false);
        PlaceAt(m_Aim, kAside);
        return;
    }
    PlaceAt(m_Aim, mouse);
    LockCursor(true);
}

bool CShootingRangeGame::UpdateEffectClips(int dt)
{
    if (m_WrongRunning)
    {
        m_WrongTime += dt;
        // The wrong clip is scrubbed by hand from m_WrongTime rather than played.
        if (m_WrongTime < m_Wrong->GetDuration())
            parts::SeekClip(m_Wrong, m_WrongTime);
        else
        {
            parts::Hide(m_Wrong, parts::EHide::kAddFlag);
            m_WrongRunning = false;
        }
    }
    const int loseLength = m_Lose->GetDuration();
    m_LoseTime += dt;
    if (m_LoseTime < loseLength)
    {
        parts::SeekClip(m_Lose, m_LoseTime);
        return false;
    }
    // Parked past the end, so later frames keep returning true and ClearStage keeps the clip
    // hidden until LoseRun sets it back to 0.
    m_LoseTime = loseLength + 1000;
    parts::Hide(m_Lose, parts::EHide::kAddFlag);
    return true;
}

void CShootingRangeGame::UpdateWin(int dt)
{
    m_WinTime += dt;
    if (m_WinTime < m_Win->GetDuration())
    {
        parts::SeekClip(m_Win, m_WinTime);
        return;
    }
    // The gallery plays the completion sound itself, only after the winning clip ends.
    PlayCompletionSound();
    FinishPuzzle();
}

void CShootingRangeGame::UpdateRun(int dt)
{
    if (m_State == kWaiting)
        return;
    UpdateRightClip(dt);
    m_RunClock += dt;
    if (m_State == kCounting)
    {
        // The countdown shares the run clock, so a figure whose start passes during the countdown
        // starts on the first running frame and shows from part way through its time up.
        parts::SeekClip(m_Counting, m_RunClock);
        if (m_RunClock > m_Counting->GetDuration())
        {
            m_State = kRunning;
            parts::Hide(m_Counting, parts::EHide::kAddFlag);
        }
        return;
    }
    m_ShotCooldown -= dt;
    // Shot marks stay until the cooldown runs out.
    if (m_ShotCooldown <= 0)
        HideMarks();
    if (m_State != kLost)
    {
        UpdateSchedule();
        return;
    }
    // LoseRun set the clock to 0, but the clock only advances after the lose clip ends; then the
    // figures go down over 200 ms and StartRun begins a new countdown.
    if (m_RunClock < kLowering)
        LowerFigures();
    else
        StartRun();
}

void CShootingRangeGame::UpdateRightClip(int dt)
{
    // m_RightTime counts down the clip's remaining ms, so seeking to duration minus remaining
    // plays it from 0; a value of 0 or less means it is idle.
    if (m_RightTime <= 0)
        return;
    parts::SeekClip(m_Right, m_Right->GetDuration() - m_RightTime);
    m_RightTime -= dt;
    if (m_RightTime <= 0)
        parts::Hide(m_Right, parts::EHide::kAddFlag);
}

void CShootingRangeGame::LowerFigures()
{
    for (const SAppearance& appearance : m_Appearances)
    {
        if (!appearance.started || appearance.finished)
            continue;
        const int span = appearance.clipTo - appearance.clipFrom;
        // Example for a pop-up figure: 100 ms into the lowering it seeks 6000 - 100 * 2000 / 200 =
        // 5000. The start is always clipTo, even for a figure still rising.
        parts::SeekClip(GetFigure(appearance), appearance.clipTo - m_RunClock * span / kLowering);
    }
}

void CShootingRangeGame::UpdateSchedule()
{
    for (SAppearance& appearance : m_Appearances)
    {
        // A false return means the run was won or lost, so later entries do not advance this
        // frame.
        if (!appearance.finished && !UpdateAppearance(appearance))
            return;
    }
}

bool CShootingRangeGame::UpdateAppearance(SAppearance& appearance)
{
    qe::CClipObject* figure = GetFigure(appearance);
    if (!appearance.started)
    {
        if (appearance.start <= m_RunClock)
            StartAppearance(appearance);
        return true;
    }
    if (appearance.hitTime >= 0)
    {
        // Example: 100 ms after the hit the clip is at 9000; at 200 ms it reaches kFallTo and the
        // figure finishes.
        const int fall = (m_RunClock - appearance.hitTime) * kFallSpeed + kFallFrom;
        if (fall < kFallTo)
        {
            parts::SeekClip(figure, fall);
            return true;
        }
        appearance.finished = true;
        parts::Hide(figure, parts::EHide::kFlagWord);
        // The win is checked only when a hit figure finishes its fall.
        if (!IsAnyBadLeft())
        {
            StartWin();
            return false;
        }
        return true;
    }
    const int elapsed = m_RunClock - appearance.start;
    if (elapsed < appearance.duration)
    {
        ShowUp(appearance);
        return true;
    }
    appearance.finished = true;
    parts::Hide(figure, parts::EHide::kFlagWord);
    // A good figure going down unshot is harmless; a bad one that lasts its whole time up loses
    // the run.
    if (appearance.good)
        return true;
    LoseRun();
    return false;
}

void CShootingRangeGame::StartAppearance(SAppearance& appearance)
{
    const SFigure& figure = FigureOf(appearance);
    appearance.started = true;
    appearance.direction = 0;
    parts::Show(figure.clip);
    parts::SeekClip(figure.clip, appearance.clipFrom);
    if (appearance.row != 0)
        return;
    PlaceAt(figure.clip, figure.home);
    // Only row-0 figures travel; the other rows keep direction 0.
    appearance.direction = figure.home.x >= kStageMiddle ? -1 : 1;
}

void CShootingRangeGame::ShowUp(const SAppearance& appearance)
{
    const SFigure& figure = FigureOf(appearance);
    const int elapsed = m_RunClock - appearance.start;
    if (appearance.direction != 0)
    {
        // Integer math, with the direction applied last: 900 * 1000 / 4000 = 225 units after 1 s
        // of a 4 s appearance.
        const int travelled = kTravel * elapsed / appearance.duration * appearance.direction;
        PlaceAt(figure.clip, mv::core::CPointF(figure.home.x + float(travelled), figure.home.y));
    }
    parts::SeekClip(figure.clip, FigureTime(appearance, elapsed));
}

bool CShootingRangeGame::IsAnyBadLeft() const
{
    return std::any_of(m_Appearances.begin(), m_Appearances.end(),
                       [](const SAppearance& appearance)
                       { return !appearance.good && !appearance.finished; });
}

void CShootingRangeGame::StartWin()
{
    m_State = kWinning;
    parts::SeekClip(m_Win, 0);
    parts::Show(m_Win);
    m_WinTime = 0;
}

void CShootingRangeGame::LoseRun()
{
    m_LoseTime = 0;
    m_RunClock = 0;
    m_State = kLost;
    parts::Show(m_Lose);
}

bool CShootingRangeGame::OnHover(const mv::core::CPoint& point)
{
    // The top-left corner hides the reticle even when no button is under it.
    m_NoAim = point.x < 100 && point.y < 40;
    bool onButton = TextButton().OnMouseMove(point);
    if (CMinigameHintButton* hint = HintButton())
        onButton |= hint->OnMouseMove(point.x, point.y);
    if (onButton)
    {
        m_NoAim = true;
        return true;
    }
    // The HUD's inventory corner.
    if (mv::core::CRect(0, 620, 120, 150).Contains(point.x, point.y))
        m_NoAim = true;
    return false;
}

bool CShootingRangeGame::OnPress(const mv::core::CPoint& point)
{
    // A press on the way out is left unhandled for the other handlers.
    if (m_Back->HitTest(point))
        return false;
    if (OnButtonPress(point))
        return true;
    if (m_State == kWaiting)
    {
        StartRun();
        return true;
    }
    // During a lost run or the shot cooldown the press is swallowed without a shot.
    if (m_State == kLost || m_ShotCooldown > 0)
        return true;
    // While the lose or counting clip shows, the press is passed on unhandled.
    if (!parts::IsHidden(m_Lose) || !parts::IsHidden(m_Counting))
        return false;
    return Shoot(point);
}

bool CShootingRangeGame::OnButtonPress(const mv::core::CPoint& point)
{
    if (TextButton().HitTest(point))
    {
        CMinigameHost::Get().SayReplica(kHintText);
        return true;
    }
    CMinigameHintButton* hint = HintButton();
    if (!hint || !hint->OnClick(point.x, point.y))
        return false;
    // A ready hint skips the rest of the run and goes straight to the winning clip.
    if (hint->IsReady())
        StartWin();
    return true;
}

bool CShootingRangeGame::Shoot(const mv::core::CPoint& point)
{
    // Each shot, hit or miss, restarts the cooldown and plays the shot sound.
    m_ShotCooldown = m_ShotDelay;
    PlaySound(kShotSound);
    const int target = PickTarget(ToScene(point));
    if (target < 0)
    {
        PlaceAt(m_BoomGrey, point);
        // A miss leaves the grey mark and reports the press unhandled.
        return false;
    }
    SAppearance& appearance = m_Appearances[size_t(target)];
    if (appearance.good)
    {
        PlaceAt(m_BoomRed, point);
        // Hitting a good figure loses at once and starts the wrong clip from 0.
        LoseRun();
        m_WrongRunning = true;
        m_WrongTime = 0;
        parts::Show(m_Wrong);
        parts::SeekClip(m_Wrong, 0);
        PlaySound(kBadShotSound);
        return true;
    }
    PlaceAt(m_Boom, point);
    // The right clip restarts only when it is not already running.
    if (m_RightTime < 1)
    {
        parts::SeekClip(m_Right, 0);
        m_Right->Play();
        parts::Show(m_Right);
        m_RightTime = m_Right->GetDuration();
    }
    // The hit time starts the figure's fall in UpdateAppearance and keeps PickTarget from choosing
    // it again.
    appearance.hitTime = m_RunClock;
    return true;
}

int CShootingRangeGame::PickTarget(const mv::core::CPoint& scenePoint) const
{
    // The trees and rail 1 block a shot at every row.
    if (m_Trees[0]->HitTest(scenePoint) || m_Trees[1]->HitTest(scenePoint) || m_Lines[0]->HitTest(scenePoint))
        return -1;
    int chosen = -1;
    for (int i = 0; i < kAppearances; ++i)
    {
        const SAppearance& appearance = m_Appearances[size_t(i)];
        if (!appearance.started || appearance.finished || appearance.hitTime >= 0)
            continue;
        if (!GetFigure(appearance)->HitTest(scenePoint) || IsBehindRail(appearance.row, scenePoint))
            continue;
        // With nothing chosen yet, kRows stands as the row, so any figure wins the first
        // comparison.
        const int chosenRow = chosen < 0 ? kRows : m_Appearances[size_t(chosen)].row;
        // The front row wins; within a row a bad figure listed later takes the shot from the choice.
        if (appearance.row < chosenRow || (appearance.row == chosenRow && !appearance.good))
            chosen = i;
    }
    return chosen;
}

// Rail n (from 2) stands in front of the rows from n on.
bool CShootingRangeGame::IsBehindRail(int row, const mv::core::CPoint& scenePoint) const
{
    // Example: a row-3 figure is blocked by rails 2 and 3, which are m_Lines[1] and m_Lines[2];
    // row 0 and row 1 figures are blocked by none of these.
    for (int rail = 2; rail <= row; ++rail)
    {
        if (m_Lines[size_t(rail - 1)]->HitTest(scenePoint))
            return true;
    }
    return false;
}

} // namespace game
