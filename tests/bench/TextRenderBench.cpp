/*
 * Times the engine's text layout with and without drawing, on a 20-pixel font rendered at start-up
 * into a texture on a surface of the fake GPU device. One CBenchFont is made on first use and
 * shared by both benchmarks; if any step of its set-up fails, both skip with an error. The work
 * per iteration is one paragraph wrapped inside kRect, and throughput is counted in characters.
 */
#include "core/Color.h"
#include "core/Point.h"
#include "core/Rect.h"
#include "graphics/D3DDevice.h"
#include "graphics/Font.h"
#include "graphics/FontBuilder.h"
#include "graphics/Renderer.h"
#include "graphics/Surface.h"
#include "graphics/TextRender.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "platform/gpu/FakeAdapter.h"
#include "platform/gpu/FakeDevice.h"
#include "tools/lib/FontMaker.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

using mv::core::CColor;
using mv::core::CRect;
using mv::graphics::CD3DDevice;
using mv::graphics::CTextRender;

// A paragraph of a speech bubble or a note: about 600 characters that wrap into a dozen lines.
std::u16string Paragraph()
{
    std::u16string text;
    // Whole sentences are appended until the length reaches 600, so the text ends with a complete
    // sentence at or past 600 characters.
    while (text.size() < 600)
        text += u"The lantern flickered as Mira pushed the heavy door, and the dust of forgotten years "
                u"rose around the old clockwork. ";
    return text;
}

const uint32_t kFlags = CTextRender::kFlagWordWrap | CTextRender::kFlagLeft | CTextRender::kFlagTop;
const CRect kRect(20, 20, 500, 700);

// A 20-pixel DejaVu font whose texture lives on a surface of a recording device, so that the
// measured time is the engine's: layout, clipping and batching, not a driver's.
class CBenchFont
{
public:
    CBenchFont()
    {
        // Installed before the renderer starts, so the device it uses is built on the fake
        // adapter.
        CD3DDevice::Instance()->SetAdapterFactory([] { return std::make_unique<plat::gpu::CFakeAdapter>(); });
        m_Renderer.SetSourceSize(800, 600);
        m_Renderer.SetScreenMode(false, true, 800, 600);
        mvtools::TrueTypeFontOptions options;
        options.m_PixelSize = 20;
        if (!mvtools::RenderTrueTypeFont(options, m_Made))
            return;
        const std::string dump = mvtools::MakeFontDump(m_Made);
        // The dump is copied into 32-bit words, rounded up (10 bytes take 3 words), so the data
        // read through FontData starts on a 4-byte boundary; the words stay alive as a member for
        // as long as the font.
        m_Storage.assign((dump.size() + 3) / 4, 0);
        std::memcpy(m_Storage.data(), dump.data(), dump.size());
        if (!mv::graphics::IsFontDataValid(m_Storage.data(), dump.size()))
            return;
        m_Font.SetData(reinterpret_cast<const mv::graphics::FontData*>(m_Storage.data()));
        mv::graphics::CSurface* surface = mv::graphics::CTextureManager::Instance().CreateSurface(
            uint16_t(m_Made.m_Width), uint16_t(m_Made.m_Height));
        if (surface == nullptr || !surface->UploadPixels(m_Made.m_Pixels.data()))
            return;
        m_Texture = std::make_unique<mv::graphics::CTexture>(surface);
        m_Font.SetTexture(m_Texture.get());
        // Valid only when every step above succeeded and the renderer's frame began; an early
        // return leaves m_Valid false.
        m_Valid = m_Renderer.BeginFrame();
    }

    bool IsValid() const { return m_Valid; }
    const mv::graphics::CFont* Font() const { return &m_Font; }
    mv::graphics::CRenderer& Renderer() { return m_Renderer; }
    plat::gpu::CFakeDevice* Device()
    {
        return static_cast<plat::gpu::CFakeDevice*>(CD3DDevice::Instance()->GetDevice());
    }

private:
    mv::graphics::CRenderer m_Renderer;
    mvtools::FontMakerResult m_Made;
    std::vector<uint32_t> m_Storage;
    mv::graphics::CFont m_Font;
    std::unique_ptr<mv::graphics::CTexture> m_Texture;
    bool m_Valid = false;
};

CBenchFont& BenchFont()
{
    // Made on first use and never deleted, so it lives to process exit and no destructor runs.
    static CBenchFont* s_Font = new CBenchFont();
    return *s_Font;
}

void BM_MeasureParagraph(benchmark::State& state)
{
    CBenchFont& font = BenchFont();
    if (!font.IsValid())
    {
        state.SkipWithError("font or device not made");
        return;
    }
    const std::u16string text = Paragraph();
    mv::core::CPoint size;
    for (auto _ : state)
    {
        font.Renderer().GetTextRender().MeasureText(font.Font(), text.c_str(), &kRect, kFlags, 0, size);
        benchmark::DoNotOptimize(size);
    }
    // Counting characters makes the reported rate characters per second.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_MeasureParagraph);

// Layout, one clipped quad per glyph and the batched device call.
void BM_DrawParagraph(benchmark::State& state)
{
    CBenchFont& font = BenchFont();
    if (!font.IsValid())
    {
        state.SkipWithError("font or device not made");
        return;
    }
    const std::u16string text = Paragraph();
    const CColor white;
    for (auto _ : state)
    {
        font.Renderer().DrawTextString(font.Font(), text, &kRect, kFlags, 0, &white, nullptr, nullptr,
                                       nullptr, 0, 0);
        // The flush is timed, since the batched device call is part of the work; clearing the fake
        // device's recorded calls is not timed, and it keeps that record from growing across
        // iterations.
        font.Renderer().FlushBatch();
        state.PauseTiming();
        font.Device()->ClearCalls();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_DrawParagraph);

} // namespace
