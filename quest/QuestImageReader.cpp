/*
 * Parses the binary quest structure image into level, scene and object records in the layout that
 * CQuestImageBuilder writes. Each level, scene and group carries its own byte size: the reader
 * takes exactly that many bytes into a sub-reader, reads the declared count of children from it
 * and requires nothing left over, so a size and its contents must agree. Counts are checked
 * against the bytes available before any vector is resized and group nesting is bounded. Any
 * damage logs its position and leaves the result empty.
 */
#include "quest/QuestImageReader.h"

#include "core/Log.h"
#include "quest/ByteReader.h"

namespace qe
{

namespace
{

// A level header is a 96-byte id plus scene count and byte size; a scene header adds guid, flags,
// size, work area, object count, byte size and a reserved word to its id.
constexpr size_t kLevelHeader = 104;
constexpr size_t kSceneHeader = 144;
// Groups nest no deeper than this; a deeper image is taken as damaged.
constexpr int kMaxGroupDepth = 32;

bool Fault(const char* what, size_t position)
{
    mv::core::CLog::Instance().Write("quest", 3, "quest image refused: %s at byte %zu", what, position);
    return false;
}

mv::core::CColor ReadColor(CByteReader& reader)
{
    mv::core::CColor color;
    color.r = static_cast<int16_t>(reader.ReadU16());
    color.g = static_cast<int16_t>(reader.ReadU16());
    color.b = static_cast<int16_t>(reader.ReadU16());
    color.a = static_cast<int16_t>(reader.ReadU16());
    return color;
}

mv::core::CPointF ReadPoint(CByteReader& reader)
{
    // x is read into a local first: the order in which a constructor call's arguments are
    // evaluated is unspecified, so reading both inside the call could swap them.
    const float x = reader.ReadF32();
    return mv::core::CPointF(x, reader.ReadF32());
}

void ReadImage(CByteReader& reader, SImageParams& image)
{
    image.m_ImageId = reader.ReadFixedString();
    image.m_Color = ReadColor(reader);
    image.m_Offset = ReadPoint(reader);
    image.m_Size = ReadPoint(reader);
    image.m_Angle = reader.ReadF32();
    image.m_FlipH = reader.ReadU8() != 0;
    image.m_FlipV = reader.ReadU8() != 0;
    reader.Skip(2);
}

void ReadClip(CByteReader& reader, SClipParams& clip)
{
    clip.m_ClipId = reader.ReadFixedString();
    clip.m_Color = ReadColor(reader);
    clip.m_Offset = ReadPoint(reader);
    clip.m_Size = ReadPoint(reader);
    clip.m_Angle = reader.ReadF32();
    clip.m_UseAlpha = reader.ReadU8() != 0;
    clip.m_Running = reader.ReadU8() != 0;
    clip.m_FlipH = reader.ReadU8() != 0;
    clip.m_FlipV = reader.ReadU8() != 0;
}

void ReadVideo(CByteReader& reader, SVideoParams& video)
{
    video.m_VideoId = reader.ReadFixedString();
    video.m_AlphaVideoId = reader.ReadFixedString();
    video.m_Color = ReadColor(reader);
    video.m_Offset = ReadPoint(reader);
    video.m_Size = ReadPoint(reader);
    video.m_Autoplay = reader.ReadU8() != 0;
    video.m_Loop = reader.ReadU8() != 0;
    reader.Skip(2);
    video.m_Angle = reader.ReadF32();
    video.m_FlipH = reader.ReadU8() != 0;
    video.m_FlipV = reader.ReadU8() != 0;
    reader.Skip(2);
}

} // namespace

bool CQuestImageReader::Read(const uint8_t* data, size_t size, std::vector<SLevelRecord>& levels)
{
    levels.clear();
    CByteReader reader(data, size);
    // IsFailed catches data shorter than four bytes, where no magic word could be read.
    if (reader.ReadU32() != kMagic || reader.IsFailed())
        return Fault("wrong magic word", 0);
    // Levels have no count, so reading goes on until the bytes run out; a damaged level also drops
    // the levels already read.
    while (reader.GetRemaining() > 0)
    {
        SLevelRecord level;
        if (!ReadLevel(reader, level))
        {
            levels.clear();
            return false;
        }
        levels.push_back(std::move(level));
    }
    return true;
}

bool CQuestImageReader::ReadLevel(CByteReader& reader, SLevelRecord& level)
{
    const size_t start = reader.GetPosition();
    level.m_Id = reader.ReadFixedString();
    const uint32_t sceneCount = reader.ReadU32();
    const uint32_t size = reader.ReadU32();
    // The size includes the 104-byte header; testing size < kLevelHeader first keeps the
    // subtraction from wrapping, and the body must fit in what remains.
    if (reader.IsFailed() || size < kLevelHeader || size - kLevelHeader > reader.GetRemaining())
        return Fault("bad level header", start);
    // Take moves past the body and the sub-reader confines scene reads to it, so a damaged scene
    // cannot read into the next level.
    CByteReader body(reader.Take(size - kLevelHeader), size - kLevelHeader);
    // Each scene takes at least its 144-byte header, so a count that cannot fit is refused before
    // resize allocates for it.
    if (sceneCount > body.GetSize() / kSceneHeader)
        return Fault("level scene count beyond its size", start);
    level.m_Scenes.resize(sceneCount);
    for (SSceneRecord& scene : level.m_Scenes)
    {
        if (!ReadScene(body, scene))
            return false;
    }
    // Scenes must fill the body exactly; bytes left over mean the size and count disagree.
    if (body.GetRemaining() != 0)
        return Fault("level size does not match its scenes", start);
    return true;
}

bool CQuestImageReader::ReadScene(CByteReader& reader, SSceneRecord& scene)
{
    const size_t start = reader.GetPosition();
    scene.m_Id = reader.ReadFixedString();
    scene.m_Guid = reader.ReadI64();
    scene.m_Flags = reader.ReadU32();
    scene.m_Size.x = reader.ReadI32();
    scene.m_Size.y = reader.ReadI32();
    scene.m_WorkArea.x = reader.ReadI32();
    scene.m_WorkArea.y = reader.ReadI32();
    scene.m_WorkArea.width = reader.ReadI32();
    scene.m_WorkArea.height = reader.ReadI32();
    const uint32_t objectCount = reader.ReadU32();
    const uint32_t size = reader.ReadU32();
    reader.Skip(4);
    if (reader.IsFailed() || size < kSceneHeader || size - kSceneHeader > reader.GetRemaining())
        return Fault("bad scene header", start);
    CByteReader body(reader.Take(size - kSceneHeader), size - kSceneHeader);
    // 216 bytes is the fixed part of an object record (two 96-byte strings, flags, reserved word,
    // guid and 8-byte hint header), the least any object takes.
    if (objectCount > body.GetSize() / 216)
        return Fault("scene object count beyond its size", start);
    scene.m_Objects.resize(objectCount);
    for (SObjectRecord& object : scene.m_Objects)
    {
        if (!ReadObject(body, object, 0))
            return Fault("damaged object record", start + kSceneHeader + body.GetPosition());
    }
    if (body.GetRemaining() != 0)
        return Fault("scene size does not match its objects", start);
    return true;
}

bool CQuestImageReader::ReadObject(CByteReader& reader, SObjectRecord& object, int depth)
{
    object.m_Id = reader.ReadFixedString();
    object.m_CType = reader.ReadFixedString();
    object.m_ObjectFlags = reader.ReadU32();
    reader.Skip(4);
    object.m_Guid = reader.ReadI64();
    const uint16_t hintSize = reader.ReadU16();
    object.m_Type = reader.ReadU16();
    reader.Skip(4);
    // The builder pads hint blocks to a multiple of 4, so any other size is taken as damage.
    if (reader.IsFailed() || hintSize % 4 != 0)
        return false;
    const uint8_t* hint = reader.Take(hintSize);
    if (hintSize > 0)
    {
        // A null block or a last byte that is not zero refuses the record; the zero keeps the char
        // pointer assignment inside the block.
        if (!hint || hint[hintSize - 1] != 0)
            return false;
        object.m_Hint = reinterpret_cast<const char*>(hint);
    }
    return ReadParams(reader, object, depth);
}

bool CQuestImageReader::ReadParams(CByteReader& reader, SObjectRecord& object, int depth)
{
    // The type word came from the hint header; an unknown code, 0 included, refuses the object.
    switch (object.m_Type)
    {
    case kRecordImage:
        ReadImage(reader, object.m_Image);
        break;
    case kRecordClip:
        ReadClip(reader, object.m_Clip);
        break;
    case kRecordVideo:
        ReadVideo(reader, object.m_Video);
        break;
    case kRecordArea:
        return ReadArea(reader, object.m_Area);
    case kRecordGroup:
        return ReadGroup(reader, object, depth);
    default:
        return false;
    }
    // The fixed-layout readers do not check as they go; this one IsFailed test catches a short
    // read anywhere among them.
    return !reader.IsFailed();
}

bool CQuestImageReader::ReadArea(CByteReader& reader, SAreaParams& area)
{
    area.m_Offset = ReadPoint(reader);
    area.m_Size = ReadPoint(reader);
    area.m_Angle = reader.ReadF32();
    const uint32_t count = reader.ReadU32();
    // Each point is two floats, 8 bytes, so a count beyond remaining / 8 cannot fit.
    if (reader.IsFailed() || count > reader.GetRemaining() / 8)
        return false;
    area.m_Points.resize(count);
    for (mv::core::CPointF& point : area.m_Points)
        point = ReadPoint(reader);
    return !reader.IsFailed();
}

bool CQuestImageReader::ReadGroup(CByteReader& reader, SObjectRecord& object, int depth)
{
    const uint32_t size = reader.ReadU32();
    const uint32_t count = reader.ReadU32();
    // depth is 0 for a scene's top objects and rises by one per group, so groups may sit at depths
    // 0 to 31; the 8 is the size and count words themselves, tested first so the subtraction
    // cannot wrap.
    if (reader.IsFailed() || depth >= kMaxGroupDepth || size < 8 || size - 8 > reader.GetRemaining())
        return false;
    CByteReader body(reader.Take(size - 8), size - 8);
    // The same lower bound of 216 bytes per child object as in ReadScene.
    if (count > body.GetSize() / 216)
        return false;
    object.m_Children.resize(count);
    for (SObjectRecord& child : object.m_Children)
    {
        if (!ReadObject(body, child, depth + 1))
            return false;
    }
    return body.GetRemaining() == 0;
}

} // namespace qe
