/*
 * Builds a texture catalogue blob from an XML document. The XML parser calls back for each start
 * tag, attribute and end tag. The start tag decides what kind of item the element is and stores
 * that kind on the element, so its attributes and end tag reach the same item. Surfaces and groups
 * are kept as finished byte records, the one image being read is kept in m_Image, and each closed
 * image becomes a TextureInfo record filed by name in m_Textures. Reserve keeps a running byte
 * count under kMaxBuildSize. After parsing, Layout writes the header and all records into one blob
 * and turns the kept indices into byte offsets.
 */
#include "graphics/TextureCatalogBuilder.h"

#include "core/LittleEndian.h"
#include "core/Log.h"
#include "core/NumberParse.h"
#include "core/StringBlock.h"
#include "core/XmlReader.h"
#include "graphics/ImageLib.h"
#include "graphics/PvrReader.h"
#include "graphics/TextureCatalog.h"
#include "graphics/TextureInfo.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace mv::graphics
{

using namespace core::bytes;

namespace
{

// Log channel used for every warning and error written here.
constexpr const char* kChannel = "texman";
// This one limit bounds the split attribute values, an image's frame count and the length of a
// frame map.
constexpr int kMaxFrames = TextureInfo::kMaxFrames;

// What a start tag opened, kept in the element's spare word so that its attributes and its end tag
// reach the same item; elements of any other kind are ignored with their attributes.
enum EKind : uintptr_t
{
    // Zero marks an element that matched no rule, or was refused for lack of space or for too many
    // parts. Its attributes and its end tag then do nothing.
    kNone = 0,
    kSurfaces,
    kSurface,
    kGroup,
    kImage,
    kPart
};

EKind KindOf(const core::SXmlElement& element)
{
    // Reads back the kind that StartElement stored on this element.
    return static_cast<EKind>(element.m_Spare[0]);
}

bool IsNamed(const core::SXmlElement& element, const char* name)
{
    // The element's name is compared by length, then byte for byte. The match is exact and
    // case-sensitive, so "Group" does not match "group".
    return element.m_NameLength == std::strlen(name) &&
           std::memcmp(element.m_Name, name, element.m_NameLength) == 0;
}

bool Contains(const std::string& text, const char* what)
{
    return text.find(what) != std::string::npos;
}

int ParseNumber(const std::string& text)
{
    return core::ParseInt(text.c_str());
}

// Fills a fixed-string block of `capacity` with the value (up to its first zero character), cut
// to the capacity with a warning, and stores the computed hash as every name built here carries.
void SetName(uint8_t* block, int capacity, const std::string& value)
{
    const char* text = value.c_str();
    const int length = static_cast<int>(std::strlen(text));
    // The block is reset before the characters are assigned, so nothing from an earlier value
    // remains.
    core::CStringBlock::Init(block, capacity, 1);
    // The length counts up to the first zero character. With capacity 88, a 100-character id keeps
    // 87 characters, and the warning shows only its first 40.
    if (length > capacity - 1)
        core::CLog::Instance().Write(kChannel, 2, "Name \"%.40s...\" is longer than %d characters and is cut",
                                     text, capacity - 1);
    core::CStringBlock::AssignChars(block, text, std::min(length, capacity - 1), 1);
    // The hash is computed after the characters are stored, so it matches the text that was kept
    // rather than the full value.
    core::CStringBlock::UpdateHash(block, 1);
}

const char* NameOf(const std::vector<uint8_t>& block)
{
    // Returns the characters of a name block held in a vector of bytes.
    return static_cast<const char*>(core::CStringBlock::GetChars(block.data()));
}

// Values split at commas and spaces, at most 32 of them.
std::vector<int> SplitValues(const std::string& value, const char* attribute, const char* image)
{
    std::vector<int> values;
    size_t pos = 0;
    while (pos < value.size())
    {
        // Any run of commas and spaces separates two values, so "3, 1,,2" yields 3, 1 and 2.
        const size_t start = value.find_first_not_of(", ", pos);
        if (start == std::string::npos)
            break;
        // If no separator follows, find_first_of returns npos, and min clamps the end to the
        // string's length.
        const size_t end = std::min(value.find_first_of(", ", start), value.size());
        // The check comes before the push, so the warning is written only when one more value
        // exists beyond the limit.
        if (values.size() == kMaxFrames)
        {
            core::CLog::Instance().Write(
                kChannel, 2, "\"%s\" of image \"%s\" holds more than %d values; the rest are ignored",
                attribute, image, kMaxFrames);
            break;
        }
        values.push_back(ParseNumber(value.substr(start, end - start)));
        pos = end;
    }
    return values;
}

// "anim_type": the first keyword that the value (compared without case, over its own length)
// begins, so a prefix of a keyword selects it and an empty value selects "once"; none gives 0.
uint32_t ParseAnimType(const std::string& value)
{
    // A keyword's position plus one is its type: "once" gives 1 and "backward pingpong" gives 5.
    static const char* const kTypes[] = {"once", "loop", "pingpong", "backward loop", "backward pingpong"};
    for (uint32_t type = 0; type < 5; ++type)
    {
        const char* keyword = kTypes[type];
        // A value longer than the keyword cannot be a prefix of it. Example: "backward" skips
        // "once", "loop" and "pingpong", then matches "backward loop" and gives 4.
        if (value.size() > std::strlen(keyword))
            continue;
        bool match = true;
        for (size_t i = 0; i < value.size() && match; ++i)
        {
            const char c =
                (value[i] >= 'A' && value[i] <= 'Z') ? static_cast<char>(value[i] - 'A' + 'a') : value[i];
            match = c == keyword[i];
        }
        if (match)
            return type + 1;
    }
    return TextureInfo::kAnimNone;
}

float Ratio(int value, uint32_t whole)
{
    // A surface width or height of 0, meaning unknown or unread, gives coordinates of 0 instead of
    // dividing by zero. Example: 64 of 256 gives 0.25.
    return whole != 0 ? static_cast<float>(value) / static_cast<float>(whole) : 0.0f;
}

} // namespace

bool CTextureCatalogBuilder::Build(const char* data, size_t size, std::vector<uint8_t>& blob)
{
    // A null document fails without touching `blob`. Any other input, even one that yields no
    // items, returns true after the layout.
    if (data == nullptr)
        return false;
    // The header is counted from the start, so Reserve measures whole catalogue sizes.
    m_Used = CTextureCatalog::kHeaderSize;
    // Only start, attribute and end callbacks are given; text and the other events are not
    // handled.
    core::CXmlParser::Parse(data, size, this, OnStartElement, OnAttribute, nullptr, OnEndElement, nullptr);
    Layout(blob);
    return true;
}

void CTextureCatalogBuilder::OnStartElement(void* user, core::SXmlElement* elements, int depth)
{
    // Callbacks get `user` as the builder passed to Parse, and hand the event to its member
    // function.
    static_cast<CTextureCatalogBuilder*>(user)->StartElement(elements, depth);
}

void CTextureCatalogBuilder::OnEndElement(void* user, core::SXmlElement* elements, int depth)
{
    static_cast<CTextureCatalogBuilder*>(user)->EndElement(elements, depth);
}

void CTextureCatalogBuilder::OnAttribute(void* user, core::SXmlElement* elements, int depth, const char* name,
                                         size_t nameLength, const char* value, size_t valueLength, bool)
{
    // Name and value are copied into strings for the per-kind handlers. The trailing flag is not
    // used.
    CTextureCatalogBuilder* self = static_cast<CTextureCatalogBuilder*>(user);
    const std::string key(name, nameLength);
    const std::string text(value, valueLength);
    switch (KindOf(elements[depth]))
    {
    case kSurface:
        self->SurfaceAttribute(key, text);
        break;
    case kGroup:
        self->GroupAttribute(key, text);
        break;
    case kImage:
        self->ImageAttribute(key, text);
        break;
    case kPart:
        self->PartAttribute(key, text);
        break;
    default:
        break;
    }
}

void CTextureCatalogBuilder::StartElement(core::SXmlElement* elements, int depth)
{
    core::SXmlElement& element = elements[depth];
    // The parent's kind is the one this same function stored when the enclosing element opened.
    const EKind parent = depth > 0 ? KindOf(elements[depth - 1]) : kNone;
    EKind kind = kNone;
    // Only a "surfaces" element directly under the root counts. A "surface" counts only as its
    // direct child and only if its 136 bytes fit, so a refused surface stays kind 0.
    if (depth == 1 && IsNamed(element, "surfaces"))
        kind = kSurfaces;
    else if (parent == kSurfaces && IsNamed(element, "surface") && Reserve(SSurfaceRecord::kSize))
    {
        m_Surfaces.emplace_back(SSurfaceRecord::kSize, 0);
        core::CStringBlock::Init(m_Surfaces.back().data(), SSurfaceRecord::kNameCapacity, 1);
        kind = kSurface;
    }
    else if (IsNamed(element, "group") && Reserve(SGroupRecord::kSize))
    {
        // A "group" counts at any depth. Its index is pushed on the stack before it is appended,
        // so the index equals its place in m_Groups. m_Parent is the enclosing open group, or -1
        // at the top.
        SGroup group;
        group.m_Record.assign(SGroupRecord::kSize, 0);
        core::CStringBlock::Init(group.m_Record.data(), TextureInfo::kNameCapacity, 1);
        group.m_Parent = m_GroupStack.empty() ? -1 : m_GroupStack.back();
        m_GroupStack.push_back(static_cast<int>(m_Groups.size()));
        m_Groups.push_back(std::move(group));
        kind = kGroup;
    }
    else if (IsNamed(element, "image") && !m_ImageOpen)
    {
        StartImage();
        kind = kImage;
    }
    else if (parent == kImage && IsNamed(element, "part"))
    {
        // A part counts only directly inside an image, and at most kMaxUVRects of them do.
        if (m_Image.m_Parts.size() < TextureInfo::kMaxUVRects)
        {
            m_Image.m_Parts.emplace_back();
            kind = kPart;
        }
        else
        {
            core::CLog::Instance().Write(kChannel, 2,
                                         "Image \"%s\" has more than %d parts; the rest are ignored",
                                         NameOf(m_Image.m_Name), TextureInfo::kMaxUVRects);
        }
    }
    // Every element gets a kind, so an ignored element is always 0, whatever its spare word held
    // before.
    element.m_Spare[0] = kind;
}

void CTextureCatalogBuilder::EndElement(core::SXmlElement* elements, int depth)
{
    switch (KindOf(elements[depth]))
    {
    case kGroup:
        // Popping restores the enclosing group for images that follow.
        m_GroupStack.pop_back();
        break;
    case kImage:
        // The image becomes a record first; then the flag lets the next image element open.
        FinishImage();
        m_ImageOpen = false;
        break;
    default:
        break;
    }
}

void CTextureCatalogBuilder::SurfaceAttribute(const std::string& name, const std::string& value)
{
    // Attributes go to the last surface record, which is the one this element just opened.
    uint8_t* record = m_Surfaces.back().data();
    if (name == "path")
    {
        SetName(record, SSurfaceRecord::kNameCapacity, value);
        // The format is 1 unless the path names a .pvr file whose header reads. A failed read
        // resets it to 1 in case the reader changed it.
        uint8_t format = 1;
        const char* path = static_cast<const char*>(core::CStringBlock::GetChars(record));
        if (Contains(value, ".pvr") && !CPvrReader::ReadInfo(path, nullptr, nullptr, &format))
            format = 1;
        WriteU16(record + SSurfaceRecord::kFormatOffset, format);
    }
    else if (name == "width")
        WriteU16(record + SSurfaceRecord::kWidthOffset, static_cast<uint16_t>(ParseNumber(value)));
    else if (name == "height")
        WriteU16(record + SSurfaceRecord::kHeightOffset, static_cast<uint16_t>(ParseNumber(value)));
}

void CTextureCatalogBuilder::GroupAttribute(const std::string& name, const std::string& value)
{
    // The innermost open group is the one this element pushed. The stack is never empty here,
    // because kind kGroup is set only after a push.
    uint8_t* record = m_Groups[m_GroupStack.back()].m_Record.data();
    if (name == "id")
        SetName(record, TextureInfo::kNameCapacity, value);
    else if (name == "flags")
        WriteU32(record + SGroupRecord::kFlagsOffset, Contains(value, "load_on_demand") ? 1 : 0);
}

void CTextureCatalogBuilder::ImageAttribute(const std::string& name, const std::string& value)
{
    SImage& image = m_Image;
    if (name == "id")
        SetName(image.m_Name.data(), TextureInfo::kNameCapacity, value);
    else if (name == "anim_type")
        image.m_Type = ParseAnimType(value);
    else if (name == "cols")
        image.m_Columns = static_cast<uint8_t>(ParseNumber(value));
    else if (name == "rows")
        image.m_Rows = static_cast<uint8_t>(ParseNumber(value));
    else if (name == "frame_map")
    {
        const std::vector<int> values = SplitValues(value, "frame_map", NameOf(image.m_Name));
        // 0xFF marks where the given map ends, and MakeFrameMap counts entries up to it.
        std::fill(std::begin(image.m_Map), std::end(image.m_Map), 0xFF);
        for (size_t i = 0; i < values.size(); ++i)
            image.m_Map[i] = static_cast<uint8_t>(values[i]);
    }
    else if (name == "frame_delay")
    {
        const std::vector<int> values = SplitValues(value, "frame_delay", NameOf(image.m_Name));
        // -1 marks a missing delay, and MakeFrames carries the last given delay over it.
        std::fill(std::begin(image.m_Delays), std::end(image.m_Delays), -1);
        for (size_t i = 0; i < values.size(); ++i)
            image.m_Delays[i] = static_cast<int16_t>(values[i]);
    }
    else if (name == "path")
    {
        image.m_Path = value;
        // The path must match a surface's stored, possibly cut, name exactly, and that surface
        // must already be declared. The first match wins. With no match, m_Surface stays as
        // StartImage reset it.
        for (size_t i = 0; i < m_Surfaces.size(); ++i)
        {
            if (value == NameOf(m_Surfaces[i]))
            {
                image.m_Surface = static_cast<int>(i);
                break;
            }
        }
    }
}

void CTextureCatalogBuilder::PartAttribute(const std::string& name, const std::string& value)
{
    SPart& part = m_Image.m_Parts.back();
    // Every attribute is parsed as a number, but only the four rectangle names are stored.
    const int16_t number = static_cast<int16_t>(ParseNumber(value));
    if (name == "rect_x")
        part.m_X = number;
    else if (name == "rect_y")
        part.m_Y = number;
    else if (name == "rect_w")
        part.m_Width = number;
    else if (name == "rect_h")
        part.m_Height = number;
}

void CTextureCatalogBuilder::StartImage()
{
    m_Image = SImage();
    // The empty name block is initialized and hashed now, so the record is complete even if no id
    // attribute follows.
    m_Image.m_Name.assign(TextureInfo::kNameBytes, 0);
    core::CStringBlock::Init(m_Image.m_Name.data(), TextureInfo::kNameCapacity, 1);
    core::CStringBlock::UpdateHash(m_Image.m_Name.data(), 1);
    std::fill(std::begin(m_Image.m_Map), std::end(m_Image.m_Map), 0xFF);
    std::fill(std::begin(m_Image.m_Delays), std::end(m_Image.m_Delays), -1);
    // The image belongs to the innermost group open at its start tag, or to none (-1).
    m_Image.m_Group = m_GroupStack.empty() ? -1 : m_GroupStack.back();
    m_ImageOpen = true;
}

// The size of the image's surface, read from its file now; the surface record takes it.
void CTextureCatalogBuilder::ReadSurfaceSize(uint32_t& width, uint32_t& height)
{
    width = 0;
    height = 0;
    // An image without a matching surface gets 0×0. The log then shows the image's own path.
    if (m_Image.m_Surface < 0)
    {
        core::CLog::Instance().Write(kChannel, 3, "Cannot load surface dimensions: \"%s\"",
                                     m_Image.m_Path.c_str());
        return;
    }
    uint8_t* record = m_Surfaces[m_Image.m_Surface].data();
    const std::string path = NameOf(m_Surfaces[m_Image.m_Surface]);
    uint8_t format = 1;
    // Only the PVR reader reports a format. Other images keep format 1, which overwrites any
    // format stored earlier.
    const bool read = Contains(path, ".pvr") ? CPvrReader::ReadInfo(path.c_str(), &width, &height, &format)
                                             : misc::imagelib::ReadImageInfo(path.c_str(), width, height);
    if (!read)
    {
        width = 0;
        height = 0;
        // On a failed read, the format already stored from the path attribute is kept.
        format = static_cast<uint8_t>(ReadU16(record + SSurfaceRecord::kFormatOffset));
        core::CLog::Instance().Write(kChannel, 3, "Cannot load surface dimensions: \"%s\"", path.c_str());
    }
    WriteU16(record + SSurfaceRecord::kWidthOffset, width);
    WriteU16(record + SSurfaceRecord::kHeightOffset, height);
    WriteU16(record + SSurfaceRecord::kFormatOffset, format);
    // The flags are rewritten from the path on every read, so only "!nearest" in the path sets a
    // flag here.
    WriteU16(record + SSurfaceRecord::kFlagsOffset,
             Contains(path, "!nearest") ? SSurfaceRecord::kFlagNearest : 0);
}

void CTextureCatalogBuilder::FinishImage()
{
    const SImage& image = m_Image;
    // Parts count only when the first part has a nonzero width and height. Otherwise the grid is
    // used even if parts were given.
    const bool hasParts =
        !image.m_Parts.empty() && image.m_Parts[0].m_Width != 0 && image.m_Parts[0].m_Height != 0;
    // Without parts a grid of 0 columns or rows would have no frame size: it is one column or row.
    // Parts take their frame size from the first part, so the grid keeps the values given.
    const int columns = hasParts ? image.m_Columns : std::max<int>(image.m_Columns, 1);
    const int rows = hasParts ? image.m_Rows : std::max<int>(image.m_Rows, 1);
    // Example: 4 columns and 2 rows with "loop" give 8 frames; with no animation type they give 1
    // frame. With parts and no cols attribute, 0 cells also give 1 frame.
    const bool single = columns * rows < 2 || image.m_Type == TextureInfo::kAnimNone;
    int frames = single ? 1 : columns * rows;
    // An 8×8 grid would give 64 frames; only 32 are kept.
    if (frames > kMaxFrames)
    {
        core::CLog::Instance().Write(kChannel, 2, "Image \"%s\" has %d frames; only the first %d are kept",
                                     NameOf(image.m_Name), frames, kMaxFrames);
        frames = kMaxFrames;
    }
    // With parts there is one rectangle per part, whatever the frame count. A grid has one
    // rectangle per frame.
    const size_t uvCount = hasParts ? image.m_Parts.size() : static_cast<size_t>(frames);

    STexture texture;
    texture.m_Record.assign(TextureInfo::GetRecordSize(uvCount), 0);
    texture.m_Surface = image.m_Surface;
    texture.m_Group = image.m_Group;
    // The record is built in place inside the vector's bytes, sized for `uvCount` rectangles.
    TextureInfo& info = *reinterpret_cast<TextureInfo*>(texture.m_Record.data());
    info.Clear(uvCount);
    info.SetNameBlock(image.m_Name.data());
    info.SetAnimType(image.m_Type);
    info.SetGrid(static_cast<uint8_t>(columns), static_cast<uint8_t>(rows));
    info.SetFrameCount(static_cast<uint8_t>(frames));

    uint32_t surfaceWidth = 0;
    uint32_t surfaceHeight = 0;
    if (hasParts)
    {
        if (image.m_Surface >= 0)
        {
            // With parts, the surface size comes from the record, as given in the XML or read
            // earlier, and no file is read. Example: x 64 and w 32 on a 256-wide surface give u
            // from 0.25 to 0.375.
            const uint8_t* record = m_Surfaces[image.m_Surface].data();
            surfaceWidth = ReadU16(record + SSurfaceRecord::kWidthOffset);
            surfaceHeight = ReadU16(record + SSurfaceRecord::kHeightOffset);
        }
        for (size_t i = 0; i < image.m_Parts.size(); ++i)
        {
            const SPart& part = image.m_Parts[i];
            info.SetUV(static_cast<int>(i),
                       SUVRect{Ratio(part.m_X, surfaceWidth), Ratio(part.m_Y, surfaceHeight),
                               Ratio(part.m_X + part.m_Width, surfaceWidth),
                               Ratio(part.m_Y + part.m_Height, surfaceHeight)});
        }
        info.SetFrameSize(static_cast<uint16_t>(image.m_Parts[0].m_Width),
                          static_cast<uint16_t>(image.m_Parts[0].m_Height));
    }
    else
    {
        ReadSurfaceSize(surfaceWidth, surfaceHeight);
        // Example: a 256×128 surface with 4 columns and 2 rows gives 64×64 frames. The frame size
        // is the cell size even when a single frame covers the whole surface.
        info.SetFrameSize(static_cast<uint16_t>(surfaceWidth / columns),
                          static_cast<uint16_t>(surfaceHeight / rows));
        if (single)
            info.SetUV(0, SUVRect{0.0f, 0.0f, 1.0f, 1.0f});
        else
        {
            // Integer division drops the remainder pixels at the right and bottom edges.
            const int cellWidth = static_cast<int>(surfaceWidth) / columns;
            const int cellHeight = static_cast<int>(surfaceHeight) / rows;
            for (int i = 0; i < frames; ++i)
            {
                // Frames run row by row. With 4 columns of 64×64, frame 5 is column 1, row 1, so u
                // runs from 0.25 to 0.5 and v from 0.5 to 1.0.
                const int x = (i % columns) * cellWidth;
                const int y = (i / columns) * cellHeight;
                info.SetUV(i,
                           SUVRect{Ratio(x, surfaceWidth), Ratio(y, surfaceHeight),
                                   Ratio(x + cellWidth, surfaceWidth), Ratio(y + cellHeight, surfaceHeight)});
            }
        }
    }
    MakeFrames(info);
    Collect(std::move(texture));
}

// Delays, frame map and total duration of the finished record.
void CTextureCatalogBuilder::MakeFrames(TextureInfo& info)
{
    const int frames = info.GetFrameCount();
    // A single frame keeps the default map of one entry, frame 0.
    uint8_t map[kMaxFrames] = {0};
    int mapLength = 1;
    if (frames == 1)
        info.SetFrameDelay(0, 0);
    else
    {
        // From the first missing delay on, every frame keeps the last one given.
        int16_t delay = 0;
        bool given = true;
        for (int i = 0; i < frames; ++i)
        {
            // Once a -1 is met, `given` stays false. Delays 100, 50, -1, 80 over 5 frames give
            // 100, 50, 50, 50, 50; the 80 is ignored. A leading -1 gives 0 for every frame.
            given = given && m_Image.m_Delays[i] != -1;
            if (given)
                delay = m_Image.m_Delays[i];
            info.SetFrameDelay(i, delay);
        }
        mapLength = MakeFrameMap(map, frames);
    }
    info.SetFrameDelay(frames, -1);
    int total = 0;
    // The total runs over the map, so frames it repeats count again. Pingpong over 4 frames of 100
    // each plays 0 1 2 3 2 1 and totals 600.
    for (int p = 0; p < mapLength; ++p)
    {
        info.SetFrameMapEntry(p, map[p]);
        total += info.GetFrameDelay(map[p]);
    }
    // The same 0xFF end mark used for the image's given map follows the last entry.
    info.SetFrameMapEntry(mapLength, 0xFF);
    info.SetFrameMapLength(static_cast<uint8_t>(mapLength));
    info.SetTotalDuration(static_cast<int16_t>(total));
}

// The given frame map when every entry names one of the frames, else the map the animation type
// makes from the frame count.
int CTextureCatalogBuilder::MakeFrameMap(uint8_t* map, int frames)
{
    const char* name = NameOf(m_Image.m_Name);
    int given = 0;
    // Counting stops at the first 0xFF, or after kMaxFrames entries.
    while (given < kMaxFrames && m_Image.m_Map[given] != 0xFF)
        ++given;
    const uint8_t* bad =
        std::find_if(m_Image.m_Map, m_Image.m_Map + given, [frames](uint8_t f) { return f >= frames; });
    // A given map is used only when it is nonempty and names no frame outside 0 to frames-1.
    if (given > 0 && bad == m_Image.m_Map + given)
    {
        std::copy(m_Image.m_Map, m_Image.m_Map + given, map);
        return given;
    }
    if (given > 0)
        core::CLog::Instance().Write(
            kChannel, 2,
            "Frame map of image \"%s\" names frame %d of %d; the map is made from the frame count", name,
            *bad, frames);
    const uint32_t type = m_Image.m_Type;
    std::vector<int> order;
    // Here "once", "loop", unknown types and pingpongs of 2 or fewer frames play forward.
    // "backward loop" over 4 frames plays 3 2 1 0.
    if ((type != TextureInfo::kAnimPingPong && type != TextureInfo::kAnimBackwardPingPong) || frames <= 2)
    {
        for (int i = 0; i < frames; ++i)
            order.push_back(type == TextureInfo::kAnimBackwardLoop ? frames - 1 - i : i);
    }
    else if (type == TextureInfo::kAnimPingPong)
    {
        // Pingpong over 4 frames plays 0 1 2 3 2 1. Both ends are left out of the return, so the
        // loop does not repeat them.
        for (int i = 0; i < frames; ++i)
            order.push_back(i);
        for (int i = frames - 2; i >= 1; --i)
            order.push_back(i);
    }
    else
    {
        // Backward pingpong over 4 frames plays 3 2 1 0 1 2.
        for (int i = frames - 1; i >= 0; --i)
            order.push_back(i);
        for (int i = 1; i <= frames - 2; ++i)
            order.push_back(i);
    }
    // A pingpong over 32 frames would give 62 entries, which is cut to 32.
    if (order.size() > kMaxFrames)
    {
        core::CLog::Instance().Write(
            kChannel, 2, "Frame map of image \"%s\" would hold %zu entries; only the first %d are kept", name,
            order.size(), kMaxFrames);
        order.resize(kMaxFrames);
    }
    std::copy(order.begin(), order.end(), map);
    return static_cast<int>(order.size());
}

// Files the record under its name; a later image of the same name replaces the earlier one.
void CTextureCatalogBuilder::Collect(STexture texture)
{
    const std::string name = reinterpret_cast<const TextureInfo*>(texture.m_Record.data())->GetName();
    const auto found = m_Textures.find(name);
    // The entry and record being replaced are uncounted before the new one is reserved, so one
    // name is never counted twice.
    const size_t replaced =
        found != m_Textures.end() ? STextureEntry::kSize + found->second.m_Record.size() : 0;
    m_Used -= replaced;
    if (!Reserve(STextureEntry::kSize + texture.m_Record.size()))
    {
        // If the new record does not fit, the count is restored and the earlier image of that name
        // stays.
        m_Used += replaced;
        return;
    }
    m_Textures[name] = std::move(texture);
}

bool CTextureCatalogBuilder::Reserve(size_t bytes)
{
    if (m_Used + bytes <= CTextureCatalog::kMaxBuildSize)
    {
        m_Used += bytes;
        return true;
    }
    // Only the first refusal is logged. Later calls still try, so a smaller item can still fit.
    if (!m_Full)
        core::CLog::Instance().Write(
            kChannel, 2, "The texture catalogue would pass %zu bytes; further declarations are dropped",
            CTextureCatalog::kMaxBuildSize);
    m_Full = true;
    return false;
}

void CTextureCatalogBuilder::Layout(std::vector<uint8_t>& blob)
{
    const size_t surfaceCount = m_Surfaces.size();
    std::vector<int> order(surfaceCount);
    std::iota(order.begin(), order.end(), 0);
    // Surfaces are sorted by name block. The sort is stable, so equal names keep their document
    // order.
    std::stable_sort(
        order.begin(), order.end(),
        [this](int a, int b)
        { return core::CStringBlock::CompareBlock(m_Surfaces[a].data(), m_Surfaces[b].data(), 1) < 0; });
    std::vector<uint32_t> surfaceOffsets(surfaceCount);
    // Images keep the surface's document index, and this maps it to its sorted offset. Example:
    // surfaces "b" then "a" give "a" at 16 and "b" at 152, so surfaceOffsets[0] is 152.
    for (size_t k = 0; k < surfaceCount; ++k)
        surfaceOffsets[order[k]] =
            static_cast<uint32_t>(CTextureCatalog::kHeaderSize + SSurfaceRecord::kSize * k);
    const size_t groupsStart = CTextureCatalog::kHeaderSize + SSurfaceRecord::kSize * surfaceCount;
    // Groups stay in document order. Index -1, meaning no group, becomes offset 0.
    const auto groupOffset = [groupsStart](int group)
    { return group < 0 ? 0u : static_cast<uint32_t>(groupsStart + SGroupRecord::kSize * group); };
    const size_t entriesStart = groupsStart + SGroupRecord::kSize * m_Groups.size();
    size_t total = entriesStart;
    for (const auto& [name, texture] : m_Textures)
        total += STextureEntry::kSize + texture.m_Record.size();

    blob.assign(total, 0);
    uint8_t* out = blob.data();
    // The tag also carries the version, as kTag is defined.
    WriteU32(out, CTextureCatalog::kTag);
    WriteU32(out + 4, static_cast<uint32_t>(surfaceCount));
    WriteU32(out + 8, static_cast<uint32_t>(m_Groups.size()));
    WriteU32(out + 12, static_cast<uint32_t>(m_Textures.size()));
    for (size_t k = 0; k < surfaceCount; ++k)
        std::memcpy(out + CTextureCatalog::kHeaderSize + SSurfaceRecord::kSize * k,
                    m_Surfaces[order[k]].data(), SSurfaceRecord::kSize);
    for (size_t g = 0; g < m_Groups.size(); ++g)
    {
        uint8_t* record = out + groupOffset(static_cast<int>(g));
        std::memcpy(record, m_Groups[g].m_Record.data(), SGroupRecord::kSize);
        // The parent's index is turned into an offset; a top-level group gets 0.
        WriteU32(record + SGroupRecord::kParentOffset, groupOffset(m_Groups[g].m_Parent));
    }
    uint8_t* entry = out + entriesStart;
    // Entries and information records follow m_Textures' iteration order alike, so the k-th entry
    // points at the k-th record.
    size_t infoOffset = entriesStart + STextureEntry::kSize * m_Textures.size();
    for (auto& [name, texture] : m_Textures)
    {
        TextureInfo& info = *reinterpret_cast<TextureInfo*>(texture.m_Record.data());
        const uint32_t group = groupOffset(texture.m_Group);
        info.SetGroupOffset(group);
        info.SetSurfaceOffset(texture.m_Surface < 0 ? 0 : surfaceOffsets[texture.m_Surface]);
        // The group records are already written, so a texture takes its group's flags from the
        // blob.
        info.SetFlags(group != 0 ? ReadU32(out + group + SGroupRecord::kFlagsOffset) : 0);
        // The entry's name block is copied from the record's, so both carry the same characters
        // and hash.
        std::memcpy(entry, info.GetNameBlock(), TextureInfo::kNameBytes);
        WriteU32(entry + STextureEntry::kInfoOffset, static_cast<uint32_t>(infoOffset));
        WriteU32(entry + STextureEntry::kGroupOffset, group);
        // The record is copied after its offsets and flags are set, so the blob holds the resolved
        // values.
        std::memcpy(out + infoOffset, texture.m_Record.data(), texture.m_Record.size());
        entry += STextureEntry::kSize;
        infoOffset += texture.m_Record.size();
    }
}

} // namespace mv::graphics
