// make_quest <quest.xml> <out folder>: compiles a quest document into the quest structure dump
// "quest.bindump" and the quest scripts dump "quest_script.bindump" in the folder.
#include "core/Settings.h"
#include "core/TextConversion.h"
#include "game/shell/hud/NotepadPanel.h"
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

// The notes an add_note of the tree adds, each one a save can keep; the others are told, with
// their block and level.
bool KeepsNotesOf(const qe::SCommandNode& node, const char* path, const qe::SBlockRecord& block,
                  const qe::SLevelScriptRecord& level)
{
    bool keeps = true;
    for (const qe::SCommandNode& child : node.m_Children)
        keeps = KeepsNotesOf(child, path, block, level) && keeps;
    if (node.m_Kind != qe::kNodeCommand || !(node.m_Name == "add_note"))
        return keeps;
    const int id = game::CNotepadPanel::NoteIdOf(node.GetArgument(0));
    if (game::CNotepadPanel::IsNoteId(id))
        return keeps;
    std::fprintf(stderr,
                 "make_quest: %s: script block '%s' of level '%s' adds note %d, but a save keeps notes "
                 "0 to 127 only\n",
                 path, block.m_Id.CStr(), level.m_Id.CStr(), id);
    return false;
}

// A save keeps each note of the notepad in a byte: a quest that adds a note it cannot keep would
// leave the notepad without it, so the quest is refused.
bool KeepsNotes(const qe::CQuestScripts& scripts, const char* path)
{
    bool keeps = true;
    for (const qe::SLevelScriptRecord& level : scripts.GetLevels())
        for (const qe::SSceneScriptRecord& scene : level.m_Scenes)
            for (const qe::SBlockRecord& block : scene.m_Blocks)
            {
                for (const std::optional<qe::SCommandNode>* tree :
                     {&block.m_Commands, &block.m_Incorrect, &block.m_PostOpen})
                    if (*tree)
                        keeps = KeepsNotesOf(**tree, path, block, level) && keeps;
                for (const qe::SCommandSet& set : block.m_CommandSets)
                    if (set.m_Tree)
                        keeps = KeepsNotesOf(*set.m_Tree, path, block, level) && keeps;
            }
    return keeps;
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
    if (!KeepsNotes(scripts, argv[1]))
        return 1;
    if (!structure.SaveTo(folder + "/quest.bindump") || !scripts.SaveTo(folder + "/quest_script.bindump"))
    {
        std::fprintf(stderr, "make_quest: cannot write into %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %d levels\n", argv[1], structure.GetLevelCount());
    return 0;
}
