#include "graphics/TextureManager.h"

#include "core/Atom.h"
#include "core/Color.h"
#include "core/FontManager.h"
#include "core/Log.h"
#include "core/Rect.h"
#include "core/RectF.h"
#include "core/TimeSystem.h"
#include "graphics/D3DDevice.h"
#include "graphics/FontTextureFinder.h"
#include "graphics/NamedTexture.h"
#include "graphics/Renderer.h"
#include "graphics/Surface.h"
#include "graphics/Texture.h"
#include "graphics/TextureCatalog.h"
#include "graphics/TextureCatalogBuilder.h"
#include "platform/gpu/GlAdapter.h"
#include "platform/gpu/HeadlessContext.h"
#include "platform/gpu/Texture.h"
#include "tests/graphics/FakeGraphics.h"
#include "tests/support/TempDir.h"
#include "tools/lib/ImageEncoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace
{

using mv::core::CColor;
using mv::core::CRectF;
using mv::graphics::CRenderer;
using mv::graphics::CSurface;
using mv::graphics::CTexture;
using mv::graphics::CTextureCatalog;
using mv::graphics::CTextureManager;
using mv::graphics::TextureInfo;

CTextureManager& Manager()
{
    return CTextureManager::Instance();
}

// Starts a new frame of the time system: surfaces may move in the used list again.
void NextFrame()
{
    static double s_Now = 1.0e6;
    s_Now += 16.0;
    mv::core::CTimeSystem::Instance().UpdateAt(s_Now);
}

// 4 x 3 opaque texels, all different.
std::vector<uint32_t> PictureTexels()
{
    std::vector<uint32_t> texels(12);
    for (uint32_t i = 0; i < texels.size(); ++i)
        texels[i] = 0xFF000000u | (i * 0x151515u + 0x0A3070u);
    return texels;
}

// The catalogue the manager is built from, the same for every test of the process (the manager
// builds once): "pic" over a 4 x 3 PNG, and "probed" whose surface is declared 8 x 8 with the probe
// flag while its file is 12 x 6.
CTextureCatalog& SharedCatalog()
{
    static mvtest::CTempDir s_Dir;
    static std::vector<uint8_t> s_Blob;
    static CTextureCatalog s_Catalog;
    if (s_Catalog.GetBlob())
        return s_Catalog;
    std::string pic, probed;
    EXPECT_TRUE(mvtools::EncodePng(PictureTexels(), 4, 3, {}, pic));
    EXPECT_TRUE(mvtools::EncodePng(mvtools::MakeTestPattern(12, 6), 12, 6, {}, probed));
    const std::string picPath = s_Dir.Write("pic.png", pic);
    const std::string probedPath = s_Dir.Write("probed.png", probed);
    const std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n<surfaces>\n"
                            "<surface path=\"" +
                            picPath + "\"/>\n<surface path=\"" + probedPath +
                            "\" width=\"8\" height=\"8\"/>\n</surfaces>\n<group id=\"main\">\n"
                            "<image id=\"pic\" path=\"" +
                            picPath + "\"/>\n<image id=\"probed\" path=\"" + probedPath +
                            "\"/>\n</group>\n</resources>\n";
    EXPECT_TRUE(mv::graphics::CTextureCatalogBuilder().Build(xml.data(), xml.size(), s_Blob));
    // Mark the probed file's record: the XML has no attribute for the flag.
    const uint32_t surfaces = s_Blob[4];
    for (uint32_t i = 0; i < surfaces; ++i)
    {
        uint8_t* record =
            s_Blob.data() + CTextureCatalog::kHeaderSize + i * mv::graphics::SSurfaceRecord::kSize;
        if (probedPath == reinterpret_cast<const char*>(record + 8))
            record[mv::graphics::SSurfaceRecord::kFlagsOffset] |= mv::graphics::SSurfaceRecord::kFlagProbe;
    }
    EXPECT_TRUE(s_Catalog.LoadDump(s_Blob.data(), s_Blob.size()));
    return s_Catalog;
}

void BuildShared()
{
    // Another suite of the process may have built the manager from its own catalogue.
    Manager().BuildTextureInfo(SharedCatalog());
    ASSERT_EQ(Manager().FindTexture("pic") != nullptr, true);
}

// The shared catalogue loaded again from a copy of its bytes, as another start in the same process
// loads it; the tables point into the bytes for the rest of the process.
void LoadSharedAgain()
{
    static std::list<std::vector<uint8_t>> s_Loads;
    CTextureCatalog& catalog = SharedCatalog();
    const std::vector<uint8_t>& again =
        s_Loads.emplace_back(catalog.GetBlob(), catalog.GetBlob() + catalog.GetBlobSize());
    ASSERT_TRUE(catalog.LoadDump(again.data(), again.size()));
}

// A renderer on the recording fake device; the manager's memory settings are put back afterwards.
class TextureManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        graphicstest::UseFakeDevice();
        m_Renderer = std::make_unique<CRenderer>();
        m_Renderer->SetSourceSize(64, 64);
        ASSERT_TRUE(m_Renderer->SetScreenMode(false, true, 64, 64));
        ASSERT_NE(graphicstest::FakeDevice(), nullptr);
        m_Base = Manager().GetBytesUsed();
    }

    void TearDown() override
    {
        Manager().SetMemoryLimit(CTextureManager::kDefaultMemoryLimit);
        Manager().SetMemoryTarget(CTextureManager::kDefaultMemoryTarget);
        m_Renderer.reset();
        mv::graphics::CD3DDevice::Instance()->Release(false);
    }

    // A 16 x 16 surface (1024 counted bytes) that eviction may release.
    CSurface* OnDemandSurface()
    {
        CSurface* surface = Manager().CreateSurface(16, 16);
        EXPECT_NE(surface, nullptr);
        surface->SetFlags(CSurface::kFlagOnDemand);
        return surface;
    }

    std::unique_ptr<CRenderer> m_Renderer;
    uint32_t m_Base = 0;
};

