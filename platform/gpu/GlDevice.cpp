/*
 * Draws pre-transformed vertices for the base device through one vertex stage and a fragment
 * program chosen per draw: a caller's pixel shader, one of two small fixed programs, or the
 * general two-stage program, which is built only when first needed. State changes arrive as On*
 * callbacks. Blend, cull, dither and sampler states go to GL at once, while texture-stage state,
 * textures, targets and shaders only set m_StageUniformsDirty, which OnDraw settles through
 * PrepareProgram before it streams the vertices. The back buffer is an RGB8 renderbuffer, or the
 * window itself when CanDrawToWindow holds, and OnPresent either swaps or blits that renderbuffer,
 * turned over, into the window. Queries are GL fences that report their vertex stream mark back to
 * the stream once they signal.
 */
#include "platform/gpu/GlDevice.h"

#include "platform/gpu/Context.h"
#include "platform/gpu/GlHeaders.h"
#include "platform/gpu/GlTexture.h"
#include "platform/gpu/PixelShader.h"
#include "platform/gpu/Query.h"

#include "core/Log.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace plat::gpu
{

namespace
{

// Pre-transformed vertices: window pixels with their centres on integers become clip coordinates
// (GL's pixel centres lie on halves), y growing downward into rows stored top row first, or turned
// over for the window's bottom-up rows (uTarget: width, height, and -1 for the window, else 1). The
// clip w is 1 / rhw so that texture coordinates are interpolated as the rhw asks.
const char* const kVertexSource = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aDiffuse;
layout(location = 2) in vec4 aSpecular;
layout(location = 3) in vec2 aTexCoord;
uniform vec3 uTarget;
out vec4 vDiffuse;
out vec4 vSpecular;
out vec2 vTexCoord;
void main()
{
    float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;
    vec2 ndc = (aPosition.xy + 0.5) / uTarget.xy * 2.0 - 1.0;
    ndc.y *= uTarget.z;
    gl_Position = vec4(ndc * w, aPosition.z * w, w);
    vDiffuse = aDiffuse;
    vSpecular = aSpecular;
    vTexCoord = aTexCoord;
}
)";

// The general evaluation of the two texture stages: each combines its arguments with its colour and alpha
// operations, the result of one stage being the "current" value of the next. A stage without texture reads
// opaque white; a disabled colour operation ends the chain.
const char* const kStageFragmentSource = R"(#version 330 core
in vec4 vDiffuse;
in vec4 vSpecular;
in vec2 vTexCoord;
uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform int uColorOp[2];
uniform int uColorArg1[2];
uniform int uColorArg2[2];
uniform int uAlphaOp[2];
uniform int uAlphaArg1[2];
uniform int uAlphaArg2[2];
uniform bool uHasTexture[2];
uniform bool uSpecularEnable;
uniform vec4 uTextureFactor;
out vec4 fragColor;

vec4 Argument(int arg, vec4 current, vec4 tex)
{
    int source = arg & 15;
    vec4 value = current;
    if (source == 0) value = vDiffuse;
    else if (source == 2) value = tex;
    else if (source == 3) value = uTextureFactor;
    else if (source == 4) value = vSpecular;
    if ((arg & 0x20) != 0) value = vec4(value.a);
    if ((arg & 0x10) != 0) value = vec4(1.0) - value;
    return value;
}

vec4 Operation(int op, vec4 a1, vec4 a2, vec4 current, vec4 tex)
{
    if (op == 2) return a1;
    if (op == 3) return a2;
    if (op == 5) return a1 * a2 * 2.0;
    if (op == 6) return a1 * a2 * 4.0;
    if (op == 7) return a1 + a2;
    if (op == 8) return a1 + a2 - 0.5;
    if (op == 9) return (a1 + a2 - 0.5) * 2.0;
    if (op == 10) return a1 - a2;
    if (op == 11) return a1 + a2 - a1 * a2;
    if (op == 12) return mix(a2, a1, vDiffuse.a);
    if (op == 13) return mix(a2, a1, tex.a);
    if (op == 14) return mix(a2, a1, uTextureFactor.a);
    if (op == 15) return a1 + a2 * (1.0 - tex.a);
    if (op == 16) return mix(a2, a1, current.a);
    return a1 * a2;
}

void main()
{
    vec4 current = vDiffuse;
    for (int stage = 0; stage < 2; ++stage)
    {
        if (uColorOp[stage] == 1)
            break;
        vec4 tex = vec4(1.0);
        if (uHasTexture[stage])
            tex = stage == 0 ? texture(uTexture0, vTexCoord) : texture(uTexture1, vTexCoord);
        vec4 color = Operation(uColorOp[stage], Argument(uColorArg1[stage], current, tex),
                               Argument(uColorArg2[stage], current, tex), current, tex);
        float alpha = current.a;
        if (uAlphaOp[stage] != 1)
            alpha = Operation(uAlphaOp[stage], Argument(uAlphaArg1[stage], current, tex),
                              Argument(uAlphaArg2[stage], current, tex), current, tex).a;
        current = clamp(vec4(color.rgb, alpha), 0.0, 1.0);
    }
    if (uSpecularEnable)
        current.rgb = clamp(current.rgb + vSpecular.rgb, 0.0, 1.0);
    fragColor = current;
}
)";

