/*
 * Loads the more-games offer. It reads a capped number of bytes of the feed file, hands them to
 * the parser, decodes and uploads the picture, and keeps the titles, path and links. Load must
 * come first: it records the owner window that OpenDialog later shows the popup on. The popup
 * points at this object's links and texture, so the feed must outlive it. OpenSelectedLink gives
 * the chosen link's URL to the platform opener and remembers it.
 */
#include "game/menus/MoreGamesFeed.h"

#include "core/Files.h"
#include "core/Log.h"
#include "core/TextConversion.h"
#include "game/menus/MenuTemplate.h"
#include "game/menus/MoreGamesDialog.h"
#include "game/menus/MoreGamesFeedParser.h"
#include "game/minigames/DesignSize.h"
#include "graphics/ImageDecoder.h"
#include "graphics/ImageLib.h"
#include "graphics/Surface.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "gui/BaseWindow.h"
#include "gui/Widget.h"
#include "platform/UrlOpener.h"

#include <cstring>

namespace game
{

namespace
{

const char* const kChannel = "game";
const char* const kFeedFile = "tqx.xml";
// Enough bytes for the longest text the parser keeps, in any UTF-8; the rest is never looked at.
constexpr size_t kMaxFeedBytes = 4 * (CMoreGamesFeedParser::kMaxTextLength + 1);
constexpr uint32_t kHiddenAndDisabled = mv::gui::WIDGET_HIDDEN | mv::gui::WIDGET_DISABLED;
constexpr uint32_t kSmallestSide = 2;
constexpr float kButtonX = 832.0f;
constexpr float kButtonY = 595.0f;

bool ReadFeedFile(std::string& bytes)
{
    FILE* file = mv::core::OpenFile(kFeedFile, "rb");
    if (!file)
        return false;
    bytes.resize(kMaxFeedBytes);
    // Resizing to the cap and then to fread's count leaves exactly the bytes read. A short or
    // empty file gives a shorter or empty string and still counts as read.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    return true;
}

mv::gui::CWidget* FindButton(mv::gui::CBaseWindow* owner)
{
    if (!owner)
        return nullptr;
    return FindMenuChild(*owner, "more_games_button");
}

} // namespace

CMoreGamesFeed::CMoreGamesFeed() = default;

CMoreGamesFeed::~CMoreGamesFeed()
{
    DropImage();
}

bool CMoreGamesFeed::Load(mv::gui::CBaseWindow* owner)
{
    m_Owner = owner;
    std::string bytes;
    if (!ReadFeedFile(bytes))
    {
        // Only a missing file hides and disables the button. A feed that is present but invalid
        // only logs, leaving the button as the menu template made it.
        if (mv::gui::CWidget* button = FindButton(owner))
            button->SetFlags(kHiddenAndDisabled);
        return false;
    }
    if (!Parse(bytes))
    {
        mv::core::CLog::Instance().Write(kChannel, 2, "the more-games feed \"%s\" is not valid", kFeedFile);
        return false;
    }
    m_Button = FindButton(owner);
    // The button is moved only after a successful parse. Its x is pulled left by the scene shift:
    // a shift of 100 puts it at 732.
    if (m_Button)
        m_Button->SetPosition(kButtonX - static_cast<float>(GetSceneShift()), kButtonY);
    m_Loaded = true;
    return true;
}

bool CMoreGamesFeed::Parse(const std::string& bytes)
{
    SMoreGamesFeedData data;
    if (!CMoreGamesFeedParser::Parse(CMoreGamesFeedParser::DecodeText(bytes), data))
        return false;
    // The picture is loaded before any field is stored, so a feed whose picture fails keeps the
    // earlier titles, path and links.
    if (!LoadImage(data.image))
        return false;
    m_ButtonTitle = data.buttonTitle;
    m_DialogTitle = data.dialogTitle;
    m_ImagePath = data.image;
    m_Links = data.links;
    return true;
}

// The picture is decoded whole before any surface exists: one that fails after its header was
// read is left out rather than shown with pixels nobody wrote.
bool CMoreGamesFeed::LoadImage(const std::u16string& path)
{
    // Any earlier picture is dropped first, so a failure below leaves no image at all.
    DropImage();
    const std::string narrow = mv::core::WideToUtf8(path);
    uint32_t width = 0;
    uint32_t height = 0;
    // Each side must lie in 3..65535. The upper bound keeps the uint16_t casts below exact, where
    // 70000 would not survive them.
    if (!mv::misc::imagelib::ReadImageInfo(narrow.c_str(), width, height) || width <= kSmallestSide ||
        height <= kSmallestSide || width > UINT16_MAX || height > UINT16_MAX)
    {
        mv::core::CLog::Instance().Write(kChannel, 2, "the more-games picture \"%s\" cannot be used", narrow.c_str());
        return false;
    }
    mv::misc::imagelib::ImageData image;
    // The decoded size is checked against the header. This keeps the copy below within the decoded
    // pixels.
    if (!mv::misc::imagelib::LoadImage(narrow.c_str(), image) || image.m_Width != width ||
        image.m_Height != height)
    {
        mv::core::CLog::Instance().Write(kChannel, 2, "the more-games picture \"%s\" cannot be decoded",
                                         narrow.c_str());
        return false;
    }
    mv::graphics::CSurface* surface =
        mv::graphics::CTextureManager::Instance().CreateSurface(uint16_t(width), uint16_t(height));
    if (!surface)
        return false;
    // m_Image is set before the pixel copy is allocated, so DropImage can release it when that
    // allocation fails.
    m_Image = std::make_unique<mv::graphics::CTexture>(surface);
    // The pixel copy lets the surface be made again after the device was lost or it was evicted.
    if (!surface->AllocPixelCopy())
    {
        DropImage();
        return false;
    }
    // Four bytes per pixel: a 400×300 picture copies 480000 bytes.
    std::memcpy(surface->GetPixelCopy(), image.m_Pixels.get(), size_t(width) * height * sizeof(uint32_t));
    surface->UploadPixelCopy();
    return true;
}

void CMoreGamesFeed::DropImage()
{
    if (!m_Image)
        return;
    m_Image.reset();
    // The purge runs after the reset, so the manager can release what the dropped texture used.
    mv::graphics::CTextureManager::Instance().PurgeUnused();
}

void CMoreGamesFeed::OpenDialog()
{
    if (!m_Loaded)
        return;
    boost::intrusive_ptr<CMoreGamesDialog> dialog = new CMoreGamesDialog(&m_Links, m_Image.get());
    if (!m_Owner)
        return;
    m_Owner->ShowPopup(dialog);
    // Layout centres with GetSize, so it runs after UpdateLayout has sized the popup.
    dialog->UpdateLayout();
    dialog->Layout();
}

void CMoreGamesFeed::OpenSelectedLink()
{
    // The selection must lie in 0..count-1. Otherwise nothing opens and the last opened link keeps
    // its old value.
    if (m_Links.selected < 0 || m_Links.selected >= m_Links.count)
        return;
    m_LastOpenedLink = m_Links.urls[m_Links.selected];
    // An empty URL is remembered but not opened.
    if (!m_LastOpenedLink.empty())
        plat::OpenUrl(mv::core::WideToUtf8(m_LastOpenedLink));
}

const char* CMoreGamesFeed::GetOpenLinkEvent()
{
    return "more_games_dialog_open_link";
}

const char* CMoreGamesFeed::GetDestroyedEvent()
{
    return "more_games_dialog_destroyed";
}

} // namespace game