TEST_F(TextureManagerTest, EvictsLeastRecentlyUsedDownToTheTarget)
{
    Manager().SetMemoryLimit(m_Base + 3 * 1024 + 64);
    Manager().SetMemoryTarget(m_Base + 2 * 1024 + 64);
    CSurface* a = OnDemandSurface();
    CSurface* b = OnDemandSurface();
    CSurface* c = OnDemandSurface();
    CSurface* pinned = Manager().CreateSurface(4, 4); // not on demand: never evicted
    ASSERT_NE(pinned, nullptr);
    EXPECT_EQ(Manager().GetBytesUsed(), m_Base + 3 * 1024 + 64);

    NextFrame();
    a->GetDeviceTexture();
    pinned->GetDeviceTexture();
    NextFrame();
    b->GetDeviceTexture();
    NextFrame();
    c->GetDeviceTexture();
    a->GetDeviceTexture(); // used again in this frame: now the most recent
    // Used from the back: pinned, b, c, a. One more surface passes the limit.
    CSurface* d = OnDemandSurface();
    EXPECT_NE(pinned->PeekDeviceTexture(), nullptr);
    EXPECT_EQ(b->PeekDeviceTexture(), nullptr);
    EXPECT_EQ(c->PeekDeviceTexture(), nullptr);
    EXPECT_NE(a->PeekDeviceTexture(), nullptr) << "used in the current frame: released last";
    EXPECT_NE(d->PeekDeviceTexture(), nullptr);
    EXPECT_TRUE(b->GetFlags() & CSurface::kFlagReleased);
    EXPECT_EQ(b->GetCountedBytes(), 0u);
    EXPECT_EQ(Manager().GetBytesUsed(), m_Base + 2 * 1024 + 64);

    // The next draw brings a released surface back.
    NextFrame();
    EXPECT_NE(b->GetDeviceTexture(), nullptr);
    EXPECT_FALSE(b->GetFlags() & CSurface::kFlagReleased);
    EXPECT_EQ(b->GetCountedBytes(), 1024u);
}

