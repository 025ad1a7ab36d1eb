/*
 * Tests for texture handles and for the sprites drawn through them. CRecord builds a TextureInfo
 * record in a byte buffer of its own. The tests wrap it in CTexture handles, often with no
 * surface, and check frame timing, UV lookup, record ownership on copy and assignment, and the
 * animated state. The sprite tests use a fixture that holds a 64 x 32 surface, a still handle and
 * a four-frame animated handle over that surface. CRecordingRenderer logs each draw it receives
 * and each transform call around it, so the tests can compare what reached the renderer against
 * the expected call sequence.
 */
#include "graphics/Texture.h"

#include "core/Color.h"
#include "core/Matrix3.h"
#include "core/RectF.h"
#include "core/Timer.h"
#include "graphics/Renderer.h"
#include "graphics/Sprite.h"
#include "graphics/Surface.h"
#include "graphics/TextureInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{

using mv::core::CColor;
using mv::core::CRectF;
using mv::graphics::CSprite;
using mv::graphics::CSurface;
using mv::graphics::CTexture;
using mv::graphics::SUVRect;
using mv::graphics::TextureInfo;

// An information record held in memory of its own, as the catalogue holds them.
class CRecord
{
public:
    // Frames of `delays`, played in `map` order; `uvCount` UV rectangles, rectangle i at (i/n, 0).
    CRecord(uint32_t type, const std::vector<int16_t>& delays, const std::vector<uint8_t>& map,
            uint16_t frameWidth = 16, uint16_t frameHeight = 16, uint32_t flags = 0)
        : m_Bytes(TextureInfo::GetRecordSize(delays.size()))
    {
        // The buffer is sized by GetRecordSize for this many frames, so Clear and the per-frame
        // setters stay inside it.
        TextureInfo& info = Info();
        info.Clear(delays.size());
        info.SetName("anim");
        info.SetAnimType(type);
        info.SetFlags(flags);
        info.SetFrameSize(frameWidth, frameHeight);
        // The total is summed over the map, not over the frames, so a frame the map lists twice
        // counts twice; delays {100,100,100,100} with map {3,2,1,0} give 400.
        int total = 0;
        for (size_t i = 0; i < delays.size(); ++i)
        {
            info.SetFrameDelay(int(i), delays[i]);
            // n is the frame count, so frame i spans u from i/n to (i+1)/n; with four frames,
            // frame 2 covers 0.5 to 0.75, as FrameUVFallsBackToTheFirst expects.
            const float n = float(delays.size());
            info.SetUV(int(i), SUVRect{float(i) / n, 0.0f, float(i + 1) / n, 1.0f});
        }
        for (size_t i = 0; i < map.size(); ++i)
        {
            info.SetFrameMapEntry(int(i), map[i]);
            // Each map entry indexes delays, so every entry must be below the frame count.
            total += delays[map[i]];
        }
        info.SetFrameCount(uint8_t(delays.size()));
        info.SetFrameMapLength(uint8_t(map.size()));
        info.SetTotalDuration(int16_t(total));
    }

    // Handles built from this reference point into m_Bytes, so each CRecord must outlive every
    // handle made from it.
    TextureInfo& Info() { return *reinterpret_cast<TextureInfo*>(m_Bytes.data()); }

private:
    std::vector<uint8_t> m_Bytes;
};

