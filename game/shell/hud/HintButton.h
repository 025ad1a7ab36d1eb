#pragma once

#include "anim/Clip.h"
#include "core/Point.h"
#include "core/PointF.h"
#include "core/Rect.h"

#include <cstdint>

namespace mv::graphics
{
class CRenderer;
}
namespace qe
{
class CScene;
class CSceneObject;
class CStateBuffer;
class CStateReader;
} // namespace qe

namespace game
{

class CHog;
class CInventoryPanel;
class CSceneStack;

// The recharging hint button in the lower right corner of the game screen. A press on the ready
// button looks for the next useful thing to do and marks it with glowing clips: the next item of a
// hidden-object scene, an object to press, an inventory item and where to use it, or the way
// toward the scene where something can be done. A hint that finds something to do here is used up
// and the button recharges; a hint that only shows the way costs nothing.
class CHintButton
{
public:
    enum EState : uint32_t
    {
        StateReady = 0,
        StateActivation = 1,
        StateRecharging = 2
    };
    static constexpr int32_t kActivationTime = 1000;
    static constexpr int32_t kCycle = 45000;
    static constexpr int32_t kHardCycle = 90000;
    // The time of the recharging clip that stands for a full recharge.
    static constexpr int64_t kResumeClipLength = 60600;
    static constexpr uint32_t kSaveSize = 8;

    CHintButton();
    CHintButton(const CHintButton&) = delete;
    CHintButton& operator=(const CHintButton&) = delete;

    void Init(CSceneStack* sceneStack, CInventoryPanel* inventory);
    void Reset() { SetState(StateReady); }
    void SetState(uint32_t state);
    void SetVisible(bool visible) { m_Visible = visible; }
    void SetLocked(bool locked) { m_Locked = locked; }
    void CancelHint();
    // The marks point into the level that is being replaced.
    void DropLevel();
    void SetRechargeTime(int32_t totalMs);

    void Update();
    void Render(mv::graphics::CRenderer& renderer);
    bool OnMouseDown(const mv::core::CPoint& point);
    bool OnMouseMove(const mv::core::CPoint& point);
    void UpdateLayout();
    void SetAlpha(uint16_t alpha);

    uint32_t GetState() const { return m_State; }
    int32_t GetElapsed() const { return m_Elapsed; }
    int32_t GetRechargeTime() const { return m_RechargeTime; }
    bool IsVisible() const { return m_Visible; }
    bool IsLocked() const { return m_Locked; }
    const mv::core::CRect& GetArea() const { return m_Area; }
    // The marks: 0 the main one, 1 the second one, 2 the inventory cell's.
    qe::CSceneObject* GetMarkTarget(int mark) const { return m_Glows[mark % 3].target; }
    mv::core::CPointF GetMarkPosition(int mark) const { return m_Glows[mark % 3].clip.GetPosition(); }
    const mv::misc::anim::CClip& GetShownClip() const { return m_Clips[ShownClip()]; }
    int32_t GetHintCell() const { return m_HintCell; }

    uint32_t GetSaveSize() const { return kSaveSize; }
    void Save(qe::CStateBuffer& buffer) const;
    bool Load(qe::CStateReader& reader);

private:
    struct SGlow
    {
        mv::misc::anim::CClip clip;
        qe::CSceneObject* target = nullptr;
    };
    // What the search carries over when it starts again in the scene below a closed close-up.
    struct SSearch
    {
        int best = 1000;
        bool wayFound = false;
        bool direct = true;
        qe::CSceneObject* target = nullptr;
    };

    int ShownClip() const;
    void RestartShownClip();
    void Mark(SGlow& glow, qe::CSceneObject* object, const mv::core::CPointF& at);
    bool Search();
    bool SearchHog(CHog& hog);
    bool SearchScenes();
    bool FindHere(qe::CScene* scene, SSearch& search, qe::CSceneObject*& action);
    bool Fallback(SSearch& search, qe::CSceneObject*& action);
    bool MarkFound(const SSearch& search, qe::CSceneObject* action);
    bool CloseCloseUp(qe::CScene* scene);
    qe::CScene* TopScene() const;
    void CountHintUse();

    mv::misc::anim::CClip m_Clips[4];
    SGlow m_Glows[3];
    uint32_t m_State = StateReady;
    bool m_Hovered = false;
    mv::core::CRect m_Area;
    int32_t m_Elapsed = 0;
    int32_t m_HintCell = -1;
    bool m_Visible = true;
    bool m_Locked = false;
    CSceneStack* m_SceneStack = nullptr;
    CInventoryPanel* m_Inventory = nullptr;
    int32_t m_RechargeTime = kCycle - kActivationTime;
};

} // namespace game
