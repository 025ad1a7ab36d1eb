/*
 * Thin wrappers that route HUD panels to engine singletons: the audio, texture, font and cursor
 * managers, the time system, the current game window and the profile manager. The lookups that
 * report show an error message box on a miss and still return null, so callers must check the
 * result either way. The clip helpers relate a clip's own rectangle to screen placement: StartClip
 * sizes and restarts a clip, PlaceClipCorner derives a centre from a corner, and ToClipPoint
 * undoes the clip's position and scale.
 */
#include "game/shell/hud/HudHelpers.h"

#include "anim/Clip.h"
#include "core/Color.h"
#include "core/FixedString.h"
#include "core/FontManager.h"
#include "core/MessageBox.h"
#include "core/TextFormat.h"
#include "core/TimeSystem.h"
#include "game/minigames/DesignSize.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "graphics/CursorManager.h"
#include "graphics/TextureManager.h"
#include "sound/AudioManager.h"

namespace game::hud
{

void PlaySound(const char* name)
{
    mv::sound::CAudioManager::Instance().PlaySound(mv::core::CFixedString(name));
}

const mv::graphics::CTexture* FindTextureOrReport(const char* name)
{
    // Goes through FindTexture, so both lookups use the same manager search and differ only in the
    // report.
    const mv::graphics::CTexture* texture = FindTexture(name);
    if (!texture)
        mv::diag::ShowMessageBoxF("Error", "Can't load texture '%s'.", name);
    return texture;
}

const mv::graphics::CTexture* FindTexture(const char* name)
{
    return mv::graphics::CTextureManager::Instance().FindTexture(name);
}

const mv::graphics::CFont* FindFontOrReport(const char* name)
{
    const mv::graphics::CFont* font = mv::core::CFontManager::Instance().FindResource(name);
    if (!font)
        mv::diag::ShowMessageBoxF("Error", "Can't load font '%s'.", name);
    return font;
}

void SetCursor(int32_t shape)
{
    mv::gui::CCursorManager::Instance().SetCursor(shape);
}

int32_t GetFrameDelta()
{
    return static_cast<int32_t>(mv::core::CTimeSystem::Instance().GetFrameDelta());
}

int GetDesignWidth()
{
    return GetDesignSize().x;
}

int GetDesignHeight()
{
    return GetDesignSize().y;
}

int32_t GetTutorialStep()
{
    const CGameWindow* window = CGameWindow::GetCurrent();
    // With no current window this gives -1, the same value as having no tutorial.
    return window ? window->GetTutorialStep() : -1;
}

CGameWindow* GetWindow()
{
    return CGameWindow::GetCurrent();
}

CProfileSettings* GetProfile()
{
    CProfileManager* profiles = CProfileManager::Instance();
    // Null when the profile manager has no instance yet, as well as when it has no current
    // settings.
    return profiles ? profiles->GetCurrentSettings() : nullptr;
}

std::u16string FormatNumber(const char16_t* format, int value)
{
    char16_t text[64];
    // Output is bounded by the 64-unit size passed here; the returned string runs to the buffer's
    // first terminator.
    mv::core::FormatWide(text, 64, format, value);
    return text;
}

bool StartClip(mv::misc::anim::CClip& clip, const char* name)
{
    const bool loaded = clip.Load(mv::core::CFixedString(name), false);
    // The clip is sized, rewound and played whatever Load returned; the caller learns of a miss
    // only from the result.
    clip.SetSize(clip.GetRectSize());
    clip.Seek(0);
    clip.Play();
    return loaded;
}

void PlaceClipCorner(mv::misc::anim::CClip& clip, const mv::core::CPointF& corner)
{
    const mv::core::CPointF size = clip.GetRectSize();
    // Position is the centre: corner (100, 50) with size (40, 20) gives (120, 60).
    clip.SetPosition(mv::core::CPointF(corner.x + size.x / 2.0f, corner.y + size.y / 2.0f));
}

mv::core::CPointF ToClipPoint(const mv::misc::anim::CClip& clip, const mv::core::CPointF& point)
{
    if (clip.HasAbsoluteTransform())
        return point;
    const mv::core::CRectF& rect = clip.GetRect();
    const mv::core::CPointF& size = clip.GetSize();
    // A zero rectangle side or size falls back to scale 1. Example: rect x 0, width 200, size 400
    // gives scale 2; a point at x 500 with position 300 maps to (500-300)/2 + 0 + 100 = 200.
    const float scaleX = rect.width != 0.0f && size.x != 0.0f ? size.x / rect.width : 1.0f;
    const float scaleY = rect.height != 0.0f && size.y != 0.0f ? size.y / rect.height : 1.0f;
    const mv::core::CPointF& position = clip.GetPosition();
    return mv::core::CPointF((point.x - position.x) / scaleX + rect.x + rect.width / 2.0f,
                             (point.y - position.y) / scaleY + rect.y + rect.height / 2.0f);
}

void SetClipAlpha(mv::misc::anim::CClip& clip, uint16_t alpha)
{
    mv::core::CColor color = clip.GetColor();
    color.a = static_cast<int16_t>(alpha);
    clip.SetColor(color);
}

} // namespace game::hud
