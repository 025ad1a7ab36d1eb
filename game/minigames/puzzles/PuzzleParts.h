#pragma once

#include <iterator>
#include <vector>

namespace mv::core
{
class CPoint;
}
namespace qe
{
class CClipObject;
class CSceneObject;
} // namespace qe

namespace game
{

// Small steps the puzzles take on their scene objects.
namespace parts
{

// How a part is hidden. The puzzles differ: some set the whole flag word to hidden (which also
// clears a disabled flag), others add the hidden flag to what is there. Showing always clears the
// hidden flag alone.
enum class EHide
{
    kFlagWord,
    kAddFlag,
};

void Hide(qe::CSceneObject* part, EHide how);
void Show(qe::CSceneObject* part);
bool IsHidden(const qe::CSceneObject* part);
// Shows part `shown` and hides every other one (-1 hides them all).
void ShowOne(const std::vector<qe::CSceneObject*>& parts, int shown, EHide how);

// Shows the clip standing at `ms`: the puzzle, not the clip's own play, moves it on. A clip object
// resets its clip when it prepares itself on its first update or draw, so it is updated before the
// seek, lest that undo it.
void SeekClip(qe::CClipObject* clip, int ms);
// The same, then the clip object is updated (a playing clip goes on from there).
void SeekAndUpdate(qe::CClipObject* clip, int ms);

// The first part, in index order, that contains the scene point, or -1. Any list of scene objects
// of one kind: asked every frame for the cursor, it copies nothing.
template <class Parts> int FirstHit(const Parts& parts, const mv::core::CPoint& scenePoint)
{
    for (size_t i = 0; i < std::size(parts); ++i)
    {
        if (parts[i]->HitTest(scenePoint))
            return int(i);
    }
    return -1;
}

// The engine's cursors the puzzles show.
constexpr int kPointerCursor = 100;
constexpr int kHandCursor = 101;
// The game's sign that a press is not taken now.
constexpr int kWaitCursor = 103;
constexpr int kMagnifierCursor = 2;
constexpr int kStarCursor = 5;
void SetCursor(int id);

} // namespace parts
} // namespace game