TEST_F(TextureManagerTest, ASurfaceMovesAtMostOnceAFrame)
{
    Manager().SetMemoryLimit(m_Base + 2 * 1024);
    Manager().SetMemoryTarget(m_Base + 2 * 1024);
    CSurface* p = OnDemandSurface();
    CSurface* q = OnDemandSurface();
    NextFrame();
    p->GetDeviceTexture();
    const uint32_t stamp = p->GetLastUsed();
    q->GetDeviceTexture();
    p->GetDeviceTexture(); // the same frame: p stays behind q
    EXPECT_EQ(p->GetLastUsed(), stamp);
    OnDemandSurface();
    EXPECT_EQ(p->PeekDeviceTexture(), nullptr) << "p was not moved by its second use";
    EXPECT_NE(q->PeekDeviceTexture(), nullptr);
}

TEST_F(TextureManagerTest, FailedCreationIsNotCounted)
{
    EXPECT_EQ(Manager().CreateSurface(0, 4), nullptr);
    EXPECT_EQ(Manager().GetBytesUsed(), m_Base);

    CSurface* surface = Manager().CreateSurface(8, 8);
    ASSERT_NE(surface, nullptr);
    const uint32_t counted = Manager().GetBytesUsed();
    EXPECT_EQ(counted, m_Base + 256);
    surface->SetFormat(2); // a layout no device texture takes
    EXPECT_FALSE(Manager().CreateDeviceTexture(surface));
    EXPECT_EQ(surface->PeekDeviceTexture(), nullptr);
    for (int retry = 0; retry < 5; ++retry)
        EXPECT_EQ(surface->GetDeviceTexture(), nullptr);
    EXPECT_EQ(Manager().GetBytesUsed(), m_Base) << "the old texture went, nothing new was counted";
}

TEST_F(TextureManagerTest, UploadChecksSizesAndReadBackReturnsThePixels)
{
    CSurface* surface = Manager().CreateSurface(4, 3);
    ASSERT_NE(surface, nullptr);
    const std::vector<uint32_t> texels = PictureTexels();
    EXPECT_FALSE(surface->Upload(texels.data(), texels.size() * 4 - 1, 4, 3)) << "short data";
    EXPECT_FALSE(surface->Upload(texels.data(), texels.size() * 4, 3, 4)) << "another size";
    ASSERT_TRUE(surface->UploadPixels(texels.data()));

    ASSERT_TRUE(surface->AllocPixelCopy());
    EXPECT_EQ(surface->GetPixelCopy()[0], 0u) << "a new copy is zeroed";
    ASSERT_TRUE(surface->ReadBack());
    EXPECT_EQ(std::vector<uint32_t>(surface->GetPixelCopy(), surface->GetPixelCopy() + 12), texels);

    // 16-bit pixels do not fit the 32-bit copy: nothing is read.
    CSurface* packed = Manager().CreateSurface(4, 4);
    ASSERT_NE(packed, nullptr);
    packed->SetFormat(CSurface::kFormatRGB565);
    ASSERT_TRUE(Manager().CreateDeviceTexture(packed));
    EXPECT_EQ(packed->GetCountedBytes(), 32u);
    const std::vector<uint16_t> shorts(16, 0xF800);
    EXPECT_FALSE(packed->Upload(shorts.data(), 31, 4, 4));
    EXPECT_TRUE(packed->Upload(shorts.data(), 32, 4, 4));
    ASSERT_TRUE(packed->AllocPixelCopy());
    EXPECT_FALSE(packed->ReadBack());
    EXPECT_FALSE(packed->GetDeviceTexture()->IsLocked());
}

