#include "game/minigames/puzzles/BonusArrrowClockMinigame.h"

#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/DistancePick.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ClipObject.h"
#include "quest/ImageObject.h"

#include <algorithm>
#include <string>

namespace game
{

namespace
{
constexpr float kTwelfth = 0.5235987901687622f;
constexpr float kHandRadius = 40.0f;
const std::vector<int> kStartTurns = {3, 1, 7, 5, 10, 6};
// The two marks each hand points at when not turned.
constexpr int kEnds[CBonusArrrowClockMinigame::kHands][2] = {{8, 10}, {4, 7}, {1, 2},
                                                             {0, 5},  {6, 9}, {3, 11}};

// Turns `hand` and the hands after it so that no two ends share a mark with those before, which
// `taken` holds; false (the turns as they were) when they cannot.
bool PlaceHands(std::vector<int>& turns, int hand, std::array<bool, CBonusArrrowClockMinigame::kMarks>& taken)
{
    constexpr int kMarks = CBonusArrrowClockMinigame::kMarks;
    if (hand == CBonusArrrowClockMinigame::kHands)
        return true;
    const int from = turns[size_t(hand)];
    for (int step = 0; step < kMarks; ++step)
    {
        const int turn = (from + step) % kMarks;
        const auto [a, b] = CBonusArrrowClockMinigame::Ends(hand, turn);
        if (taken[size_t(a)] || taken[size_t(b)])
            continue;
        taken[size_t(a)] = taken[size_t(b)] = true;
        turns[size_t(hand)] = turn;
        if (PlaceHands(turns, hand + 1, taken))
            return true;
        taken[size_t(a)] = taken[size_t(b)] = false;
    }
    turns[size_t(hand)] = from;
    return false;
}

// Turns at which every mark has one hand end (twelve ends on twelve marks, none shared), found hand by
// hand, each tried first where it stands and then a twelfth further at a time: `turns` itself when it
// is solved.
std::vector<int> FindSolution(const std::vector<int>& turns)
{
    std::vector<int> solution = turns;
    std::array<bool, CBonusArrrowClockMinigame::kMarks> taken{};
    PlaceHands(solution, 0, taken);
    return solution;
}

} // namespace

CBonusArrrowClockMinigame::CBonusArrrowClockMinigame()
    : CPuzzleMinigame({.frame = kFullFrame,
                       .speed = kFullSpeedRule,
                       .completionSound = kSoundAtSolve,
                       .busyPressHandled = false,
                       .keepBusyPresses = true}),
      m_Hands(kTwelfth, 0.0f), m_Turner(m_Hands, std::vector<int>(kHands, kMarks), CStepTurner::kWrap)
{
    for (int hand = 0; hand < kHands; ++hand)
        m_Turner.SetPosition(hand, kStartTurns[size_t(hand)]);
}

void CBonusArrrowClockMinigame::Init()
{
    ReadCommonArguments();
    m_TurnLength = float(GetIntArgument("anim_len", int(m_TurnLength)));
    for (int i = 1; i <= kHands; ++i)
    {
        qe::CImageObject* hand = GetImage((std::to_string(i) + "_hands").c_str());
        m_Hands.Add(hand);
        m_Centres.push_back(hand ? hand->GetPosition() : mv::core::CPointF());
    }
    for (int i = 1; i <= kMarks; ++i)
        m_Lamps.push_back(GetClip((std::to_string(i) + "_block").c_str()));
}

std::array<int, 2> CBonusArrrowClockMinigame::Ends(int hand, int turn)
{
    return {(kEnds[hand][0] + turn) % kMarks, (kEnds[hand][1] + turn) % kMarks};
}

std::array<int, CBonusArrrowClockMinigame::kMarks>
CBonusArrrowClockMinigame::CountEnds(const std::vector<int>& turns)
{
    std::array<int, kMarks> counts{};
    for (int hand = 0; hand < kHands; ++hand)
    {
        for (int end : Ends(hand, turns[size_t(hand)]))
            ++counts[size_t(end)];
    }
    return counts;
}

void CBonusArrrowClockMinigame::ShowLamp(qe::CClipObject* lamp, int ms)
{
    if (!lamp)
        return;
    lamp->GetClip().Seek(ms);
    lamp->Update();
}

bool CBonusArrrowClockMinigame::LayOut()
{
    m_Turner.ShowAll();
    const std::array<int, kMarks> counts = CountEnds(m_Turner.GetPositions());
    for (size_t mark = 0; mark < counts.size(); ++mark)
    {
        qe::CClipObject* lamp = m_Lamps[mark];
        ShowLamp(lamp, counts[mark] == 1 && lamp ? lamp->GetDuration() : 0);
    }
    return std::all_of(counts.begin(), counts.end(), [](int count) { return count == 1; });
}

void CBonusArrrowClockMinigame::StartFade(int hand)
{
    FindLampChanges(hand);
    m_Fading = true;
    m_FadeTime = 0.0f;
}

void CBonusArrrowClockMinigame::FindLampChanges(int hand)
{
    std::vector<int> before = m_Turner.GetPositions();
    before[size_t(hand)] = (before[size_t(hand)] + kMarks - 1) % kMarks;
    const std::array<int, kMarks> was = CountEnds(before);
    const std::array<int, kMarks> now = CountEnds(m_Turner.GetPositions());
    for (size_t mark = 0; mark < m_LampChanges.size(); ++mark)
    {
        const bool changes = was[mark] != now[mark] && (was[mark] == 1 || now[mark] == 1);
        m_LampChanges[mark] = !changes ? 0 : now[mark] == 1 ? 1 : -1;
    }
}

// The first frame lays the clock out; a clock that starts solved waits for a turn like any other.
void CBonusArrrowClockMinigame::UpdatePuzzle()
{
    if (!m_Started)
    {
        m_Started = true;
        LayOut();
        return;
    }
    if (m_Fading)
        Fade(float(CPuzzleClock::GetFrameDelta()));
    else if (!m_Turner.RunFrame([this](int hand) { StartFade(hand); }) && HandAt(GetMouse()) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

void CBonusArrrowClockMinigame::Fade(float ms)
{
    m_FadeTime += ms;
    const float length = m_Lamps.empty() || !m_Lamps[0] ? 0.0f : float(m_Lamps[0]->GetDuration());
    if (m_FadeTime < length)
    {
        for (size_t mark = 0; mark < m_Lamps.size(); ++mark)
        {
            if (m_LampChanges[mark] != 0)
                ShowLamp(m_Lamps[mark], int(m_LampChanges[mark] > 0 ? m_FadeTime : length - m_FadeTime));
        }
        return;
    }
    m_Fading = false;
    if (LayOut())
        FinishPuzzle();
}

// A skip may come while a hand turns or the lamps fade: the hands turn on to a solution and every
// lamp burns.
void CBonusArrrowClockMinigame::OnSolved()
{
    m_Turner.Stop();
    m_Fading = false;
    const std::vector<int> solution = FindSolution(m_Turner.GetPositions());
    for (int hand = 0; hand < kHands; ++hand)
        m_Turner.SetPosition(hand, solution[size_t(hand)]);
    LayOut();
}

bool CBonusArrrowClockMinigame::OnPress(const mv::core::CPoint& point)
{
    const int hand = HandAt(point);
    if (hand < 0)
        return false;
    PlaySound("locations_m19_doc_office_clock_pointers");
    m_Turner.Start(hand, m_TurnLength);
    return false;
}

int CBonusArrrowClockMinigame::HandAt(const mv::core::CPoint& point) const
{
    return PickByDistance(m_Centres, ToScene(point), kHandRadius, ERadiusEdge::kOutside);
}

} // namespace game
