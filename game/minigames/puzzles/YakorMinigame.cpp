/*
 * Runs a 3 x 3 sliding picture, where m_Arrangement gives the part in each cell and each button
 * cycles one line by one cell. A press records the line, hides its button and shows the copy of
 * the part that leaves. Each frame, RunSlide moves the line's parts and that copy by the elapsed
 * share of m_Duration. When the time runs out, EndSlide applies the shift, lays every part on its
 * cell and finishes the puzzle once each cell holds its own part. The cell positions are read once
 * in Init from the copies.
 */
#include "game/minigames/puzzles/YakorMinigame.h"

#include "core/Log.h"
#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/LineShift.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ImageObject.h"

#include <numeric>
#include <string>

namespace game
{

namespace
{
// The distance between neighbouring cells along each axis.
constexpr float kStep = 67.0f;
} // namespace

CYakorMinigame::CYakorMinigame()
    : CPuzzleMinigame({.frame = kFullFrame, .speed = kFullSpeedRule, .busyPressHandled = false}),
      m_Arrangement(Start())
{
}

CYakorMinigame::Arrangement CYakorMinigame::Start()
{
    return {3, 0, 6, 5, 7, 1, 2, 8, 4};
}

std::array<int, CYakorMinigame::kSide> CYakorMinigame::LineCells(int line)
{
    if (line < kSide)
        return {line, kSide + line, 2 * kSide + line};
    const int row = (line - kSide) * kSide;
    return {row, row + 1, row + 2};
}

// Takes the arrangement by value, so the caller's copy is untouched; the line's parts are copied
// out, shifted and written back into the same cells.
CYakorMinigame::Arrangement CYakorMinigame::Shifted(Arrangement arrangement, int line)
{
    const std::array<int, kSide> cells = LineCells(line);
    std::array<int, kSide> parts{};
    for (int k = 0; k < kSide; ++k)
        parts[size_t(k)] = arrangement[size_t(cells[size_t(k)])];
    ShiftLine(parts, ELineShift::kTowardFirst);
    for (int k = 0; k < kSide; ++k)
        arrangement[size_t(cells[size_t(k)])] = parts[size_t(k)];
    return arrangement;
}

void CYakorMinigame::Init()
{
    ReadCommonArguments();
    m_Duration = GetIntArgument("anim_time", m_Duration);
    if (m_Duration <= 0)
    {
        // A zero length would divide by zero while a line slides.
        mv::core::CLog::Instance().Write("game", 2, "picture shift: anim_time %d is not a length; 1 ms used",
                                         m_Duration);
        m_Duration = 1;
    }
    for (int i = 0; i < kCells; ++i)
    {
        const std::string id = NumberedId("part_", i + 1);
        m_Parts.push_back(GetImage(id.c_str()));
        m_Copies.push_back(GetImage((id + "_copy1").c_str()));
        parts::Hide(m_Copies.back(), parts::EHide::kAddFlag);
        // m_Cells[i] comes from copy i's starting position, and StopSlide puts each copy back on
        // that spot.
        m_Cells[size_t(i)] = m_Copies.back()->GetPosition();
    }
    for (int i = 1; i <= kButtons; ++i)
    {
        m_Buttons.push_back(GetImage("button_", i));
        parts::Show(m_Buttons.back());
    }
    Layout();
}

void CYakorMinigame::Layout() const
{
    for (int cell = 0; cell < kCells; ++cell)
    {
        const mv::core::CPointF& home = m_Cells[size_t(cell)];
        m_Parts[size_t(m_Arrangement[size_t(cell)])]->SetPosition(home.x, home.y);
    }
}

void CYakorMinigame::UpdatePuzzle()
{
    if (m_Line >= 0)
        RunSlide();
    else if (ButtonAt(GetMouse()) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

void CYakorMinigame::RunSlide()
{
    m_SlideTime += int(CPuzzleClock::GetFrameDelta());
    // The test is strict, so a frame landing exactly on the duration still draws the full step;
    // the shift is applied on the next frame.
    if (m_SlideTime > m_Duration)
    {
        EndSlide();
        return;
    }
    // t runs from 0 to kStep; 250 ms into a 500 ms slide it is 33.5. Parts move toward the line's
    // first cell, by (-t, -t) in a column and (t, -t) in a row.
    const float t = float(m_SlideTime) / float(m_Duration) * kStep;
    const float dx = IsColumn() ? -t : t;
    const std::array<int, kSide> cells = LineCells(m_Line);
    for (int cell : cells)
    {
        const mv::core::CPointF& home = m_Cells[size_t(cell)];
        m_Parts[size_t(m_Arrangement[size_t(cell)])]->SetPosition(home.x + dx, home.y - t);
    }
    const mv::core::CPointF& last = m_Cells[size_t(cells[kSide - 1])];
    // The copy starts one step beyond the last cell and reaches it as t reaches kStep, filling the
    // gap the line leaves behind.
    const float copyDx = IsColumn() ? kStep - t : t - kStep;
    m_Copies[size_t(m_Wrapping)]->SetPosition(last.x + copyDx, last.y + kStep - t);
}

void CYakorMinigame::EndSlide()
{
    // The arrangement is shifted before Layout puts every part on its cell, and StopSlide hides
    // the copy that stood in for the wrapping part.
    m_Arrangement = Shifted(m_Arrangement, m_Line);
    StopSlide();
    Layout();
    for (int cell = 0; cell < kCells; ++cell)
    {
        if (m_Arrangement[size_t(cell)] != cell)
            return;
    }
    FinishPuzzle();
}

void CYakorMinigame::StopSlide()
{
    if (m_Line >= 0)
        parts::Show(m_Buttons[size_t(m_Line)]);
    m_Line = -1;
    for (size_t part = 0; part < m_Copies.size(); ++part)
    {
        parts::Hide(m_Copies[part], parts::EHide::kAddFlag);
        m_Copies[part]->SetPosition(m_Cells[part].x, m_Cells[part].y);
    }
}

void CYakorMinigame::OnSolved()
{
    // A slide cut short is dropped and every part goes to its cell; the copies the answer shows lie
    // under the parts they copy.
    StopSlide();
    // Every cell gets its own part, 0 to 8.
    std::iota(m_Arrangement.begin(), m_Arrangement.end(), 0);
    Layout();
}

bool CYakorMinigame::OnPress(const mv::core::CPoint& point)
{
    const int button = ButtonAt(point);
    if (button < 0)
        return false;
    PlaySound("locations_m08_driver_button_right");
    PlaySound("locations_m40_port_minigame_move_parts");
    m_Line = button;
    m_SlideTime = 0;
    parts::Hide(m_Buttons[size_t(button)], parts::EHide::kAddFlag);
    const std::array<int, kSide> cells = LineCells(m_Line);
    // The part in the cell that LeavingCell names comes back in as its copy at the far end. The
    // copy is placed about one step beyond the part in the entering cell, where RunSlide takes it
    // over from its first frame.
    m_Wrapping = m_Arrangement[size_t(cells[size_t(LeavingCell(kSide, ELineShift::kTowardFirst))])];
    const int entering = EnteringCell(kSide, ELineShift::kTowardFirst);
    const mv::core::CPointF last =
        m_Parts[size_t(m_Arrangement[size_t(cells[size_t(entering)])])]->GetPosition();
    qe::CImageObject* copy = m_Copies[size_t(m_Wrapping)];
    copy->SetPosition(last.x + (IsColumn() ? kStep : -kStep), last.y + kStep + 1.0f);
    parts::Show(copy);
    return false;
}

int CYakorMinigame::ButtonAt(const mv::core::CPoint& point) const
{
    const mv::core::CPoint scenePoint = ToScene(point);
    for (int i = 0; i < kButtons; ++i)
    {
        if (m_Buttons[size_t(i)]->HitTest(scenePoint))
            return i;
    }
    return -1;
}

qe::CSceneObject* CYakorMinigame::GetHintFallback() const
{
    return m_Parts.empty() ? nullptr : m_Parts[0];
}

} // namespace game
