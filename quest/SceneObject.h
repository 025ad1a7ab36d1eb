#pragma once

#include "core/PointF.h"

#include <cstdint>
#include <memory>
#include <string>

namespace mv::core
{
class CPoint;
}
namespace mv::graphics
{
class CRenderer;
}

namespace qe
{

class CScene;
class CStateBuffer;
class CStateReader;
struct SObjectRecord;
struct SStateSpan;

// Run-time type codes of scene objects (the dump's record types are numbered differently).
enum ESceneObjectType : int
{
    kTypeArea = 0,
    kTypeGroup = 1,
    kTypeImage = 2,
    kTypeClip = 3,
    kTypeVideo = 4,
};

// State flags of scene objects.
enum ESceneObjectFlags : uint16_t
{
    kObjectDisabled = 1,
    kObjectHidden = 2,
    kObjectRemoved = 4,
};

// One object of a scene: built from its record of the quest structure, which it keeps for its id,
// guid and hint, plus the small run-time state that scripts change and saves keep.
class CSceneObject
{
public:
    explicit CSceneObject(CScene* scene);
    virtual ~CSceneObject();

    virtual void Update() = 0;
    // A point in scene coordinates.
    virtual bool HitTest(const mv::core::CPoint& point) = 0;
    virtual int GetType() const = 0;
    // A new object with the same record and state.
    virtual std::unique_ptr<CSceneObject> Clone() const = 0;
    virtual void SetPosition(float x, float y) = 0;
    virtual mv::core::CPointF GetPosition() const = 0;
    virtual mv::core::CPointF GetSize() const = 0;
    virtual void SetSize(float width, float height) = 0;
    virtual float GetAngle() const = 0;
    virtual void SetAngle(float radians) = 0;
    // The guid and the state flags.
    virtual void SaveState(CStateBuffer& buffer) const;
    // False, changing nothing, when the stored guid is not this object's.
    virtual bool LoadState(CStateReader& reader);
    // The state that `span` of the reader's bytes holds (see CStateReader). A state saved for
    // another kind of object (a group's for a single object, or the reverse) is left, and the
    // object keeps its state. False when the state does not load or leaves bytes of the span.
    bool LoadSpan(const CStateReader& reader, const SStateSpan& span);
    virtual bool OnClick(const mv::core::CPoint& point);
    virtual void Render(mv::graphics::CRenderer& renderer) = 0;
    // Bytes SaveState writes.
    virtual uint32_t GetStateSize() const;
    // Takes the record and the kind's parameters from it.
    virtual void Load(const SObjectRecord& record);

    // Draws through Render with the opacity applied to the renderer colour.
    void Draw(mv::graphics::CRenderer& renderer);

    // The record's id, or an empty text without record.
    const char* GetId() const;
    int64_t GetGuid() const;
    // The hint text (a string id where it is used), empty when none.
    const std::string& GetHint() const;
    // Scene name, "/", id.
    std::string GetFullName() const;
    CScene* GetScene() const { return m_Scene; }
    const SObjectRecord* GetRecord() const { return m_Record; }

    uint16_t GetFlags() const { return m_Flags; }
    void SetFlags(uint16_t flags) { m_Flags = flags; }
    void AddFlags(uint16_t flags) { m_Flags = static_cast<uint16_t>(m_Flags | flags); }
    void RemoveFlags(uint16_t flags) { m_Flags = static_cast<uint16_t>(m_Flags & ~flags); }
    void ToggleFlags(uint16_t flags) { m_Flags = static_cast<uint16_t>(m_Flags ^ flags); }
    bool HasFlags(uint16_t mask) const { return (m_Flags & mask) != 0; }
    // Clickable: neither disabled, hidden nor removed.
    bool IsActive() const { return !HasFlags(kObjectDisabled | kObjectHidden | kObjectRemoved); }
    // Drawn: neither hidden nor removed.
    bool IsVisible() const { return !HasFlags(kObjectHidden | kObjectRemoved); }

    // -1: no override; otherwise multiplies the alpha of everything drawn.
    void SetOpacity(float opacity) { m_Opacity = opacity; }
    float GetOpacity() const { return m_Opacity; }
    void SetDepth(float depth) { m_Depth = depth; }
    float GetDepth() const { return m_Depth; }
    // Stores the record and takes its object flags as the state flags.
    void SetRecord(const SObjectRecord* record);

protected:
    CSceneObject(const CSceneObject& other) = default;
    CSceneObject& operator=(const CSceneObject&) = delete;

    // Reads the guid; false when it is not this object's.
    bool LoadGuid(CStateReader& reader) const;

private:
    uint16_t m_Flags = 0;
    float m_Opacity = -1.0f;
    CScene* m_Scene;
    float m_Depth = 0.0f;
    const SObjectRecord* m_Record = nullptr;
};

} // namespace qe
