#pragma once

#include "core/FixedString.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace mv::core
{
struct SXmlElement;
}

namespace mv::misc::anim
{

struct SClipObjectRecord;
struct SClipRecord;

// Clip records by id in the fixed-string order, each a whole record with its closing word.
using ClipRecordMap = std::map<mv::core::CFixedString, std::vector<uint8_t>>;

// Builds clip records from the elements of clip XML files ("Clip" with its "image", "particle",
// "clip", "text" and "path" objects and their "p", "kp", "sd" and "kpid" children) in a work area of
// the largest record size. Everything is bounded: a clip that does not fit, or whose object has more
// than 255 of one kind of child, is dropped with a log line; a child out of place or out of order is
// dropped with a log line. Values are read with the engine's C-locale parsers.
class CClipXmlBuilder
{
public:
    explicit CClipXmlBuilder(ClipRecordMap& clips);
    ~CClipXmlBuilder();
    CClipXmlBuilder(const CClipXmlBuilder&) = delete;
    CClipXmlBuilder& operator=(const CClipXmlBuilder&) = delete;

    // Parses one document; the finished clips replace any earlier clips of the same ids.
    void Parse(const char* text, size_t size);

private:
    static void OnElementStart(void* user, mv::core::SXmlElement* elements, int depth);
    static void OnElementEnd(void* user, mv::core::SXmlElement* elements, int depth);
    static void OnAttribute(void* user, mv::core::SXmlElement* elements, int depth, const char* name,
                            size_t nameLength, const char* value, size_t valueLength, bool utf8);

    void StartElement(const char* name, size_t length, int depth, const mv::core::SXmlElement* elements);
    void EndElement(const char* name, size_t length, int depth);
    void Attribute(const char* element, size_t elementLength, const char* name, size_t nameLength,
                   const char* value, bool utf8);

    void StartClip();
    void EndClip();
    void StartObject(uint32_t type, int depth);
    // A child of the current object: 0 keypoint, 1 sound point, 2 event point, 3 path point.
    void StartChild(int kind, int depth);
    void Drop(const char* why);
    // Room for `bytes` more in the work area after the clip and its current object, with the closing word.
    bool Fits(uint32_t bytes) const;

    void ClipAttribute(const char* name, size_t length, const char* value);
    void ObjectAttribute(const char* name, size_t length, const char* value, bool utf8);
    void KindAttribute(const char* name, size_t length, const char* value, bool utf8);
    void KeypointAttribute(const char* name, size_t length, const char* value);
    void PointAttribute(const char* name, size_t length, const char* value);
    void PathPointAttribute(const char* name, size_t length, const char* value);

    SClipRecord* Clip() const;
    SClipObjectRecord* Object() const;
    uint8_t* At(uint32_t offset) const;

    ClipRecordMap& m_Clips;
    std::unique_ptr<uint32_t[]> m_Work;
    bool m_InClip = false;
    bool m_Dropped = false;
    // The element just started was refused: its attributes go nowhere.
    bool m_Ignoring = false;
    // Offsets in the work area; 0 means none.
    uint32_t m_Object = 0;
    int m_ObjectDepth = -1;
    uint32_t m_Child = 0;
    int m_ChildKind = -1;
};

} // namespace mv::misc::anim