// The setups the engine draws nearly everything with, as small programs: a software rasteriser
// pays for every instruction of the general program on every pixel. Each gives exactly what the
// general program gives for its setup (colour buffers clamp what they are given).
const char* const kTextureTimesDiffuseSource = R"(#version 330 core
in vec4 vDiffuse;
in vec2 vTexCoord;
uniform sampler2D uTexture0;
out vec4 fragColor;
void main()
{
    fragColor = texture(uTexture0, vTexCoord) * vDiffuse;
}
)";

// Chosen when stage 0 modulates but no texture is bound: the general program would read opaque
// white for that texture, so its result is the diffuse colour for both colour and alpha.
const char* const kDiffuseSource = R"(#version 330 core
in vec4 vDiffuse;
out vec4 fragColor;
void main()
{
    fragColor = vDiffuse;
}
)";

// Fills log with the driver's messages even when compilation succeeds. Returns the shader name, or
// 0 after deleting the shader when compilation fails.
GLuint CompileShader(GLenum kind, const char* source, std::string& log)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    log.assign(size_t(length > 0 ? length : 0), '\0');
    if (length > 0)
        glGetShaderInfoLog(shader, length, nullptr, log.data());
    // The reported length counts the terminating zero, so cutting at the first zero drops it: a
    // length of 12 leaves 11 characters.
    log.resize(strlen(log.c_str()));
    if (ok)
        return shader;
    glDeleteShader(shader);
    return 0;
}

// Links the device's vertex stage with a fragment source; 0 and the log on failure.
GLuint BuildProgram(const char* fragmentSource, std::string& log)
{
    // The vertex stage is always kVertexSource, so only the fragment log and any link log are
    // passed back to the caller.
    std::string vertexLog;
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, kVertexSource, vertexLog);
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, fragmentSource, log);
    GLuint program = 0;
    if (vertex && fragment)
    {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok)
        {
            // The link log is cut to 1023 characters and appended after the fragment compile
            // messages.
            char buffer[1024] = {};
            glGetProgramInfoLog(program, sizeof(buffer), nullptr, buffer);
            log += buffer;
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Each shader is deleted whether or not linking succeeded. An attached shader is only flagged
    // and lives on with its program.
    if (vertex)
        glDeleteShader(vertex);
    if (fragment)
        glDeleteShader(fragment);
    if (program)
    {
        // The sampler uniforms are tied to units 0 and 1 once, and the program keeps them. A
        // source without them gets location -1, which GL ignores. The program is left in use, so
        // every caller must record the change or undo it.
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "uTexture0"), 0);
        glUniform1i(glGetUniformLocation(program, "uTexture1"), 1);
    }
    return program;
}

// Maps a blend factor. Any value not listed here becomes GL_ONE.
GLenum GlBlend(uint32_t blend)
{
    switch (blend)
    {
    case BLEND_ZERO:
        return GL_ZERO;
    case BLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case BLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case BLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case BLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case BLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case BLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case BLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    default:
        return GL_ONE;
    }
}

