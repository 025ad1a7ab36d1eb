// make_quest <quest.xml> <out folder>: compiles a quest document into the quest structure dump
// "quest.bindump" and the quest scripts dump "quest_script.bindump" in the folder.
#include "core/Settings.h"
#include "core/TextConversion.h"
#include "quest/QuestScripts.h"
#include "quest/QuestStructure.h"

#include <cstdio>
#include <string>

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
    if (!structure.SaveTo(folder + "/quest.bindump") || !scripts.SaveTo(folder + "/quest_script.bindump"))
    {
        std::fprintf(stderr, "make_quest: cannot write into %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %d levels\n", argv[1], structure.GetLevelCount());
    return 0;
}
