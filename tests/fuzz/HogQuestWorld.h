#pragma once

// The world into which the save-game targets read saved blocks: a level whose hidden-object scene
// is live (its block has made the minigame), the scene it returns to, and an item beside it; and a
// yard whose blocks a player's items start, their commands nested as a save keeps them held: the
// key on the gate starts a film block whose sequence holds a parallel with a sequence in it, the
// crowbar on the chest a set that answers it, a film beside the level's end. Nothing in the yard
// runs on its own: only the seed maker, which plays it, needs its commands.
#include "core/MessageBox.h"
#include "core/Settings.h"
#include "game/minigames/MinigameManager.h"
#include "game/minigames/RegisterMinigames.h"
#include "quest/Level.h"
#include "quest/QuestScripts.h"
#include "quest/QuestStructure.h"

#include <memory>

namespace fuzzworld
{

inline const char* const kHogQuest =
    "<?xml version=\"1.0\"?><quest><Structure><level id=\"L\">"
    "<scene id=\"hog\" guid=\"S\" flags=\"1\" size=\"1366 768\"/><scene id=\"back\" "
    "guid=\"B\"/><scene id=\"yard\" guid=\"Y\" size=\"1366 768\"/></level></Structure>"
    "<scene_content guid=\"S\"><objects>"
    "<area id=\"hog1_a\" guid=\"A\" hint=\"1\"><point offset=\"0 0\"/><point offset=\"9 0\"/><point "
    "offset=\"9 9\"/></area>"
    "<area id=\"hog1_b\" guid=\"C\" hint=\"1\"><point offset=\"20 0\"/><point offset=\"29 0\"/><point "
    "offset=\"29 9\"/></area>"
    "</objects><scripts><minigame_block id=\"m\" guid=\"M\" minigame=\"hog\"><arguments>"
    "<argument key=\"index\" value=\"1\"/><argument key=\"prev_scene\" value=\"back\"/>"
    "</arguments></minigame_block></scripts></scene_content>"
    "<scene_content guid=\"B\"><objects><image id=\"key\" "
    "guid=\"K\"/></objects><scripts/></scene_content>"
    "<scene_content guid=\"Y\"><objects>"
    "<area id=\"gate\" guid=\"YG\"><point offset=\"0 0\"/><point offset=\"99 0\"/><point "
    "offset=\"99 99\"/><point offset=\"0 99\"/></area>"
    "<area id=\"chest\" guid=\"YC\"><point offset=\"200 0\"/><point offset=\"299 0\"/><point "
    "offset=\"299 99\"/><point offset=\"200 99\"/></area>"
    "</objects><scripts>"
    "<action_block guid=\"YA\" id=\"gate_opens\" object=\"gate\" active_object=\"key\">"
    "<correct_commands><take p1=\"key\"/></correct_commands></action_block>"
    "<auto_action_block guid=\"YF\" id=\"gate_film\"><commands><sequence><take p1=\"lamp\"/>"
    "<parallel><cut_scene p1=\"gate\"/><sequence><take p1=\"coin\"/><cut_scene p1=\"yard\"/>"
    "<take p1=\"gem\"/></sequence><take p1=\"rope\"/></parallel><complete_level/></sequence>"
    "</commands><unblock_inputs><input guid=\"YA\"/></unblock_inputs></auto_action_block>"
    "<environment_block guid=\"YE\" id=\"chest_lid\" object=\"chest\">"
    "<commands active_object=\"key\"><sequence><cut_scene p1=\"locked\"/></sequence></commands>"
    "<commands active_object=\"crowbar\"><sequence><take p1=\"lid\"/><parallel>"
    "<cut_scene p1=\"chest\"/><complete_level/></parallel></sequence></commands>"
    "</environment_block></scripts></scene_content></quest>";

struct SHogWorld
{
    SHogWorld()
    {
        mv::diag::SetQuietMode(true);
        game::RegisterMinigames();
        mv::core::CSettings document;
        document.LoadXmlText(kHogQuest);
        qe::CQuestStructure::Instance().BuildFromXml(*document.GetFirstChildOrEmpty());
        qe::CQuestScripts::Instance().BuildFromXml(*document.GetFirstChildOrEmpty());
        level = qe::CQuestStructure::Instance().CreateLevel("L", nullptr, nullptr);
        if (level)
            level->UpdateScripts();
    }

    game::CMinigameManager minigames;
    std::unique_ptr<qe::CLevel> level;
};

} // namespace fuzzworld
