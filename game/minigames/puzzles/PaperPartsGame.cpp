#include "game/minigames/puzzles/PaperPartsGame.h"

#include "core/Color.h"
#include "core/Point.h"
#include "game/minigames/DesignSize.h"
#include "game/minigames/MinigameHintButton.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "graphics/CursorManager.h"
#include "quest/AreaObject.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{
const std::array<mv::core::CPointF, CPaperPartsGame::kScraps> kTargets = {{
    {402.5f, 167.0f}, {565.5f, 190.0f}, {671.0f, 164.5f}, {792.5f, 173.0f}, {451.0f, 195.0f},
    {630.5f, 304.0f}, {728.5f, 249.0f}, {473.0f, 290.5f}, {811.0f, 298.5f}, {431.5f, 406.5f},
    {566.5f, 402.5f}, {702.5f, 416.5f}, {826.5f, 520.5f}, {842.5f, 373.5f}, {419.5f, 501.5f},
    {522.5f, 487.0f}, {603.0f, 517.5f}, {726.5f, 521.5f}, {809.5f, 445.5f},
}};
constexpr uint32_t kLooseColour = 0xFF808080u;
constexpr uint32_t kFixedColour = 0xFFFFFFFFu;
constexpr float kDepthStep = 0.01f;
constexpr float kHandDepth = 0.5f;
constexpr float kFixedDepth = -1.0f;
// The carried scrap stays inside the desk and out of the two bottom corners, where the HUD is.
constexpr int kTop = 20;
constexpr int kBottom = 750;
constexpr int kLeft = 50;
constexpr int kRight = 1300;
constexpr int kCornerHeight = 150;
constexpr int kLeftCorner = 120;
constexpr int kRightCorner = 1080;

void InitTextButton(CMinigameFullScrBtn& button)
{
    const mv::core::CPoint size = GetDesignSize();
    button.Init("windows_button_minigame", "font_16", 500, size.x - 75, size.y - 180);
}
} // namespace

CPaperPartsGame::CPaperPartsGame()
    : CPuzzleMinigame({.frame = kFullFrameLifecycle,
                       .speed = kFullSpeedRule,
                       .completionSound = kSoundNever,
                       .busyPressHandled = true,
                       .freezeInventory = true,
                       .pressesWhileWaiting = true})
{
    for (int scrap = 0; scrap < kScraps; ++scrap)
        m_Depths[scrap] = float(scrap + 1) * kDepthStep;
}

int CPaperPartsGame::GetDragged() const
{
    if (!m_Carried.IsCarrying())
        return -1;
    const auto found = std::find(m_Scraps.begin(), m_Scraps.end(), m_Carried.GetTile());
    return found == m_Scraps.end() ? -1 : int(found - m_Scraps.begin());
}

void CPaperPartsGame::Init()
{
    GetScene()->SetDepthSorting(true);
    m_SnapDistance = GetFloatArgument("place_error_size", m_SnapDistance);
    m_HintObject = GetObjectArgument("hint_obj");
    // The text button always tells the puzzle's own text.
    m_SayHint = kHintText;
    for (int scrap = 0; scrap < kScraps; ++scrap)
    {
        m_Scraps[scrap] = GetImage("part", scrap + 1);
        // Disabled: the scene leaves presses on the scraps to the puzzle.
        m_Scraps[scrap]->SetFlags(qe::kObjectDisabled);
        m_Scraps[scrap]->SetColor(mv::core::CColor(kLooseColour));
        m_Scraps[scrap]->SetDepth(m_Depths[scrap]);
    }
    m_BackArea = GetArea("area_back");
}

void CPaperPartsGame::UpdateLayout()
{
    InitTextButton(TextButton());
}

bool CPaperPartsGame::IsAllowed(const mv::core::CPointF& position, const mv::core::CPointF& size, int height)
{
    const int x = int(position.x);
    const int y = int(position.y);
    const int halfW = int(size.x) / 2;
    const int halfH = int(size.y) / 2;
    if (y + halfH > kBottom || y - halfH < kTop || x + halfW > kRight || x - halfW < kLeft)
        return false;
    const bool low = y + halfH > height - kCornerHeight;
    return !(low && (x - halfW < kLeftCorner || x + halfW > kRightCorner));
}

void CPaperPartsGame::UpdatePuzzle()
{
    if (m_Carried.IsCarrying())
        parts::SetCursor(parts::kHandCursor);
}

bool CPaperPartsGame::IsInPlayArea(const mv::core::CPoint& scenePoint) const
{
    // A scrap picked up where it may not be carried stays in hand until the pointer moves.
    if (scenePoint == m_Carried.GetMouse())
        return true;
    // The scrap goes where the pointer takes it, keeping its offset to it.
    const mv::core::CPointF& offset = m_Carried.GetStyle().lift;
    const mv::core::CPointF position(float(scenePoint.x) + offset.x, float(scenePoint.y) + offset.y);
    return IsAllowed(position, m_Carried.GetTile()->GetSize(), GetDesignSize().y);
}

