#pragma once

// The world into which the save-game targets read saved blocks: a level whose hidden-object scene
// is live (its block has made the minigame), the scene it returns to, and an item beside it.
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
    "guid=\"B\"/></level></Structure>"
    "<scene_content guid=\"S\"><objects>"
    "<area id=\"hog1_a\" guid=\"A\" hint=\"1\"><point offset=\"0 0\"/><point offset=\"9 0\"/><point "
    "offset=\"9 9\"/></area>"
    "<area id=\"hog1_b\" guid=\"C\" hint=\"1\"><point offset=\"20 0\"/><point offset=\"29 0\"/><point "
    "offset=\"29 9\"/></area>"
    "</objects><scripts><minigame_block id=\"m\" guid=\"M\" minigame=\"hog\"><arguments>"
    "<argument key=\"index\" value=\"1\"/><argument key=\"prev_scene\" value=\"back\"/>"
    "</arguments></minigame_block></scripts></scene_content>"
    "<scene_content guid=\"B\"><objects><image id=\"key\" "
    "guid=\"K\"/></objects><scripts/></scene_content></quest>";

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