// Four frames of 100 make a cycle of 400. A looping handle wraps, so 950 becomes 150, which is
// frame 1. A negative time gives frame 0. A once handle holds the last frame at 400 and beyond.
TEST(TextureHandle, FrameAtTimeFollowsTheAnimation)
{
    struct SCase
    {
        uint32_t type;
        std::vector<uint8_t> map;
        int time;
        int frame;
    };
    const std::vector<uint8_t> forward = {0, 1, 2, 3};
    const SCase cases[] = {
        {TextureInfo::kAnimLoop, forward, 0, 0},
        {TextureInfo::kAnimLoop, forward, 99, 0},
        {TextureInfo::kAnimLoop, forward, 100, 1},
        {TextureInfo::kAnimLoop, forward, 399, 3},
        {TextureInfo::kAnimLoop, forward, 400, 0},
        {TextureInfo::kAnimLoop, forward, 950, 1},
        {TextureInfo::kAnimLoop, forward, -5, 0},
        {TextureInfo::kAnimOnce, forward, 399, 3},
        {TextureInfo::kAnimOnce, forward, 400, 3},
        {TextureInfo::kAnimOnce, forward, 10000, 3},
        {TextureInfo::kAnimBackwardLoop, {3, 2, 1, 0}, 400, 3},
        {TextureInfo::kAnimBackwardLoop, {3, 2, 1, 0}, 150, 2},
    };
    for (const SCase& c : cases)
    {
        // Each case gets a fresh record; the surface is null because only timing is examined.
        CRecord record(c.type, {100, 100, 100, 100}, c.map);
        const CTexture texture(nullptr, &record.Info());
        EXPECT_EQ(texture.GetFrameAtTime(c.time), c.frame) << "type " << c.type << " time " << c.time;
    }
}

TEST(TextureHandle, OneFrameAndZeroDelays)
{
    // A single frame is not animated, and any time maps to frame 0.
    CRecord single(TextureInfo::kAnimLoop, {100}, {0});
    const CTexture one(nullptr, &single.Info());
    EXPECT_EQ(one.GetFrameAtTime(0), 0);
    EXPECT_EQ(one.GetFrameAtTime(12345), 0);
    EXPECT_FALSE(one.IsAnimated());

    // With every delay 0 the total is 0, so any time yields the first mapped frame, which is 2
    // here and not 0.
    CRecord zero(TextureInfo::kAnimLoop, {0, 0, 0}, {2, 1, 0});
    const CTexture still(nullptr, &zero.Info());
    EXPECT_EQ(still.GetFrameAtTime(0), 2);
    EXPECT_EQ(still.GetFrameAtTime(500), 2) << "all delays 0: the first mapped frame";
}

TEST(TextureHandle, FrameStartTimes)
{
    // A frame's start time is the sum of the delays before it: frame 3 starts at 100 + 50 + 25 =
    // 175.
    CRecord record(TextureInfo::kAnimLoop, {100, 50, 25, 10}, {0, 1, 2, 3});
    const CTexture texture(nullptr, &record.Info());
    EXPECT_EQ(texture.GetFrameStartTime(0), 0);
    EXPECT_EQ(texture.GetFrameStartTime(1), 100);
    EXPECT_EQ(texture.GetFrameStartTime(3), 175);
    // Indices outside 0..3 start at 0.
    EXPECT_EQ(texture.GetFrameStartTime(4), 0);
    EXPECT_EQ(texture.GetFrameStartTime(-1), 0);
}

TEST(TextureHandle, FrameUVFallsBackToTheFirst)
{
    CRecord record(TextureInfo::kAnimLoop, {100, 100, 100, 100}, {0, 1, 2, 3});
    const CTexture texture(nullptr, &record.Info());
    EXPECT_EQ(texture.GetFrameUV(2), (SUVRect{0.5f, 0.0f, 0.75f, 1.0f}));
    // Out-of-range frame indices fall back to frame 0's rectangle.
    EXPECT_EQ(texture.GetFrameUV(4), texture.GetFrameUV(0));
    EXPECT_EQ(texture.GetFrameUV(-1), texture.GetFrameUV(0));
    // A default handle has no record and covers the whole texture.
    EXPECT_EQ(CTexture().GetUVRect(), (SUVRect{0.0f, 0.0f, 1.0f, 1.0f}));
}