// Carried against the frame: the scrap goes back where it was picked up and is put down there.
void CPaperPartsGame::OnLeavePlayArea(const mv::core::CPoint&)
{
    const mv::core::CPointF origin = m_Carried.GetOrigin();
    m_Carried.GetTile()->SetPosition(origin.x, origin.y);
    PutDownScrap();
}

bool CPaperPartsGame::OnHover(const mv::core::CPoint& point)
{
    if (m_Carried.IsCarrying())
        return false;
    if (TextButton().OnMouseMove(point))
        return true;
    return HintButton() && HintButton()->OnMouseMove(point.x, point.y);
}

bool CPaperPartsGame::OnPress(const mv::core::CPoint& point)
{
    if (OnButtonPress(point))
        return true;
    if (!m_Carried.IsCarrying())
        return PickScrap(point);
    // The scrap goes back where it was picked up, loose as it was.
    if (m_BackArea->HitTest(ToScene(point)))
    {
        m_Carried.Cancel();
        return false;
    }
    PutDownScrap();
    return true;
}

// A press on the hint button is the button's, ready or not: the button may lie beside the letter's
// frame, where a press left to the game would close the letter.
bool CPaperPartsGame::OnButtonPress(const mv::core::CPoint& point)
{
    if (TextButton().HitTest(point))
    {
        ShowHintText();
        return true;
    }
    CMinigameHintButton* hint = HintButton();
    if (!hint || !hint->OnClick(point.x, point.y))
        return false;
    if (!hint->IsReady())
        return true;
    PlayCompletionSound();
    Solve();
    return true;
}

bool CPaperPartsGame::PickScrap(const mv::core::CPoint& point)
{
    const mv::core::CPoint scenePoint = ToScene(point);
    for (int scrap = 0; scrap < kScraps; ++scrap)
    {
        if (m_Fixed[scrap] || !m_Scraps[scrap]->HitTest(scenePoint))
            continue;
        PlaySound("locations_m07_library_paper_take");
        parts::SetCursor(parts::kHandCursor);
        // Not lifted: the scrap keeps its offset to the pointer.
        const mv::core::CPoint pointer = ToScene(mv::gui::CCursorManager::Instance().GetMousePosition());
        const mv::core::CPointF offset = m_Scraps[scrap]->GetPosition() - mv::core::CPointF(pointer);
        PickUp(m_Scraps[scrap], point, kHandDepth, nullptr,
               {.lift = offset, .follow = ECarryFollow::kCursor});
        return true;
    }
    return false;
}

void CPaperPartsGame::PutDownScrap()
{
    const int scrap = GetDragged();
    qe::CImageObject* image = m_Scraps[scrap];
    m_Carried.PutDown();
    const mv::core::CPointF position = image->GetPosition();
    const mv::core::CPointF& target = kTargets[scrap];
    const float distance = std::hypot(target.x - position.x, target.y - position.y);
    PlaySound("locations_m07_library_paper_put");
    Restack(scrap);
    if (distance > m_SnapDistance)
        return;
    Fix(scrap);
    for (bool fixed : m_Fixed)
    {
        if (!fixed)
            return;
    }
    FinishPuzzle();
    if (IsSolved())
        PlayCompletionSound();
}

void CPaperPartsGame::Fix(int scrap)
{
    qe::CImageObject* image = m_Scraps[scrap];
    image->SetPosition(kTargets[scrap].x, kTargets[scrap].y);
    image->SetColor(mv::core::CColor(kFixedColour));
    image->SetDepth(kFixedDepth);
    m_Fixed[scrap] = true;
}

void CPaperPartsGame::OnSolved()
{
    for (int scrap = 0; scrap < kScraps; ++scrap)
        Fix(scrap);
}

// The scrap put down goes on top of the loose scraps; those above its old place close the gap.
void CPaperPartsGame::Restack(int scrap)
{
    const float old = m_Depths[scrap];
    for (int other = 0; other < kScraps; ++other)
    {
        if (other != scrap && m_Depths[other] > old)
            m_Depths[other] -= kDepthStep;
    }
    m_Depths[scrap] = float(kScraps) * kDepthStep;
    for (int other = 0; other < kScraps; ++other)
        m_Scraps[other]->SetDepth(m_Fixed[other] ? kFixedDepth : m_Depths[other]);
}

qe::CSceneObject* CPaperPartsGame::GetHintFallback() const
{
    return m_Scraps[0];
}

} // namespace game
