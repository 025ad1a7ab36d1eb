#pragma once

#include "core/FixedWString.h"
#include "core/Point.h"
#include "core/Rect.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace mv::graphics
{
class CFont;
class CRenderer;
class CTexture;
} // namespace mv::graphics

namespace game
{

class CSceneStack;

// One line of the hero's speech on the game screen. A replica is centred at the top of the screen
// and hides itself after a time that grows with its length; a help bubble points with an arrow at
// a point of the scene and stays until it is hidden. It never takes the mouse.
class CReplicaBubble
{
public:
    static constexpr int kCapacity = 512;
    static constexpr int32_t kMinDisplayTime = 5000;
    static constexpr int32_t kTimePerCharacter = 50;

    CReplicaBubble();
    CReplicaBubble(const CReplicaBubble&) = delete;
    CReplicaBubble& operator=(const CReplicaBubble&) = delete;

    void SetSceneStack(CSceneStack* sceneStack) { m_SceneStack = sceneStack; }
    void Say(uint32_t textId);
    void SayText(const char16_t* text);
    void SayHelp(uint32_t textId, int32_t x, int32_t y);
    void SayHelpText(const char16_t* text, int32_t x, int32_t y);
    void Hide();
    bool IsShowing() const;
    // The lines of the string table the player has not read to their end, in order: the replica
    // shown and not yet for its whole time, then the lines waiting to be said after it. The game
    // keeps them when the player leaves, so that the lines the leave cut are said again after Play.
    std::vector<uint32_t> GetUnfinishedLines() const;
    // While the game is being left, what the scripts say reaches no player: each line waits after
    // the one shown, to be said again after Play; and what would hide the bubble keeps them.
    void KeepLinesUnsaid(bool keep) { m_KeepingLines = keep; }
    // After a load: the lines the player could not read to their end are said again in order, the
    // first at the next update, after the scripts of that frame, each next one when the one before
    // has shown for its time. A script that says one of them (a block taken up again says its
    // speech again) says the first in its place, and a later one comes in its turn, the script
    // waiting for it (IsScriptLineWaiting); another line said after the first drops those left, as a
    // new line cuts the one shown in play; and what hides the bubble drops them, as it would have
    // hidden the line in play.
    void SayAgainAfterLoad(const std::vector<uint32_t>& textIds);
    void DropLinesToSayAgain();
    // A script's line waits behind lines said again: the scripts wait with it, as the waits the
    // leave ended let the player read those lines in play.
    bool IsScriptLineWaiting() const { return m_ScriptLineWaiting.has_value(); }

    void Update();
    void Render(mv::graphics::CRenderer& renderer);
    bool OnMouseDown(const mv::core::CPoint&) { return false; }
    bool OnMouseMove(const mv::core::CPoint&) { return false; }
    void UpdateLayout() {}

    bool IsHelpMode() const { return m_HelpMode; }
    const char16_t* GetText() const { return m_Text.CStr(); }
    int32_t GetDisplayTime() const { return m_DisplayTime; }
    const mv::core::CRect& GetFrameRect() const { return m_FrameRect; }
    const mv::core::CRect& GetTextRect() const { return m_TextRect; }
    const mv::core::CRect& GetArrowRect() const { return m_ArrowRect; }

private:
    // The bottom of the text's last character laid out at `width`, bounded to ten screens' height
    // either way; 0 for an empty text.
    int MeasureHeight(int width) const;
    void KeepCloseUpFrameClear();
    void PlaceBeside(int x);
    void KeepCloseButtonClear();
    // The anchor in view coordinates of the top view; the anchor itself without a scene stack.
    mv::core::CPoint AnchorOnScreen() const;
    // Shows the line of the string table as the replica.
    void ShowLine(uint32_t textId);
    // The first of the lines to say again, shown.
    void SayNextLineAgain();

    bool m_HelpMode = false;
    mv::core::CFixedWString<kCapacity> m_Text;
    // The string table's id of the replica shown, when it was said by one.
    std::optional<uint32_t> m_LineId;
    std::deque<uint32_t> m_LinesToSayAgain;
    // The first line to say again comes at the next update, whatever shows.
    bool m_SayAgainAtOnce = false;
    // The line a script said that waits its turn among the lines said again.
    std::optional<uint32_t> m_ScriptLineWaiting;
    bool m_KeepingLines = false;
    mv::core::CRect m_FrameRect;
    mv::core::CRect m_TextRect;
    mv::core::CRect m_ArrowRect;
    mv::core::CPoint m_Anchor;
    CSceneStack* m_SceneStack = nullptr;
    const mv::graphics::CFont* m_Font = nullptr;
    mv::graphics::CTexture* m_HelpFrame = nullptr;
    mv::graphics::CTexture* m_HelpArrow = nullptr;
    mv::graphics::CTexture* m_ReplicaFrame = nullptr;
    int32_t m_DisplayTime = 0;
};

} // namespace game
