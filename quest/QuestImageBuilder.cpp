/*
 * Compiles the quest document's settings tree into the binary structure image that
 * CQuestImageReader reads back. Build writes the magic word and then one record per level. Each
 * level, scene and group record reserves zeroed count and size words, writes its contents, then
 * patches those words, since the sizes are known only once the body is written. Scenes take their
 * objects from the scene_content element with the same guid, and objects recurse through groups.
 * The two guid sets are state shared by these writers and reset per level.
 */
#include "quest/QuestImageBuilder.h"

#include "core/Color.h"
#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "core/TextConversion.h"
#include "quest/ByteWriter.h"
#include "quest/Guid.h"
#include "quest/QuestImageReader.h"
#include "quest/QuestRecords.h"
#include "quest/XmlChildren.h"

#include <cstdio>

namespace qe
{

namespace
{

using mv::core::CSettingsGroup;

mv::core::CLog& Log()
{
    return mv::core::CLog::Instance();
}

mv::core::CFixedString Text(const CSettingsGroup& element, const char* name)
{
    return mv::core::CFixedString(element.GetAttribute(name).c_str());
}

bool IsTrue(const CSettingsGroup& element, const char* name)
{
    return element.GetAttribute(name) == "true";
}

// "%f %f": components that are missing stay 0.
void WritePoint(CByteWriter& writer, const CSettingsGroup& element, const char* name)
{
    float x = 0.0f, y = 0.0f;
    std::sscanf(element.GetAttribute(name).c_str(), "%f %f", &x, &y);
    writer.WriteF32(x);
    writer.WriteF32(y);
}

void WriteInts(CByteWriter& writer, const CSettingsGroup& element, const char* name, int count)
{
    // Up to four values are parsed whatever count is; missing ones stay 0 and only the first count
    // are written, so "800 600" with count 2 writes 800 and 600.
    int values[4] = {0, 0, 0, 0};
    std::sscanf(element.GetAttribute(name).c_str(), "%i %i %i %i", &values[0], &values[1], &values[2],
                &values[3]);
    for (int i = 0; i < count; ++i)
        writer.WriteI32(values[i]);
}

void WriteColor(CByteWriter& writer, const CSettingsGroup& element)
{
    const mv::core::CColor color = mv::core::ReadColorAttribute(element, "color");
    // Each component is stored as a 16-bit word; the reader takes them back through int16_t.
    writer.WriteU16(static_cast<uint16_t>(color.r));
    writer.WriteU16(static_cast<uint16_t>(color.g));
    writer.WriteU16(static_cast<uint16_t>(color.b));
    writer.WriteU16(static_cast<uint16_t>(color.a));
}

// The default differs by caller: a clip without the attribute gets 1 and so runs, a video gets 0
// and neither autoplays nor loops.
int AnimationFlags(const CSettingsGroup& element, int absent)
{
    return element.HasAttribute("animation_flags") ? element.GetInt("animation_flags") : absent;
}

uint16_t RecordType(const CSettingsGroup& element)
{
    if (IsNamed(element, "group"))
        return kRecordGroup;
    if (IsNamed(element, "area"))
        return kRecordArea;
    if (IsNamed(element, "image"))
        return kRecordImage;
    if (IsNamed(element, "clip"))
        return kRecordClip;
    if (IsNamed(element, "video"))
        return kRecordVideo;
    // 0 marks an element name that is no object record; WriteObjects skips such elements.
    return 0;
}

} // namespace

CQuestImageBuilder::CQuestImageBuilder(const CSettingsGroup& document, CByteWriter& writer)
    : m_Document(document), m_Writer(writer)
{
}

bool CQuestImageBuilder::Build(const CSettingsGroup& document, std::vector<uint8_t>& image)
{
    // Cleared first and filled only on success, so a failed build leaves image empty.
    image.clear();
    const mv::core::SettingsGroupPtr structure = document.FindChild("Structure");
    if (!structure)
    {
        Log().Write("quest", 3, "quest document has no Structure element");
        return false;
    }
    CByteWriter writer;
    // The magic word is the only file header; levels follow back to back with no count, and the
    // reader reads them until the bytes run out.
    writer.WriteU32(CQuestImageReader::kMagic);
    CQuestImageBuilder builder(document, writer);
    for (const mv::core::SettingsGroupPtr& level : ChildrenOf(*structure))
    {
        if (!builder.WriteLevel(*level))
            return false;
    }
    image = std::move(writer.GetBytes());
    return true;
}

bool CQuestImageBuilder::WriteLevel(const CSettingsGroup& level)
{
    // Guids are checked for uniqueness only within a level, so the same guid may appear in two
    // levels.
    m_SceneGuids.clear();
    m_ObjectGuids.clear();
    const size_t start = m_Writer.GetPosition();
    m_Writer.WriteFixedString(Text(level, "id"));
    // The two zero words are the scene count and the level's byte size, patched below; the id
    // takes the first 96 bytes, which puts them at start + 96 and start + 100, matching the
    // reader's 104-byte level header.
    m_Writer.WriteU32(0);
    m_Writer.WriteU32(0);
    uint32_t scenes = 0;
    for (const mv::core::SettingsGroupPtr& child : ChildrenOf(level))
    {
        std::vector<mv::core::SettingsGroupPtr> members;
        if (IsNamed(*child, "scene"))
            members.push_back(child);
        else if (IsNamed(*child, "group"))
            members = ChildrenOf(*child);
        for (const mv::core::SettingsGroupPtr& scene : members)
        {
            if (!WriteScene(*scene))
                return false;
            ++scenes;
        }
    }
    m_Writer.PatchU32(start + 96, scenes);
    // The size covers the whole level record, its own 104-byte header included.
    m_Writer.PatchU32(start + 100, static_cast<uint32_t>(m_Writer.GetPosition() - start));
    return true;
}

bool CQuestImageBuilder::TakeGuid(std::set<int64_t>& taken, const CSettingsGroup& element, const char* what)
{
    // The guid string is packed first, so two different strings that pack to the same value also
    // count as a collision.
    if (taken.insert(PackGuid(element.GetAttribute("guid").c_str())).second)
        return true;
    Log().Write("quest", 3, "quest document: the %s guid '%s' collides with another of its level", what,
                element.GetAttribute("guid").c_str());
    return false;
}

bool CQuestImageBuilder::WriteScene(const CSettingsGroup& scene)
{
    if (!TakeGuid(m_SceneGuids, scene, "scene"))
        return false;
    const std::string& guid = scene.GetAttribute("guid");
    const size_t start = m_Writer.GetPosition();
    m_Writer.WriteFixedString(Text(scene, "id"));
    m_Writer.WriteI64(PackGuid(guid.c_str()));
    m_Writer.WriteU32(static_cast<uint32_t>(scene.GetInt("flags")));
    WriteInts(m_Writer, scene, "size", 2);
    WriteInts(m_Writer, scene, "work_area", 4);
    // Object count at start + 132, byte size at start + 136 and a reserved zero word close the
    // 144-byte scene header: 96 id, 8 guid, 4 flags, 8 size, 16 work area, 12 for these.
    m_Writer.WriteU32(0);
    m_Writer.WriteU32(0);
    m_Writer.WriteU32(0);
    // Objects come from the scene_content element elsewhere in the document whose guid equals the
    // scene's, not from the scene element itself.
    const mv::core::SettingsGroupPtr content =
        m_Document.FindChildByAttribute("scene_content", "guid", guid.c_str());
    int objects = 0;
    if (content)
        objects = WriteObjects(*content->GetChild("objects"));
    else
        Log().Write("quest", 2, "quest document: scene '%s' has no scene_content",
                    scene.GetAttribute("id").c_str());
    if (objects < 0)
        return false;
    m_Writer.PatchU32(start + 132, static_cast<uint32_t>(objects));
    m_Writer.PatchU32(start + 136, static_cast<uint32_t>(m_Writer.GetPosition() - start));
    return true;
}

int CQuestImageBuilder::WriteObjects(const CSettingsGroup& parent)
{
    int written = 0;
    for (const mv::core::SettingsGroupPtr& child : ChildrenOf(parent))
    {
        const uint16_t type = RecordType(*child);
        // Skipped elements are not counted, so the count patched into the parent matches the
        // records actually written.
        if (type == 0)
        {
            Log().Write("quest", 2, "quest document: object element '%s' skipped (id '%s')",
                        child->GetName().CStr(), child->GetAttribute("id").c_str());
            continue;
        }
        // -1 stops the walk at once and passes up through nested groups to WriteScene.
        if (!WriteObject(*child, type))
            return -1;
        ++written;
    }
    return written;
}

bool CQuestImageBuilder::WriteObject(const CSettingsGroup& object, uint16_t type)
{
    if (!TakeGuid(m_ObjectGuids, object, "object"))
        return false;
    // The fixed part of every object record, 216 bytes: 96-byte id and custom type, flags, a
    // reserved zero, the 8-byte guid, then the 8-byte hint header.
    m_Writer.WriteFixedString(Text(object, "id"));
    m_Writer.WriteFixedString(Text(object, "ctype"));
    m_Writer.WriteU32(static_cast<uint32_t>(object.GetInt("object_flags")));
    m_Writer.WriteU32(0);
    m_Writer.WriteI64(PackGuid(object.GetAttribute("guid").c_str()));
    WriteHint(object);
    switch (type)
    {
    case kRecordImage:
        WriteImage(object);
        return true;
    case kRecordClip:
        WriteClip(object);
        return true;
    case kRecordVideo:
        WriteVideo(object);
        return true;
    case kRecordArea:
        WriteArea(object);
        return true;
    // Only the group code remains here, since WriteObjects passes only codes 1 to 5; a group fails
    // when a guid below it collides.
    default:
        return WriteGroup(object);
    }
}

void CQuestImageBuilder::WriteHint(const CSettingsGroup& object)
{
    const std::string hint = mv::core::Utf8ToAnsi(object.GetAttribute("hint"));
    // A non-empty hint is padded to the next multiple of 4 strictly above its length, so at least
    // one zero byte ends it: 5 bytes give a block of 8, 8 bytes a block of 12; an empty hint has
    // no block.
    const size_t blockSize = hint.empty() ? 0 : (hint.size() & ~size_t(3)) + 4;
    m_Writer.WriteU16(static_cast<uint16_t>(blockSize));
    // The record type word sits in the hint header, which is where the reader takes the object's
    // type from.
    m_Writer.WriteU16(RecordType(object));
    m_Writer.WriteU32(0);
    m_Writer.WriteBytes(hint.data(), hint.size());
    m_Writer.WriteZeros(blockSize - hint.size());
}

void CQuestImageBuilder::WriteImage(const CSettingsGroup& object)
{
    m_Writer.WriteFixedString(Text(object, "image_id"));
    WriteColor(m_Writer, object);
    WritePoint(m_Writer, object, "offset");
    WritePoint(m_Writer, object, "size");
    m_Writer.WriteF32(object.GetFloat("angle"));
    m_Writer.WriteU8(IsTrue(object, "flip_h"));
    m_Writer.WriteU8(IsTrue(object, "flip_v"));
    // Padding brings the image parameters to 128 bytes: 96 + 8 + 8 + 8 + 4 + 1 + 1 + 2.
    m_Writer.WriteZeros(2);
}

void CQuestImageBuilder::WriteClip(const CSettingsGroup& object)
{
    m_Writer.WriteFixedString(Text(object, "clip_id"));
    WriteColor(m_Writer, object);
    WritePoint(m_Writer, object, "offset");
    WritePoint(m_Writer, object, "size");
    m_Writer.WriteF32(object.GetFloat("angle"));
    m_Writer.WriteU8(IsTrue(object, "use_alpha"));
    // Bit 0 of the animation flags, 1 when the attribute is absent, is read back as the clip's
    // running flag.
    m_Writer.WriteU8(AnimationFlags(object, 1) & 1);
    m_Writer.WriteU8(IsTrue(object, "flip_h"));
    m_Writer.WriteU8(IsTrue(object, "flip_v"));
}

void CQuestImageBuilder::WriteVideo(const CSettingsGroup& object)
{
    m_Writer.WriteFixedString(Text(object, "video_id"));
    m_Writer.WriteFixedString(Text(object, "alpha_video_id"));
    WriteColor(m_Writer, object);
    WritePoint(m_Writer, object, "offset");
    WritePoint(m_Writer, object, "size");
    const int flags = AnimationFlags(object, 0);
    // Bit 0 is read back as autoplay and bit 1 as loop.
    m_Writer.WriteU8((flags & 1) != 0);
    m_Writer.WriteU8((flags & 2) != 0);
    m_Writer.WriteZeros(2);
    m_Writer.WriteF32(object.GetFloat("angle"));
    m_Writer.WriteU8(IsTrue(object, "flip_h"));
    m_Writer.WriteU8(IsTrue(object, "flip_v"));
    m_Writer.WriteZeros(2);
}

void CQuestImageBuilder::WriteArea(const CSettingsGroup& object)
{
    WritePoint(m_Writer, object, "offset");
    WritePoint(m_Writer, object, "size");
    m_Writer.WriteF32(object.GetFloat("angle"));
    std::vector<mv::core::SettingsGroupPtr> points;
    for (const mv::core::SettingsGroupPtr& child : ChildrenOf(object))
    {
        if (IsNamed(*child, "point"))
            points.push_back(child);
    }
    // Only point children count, other children of an area are ignored; the count is followed by 8
    // bytes per point.
    m_Writer.WriteU32(static_cast<uint32_t>(points.size()));
    for (const mv::core::SettingsGroupPtr& point : points)
        WritePoint(m_Writer, *point, "offset");
}

bool CQuestImageBuilder::WriteGroup(const CSettingsGroup& object)
{
    const size_t start = m_Writer.GetPosition();
    // Zeroed byte size and child count, patched after the children; the size covers these 8 bytes
    // too, which the reader subtracts.
    m_Writer.WriteU32(0);
    m_Writer.WriteU32(0);
    const int children = WriteObjects(object);
    if (children < 0)
        return false;
    m_Writer.PatchU32(start, static_cast<uint32_t>(m_Writer.GetPosition() - start));
    m_Writer.PatchU32(start + 4, static_cast<uint32_t>(children));
    return true;
}

} // namespace qe