// Any operation not listed here becomes addition.
GLenum GlBlendOp(uint32_t op)
{
    switch (op)
    {
    case BLENDOP_SUBTRACT:
        return GL_FUNC_SUBTRACT;
    case BLENDOP_REVSUBTRACT:
        return GL_FUNC_REVERSE_SUBTRACT;
    case BLENDOP_MIN:
        return GL_MIN;
    case BLENDOP_MAX:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

// Any addressing mode not listed here becomes GL_REPEAT.
GLint GlAddress(uint32_t address)
{
    switch (address)
    {
    case TADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case TADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case TADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    case TADDRESS_MIRRORONCE:
        return GL_MIRROR_CLAMP_TO_EDGE;
    default:
        return GL_REPEAT;
    }
}

// Any primitive type not listed here is drawn as a triangle list.
GLenum GlPrimitive(uint32_t type)
{
    switch (type)
    {
    case PT_POINTLIST:
        return GL_POINTS;
    case PT_LINELIST:
        return GL_LINES;
    case PT_LINESTRIP:
        return GL_LINE_STRIP;
    case PT_TRIANGLESTRIP:
        return GL_TRIANGLE_STRIP;
    case PT_TRIANGLEFAN:
        return GL_TRIANGLE_FAN;
    default:
        return GL_TRIANGLES;
    }
}

// Takes the byte at shift and scales it to 0..1. Its callers pack colours with alpha at 24, red at
// 16, green at 8 and blue at 0, so 0x80FF0000 gives 128/255 ≈ 0.502 at shift 24 and 1.0 at shift
// 16.
float Channel(uint32_t color, int shift)
{
    return float((color >> shift) & 0xFFu) / 255.0f;
}

// Scans the indexed extension list one name at a time; it is only called from Init.
bool HasExtension(const char* name)
{
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        const auto* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
        if (extension && strcmp(extension, name) == 0)
            return true;
    }
    return false;
}

// An event query over a GL fence.
class CGlQuery : public CQuery
{
public:
    using CQuery::CQuery;

    // Only an end issue is accepted. A new fence replaces any older one, and the stream mark taken
    // at the same moment records which vertex writes the fence covers.
    HResult Issue(uint32_t flags) override
    {
        if ((flags & ISSUE_END) == 0 || !GetDevice())
            return kErrInvalidCall;
        DeleteFence();
        m_Fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        m_StreamMark = Stream().GetMark();
        return kOk;
    }

    // Polls without waiting (a timeout of 0) and returns kFalse while the fence is pending. A
    // failed wait counts as done but does not report the mark. With no fence, the query reads as
    // done at once.
    HResult GetData(void* data, uint32_t size, uint32_t flags) override
    {
        if (m_Fence)
        {
            const GLenum status =
                glClientWaitSync(m_Fence, (flags & GETDATA_FLUSH) != 0 ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, 0);
            if (status == GL_TIMEOUT_EXPIRED)
                return kFalse;
            if (status != GL_WAIT_FAILED)
                Stream().Reached(m_StreamMark);
        }
        if (data && size > 0)
            *static_cast<uint8_t*>(data) = 1;
        return kOk;
    }

    // Blocks in waits of one second, flushing each time, until the fence signals. With no fence
    // and a live device, it returns at once.
    HResult Wait() override
    {
        if (!m_Fence)
            return GetDevice() ? kOk : kErrInvalidCall;
        constexpr GLuint64 kSecond = 1000000000;
        GLenum status = GL_TIMEOUT_EXPIRED;
        while (status == GL_TIMEOUT_EXPIRED)
            status = glClientWaitSync(m_Fence, GL_SYNC_FLUSH_COMMANDS_BIT, kSecond);
        if (status == GL_WAIT_FAILED)
            return kErrInvalidCall;
        Stream().Reached(m_StreamMark);
        return kOk;
    }

    void ReleaseDeviceObjects() override { DeleteFence(); }

protected:
    ~CGlQuery() override { DeleteFence(); }

private:
    // Assumes the device is a CGlDevice. It is reached only while a fence exists, and Issue sets a
    // fence only after checking GetDevice.
    CGlVertexStream& Stream() const { return static_cast<CGlDevice*>(GetDevice())->GetVertexStream(); }

    void DeleteFence()
    {
        if (m_Fence)
            glDeleteSync(m_Fence);
        m_Fence = nullptr;
    }

    GLsync m_Fence = nullptr;
    // The vertex stream's mark when the fence was set.
    uint64_t m_StreamMark = 0;
};

// A pixel shader: the device's vertex stage linked with the caller's fragment source.
class CGlPixelShader : public CPixelShader
{
public:
    // The uTarget location is looked up once, since the vertex stage shared by every program
    // declares it.
    CGlPixelShader(CDevice* device, GLuint program)
        : CPixelShader(device), m_Program(program), m_TargetLocation(glGetUniformLocation(program, "uTarget"))
    {
    }
    GLuint GetProgram() const { return m_Program; }
    GLint GetTargetLocation() const { return m_TargetLocation; }

    // Zeroing the name lets the destructor call this again without deleting twice.
    void ReleaseDeviceObjects() override
    {
        if (m_Program)
            glDeleteProgram(m_Program);
        m_Program = 0;
    }

protected:
    ~CGlPixelShader() override { ReleaseDeviceObjects(); }

private:
    GLuint m_Program;
    GLint m_TargetLocation;
};

} // namespace

// A failed Init is only logged. Callers such as the adapter check IsValid before using the device.
CGlDevice::CGlDevice(CContext& context) : m_Context(context)
{
    if (!Init())
        mv::core::CLog::Instance().Write("gpu", 3, "the OpenGL device could not be set up");
}

