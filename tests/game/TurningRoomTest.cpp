/*
 * Sets up each room test: minigames registered, then the host profile's a7 entry set to 1.
 */
#include "tests/game/TurningRoomTest.h"

#include "game/minigames/RegisterMinigames.h"

namespace mvtest
{

void CTurningRoomTest::SetUp()
{
    game::RegisterMinigames();
    m_Room.Host().m_Profile["a7"] = 1;
}

} // namespace mvtest
