#include "game/minigames/puzzles/PhoneMinigame.h"

#include "game/minigames/MinigameHost.h"
#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/AreaObject.h"
#include "quest/ClipObject.h"

#include <string>

namespace game
{

namespace
{

const std::vector<int> kNumber = {5, 1, 7, 3, 3};

} // namespace

CPhoneMinigame::CPhoneMinigame()
    : CPuzzleMinigame({.frame = kPlainFrame, .completionSound = kSoundNever, .busyPressHandled = false})
{
}

void CPhoneMinigame::Init()
{
    m_HintObject = GetObjectArgument("hint_obj");
    // The corner's hint text is the bad-number text.
    m_SayHint = GetIntArgument("bad_number_say_id", -1);
    ForEachArgument(
        [this](const char* name, const char* value)
        {
            if (std::string(name).find("bad_number_sound_id") != std::string::npos)
                m_BadNumberSound = value;
        });
    for (int digit = 0; digit < kDigits; ++digit)
    {
        m_Holes.push_back(GetArea("hole_", digit));
        qe::CClipObject* clip = GetClip("numb_", digit);
        parts::SeekAndUpdate(clip, 0);
        parts::Hide(clip, parts::EHide::kAddFlag);
        m_Clips.push_back(clip);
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
    if (m_Time < clip->GetDuration())
        parts::SeekAndUpdate(clip, m_Time);
    else
        EndDigit();
}

void CPhoneMinigame::EndDigit()
{
    qe::CClipObject* clip = m_Clips[size_t(m_Digit)];
    parts::SeekAndUpdate(clip, 0);
    parts::Hide(clip, parts::EHide::kAddFlag);
    m_Dialled[size_t(m_Count++)] = m_Digit;
    m_Digit = -1;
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
    if (m_SayHint < 1)
        return;
    CMinigameHost::Get().SayReplica(m_SayHint);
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
    return false;
}

int CPhoneMinigame::HoleAt(const mv::core::CPoint& point) const
{
    return parts::FirstHit(m_Holes, ToScene(point));
}

} // namespace game