CGlDevice::~CGlDevice()
{
    // Objects that outlive the device must forget it even when the context is gone; GL calls without
    // a current context do nothing.
    m_Context.MakeCurrent();
    // Objects are released first, then the back buffer and samplers, all while the context is
    // current.
    ReleaseAllObjects();
    ReleaseBackBuffer();
    glDeleteSamplers(GLsizei(kStageCount), m_Samplers);
    // Only the stage programs that were built are deleted; the general one stays 0 if no draw ever
    // needed it.
    for (const SProgram& program : m_StagePrograms)
        if (program.name)
            glDeleteProgram(program.name);
}

// Making the context current comes first, because every GL query and object below belongs to
// whichever context is current.
bool CGlDevice::Init()
{
    if (!m_Context.MakeCurrent())
        return false;
    m_HasS3tc = HasExtension("GL_EXT_texture_compression_s3tc");
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_MaxTextureSize);

    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Versions are combined as major*10+minor, so 4.4 gives 44 and 4.3 gives 43. The latter falls
    // back to the buffer storage extension that persistent mapping needs.
    const bool persistentMaps = major * 10 + minor >= 44 || HasExtension("GL_ARB_buffer_storage");
    if (!m_VertexStream.Init(persistentMaps))
        return false;

    // Each stage gets its own sampler object, bound to the texture unit of the same index.
    // ApplySampler later only changes their parameters.
    glGenSamplers(GLsizei(kStageCount), m_Samplers);
    for (uint32_t stage = 0; stage < kStageCount; ++stage)
        glBindSampler(stage, m_Samplers[stage]);

    // An alignment of 1 lets rows of any width, such as 3-byte RGB rows of odd widths, upload and
    // read back without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    // Pre-transformed vertices are never clipped in depth.
    glEnable(GL_DEPTH_CLAMP);

    // The general program waits for a draw that needs it: its compile is the longest of start-up.
    if (!BuildStageProgram(kTextureTimesDiffuse) || !BuildStageProgram(kDiffuse))
        return false;
    // Any GL error raised during setup fails Init.
    return glGetError() == GL_NO_ERROR;
}

// Resetting the entry first leaves name 0 on failure and clears the cached target, so the new
// program gets uTarget on its first use.
bool CGlDevice::BuildStageProgram(EStageSetup setup)
{
    static const char* const kSources[kStageSetupCount] = {kTextureTimesDiffuseSource, kDiffuseSource,
                                                           kStageFragmentSource};
    std::string log;
    SProgram& program = m_StagePrograms[setup];
    program = SProgram();
    program.name = BuildProgram(kSources[setup], log);
    // BuildProgram leaves its program in use.
    m_CurrentProgram = program.name;
    if (!program.name)
    {
        mv::core::CLog::Instance().Write("gpu", 3, "stage program %d: %s", int(setup), log.c_str());
        return false;
    }
    // Only the general program has stage uniforms to look up.
    program.targetLocation = glGetUniformLocation(program.name, "uTarget");
    if (setup == kGeneralStages)
        FindStageLocations();
    return true;
}

// Clearing m_StageValuesKnown makes the next upload send every value, because a freshly linked
// program holds only default uniforms.
void CGlDevice::FindStageLocations()
{
    const unsigned name = m_StagePrograms[kGeneralStages].name;
    const auto location = [name](const char* uniform) { return glGetUniformLocation(name, uniform); };
    static constexpr const char* kStageArrayNames[kStageArrayUniforms] = {
        "uColorOp", "uColorArg1", "uColorArg2", "uAlphaOp", "uAlphaArg1", "uAlphaArg2", "uHasTexture"};
    m_StageValuesKnown = false;
    for (size_t i = 0; i < kStageArrayUniforms; ++i)
        m_StageLocations.stage[i] = location(kStageArrayNames[i]);
    m_StageLocations.specularEnable = location("uSpecularEnable");
    m_StageLocations.textureFactor = location("uTextureFactor");
}

// Only checks that the source compiles; the shader is thrown away and nothing is linked.
bool CGlDevice::CompileFragmentShader(const std::string& source, std::string& log)
{
    const GLuint shader = CompileShader(GL_FRAGMENT_SHADER, source.c_str(), log);
    if (shader)
        glDeleteShader(shader);
    return shader != 0;
}

void CGlDevice::GetDefaultBackBufferSize(uint32_t& width, uint32_t& height) const
{
    m_Context.GetDrawableSize(width, height);
}

// Width and height share GL's single texture size limit, and compressed textures are reported only
// when the S3TC extension is present.
void CGlDevice::FillCaps(SCaps& caps) const
{
    caps.maxTextureWidth = uint32_t(m_MaxTextureSize);
    caps.maxTextureHeight = uint32_t(m_MaxTextureSize);
    caps.maxTextureStages = kStageCount;
    caps.nonPowerOfTwoTextures = true;
    caps.compressedTextures = m_HasS3tc;
}

