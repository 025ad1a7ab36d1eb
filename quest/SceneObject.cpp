/*
 * Provides the base behaviour of scene objects. Identity and flags come from the attached object
 * record, and drawing wraps the subclass's Render in an opacity tint. The saved state is the guid
 * followed by the flags. LoadSpan feeds LoadState exactly the bytes of the object's saved span, so
 * an override that reads more or less than it saved fails the load.
 */
#include "quest/SceneObject.h"

#include "core/Color.h"
#include "core/Log.h"
#include "graphics/Renderer.h"
#include "quest/QuestRecords.h"
#include "quest/Scene.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"

#include <algorithm>

namespace qe
{

CSceneObject::CSceneObject(CScene* scene) : m_Scene(scene) {}

CSceneObject::~CSceneObject() = default;

void CSceneObject::SaveState(CStateBuffer& buffer) const
{
    buffer.WriteI64(GetGuid());
    // Writes 12 bytes in all, the size GetStateSize reports.
    buffer.WriteU32(m_Flags);
}

bool CSceneObject::LoadGuid(CStateReader& reader) const
{
    // A state saved for a different guid is rejected.
    return reader.ReadI64() == GetGuid() && !reader.IsFailed();
}

bool CSceneObject::LoadState(CStateReader& reader)
{
    if (!LoadGuid(reader))
        return false;
    const uint32_t flags = reader.ReadU32();
    if (reader.IsFailed())
        return false;
    // Only the low 16 bits are kept, as SetRecord does with the record's flags.
    m_Flags = static_cast<uint16_t>(flags & 0xFFFF);
    return true;
}

bool CSceneObject::LoadSpan(const CStateReader& reader, const SStateSpan& span)
{
    if ((GetType() == kTypeGroup) != span.group)
    {
        mv::core::CLog::Instance().Write("quest", 1,
                                         "the save holds object '%s' as another kind; it starts afresh",
                                         GetFullName().c_str());
        // A mismatch between group and non-group is logged and returns true, so the scene's load
        // goes on and this object keeps its state.
        return true;
    }
    CStateReader state(reader.GetData() + span.start, span.end - span.start);
    // The state must use the span exactly. With start 100 and end 112 the reader holds 12 bytes
    // and the base state reads all of them; any bytes left over fail the load.
    return LoadState(state) && state.GetRemaining() == 0;
}

bool CSceneObject::OnClick(const mv::core::CPoint&)
{
    return false;
}

uint32_t CSceneObject::GetStateSize() const
{
    return 12;
}

void CSceneObject::Load(const SObjectRecord& record)
{
    SetRecord(&record);
}

void CSceneObject::Draw(mv::graphics::CRenderer& renderer)
{
    renderer.PushColor();
    // Only opacities above -1 tint: 0.5 gives alpha 127, and values below 0 or above 1 clamp to 0
    // or 255. The push and pop keep the tint off other draws.
    if (m_Opacity > -1.0f)
    {
        const int alpha = std::clamp(static_cast<int>(255.0f * m_Opacity), 0, 255);
        renderer.SetColor(
            renderer.GetColor().Modulated(mv::core::CColor(static_cast<uint16_t>(alpha), 255, 255, 255)));
    }
    Render(renderer);
    renderer.PopColor();
}

const char* CSceneObject::GetId() const
{
    // Without a record the id is empty and the guid is 0.
    return m_Record ? m_Record->m_Id.CStr() : "";
}

int64_t CSceneObject::GetGuid() const
{
    return m_Record ? m_Record->m_Guid : 0;
}

const std::string& CSceneObject::GetHint() const
{
    // Static, so the returned reference stays valid when there is no record.
    static const std::string kNone;
    return m_Record ? m_Record->m_Hint : kNone;
}

std::string CSceneObject::GetFullName() const
{
    std::string name = m_Scene ? m_Scene->GetName().CStr() : "";
    // Gives "scene/id", or "/id" when the object has no scene.
    return name + "/" + GetId();
}

void CSceneObject::SetRecord(const SObjectRecord* record)
{
    m_Record = record;
    // Flags reset to the record's low 16 bits, or to 0 when the record is null.
    m_Flags = record ? static_cast<uint16_t>(record->m_ObjectFlags & 0xFFFF) : 0;
}

} // namespace qe
