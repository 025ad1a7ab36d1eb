#include "game/shell/GameCursors.h"

#include <gtest/gtest.h>

namespace
{

using game::CGameCursors;

TEST(GameCursorsTest, CursorForEachHover)
{
    struct SCase
    {
        uint32_t kind;
        const char* object;
        bool exitHasMinigame;
        int32_t cursor;
    };
    const SCase cases[] = {
        {CGameCursors::HoverNothing, nullptr, false, 100},
        {CGameCursors::HoverAction, "door", false, CGameCursors::kItem},
        {CGameCursors::HoverItemMatches, "lock", false, CGameCursors::kGear},
        {CGameCursors::HoverSpecial, "symbol", false, 101},
        {CGameCursors::HoverSceneExit, "area_back", false, CGameCursors::kBackArrow},
        {CGameCursors::HoverSceneExit, "area_hall", false, CGameCursors::kMagnifier},
        {CGameCursors::HoverMinisceneExit, "area_box", false, CGameCursors::kMagnifier},
        {CGameCursors::HoverMinisceneExit, "area_box", true, CGameCursors::kPuzzleMagnifier},
        // The object's id overrides the kind.
        {CGameCursors::HoverSceneExit, "exit_nocursor", false, 100},
        {CGameCursors::HoverAction, "safe_minigame", false, CGameCursors::kPuzzleMagnifier},
        {9, "thing", false, -1},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CGameCursors::ChooseForHover(c.kind, c.object, c.exitHasMinigame), c.cursor)
            << c.kind << " " << (c.object ? c.object : "-");
}

} // namespace
