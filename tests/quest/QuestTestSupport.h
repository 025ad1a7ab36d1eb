#pragma once

#include "quest/SavableState.h"

#include <memory>
#include <string>
#include <vector>

namespace qe
{
class CLevel;
}

namespace questtest
{

// Compiles the quest document into the structure and the scripts; false when either refuses it.
bool LoadQuest(const std::string& xml);

// A quest document of the given levels (the "Structure" children) and scene contents.
std::string QuestXml(const std::string& levels, const std::string& contents);

// The demo-sized quest: a hall with a picture, a door, a lock and an exit to the mini-scene "box";
// using the key on the lock hides the picture and waits 100 ms; an auto action fed by it shows
// the picture again; the box holds an area.
std::string SmallQuestXml();

// Counts the snapshots a level asks for.
class CCountingOwner : public qe::CSavableState
{
public:
    bool StoreState() override
    {
        ++m_Stores;
        return true;
    }
    int m_Stores = 0;
};

// Advances the process-wide time system by exact steps from a reading of its own.
class CStepClock
{
public:
    CStepClock();
    void Step(double ms);
};

// A stand-in of the game's "open_scene": records the scene names and finishes at once.
std::vector<std::string>& OpenedScenes();
void RegisterOpenScene();

} // namespace questtest
