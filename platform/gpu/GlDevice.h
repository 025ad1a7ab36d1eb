#pragma once

#include "platform/gpu/Device.h"
#include "platform/gpu/GlVertexStream.h"

namespace plat::gpu
{

class CContext;
class CGlTexture;

// The device over OpenGL 3.3 core. Frames are drawn into its own back buffer (a framebuffer object
// without alpha, stored top row first) and Present copies it to the context's window, flipped to
// GL's bottom-up window; a device whose back buffer need not be read back draws straight into a
// window of its size instead, upside down and with the window's alpha left opaque. The setups of the two
// texture stages the engine uses most have small programs of their own; a general program, built when a draw
// first needs it, evaluates any other. The context must stay current on the calling thread for the device's
// whole life.
class CGlDevice : public CDevice
{
public:
    explicit CGlDevice(CContext& context);
    ~CGlDevice() override;

    // False when the context or the GL objects could not be set up; such a device cannot be reset.
    bool IsValid() const
    {
        return m_StagePrograms[kTextureTimesDiffuse].name != 0 && m_StagePrograms[kDiffuse].name != 0;
    }
    bool CompileFragmentShader(const std::string& source, std::string& log) override;
    // The device's event queries tell the stream what the GPU has finished reading.
    CGlVertexStream& GetVertexStream() { return m_VertexStream; }
    // Only the rectangle of the back buffer at (x, y) (top row first), `width` by `height`, takes
    // pixels; the rest keeps what it held. A test that reads back a few pixels of each frame has
    // only those drawn. A width or height of 0 draws the whole back buffer again.
    void LimitBackBufferDrawing(uint32_t x, uint32_t y, uint32_t width, uint32_t height);

private:
    HResult OnReset(uint32_t width, uint32_t height) override;
    void OnStatesRestored() override;
    void OnRenderState(uint32_t state, uint32_t value) override;
    void OnTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override;
    void OnSamplerState(uint32_t sampler, uint32_t type, uint32_t value) override;
    void OnTexture(uint32_t stage, CTexture* texture) override;
    void OnFVF(uint32_t) override {}
    void OnRenderTarget(CTexture* target) override;
    void OnPixelShader(CPixelShader* shader) override;
    void OnDraw(uint32_t type, uint32_t vertexCount, const void* vertices) override;
    void OnClear(uint32_t color) override;
    void OnBeginScene() override;
    void OnEndScene() override;
    void OnPresent() override;
    CTexture* NewTexture(const SSurfaceDesc& desc) override;
    CQuery* NewQuery() override;
    CPixelShader* NewPixelShader(const std::string& source, std::string& log) override;
    void ReadBackBufferPixels(uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                              uint32_t* pixels) override;
    void FillCaps(SCaps& caps) const override;
    void GetDefaultBackBufferSize(uint32_t& width, uint32_t& height) const override;

    // The stage setups with a program of their own (stage 0 modulating the diffuse colour by its
    // texture, or the diffuse colour alone when no texture is bound; stage 1 off; no specular), and
    // the general program for every other.
    enum EStageSetup
    {
        kTextureTimesDiffuse,
        kDiffuse,
        kGeneralStages,
        kStageSetupCount
    };
    // What draws go to: its size, and whether it is the window, whose rows run bottom-up.
    struct STarget
    {
        uint32_t width = 0;
        uint32_t height = 0;
        bool window = false;
        bool operator==(const STarget&) const = default;
    };
    // A linked program and the target its vertex stage was last given.
    struct SProgram
    {
        unsigned name = 0;
        int targetLocation = -1;
        STarget target;
    };

    bool Init();
    void ApplyBlend();
    void ApplyCull();
    void ApplySampler(uint32_t sampler);
    // The stage program's arrays: the six stage states in TSS order, then whether a texture is bound.
    static constexpr size_t kStageArrayUniforms = 7;
    static constexpr size_t kHasTextureUniform = 6;

    struct SStageLocations
    {
        int stage[kStageArrayUniforms] = {};
        int specularEnable = -1;
        int textureFactor = -1;
    };
    struct SStageValues
    {
        int stage[kStageArrayUniforms][kStageCount] = {};
        int specular = 0;
        uint32_t textureFactor = 0;
    };

    bool BuildStageProgram(EStageSetup setup);
    void FindStageLocations();
    EStageSetup ChooseStageSetup() const;
    bool PrepareProgram();
    void UploadStageUniforms();
    void UploadChangedStageValues(const SStageValues& values);
    void ReleaseBackBuffer();
    bool CanDrawToWindow() const;
    void BindTarget(unsigned framebuffer, const STarget& target);

    CContext& m_Context;
    bool m_HasS3tc = false;
    int m_MaxTextureSize = 0;
    CGlVertexStream m_VertexStream;
    unsigned m_Samplers[kStageCount] = {};
    SProgram m_StagePrograms[kStageSetupCount];
    // A failed general program is not compiled again on every draw.
    bool m_GeneralProgramFailed = false;
    // The pixel shader set in place of the stage programs; no name while there is none.
    SProgram m_PixelShaderProgram;
    unsigned m_CurrentProgram = 0;
    SStageLocations m_StageLocations;
    SStageValues m_StageValues;
    bool m_StageValuesKnown = false;
    bool m_StageUniformsDirty = true;
    unsigned m_BackBufferFramebuffer = 0;
    unsigned m_BackBufferRenderbuffer = 0;
    bool m_DrawToWindow = false;
    STarget m_Target;
    // LimitBackBufferDrawing's rectangle: x, y, width, height (no limit while its width is 0).
    uint32_t m_BackBufferLimit[4] = {};
};

} // namespace plat::gpu
