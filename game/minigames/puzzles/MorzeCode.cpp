/*
 * Runs a telegraph word through a cursor of letter and place over the kCode table, plus a press
 * timer. OnPress hides the pressed key, compares its symbol with CodeAt at the cursor, then either
 * lights that place's indicator or marks the press wrong, and starts m_Timer. While m_Pressed is
 * set, UpdatePuzzle advances the timer, shows the keys again from kLetterMs on, and hands off to
 * ShowRight or ShowWrong. After their delays, these move the cursor on or back to the start and
 * clear m_Pressed. Progress shows through the clip "code", which is seeked to letter × kLetterMs.
 */
#include "game/minigames/puzzles/MorzeCode.h"

#include "game/minigames/MinigameHost.h"
#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/AreaObject.h"
#include "quest/ClipObject.h"
#include "quest/ImageObject.h"

namespace game
{

namespace
{

// Symbol ids also index m_Areas, m_Buttons, m_Indicators and kSymbolNames, so dot must stay 0 and
// dash 1.
constexpr int kDot = 0;
constexpr int kDash = 1;
constexpr int kWrongText = 1470;

// E, N, T, R, Y.
const int kCode[MorzeCode::kLetters][MorzeCode::kPlaces] = {
    {kDot, -1, -1, -1},      {kDash, kDot, -1, -1},       {kDash, -1, -1, -1},
    {kDot, kDash, kDot, -1}, {kDash, kDot, kDash, kDash},
};

// Joined with a place number 1..4 to fetch the indicator images.
const char* const kSymbolNames[2] = {"dot", "dash"};

} // namespace

MorzeCode::MorzeCode()
    : CPuzzleMinigame({.frame = kPlainFrame,
                       .completionSound = kSoundNever,
                       .busyPressHandled = true,
                       .keepBusyPresses = true})
{
}

void MorzeCode::Init()
{
    m_HintObject = GetObjectArgument("hint_obj");
    m_Clip = GetClip("code");
    m_Areas = {GetArea("area_dot"), GetArea("area_dash")};
    m_Buttons = {GetImage("button_dot"), GetImage("button_dash")};
    for (int symbol : {kDot, kDash})
    {
        for (int k = 1; k <= kPlaces; ++k)
            m_Indicators[symbol].push_back(GetImage(kSymbolNames[symbol], k));
    }
    HideIndicators();
}

// A letter ends at its first -1 or after four places: CodeAt(0, 1) is -1 because E is one dot, and
// letter 5 (past Y) gives -1 too.
int MorzeCode::CodeAt(int letter, int place)
{
    return letter < kLetters && place < kPlaces ? kCode[letter][place] : -1;
}

void MorzeCode::HideIndicators()
{
    for (const auto& indicators : m_Indicators)
    {
        for (qe::CSceneObject* indicator : indicators)
            parts::Hide(indicator, parts::EHide::kAddFlag);
    }
}

void MorzeCode::UpdatePuzzle()
{
    // With no press being shown, only the hover cursor is updated.
    if (!m_Pressed)
    {
        if (SymbolAt(GetMouse()) >= 0)
            parts::SetCursor(parts::kHandCursor);
        return;
    }
    m_Timer += int(CPuzzleClock::GetFrameDelta());
    // From 200 ms after the press on, both keys are shown again.
    if (m_Timer >= kLetterMs)
    {
        for (qe::CSceneObject* button : m_Buttons)
            parts::Show(button);
    }
    if (m_Wrong)
        ShowWrong();
    else
        ShowRight();
}

void MorzeCode::ShowRight()
{
    if (m_Timer < kRightMs)
    {
        // Once a letter is complete, from 200 to 400 ms the clip runs over that letter's segment:
        // for letter 1 at 300 ms it is seeked to 200 - 200 + 300 = 300.
        if (m_LetterComplete && m_Timer >= kLetterMs)
            parts::SeekAndUpdate(m_Clip, m_Letter * kLetterMs - kLetterMs + m_Timer);
        return;
    }
    // The cursor moves on a place, or to the next letter when the letter is done, clearing the
    // indicators: after E's one dot, place 1 has code -1, so letter 1 begins.
    if (++m_Place == kPlaces || CodeAt(m_Letter, m_Place) < 0)
    {
        ++m_Letter;
        m_Place = 0;
        HideIndicators();
    }
    // Settles the clip at the start of the current letter, just after the segments of the letters
    // already keyed.
    parts::SeekAndUpdate(m_Clip, m_Letter * kLetterMs);
    m_Pressed = false;
    m_LetterComplete = false;
    // Keying Y's last dash makes m_Letter 5, which ends the puzzle.
    if (m_Letter == kLetters)
        FinishPuzzle();
}

void MorzeCode::ShowWrong()
{
    // For a wrong press, the clip is run from its start in step with the timer for the first 1000
    // ms.
    if (m_Timer < kWrongMs)
    {
        parts::SeekAndUpdate(m_Clip, m_Timer);
        return;
    }
    m_Pressed = false;
    m_Wrong = false;
    m_Letter = 0;
    m_Place = 0;
    parts::SeekAndUpdate(m_Clip, 0);
    HideIndicators();
}

// However it is solved (keyed, skipped mid-word, or laid out again after a reload), the telegraph
// shows the whole word with its keys up.
void MorzeCode::OnSolved()
{
    m_Pressed = false;
    m_Wrong = false;
    m_Letter = kLetters;
    m_Place = 0;
    HideIndicators();
    for (qe::CSceneObject* button : m_Buttons)
        parts::Show(button);
    // 5 × 200 = 1000 ms, the point past the last letter's segment.
    parts::SeekAndUpdate(m_Clip, kLetters * kLetterMs);
}

bool MorzeCode::OnPress(const mv::core::CPoint& point)
{
    const int symbol = SymbolAt(point);
    if (symbol < 0)
        return false;
    // The sound and the hidden key come with every press on an area, right or wrong.
    PlaySound("locations_m03_laboratory_robot_button");
    m_Timer = 0;
    m_Pressed = true;
    parts::Hide(m_Buttons[size_t(symbol)], parts::EHide::kAddFlag);
    if (CodeAt(m_Letter, m_Place) == symbol)
    {
        parts::Show(m_Indicators[symbol][size_t(m_Place)]);
        // For R (dot dash dot), the dot at place 2 completes the letter because CodeAt(3, 3) is
        // -1.
        m_LetterComplete = m_Place == kPlaces - 1 || CodeAt(m_Letter, m_Place + 1) < 0;
        return true;
    }
    CMinigameHost& host = CMinigameHost::Get();
    host.HideReplica();
    host.SayReplica(kWrongText);
    m_Wrong = true;
    return true;
}

// The index of the hit area is the symbol, and -1 means no area was hit.
int MorzeCode::SymbolAt(const mv::core::CPoint& point) const
{
    return parts::FirstHit(m_Areas, ToScene(point));
}

} // namespace game