// Zeroing the names makes repeated calls, and the call from the destructor, delete nothing twice.
void CGlDevice::ReleaseBackBuffer()
{
    if (m_BackBufferFramebuffer)
        glDeleteFramebuffers(1, &m_BackBufferFramebuffer);
    if (m_BackBufferRenderbuffer)
        glDeleteRenderbuffers(1, &m_BackBufferRenderbuffer);
    m_BackBufferFramebuffer = 0;
    m_BackBufferRenderbuffer = 0;
}

// Fails when the device never set up or its context cannot be made current.
HResult CGlDevice::OnReset(uint32_t width, uint32_t height)
{
    if (!IsValid() || !m_Context.MakeCurrent())
        return kErrNotAvailable;
    // Sizes above GL_MAX_TEXTURE_SIZE are refused: with a limit of 8192, a width of 8193 returns
    // kErrInvalidCall before any object is made.
    if (width > uint32_t(m_MaxTextureSize) || height > uint32_t(m_MaxTextureSize))
        return kErrInvalidCall;
    // The old buffer goes first, so a resize never holds two back buffers at once.
    ReleaseBackBuffer();
    // No alpha channel: the back buffer is X8R8G8B8, so destination alpha always reads as one.
    glGenRenderbuffers(1, &m_BackBufferRenderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_BackBufferRenderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, GLsizei(width), GLsizei(height));
    glGenFramebuffers(1, &m_BackBufferFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_BackBufferFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              m_BackBufferRenderbuffer);
    // An incomplete framebuffer is reported as out of memory, and nothing of the new back buffer
    // is kept.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        mv::core::CLog::Instance().Write("gpu", 3, "back buffer %ux%u is incomplete", width, height);
        ReleaseBackBuffer();
        return kErrOutOfMemory;
    }
    return kOk;
}

// Pushes every tracked state into GL after a reset. m_DrawToWindow is settled first, because
// OnRenderTarget uses it to choose between the window and the renderbuffer.
void CGlDevice::OnStatesRestored()
{
    m_DrawToWindow = CanDrawToWindow();
    OnRenderTarget(nullptr);
    OnPixelShader(nullptr);
    for (uint32_t stage = 0; stage < kStageCount; ++stage)
    {
        OnTexture(stage, nullptr);
        ApplySampler(stage);
    }
    ApplyBlend();
    ApplyCull();
    uint32_t dither = 0;
    GetRenderState(RS_DITHERENABLE, dither);
    OnRenderState(RS_DITHERENABLE, dither);
    m_StageUniformsDirty = true;
}

void CGlDevice::OnRenderState(uint32_t state, uint32_t value)
{
    switch (state)
    {
    // All four blend states are read back together, so a change to any one of them reapplies the
    // whole blend setup.
    case RS_ALPHABLENDENABLE:
    case RS_SRCBLEND:
    case RS_DESTBLEND:
    case RS_BLENDOP:
        ApplyBlend();
        break;
    case RS_CULLMODE:
        ApplyCull();
        break;
    case RS_DITHERENABLE:
        if (value)
            glEnable(GL_DITHER);
        else
            glDisable(GL_DITHER);
        break;
    // These reach only the general program's uniforms, so they wait for the next draw.
    case RS_SPECULARENABLE:
    case RS_TEXTUREFACTOR:
        m_StageUniformsDirty = true;
        break;
    default:
        // Depth, lighting and clipping do not apply to pre-transformed vertices without a depth buffer.
        break;
    }
}

void CGlDevice::ApplyBlend()
{
    uint32_t enable = 0, source = 0, destination = 0, op = 0;
    GetRenderState(RS_ALPHABLENDENABLE, enable);
    GetRenderState(RS_SRCBLEND, source);
    GetRenderState(RS_DESTBLEND, destination);
    GetRenderState(RS_BLENDOP, op);
    if (enable)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    // Factors and equation are set even while blending is off.
    glBlendFunc(GlBlend(source), GlBlend(destination));
    glBlendEquation(GlBlendOp(op));
}

