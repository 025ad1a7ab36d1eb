#pragma once

#include "core/Color.h"
#include "core/FixedString.h"
#include "core/Matrix3.h"
#include "core/Point.h"
#include "core/RectF.h"
#include "core/TimerHolder.h"

#include <cstdint>
#include <memory>

namespace mv::graphics
{

class CRenderer;
class CTexture;

// A drawable image: a texture handle (not owned) with its own clock while the texture is animated,
// a rectangle, an optional source rectangle in surface pixels, a transform, a scale, a colour and a
// drawing mode. Main thread only.
class CSprite
{
public:
    static constexpr uint32_t kFlagNineSlice = 0x1;
    // The rectangle is truncated toward zero before drawing.
    static constexpr uint32_t kFlagWholeUnits = 0x2;

    // The texture of that name in the texture manager (none when no texture bears it).
    explicit CSprite(const core::CFixedString& name);
    explicit CSprite(CTexture* texture);
    CSprite(const CSprite& other);
    CSprite& operator=(const CSprite& other);
    ~CSprite();

    void SetTexture(const core::CFixedString& name, bool reset);
    void SetTextureHandle(CTexture* texture, bool reset);
    CTexture* GetTexture() const { return m_Texture; }
    // Back to the texture's first frame at its own size, untransformed, white.
    void Reset();

    // A width or height of exactly 0 takes the texture's frame size.
    void SetRect(float x, float y, float width, float height);
    const core::CRectF& GetRect() const { return m_Rect; }
    // Ignored while the texture is animated; a width or height of -1 removes the source rectangle.
    void SetSourceRect(int32_t x, int32_t y, int32_t width, int32_t height);
    bool HasSourceRect() const { return m_SourceRect != nullptr; }
    // (x, y, width, height) in surface pixels: the source rectangle, or the texture's first frame.
    // Written into one rectangle shared by all sprites, valid until the next call. Needs a texture.
    const int16_t* GetSourceRect() const;
    core::CPoint GetTextureSize() const;

    // Clock operations; nothing without a clock.
    void SetFrame(int position);
    void Pause(bool pause);
    void SetSpeed(float speed);
    float GetSpeed() const;
    const core::CTimer* GetClock() const { return m_Clock.Get(); }

    void SetMatrix(const core::Matrix3& matrix) { m_Matrix = matrix; }
    const core::Matrix3& GetMatrix() const { return m_Matrix; }
    void SetScale(float scale) { m_Scale = scale; }
    float GetScale() const { return m_Scale; }
    void SetColor(const core::CColor& color) { m_Color = color; }
    const core::CColor& GetColor() const { return m_Color; }
    void SetFlags(uint32_t flags) { m_Flags = flags; }
    uint32_t GetFlags() const { return m_Flags; }
    bool IsAnimated() const;

    void Draw(CRenderer* renderer, const core::CRectF& rect, const core::Matrix3& matrix) const;
    void Render(CRenderer* renderer) const;
    void RenderInRect(CRenderer* renderer, const core::CRectF& rect) const;
    void RenderAt(CRenderer* renderer, float x, float y) const;
    void RenderWithMatrix(CRenderer* renderer, const core::Matrix3& matrix) const;
    void RenderInRectWithMatrix(CRenderer* renderer, const core::CRectF& rect,
                                const core::Matrix3& matrix) const;

private:
    struct SSourceRect
    {
        int16_t m_Values[4] = {}; // x, y, width, height
    };

    // An animated texture without clock gets one.
    void EnsureClock();

    core::CTimerHolder m_Clock;
    CTexture* m_Texture = nullptr;
    core::CRectF m_Rect;
    std::unique_ptr<SSourceRect> m_SourceRect;
    core::Matrix3 m_Matrix;
    float m_Scale = 1.0f;
    core::CColor m_Color;
    uint32_t m_Flags = 0;
};

} // namespace mv::graphics
