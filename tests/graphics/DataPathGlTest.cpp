// The game's data path for pictures and text, end to end: files in the working folder, the texture
// catalogue built from its XML, the texture manager, the application's hooks, a font declared and
// loaded through the font manager, and both drawn on OpenGL.

#include "core/Application.h"
#include "core/Color.h"
#include "core/FileSystem.h"
#include "core/FontManager.h"
#include "core/Rect.h"
#include "core/RectF.h"
#include "core/ResourceDeclarations.h"
#include "graphics/D3DDevice.h"
#include "graphics/Font.h"
#include "graphics/Renderer.h"
#include "graphics/TextRender.h"
#include "graphics/Texture.h"
#include "graphics/TextureCatalog.h"
#include "graphics/TextureManager.h"
#include "graphics/TextureManagerHooks.h"
#include "platform/gpu/GlAdapter.h"
#include "platform/gpu/HeadlessContext.h"
#include "tests/support/AppFolder.h"
#include "tests/support/TempDir.h"
#include "tools/lib/FontMaker.h"
#include "tools/lib/ImageEncoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using mv::core::CColor;
using mv::core::CRect;
using mv::graphics::CFont;
using mv::graphics::CRenderer;
using mv::graphics::CTexture;
using mv::graphics::CTextureCatalog;
using mv::graphics::CTextureManager;

constexpr uint32_t kWidth = 160;
constexpr uint32_t kHeight = 72;
constexpr uint32_t kClear = 0xFF203040u;
// The declared colour of the font, green: "-16711936" as the declaration writes it.
constexpr uint32_t kFontColour = 0xFF00FF00u;
constexpr uint32_t kPictureWidth = 6;
constexpr uint32_t kPictureHeight = 4;
const CRect kPictureRect(140, 8, int(kPictureWidth), int(kPictureHeight));
const CRect kTextRect(8, 30, 120, 36);

// Opaque texels, all different and none the clear colour.
mvtools::Pixels PictureTexels()
{
    mvtools::Pixels texels(size_t(kPictureWidth) * kPictureHeight);
    for (uint32_t i = 0; i < texels.size(); ++i)
        texels[i] = 0xFF000000u | (i * 0x0B1D2Fu + 0x402010u);
    return texels;
}

// The game's files in a fresh working folder: the font's texture and property file, a picture,
// the texture catalogue naming both textures and the font declaration.
void WriteGameFiles(const mvtest::CTempDir& dir, const std::u16string& characters)
{
    mvtools::TrueTypeFontOptions options;
    options.m_Characters = characters;
    options.m_PixelSize = 20;
    mvtools::FontMakerResult font;
    ASSERT_TRUE(mvtools::RenderTrueTypeFont(options, font));
    std::filesystem::create_directories(dir.Path() / "fonts");
    ASSERT_TRUE(mvtools::WriteFontFiles(font, dir.File("fonts/text.png"), dir.File("fonts/text.xml"), ""));

    std::string picture;
    ASSERT_TRUE(mvtools::EncodePng(PictureTexels(), kPictureWidth, kPictureHeight, {}, picture));
    dir.Write("textures/picture.png", picture);

    dir.Write(CTextureCatalog::kXmlName, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n"
                                         "<surfaces>\n<surface path=\"fonts/text.png\"/>\n"
                                         "<surface path=\"textures/picture.png\"/>\n</surfaces>\n"
                                         "<group id=\"main\">\n"
                                         "<image id=\"fonts/text\" path=\"fonts/text.png\"/>\n"
                                         "<image id=\"picture\" path=\"textures/picture.png\"/>\n"
                                         "</group>\n</resources>\n");
    dir.Write("properties/fonts.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<fonts>"
                                      "<font id=\"font_text\" image=\"fonts/text\" file=\"fonts\\text.xml\" "
                                      "color=\"-16711936\"/></fonts>");
}

// The working folder and the user-data folder of the application are the test's own.
class DataPathGl : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Folder.Enter()); }

    void TearDown() override { m_Folder.Leave(); }

    mvtest::CAppFolder m_Folder;
};

bool IsInside(const CRect& rect, int x, int y)
{
    return x >= rect.x && y >= rect.y && x < rect.x + rect.width && y < rect.y + rect.height;
}

// Near the font's colour at full coverage: the glyph's solid strokes.
bool IsTextColoured(uint32_t pixel)
{
    const int red = int((pixel >> 16) & 0xFF), green = int((pixel >> 8) & 0xFF), blue = int(pixel & 0xFF);
    return green >= 0xF0 && red <= 0x30 && blue <= 0x50;
}

// One frame as the game's loop runs it: the per-frame hook, then the picture and the text.
std::vector<uint32_t> DrawFrame(mv::core::CApplication& application, const CTexture* picture,
                                const CFont* font, const std::u16string& text)
{
    application.GetHooks().textureManagerUpdatePreload();
    CRenderer& renderer = application.GetRenderer();
    std::vector<uint32_t> frame;
    EXPECT_TRUE(renderer.BeginFrame());
    renderer.Clear(CColor(kClear));
    renderer.DrawImage(picture,
                       mv::core::CRectF(float(kPictureRect.x), float(kPictureRect.y), kPictureRect.width,
                                        kPictureRect.height),
                       0, CColor());
    const CColor white;
    EXPECT_TRUE(
        renderer.DrawTextString(font, text, &kTextRect, 0, 0, &white, nullptr, nullptr, nullptr, 0, 0));
    EXPECT_TRUE(renderer.EndFrame());
    uint32_t width = 0, height = 0;
    EXPECT_TRUE(renderer.CaptureBackBuffer(frame, width, height, CRect()));
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    return frame;
}

