// make_quest <quest.xml> <out folder>: compiles a quest document into the quest structure dump
// "quest.bindump" and the quest scripts dump "quest_script.bindump" in the folder.
#include "core/Settings.h"
#include "core/TextConversion.h"
#include "quest/QuestScripts.h"
#include "quest/QuestStructure.h"
#include "quest/ScriptRecords.h"
#include "quest/scripts/BlockBase.h"

#include <cstdio>
#include <string>

namespace
{

// A save keeps the place of a block held while the game is left (by what ends a level or a film
// that may not be skipped), to take it up again there after Play: a block whose place it cannot keep
// could lose what it changes, so its quest is refused.
bool HasHeldRoom(const qe::CQuestScripts& scripts, const char* path)
{
    bool fits = true;
    for (const qe::SLevelScriptRecord& level : scripts.GetLevels())
    {
        for (const qe::SSceneScriptRecord& scene : level.m_Scenes)
        {
            for (const qe::SBlockRecord& block : scene.m_Blocks)
            {
                std::string problem;
                if (qe::scripts::CBlockBase::HasHeldRoom(block, problem))
                    continue;
                std::fprintf(stderr, "make_quest: %s: script block '%s' of level '%s' %s\n", path,
                             block.m_Id.CStr(), level.m_Id.CStr(), problem.c_str());
                fits = false;
            }
        }
    }
    return fits;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make_quest <quest.xml> <out folder>\n");
        return 2;
    }
    mv::core::CSettings document;
    if (!document.LoadXml(mv::core::Utf8ToWide(argv[1])))
    {
        std::fprintf(stderr, "make_quest: cannot read %s\n", argv[1]);
        return 1;
    }
    const mv::core::CSettingsGroup& quest = *document.GetFirstChildOrEmpty();
    qe::CQuestStructure& structure = qe::CQuestStructure::Instance();
    qe::CQuestScripts& scripts = qe::CQuestScripts::Instance();
    const std::string folder = argv[2];
    if (!structure.BuildFromXml(quest) || !scripts.BuildFromXml(quest))
    {
        std::fprintf(stderr, "make_quest: %s is no valid quest (see the log)\n", argv[1]);
        return 1;
    }
    if (!HasHeldRoom(scripts, argv[1]))
        return 1;
    if (!structure.SaveTo(folder + "/quest.bindump") || !scripts.SaveTo(folder + "/quest_script.bindump"))
    {
        std::fprintf(stderr, "make_quest: cannot write into %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %d levels\n", argv[1], structure.GetLevelCount());
    return 0;
}
