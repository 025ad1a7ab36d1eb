/*
 * Supplies the default behaviour every minigame inherits and the helpers puzzles build on. The
 * virtual hooks do nothing or claim the input. The argument helpers walk the block's records
 * through ForEachArgument and match keys by substring, with the last match winning. The object
 * lookups forward to the minigame's scene and give null when there is none, and ToScene and
 * ToSceneF map design points through the view stored by Activate.
 */
#include "game/minigames/Minigame.h"

#include "core/Point.h"
#include "core/PointF.h"
#include "game/minigames/MinigameHost.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneView.h"
#include "quest/ScriptRecords.h"

#include <cstdlib>
#include <string>

namespace game
{

CMinigame::CMinigame() = default;
CMinigame::~CMinigame() = default;

qe::CSceneObject* CMinigame::GetHintTarget(const char*)
{
    return nullptr;
}

void CMinigame::Solve() {}

qe::CSceneObject* CMinigame::GetCheatTarget()
{
    return nullptr;
}

// Only the view and the flag are set, since Init may not have run yet; the view stays set after
// Deactivate and is what ToSceneF converts through.
void CMinigame::Activate(qe::CSceneView* view)
{
    m_View = view;
    m_Active = true;
}

void CMinigame::Deactivate() {}
void CMinigame::Update() {}
void CMinigame::Render(mv::graphics::CRenderer&) {}

// Returning true stops the manager from offering the press to any later active minigame.
bool CMinigame::OnMouseDown(const mv::core::CPoint&)
{
    return true;
}

bool CMinigame::OnMouseMove(const mv::core::CPoint&)
{
    return true;
}

// A minigame that takes single presses has nothing to do when the button goes up.
bool CMinigame::OnMouseUp(const mv::core::CPoint&)
{
    return false;
}

void CMinigame::OnMouseLeave() {}

void CMinigame::UpdateLayout() {}
void CMinigame::Save(qe::CStateBuffer&) {}

// Reads nothing and accepts, so a minigame with no record of its own never rejects a save.
bool CMinigame::Load(qe::CStateReader&)
{
    return true;
}

void CMinigame::ShowHintText() {}
void CMinigame::Settle() {}

void CMinigame::ForEachArgument(const std::function<void(const char*, const char*)>& visit) const
{
    const qe::SArgument* records = GetArguments();
    // Without records, GetArgumentCount is not asked and nothing is visited.
    const int count = records ? GetArgumentCount() : 0;
    for (int i = 0; i < count; ++i)
        visit(records[i].m_Name.CStr(), records[i].m_Value.CStr());
}

const char* CMinigame::FindArgument(const char* key) const
{
    const char* found = nullptr;
    ForEachArgument(
        [&](const char* name, const char* value)
        {
            // A substring match, overwritten on every hit: with records "hint_obj" = "a" and
            // "hint_obj_2" = "b", the key "hint_obj" gives "b".
            if (std::string(name).find(key) != std::string::npos)
                found = value;
        });
    return found;
}

int CMinigame::GetIntArgument(const char* key, int fallback) const
{
    const char* value = FindArgument(key);
    // A value that is present but not numeric gives atoi's 0, not `fallback`.
    return value ? std::atoi(value) : fallback;
}

float CMinigame::GetFloatArgument(const char* key, float fallback) const
{
    const char* value = FindArgument(key);
    return value ? float(std::atof(value)) : fallback;
}

qe::CSceneObject* CMinigame::GetObjectArgument(const char* key) const
{
    const char* value = FindArgument(key);
    // The quiet lookup, so an argument naming no object gives null without an error box.
    return value ? FindObject(value) : nullptr;
}

qe::CImageObject* CMinigame::GetImage(const char* id) const
{
    return GetScene() ? GetScene()->GetImage(id) : nullptr;
}

qe::CClipObject* CMinigame::GetClip(const char* id) const
{
    return GetScene() ? GetScene()->GetClip(id) : nullptr;
}

qe::CAreaObject* CMinigame::GetArea(const char* id) const
{
    return GetScene() ? GetScene()->GetArea(id) : nullptr;
}

qe::CImageObject* CMinigame::GetImage(const char* prefix, int index) const
{
    // The temporary id string lives until the call returns, so its c_str stays valid during the
    // lookup.
    return GetImage(NumberedId(prefix, index).c_str());
}

qe::CClipObject* CMinigame::GetClip(const char* prefix, int index) const
{
    return GetClip(NumberedId(prefix, index).c_str());
}

qe::CAreaObject* CMinigame::GetArea(const char* prefix, int index) const
{
    return GetArea(NumberedId(prefix, index).c_str());
}

qe::CSceneObject* CMinigame::FindObject(const char* id) const
{
    return GetScene() ? GetScene()->FindObject(id) : nullptr;
}

qe::CImageObject* CMinigame::TryGetImage(const char* id) const
{
    qe::CImageObject* image = nullptr;
    // The out parameter is used only when the scene's TryGetImage reports success; otherwise the
    // result is null.
    return GetScene() && GetScene()->TryGetImage(id, image) ? image : nullptr;
}

qe::CClipObject* CMinigame::TryGetClip(const char* id) const
{
    qe::CClipObject* clip = nullptr;
    return GetScene() && GetScene()->TryGetClip(id, clip) ? clip : nullptr;
}

qe::CAreaObject* CMinigame::TryGetArea(const char* id) const
{
    qe::CAreaObject* area = nullptr;
    return GetScene() && GetScene()->TryGetArea(id, area) ? area : nullptr;
}

std::string CMinigame::NumberedId(const char* prefix, int index)
{
    return std::string(prefix) + std::to_string(index);
}

void CMinigame::StoreLevelState() const
{
    if (GetScene() && GetScene()->GetLevel())
        GetScene()->GetLevel()->StoreState();
}

mv::core::CPoint CMinigame::ToScene(const mv::core::CPoint& point) const
{
    const mv::core::CPointF scenePoint = ToSceneF(point);
    // int() truncates toward zero: (12.7, -3.4) becomes (12, -3).
    return mv::core::CPoint(int(scenePoint.x), int(scenePoint.y));
}

mv::core::CPointF CMinigame::ToSceneF(const mv::core::CPoint& point) const
{
    const mv::core::CPointF designPoint(float(point.x), float(point.y));
    // Before Activate there is no view, and the design point is returned unchanged.
    return m_View ? m_View->ViewToScene(designPoint) : designPoint;
}

void CMinigame::PlaySound(const char* name)
{
    CMinigameHost::Get().PlaySound(name);
}

} // namespace game
