#pragma once

#include "tests/game/WorkshopGame.h"

#include <cstdint>
#include <vector>

// The strongroom's locks as a player clicks them, shared by the room's suite and the tables that
// solve every puzzle of the workshop.
namespace mvtest::strongroom
{

using SClick = CWorkshopGame::SClick;
using SClicks = std::vector<SClick>;

// The room's close-ups in the order of its lamps.
inline const CWorkshopGame::SCloseUp kFish{"area_fish_lock", "l3_strongroom_fish", "strongroom_fish"};
inline const CWorkshopGame::SCloseUp kTelegraph{"area_telegraph", "l3_strongroom_telegraph",
                                                "strongroom_telegraph"};
inline const CWorkshopGame::SCloseUp kPhone{"area_phone", "l3_strongroom_phone", "strongroom_phone"};
inline const CWorkshopGame::SCloseUp kDoor{"area_barred_door", "l3_strongroom_door", "strongroom_door"};
inline const CWorkshopGame::SCloseUp kSafe{"area_safe", "l3_strongroom_safe", "strongroom_safe"};
inline const CWorkshopGame::SCloseUp kBag{"area_bag", "l3_strongroom_bag", "strongroom_bag"};
inline const CWorkshopGame::SCloseUp kStrongbox{"area_strongbox", "l3_strongroom_strongbox",
                                                "strongroom_strongbox"};
inline const CWorkshopGame::SCloseUp* const kCloseUps[] = {&kFish, &kTelegraph, &kPhone,    &kDoor,
                                                           &kSafe, &kBag,       &kStrongbox};

// The places of the pieces in their close-ups, as quest.xml lays them out.
SClick FishKey(int n, uint32_t after = 300);
SClick Dot(uint32_t after = 450);
SClick Dash(uint32_t after = 450);
// The phone's holes lie round the dial, 1 nearest the finger stop and 0 furthest from it.
SClick Hole(int digit, uint32_t after = 400);
SClick DoorWheel(int i, uint32_t after = 200);
SClick SafeDial(int i, uint32_t after = 1100);
SClick BagButton(int digit, uint32_t after = 250);
SClick Ruler(int i, uint32_t after = 200);

// Each lock's code as a player clicks it, from the lock's first state.
SClicks Solution(const CWorkshopGame::SCloseUp& closeUp);
// The solution played in the open close-up.
void Play(CWorkshopGame& game, const CWorkshopGame::SCloseUp& closeUp);

} // namespace mvtest::strongroom