TEST_F(DataPathGl, DeclaredPictureAndFontDrawFromTheirFiles)
{
    const std::u16string text = u"Hello";
    WriteGameFiles(m_Folder.Dir(), u"Helo");
    if (HasFatalFailure())
        return;

    // The renderer of the application on the OpenGL device over a headless context.
    plat::gpu::CHeadlessContext context(kWidth, kHeight);
    mv::graphics::CD3DDevice::Instance()->Release(false);
    mv::graphics::CD3DDevice::Instance()->SetAdapterFactory(
        [] { return std::make_unique<plat::gpu::CGlAdapter>(); });
    mv::core::CApplication application;
    CRenderer& renderer = application.GetRenderer();
    renderer.SetContext(&context);
    renderer.SetSourceSize(kWidth, kHeight);
    ASSERT_TRUE(renderer.SetScreenMode(false, true, kWidth, kHeight));
    ASSERT_TRUE(context.IsValid());
    ASSERT_NE(mv::graphics::CD3DDevice::Instance()->GetDevice(), nullptr);

    // Start-up as the game does it: catalogue (no dump: built from the XML), hooks, textures, fonts.
    CTextureCatalog& catalog = CTextureCatalog::Instance();
    ASSERT_TRUE(catalog.Load(CTextureCatalog::kDumpName));
    mv::graphics::InstallTextureManagerHooks(application);
    ASSERT_TRUE(application.GetHooks().textureManagerSetAllOnDemand);
    ASSERT_TRUE(application.GetHooks().textureManagerUpdatePreload);
    application.GetHooks().textureManagerSetAllOnDemand(true);
    ASSERT_TRUE(CTextureManager::Instance().BuildTextureInfo(catalog));
    mv::core::CResourceDeclarations declarations;
    declarations.LoadFile("properties/fonts.xml", nullptr);
    int loaded = 0;
    mv::core::CFontManager::Instance().LoadGroup(declarations.GetRoot(), &loaded);
    EXPECT_EQ(loaded, 1);

    const CTexture* picture = CTextureManager::Instance().FindTexture("picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), int(kPictureWidth));
    EXPECT_EQ(picture->GetHeight(), int(kPictureHeight));
    const CFont* font = mv::core::CFontManager::Instance().FindResource("font_text");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetTexture(), CTextureManager::Instance().FindTexture("fonts/text"));
    EXPECT_EQ(font->GetColor().ToARGB(), kFontColour);

    // The first frame loads both textures on their draw; the second draws them loaded.
    const std::vector<uint32_t> first = DrawFrame(application, picture, font, text);
    const std::vector<uint32_t> frame = DrawFrame(application, picture, font, text);
    ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight);
    EXPECT_EQ(first, frame);

    // The picture at 1:1 shows its texels exactly.
    const mvtools::Pixels texels = PictureTexels();
    for (uint32_t y = 0; y < kPictureHeight; ++y)
        for (uint32_t x = 0; x < kPictureWidth; ++x)
            EXPECT_EQ(frame[size_t(kPictureRect.y + y) * kWidth + kPictureRect.x + x],
                      texels[y * kPictureWidth + x])
                << "texel " << x << "," << y;

    // Every character's rectangle holds strokes in the font's colour; nothing else was drawn.
    mv::graphics::CTextRender layout;
    std::vector<CRect> charRects;
    for (uint32_t i = 0; i < text.size(); ++i)
    {
        CRect charRect;
        ASSERT_TRUE(layout.GetCharRect(font, text.c_str(), &kTextRect, 0, 0, i, charRect));
        charRects.push_back(charRect);
        int strokes = 0;
        for (int y = charRect.y; y < charRect.y + charRect.height; ++y)
            for (int x = charRect.x; x < charRect.x + charRect.width; ++x)
                strokes += IsTextColoured(frame[size_t(y) * kWidth + size_t(x)]) ? 1 : 0;
        EXPECT_GE(strokes, 5) << "character " << i;
    }
    int background = 0;
    for (int y = 0; y < int(kHeight); ++y)
    {
        for (int x = 0; x < int(kWidth); ++x)
        {
            bool drawn = IsInside(kPictureRect, x, y);
            for (const CRect& charRect : charRects)
                drawn = drawn || IsInside(charRect, x, y);
            if (drawn)
                continue;
            ++background;
            ASSERT_EQ(frame[size_t(y) * kWidth + size_t(x)], kClear) << "pixel " << x << "," << y;
        }
    }
    EXPECT_GT(background, int(kWidth * kHeight / 2));

    renderer.ReleaseDeviceObjects(false);
}

} // namespace
