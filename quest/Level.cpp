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
#include "quest/scripts/DoneLooks.h"
#include "quest/scripts/LevelScripts.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace qe
{

namespace
{

// Whether the bytes from the reader's position begin `scenes` saved scenes and end with saved
// scripts. A scene is taken as begun when the first object its list names is the first whose state
// follows the list; scenes without objects are passed by. `heldProblem` as ReadSavedScenes tells it.
bool IsRestOfSavedLevel(CStateReader& reader, uint32_t scenes, std::string& heldProblem)
{
    for (; scenes > 0; --scenes)
    {
        if (reader.GetRemaining() < 16)
            return false;
        reader.ReadI64();
        const uint32_t objects = reader.ReadU32();
        reader.ReadU32();
        if (objects > reader.GetRemaining() / 12)
            return false;
        if (objects > 0)
        {
            const int64_t first = reader.PeekI64();
            reader.Skip(size_t(objects) * 12);
            return reader.GetRemaining() >= 8 && reader.PeekI64() == first;
        }
    }
    std::vector<int64_t> scripts;
    return scripts::CLevelScripts::ReadSavedScenes(reader, scripts, &heldProblem);
}

// Every scene has its scripts, even without blocks, and they are saved in the order of the scenes:
// a reading of the scenes after which the scripts are of other scenes is no reading of a save.
bool HasScriptsOfScenes(CStateReader reader, const std::vector<int64_t>& scenes)
{
    std::vector<int64_t> scripts;
    return scripts::CLevelScripts::ReadSavedScenes(reader, scripts) && scripts == scenes;
}

} // namespace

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

// A save made before the quest changed still loads: scenes, objects and script blocks are known by
// their guids, so one the save lacks starts afresh and one the quest no longer has is passed over.
// The size is the save's own, whatever the quest's state would take now.
bool CLevel::LoadState(const uint8_t* data, uint32_t size)
{
    if (!m_Scripts)
        return false;
    CStateReader reader(data, size);
    const uint32_t count = reader.ReadU32();
    // Each scene takes at least its guid, object count and visits.
    if (reader.IsFailed() || count > reader.GetRemaining() / 16)
        return false;
    std::vector<CScene*> pending;
    for (const std::unique_ptr<CScene>& scene : m_Scenes)
        pending.push_back(scene.get());
    std::vector<int64_t> saved;
    std::vector<CSceneObject*> notInSave;
    for (uint32_t i = 0; i < count; ++i)
    {
        const int64_t guid = reader.ReadI64();
        saved.push_back(guid);
        size_t end = 0;
        if (reader.IsFailed() || !FindSavedSceneEnd(reader, count - i - 1, end))
            return false;
        CStateReader sceneReader(data + reader.GetPosition(), end - reader.GetPosition());
        reader.Skip(end - reader.GetPosition());
        const auto scene = std::find_if(pending.begin(), pending.end(),
                                        [guid](const CScene* s) { return s->GetGuid() == guid; });
        if (scene == pending.end())
        {
            mv::core::CLog::Instance().Write(
                "quest", 1, "level '%s': a saved scene is no longer in the quest", m_Name.CStr());
            continue;
        }
        if (!(*scene)->LoadState(sceneReader) || sceneReader.IsFailed())
            return false;
        const std::vector<CSceneObject*>& unsaved = (*scene)->GetObjectsNotInSave();
        notInSave.insert(notInSave.end(), unsaved.begin(), unsaved.end());
        pending.erase(scene);
    }
    for (CScene* scene : pending)
    {
        mv::core::CLog::Instance().Write("quest", 1, "scene '%s' is not in the save; it starts afresh",
                                         scene->GetName().CStr());
        scene->MarkNotInSave();
        const std::vector<CSceneObject*>& unsaved = scene->GetObjectsNotInSave();
        notInSave.insert(notInSave.end(), unsaved.begin(), unsaved.end());
    }
    if (!HasScriptsOfScenes(reader, saved))
    {
        mv::core::CLog::Instance().Write(
            "quest", 2, "level '%s': the saved scripts are not those of its scenes", m_Name.CStr());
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
    // What the quest gained since the save was written looks as the level's state says.
    scripts::CDoneLooks::Apply(*m_Scripts, notInSave);
    return true;
}

// A scene's saved state has no length: of the places where its objects' states may end, the one
// taken is the one after which the rest of the level reads, `scenesAfter` scenes and then the
// scripts to the end. A save read two ways is refused rather than guessed at.
bool CLevel::FindSavedSceneEnd(const CStateReader& reader, uint32_t scenesAfter, size_t& end) const
{
    int found = 0;
    // Where the scenes and their scripts read but the held places after them do not, those are what
    // is damaged, and the log says so rather than that the scene reads no way.
    std::string heldProblem;
    for (size_t place : CScene::FindSavedStateEnds(reader))
    {
        CStateReader rest(reader.GetData(), reader.GetSize());
        rest.Skip(place);
        std::string problem;
        if (IsRestOfSavedLevel(rest, scenesAfter, problem))
        {
            end = place;
            ++found;
        }
        if (heldProblem.empty())
            heldProblem = problem;
    }
    if (found == 0 && !heldProblem.empty())
        mv::core::CLog::Instance().Write("quest", 2,
                                         "level '%s': the saved held places of its blocks are damaged: %s",
                                         m_Name.CStr(), heldProblem.c_str());
    else if (found != 1)
        mv::core::CLog::Instance().Write("quest", 2, "level '%s': a saved scene at byte %zu reads %s",
                                         m_Name.CStr(), reader.GetPosition(),
                                         found == 0 ? "no way" : "more than one way");
    return found == 1;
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