TEST_F(TextureManagerTest, AFileFillsItsSurfaceOnlyWhenTheSizesAgree)
{
    mvtest::CTempDir dir;
    std::string png;
    ASSERT_TRUE(mvtools::EncodePng(PictureTexels(), 4, 3, {}, png));
    const std::string path = dir.Write("file.png", png);
    const std::string missing = dir.File("missing.png");

    CSurface* fits = Manager().CreateSurface(4, 3);
    CSurface* other = Manager().CreateSurface(2, 2);
    ASSERT_NE(fits, nullptr);
    ASSERT_NE(other, nullptr);
    fits->SetName(path.c_str());
    other->SetName(path.c_str());
    fits->Release();
    ASSERT_TRUE(Manager().LoadSurface(fits));
    ASSERT_TRUE(fits->AllocPixelCopy());
    ASSERT_TRUE(fits->ReadBack());
    EXPECT_EQ(std::vector<uint32_t>(fits->GetPixelCopy(), fits->GetPixelCopy() + 12), PictureTexels());
    EXPECT_FALSE(Manager().LoadSurface(other)) << "a file of another size is not uploaded";
    other->SetName(missing.c_str());
    EXPECT_FALSE(Manager().LoadSurface(other));
    // The names live in this test only.
    fits->SetName("");
    other->SetName("");
}

TEST_F(TextureManagerTest, PixelPointersStayInsideTheFrame)
{
    CSurface* surface = Manager().CreateSurface(8, 4);
    ASSERT_NE(surface, nullptr);
    // Two frames of 4 x 4 side by side.
    std::vector<uint8_t> bytes(TextureInfo::GetRecordSize(2));
    auto& info = *reinterpret_cast<TextureInfo*>(bytes.data());
    info.Clear(2);
    info.SetFrameSize(4, 4);
    info.SetFrameCount(2);
    info.SetUV(0, {0.0f, 0.0f, 0.5f, 1.0f});
    info.SetUV(1, {0.5f, 0.0f, 1.0f, 1.0f});
    CTexture texture(surface, &info);
    EXPECT_EQ(texture.GetPixelPtr(0, 0, 0), nullptr) << "no copy yet";

    std::vector<uint32_t> pixels(32);
    for (uint32_t i = 0; i < pixels.size(); ++i)
        pixels[i] = i;
    ASSERT_TRUE(surface->UploadPixels(pixels.data()));
    ASSERT_TRUE(texture.EnsurePixelCopy());
    ASSERT_TRUE(texture.ReadPixelsFromDevice());
    ASSERT_NE(texture.GetPixelPtr(1, 2, 1), nullptr);
    EXPECT_EQ(*texture.GetPixelPtr(1, 2, 1), 2u * 8 + 5);
    EXPECT_EQ(*texture.GetPixelPtrConst(3, 3, -1), 3u * 8 + 3);
    EXPECT_EQ(*texture.GetPixelPtr(0, 0, 9), 0u) << "a frame past the last reads the first";
    EXPECT_EQ(texture.GetPixelPtr(4, 0, 0), nullptr);
    EXPECT_EQ(texture.GetPixelPtr(0, 4, 1), nullptr);
    EXPECT_EQ(texture.GetPixelPtr(-1, 0, 0), nullptr);
}

TEST_F(TextureManagerTest, RenderTargetsGoBeforeAResetAndEverythingAtShutdown)
{
    CSurface* target = Manager().CreateRenderTarget(8, 8);
    CSurface* plain = Manager().CreateSurface(8, 8);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(Manager().FindSurfaceByDeviceTexture(target->PeekDeviceTexture()), target);
    // A new mode resets the device, which refuses while a render target exists.
    ASSERT_TRUE(m_Renderer->SetScreenMode(false, true, 32, 32));
    ASSERT_NE(graphicstest::FakeDevice(), nullptr);
    EXPECT_EQ(target->PeekDeviceTexture(), nullptr);
    EXPECT_NE(plain->PeekDeviceTexture(), nullptr);
    m_Renderer->ReleaseDeviceObjects(false);
    EXPECT_EQ(plain->PeekDeviceTexture(), nullptr);
    EXPECT_EQ(Manager().GetBytesUsed(), 0u);
}

