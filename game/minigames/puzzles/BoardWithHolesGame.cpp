#include "game/minigames/puzzles/BoardWithHolesGame.h"

#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ImageObject.h"

namespace game
{

namespace
{
constexpr int kSymbolCount = 12;
// A band is this much wider than a step is high.
constexpr float kBandWidthOverStep = 23.0f;
// The board's width and height in steps.
constexpr float kBoardSteps = 8.0f;

// The symbol under each band's hole rows.
constexpr int kSymbols[CBoardWithHolesGame::kBandCount][8] = {
    {0, 1, 2, 3, 4, 5, 6, 7},  {7, 6, 5, 11, 8, 2, 1, 3}, {4, 7, 6, 1, 9, 10, 8, 0},
    {11, 9, 1, 3, 8, 7, 2, 4}, {10, 3, 6, 5, 0, 9, 1, 8}, {1, 0, 4, 6, 2, 8, 3, 5},
};
constexpr int kLastStep[CBoardWithHolesGame::kBandCount] = {5, 4, 4, 4, 5, 4};
// Each band's middle at its first step, below the board's top: the bands hang from the board, so a
// board placed lower keeps them, at every step, below what lies above it (the close-up's title).
constexpr float kFirstStepBelowTop[CBoardWithHolesGame::kBandCount] = {73.0f,  93.0f, 102.5f,
                                                                       112.5f, 81.0f, 110.0f};
// How many hole rows lie between a band's two holes: bands 1 and 5 have them closer together.
constexpr int kHoleGap[CBoardWithHolesGame::kBandCount] = {2, 3, 3, 3, 2, 3};
// The steps at which the rings show twelve different symbols.
constexpr std::array<int, CBoardWithHolesGame::kBandCount> kSolution{1, 0, 2, 4, 3, 1};
} // namespace

CBoardWithHolesGame::CBoardWithHolesGame()
    : CPuzzleMinigame({.frame = kFullFrame, .speed = kFullSpeedRule, .busyPressHandled = false})
{
}

void CBoardWithHolesGame::Init()
{
    ReadCommonArguments();
    m_Left = GetFloatArgument("left");
    m_Top = GetFloatArgument("top");
    m_OffsetX = GetFloatArgument("offsetX");
    m_OffsetY = GetFloatArgument("offsetY");
    for (int i = 0; i < kBandCount; ++i)
    {
        qe::CImageObject* band = GetImage("band_", i + 1);
        band->SetFlags(qe::kObjectDisabled);
        m_Bands[size_t(i)] = band;
    }
    PlaceBands();
}

void CBoardWithHolesGame::PlaceBands() const
{
    for (int i = 0; i < kBandCount; ++i)
    {
        qe::CSceneObject* band = m_Bands[size_t(i)];
        band->SetPosition(band->GetPosition().x, CVerticalDrag::StepY(m_Steps[size_t(i)], Range(i)));
    }
}

CVerticalDrag::SRange CBoardWithHolesGame::Range(int band) const
{
    return {m_Top + kFirstStepBelowTop[band], m_OffsetY, kLastStep[band]};
}

std::array<int, 2> CBoardWithHolesGame::ShownSymbols(int band, int step)
{
    return {kSymbols[band][step], kSymbols[band][step + kHoleGap[band]]};
}

bool CBoardWithHolesGame::AllDifferent(const std::array<int, kBandCount>& steps)
{
    bool seen[kSymbolCount] = {};
    for (int band = 0; band < kBandCount; ++band)
        for (int symbol : ShownSymbols(band, steps[size_t(band)]))
        {
            if (seen[symbol])
                return false;
            seen[symbol] = true;
        }
    return true;
}

int CBoardWithHolesGame::BandAt(const mv::core::CPoint& scenePoint) const
{
    const float x = float(scenePoint.x);
    const float y = float(scenePoint.y);
    if (x < m_Left || y < m_Top || x >= m_Left + m_OffsetX * kBoardSteps ||
        y >= m_Top + m_OffsetY * kBoardSteps)
        return -1;
    const int band = int((x - m_Left) / (m_OffsetY + kBandWidthOverStep));
    return band < kBandCount ? band : -1;
}

void CBoardWithHolesGame::UpdatePuzzle()
{
    if (m_Drag.IsDragging())
    {
        parts::SetCursor(parts::kHandCursor);
        m_Drag.Follow(GetMouse().y);
    }
    else if (BandAt(ToScene(GetMouse())) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

bool CBoardWithHolesGame::OnPress(const mv::core::CPoint& point)
{
    if (m_Drag.IsDragging())
    {
        Drop();
        return true;
    }
    const int band = BandAt(ToScene(point));
    if (band < 0)
        return false;
    m_Drag.Begin(m_Bands[size_t(band)], band, m_Steps[size_t(band)], Range(band), point.y);
    // The press goes on to the scene as well.
    return false;
}

void CBoardWithHolesGame::Drop()
{
    const int band = m_Drag.GetIndex();
    m_Steps[size_t(band)] = m_Drag.Drop();
    PlaySound("locations_m19_doc_office_minigame_move");
    if (AllDifferent(m_Steps))
        FinishPuzzle();
}

// A band taken but not let go goes back to its step.
void CBoardWithHolesGame::OnDeactivate()
{
    m_Drag.Cancel();
}

void CBoardWithHolesGame::OnSolved()
{
    m_Drag.Cancel();
    if (AllDifferent(m_Steps))
        return;
    m_Steps = kSolution;
    PlaceBands();
}

qe::CSceneObject* CBoardWithHolesGame::GetHintFallback() const
{
    return m_Bands[0];
}

} // namespace game