// Each handle over the surface adds one reference: table, copy, sharing and assigned make 4.
TEST(TextureHandle, CopiesOwnTheirRecordUnlessShared)
{
    CSurface surface(64, 32, 0);
    CRecord owned(TextureInfo::kAnimLoop, {100, 100}, {0, 1});
    CRecord shared(TextureInfo::kAnimLoop, {100, 100}, {0, 1}, 16, 16, TextureInfo::kFlagShared);
    const CTexture table(&surface, &owned.Info());
    EXPECT_EQ(surface.GetRefCount(), 1);
    {
        const CTexture copy(table);
        EXPECT_EQ(surface.GetRefCount(), 2);
        ASSERT_NE(copy.GetInfo(), nullptr);
        // A record without the shared flag is copied into the copy's own memory, so the copy holds
        // a different address.
        EXPECT_NE(copy.GetInfo(), &owned.Info()) << "a record that is not shared is copied";
        EXPECT_STREQ(copy.GetInfo()->GetName(), "anim");
        // Time 150 with two frames of 100 falls in frame 1, which shows the copied record keeps
        // its timing.
        EXPECT_EQ(copy.GetFrameAtTime(150), 1);

        const CTexture sharing(&surface, &shared.Info());
        CTexture assigned;
        assigned = sharing;
        // A record with kFlagShared is not copied; assignment keeps the same pointer.
        EXPECT_EQ(assigned.GetInfo(), &shared.Info());
        EXPECT_EQ(surface.GetRefCount(), 4);
    }
    // The copies went (each freeing only what it owned); the original record is untouched.
    EXPECT_EQ(surface.GetRefCount(), 1);
    // The original handle still points at the caller's record after its copies are destroyed.
    EXPECT_EQ(table.GetInfo(), &owned.Info());
    EXPECT_STREQ(owned.Info().GetName(), "anim");
}

// Whether a handle animates is kept with it: it must follow every record the handle takes.
TEST(TextureHandle, AnimatedFollowsTheRecordTheHandleHolds)
{
    CRecord still(TextureInfo::kAnimLoop, {100}, {0});
    CRecord moving(TextureInfo::kAnimLoop, {100, 100}, {0, 1});
    CRecord sharedMoving(TextureInfo::kAnimLoop, {100, 100, 100}, {0, 1, 2}, 16, 16,
                         TextureInfo::kFlagShared);
    const CTexture stillHandle(nullptr, &still.Info());
    const CTexture movingHandle(nullptr, &moving.Info());
    const CTexture sharedHandle(nullptr, &sharedMoving.Info());
    struct SStep
    {
        const char* what;
        const CTexture* from;
        bool animated;
    };
    const SStep steps[] = {{"a moving record", &movingHandle, true},
                           {"a still record", &stillHandle, false},
                           {"a shared moving record", &sharedHandle, true},
                           {"no record", nullptr, false},
                           {"a moving record again", &movingHandle, true}};
    // The handle starts on a still record. Each step assigns from another handle, or from a
    // default handle for "no record", and then copies the result. This checks that both assignment
    // and copying carry the animated state of the new record.
    CTexture handle(nullptr, &still.Info());
    for (const SStep& step : steps)
    {
        handle = step.from ? *step.from : CTexture();
        EXPECT_EQ(handle.IsAnimated(), step.animated) << "assigned " << step.what;
        const CTexture copy(handle);
        EXPECT_EQ(copy.IsAnimated(), step.animated) << "copied after " << step.what;
    }
}