TEST_F(TextureManagerTest, PurgeDropsSurfacesNoHandleHolds)
{
    // What earlier tests of the process left (a catalogue's surfaces) stays.
    Manager().PurgeUnused();
    const size_t before = Manager().GetSurfaceCount();
    CSurface* held = Manager().CreateSurface(4, 4);
    ASSERT_NE(held, nullptr);
    const CTexture handle(held);
    Manager().CreateSurface(4, 4);
    Manager().PurgeUnused();
    EXPECT_EQ(Manager().GetSurfaceCount(), before + 1);
    EXPECT_EQ(Manager().FindSurfaceByDeviceTexture(held->PeekDeviceTexture()), held);
}

// A surface filled from the file `path` (which must outlive it) on its next draw, like a declared
// one; its size is the file's.
CSurface* FileSurface(const std::string& path, uint16_t size)
{
    CSurface* surface = Manager().CreateSurface(size, size);
    EXPECT_NE(surface, nullptr);
    surface->SetName(path.c_str());
    surface->Release();
    return surface;
}

// A queue whose first file takes a frame's whole loading budget: "a.png" is that large file, the
// others are small. The names sort in queue order.
class PreloadTest : public TextureManagerTest
{
protected:
    static constexpr uint16_t kLarge = 1024;
    static constexpr uint16_t kSmall = 4;

    // The manager lives on for the process's next tests, while the names of this test's surfaces
    // go with the test: they leave the manager with it (their holds ended with the test's body).
    void TearDown() override
    {
        Manager().PurgeUnused();
        TextureManagerTest::TearDown();
    }

    // The path lives as long as the test: surface names are not copied.
    const std::string& WriteImage(const std::string& name, uint16_t size)
    {
        std::string png;
        EXPECT_TRUE(mvtools::EncodePng(mvtools::MakeTestPattern(size, size), size, size, {}, png));
        return m_Paths.emplace_back(m_Dir.Write(name, png));
    }

    // The first UpdatePreload loads only the large file; false when this machine loaded more.
    bool FirstFrameLoadsOnlyTheLargeFile(CSurface* large, CSurface* next)
    {
        Manager().Preload(m_Dir.Path().string().c_str());
        Manager().UpdatePreload();
        EXPECT_NE(large->PeekDeviceTexture(), nullptr);
        return next->PeekDeviceTexture() == nullptr;
    }

    mvtest::CTempDir m_Dir;
    std::list<std::string> m_Paths;
};

TEST_F(PreloadTest, PurgingTheRestOfTheQueueEndsIt)
{
    CSurface* large = FileSurface(WriteImage("a.png", kLarge), kLarge);
    const CTexture holdLarge(large);
    CSurface* unheld = FileSurface(WriteImage("b.png", kSmall), kSmall);
    if (!FirstFrameLoadsOnlyTheLargeFile(large, unheld))
        GTEST_SKIP() << "the whole queue loaded within one frame";
    Manager().PurgeUnused();
    // The purged surface was the queue's next one: nothing is left to load.
    Manager().UpdatePreload();
    Manager().UpdatePreload();
}

TEST_F(PreloadTest, PurgingLoadedSurfacesSkipsNoQueuedOne)
{
    CSurface* large = FileSurface(WriteImage("a.png", kLarge), kLarge);
    CSurface* second = FileSurface(WriteImage("b.png", kSmall), kSmall);
    const CTexture holdSecond(second);
    CSurface* third = FileSurface(WriteImage("c.png", kSmall), kSmall);
    const CTexture holdThird(third);
    if (!FirstFrameLoadsOnlyTheLargeFile(large, second))
        GTEST_SKIP() << "the whole queue loaded within one frame";
    Manager().PurgeUnused();
    Manager().UpdatePreload();
    Manager().UpdatePreload();
    EXPECT_NE(second->PeekDeviceTexture(), nullptr);
    EXPECT_NE(third->PeekDeviceTexture(), nullptr);
}

