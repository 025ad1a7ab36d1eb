#include "quest/Level.h"

#include "core/Log.h"
#include "core/TimeGroup.h"
#include "core/TimeSystem.h"
#include "quest/AreaObject.h"
#include "quest/ClipObject.h"
#include "quest/GroupObject.h"
#include "quest/ImageObject.h"
#include "quest/QuestRecords.h"
#include "quest/SavableState.h"
#include "quest/Scene.h"
#include "quest/ScriptRecords.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"
#include "quest/VideoObject.h"
#include "quest/scripts/LevelScripts.h"

#include <cstring>
#include <string>

namespace qe
{

CLevel::CLevel(CSavableState* owner) : m_Owner(owner)
{
    m_TimeGroup = mv::core::CTimeSystem::Instance().CreateGroup("");
}

CLevel::~CLevel()
{
    // Scripts point at scenes and objects: they go first.
    m_Scripts.reset();
    m_Scenes.clear();
    for (std::unique_ptr<CSceneObject>& object : m_NullObjects)
        object.reset();
    mv::core::CTimeSystem::Instance().DestroyGroup(m_TimeGroup);
}

bool CLevel::Init(const SLevelRecord& record, const SLevelScriptRecord* scripts, void* hostContext,
                  CSavableState* owner)
{
    m_Name = record.m_Id;
    m_Owner = owner;
    for (const SSceneRecord& sceneRecord : record.m_Scenes)
    {
        m_Scenes.push_back(std::make_unique<CScene>());
        m_Scenes.back()->Init(sceneRecord, this);
    }
    if (!scripts)
    {
        mv::core::CLog::Instance().Write("quest", 3, "level '%s' has no scripts", m_Name.CStr());
        return false;
    }
    m_Scripts = scripts::CLevelScripts::Create(*scripts, this, hostContext);
    if (!m_Scripts)
        return false;
    m_StateSize = ComputeStateSize();
    MakeNullObjects();
    return true;
}

void CLevel::MakeNullObjects()
{
    CScene* start = GetStartScene();
    if (!start)
        return;
    m_NullObjects[kTypeArea] = std::make_unique<CAreaObject>(start);
    m_NullObjects[kTypeGroup] = std::make_unique<CGroupObject>(start);
    m_NullObjects[kTypeImage] = std::make_unique<CImageObject>(start);
    m_NullObjects[kTypeClip] = std::make_unique<CClipObject>(start);
    m_NullObjects[kTypeVideo] = std::make_unique<CVideoObject>(start);
}

uint32_t CLevel::ComputeStateSize() const
{
    uint32_t size = 4;
    for (const std::unique_ptr<CScene>& scene : m_Scenes)
        size += 8 + scene->GetStateSize();
    return size + (m_Scripts ? m_Scripts->GetStateSize() : 0);
}

CScene* CLevel::GetScene(int index) const
{
    return index >= 0 && index < GetSceneCount() ? m_Scenes[static_cast<size_t>(index)].get() : nullptr;
}

CScene* CLevel::FindScene(const char* name) const
{
    for (const std::unique_ptr<CScene>& scene : m_Scenes)
    {
        if (scene->GetName() == name)
            return scene.get();
    }
    return nullptr;
}

CScene* CLevel::FindSceneByGuid(int64_t guid) const
{
    for (const std::unique_ptr<CScene>& scene : m_Scenes)
    {
        if (scene->GetGuid() == guid)
            return scene.get();
    }
    return nullptr;
}

CScene* CLevel::GetStartScene() const
{
    for (const std::unique_ptr<CScene>& scene : m_Scenes)
    {
        if (scene->HasFlags(kSceneStart))
            return scene.get();
    }
    return nullptr;
}

CSceneObject* CLevel::FindObjectByPath(const char* path) const
{
    const char* slash = path ? std::strchr(path, '/') : nullptr;
    if (!slash)
        return nullptr;
    const CScene* scene = FindScene(std::string(path, slash).c_str());
    return scene ? scene->FindObject(slash + 1) : nullptr;
}

void CLevel::StartScripts()
{
    if (m_Scripts)
        m_Scripts->Start();
}

void CLevel::UpdateScripts()
{
    if (m_Scripts)
        m_Scripts->Update();
}

bool CLevel::IsScriptBusy() const
{
    return m_Scripts && m_Scripts->IsBusy();
}

bool CLevel::IsScriptActing() const
{
    return m_Scripts && m_Scripts->IsActing();
}

void CLevel::RunScriptsToRest()
{
    if (m_Scripts)
        m_Scripts->RunToRest();
}

void CLevel::SetCheatsEnabled(bool enabled)
{
    for (const std::unique_ptr<CScene>& scene : m_Scenes)
        scene->SetCheatsEnabled(enabled);
}

bool CLevel::StoreState()
{
    return m_Owner && m_Owner->StoreState();
}

bool CLevel::SaveState(CStateBuffer& buffer)
{
    if (!m_Scripts)
        return false;
    const uint32_t size = ComputeStateSize();
    if (size != m_StateSize || buffer.GetPosition() > buffer.GetSize() ||
        buffer.GetSize() - buffer.GetPosition() < size)
    {
        mv::core::CLog::Instance().Write("quest", 3,
                                         "level '%s' not saved: its state needs %u bytes, %u were planned",
                                         m_Name.CStr(), size, m_StateSize);
        return false;
    }
    buffer.WriteU32(static_cast<uint32_t>(m_Scenes.size()));
    for (const std::unique_ptr<CScene>& scene : m_Scenes)
    {
        buffer.WriteI64(scene->GetGuid());
        scene->SaveState(buffer);
    }
    m_Scripts->SaveState(buffer);
    return !buffer.IsOverrun();
}

bool CLevel::LoadState(const uint8_t* data, uint32_t size)
{
    if (!m_Scripts)
        return false;
    CStateReader reader(data, size);
    if (reader.ReadU32() != m_Scenes.size() || reader.IsFailed())
        return false;
    for (const std::unique_ptr<CScene>& scene : m_Scenes)
    {
        if (reader.ReadI64() != scene->GetGuid() || !scene->LoadState(reader))
            return false;
    }
    if (!m_Scripts->LoadState(reader) || reader.IsFailed())
        return false;
    if (reader.GetPosition() != size)
    {
        mv::core::CLog::Instance().Write("quest", 2, "level '%s' state has %zu bytes past its end",
                                         m_Name.CStr(), size - reader.GetPosition());
        return false;
    }
    return true;
}

CSceneObject* CLevel::GetNullObject(int type) const
{
    return type >= 0 && type < static_cast<int>(m_NullObjects.size())
               ? m_NullObjects[static_cast<size_t>(type)].get()
               : nullptr;
}

void CLevel::PauseTime(bool pause)
{
    m_TimeGroup->Pause(pause);
}

bool CLevel::IsTimePaused() const
{
    return m_TimeGroup->IsPaused();
}

} // namespace qe
