/*
 * Checks a whole clip library image before any record in it is read. The image starts with a tag
 * word and an index count, followed by the index entries; each entry holds an id and the offset of
 * a clip record. CheckClipImage walks the index. CheckClipRecord bounds each clip record and walks
 * its object records up to the closing zero word. CheckObject checks each object record's size
 * against its fixed part, type data and point counts, and checks its names; CheckTypeData checks
 * the names specific to each type. The first fault stops the check and leaves its text in why.
 */
#include "anim/ClipDump.h"

#include "anim/ClipRecords.h"
#include "core/StringBlock.h"

#include <cstring>

namespace mv::misc::anim
{

namespace
{

using mv::core::CStringBlock;

// Reads through memcpy, so the word read makes no alignment assumption.
uint32_t ReadU32(const uint8_t* at)
{
    uint32_t value = 0;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

// A fixed string of the expected capacity, terminated within it.
bool IsName(const void* block, int capacity)
{
    // The capacity must equal the one the field expects, so a header claiming less room than the
    // field still fails.
    return CStringBlock::IsWellFormed(block, CStringBlock::kHeaderBytes + size_t(capacity), 1) &&
           CStringBlock::GetCapacity(block) == capacity;
}

bool Fail(std::string& why, const std::string& text)
{
    // Returns false, so checks can be written as `ok || Fail(...)` and still yield a single bool.
    why = text;
    return false;
}

bool CheckTypeData(const SClipObjectRecord& object, std::string& why)
{
    const uint8_t* data = object.TypeData();
    switch (object.m_Type)
    {
    case kObjectImage:
    case kObjectClip:
        return IsName(data, 88) || Fail(why, "bad object name reference");
    case kObjectParticle:
        return IsName(data, 88) || Fail(why, "bad particle name");
    case kObjectText:
    {
        const auto* text = reinterpret_cast<const STextData*>(data);
        return (IsName(&text->m_Font, 88) && IsName(&text->m_Background, 88) && IsName(&text->m_Text, 56)) ||
               Fail(why, "bad text object names");
    }
    default:
        // Path records carry no type names to check here.
        return true;
    }
}

// One object record at `offset` of a clip record of `recordSize` bytes (the closing word excluded).
bool CheckObject(const uint8_t* record, uint32_t offset, uint32_t end, std::string& why)
{
    // Callers keep offset below end, so the subtraction cannot wrap.
    if (end - offset < sizeof(SClipObjectRecord))
        return Fail(why, "object record past its clip");
    const auto* object = reinterpret_cast<const SClipObjectRecord*>(record + offset);
    // Relies on the object types running without gaps from kObjectPath to kObjectText.
    if (object->m_Type < kObjectPath || object->m_Type > kObjectText)
        return Fail(why, "unknown object type");
    // A size that is a multiple of 4 keeps the next record aligned, and a size within end - offset
    // keeps the record inside its clip.
    if (object->m_Size % 4 != 0 || object->m_Size > end - offset)
        return Fail(why, "object record size");
    if (object->m_Type == kObjectPath && object->m_Size < sizeof(SClipObjectRecord) + 4)
        return Fail(why, "path record size");
    // The sum is done in 64 bits, so large counts cannot wrap it into a size that seems to match.
    const uint64_t expected =
        uint64_t(sizeof(SClipObjectRecord)) + object->GetTypeDataSize() +
        uint64_t(sizeof(SKeypoint)) * object->m_KeypointCount +
        uint64_t(sizeof(SNamedPoint)) * (object->m_SoundPointCount + object->m_EventPointCount);
    if (expected != object->m_Size)
        return Fail(why, "object record size does not match its contents");
    if (!IsName(&object->m_Name, 88) || !IsName(&object->m_PathName, 88))
        return Fail(why, "bad object name");
    if (!CheckTypeData(*object, why))
        return false;
    const SNamedPoint* points = object->SoundPoints();
    // Sound and event points are checked as one run that starts at SoundPoints(), with the event
    // points taken to follow the sound points directly.
    for (uint32_t i = 0; i < uint32_t(object->m_SoundPointCount) + object->m_EventPointCount; ++i)
    {
        if (!IsName(&points[i].m_Name, 88))
            return Fail(why, "bad sound or event name");
    }
    return true;
}

bool CheckClipRecord(const uint8_t* image, size_t size, uint32_t offset, std::string& why)
{
    // offset > size is tested before size - offset, so the subtraction cannot wrap. The room
    // needed is the clip header plus its closing word.
    if (offset % 4 != 0 || offset > size || size - offset < sizeof(SClipRecord) + 4)
        return Fail(why, "clip offset outside the image");
    const auto* clip = reinterpret_cast<const SClipRecord*>(image + offset);
    if (clip->m_Size % 4 != 0 || clip->m_Size < sizeof(SClipRecord) + 4 || clip->m_Size > size - offset)
        return Fail(why, "clip record size");
    if (!IsName(&clip->m_Id, 88))
        return Fail(why, "bad clip id");
    const uint8_t* record = image + offset;
    // end is the offset of the closing zero word, so object records must fill the space before it
    // exactly.
    const uint32_t end = clip->m_Size - 4;
    uint32_t at = sizeof(SClipRecord);
    while (at < end)
    {
        // The first word of an object record is its size. A zero there would stop the walk from
        // moving on, so it counts as an early end.
        if (ReadU32(record + at) == 0)
            return Fail(why, "object records end early");
        if (!CheckObject(record, at, end, why))
            return false;
        // CheckObject has shown that this size is nonzero, fits before end and matches the
        // record's contents.
        at += ReadU32(record + at);
    }
    // The walk must land exactly on the closing word, and that word must be zero.
    if (at != end || ReadU32(record + end) != 0)
        return Fail(why, "clip record not closed");
    return true;
}

} // namespace

bool CheckClipImage(const uint8_t* data, size_t size, std::string& why)
{
    // Eight bytes: the tag word and the count word.
    if (size < 8)
        return Fail(why, "too short");
    if (ReadU32(data) != kClipDumpTag)
        return Fail(why, "wrong tag");
    // Widened to 64 bits, so count * sizeof cannot wrap below size.
    const uint64_t count = ReadU32(data + 4);
    if (8 + count * sizeof(SClipIndexEntry) > size)
        return Fail(why, "index larger than the image");
    const auto* index = reinterpret_cast<const SClipIndexEntry*>(data + 8);
    const uint64_t recordsStart = 8 + count * sizeof(SClipIndexEntry);
    for (uint64_t i = 0; i < count; ++i)
    {
        if (!IsName(&index[i].m_Id, 88))
            return Fail(why, "bad index name");
        // Equal neighbouring ids pass; only a descending pair fails.
        if (i > 0 && CStringBlock::CompareBlock(&index[i - 1].m_Id, &index[i].m_Id, 1) > 0)
            return Fail(why, "index not sorted");
        // Each clip record must start after the whole index.
        if (index[i].m_Offset < recordsStart)
            return Fail(why, "clip offset inside the index");
        if (!CheckClipRecord(data, size, index[i].m_Offset, why))
            return false;
    }
    return true;
}

} // namespace mv::misc::anim