// The UV corners (top-left u, v and bottom-right u, v) of the image draws that reached the device.
std::vector<std::vector<float>> DrawnUV(CRenderer& renderer)
{
    renderer.FlushBatch();
    std::vector<std::vector<float>> rects;
    plat::gpu::CFakeDevice* device = graphicstest::FakeDevice();
    for (const plat::gpu::SFakeCall* draw : graphicstest::Draws(device))
    {
        const std::vector<mv::graphics::Vertex> v = graphicstest::VerticesOf(*draw);
        for (size_t i = 0; i + 6 <= v.size(); i += 6)
            rects.push_back({v[i].u, v[i].v, v[i + 5].u, v[i + 5].v});
    }
    device->ClearCalls();
    return rects;
}

TEST_F(TextureManagerTest, ImageDrawsPickTheirUVAndLoadOnlyWhatShows)
{
    CSurface* surface = Manager().CreateSurface(16, 16);
    ASSERT_NE(surface, nullptr);
    std::vector<uint8_t> bytes(TextureInfo::GetRecordSize(2));
    auto& info = *reinterpret_cast<TextureInfo*>(bytes.data());
    info.Clear(2);
    info.SetFrameSize(8, 16);
    info.SetFrameCount(2);
    info.SetUV(0, {0.0f, 0.0f, 0.5f, 1.0f});
    info.SetUV(1, {0.5f, 0.0f, 1.0f, 1.0f});
    const CTexture texture(surface, &info);
    ASSERT_TRUE(m_Renderer->BeginFrame());
    graphicstest::FakeDevice()->ClearCalls();

    m_Renderer->DrawImage(&texture, CRectF(0, 0, 8, 16), 1, CColor());
    m_Renderer->DrawImage(&texture, CRectF(0, 0, 8, 16), 7, CColor());
    const int16_t source[4] = {4, 8, 8, 4};
    m_Renderer->DrawImagePart(&texture, CRectF(0, 0, 8, 4), source, CColor());
    const int16_t empty[4] = {4, 8, 0, 4};
    m_Renderer->DrawImagePart(&texture, CRectF(1, 2, 8, 16), empty, CColor());
    // Frame 1, a frame past the last (the first), the source rectangle, a source of width 0 (the
    // first frame).
    const std::vector<std::vector<float>> expected = {{0.5f, 0.0f, 1.0f, 1.0f},
                                                      {0.0f, 0.0f, 0.5f, 1.0f},
                                                      {0.25f, 0.5f, 0.75f, 0.75f},
                                                      {0.0f, 0.0f, 0.5f, 1.0f}};
    EXPECT_EQ(DrawnUV(*m_Renderer), expected);

    m_Renderer->DrawImage(nullptr, CRectF(0, 0, 8, 16), 0, CColor());
    m_Renderer->DrawImage(&texture, CRectF(0, 0, 8, 16), 0, CColor(0x00FFFFFFu));
    EXPECT_TRUE(DrawnUV(*m_Renderer).empty());

    // A released surface is not brought back by a draw that shows nothing.
    surface->EvictRelease();
    m_Renderer->DrawImage(&texture, CRectF(0, 0, 8, 16), 0, CColor(0x00FFFFFFu));
    EXPECT_EQ(surface->PeekDeviceTexture(), nullptr);
    m_Renderer->DrawImage(&texture, CRectF(0, 0, 8, 16), 0, CColor());
    EXPECT_NE(surface->PeekDeviceTexture(), nullptr);
    EXPECT_EQ(DrawnUV(*m_Renderer).size(), 1u);
    ASSERT_TRUE(m_Renderer->EndFrame());
}

