#pragma once

#include "core/Rect.h"

#include <cstdint>
#include <memory>

namespace mv::core
{
class CPoint;
}
namespace mv::graphics
{
class CRenderer;
}
namespace mv::misc::anim
{
class CClip;
}

namespace game
{

// A decorative button in the lower left corner: "compas_over" and the hand pointer while the
// pointer is over it, "compas_normal" otherwise. It never takes a click.
class CCompass
{
public:
    enum EState : uint32_t
    {
        StateNormal = 1,
        StateOver = 2
    };

    CCompass();
    ~CCompass();
    CCompass(const CCompass&) = delete;
    CCompass& operator=(const CCompass&) = delete;

    void SetState(uint32_t state);
    uint32_t GetState() const { return m_State; }
    bool IsHovered() const { return m_State == StateOver; }

    void Update();
    void Render(mv::graphics::CRenderer& renderer);
    void SetAlpha(uint16_t alpha);
    // True over the compass.
    bool OnMouseMove(const mv::core::CPoint& point);
    bool OnMouseDown(const mv::core::CPoint&) { return false; }

private:
    mv::core::CRect m_Area;
    uint32_t m_State = 0;
    std::unique_ptr<mv::misc::anim::CClip> m_Clip;
};

} // namespace game
