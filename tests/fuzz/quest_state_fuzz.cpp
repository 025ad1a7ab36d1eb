#include "core/MessageBox.h"
#include "core/Settings.h"
#include "quest/Level.h"
#include "quest/QuestScripts.h"
#include "quest/QuestStructure.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{

// One scene holding an area and a group, with an action, an auto action and an or block.
const char* const kQuest =
    R"(<?xml version="1.0"?><quest><Structure><level id="L"><scene id="s" guid="S" flags="1"/></level></Structure>
  <scene_content guid="S"><objects><area id="a" guid="a"/><group id="g" guid="g"><area id="b" guid="b"/></group></objects>
  <scripts><action_block guid="A" id="act" object="a"/>
    <auto_action_block guid="U" id="auto"><unblock_inputs><i guid="A"/></unblock_inputs></auto_action_block>
    <or_block guid="O" id="or"><inputs><i guid="U"/></inputs></or_block></scripts></scene_content></quest>)";

qe::CLevel* Level()
{
    static std::unique_ptr<qe::CLevel> level = []
    {
        mv::diag::SetQuietMode(true);
        mv::core::CSettings document;
        document.LoadXmlText(kQuest);
        qe::CQuestStructure::Instance().BuildFromXml(*document.GetFirstChildOrEmpty());
        qe::CQuestScripts::Instance().BuildFromXml(*document.GetFirstChildOrEmpty());
        return qe::CQuestStructure::Instance().CreateLevel("L", nullptr, nullptr);
    }();
    return level.get();
}

} // namespace

// A level's state loaded from any bytes: a refusal or a load, never a read past the bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size <= 0xFFFFFFFFu)
        Level()->LoadState(data, static_cast<uint32_t>(size));
    return 0;
}