TEST(TextureManagerLookup, EmptyNamesAndNamesBeforeTheBuildFindNothing)
{
    if (!Manager().IsBuilt())
        EXPECT_EQ(Manager().FindTexture("pic"), nullptr);
    BuildShared();
    EXPECT_FALSE(Manager().BuildTextureInfo(SharedCatalog())) << "builds once";
    EXPECT_EQ(Manager().FindTexture(nullptr), nullptr);
    EXPECT_EQ(Manager().FindTexture(""), nullptr);
    EXPECT_EQ(Manager().FindTexture("missing"), nullptr);
    CTexture* pic = Manager().FindTexture("pic");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(Manager().FindTexture("pic"), pic);
    EXPECT_STREQ(Manager().GetTextureName(*pic), "pic");
}

TEST(TextureManagerLookup, DeclaredSurfacesWaitForTheirFirstDraw)
{
    // A table of its own: an earlier test may have drawn the surfaces of the shared one.
    Manager().SetAllOnDemand(true);
    LoadSharedAgain();
    ASSERT_TRUE(Manager().BuildTextureInfo(SharedCatalog()));
    const CTexture* pic = Manager().FindTexture("pic");
    ASSERT_NE(pic, nullptr);
    ASSERT_NE(pic->GetSurface(), nullptr);
    EXPECT_EQ(pic->GetSurface()->GetFlags() & 0x06, 0x06) << "all on demand";
    EXPECT_EQ(pic->GetWidth(), 4);
    EXPECT_EQ(pic->GetHeight(), 3);
    EXPECT_GE(pic->GetSurface()->GetRefCount(), 1);
}

// A name drawn every frame keeps its handle until the manager builds another table: a new load of the
// catalogue hides it until that build, which gives the new table's handle.
TEST(TextureManagerLookup, ANamedTextureFollowsTheNewestTable)
{
    BuildShared();
    mv::graphics::CNamedTexture pic("pic");
    const CTexture* first = pic.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pic.Get(), first);
    LoadSharedAgain();
    EXPECT_EQ(pic.Get(), nullptr) << "no table of the new load yet";
    ASSERT_TRUE(Manager().BuildTextureInfo(SharedCatalog()));
    const CTexture* second = pic.Get();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second, Manager().FindTexture("pic"));
}

// Three starts in one process, each loading the catalogue again and building its table, as the game
// does. A handle copied from the first start's table and kept through both later starts keeps that
// load readable (its record and its surface's name point into it) until it is let go; the second
// start's load, which nothing holds, goes at the third start all the same.
TEST(TextureManagerLookup, AHandleKeptFromAnEarlierStartKeepsOnlyItsOwnLoad)
{
    // The manager points at the catalogue for the rest of the process.
    static CTextureCatalog s_Catalog;
    const std::string xml = "<?xml version=\"1.0\"?>\n<resources>\n<surfaces>\n<surface path=\"kept.png\" "
                            "width=\"8\" height=\"4\"/>\n</surfaces>\n<group id=\"main\">\n<image "
                            "id=\"kept\" path=\"kept.png\"/>\n</group>\n</resources>\n";
    const auto start = [&xml]
    {
        ASSERT_TRUE(s_Catalog.BuildFromXml(xml.data(), xml.size()));
        ASSERT_TRUE(Manager().BuildTextureInfo(s_Catalog));
        for (const uint8_t* load : Manager().DropEarlierTables())
            s_Catalog.FreeSetAside(load);
    };
    start();
    const CTexture* first = Manager().FindTexture("kept");
    ASSERT_NE(first, nullptr);
    auto kept = std::make_unique<CTexture>(*first);
    start();
    start();
    EXPECT_EQ(s_Catalog.GetSetAsideCount(), 1u) << "the first start's load, and only it";
    EXPECT_STREQ(kept->GetInfo()->GetName(), "kept");
    EXPECT_STREQ(kept->GetSurface()->GetName(), "kept.png");

    kept.reset();
    for (const uint8_t* load : Manager().DropEarlierTables())
        s_Catalog.FreeSetAside(load);
    EXPECT_EQ(s_Catalog.GetSetAsideCount(), 0u) << "let go, its load goes at the next drop";
    EXPECT_TRUE(Manager().DropEarlierTables().empty()) << "each load is given once";
}

