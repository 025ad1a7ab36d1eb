#pragma once

#include <cstdint>

namespace game
{

// One place of the map as the game lays it out: its page, the scene it stands for and where its
// trail, quest and symbol markers go in map coordinates.
struct SMapPlaceLayout
{
    uint32_t page;
    const char* name;
    int trail[2];
    int quest[2];
    int symbol[2];
};

constexpr uint32_t kMapPlaceCount = 62;

// The places, page by page, each page's places in order.
extern const SMapPlaceLayout kMapPlaces[kMapPlaceCount];

} // namespace game
