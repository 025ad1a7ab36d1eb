/*
 * Drives the roof binoculars from UpdatePuzzle each frame through four states. A press on a
 * turning area starts a roll, which plays that wheel's roll clip while m_Timer drives seeks of the
 * number strip and the landscape clip. A press on the look area asks for a look; the next update
 * turns it into a shown sight and may record a new discovery bit, which is stored at once. The
 * strips and the landscape are placed by seeking their clips to times worked out from m_Digits,
 * which Save writes and Load restores together with the discovery bits.
 */
#include "game/minigames/puzzles/Binokular.h"

#include "core/Log.h"
#include "game/minigames/MinigameHost.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/AreaObject.h"
#include "quest/ClipObject.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"

namespace game
{

namespace
{

constexpr int kDigitMs = 1000;
// The landscape clip holds one 700 ms picture per value of Pair(). With digits 7 and 2, Pair() is
// 9 and the still picture is at 6300 ms.
constexpr int kPictureMs = 700;
constexpr int kFirstDiscoveryText = 947;
constexpr int kLaterDiscoveryText = 948;
constexpr const char* kRollSound = "locations_m23_clinic_roof_binokl_rotate";
constexpr const char* kDiscoverySound = "gui_mini_game_completed";

// The three directions that hold a discovery: the wheels' digits, the sight they show and their bit.
struct SDiscovery
{
    int m_First;
    int m_Second;
    int m_Sight;
    uint32_t m_Bit;
};
// Bits 1, 2 and 4 together make kAllDiscoveries (7).
constexpr SDiscovery kDiscoveries[] = {{1, 8, 4, 1}, {3, 5, 5, 2}, {9, 7, 6, 4}};

} // namespace

CBinokular::CBinokular()
    : CPuzzleMinigame({.frame = kPlainFrame, .completionSound = kSoundAtSolve, .keepBusyPresses = true})
{
}

void CBinokular::Init()
{
    ReadCommonArguments();
    m_LookArea = GetArea("area_take_a_look");
    m_LeftArea = GetArea("area_turning_left");
    m_RightArea = GetArea("area_turning_right");
    m_RollClips[0] = GetClip("anim_roll_left");
    m_RollClips[1] = GetClip("anim_roll_right");
    m_NumberClips[0] = GetClip("numbers_1");
    m_NumberClips[1] = GetClip("numbers_2");
    m_Background = GetClip("anim_back_move");
    for (int i = 0; i < kSights; ++i)
        m_Sights[i] = GetClip("view", i + 1);
    HideSights();
    m_Digits[0] = 7;
    m_Digits[1] = 2;
}

qe::CSceneObject* CBinokular::GetHintFallback() const
{
    return m_RollClips[0];
}

void CBinokular::HideSights()
{
    for (qe::CClipObject* sight : m_Sights)
        parts::Hide(sight, parts::EHide::kFlagWord);
}

void CBinokular::SeekNumbers(int wheel, int ms)
{
    parts::SeekAndUpdate(m_NumberClips[wheel], ms);
}

void CBinokular::SeekBackground()
{
    parts::SeekClip(m_Background, Pair() * kPictureMs + m_Timer.GetTimer());
    m_Background->GetClip().Update();
}

void CBinokular::UpdatePuzzle()
{
    // The clips are placed once, on the first update, and again by OnSolved.
    if (!m_PositionsApplied)
        ApplyPositions();
    if (IsBusy())
    {
        m_Timer.AddFrameTime();
        if (m_State == kLookAsked)
            Look();
        else
            Roll();
    }
    if (!IsSolved() && !IsBusy())
        UpdateCursor();
}

void CBinokular::ApplyPositions()
{
    m_PositionsApplied = true;
    for (int wheel = 0; wheel < 2; ++wheel)
        SeekNumbers(wheel, m_Digits[wheel] * kDigitMs);
    // The landscape shows its picture without running.
    parts::Show(m_Background);
    SeekBackground();
    m_Background->GetClip().Stop();
}

// The wheels and the landscape stand at the digits the wheels last showed.
void CBinokular::OnSolved()
{
    ApplyPositions();
}

void CBinokular::Look()
{
    m_State = kLooking;
    const uint32_t before = m_Discoveries;
    // Directions without a discovery show one of sights 1 to 3: digits 7 and 2 give 9 % 3 + 1 = 1.
    // Discoveries use sights 4 to 6.
    int sight = (m_Digits[0] + m_Digits[1]) % 3 + 1;
    int text = 0;
    for (const SDiscovery& discovery : kDiscoveries)
    {
        if (m_Digits[0] != discovery.m_First || m_Digits[1] != discovery.m_Second)
            continue;
        sight = discovery.m_Sight;
        // A direction found before shows its sight again, with no text or sound.
        if (m_Discoveries & discovery.m_Bit)
            break;
        // The first text goes with the very first discovery; later discoveries get the second
        // text.
        text = before == 0 ? kFirstDiscoveryText : kLaterDiscoveryText;
        m_Discoveries |= discovery.m_Bit;
        PlaySound(kDiscoverySound);
    }
    // The last discovery shows no text, because finishing the puzzle follows.
    if (m_Discoveries == kAllDiscoveries)
        text = 0;
    if (text > 0)
    {
        CMinigameHost& host = CMinigameHost::Get();
        if (host.IsReplicaShowing())
            host.HideReplica();
        host.SayReplica(text);
    }
    parts::Show(m_Sights[sight - 1]);
    // A look that finds nothing new leaves the stored state alone.
    if (m_Discoveries == before)
        return;
    // A discovery is kept at once: the level's snapshot goes into the next save.
    StoreLevelState();
    if (m_Discoveries == kAllDiscoveries)
        FinishPuzzle();
}

void CBinokular::Roll()
{
    const int wheel = m_LeftRoll ? 0 : 1;
    qe::CClipObject* roll = m_RollClips[wheel];
    const int rollLength = roll->GetDuration();
    // Once the roll clip has run its whole duration, the wheel advances one digit (9 wraps to 0)
    // and the timer restarts, so the seeks below land on the new digit.
    if (m_Timer.GetTimer() < rollLength)
        parts::SeekAndUpdate(roll, m_Timer.GetTimer());
    else
    {
        m_State = kIdle;
        m_Timer.ResetTimer();
        m_Digits[wheel] = (m_Digits[wheel] + 1) % 10;
        roll->GetClip().Seek(0);
        roll->Stop();
    }
    // The strip moves one digit (1000 ms of its clip) while the roll clip runs 700 ms.
    SeekNumbers(wheel, m_Digits[wheel] * kDigitMs + int(double(m_Timer.GetTimer()) * 10.0 / 7.0));
    if (m_Timer.GetTimer() >= m_Background->GetDuration())
        m_State = kIdle;
    // Rolling the left wheel from 7 with 2 on the right runs the landscape on from 6300 ms. After
    // the wheel reaches 8, Pair() is 0 and the landscape ends at 0 ms.
    SeekBackground();
}

void CBinokular::UpdateCursor()
{
    if (m_State == kLooking)
    {
        CHoverCursor::ShowPointer();
        return;
    }
    m_Cursor.Update(
        [this]
        {
            const mv::core::CPoint scenePoint = ToScene(GetMouse());
            return m_LookArea->HitTest(scenePoint) || m_LeftArea->HitTest(scenePoint) ||
                   m_RightArea->HitTest(scenePoint);
        });
}

bool CBinokular::OnPress(const mv::core::CPoint& point)
{
    // Any press while a sight shows only closes it; the area under the pointer is not acted on.
    if (m_State == kLooking)
    {
        m_State = kIdle;
        m_Timer.ResetTimer();
        HideSights();
        return true;
    }
    const mv::core::CPoint scenePoint = ToScene(point);
    // The look area is tested before the turning areas, so it wins where they overlap.
    if (m_LookArea->HitTest(scenePoint))
    {
        m_State = kLookAsked;
        return true;
    }
    if (m_LeftArea->HitTest(scenePoint))
    {
        StartRoll(true);
        return true;
    }
    if (m_RightArea->HitTest(scenePoint))
    {
        StartRoll(false);
        return true;
    }
    return false;
}

void CBinokular::StartRoll(bool left)
{
    // Each roll starts its timer and its roll clip from zero.
    m_Timer.ResetTimer();
    m_LeftRoll = left;
    m_State = kRolling;
    qe::CClipObject* roll = m_RollClips[left ? 0 : 1];
    roll->GetClip().Seek(0);
    roll->Play();
    PlaySound(kRollSound);
}

bool CBinokular::OnHover(const mv::core::CPoint&)
{
    m_Cursor.OnMouseMove();
    return true;
}

void CBinokular::Save(qe::CStateBuffer& buffer)
{
    // The record is laid out as discoveries, then wheel 0, then wheel 1; Load reads in the same
    // order.
    buffer.WriteU32(m_Discoveries);
    buffer.WriteU32(uint32_t(m_Digits[0]));
    buffer.WriteU32(uint32_t(m_Digits[1]));
}

bool CBinokular::Load(qe::CStateReader& reader)
{
    const uint32_t discoveries = reader.ReadU32();
    // Braced initializers are evaluated left to right, so digits[0] gets the first wheel value.
    const uint32_t digits[2] = {reader.ReadU32(), reader.ReadU32()};
    // A damaged record rejects the save before anything is moved, so that its backup is tried.
    if (reader.IsFailed() || discoveries > kAllDiscoveries || digits[0] > 9 || digits[1] > 9)
    {
        mv::core::CLog::Instance().Write("game", 3, "binoculars: bad save record (%u, %u, %u)", discoveries,
                                         digits[0], digits[1]);
        return false;
    }
    m_Discoveries = discoveries;
    for (int wheel = 0; wheel < 2; ++wheel)
    {
        m_Digits[wheel] = int(digits[wheel]);
        // The strips are sought directly here, and the first update still runs ApplyPositions
        // while m_PositionsApplied is false.
        SeekNumbers(wheel, m_Digits[wheel] * kDigitMs);
    }
    SeekBackground();
    return true;
}

} // namespace game
