/*
 * Plays the shell-swapping board. Shells stand on the nodes of a fixed 17-node graph, and
 * m_ShellNodes, indexed by shell, is the board state. A press first selects a shell that has an
 * empty neighbour; a press on one of those neighbours then starts a timed move. m_Selected,
 * m_FreeTargets and m_Target carry the move from OnPress through SelectNode to StepMove, which
 * slides the image along a linear tween, commits the new node and checks IsSwapped. Highlight
 * images mark the selection and its targets.
 */
#include "game/minigames/puzzles/SeashllMoveMinigame.h"

#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/LinearTween.h"
#include "game/minigames/puzzles/NodeLinks.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ImageObject.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{

// Shells 0..6 are light and read as light_1..light_7; shells 7..13 are dark and read as
// dark_1..dark_7.
constexpr int kLightShells = 7;
// Nodes 0..6 form the left half and 10..16 the right half; IsSwapped accepts neither half for the
// middle nodes 7..9.
constexpr int kLastLeftNode = 6;
constexpr int kFirstRightNode = 10;
// The selected shell's highlight stands a little to the left of its node.
constexpr float kSelectedShift = -4.0f;

// Indexed by node; both Place and the move tween read these points.
const mv::core::CPointF kNodePoints[CSeashllMoveMinigame::kNodes] = {
    {161, 190}, {161, 322}, {223, 130}, {226, 258}, {226, 382}, {293, 190},
    {293, 324}, {350, 125}, {350, 252}, {350, 381}, {416, 190}, {416, 327},
    {485, 130}, {481, 267}, {485, 386}, {542, 190}, {541, 327},
};

// Each node's neighbours. Every edge is listed from both ends, e.g. node 0 lists 3 and node 3
// lists 0.
const CNodeLinks kNeighbours({
    {3},
    {3},
    {5},
    {0, 1, 5, 6},
    {6},
    {2, 3, 7, 8},
    {3, 4, 8, 9},
    {5, 10},
    {5, 6, 10, 11},
    {6, 11},
    {7, 8, 12, 13},
    {8, 9, 13, 14},
    {10},
    {10, 11, 15, 16},
    {11},
    {13},
    {13},
});

// Light shells start on nodes 0..6 and dark shells on 10..16, leaving the middle column empty.
const std::array<int, CSeashllMoveMinigame::kShells> kStartNodes = {2,  0,  5,  3,  1,  6,  4,
                                                                    12, 10, 15, 13, 11, 16, 14};

// Where the solved board shimmers: the four corners of its graph.
constexpr std::array<int, CSeashllMoveMinigame::kHighlights> kShimmerNodes = {2, 4, 12, 14};

// Half a unit more for an odd size, so that the object's pixels fall on whole units.
float OddHalf(float size)
{
    // Example: size 31 gives 15.5 - 15 = 0.5, so half a unit is added; size 30 gives 0.
    return size * 0.5f - float(int(size) / 2) > 0.01f ? 0.5f : 0.0f;
}

} // namespace

CSeashllMoveMinigame::CSeashllMoveMinigame()
    : CPuzzleMinigame({.frame = kFullFrame, .speed = kFullSpeedRule, .busyPressHandled = false}),
      m_ShellNodes(kStartNodes)
{
}

mv::core::CPointF CSeashllMoveMinigame::NodePoint(int node)
{
    return kNodePoints[node];
}

const std::vector<int>& CSeashllMoveMinigame::Neighbours(int node)
{
    return kNeighbours.From(node);
}

void CSeashllMoveMinigame::Init()
{
    ReadCommonArguments();
    // The arguments override the member defaults of 500 ms and 35 units.
    m_MoveTime = GetIntArgument("anim_time", m_MoveTime);
    m_HitDistance = GetFloatArgument("hit_distance", m_HitDistance);
    for (int shell = 0; shell < kShells; ++shell)
    {
        const bool light = shell < kLightShells;
        m_Shells[shell] = GetImage(light ? "light_" : "dark_", (light ? shell : shell - kLightShells) + 1);
        Place(m_Shells[shell], m_ShellNodes[shell]);
    }
    for (int highlight = 0; highlight < kHighlights; ++highlight)
    {
        m_Highlights[highlight] = GetImage("shine", highlight + 1);
        // Highlights stay hidden until a shell is selected.
        parts::Hide(m_Highlights[highlight], parts::EHide::kFlagWord);
    }
}

qe::CSceneObject* CSeashllMoveMinigame::GetHintFallback() const
{
    return m_Shells[0];
}

void CSeashllMoveMinigame::Place(qe::CSceneObject* object, int node, float shiftX) const
{
    const mv::core::CPointF size = object->GetSize();
    const mv::core::CPointF point = kNodePoints[node];
    object->SetPosition(point.x + OddHalf(size.x) + shiftX, point.y + OddHalf(size.y));
}

int CSeashllMoveMinigame::ShellAt(int node) const
{
    const auto found = std::find(m_ShellNodes.begin(), m_ShellNodes.end(), node);
    return found == m_ShellNodes.end() ? -1 : int(found - m_ShellNodes.begin());
}

bool CSeashllMoveMinigame::HasFreeNeighbour(int node) const
{
    const std::vector<int>& neighbours = kNeighbours.From(node);
    return std::any_of(neighbours.begin(), neighbours.end(),
                       [this](int next) { return ShellAt(next) == -1; });
}

int CSeashllMoveMinigame::NearestNode(const mv::core::CPointF& scenePoint) const
{
    // The first node within m_HitDistance, in index order, is returned, not the closest one.
    for (int node = 0; node < kNodes; ++node)
        if ((scenePoint - kNodePoints[node]).Length() < m_HitDistance)
            return node;
    return -1;
}