void CGlDevice::ApplyCull()
{
    uint32_t mode = CULL_NONE;
    GetRenderState(RS_CULLMODE, mode);
    // Together with the front face that BindTarget sets, CULL_CCW removes triangles that are
    // counter-clockwise in window pixels and CULL_CW removes clockwise ones, on the window as well
    // as on off-screen targets. Any other mode turns culling off.
    if (mode != CULL_CW && mode != CULL_CCW)
    {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(mode == CULL_CCW ? GL_BACK : GL_FRONT);
}

// Stage states only change which program is chosen and its uniforms, so they are settled at the
// next draw.
void CGlDevice::OnTextureStageState(uint32_t, uint32_t, uint32_t)
{
    m_StageUniformsDirty = true;
}

void CGlDevice::OnSamplerState(uint32_t sampler, uint32_t, uint32_t)
{
    // A change to any sampler state re-reads all five states of that sampler.
    ApplySampler(sampler);
}

void CGlDevice::ApplySampler(uint32_t sampler)
{
    uint32_t addressU = 0, addressV = 0, mag = 0, min = 0, mip = 0;
    GetSamplerState(sampler, SAMP_ADDRESSU, addressU);
    GetSamplerState(sampler, SAMP_ADDRESSV, addressV);
    GetSamplerState(sampler, SAMP_MAGFILTER, mag);
    GetSamplerState(sampler, SAMP_MINFILTER, min);
    GetSamplerState(sampler, SAMP_MIPFILTER, mip);
    const GLuint name = m_Samplers[sampler];
    glSamplerParameteri(name, GL_TEXTURE_WRAP_S, GlAddress(addressU));
    glSamplerParameteri(name, GL_TEXTURE_WRAP_T, GlAddress(addressV));
    // Any filter value at or above TEXF_LINEAR counts as linear.
    glSamplerParameteri(name, GL_TEXTURE_MAG_FILTER, mag >= TEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
    const bool linear = min >= TEXF_LINEAR;
    GLint minFilter = linear ? GL_LINEAR : GL_NEAREST;
    // A mip filter that is neither point nor linear or above leaves the min filter without
    // mipmaps: linear with no mip filter gives GL_LINEAR, while linear with point gives
    // GL_LINEAR_MIPMAP_NEAREST.
    if (mip == TEXF_POINT)
        minFilter = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    else if (mip >= TEXF_LINEAR)
        minFilter = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    glSamplerParameteri(name, GL_TEXTURE_MIN_FILTER, minFilter);
}

void CGlDevice::OnTexture(uint32_t stage, CTexture* texture)
{
    // Leaves this stage's unit active. The texture goes to the unit whose sampler ApplySampler
    // keeps.
    glActiveTexture(GL_TEXTURE0 + stage);
    glBindTexture(GL_TEXTURE_2D, texture ? static_cast<CGlTexture*>(texture)->GetName() : 0);
    // Whether a texture is bound decides both ChooseStageSetup and uHasTexture.
    m_StageUniformsDirty = true;
}

void CGlDevice::OnRenderTarget(CTexture* target)
{
    // A null target means the back buffer: the window when drawing to it directly, otherwise the
    // renderbuffer. Texture targets are never turned over.
    if (target)
        BindTarget(static_cast<CGlTexture*>(target)->GetFramebuffer(),
                   {target->GetDesc().width, target->GetDesc().height, false});
    else if (m_DrawToWindow)
        BindTarget(0, {m_BackBufferWidth, m_BackBufferHeight, true});
    else
        BindTarget(m_BackBufferFramebuffer, {m_BackBufferWidth, m_BackBufferHeight, false});
}

void CGlDevice::LimitBackBufferDrawing(uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    // A zero width or height removes the limit. Rebinding the current target applies the scissor
    // at once.
    const bool limited = width != 0 && height != 0;
    m_BackBufferLimit[0] = x;
    m_BackBufferLimit[1] = y;
    m_BackBufferLimit[2] = limited ? width : 0;
    m_BackBufferLimit[3] = limited ? height : 0;
    OnRenderTarget(GetRenderTarget());
}

void CGlDevice::BindTarget(unsigned framebuffer, const STarget& target)
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, GLsizei(target.width), GLsizei(target.height));
    // The limit holds for the back buffer alone: a texture drawn into stays whole.
    if (m_BackBufferLimit[2] != 0 && framebuffer == m_BackBufferFramebuffer && framebuffer != 0)
    {
        glEnable(GL_SCISSOR_TEST);
        glScissor(GLint(m_BackBufferLimit[0]), GLint(m_BackBufferLimit[1]), GLsizei(m_BackBufferLimit[2]),
                  GLsizei(m_BackBufferLimit[3]));
    }
    else
        glDisable(GL_SCISSOR_TEST);
    // Turned over, the window sees every triangle with the other winding. Its alpha stays as the
    // clear left it: the back buffer has none, so destination alpha reads as one.
    glFrontFace(target.window ? GL_CW : GL_CCW);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, target.window ? GL_FALSE : GL_TRUE);
    // Storing the target and marking the uniforms dirty makes the next draw send the new uTarget.
    m_Target = target;
    m_StageUniformsDirty = true;
}

// The window can be the back buffer when nothing reads the frames back and no scaling is needed.
bool CGlDevice::CanDrawToWindow() const
{
    if (m_LockableBackBuffer || !m_Context.HasWindow())
        return false;
    uint32_t width = 0, height = 0;
    m_Context.GetDrawableSize(width, height);
    // A back buffer of 800x600 in a 1024x768 drawable gives false, and OnPresent then scales it
    // with a blit.
    return width == m_BackBufferWidth && height == m_BackBufferHeight;
}

