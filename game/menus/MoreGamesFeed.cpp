#include "game/menus/MoreGamesFeed.h"

#include "graphics/Texture.h"

namespace game
{

CMoreGamesFeed::CMoreGamesFeed() = default;

CMoreGamesFeed::~CMoreGamesFeed()
{
    DropImage();
}

bool CMoreGamesFeed::Load(mv::gui::CBaseWindow* owner)
{
    m_Owner = owner;
    return false;
}

void CMoreGamesFeed::OpenDialog()
{
}

void CMoreGamesFeed::OpenSelectedLink()
{
}

const char* CMoreGamesFeed::GetOpenLinkEvent()
{
    return "more_games_dialog_open_link";
}

const char* CMoreGamesFeed::GetDestroyedEvent()
{
    return "more_games_dialog_destroyed";
}

bool CMoreGamesFeed::Parse(const std::string& bytes)
{
    (void)bytes;
    return false;
}

bool CMoreGamesFeed::LoadImage(const std::u16string& path)
{
    (void)path;
    return false;
}

void CMoreGamesFeed::DropImage()
{
    m_Image.reset();
    m_Surface = nullptr;
}

} // namespace game
