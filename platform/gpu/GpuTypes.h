#pragma once

#include <cstdint>

// Numbers and records of the graphics device. The engine was designed around Direct3D 9, so every
// state, format, primitive type and result code keeps the number the engine's logic was written for.
namespace plat::gpu
{

// Results: negative is a failure, as the engine's result check expects.
using HResult = int32_t;
constexpr HResult kOk = 0;
constexpr HResult kFalse = 1; // success, but not done yet (a query still running)
constexpr HResult kErrFail = static_cast<HResult>(0x80004005u);
constexpr HResult kErrOutOfMemory = static_cast<HResult>(0x8007000Eu);
constexpr HResult kErrDeviceLost = static_cast<HResult>(0x88760868u);
constexpr HResult kErrDeviceNotReset = static_cast<HResult>(0x88760869u);
constexpr HResult kErrNotAvailable = static_cast<HResult>(0x8876086Au);
constexpr HResult kErrInvalidCall = static_cast<HResult>(0x8876086Cu);

inline bool Failed(HResult hr)
{
    return hr < 0;
}

// Render states.
enum ERenderState : uint32_t
{
    RS_ZENABLE = 7,
    RS_ZWRITEENABLE = 14,
    RS_SRCBLEND = 19,
    RS_DESTBLEND = 20,
    RS_CULLMODE = 22,
    RS_DITHERENABLE = 26,
    RS_ALPHABLENDENABLE = 27,
    RS_SPECULARENABLE = 29,
    RS_TEXTUREFACTOR = 60, // the colour the TA_TFACTOR argument reads, 0xAARRGGBB
    RS_CLIPPING = 136,
    RS_LIGHTING = 137,
    RS_BLENDOP = 171,
};
constexpr uint32_t kRenderStateCount = 256;

enum EBlend : uint32_t
{
    BLEND_ZERO = 1,
    BLEND_ONE = 2,
    BLEND_SRCCOLOR = 3,
    BLEND_INVSRCCOLOR = 4,
    BLEND_SRCALPHA = 5,
    BLEND_INVSRCALPHA = 6,
    BLEND_DESTALPHA = 7,
    BLEND_INVDESTALPHA = 8,
    BLEND_DESTCOLOR = 9,
    BLEND_INVDESTCOLOR = 10,
};

enum EBlendOp : uint32_t
{
    BLENDOP_ADD = 1,
    BLENDOP_SUBTRACT = 2,
    BLENDOP_REVSUBTRACT = 3,
    BLENDOP_MIN = 4,
    BLENDOP_MAX = 5,
};

enum ECull : uint32_t
{
    CULL_NONE = 1,
    CULL_CW = 2,
    CULL_CCW = 3,
};

// Texture stage states.
enum ETextureStageState : uint32_t
{
    TSS_COLOROP = 1,
    TSS_COLORARG1 = 2,
    TSS_COLORARG2 = 3,
    TSS_ALPHAOP = 4,
    TSS_ALPHAARG1 = 5,
    TSS_ALPHAARG2 = 6,
    TSS_TEXCOORDINDEX = 11,
};
constexpr uint32_t kTextureStageStateCount = 33;

enum ETextureOp : uint32_t
{
    TOP_DISABLE = 1,
    TOP_SELECTARG1 = 2,
    TOP_SELECTARG2 = 3,
    TOP_MODULATE = 4,
    TOP_MODULATE2X = 5,
    TOP_MODULATE4X = 6,
    TOP_ADD = 7,
    TOP_ADDSIGNED = 8,
    TOP_ADDSIGNED2X = 9,
    TOP_SUBTRACT = 10,
    TOP_ADDSMOOTH = 11,
    TOP_BLENDDIFFUSEALPHA = 12,
    TOP_BLENDTEXTUREALPHA = 13,
    TOP_BLENDFACTORALPHA = 14,
    TOP_BLENDTEXTUREALPHAPM = 15,
    TOP_BLENDCURRENTALPHA = 16,
};

// Texture stage arguments: a source in the low bits, modifiers above.
enum ETextureArg : uint32_t
{
    TA_DIFFUSE = 0,
    TA_CURRENT = 1,
    TA_TEXTURE = 2,
    TA_TFACTOR = 3,
    TA_SPECULAR = 4,
    TA_SELECTMASK = 0x0F,
    TA_COMPLEMENT = 0x10,
    TA_ALPHAREPLICATE = 0x20,
};

// Sampler states.
enum ESamplerState : uint32_t
{
    SAMP_ADDRESSU = 1,
    SAMP_ADDRESSV = 2,
    SAMP_MAGFILTER = 5,
    SAMP_MINFILTER = 6,
    SAMP_MIPFILTER = 7,
};
constexpr uint32_t kSamplerStateCount = 14;

enum ETextureAddress : uint32_t
{
    TADDRESS_WRAP = 1,
    TADDRESS_MIRROR = 2,
    TADDRESS_CLAMP = 3,
    TADDRESS_BORDER = 4,
    TADDRESS_MIRRORONCE = 5,
};

enum ETextureFilter : uint32_t
{
    TEXF_NONE = 0,
    TEXF_POINT = 1,
    TEXF_LINEAR = 2,
    TEXF_ANISOTROPIC = 3,
};

// Pixel formats.
enum EFormat : uint32_t
{
    FMT_UNKNOWN = 0,
    FMT_A8R8G8B8 = 21,
    FMT_X8R8G8B8 = 22,
    FMT_R5G6B5 = 23,
    FMT_A1R5G5B5 = 25,
    FMT_A4R4G4B4 = 26,
    FMT_DXT1 = 0x31545844, // the four characters "DXT1"
    FMT_DXT3 = 0x33545844,
    FMT_DXT5 = 0x35545844,
};

enum EPrimitiveType : uint32_t
{
    PT_POINTLIST = 1,
    PT_LINELIST = 2,
    PT_LINESTRIP = 3,
    PT_TRIANGLELIST = 4,
    PT_TRIANGLESTRIP = 5,
    PT_TRIANGLEFAN = 6,
};

// Vertex format bits; the only layout the device draws is kFvfPretransformed.
constexpr uint32_t FVF_XYZRHW = 0x004;
constexpr uint32_t FVF_DIFFUSE = 0x040;
constexpr uint32_t FVF_SPECULAR = 0x080;
constexpr uint32_t FVF_TEX1 = 0x100;
constexpr uint32_t kFvfPretransformed = FVF_XYZRHW | FVF_DIFFUSE | FVF_SPECULAR | FVF_TEX1;
constexpr uint32_t kPretransformedStride = 32;

constexpr uint32_t CLEAR_TARGET = 1;

constexpr uint32_t USAGE_RENDERTARGET = 0x1;
constexpr uint32_t POOL_DEFAULT = 0;
constexpr uint32_t POOL_MANAGED = 1;

constexpr uint32_t LOCK_DISCARD = 0x2000;
constexpr uint32_t LOCK_NOSYSLOCK = 0x800;
constexpr uint32_t LOCK_READONLY = 0x10;

constexpr uint32_t QUERYTYPE_EVENT = 8;
constexpr uint32_t ISSUE_END = 1;
constexpr uint32_t GETDATA_FLUSH = 1;

constexpr uint32_t CURSOR_IMMEDIATE_UPDATE = 1;

// Device creation and reset. Windowed with width and height 0 takes the client size of the window
// the context draws into.
struct SPresentParams
{
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    uint32_t backBufferFormat = FMT_X8R8G8B8;
    bool windowed = true;
    // Whether ReadBackBuffer may read the frames. A device whose back buffer need not be read can
    // draw straight into the window instead of copying each frame there at Present.
    bool lockableBackBuffer = true;
};

struct SCaps
{
    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
    uint32_t maxTextureStages = 2;
    bool nonPowerOfTwoTextures = true;
    bool compressedTextures = false; // DXT1, DXT3 and DXT5 can be created
};

struct SDisplayMode
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;
    uint32_t format = FMT_X8R8G8B8;
};

struct SLockedRect
{
    int32_t pitch = 0; // bytes from one row (of pixels, or of 4x4 blocks) to the next
    void* bits = nullptr;
};

struct SSurfaceDesc
{
    uint32_t format = FMT_UNKNOWN;
    uint32_t usage = 0;
    uint32_t pool = POOL_MANAGED;
    uint32_t width = 0;
    uint32_t height = 0;
};

// Bytes of one row of level 0: a row of pixels, or for block formats a row of 4x4 blocks.
uint32_t RowPitch(uint32_t format, uint32_t width);
// Number of rows that RowPitch counts: the height, or the number of block rows.
uint32_t RowCount(uint32_t format, uint32_t height);
bool IsBlockFormat(uint32_t format);
bool IsKnownFormat(uint32_t format);

} // namespace plat::gpu
