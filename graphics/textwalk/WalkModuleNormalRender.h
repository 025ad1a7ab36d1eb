#pragma once

#include "graphics/TextRender.h"
#include "graphics/Vertex.h"

#include <vector>

namespace plat::gpu
{
class CTexture;
}

namespace mv::graphics
{

class CRenderStateCache;

// Collects a quad per glyph during the walk and draws them all at its end, so glyphs cover every
// band and line of the same text; fills each line's background band as the line begins.
class CTextRender::WalkModuleNormalRender : public CTextRender::WalkModule
{
public:
    void Setup(CRenderer& renderer, CDrawContext& context);

    bool OnBegin(Params& params) override;
    bool OnLine(Params& params, uint32_t line, int32_t y, int32_t x, int32_t width) override;
    bool OnChar(Params& params, const CharInfo& info) override;
    bool OnEnd(Params& params) override;

private:
    CRenderer* m_Renderer = nullptr;
    CRenderStateCache* m_StateCache = nullptr;
    CDrawContext* m_Context = nullptr;
    plat::gpu::CTexture* m_DeviceTexture = nullptr;
    // Six per glyph; keeps its capacity from walk to walk.
    std::vector<Vertex> m_Vertices;
    uint32_t m_TextColour = 0;
    uint32_t m_SelectedTextColour = 0;
};

} // namespace mv::graphics
