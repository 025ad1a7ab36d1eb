/*
 * Turns the core XML parser's callbacks into clip records inside one work area, and stores each
 * finished clip in the caller's map under its id. Parse resets the state and passes this builder
 * to static callbacks, which forward element starts, ends and attributes to member functions. A
 * "Clip" start zeroes the work area and opens the record. Each object is built at the end of the
 * committed bytes, its children are appended to it, and its end element adds the object's size to
 * the clip's. Attributes go to whichever part of the record the current state selects. The clip's
 * end appends a zero closing word and copies the record out, unless the clip was dropped.
 */
#include "anim/ClipXmlBuilder.h"

#include "anim/ClipRecords.h"
#include "anim/ValueText.h"
#include "core/Log.h"
#include "core/MessageBox.h"
#include "core/TextConversion.h"
#include "core/XmlReader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace mv::misc::anim
{

using mv::core::CFixedString;

namespace
{

constexpr const char* kChannel = "anim";
// Longer attribute values are cut to 1023 bytes so that they fit this buffer with their
// terminator.
constexpr size_t kValueCapacity = 1024;
// Child counts are single bytes in the object record, so 255 is the most that each kind can hold.
constexpr int kMaxChildren = 255;

// The values index the four-entry tables and arrays in StartChild, so they must stay 0 to 3.
enum EChild
{
    kKeypoint = 0,
    kSoundPoint = 1,
    kEventPoint = 2,
    kPathPoint = 3
};

struct SObjectKind
{
    const char* element;
    uint32_t type;
    uint32_t size;
};

// The element of each object kind and the size of its new record (fixed part and empty type data).
const SObjectKind kKinds[] = {{"path", kObjectPath, 280},
                              {"image", kObjectImage, 372},
                              {"particle", kObjectParticle, 380},
                              {"clip", kObjectClip, 372},
                              {"text", kObjectText, 576}};

// Matches the element name against the five kinds in turn. It returns null for any other element,
// which is how children and unknown elements are told apart from objects.
const SObjectKind* FindKind(const char* name, size_t length)
{
    for (const SObjectKind& kind : kKinds)
    {
        if (NameIs(name, length, kind.element))
            return &kind;
    }
    return nullptr;
}

// Refreshes the stored hash after each assignment, so that the name and its hash agree in the
// record.
template <int Capacity> void SetName(mv::core::CFixedStringOf<Capacity>& name, const char* text)
{
    name = text;
    name.UpdateHash();
}

// Fixed strings in zeroed memory get their capacity before use.
template <int Capacity> void InitName(mv::core::CFixedStringOf<Capacity>& name)
{
    // Runs the constructor in place without destroying anything first, because the memory holds
    // only the zeros written by StartClip.
    new (&name) mv::core::CFixedStringOf<Capacity>();
}

} // namespace

// The work area is held as 32-bit words, so the records cast onto it start 4-byte aligned.
// kMaxClipRecordSize / 4 words cover the largest record.
CClipXmlBuilder::CClipXmlBuilder(ClipRecordMap& clips)
    : m_Clips(clips), m_Work(std::make_unique<uint32_t[]>(kMaxClipRecordSize / 4))
{
}

CClipXmlBuilder::~CClipXmlBuilder() = default;

// m_Dropped and m_Ignoring are not reset here, because StartClip and every element start reset
// them before they are read.
void CClipXmlBuilder::Parse(const char* text, size_t size)
{
    m_InClip = false;
    m_Object = 0;
    m_Child = 0;
    mv::core::CXmlParser::Parse(text, size, this, &OnElementStart, &OnAttribute, nullptr, &OnElementEnd,
                                nullptr);
}

// Offsets are bytes from the start of the work area, and offset 0 is the clip record itself.
uint8_t* CClipXmlBuilder::At(uint32_t offset) const
{
    return reinterpret_cast<uint8_t*>(m_Work.get()) + offset;
}

SClipRecord* CClipXmlBuilder::Clip() const
{
    return reinterpret_cast<SClipRecord*>(m_Work.get());
}

SClipObjectRecord* CClipXmlBuilder::Object() const
{
    return reinterpret_cast<SClipObjectRecord*>(At(m_Object));
}

void CClipXmlBuilder::OnElementStart(void* user, mv::core::SXmlElement* elements, int depth)
{
    static_cast<CClipXmlBuilder*>(user)->StartElement(elements[depth].m_Name, elements[depth].m_NameLength,
                                                      depth, elements);
}

void CClipXmlBuilder::OnElementEnd(void* user, mv::core::SXmlElement* elements, int depth)
{
    static_cast<CClipXmlBuilder*>(user)->EndElement(elements[depth].m_Name, elements[depth].m_NameLength,
                                                    depth);
}

void CClipXmlBuilder::OnAttribute(void* user, mv::core::SXmlElement* elements, int depth, const char* name,
                                  size_t nameLength, const char* value, size_t valueLength, bool utf8)
{
    // A 2000-byte value arrives at Attribute as its first 1023 bytes, followed by a terminator.
    char buffer[kValueCapacity];
    const size_t length = std::min(valueLength, kValueCapacity - 1);
    std::memcpy(buffer, value, length);
    buffer[length] = '\0';
    static_cast<CClipXmlBuilder*>(user)->Attribute(elements[depth].m_Name, elements[depth].m_NameLength, name,
                                                   nameLength, buffer, utf8);
}

void CClipXmlBuilder::StartElement(const char* name, size_t length, int depth,
                                   const mv::core::SXmlElement* elements)
{
    // Every element start ends the refusal of the previous element, so only the refused element's
    // own attributes are dropped.
    m_Ignoring = false;
    if (NameIs(name, length, "Clip"))
    {
        StartClip();
        return;
    }
    // After a drop, every element up to the next Clip start is skipped.
    if (!m_InClip || m_Dropped)
        return;
    const SObjectKind* kind = FindKind(name, length);
    if (kind != nullptr)
    {
        // A path is an object only directly below the root; deeper "path" elements are not read.
        if (kind->type == kObjectPath &&
            (depth != 1 || NameIs(elements[0].m_Name, elements[0].m_NameLength, "path")))
            return;
        // The object's depth is kept, so that only its matching end element commits it and only
        // deeper elements become its children.
        StartObject(kind->type, depth);
    }
    else if (NameIs(name, length, "kp"))
        StartChild(kKeypoint, depth);
    else if (NameIs(name, length, "sd"))
        StartChild(kSoundPoint, depth);
    else if (NameIs(name, length, "kpid"))
        StartChild(kEventPoint, depth);
    else if (NameIs(name, length, "p"))
        StartChild(kPathPoint, depth);
}

// A second Clip start before an end discards the unfinished clip, because the work area is zeroed
// again.
void CClipXmlBuilder::StartClip()
{
    std::memset(m_Work.get(), 0, kMaxClipRecordSize);
    SClipRecord* clip = Clip();
    InitName(clip->m_Id);
    // Objects are placed right after the clip header, so every object offset is nonzero and 0 can
    // mean "none".
    clip->m_Size = sizeof(SClipRecord);
    m_InClip = true;
    m_Dropped = false;
    m_Object = 0;
    m_ObjectDepth = -1;
    m_Child = 0;
    m_ChildKind = -1;
}

// Counts the committed clip bytes plus the open object. For example, with 600 committed and an
// object of 372, adding 48 needs 600 + 372 + 48 + 4 = 1024 bytes within kMaxClipRecordSize. The
// sum is taken in 64 bits.
bool CClipXmlBuilder::Fits(uint32_t bytes) const
{
    const uint64_t used = uint64_t(Clip()->m_Size) + (m_Object != 0 ? Object()->m_Size : 0);
    return used + bytes + 4 <= kMaxClipRecordSize;
}

// The clip's bytes stay in the work area but are never copied out, because EndClip returns early
// for a dropped clip.
void CClipXmlBuilder::Drop(const char* why)
{
    mv::core::CLog::Instance().Write(kChannel, 3, "Clip '%s' dropped: %s", Clip()->m_Id.CStr(), why);
    m_Dropped = true;
    m_Object = 0;
    m_Child = 0;
}

void CClipXmlBuilder::StartObject(uint32_t type, int depth)
{
    // Only one object can be open at a time. A nested object is skipped, and m_Ignoring keeps its
    // attributes from landing on the outer object.
    if (m_Object != 0)
    {
        mv::core::CLog::Instance().Write(kChannel, 2, "Clip '%s': an object inside an object is ignored",
                                         Clip()->m_Id.CStr());
        m_Ignoring = true;
        return;
    }
    // Takes the entry at type minus one, so each kind's entry in kKinds must sit at that index.
    const SObjectKind& kind = kKinds[type - 1];
    if (!Fits(kind.size))
    {
        Drop("larger than the work area");
        return;
    }
    // The object starts at the end of the committed bytes. Its size joins the clip's only at its
    // end element, so a dropped or unclosed object leaves the clip's size unchanged.
    m_Object = Clip()->m_Size;
    m_ObjectDepth = depth;
    SClipObjectRecord* object = Object();
    InitName(object->m_Name);
    InitName(object->m_PathName);
    object->m_Color = mv::core::CColor();
    object->m_Size = kind.size;
    object->m_Type = type;
    // Image, clip and particle kinds treat the start of their type data as a fixed string, which
    // must be constructed before SetName writes it.
    uint8_t* data = object->TypeData();
    if (type == kObjectImage || type == kObjectClip || type == kObjectParticle)
        InitName(*reinterpret_cast<CFixedString*>(data));
    if (type == kObjectText)
    {
        auto* text = reinterpret_cast<STextData*>(data);
        InitName(text->m_Font);
        InitName(text->m_Background);
        InitName(text->m_Text);
        text->m_BackgroundColor = mv::core::CColor();
    }
}

void CClipXmlBuilder::StartChild(int kind, int depth)
{
    static const char* const kTooMany[] = {
        "ClipsLoader - clip can't have more than 255 keypoints, aborting",
        "ClipsLoader - clip can't have more than 255 soundpoints, aborting",
        "ClipsLoader - clip can't have more than 255 soundpoints, aborting",
        "ClipsLoader - path can't have more than 255 points, aborting"};
    static const uint32_t kSizes[] = {sizeof(SKeypoint), sizeof(SNamedPoint), sizeof(SNamedPoint),
                                      sizeof(SPathPoint)};
    // Children outside an open object, or not deeper than it, are passed over without a log line.
    if (m_Object == 0 || depth <= m_ObjectDepth)
        return;
    SClipObjectRecord* object = Object();
    // For a path, the count of points is the second byte of the type data; KindAttribute writes
    // the closed flag into the first.
    uint8_t* pathCount = object->TypeData() + 1;
    // The arrays follow each other in the record: a child after a child of a later kind would be
    // written over that later array.
    const uint32_t later[] = {
        uint32_t(object->m_SoundPointCount) + object->m_EventPointCount, object->m_EventPointCount, 0,
        uint32_t(object->m_KeypointCount) + object->m_SoundPointCount + object->m_EventPointCount};
    // The array order is path points, keypoints, sound points, event points. A "kp" after an "sd"
    // finds later[0] = 1 and is refused, while an "sd" after a "kp" finds later[1] = 0 and is
    // accepted.
    if ((kind == kPathPoint && object->m_Type != kObjectPath) || later[kind] != 0)
    {
        mv::core::CLog::Instance().Write(kChannel, 2,
                                         "Clip '%s', object '%s': a child out of place is ignored",
                                         Clip()->m_Id.CStr(), object->m_Name.CStr());
        m_Ignoring = true;
        return;
    }
    uint8_t* counts[] = {&object->m_KeypointCount, &object->m_SoundPointCount, &object->m_EventPointCount,
                         pathCount};
    // Reaching 255 of one kind shows a message box and drops the whole clip, not just this child.
    if (*counts[kind] >= kMaxChildren)
    {
        mv::diag::ShowMessage(kTooMany[kind]);
        Drop("too many children of one kind");
        return;
    }
    if (!Fits(kSizes[kind]))
    {
        Drop("larger than the work area");
        return;
    }
    // The child goes at the object's current end, which is also the end of the bytes in use.
    m_Child = m_Object + object->m_Size;
    m_ChildKind = kind;
    ++*counts[kind];
    object->m_Size += kSizes[kind];
    // Named points need their name constructed. Keypoints and path points are plain fields that
    // stay zeroed.
    if (kind == kSoundPoint || kind == kEventPoint)
        InitName(reinterpret_cast<SNamedPoint*>(At(m_Child))->m_Name);
}

void CClipXmlBuilder::EndElement(const char* name, size_t length, int depth)
{
    m_Ignoring = false;
    if (NameIs(name, length, "Clip"))
    {
        EndClip();
        return;
    }
    if (!m_InClip || m_Dropped)
        return;
    // A child's end element closes the current child whatever its depth.
    if (m_Child != 0 && (NameIs(name, length, "kp") || NameIs(name, length, "sd") ||
                         NameIs(name, length, "kpid") || NameIs(name, length, "p")))
    {
        m_Child = 0;
        m_ChildKind = -1;
    }
    else if (m_Object != 0 && depth == m_ObjectDepth && FindKind(name, length) != nullptr)
    {
        // Only the end element at the object's own depth commits it, so the object's bytes and all
        // its children become part of the clip.
        Clip()->m_Size += Object()->m_Size;
        m_Object = 0;
        m_ObjectDepth = -1;
    }
}

void CClipXmlBuilder::EndClip()
{
    // A stray "Clip" end, or one after the clip was already closed, does nothing.
    if (!m_InClip)
        return;
    m_InClip = false;
    if (m_Dropped)
        return;
    SClipRecord* clip = Clip();
    if (m_Object != 0)
    {
        // An object still open at the clip's end drops the whole clip.
        Drop("an object is not closed");
        return;
    }
    // The closing word is four zero bytes after the last object; Fits always reserved room for it.
    std::memset(At(clip->m_Size), 0, 4);
    clip->m_Size += 4;
    const uint8_t* bytes = At(0);
    // The record is copied out, so the work area can be reused. An earlier clip with the same id
    // is replaced.
    m_Clips.insert_or_assign(clip->m_Id, std::vector<uint8_t>(bytes, bytes + clip->m_Size));
}

// Routing goes by state rather than by element name, except for "Clip". The open object's
// attributes go to both the common and the kind-specific readers, and the current child's
// attributes go to the reader for its kind.
void CClipXmlBuilder::Attribute(const char* element, size_t elementLength, const char* name,
                                size_t nameLength, const char* value, bool utf8)
{
    if (!m_InClip || m_Dropped || m_Ignoring)
        return;
    if (NameIs(element, elementLength, "Clip"))
        ClipAttribute(name, nameLength, value);
    else if (m_Object != 0 && m_Child == 0)
    {
        ObjectAttribute(name, nameLength, value, utf8);
        KindAttribute(name, nameLength, value, utf8);
    }
    else if (m_Child != 0 && m_ChildKind == kKeypoint)
        KeypointAttribute(name, nameLength, value);
    else if (m_Child != 0 && (m_ChildKind == kSoundPoint || m_ChildKind == kEventPoint))
        PointAttribute(name, nameLength, value);
    else if (m_Child != 0 && m_ChildKind == kPathPoint)
        PathPointAttribute(name, nameLength, value);
}

void CClipXmlBuilder::ClipAttribute(const char* name, size_t length, const char* value)
{
    SClipRecord* clip = Clip();
    // absolute_transform sets the whole flag word: exactly "true" gives the flag, and any other
    // value clears all flags.
    if (NameIs(name, length, "id"))
        SetName(clip->m_Id, value);
    else if (NameIs(name, length, "absolute_transform"))
        clip->m_Flags = std::strcmp(value, "true") == 0 ? SClipRecord::kFlagAbsoluteTransform : 0;
    else if (NameIs(name, length, "x"))
        clip->m_Rect.x = ReadFloat(value);
    else if (NameIs(name, length, "y"))
        clip->m_Rect.y = ReadFloat(value);
    else if (NameIs(name, length, "w"))
        clip->m_Rect.width = ReadFloat(value);
    else if (NameIs(name, length, "h"))
        clip->m_Rect.height = ReadFloat(value);
}

// Reads the fields shared by every object kind. Names not matched here may still be read by
// KindAttribute, which runs for the same attribute.
void CClipXmlBuilder::ObjectAttribute(const char* name, size_t length, const char* value, bool)
{
    SClipObjectRecord* object = Object();
    if (NameIs(name, length, "id"))
        SetName(object->m_Name, value);
    else if (NameIs(name, length, "snap"))
        object->m_Snap = ReadBool(value);
    else if (NameIs(name, length, "p"))
        ReadPoint(value, object->m_Position);
    else if (NameIs(name, length, "py"))
        ReadQuad(value, object->m_Quad);
    else if (NameIs(name, length, "a"))
        object->m_Rotation = ReadFloat(value);
    else if (NameIs(name, length, "c"))
        object->m_Color = ReadColor(value);
    else if (NameIs(name, length, "add_b"))
        object->m_Additive = ReadBool(value);
    else if (NameIs(name, length, "flip"))
        object->m_FlipFlags = uint32_t(ReadInt(value));
    else if (NameIs(name, length, "uflags"))
        object->m_UserFlags = uint32_t(ReadInt(value));
    else if (NameIs(name, length, "vis"))
        object->m_Visible = ReadBool(value);
    else if (NameIs(name, length, "at"))
        object->m_LoopMode = uint32_t(ReadInt(value));
    else if (NameIs(name, length, "ad"))
        object->m_Reverse = uint32_t(ReadInt(value));
    else if (NameIs(name, length, "path"))
        SetName(object->m_PathName, value);
}

void CClipXmlBuilder::KindAttribute(const char* name, size_t length, const char* value, bool utf8)
{
    SClipObjectRecord* object = Object();
    uint8_t* data = object->TypeData();
    // Each kind reads only its own names; an attribute that belongs to another kind is ignored.
    switch (object->m_Type)
    {
    case kObjectImage:
        if (NameIs(name, length, "i_id"))
            SetName(reinterpret_cast<SImageData*>(data)->m_Texture, value);
        break;
    case kObjectClip:
        if (NameIs(name, length, "clip_id"))
            SetName(reinterpret_cast<SClipViewData*>(data)->m_Clip, value);
        break;
    case kObjectPath:
        if (NameIs(name, length, "closed"))
            data[0] = ReadInt(value) != 0 ? 1 : 0;
        break;
    case kObjectParticle:
    {
        auto* particle = reinterpret_cast<SParticleData*>(data);
        if (NameIs(name, length, "p_id"))
            SetName(particle->m_Effect, value);
        else if (NameIs(name, length, "adv_time"))
            particle->m_AdvanceTime = uint32_t(ReadInt(value));
        else if (NameIs(name, length, "fix_emit"))
            particle->m_FixEmit = ReadBool(value);
        else if (NameIs(name, length, "scale"))
            particle->m_Scale = ReadBool(value);
        break;
    }
    case kObjectText:
    {
        auto* text = reinterpret_cast<STextData*>(data);
        if (NameIs(name, length, "ft"))
            SetName(text->m_Font, value);
        else if (NameIs(name, length, "tx_fl"))
            text->m_TextFlags = uint32_t(ReadInt(value));
        else if (NameIs(name, length, "bnd"))
            ReadRect(value, text->m_Bounds);
        else if (NameIs(name, length, "bk"))
            SetName(text->m_Background, value);
        else if (NameIs(name, length, "bk_c"))
            text->m_BackgroundColor = ReadColor(value);
        else if (NameIs(name, length, "ins"))
            ReadFloats(value, text->m_Insets, 4);
        else if (NameIs(name, length, "tx"))
            SetName(text->m_Text, (utf8 ? mv::core::Utf8ToAnsi(value) : std::string(value)).c_str());
        break;
    }
    default:
        break;
    }
}

// Here "k" is a position along the path, while for sound and event points "k" is a time.
void CClipXmlBuilder::KeypointAttribute(const char* name, size_t length, const char* value)
{
    auto* key = reinterpret_cast<SKeypoint*>(At(m_Child));
    if (NameIs(name, length, "t"))
        key->m_Time = uint32_t(ReadInt(value));
    else if (NameIs(name, length, "itpl"))
        key->m_Interpolate = ReadBool(value);
    else if (NameIs(name, length, "p"))
        ReadPoint(value, key->m_Position);
    else if (NameIs(name, length, "k"))
        key->m_PathPosition = ReadFloat(value);
    else if (NameIs(name, length, "py"))
        ReadQuad(value, key->m_Quad);
    else if (NameIs(name, length, "a"))
        key->m_Rotation = ReadFloat(value);
    else if (NameIs(name, length, "c"))
        key->m_Color = ReadColor(value);
    else if (NameIs(name, length, "fl"))
        key->m_FlipFlags = uint32_t(ReadInt(value));
    else if (NameIs(name, length, "cf"))
        key->m_ControlFlags = uint32_t(ReadInt(value));
}

// Sound points and event points share one record layout, so one reader serves both.
void CClipXmlBuilder::PointAttribute(const char* name, size_t length, const char* value)
{
    auto* point = reinterpret_cast<SNamedPoint*>(At(m_Child));
    if (NameIs(name, length, "k"))
        point->m_Time = uint32_t(ReadInt(value));
    else if (NameIs(name, length, "id"))
        SetName(point->m_Name, value);
}

void CClipXmlBuilder::PathPointAttribute(const char* name, size_t length, const char* value)
{
    auto* point = reinterpret_cast<SPathPoint*>(At(m_Child));
    if (NameIs(name, length, "p1"))
        ReadPoint(value, point->m_Outgoing);
    else if (NameIs(name, length, "p2"))
        ReadPoint(value, point->m_Incoming);
    else if (NameIs(name, length, "a"))
        ReadPoint(value, point->m_Position);
}

} // namespace mv::misc::anim
