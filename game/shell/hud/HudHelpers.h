#pragma once

#include <cstdint>
#include <string>

namespace mv::core
{
class CPointF;
}
namespace mv::graphics
{
class CFont;
class CTexture;
} // namespace mv::graphics
namespace mv::misc::anim
{
class CClip;
}

namespace game
{

class CGameWindow;
struct CProfileSettings;

// What the HUD panels share: their sounds, pictures, fonts, pointer and the game they live in.
namespace hud
{

constexpr int32_t kHandCursor = 101;
constexpr int kReferenceWidth = 1366;

// An interface sound with the definition's own parameters.
void PlaySound(const char* name);
// The texture, or null after the "Can't load texture" message box.
const mv::graphics::CTexture* FindTextureOrReport(const char* name);
// The texture, or null without a word: pictures that may be missing.
const mv::graphics::CTexture* FindTexture(const char* name);
// The font, or null after the "Can't load font" message box.
const mv::graphics::CFont* FindFontOrReport(const char* name);
void SetCursor(int32_t shape);
// Milliseconds of the frame being played.
int32_t GetFrameDelta();
int GetDesignWidth();
int GetDesignHeight();
// The current game window's tutorial step; -1 without a tutorial or a game window.
int32_t GetTutorialStep();
CGameWindow* GetWindow();
// The current profile's settings, or null.
CProfileSettings* GetProfile();
// A UTF-16 text made from a format with one integer ("- %d -").
std::u16string FormatNumber(const char16_t* format, int value);
// Loads the clip at the size of its own rectangle (keeping its position and colour), seeks it to 0
// and plays it: false when the library lacks it.
bool StartClip(mv::misc::anim::CClip& clip, const char* name);
// The clip's centre where its own rectangle's size puts its upper left corner at `corner`.
void PlaceClipCorner(mv::misc::anim::CClip& clip, const mv::core::CPointF& corner);
// A screen point in the coordinates of the clip's objects (its definition's own, unless the clip
// moves its objects itself).
mv::core::CPointF ToClipPoint(const mv::misc::anim::CClip& clip, const mv::core::CPointF& point);
// Replaces the alpha of the clip's colour, keeping red, green and blue.
void SetClipAlpha(mv::misc::anim::CClip& clip, uint16_t alpha);

} // namespace hud
} // namespace game
