/*
 * Runs a rotary-dial puzzle: a press on a finger hole starts that digit's clip, UpdatePuzzle
 * advances it each frame through Dial, and when the clip's duration is reached EndDigit records
 * the digit and redraws the dialled number. Once kNumberLength digits are in, JudgeNumber finishes
 * the puzzle on the fixed number or clears the display and plays the bad-number reply. m_Digit is
 * the digit in flight, m_Count the number of places filled and m_Dialled their digits.
 */
#include "game/minigames/puzzles/PhoneMinigame.h"

#include "game/minigames/MinigameHost.h"
#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/AreaObject.h"
#include "quest/ClipObject.h"

#include <algorithm>
#include <string>

namespace game
{

namespace
{

const std::vector<int> kNumber = {5, 1, 7, 3, 3};
// A place of the number shows digit v from v x 100 ms of its clip.
constexpr int kPlaceDigitMs = 100;

} // namespace

CPhoneMinigame::CPhoneMinigame()
    : CPuzzleMinigame({.frame = kPlainFrame,
                       .completionSound = kSoundNever,
                       .busyPressHandled = false,
                       .keepBusyPresses = true})
{
}

void CPhoneMinigame::Init()
{
    m_HintObject = GetObjectArgument("hint_obj");
    // The corner's hint text is the bad-number text.
    m_SayHint = GetIntArgument("bad_number_say_id", -1);
    // Any argument whose name contains bad_number_sound_id sets the sound; if several do, the last
    // one visited wins.
    ForEachArgument(
        [this](const char* name, const char* value)
        {
            if (std::string(name).find("bad_number_sound_id") != std::string::npos)
                m_BadNumberSound = value;
        });
    // Holes and clips are numbered from 0, so an index is also the digit it dials.
    for (int digit = 0; digit < kDigits; ++digit)
    {
        m_Holes.push_back(GetArea("hole_", digit));
        qe::CClipObject* clip = GetClip("numb_", digit);
        // Each digit clip starts rewound and hidden; only the one being dialled is shown.
        parts::SeekAndUpdate(clip, 0);
        parts::Hide(clip, parts::EHide::kAddFlag);
        m_Clips.push_back(clip);
    }
    for (int place = 1; place <= kNumberLength; ++place)
        m_Places.push_back(TryGetClip(NumberedId("dialled_", place).c_str()));
    ShowDialled();
}

void CPhoneMinigame::OnActivate()
{
    // m_Dialled keeps its old digits, but with m_Count at 0 no place shows them.
    m_Count = 0;
    ShowDialled();
}

void CPhoneMinigame::OnSolved()
{
    // The display ends showing the right number, as if it had been dialled.
    std::copy(kNumber.begin(), kNumber.end(), m_Dialled.begin());
    m_Count = kNumberLength;
    ShowDialled();
}

void CPhoneMinigame::ShowDialled()
{
    for (size_t place = 0; place < m_Places.size(); ++place)
    {
        qe::CClipObject* clip = m_Places[place];
        if (!clip)
            continue;
        // With m_Count 2, places 0 and 1 show and every later place is hidden.
        if (int(place) >= m_Count)
        {
            parts::Hide(clip, parts::EHide::kAddFlag);
            continue;
        }
        // A seek only fires the keypoints at the time it lands on: stopped first, the place takes every
        // digit's picture as it stands at that time, so no digit an earlier number left shows through.
        clip->GetClip().Stop();
        // Digit 7 is shown by seeking to 7 x 100 = 700 on the place's clip.
        parts::SeekAndUpdate(clip, m_Dialled[place] * kPlaceDigitMs);
        parts::Show(clip);
    }
}

qe::CSceneObject* CPhoneMinigame::GetHintFallback() const
{
    return m_Clips.empty() ? nullptr : m_Clips[0];
}

void CPhoneMinigame::UpdatePuzzle()
{
    if (IsDialling())
        Dial();
    else if (HoleAt(GetMouse()) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

void CPhoneMinigame::Dial()
{
    m_Time += int(CPuzzleClock::GetFrameDelta());
    qe::CClipObject* clip = m_Clips[size_t(m_Digit)];
    // The clip plays by seeking to m_Time each frame; once m_Time reaches its duration the digit
    // ends.
    if (m_Time < clip->GetDuration())
        parts::SeekAndUpdate(clip, m_Time);
    else
        EndDigit();
}

void CPhoneMinigame::EndDigit()
{
    qe::CClipObject* clip = m_Clips[size_t(m_Digit)];
    // Rewound before hiding, so the next dial of this digit starts from 0.
    parts::SeekAndUpdate(clip, 0);
    parts::Hide(clip, parts::EHide::kAddFlag);
    // The digit is stored at the current count and only then is the count advanced.
    m_Dialled[size_t(m_Count++)] = m_Digit;
    m_Digit = -1;
    ShowDialled();
    if (m_Count == kNumberLength)
        JudgeNumber();
}

void CPhoneMinigame::JudgeNumber()
{
    if (m_Dialled == kNumber)
    {
        FinishPuzzle();
        return;
    }
    m_Count = 0;
    ShowDialled();
    // A reply id below 1, as the -1 default for a missing argument gives, means neither reply nor
    // sound.
    if (m_SayHint < 1)
        return;
    CMinigameHost::Get().SayReplica(m_SayHint);
    // The sound plays only together with the reply.
    if (!m_BadNumberSound.empty())
        PlaySound(m_BadNumberSound.c_str());
}

bool CPhoneMinigame::OnPress(const mv::core::CPoint& point)
{
    const int digit = HoleAt(point);
    if (digit < 0)
        return false;
    m_Digit = digit;
    m_Time = 0;
    qe::CClipObject* clip = m_Clips[size_t(digit)];
    parts::SeekAndUpdate(clip, 0);
    parts::Show(clip);
    PlaySound(("locations_m09_seller_phone_number_" + std::to_string(digit)).c_str());
    // Reported as not handled even when a hole is hit.
    return false;
}

int CPhoneMinigame::HoleAt(const mv::core::CPoint& point) const
{
    // The press is turned into a scene point; overlapping holes resolve to the lowest index.
    return parts::FirstHit(m_Holes, ToScene(point));
}

} // namespace game
