#include "game/minigames/puzzles/SudokuMinigame.h"

#include "core/Log.h"
#include "game/minigames/puzzles/GridSnap.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <numeric>
#include <string>

namespace game
{

namespace
{
// Each colour's letter and the prefix of its piece images, in colour order.
constexpr const char kColourLetters[] = "BRGCYV";
constexpr const char* kPrefixes[] = {"blue_", "red_", "green_", "cyan_", "yellow_", "violet_"};

// The starting board, row by row: a colour letter and the piece's number (1 to 6); a lower-case
// letter is a hole and names the region's missing number.
constexpr const char* kStart[CSudokuMinigame::kSize][CSudokuMinigame::kSize] = {
    {"B1", "B5", "b4", "B2", "G3", "G5"}, {"R2", "B3", "B6", "G4", "g2", "G1"},
    {"R6", "R5", "R1", "y5", "G6", "C2"}, {"R4", "r3", "Y6", "Y3", "Y4", "C6"},
    {"V2", "V6", "Y1", "Y2", "C4", "c1"}, {"v1", "V3", "V4", "V5", "C3", "C5"}};

// A solution, written as the start: the skip lays it out.
constexpr const char* kSolved[CSudokuMinigame::kSize][CSudokuMinigame::kSize] = {
    {"B1", "B5", "b4", "B2", "G3", "G6"}, {"R4", "B3", "B6", "G5", "g2", "G1"},
    {"R6", "R2", "R1", "y5", "G4", "C3"}, {"R5", "r3", "Y6", "Y1", "Y4", "C2"},
    {"V5", "V6", "Y3", "Y2", "C4", "c1"}, {"v1", "V3", "V4", "V2", "C6", "C5"}};

const char* StartOf(int cell)
{
    return kStart[cell / CSudokuMinigame::kSize][cell % CSudokuMinigame::kSize];
}

// For each cell, the start cell of the piece (or hole) the solution has there.
std::vector<int> SolvedOrder()
{
    std::vector<int> order;
    for (int cell = 0; cell < CSudokuMinigame::kCells; ++cell)
    {
        const char* piece = kSolved[cell / CSudokuMinigame::kSize][cell % CSudokuMinigame::kSize];
        int start = 0;
        while (start + 1 < CSudokuMinigame::kCells && std::strcmp(StartOf(start), piece) != 0)
            ++start;
        order.push_back(start);
    }
    return order;
}

int StartColour(int cell)
{
    const char letter = char(std::toupper(static_cast<unsigned char>(StartOf(cell)[0])));
    return int(std::strchr(kColourLetters, letter) - kColourLetters);
}
int StartNumber(int cell)
{
    return StartOf(cell)[1] - '1';
}
bool IsStartHole(int cell)
{
    return std::islower(static_cast<unsigned char>(StartOf(cell)[0])) != 0;
}

// The bias puts a point a hundredth of a cell before a border into the next cell.
const CGridSnap kGrid({113.0f, 19.0f}, {80.0f, 80.0f}, {0.8f, 0.8f});
constexpr float kRestDepth = 0.1f;
constexpr float kCarriedDepth = 0.5f;
constexpr int kAreaWidth = 700;
constexpr int kAreaHeight = 512;
constexpr const char* kPieceSound = "locations_m14_garden_hog_place_fish";

std::vector<int> Identity()
{
    std::vector<int> order(CSudokuMinigame::kCells);
    std::iota(order.begin(), order.end(), 0);
    return order;
}
} // namespace

CSudokuMinigame::CSudokuMinigame()
    : CPuzzleMinigame({.frame = kFullFrame, .speed = kFullSpeedRule, .busyPressHandled = false}),
      m_Pieces(kCells, nullptr), m_Order(Identity())
{
}

void CSudokuMinigame::Init()
{
    GetScene()->SetDepthSorting(true);
    ReadCommonArguments();
    for (int cell = 0; cell < kCells; ++cell)
    {
        if (IsStartHole(cell))
            continue;
        const std::string id = NumberedId(kPrefixes[StartColour(cell)], StartNumber(cell) + 1);
        qe::CImageObject* piece = TryGetImage(id.c_str());
        // A missing picture leaves a hole where the piece would lie, which nothing can pick up.
        if (!piece)
        {
            mv::core::CLog::Instance().Write("game", 2, "m29_sudoku: no image '%s'; its cell stays a hole",
                                             id.c_str());
            continue;
        }
        piece->SetFlags(qe::kObjectDisabled);
        piece->SetDepth(kRestDepth);
        m_Pieces[size_t(cell)] = piece;
    }
    std::vector<qe::CSceneObject*> pieces(m_Pieces.begin(), m_Pieces.end());
    m_Order.TakeCorners(pieces);
}

int CSudokuMinigame::GetColour(int row, int column) const
{
    return StartColour(m_Order.At(row * kSize + column));
}

int CSudokuMinigame::GetNumber(int row, int column) const
{
    return StartNumber(m_Order.At(row * kSize + column));
}

qe::CImageObject* CSudokuMinigame::GetPiece(int row, int column) const
{
    return PieceIn(row * kSize + column);
}

bool CSudokuMinigame::IsRowsSolved() const
{
    for (int row = 0; row < kSize; ++row)
    {
        std::array<int, kSize> numbers{};
        for (int column = 0; column < kSize; ++column)
            numbers[size_t(column)] = GetNumber(row, column);
        std::sort(numbers.begin(), numbers.end());
        for (int number = 0; number < kSize; ++number)
        {
            if (numbers[size_t(number)] != number)
                return false;
        }
    }
    return true;
}

int CSudokuMinigame::CellAt(const mv::core::CPoint& scenePoint) const
{
    const mv::core::CPoint cell = kGrid.CellAt(scenePoint);
    if (cell.x < 0 || cell.y < 0 || cell.x >= kSize || cell.y >= kSize)
        return -1;
    const int index = cell.y * kSize + cell.x;
    return PieceIn(index) ? index : -1;
}

bool CSudokuMinigame::IsInPlayArea(const mv::core::CPoint& scenePoint) const
{
    return scenePoint.x >= 0 && scenePoint.y >= 0 && scenePoint.x <= kAreaWidth &&
           scenePoint.y <= kAreaHeight;
}

void CSudokuMinigame::UpdatePuzzle()
{
    if (m_HeldCell < 0 && CellAt(ToScene(GetMouse())) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

// A pick-up leaves the press to the game window.
bool CSudokuMinigame::OnPress(const mv::core::CPoint& point)
{
    const int cell = CellAt(ToScene(point));
    if (cell < 0)
        return false;
    m_HeldCell = cell;
    PickUp(PieceIn(cell), point, kCarriedDepth);
    PlaySound(kPieceSound);
    return false;
}

// Only a piece of the same colour changes places; anything else sends the piece home.
bool CSudokuMinigame::DropPiece(const mv::core::CPoint& scenePoint)
{
    int target = CellAt(scenePoint);
    if (target < 0 || StartColour(m_Order.At(target)) != StartColour(m_Order.At(m_HeldCell)))
        target = m_HeldCell;
    m_Carried.PutDown();
    m_Order.Swap(m_HeldCell, target);
    std::vector<qe::CSceneObject*> pieces(m_Pieces.begin(), m_Pieces.end());
    m_Order.Arrange(pieces);
    m_HeldCell = -1;
    PlaySound(kPieceSound);
    if (IsRowsSolved())
        FinishPuzzle();
    return true;
}

// Rows the player has solved stay as they are.
void CSudokuMinigame::OnSolved()
{
    m_HeldCell = -1;
    if (!IsRowsSolved())
        m_Order.SetOrder(SolvedOrder());
    std::vector<qe::CSceneObject*> pieces(m_Pieces.begin(), m_Pieces.end());
    m_Order.Arrange(pieces);
}

qe::CSceneObject* CSudokuMinigame::GetHintFallback() const
{
    return PieceIn(0);
}

} // namespace game
