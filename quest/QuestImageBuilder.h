#pragma once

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

// Compiles the quest structure of a quest document (the element holding "Structure" and the
// "scene_content" elements) into the image that the structure dump holds.
class CQuestImageBuilder
{
public:
    // False, with a log line, when the document has no "Structure" or a level has two scenes or
    // two objects whose guids pack to the same value.
    static bool Build(const mv::core::CSettingsGroup& document, std::vector<uint8_t>& image);

private:
    explicit CQuestImageBuilder(const mv::core::CSettingsGroup& document, CByteWriter& writer);

    bool WriteLevel(const mv::core::CSettingsGroup& level);
    bool WriteScene(const mv::core::CSettingsGroup& scene);
    // The objects written (unknown elements are skipped); -1 on a guid collision.
    int WriteObjects(const mv::core::CSettingsGroup& parent);
    bool WriteObject(const mv::core::CSettingsGroup& object, uint16_t type);
    void WriteHint(const mv::core::CSettingsGroup& object);
    void WriteImage(const mv::core::CSettingsGroup& object);
    void WriteClip(const mv::core::CSettingsGroup& object);
    void WriteVideo(const mv::core::CSettingsGroup& object);
    void WriteArea(const mv::core::CSettingsGroup& object);
    bool WriteGroup(const mv::core::CSettingsGroup& object);
    bool TakeGuid(std::set<int64_t>& taken, const mv::core::CSettingsGroup& element, const char* what);

    const mv::core::CSettingsGroup& m_Document;
    CByteWriter& m_Writer;
    std::set<int64_t> m_SceneGuids;
    std::set<int64_t> m_ObjectGuids;
};

} // namespace qe
