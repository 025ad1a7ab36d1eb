#pragma once

#include "core/Rect.h"
#include "graphics/NamedTexture.h"
#include "quest/SceneView.h"

#include <cstdint>

namespace game
{

class CMinigame;

// The view of a mini-scene: a close-up drawn in a frame over the darkened scene below, with a
// close button and, while a minigame runs in it, an info button and a recharging skip area.
class CMinisceneView : public qe::CSceneView
{
public:
    static constexpr uint32_t kSkipRecharge = 45000;
    static constexpr uint32_t kSkipRechargeHard = 90000;

    void Render(mv::graphics::CRenderer& renderer) override;
    void Update() override;
    mv::core::CPointF SceneToView(const mv::core::CPointF& point) const override;
    mv::core::CPointF ViewToScene(const mv::core::CPointF& point) const override;
    void SetScene(qe::CScene* scene) override;

    // The minigame that the info button and the skip area act on.
    void SetMinigame(bool showControls, CMinigame* minigame);
    // True when the press closes the view (its close button, or a point outside the frame).
    bool OnPress(int x, int y);
    // Beside the frame, where a press closes the view, the pointer shows the way back.
    bool OnMouseMove(int x, int y);
    // The pointer went to something drawn over the view: its buttons lose their hover.
    void OnMouseLeave();
    // Fills the frame inside its border, under the scene: the frame's picture is a border alone, and
    // nothing of the scene below may show between it and the close-up.
    void RenderMat(mv::graphics::CRenderer& renderer) const;
    void RenderFrame(mv::graphics::CRenderer& renderer);
    void UpdateLayout();
    // The shown scene asks for no frame and no darkening.
    bool IsFrameless() const;

    mv::core::CPoint GetScenePosition() const { return mv::core::CPoint(m_SceneRect.x, m_SceneRect.y); }
    const mv::core::CRect& GetFrameRect() const { return m_FrameRect; }
    CMinigame* GetMinigame() const { return m_Minigame; }
    const mv::core::CRect& GetCloseRect() const { return m_CloseRect; }
    uint32_t GetCloseState() const { return m_CloseState; }
    // Shared by every view; 90,000 ms once a view was laid out at difficulty 2.
    static uint32_t GetSkipRechargeTime();

private:
    bool IsInSkipArea(int x, int y) const;

    uint32_t m_CloseState = 0;
    uint32_t m_InfoState = 0;
    float m_Scale = 1.0f;
    CMinigame* m_Minigame = nullptr;
    mv::core::CRect m_SceneRect;
    mv::core::CRect m_FrameRect;
    mv::core::CRect m_CloseRect;
    mv::core::CRect m_InfoRect;
    bool m_ControlsShown = false;
    uint32_t m_SkipElapsed = 0;
    // Drawn every frame: looked up by name only when the texture table changes.
    mv::graphics::CNamedTexture m_FrameTexture{"windows_miniframe_miniframe"};
    mv::graphics::CNamedTexture m_CloseTextures[3] = {
        mv::graphics::CNamedTexture("windows_miniframe_button_closed_normal"),
        mv::graphics::CNamedTexture("windows_miniframe_button_closed_on"),
        mv::graphics::CNamedTexture("windows_miniframe_button_closed_press")};
    mv::graphics::CNamedTexture m_InfoTextures[3] = {
        mv::graphics::CNamedTexture("windows_miniframe_button_info_normal"),
        mv::graphics::CNamedTexture("windows_miniframe_button_info_on"),
        mv::graphics::CNamedTexture("windows_miniframe_button_info_press")};
};

} // namespace game
