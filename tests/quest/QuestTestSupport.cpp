#include "tests/quest/QuestTestSupport.h"

#include "core/Settings.h"
#include "core/TimeSystem.h"
#include "quest/QuestScripts.h"
#include "quest/QuestStructure.h"
#include "quest/ScriptRecords.h"
#include "quest/scripts/CommandBase.h"
#include "quest/scripts/CommandFactory.h"

namespace questtest
{

namespace
{

// Shared by every CStepClock, so readings only grow across tests and each clock starts later than
// any earlier one.
double g_Now = 2.0e7;

class COpenSceneStandIn : public qe::scripts::CCommandBase
{
public:
    // Records the first argument and finishes inside the constructor, so the command is already
    // done before its first Update.
    COpenSceneStandIn(const qe::SCommandNode& node, qe::CScene* scene, void* host) : CCommandBase(scene, host)
    {
        OpenedScenes().push_back(node.GetArgument(0));
        Finish();
    }
    void Update() override {}
};

std::unique_ptr<qe::scripts::CCommandBase> MakeOpenScene(const qe::SCommandNode& node, qe::CScene* scene,
                                                         void* host)
{
    return std::make_unique<COpenSceneStandIn>(node, scene, host);
}

} // namespace

bool LoadQuest(const std::string& xml)
{
    mv::core::CSettings document;
    if (!document.LoadXmlText(xml))
        return false;
    const mv::core::CSettingsGroup& quest = *document.GetFirstChildOrEmpty();
    // Both builders run before their results are combined, so the scripts are compiled even when
    // the structure refuses the document.
    const bool structure = qe::CQuestStructure::Instance().BuildFromXml(quest);
    const bool scripts = qe::CQuestScripts::Instance().BuildFromXml(quest);
    return structure && scripts;
}

std::string QuestXml(const std::string& levels, const std::string& contents)
{
    return "<?xml version=\"1.0\"?><quest><Structure>" + levels + "</Structure>" + contents + "</quest>";
}

std::string SmallQuestXml()
{
    const std::string levels = R"(<level id="L1">
          <scene id="hall" guid="H" flags="1" size="1366 768" work_area="0 0 1366 768"/>
          <scene id="box" guid="B" flags="2" size="400 300" work_area="0 0 400 300"/>
        </level>)";
    const std::string hall = R"(<scene_content guid="H"><objects>
          <image id="picture" guid="P1" image_id="no_such_texture" offset="600 300" size="100 100"/>
          <area id="door" guid="D1"><point offset="100 100"/><point offset="200 100"/><point offset="200 200"/><point offset="100 200"/></area>
          <area id="lock" guid="L1"><point offset="300 100"/><point offset="400 100"/><point offset="400 200"/><point offset="300 200"/></area>
          <area id="boxarea" guid="X1"><point offset="500 500"/><point offset="600 500"/><point offset="600 600"/><point offset="500 600"/></area>
        </objects><scripts>
          <action_block guid="A1" id="use_key" object="lock" active_object="key">
            <correct_commands><sequence><hide p1="picture"/><sleep p1="100"/></sequence></correct_commands>
          </action_block>
          <auto_action_block guid="A2" id="after_key">
            <commands><show p1="picture"/></commands>
            <unblock_inputs><input guid="A1"/></unblock_inputs>
          </auto_action_block>
          <scene_block guid="S1" id="to_box" object="boxarea" scene="box"/>
        </scripts></scene_content>)";
    const std::string box = R"(<scene_content guid="B"><objects>
          <area id="item" guid="I1"><point offset="10 10"/><point offset="50 10"/><point offset="50 50"/></area>
        </objects><scripts/></scene_content>)";
    return QuestXml(levels, hall + box);
}

CStepClock::CStepClock()
{
    mv::core::CTimeSystem& time = mv::core::CTimeSystem::Instance();
    // Starts 1000 ms past the last reading, pauses and resumes at that same time, then updates at
    // it, so the clock is running at g_Now.
    g_Now += 1000.0;
    time.PauseAt(true, g_Now);
    time.PauseAt(false, g_Now);
    time.UpdateAt(g_Now);
}

void CStepClock::Step(double ms)
{
    // Advances the shared reading before updating at the new value, so consecutive steps add up
    // exactly.
    mv::core::CTimeSystem::Instance().UpdateAt(g_Now += ms);
}

std::vector<std::string>& OpenedScenes()
{
    // A function-local static that nothing here clears, so a test reading it also sees entries
    // left by earlier tests.
    static std::vector<std::string> scenes;
    return scenes;
}

void RegisterOpenScene()
{
    qe::scripts::CCommandFactory::Instance().Register("open_scene", MakeOpenScene);
}

} // namespace questtest
