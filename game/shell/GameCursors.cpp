/*
 * Registers the game's cursor table with the cursor manager once per process and picks a cursor
 * for whatever the scene last reported under the mouse. ChooseForView reads the scene's hover
 * result, asks the minigame manager whether the hovered exit's target scene runs a minigame, and
 * passes both to ChooseForHover. Plain mode (m_Plain == 1) overrides every hover choice with the
 * arrow, and it also makes ShowBusy show the arrow instead of the hourglass.
 */
#include "game/shell/GameCursors.h"

#include "game/minigames/MinigameManager.h"
#include "graphics/CursorManager.h"
#include "graphics/CursorSet.h"
#include "graphics/SystemCursor.h"
#include "gui/CursorService.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/SceneView.h"

#include <cstring>

namespace game
{

namespace
{

// One cursor: the id it is registered under and the two texture names given to its descriptor.
struct SCursorRow
{
    int32_t id;
    const char* cursorTexture;
    const char* accessoryTexture;
};

// Ids need not follow row order, since each row is added under its own id; every row gets the
// system arrow as its system cursor.
const SCursorRow kCursorRows[] = {
    {0, "gui_cursors_pointer_item", "gui_cursors_icon_gear"},
    {1, "gui_cursors_pointer_gear", "gui_cursors_icon_gear_anim"},
    {2, "gui_cursors_magnifier", "gui_cursors_icon_magnifier"},
    {3, "gui_cursors_magnifier_puzzle", "gui_cursors_icon_puzzle"},
    {4, "gui_cursors_arrow", "gui_cursors_icon_arrow"},
    {12, "scenes_locations_m04_Observatory_board_chalk1",
     "scenes_locations_m04_Observatory_board_windows_chalk1"},
    {13, "scenes_locations_m04_Observatory_board_pointer1",
     "scenes_locations_m04_Observatory_board_windows_pointer1"},
    {5, "scenes_locations_m04_Observatory_globe_minigame_star",
     "scenes_locations_m04_Observatory_globe_minigame_star"},
    {6, "scenes_locations_m04_Observatory_switch_minigame_wire_light_blue",
     "scenes_locations_m04_Observatory_switch_minigame_wire_light_blue"},
    {7, "scenes_locations_m04_Observatory_switch_minigame_wire_violet",
     "scenes_locations_m04_Observatory_switch_minigame_wire_violet"},
    {8, "scenes_locations_m04_Observatory_switch_minigame_wire_yellow",
     "scenes_locations_m04_Observatory_switch_minigame_wire_yellow"},
    {9, "scenes_locations_m04_Observatory_switch_minigame_wire_dark_blue",
     "scenes_locations_m04_Observatory_switch_minigame_wire_dark_blue"},
    {10, "scenes_locations_m04_Observatory_switch_minigame_wire_green",
     "scenes_locations_m04_Observatory_switch_minigame_wire_green"},
    {11, "scenes_locations_m04_Observatory_switch_minigame_wire_red",
     "scenes_locations_m04_Observatory_switch_minigame_wire_red"},
};

// Process-wide, so only the first CGameCursors built adds the table.
bool g_Registered = false;

// A null text counts as not containing the part, so a hover with no object skips both id tests.
bool Contains(const char* text, const char* part)
{
    return text && std::strstr(text, part) != nullptr;
}

} // namespace

CGameCursors::CGameCursors()
{
    if (!g_Registered)
        RegisterCursors();
}

void CGameCursors::RegisterCursors()
{
    // Set before adding, so later instances skip registration.
    g_Registered = true;
    mv::gui::CCursorSet cursors;
    for (const SCursorRow& row : kCursorRows)
        cursors.Add(mv::gui::CCursorDescriptor(row.id, row.cursorTexture, row.accessoryTexture,
                                               mv::gui::CSystemCursor(mv::gui::CSystemCursor::kArrow)));
    mv::gui::CCursorManager::Instance().AddCursors(cursors);
}

void CGameCursors::ShowBusy()
{
    mv::gui::CCursorManager::Instance().SetCursor(m_Plain == 1 ? mv::gui::CURSOR_ARROW
                                                               : mv::gui::CURSOR_WAIT);
}

void CGameCursors::ShowIdle()
{
    mv::gui::CCursorManager::Instance().SetCursor(mv::gui::CURSOR_ARROW);
}

void CGameCursors::ChooseForView(qe::CSceneView& view)
{
    mv::gui::CCursorManager& cursors = mv::gui::CCursorManager::Instance();
    // Plain mode wins over any hover result, even when the view has no scene.
    if (m_Plain == 1)
    {
        cursors.SetCursor(mv::gui::CURSOR_ARROW);
        return;
    }
    qe::CScene* scene = view.GetScene();
    // With no scene the current cursor stays as it is.
    if (!scene)
        return;
    qe::CSceneObject* object = nullptr;
    const uint32_t kind = scene->GetHoverInfo(object);
    // Without Init the manager is null and the flag is false, so a mini-scene exit shows the plain
    // magnifier.
    const bool exitHasMinigame = m_Minigames && m_Minigames->HasActiveInScene(scene->GetHoverTargetScene());
    const int32_t cursor = ChooseForHover(kind, object ? object->GetId() : nullptr, exitHasMinigame);
    // A negative choice comes only from an unknown hover kind and leaves the current cursor.
    if (cursor >= 0)
        cursors.SetCursor(cursor);
}

int32_t CGameCursors::ChooseForHover(uint32_t kind, const char* objectId, bool exitHasMinigame)
{
    // Id markers beat the hover kind; "_nocursor" is tested first, so an id holding both markers
    // gets the arrow.
    if (Contains(objectId, "_nocursor"))
        return mv::gui::CURSOR_ARROW;
    if (Contains(objectId, "_minigame"))
        return kPuzzleMagnifier;
    switch (kind)
    {
    case HoverNothing:
        return mv::gui::CURSOR_ARROW;
    case HoverAction:
        return kItem;
    case HoverItemMatches:
        return kGear;
    case HoverSpecial:
        return mv::gui::CURSOR_HAND;
    case HoverSceneExit:
        // Only an exact match gets the back arrow; an id such as "area_back2" gets the magnifier.
        return objectId && std::strcmp(objectId, "area_back") == 0 ? kBackArrow : kMagnifier;
    case HoverMinisceneExit:
        return exitHasMinigame ? kPuzzleMagnifier : kMagnifier;
    default:
        return -1;
    }
}

} // namespace game