int CSeashllMoveMinigame::NodeUnder(const mv::core::CPoint& point) const
{
    const mv::core::CPointF scenePoint = ToSceneF(point);
    // Nodes count only while a shell is selected. An occupied node, or one linked to the selected
    // node, is returned; a press near any other node gives -1 without falling back to the shell
    // images.
    const int near = m_Selected != -1 ? NearestNode(scenePoint) : -1;
    if (near != -1)
        return ShellAt(near) != -1 || kNeighbours.Links(m_Selected, near) ? near : -1;
    // With no selection the shell images are hit-tested instead, and the first shell hit gives its
    // node.
    const mv::core::CPoint hitPoint(int(scenePoint.x), int(scenePoint.y));
    for (int shell = 0; shell < kShells; ++shell)
        if (m_Shells[shell]->HitTest(hitPoint))
            return m_ShellNodes[shell];
    return -1;
}

void CSeashllMoveMinigame::HideHighlights()
{
    for (qe::CImageObject* highlight : m_Highlights)
        highlight->AddFlags(qe::kObjectHidden);
}

bool CSeashllMoveMinigame::OnPress(const mv::core::CPoint& point)
{
    const int node = NodeUnder(point);
    if (node == -1)
        return false;
    if (m_Selected != -1)
    {
        HideHighlights();
        // m_Selected stays set during the move, because StepMove finds the moving shell through
        // it.
        if (std::find(m_FreeTargets.begin(), m_FreeTargets.end(), node) != m_FreeTargets.end())
        {
            PlaySound("locations_m33_other_side_shell_move");
            m_Target = node;
            m_State = EState::kMoving;
            m_Timer = 0;
            return false;
        }
        // Any other node drops the selection and is tried as a new one, so a press on another
        // shell, or on the selected one, reselects in one press.
        m_Selected = -1;
    }
    SelectNode(node);
    // The board answers no press, so that the game's later handlers hear each one too.
    return false;
}

void CSeashllMoveMinigame::SelectNode(int node)
{
    m_FreeTargets.clear();
    for (int next : kNeighbours.From(node))
        if (ShellAt(next) == -1)
            m_FreeTargets.push_back(next);
    // A shell with no empty neighbour is not selected and gets no highlights.
    if (m_FreeTargets.empty())
        return;
    m_Selected = node;
    Place(m_Highlights[0], node, kSelectedShift);
    m_Highlights[0]->RemoveFlags(qe::kObjectHidden);
    // Highlight 0 marks the shell and highlights 1..3 mark the first three targets; a fourth free
    // target gets no highlight.
    for (size_t target = 0; target < m_FreeTargets.size() && target + 1 < m_Highlights.size(); ++target)
    {
        Place(m_Highlights[target + 1], m_FreeTargets[target]);
        m_Highlights[target + 1]->RemoveFlags(qe::kObjectHidden);
    }
}

void CSeashllMoveMinigame::UpdatePuzzle()
{
    if (m_State == EState::kMoving)
    {
        StepMove();
        return;
    }
    bool hand = false;
    if (m_Selected == -1)
    {
        const int node = NodeUnder(GetMouse());
        // With nothing selected, the hand shows only over a shell that could move.
        hand = node != -1 && HasFreeNeighbour(node);
    }
    else
        hand = NearestNode(ToSceneF(GetMouse())) != -1;
    if (hand)
        parts::SetCursor(parts::kHandCursor);
}

void CSeashllMoveMinigame::StepMove()
{
    m_Timer += int(CPuzzleClock::GetFrameDelta());
    const int shell = ShellAt(m_Selected);
    // Example with 500 ms: at 250 ms the shell is halfway between the two node points. The tween
    // uses raw node points without Place's half unit, which is added when the move lands on the
    // first frame past 500 ms.
    if (m_Timer <= m_MoveTime)
    {
        const CLinearTween tween(kNodePoints[m_Selected], kNodePoints[m_Target], float(m_MoveTime));
        const mv::core::CPointF position = tween.At(float(m_Timer));
        m_Shells[shell]->SetPosition(position.x, position.y);
        return;
    }
    m_State = EState::kIdle;
    m_ShellNodes[shell] = m_Target;
    Place(m_Shells[shell], m_Target);
    m_Selected = -1;
    m_Target = -1;
    if (IsSwapped())
        FinishPuzzle();
}

void CSeashllMoveMinigame::OnSolved()
{
    m_State = EState::kIdle;
    m_Selected = -1;
    m_Target = -1;
    m_FreeTargets.clear();
    // Each shell takes the start node of its counterpart of the other colour: the start mirrored, as
    // a player's winning moves leave the board.
    if (!IsSwapped())
    {
        for (int shell = 0; shell < kShells; ++shell)
            m_ShellNodes[shell] = kStartNodes[(shell + kLightShells) % kShells];
    }
    for (int shell = 0; shell < kShells; ++shell)
        Place(m_Shells[shell], m_ShellNodes[shell]);
    // Hidden until the answer shows them.
    HideHighlights();
    // The highlights are moved to the four corner nodes but stay hidden.
    for (int highlight = 0; highlight < kHighlights; ++highlight)
        Place(m_Highlights[highlight], kShimmerNodes[highlight]);
}

bool CSeashllMoveMinigame::IsSwapped() const
{
    for (int shell = 0; shell < kShells; ++shell)
    {
        const int node = m_ShellNodes[shell];
        // A light shell below node 10 or a dark shell above node 6 fails, so any shell in the
        // middle column fails too.
        if (shell < kLightShells ? node < kFirstRightNode : node > kLastLeftNode)
            return false;
    }
    return true;
}

} // namespace game
