#pragma once

#include "tests/game/TurningPuzzleRoom.h"

#include <gtest/gtest.h>

namespace mvtest
{

// The fixture of a suite that plays its puzzles in a CTurningPuzzleRoom: the minigames registered
// and a best time of one second kept, so that a solve finishes at once, without the speed
// achievement.
class CTurningRoomTest : public ::testing::Test
{
protected:
    void SetUp() override;

    CTurningPuzzleRoom m_Room;
};

} // namespace mvtest
