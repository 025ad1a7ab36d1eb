/*
 * Turns four disk images a quarter turn per press. An angle stepper sets each image's angle from
 * its step, and a step turner holds each disk's position, wrapping at four, and runs the timed
 * turn. Each frame the turner advances, and when a turn ends, the positions are compared with the
 * goal.
 */
#include "game/minigames/puzzles/MansRotateMinigame.h"

#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/AreaObject.h"
#include "quest/ImageObject.h"

#include <string>

namespace game
{

namespace
{
constexpr float kPi = 3.1415927410125732f;
constexpr int kQuarters = 4;
// These are quarter-turn counts per disk, compared as a whole vector after every turn.
const std::vector<int> kGoal = {3, 3, 2, 0};

} // namespace

CMansRotateMinigame::CMansRotateMinigame()
    : CPuzzleMinigame({.frame = kPlainFrame, .completionSound = kSoundNever, .busyPressHandled = false}),
      m_Disks(kPi * 0.5f, 0.0f), m_Turner(m_Disks, std::vector<int>(kDisks, kQuarters), CStepTurner::kWrap)
{
}

// The disks keep the angles the scene gives them until they first turn.
void CMansRotateMinigame::Init()
{
    // The argument is read as whole milliseconds, with the current 300 ms as the fallback.
    m_TurnLength = float(GetIntArgument("anim_len", int(m_TurnLength)));
    m_HintObject = GetObjectArgument("hint_obj");
    for (int i = 1; i <= kDisks; ++i)
    {
        m_Areas.push_back(GetArea("area_", i));
        m_Disks.Add(GetImage(std::to_string(i).c_str()));
    }
}

void CMansRotateMinigame::UpdatePuzzle()
{
    // The hand cursor shows only when RunFrame returns false and the pointer lies on a disk's
    // area.
    if (!m_Turner.RunFrame([this](int) { OnTurnEnded(); }) && AreaAt(GetMouse()) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

void CMansRotateMinigame::OnTurnEnded()
{
    if (m_Turner.GetPositions() == kGoal)
        FinishPuzzle();
}

bool CMansRotateMinigame::OnPress(const mv::core::CPoint& point)
{
    const int disk = AreaAt(point);
    if (disk < 0)
        return false;
    m_Turner.Start(disk, m_TurnLength);
    PlaySound("locations_m04_observatory_disk_rotate");
    return false;
}

int CMansRotateMinigame::AreaAt(const mv::core::CPoint& point) const
{
    return parts::FirstHit(m_Areas, ToScene(point));
}

} // namespace game