// A handle made from a surface alone gets a one-frame record sized to the surface.
TEST(TextureHandle, OverASurfaceMakesAOneFrameRecord)
{
    CSurface surface(64, 32, 0);
    const CTexture texture(&surface);
    EXPECT_EQ(texture.GetWidth(), 64);
    EXPECT_EQ(texture.GetHeight(), 32);
    EXPECT_FALSE(texture.IsAnimated());
    EXPECT_EQ(texture.GetUVRect(), (SUVRect{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_STREQ(texture.GetInfo()->GetName(), "");
}

// --- Sprites ---

// Records the image draws that reach it and the transform calls around them.
class CRecordingRenderer : public mv::graphics::CRenderer
{
public:
    // kind names the override that received the draw; the uv or source field that the override
    // does not supply stays zero.
    struct SDraw
    {
        std::string kind;
        CRectF rect;
        float uv[4] = {};
        int16_t source[4] = {};
    };

    // The log entries build strings such as "push multiply uv pop ", which the tests compare
    // whole.
    void PushTransform() override { m_Log += "push "; }
    void PopTransform() override { m_Log += "pop "; }
    void MultiplyTransform(const mv::core::Matrix3&) override { m_Log += "multiply "; }
    void DrawImageUV(const CTexture*, const CRectF& rect, const float uv[4], const CColor&) override
    {
        Record("uv", rect, uv, nullptr);
    }
    void DrawImageNineSliceUV(const CTexture*, const CRectF& rect, const float uv[4], const CColor&) override
    {
        Record("nineslice-uv", rect, uv, nullptr);
    }
    void DrawImagePart(const CTexture*, const CRectF& rect, const int16_t source[4], const CColor&) override
    {
        Record("part", rect, nullptr, source);
    }
    void DrawImagePartNineSlice(const CTexture*, const CRectF& rect, const int16_t source[4],
                                const CColor&) override
    {
        Record("nineslice-part", rect, nullptr, source);
    }

    std::vector<SDraw> m_Draws;
    std::string m_Log;

private:
    // A null uv or source pointer is stored as zeros, so SDraw never reads through a null pointer.
    void Record(const char* kind, const CRectF& rect, const float* uv, const int16_t* source)
    {
        SDraw draw;
        draw.kind = kind;
        draw.rect = rect;
        for (int i = 0; i < 4; ++i)
        {
            draw.uv[i] = uv ? uv[i] : 0.0f;
            draw.source[i] = source ? source[i] : 0;
        }
        m_Draws.push_back(draw);
        m_Log += kind + std::string(" ");
    }
};

// Members are initialized in declaration order. The surface must exist before the handles take its
// address, and m_AnimRecord must exist before m_Animated points into it.
class SpriteTest : public ::testing::Test
{
protected:
    CSurface m_Surface{64, 32, 0};
    CTexture m_Still{&m_Surface};
    CRecord m_AnimRecord{TextureInfo::kAnimLoop, {100, 100, 100, 100}, {0, 1, 2, 3}};
    CTexture m_Animated{&m_Surface, &m_AnimRecord.Info()};
    CRecordingRenderer m_Renderer;
};

// A width or height of 0 takes the frame size, 64 x 32 here, while a nonzero width such as 5 is
// kept.
TEST_F(SpriteTest, ZeroSizeTakesTheFrameSize)
{
    CSprite sprite(&m_Still);
    sprite.SetRect(10.0f, 20.0f, 0.0f, 0.0f);
    EXPECT_EQ(sprite.GetRect(), CRectF(10.0f, 20.0f, 64.0f, 32.0f));
    sprite.SetRect(1.0f, 2.0f, 5.0f, 0.0f);
    EXPECT_EQ(sprite.GetRect(), CRectF(1.0f, 2.0f, 5.0f, 32.0f));
    EXPECT_EQ(CSprite(&m_Still).GetRect(), CRectF(0.0f, 0.0f, 64.0f, 32.0f)) << "reset at construction";
}

TEST_F(SpriteTest, SourceRectangle)
{
    CSprite sprite(&m_Still);
    EXPECT_FALSE(sprite.HasSourceRect());
    // Without a source rectangle, GetSourceRect reports the whole 64 x 32 surface.
    const int16_t* whole = sprite.GetSourceRect();
    EXPECT_EQ((std::vector<int16_t>(whole, whole + 4)), (std::vector<int16_t>{0, 0, 64, 32}));

    sprite.SetSourceRect(4, 5, 6, 7);
    ASSERT_TRUE(sprite.HasSourceRect());
    const int16_t* part = sprite.GetSourceRect();
    EXPECT_EQ((std::vector<int16_t>(part, part + 4)), (std::vector<int16_t>{4, 5, 6, 7}));
    // A negative width clears the source rectangle.
    sprite.SetSourceRect(0, 0, -1, 10);
    EXPECT_FALSE(sprite.HasSourceRect());

    CSprite animated(&m_Animated);
    animated.SetSourceRect(4, 5, 6, 7);
    EXPECT_FALSE(animated.HasSourceRect()) << "ignored on an animated texture";
}

// A clock exists only while the sprite's texture is animated; switching to the still texture drops
// it.
TEST_F(SpriteTest, ClockExistsExactlyWhileAnimated)
{
    CSprite sprite(&m_Still);
    EXPECT_EQ(sprite.GetClock(), nullptr);
    sprite.SetTextureHandle(&m_Animated, false);
    EXPECT_NE(sprite.GetClock(), nullptr);
    sprite.SetTextureHandle(&m_Still, true);
    EXPECT_EQ(sprite.GetClock(), nullptr);
    sprite.SetTextureHandle(&m_Animated, true);
    ASSERT_NE(sprite.GetClock(), nullptr);

    // SetFrame(2) sets the clock to frame 2's start time, 100 + 100 = 200.
    sprite.SetFrame(2);
    EXPECT_EQ(sprite.GetClock()->GetElapsed(), 200);
    const CSprite copy(sprite);
    ASSERT_NE(copy.GetClock(), nullptr);
    // A copy gets its own clock with the same elapsed time.
    EXPECT_NE(copy.GetClock(), sprite.GetClock()) << "a copy runs its own clock";
    EXPECT_EQ(copy.GetClock()->GetElapsed(), 200);

    CSprite none(nullptr);
    EXPECT_EQ(none.GetClock(), nullptr);
    EXPECT_EQ(none.GetTextureSize(), mv::core::CPoint(0, 0));
}

// Frame 1 of four covers u from 0.25 to 0.5. The log shows the draw wrapped in push, multiply and
// pop.
TEST_F(SpriteTest, AnimatedSpriteDrawsTheFrameOfItsClock)
{
    CSprite sprite(&m_Animated);
    sprite.SetFrame(1);
    sprite.Render(&m_Renderer);
    ASSERT_EQ(m_Renderer.m_Draws.size(), 1u);
    EXPECT_EQ(m_Renderer.m_Draws[0].uv[0], 0.25f);
    EXPECT_EQ(m_Renderer.m_Draws[0].uv[2], 0.5f);
    EXPECT_EQ(m_Renderer.m_Log, "push multiply uv pop ");
}

TEST_F(SpriteTest, ScaleAndWholeUnits)
{
    CSprite sprite(&m_Still);
    sprite.SetRect(1.5f, 2.7f, 10.6f, 4.2f);
    sprite.SetScale(0.0f);
    sprite.Render(&m_Renderer);
    // Scale 0 returns before any transform call, so the log stays empty.
    EXPECT_TRUE(m_Renderer.m_Draws.empty()) << "scale 0 draws nothing";
    EXPECT_EQ(m_Renderer.m_Log, "");

    sprite.SetScale(-1.0f);
    sprite.Render(&m_Renderer);
    ASSERT_EQ(m_Renderer.m_Draws.size(), 1u);
    // A negative scale negates the width and height but keeps the position.
    EXPECT_EQ(m_Renderer.m_Draws[0].rect, CRectF(1.5f, 2.7f, -10.6f, -4.2f)) << "mirrored";

    sprite.SetScale(2.0f);
    sprite.SetFlags(CSprite::kFlagWholeUnits);
    sprite.Render(&m_Renderer);
    ASSERT_EQ(m_Renderer.m_Draws.size(), 2u);
    // With whole units, the position 1.5, 2.7 becomes 1, 2, and the size 10.6 x 4.2 scaled by 2
    // (21.2 x 8.4) becomes 21 x 8.
    EXPECT_EQ(m_Renderer.m_Draws[1].rect, CRectF(1.0f, 2.0f, 21.0f, 8.0f));
}

// A rectangle sized from data (a label measured in a damaged font) may lie beyond the int range:
// whole units then saturate at its limits, and NaN becomes 0.
TEST_F(SpriteTest, WholeUnitsSaturateBeyondTheIntRange)
{
    // float(INT32_MAX) rounds to 2^31, so the expected saturated values use the same float
    // conversion.
    const float max = float(INT32_MAX);
    const float min = float(INT32_MIN);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        CRectF rect;
        float scale;
        CRectF drawn;
    } cases[] = {
        {CRectF(3e9f, -3e9f, 5e9f, 1e38f), 1.0f, CRectF(max, min, max, max)},
        {CRectF(-1e30f, 1e30f, -5e9f, -7.5f), 1.0f, CRectF(min, max, min, -7.0f)},
        {CRectF(10.5f, 20.5f, 1e9f, 1e9f), 4.0f, CRectF(10.0f, 20.0f, max, max)},
        {CRectF(nan, 1.0f, 8.0f, nan), 1.0f, CRectF(0.0f, 1.0f, 8.0f, 0.0f)},
    };
    CSprite sprite(&m_Still);
    sprite.SetFlags(CSprite::kFlagWholeUnits);
    for (const auto& c : cases)
    {
        // The draws are cleared for each case, so index 0 is always the current case's draw.
        m_Renderer.m_Draws.clear();
        sprite.SetScale(c.scale);
        sprite.RenderInRect(&m_Renderer, c.rect);
        ASSERT_EQ(m_Renderer.m_Draws.size(), 1u);
        EXPECT_EQ(m_Renderer.m_Draws[0].rect, c.drawn);
    }
}

TEST_F(SpriteTest, DrawModes)
{
    CSprite sprite(&m_Still);
    sprite.SetFlags(CSprite::kFlagNineSlice);
    // With the nine-slice flag and no source rectangle, the draw uses UVs and takes the given
    // rectangle.
    sprite.RenderInRect(&m_Renderer, CRectF(0.0f, 0.0f, 200.0f, 100.0f));
    sprite.SetSourceRect(1, 2, 3, 4);
    // Once a source rectangle is set, RenderAt draws a nine-slice part at 5, 6 with the frame size
    // 64 x 32.
    sprite.RenderAt(&m_Renderer, 5.0f, 6.0f);
    // Clearing the flags turns the next draw into a plain part.
    sprite.SetFlags(0);
    sprite.Render(&m_Renderer);
    ASSERT_EQ(m_Renderer.m_Draws.size(), 3u);
    EXPECT_EQ(m_Renderer.m_Draws[0].kind, "nineslice-uv");
    EXPECT_EQ(m_Renderer.m_Draws[0].rect, CRectF(0.0f, 0.0f, 200.0f, 100.0f));
    EXPECT_EQ(m_Renderer.m_Draws[1].kind, "nineslice-part");
    EXPECT_EQ(m_Renderer.m_Draws[1].rect, CRectF(5.0f, 6.0f, 64.0f, 32.0f));
    EXPECT_EQ(m_Renderer.m_Draws[1].source[2], 3);
    EXPECT_EQ(m_Renderer.m_Draws[2].kind, "part");

    // A sprite without a texture issues no draw at all.
    CSprite empty(nullptr);
    empty.Render(&m_Renderer);
    EXPECT_EQ(m_Renderer.m_Draws.size(), 3u) << "no texture, no draw";
}

} // namespace