// A pixel shader's uniforms are not tracked between its uses: its target size goes up again.
void CGlDevice::OnPixelShader(CPixelShader* shader)
{
    m_PixelShaderProgram = SProgram();
    if (shader)
    {
        const auto* program = static_cast<CGlPixelShader*>(shader);
        // The shader object keeps ownership of its program; the device only borrows the name and
        // location.
        m_PixelShaderProgram.name = program->GetProgram();
        m_PixelShaderProgram.targetLocation = program->GetTargetLocation();
    }
    m_StageUniformsDirty = true;
}

CGlDevice::EStageSetup CGlDevice::ChooseStageSetup() const
{
    const auto stageState = [this](uint32_t stage, uint32_t type)
    {
        uint32_t value = 0;
        GetTextureStageState(stage, type, value);
        return value;
    };
    // On stage 0 the current value is the diffuse colour.
    const auto isDiffuse = [](uint32_t argument) { return argument == TA_DIFFUSE || argument == TA_CURRENT; };
    uint32_t specular = 0;
    GetRenderState(RS_SPECULARENABLE, specular);
    // Texture times diffuse on both colour and alpha of stage 0, with stage 1 disabled and
    // specular off, picks a small program. Anything else, such as TOP_ADD or specular on, falls
    // back to the general one.
    const bool modulates =
        stageState(0, TSS_COLOROP) == TOP_MODULATE && stageState(0, TSS_COLORARG1) == TA_TEXTURE &&
        isDiffuse(stageState(0, TSS_COLORARG2)) && stageState(0, TSS_ALPHAOP) == TOP_MODULATE &&
        stageState(0, TSS_ALPHAARG1) == TA_TEXTURE && isDiffuse(stageState(0, TSS_ALPHAARG2));
    if (!modulates || specular || stageState(1, TSS_COLOROP) != TOP_DISABLE)
        return kGeneralStages;
    return GetTexture(0) ? kTextureTimesDiffuse : kDiffuse;
}

// Puts the program the next draw needs in use, with its uniforms up to date; false when it cannot be
// built.
bool CGlDevice::PrepareProgram()
{
    // A bound pixel shader takes precedence over the stage setup.
    SProgram* program = &m_PixelShaderProgram;
    if (!program->name)
    {
        const EStageSetup setup = ChooseStageSetup();
        // The general program is built the first time a draw needs it. A failed build is
        // remembered, so later draws needing it are skipped instead of recompiling each time.
        if (setup == kGeneralStages && !m_StagePrograms[setup].name &&
            (m_GeneralProgramFailed || !BuildStageProgram(setup)))
        {
            m_GeneralProgramFailed = true;
            return false;
        }
        program = &m_StagePrograms[setup];
    }
    if (m_CurrentProgram != program->name)
    {
        glUseProgram(program->name);
        m_CurrentProgram = program->name;
    }
    // Each program keeps its own uTarget, so it is cached per program. Moving from an 800x600
    // window to a 256x256 texture sends (256, 256, 1).
    if (!(program->target == m_Target))
    {
        glUniform3f(program->targetLocation, float(m_Target.width), float(m_Target.height),
                    m_Target.window ? -1.0f : 1.0f);
        program->target = m_Target;
    }
    if (program == &m_StagePrograms[kGeneralStages])
        UploadStageUniforms();
    return true;
}

void CGlDevice::UploadStageUniforms()
{
    // Values are arranged as [uniform][stage] to match the shader's int arrays, so each array goes
    // up in one call.
    SStageValues values;
    const auto stageState = [this](uint32_t stage, uint32_t type)
    {
        uint32_t value = 0;
        GetTextureStageState(stage, type, value);
        return GLint(value);
    };
    static constexpr uint32_t kStageStates[] = {TSS_COLOROP, TSS_COLORARG1, TSS_COLORARG2,
                                                TSS_ALPHAOP, TSS_ALPHAARG1, TSS_ALPHAARG2};
    for (uint32_t stage = 0; stage < kStageCount; ++stage)
    {
        for (size_t i = 0; i < std::size(kStageStates); ++i)
            values.stage[i][stage] = stageState(stage, kStageStates[i]);
        // Fills uHasTexture, the seventh array after the six stage states.
        values.stage[kHasTextureUniform][stage] = GetTexture(stage) != nullptr;
    }
    uint32_t specular = 0;
    GetRenderState(RS_SPECULARENABLE, specular);
    GetRenderState(RS_TEXTUREFACTOR, values.textureFactor);
    values.specular = specular ? 1 : 0;
    UploadChangedStageValues(values);
}