TEST(TextureManagerLookup, AProbedFileGivesItsOwnSize)
{
    BuildShared();
    const CTexture* probed = Manager().FindTexture("probed");
    ASSERT_NE(probed, nullptr);
    ASSERT_NE(probed->GetSurface(), nullptr);
    EXPECT_EQ(probed->GetSurface()->GetWidth(), 12);
    EXPECT_EQ(probed->GetSurface()->GetHeight(), 6);
    EXPECT_EQ(probed->GetWidth(), 12);
    EXPECT_EQ(probed->GetHeight(), 6);
    EXPECT_FALSE(probed->IsAnimated());
    EXPECT_STREQ(probed->GetInfo()->GetName(), "probed");
}

TEST(TextureManagerLookup, FontsFindTheirTextureWithItsSurfaceSize)
{
    BuildShared();
    mv::core::SFontTexture texture;
    ASSERT_TRUE(mv::graphics::FindFontTexture(mv::core::CAtom(mv::core::CFixedString("pic")), texture));
    EXPECT_EQ(texture.m_Texture, Manager().FindTexture("pic"));
    EXPECT_EQ(texture.m_Width, 4);
    EXPECT_EQ(texture.m_Height, 3);
    EXPECT_FALSE(mv::graphics::FindFontTexture(mv::core::CAtom(mv::core::CFixedString("missing")), texture));
}

TEST(TextureManagerGl, ADeclaredTextureLoadsOnItsFirstDrawAndShowsItsTexels)
{
    BuildShared();
    CTexture* pic = Manager().FindTexture("pic");
    ASSERT_NE(pic, nullptr);
    CSurface* surface = pic->GetSurface();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->PeekDeviceTexture(), nullptr);

    plat::gpu::CHeadlessContext context(16, 12);
    mv::graphics::CD3DDevice::Instance()->Release(false);
    mv::graphics::CD3DDevice::Instance()->SetAdapterFactory(
        [] { return std::make_unique<plat::gpu::CGlAdapter>(); });
    {
        CRenderer renderer;
        renderer.SetContext(&context);
        renderer.SetSourceSize(16, 12);
        ASSERT_TRUE(renderer.SetScreenMode(false, true, 16, 12));
        ASSERT_TRUE(context.IsValid());
        ASSERT_NE(mv::graphics::CD3DDevice::Instance()->GetDevice(), nullptr);

        ASSERT_TRUE(renderer.BeginFrame());
        renderer.Clear(CColor(0xFF000000u));
        renderer.DrawImageAt(pic, 5.0f, 7.0f, 0, CColor());
        ASSERT_TRUE(renderer.EndFrame());
        EXPECT_NE(surface->PeekDeviceTexture(), nullptr) << "made by the draw";
        EXPECT_FALSE(surface->GetFlags() & CSurface::kFlagReleased);

        std::vector<uint32_t> frame;
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(renderer.CaptureBackBuffer(frame, width, height, mv::core::CRect()));
        ASSERT_EQ(width, 16u);
        const std::vector<uint32_t> texels = PictureTexels();
        for (uint32_t y = 0; y < 3; ++y)
            for (uint32_t x = 0; x < 4; ++x)
                EXPECT_EQ(frame[(7 + y) * 16 + 5 + x], texels[y * 4 + x]) << x << "," << y;
        EXPECT_EQ(frame[7 * 16 + 4], 0xFF000000u);
        EXPECT_EQ(frame[10 * 16 + 5], 0xFF000000u);
        // The device must go while its context exists; the renderer takes the textures with it.
        renderer.ReleaseDeviceObjects(false);
    }
    EXPECT_EQ(surface->PeekDeviceTexture(), nullptr);
}

} // namespace
