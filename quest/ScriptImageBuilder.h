#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

namespace mv::core
{
class CSettingsGroup;
}

namespace qe
{

class CByteWriter;

// Compiles the scripts of a quest document (the "scripts" of each scene's "scene_content") into the
// image that the scripts dump holds.
class CScriptImageBuilder
{
public:
    // False, with a log line, when the document has no "Structure", a level has two blocks whose
    // guids pack to the same value, or a record outgrows its 16-bit offsets.
    static bool Build(const mv::core::CSettingsGroup& document, std::vector<uint8_t>& image);

private:
    CScriptImageBuilder(const mv::core::CSettingsGroup& document, CByteWriter& writer);

    bool WriteLevel(const mv::core::CSettingsGroup& level);
    bool WriteScene(const mv::core::CSettingsGroup& scene, uint32_t& blocks);
    // The blocks of one kind; -1 on a fault.
    int WriteKind(const mv::core::CSettingsGroup* scripts, uint32_t kind);
    bool WriteBlock(const mv::core::CSettingsGroup& block, uint32_t kind);
    bool WriteBody(const mv::core::CSettingsGroup& block, uint32_t kind, size_t start);
    void WriteAction(const mv::core::CSettingsGroup& block);
    void WriteEnvironment(const mv::core::CSettingsGroup& block);
    void WriteAutoAction(const mv::core::CSettingsGroup& block);
    bool WriteSceneBlock(const mv::core::CSettingsGroup& block, size_t start);
    bool WriteMinigame(const mv::core::CSettingsGroup& block, size_t start);
    void WriteSceneEvent(const mv::core::CSettingsGroup& block);
    void WriteGroup(const mv::core::CSettingsGroup& block, bool cycle);
    void WriteOr(const mv::core::CSettingsGroup& block);
    void WriteCommandSets(const mv::core::CSettingsGroup& block);
    void WriteGuids(const mv::core::CSettingsGroup& list);
    // True when the element has a first child, whose tree was then written.
    bool WriteTree(const mv::core::CSettingsGroup& commands);
    void WriteNode(const mv::core::CSettingsGroup& node);

    const mv::core::CSettingsGroup& m_Document;
    CByteWriter& m_Writer;
    std::set<int64_t> m_BlockGuids;
};

} // namespace qe