// The program keeps its uniforms between uses, so only the values that differ from the last upload go.
void CGlDevice::UploadChangedStageValues(const SStageValues& values)
{
    const SStageValues* last = m_StageValuesKnown ? &m_StageValues : nullptr;
    for (size_t i = 0; i < kStageArrayUniforms; ++i)
        if (!last || memcmp(last->stage[i], values.stage[i], sizeof(values.stage[i])) != 0)
            glUniform1iv(m_StageLocations.stage[i], GLsizei(kStageCount), values.stage[i]);
    if (!last || last->specular != values.specular)
        glUniform1i(m_StageLocations.specularEnable, values.specular);
    const uint32_t factor = values.textureFactor;
    if (!last || last->textureFactor != factor)
        glUniform4f(m_StageLocations.textureFactor, Channel(factor, 16), Channel(factor, 8),
                    Channel(factor, 0), Channel(factor, 24));
    m_StageValues = values;
    m_StageValuesKnown = true;
}

void CGlDevice::OnDraw(uint32_t type, uint32_t vertexCount, const void* vertices)
{
    if (m_StageUniformsDirty)
    {
        // When no program can be prepared, the draw is dropped and the dirty flag stays set, so
        // the next draw tries again.
        if (!PrepareProgram())
            return;
        m_StageUniformsDirty = false;
    }
    // Vertices are copied into the stream, which returns a byte offset. A negative offset drops
    // the draw. Dividing by the stride gives the first vertex, so an offset of 16 strides starts
    // at vertex 16.
    const int64_t offset = m_VertexStream.Write(vertices, size_t(vertexCount) * kPretransformedStride);
    if (offset >= 0)
        glDrawArrays(GlPrimitive(type), GLint(offset / kPretransformedStride), GLsizei(vertexCount));
}

void CGlDevice::OnClear(uint32_t color)
{
    // Textures take the colour's alpha. The window's alpha is forced to one, and its alpha mask is
    // opened only for this clear and closed again after it, as BindTarget leaves it.
    const float alpha = m_Target.window ? 1.0f : Channel(color, 24);
    glClearColor(Channel(color, 16), Channel(color, 8), Channel(color, 0), alpha);
    if (m_Target.window)
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT);
    if (m_Target.window)
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

void CGlDevice::OnBeginScene()
{
    // The window may have changed size since the last frame.
    const bool drawToWindow = CanDrawToWindow();
    if (drawToWindow != m_DrawToWindow)
    {
        // Rebinding switches between the window and the renderbuffer whenever the outcome changes.
        m_DrawToWindow = drawToWindow;
        OnRenderTarget(GetRenderTarget());
    }
}

void CGlDevice::OnEndScene()
{
    // Sends queued commands on without waiting for them to finish.
    glFlush();
}

void CGlDevice::OnPresent()
{
    // Without a window there is nothing to show.
    if (!m_Context.HasWindow())
        return;
    if (m_DrawToWindow)
    {
        m_Context.SwapBuffers();
        return;
    }
    // The blit stretches the back buffer to the drawable's current size with nearest filtering.
    uint32_t width = 0, height = 0;
    m_Context.GetDrawableSize(width, height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_BackBufferFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The back buffer holds the top row first; the window's first row is its bottom one.
    glBlitFramebuffer(0, 0, GLint(m_BackBufferWidth), GLint(m_BackBufferHeight), 0, GLint(height),
                      GLint(width), 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    m_Context.SwapBuffers();
    // The blit changed the framebuffer bindings, so the current target is bound again.
    OnRenderTarget(GetRenderTarget());
}

CTexture* CGlDevice::NewTexture(const SSurfaceDesc& desc)
{
    // A texture that failed to set up is released at once, and the caller gets null.
    auto* texture = new CGlTexture(this, desc);
    if (texture->IsValid())
        return texture;
    texture->Release();
    return nullptr;
}

CQuery* CGlDevice::NewQuery()
{
    return new CGlQuery(this);
}

CPixelShader* CGlDevice::NewPixelShader(const std::string& source, std::string& log)
{
    const GLuint program = BuildProgram(source.c_str(), log);
    // BuildProgram leaves its program in use; the device's choice stays in force.
    glUseProgram(m_CurrentProgram);
    if (!program)
        return nullptr;
    return new CGlPixelShader(this, program);
}

// Reads from the renderbuffer in BGRA byte order, rows in stored order, top row first. The buffer
// has no alpha, so alpha reads as 255.
void CGlDevice::ReadBackBufferPixels(uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                                     uint32_t* pixels)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_BackBufferFramebuffer);
    glReadPixels(GLint(x), GLint(y), GLsizei(width), GLsizei(height), GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    // Binding the read framebuffer changed GL state, so the current target is bound again.
    OnRenderTarget(GetRenderTarget());
}

} // namespace plat::gpu
