#include "game/minigames/MinigameManager.h"

#include "core/Log.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/MinigameHost.h"
#include "quest/MinigameFactory.h"
#include "quest/SceneView.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"

namespace game
{

namespace
{
constexpr uint32_t kGuidBytes = 8;

// Removes entry `index`; the later ones move down by one.
template <typename T, uint32_t N> void RemoveAt(T* (&entries)[N], uint32_t& count, uint32_t index)
{
    for (uint32_t i = index; i + 1 < count; ++i)
        entries[i] = entries[i + 1];
    entries[--count] = nullptr;
}
} // namespace

CMinigameManager::CMinigameManager()
{
    qe::CMinigameFactory::Instance().SetCreateHook(&CMinigameManager::OnMinigameCreated, this);
}

CMinigameManager::~CMinigameManager()
{
    Clear();
    qe::CMinigameFactory::Instance().SetCreateHook(nullptr, nullptr);
}

void CMinigameManager::OnMinigameCreated(const char* name, qe::CMinigameBase* minigame, void* context)
{
    static_cast<CMinigameManager*>(context)->Add(name, minigame);
}

void CMinigameManager::Add(const char* name, qe::CMinigameBase* created)
{
    auto* minigame = dynamic_cast<CMinigame*>(created);
    if (!minigame || m_LiveCount == kMaxLive)
    {
        mv::core::CLog::Instance().Write("game", 2, "minigame '%s' not run: %u minigames live", name,
                                         m_LiveCount);
        m_Refused.emplace_back(created);
        return;
    }
    m_Live[m_LiveCount++] = minigame;
    qe::CSceneView* top = CMinigameHost::Get().GetTopView();
    if (top && top->GetScene() == minigame->GetScene())
        Activate(minigame, top);
}

void CMinigameManager::Activate(CMinigame* minigame, qe::CSceneView* view)
{
    if (m_ActiveCount == kMaxActive)
        return;
    minigame->Activate(view);
    m_Active[m_ActiveCount++] = minigame;
}

void CMinigameManager::OnSceneChanged(qe::CSceneView* view)
{
    for (uint32_t i = 0; i < m_ActiveCount; ++i)
        m_Active[i]->Deactivate();
    for (uint32_t i = 0; i < m_ActiveCount; ++i)
        m_Active[i] = nullptr;
    m_ActiveCount = 0;
    if (!view)
        return;
    for (uint32_t i = 0; i < m_LiveCount; ++i)
        if (m_Live[i]->GetScene() == view->GetScene())
            Activate(m_Live[i], view);
}

void CMinigameManager::Update()
{
    for (uint32_t i = 0; i < m_ActiveCount; ++i)
        m_Active[i]->Update();
    RemoveFinished();
}

void CMinigameManager::Render(mv::graphics::CRenderer& renderer)
{
    for (uint32_t i = 0; i < m_ActiveCount; ++i)
        m_Active[i]->Render(renderer);
}

bool CMinigameManager::Offer(bool (CMinigame::*handler)(const mv::core::CPoint&),
                             const mv::core::CPoint& point)
{
    bool handled = false;
    for (uint32_t i = 0; i < m_ActiveCount && !handled; ++i)
        handled = (m_Active[i]->*handler)(point);
    RemoveFinished();
    return handled;
}

bool CMinigameManager::OnMouseDown(const mv::core::CPoint& point)
{
    return Offer(&CMinigame::OnMouseDown, point);
}

bool CMinigameManager::OnMouseMove(const mv::core::CPoint& point)
{
    return Offer(&CMinigame::OnMouseMove, point);
}

// A drop made by the release may solve a puzzle.
bool CMinigameManager::OnMouseUp(const mv::core::CPoint& point)
{
    return Offer(&CMinigame::OnMouseUp, point);
}

void CMinigameManager::OnMouseLeave()
{
    for (uint32_t i = 0; i < m_ActiveCount; ++i)
        m_Active[i]->OnMouseLeave();
}

void CMinigameManager::Settle()
{
    for (uint32_t i = 0; i < m_LiveCount; ++i)
        m_Live[i]->Settle();
}

void CMinigameManager::RemoveFinished()
{
    for (uint32_t i = 0; i < m_LiveCount;)
    {
        CMinigame* minigame = m_Live[i];
        if (!minigame->IsDone())
        {
            ++i;
            continue;
        }
        RemoveActive(minigame);
        RemoveAt(m_Live, m_LiveCount, i);
        delete minigame;
    }
}

void CMinigameManager::RemoveActive(CMinigame* minigame)
{
    for (uint32_t i = 0; i < m_ActiveCount; ++i)
        if (m_Active[i] == minigame)
        {
            RemoveAt(m_Active, m_ActiveCount, i);
            return;
        }
}

void CMinigameManager::Clear()
{
    for (uint32_t i = 0; i < m_ActiveCount; ++i)
        m_Active[i] = nullptr;
    m_ActiveCount = 0;
    for (uint32_t i = 0; i < m_LiveCount; ++i)
    {
        delete m_Live[i];
        m_Live[i] = nullptr;
    }
    m_LiveCount = 0;
    m_Refused.clear();
}

bool CMinigameManager::HasActiveInScene(const qe::CScene* scene) const
{
    for (uint32_t i = 0; i < m_ActiveCount; ++i)
        if (m_Active[i]->GetScene() == scene)
            return true;
    return false;
}

bool CMinigameManager::HasActiveInMiniscene(const qe::CScene* scene) const
{
    for (uint32_t i = 0; i < m_ActiveCount; ++i)
        if ((!scene || m_Active[i]->GetScene() == scene) && !m_Active[i]->IsInMainScene())
            return true;
    return false;
}

bool CMinigameManager::Save(qe::CStateBuffer& buffer)
{
    buffer.WriteU32(m_LiveCount);
    for (uint32_t i = 0; i < m_LiveCount; ++i)
    {
        buffer.WriteI64(m_Live[i]->GetBlockGuid());
        if (!SaveRecord(*m_Live[i], buffer))
            return false;
    }
    return !buffer.IsOverrun();
}

bool CMinigameManager::SaveRecord(CMinigame& minigame, qe::CStateBuffer& buffer)
{
    // Written into a buffer of the record's budget first, so that an oversized record is refused
    // instead of eating into the parts of the save that follow.
    qe::CStateBuffer record;
    record.Allocate(CMinigame::kMaxSaveRecord);
    minigame.Save(record);
    if (record.IsOverrun())
    {
        mv::core::CLog::Instance().Write("game", 3, "minigame '%s' writes more than %u bytes into the save",
                                         minigame.GetMinigameName(), CMinigame::kMaxSaveRecord);
        return false;
    }
    for (uint32_t i = 0; i < record.GetPosition(); ++i)
        buffer.WriteU8(record.GetData()[i]);
    return true;
}

bool CMinigameManager::Load(qe::CStateReader& reader)
{
    // Fewer records than live minigames are accepted on purpose, though a strict count would reject
    // them: a snapshot taken while a minigame block was ready but had not yet created its minigame
    // holds fewer records than the restarted scripts make, and refusing it would throw away a good
    // save. The minigames without a record begin afresh, as they would have in the saved game. More
    // records than minigames can never all be read.
    const uint32_t count = reader.ReadU32();
    if (reader.IsFailed() || count > m_LiveCount)
        return false;
    for (uint32_t k = 0; k < count; ++k)
    {
        const int64_t guid = reader.ReadI64();
        CMinigame* minigame = FindByGuid(guid);
        // Records carry no lengths: one that no minigame reads would misalign every read after it.
        if (reader.IsFailed() || !minigame)
            return false;
        if (!minigame->Load(reader) || reader.IsFailed())
            return false;
    }
    return true;
}

CMinigame* CMinigameManager::FindByGuid(int64_t guid) const
{
    for (uint32_t i = 0; i < m_LiveCount; ++i)
        if (m_Live[i]->GetBlockGuid() == guid)
            return m_Live[i];
    return nullptr;
}

uint32_t CMinigameManager::GetSaveSize()
{
    return 4 + kMaxLive * (kGuidBytes + CMinigame::kMaxSaveRecord);
}

} // namespace game
