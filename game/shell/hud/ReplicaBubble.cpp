#include "game/shell/hud/ReplicaBubble.h"

#include "core/Color.h"
#include "core/FontManager.h"
#include "core/RectF.h"
#include "core/StringTable.h"
#include "core/TimeSystem.h"
#include "game/minigames/DesignSize.h"
#include "game/shell/MinisceneView.h"
#include "game/shell/SceneStack.h"
#include "graphics/Renderer.h"
#include "graphics/TextRender.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"

#include <algorithm>
#include <cstdint>

namespace game
{

namespace
{
// The replica frame's insets around its text; the top is also the text's distance from the top of
// the screen.
constexpr int kReplicaLeft = 45;
constexpr int kReplicaTop = 12;
// The highest a replica's text rises to keep clear of a close-up, and the gap it keeps above the
// close-up's frame (the frame's picture, stretched, softens a pixel past its edge).
constexpr int kReplicaTopMost = 0;
constexpr int kCloseUpGap = 2;
// The narrowest text a replica beside a close-up's frame wraps to: narrower, it would read as a column
// of words.
constexpr int kReplicaNarrowest = 150;
constexpr int kReplicaBottom = 37;
// The help frame's insets around its text.
constexpr int kHelpSide = 25;
constexpr int kHelpEdge = 7;
constexpr int kReplicaWidth = 700;
constexpr int kReplicaWideWidth = 900;
constexpr int kReplicaWideFrom = 70;
constexpr int kHelpWidth = 300;
constexpr int kHelpWideWidth = 500;
constexpr int kHelpWideFrom = 300;
// Wrapped at the rectangle's width, lines centred; the help text is also centred vertically.
constexpr uint32_t kReplicaFlags =
    mv::graphics::CTextRender::kFlagWordWrap | mv::graphics::CTextRender::kFlagCentre;
constexpr uint32_t kHelpFlags = kReplicaFlags | mv::graphics::CTextRender::kFlagMiddle;
// Over ten screens of the design space: a text measured taller shows no more. The bound keeps the
// frame's sums around the text, and the frame's tiles, in range whatever the font's metrics.
constexpr int kTallestText = 8192;

int HeightOf(const mv::graphics::CTexture* texture)
{
    return texture ? texture->GetHeight() : 0;
}

int WidthOf(const mv::graphics::CTexture* texture)
{
    return texture ? texture->GetWidth() : 0;
}

mv::core::CRectF ToRectF(const mv::core::CRect& rect)
{
    return mv::core::CRectF(float(rect.x), float(rect.y), float(rect.width), float(rect.height));
}
} // namespace

CReplicaBubble::CReplicaBubble()
{
    m_Font = mv::core::CFontManager::Instance().FindResource("font_16");
    mv::graphics::CTextureManager& textures = mv::graphics::CTextureManager::Instance();
    m_HelpFrame = textures.FindTexture("windows_bubblehelp");
    m_HelpArrow = textures.FindTexture("windows_bubblehelp_arrow");
    m_ReplicaFrame = textures.FindTexture("windows_window_replica");
}

void CReplicaBubble::Say(uint32_t textId)
{
    if (m_KeepingLines)
    {
        const std::vector<uint32_t> unfinished = GetUnfinishedLines();
        if (unfinished.empty() || unfinished.back() != textId)
            m_LinesToSayAgain.push_back(textId);
        return;
    }
    const auto waiting = std::find(m_LinesToSayAgain.begin(), m_LinesToSayAgain.end(), textId);
    if (waiting == m_LinesToSayAgain.begin() && waiting != m_LinesToSayAgain.end())
    {
        SayNextLineAgain();
        return;
    }
    if (waiting != m_LinesToSayAgain.end())
    {
        m_ScriptLineWaiting = textId;
        return;
    }
    if (!m_SayAgainAtOnce)
        DropLinesToSayAgain();
    ShowLine(textId);
}

void CReplicaBubble::ShowLine(uint32_t textId)
{
    SayText(mv::core::StringTable::Instance().GetString(int(textId)));
    m_LineId = textId;
}

void CReplicaBubble::SayNextLineAgain()
{
    const uint32_t textId = m_LinesToSayAgain.front();
    m_LinesToSayAgain.pop_front();
    m_SayAgainAtOnce = false;
    if (m_ScriptLineWaiting == textId)
        m_ScriptLineWaiting.reset();
    ShowLine(textId);
}

void CReplicaBubble::SayText(const char16_t* text)
{
    m_Text.Assign(text);
    m_HelpMode = false;
    m_LineId.reset();
    const int32_t length = m_Text.GetLength();
    m_DisplayTime =
        length * kTimePerCharacter > kMinDisplayTime ? length * kTimePerCharacter : kMinDisplayTime;
    int width = kReplicaWidth;
    int height = MeasureHeight(width);
    if (height >= kReplicaWideFrom)
    {
        width = kReplicaWideWidth;
        height = MeasureHeight(width);
    }
    m_TextRect = mv::core::CRect((GetDesignSize().x - width) / 2, kReplicaTop, width, height);
    const int frameHeight = HeightOf(m_ReplicaFrame);
    m_FrameRect =
        mv::core::CRect(m_TextRect.x - kReplicaLeft, kReplicaTop + height + kReplicaBottom - frameHeight,
                        width + 2 * kReplicaLeft, frameHeight);
    KeepCloseUpFrameClear();
    KeepCloseButtonClear();
}

// A replica over a close-up keeps off the close-up's frame: it rises until it ends above the frame, at
// most as far as its first line stays whole on the screen. A close-up too tall for that leaves the
// line room beside its frame: the replica moves to the screen's top right corner, narrowed to start
// after the frame (the top left corner holds the menu button). Only a close-up about as wide as the
// screen leaves it over the frame.
void CReplicaBubble::KeepCloseUpFrameClear()
{
    if (!m_SceneStack || m_SceneStack->GetMinisceneCount() == 0)
        return;
    const CMinisceneView& view = m_SceneStack->GetMinisceneView(m_SceneStack->GetMinisceneCount() - 1);
    if (view.IsFrameless())
        return;
    const mv::core::CRect& closeUp = view.GetFrameRect();
    const int overlap = m_FrameRect.y + m_FrameRect.height + kCloseUpGap - closeUp.y;
    if (overlap <= 0)
        return;
    const int besideX = closeUp.x + closeUp.width + kCloseUpGap;
    if (overlap > m_TextRect.y - kReplicaTopMost &&
        GetDesignSize().x - besideX - 2 * kReplicaLeft >= kReplicaNarrowest)
    {
        PlaceBeside(besideX);
        return;
    }
    const int rise = std::min(overlap, m_TextRect.y - kReplicaTopMost);
    m_FrameRect.y -= rise;
    m_TextRect.y -= rise;
}

// The replica's frame from `x` to the screen's right edge, its top beyond the screen's as above a
// close-up, however many rows the narrower text takes.
void CReplicaBubble::PlaceBeside(int x)
{
    const int width = GetDesignSize().x - x;
    const int height = MeasureHeight(width - 2 * kReplicaLeft);
    m_TextRect = mv::core::CRect(x + kReplicaLeft, kReplicaTop, width - 2 * kReplicaLeft, height);
    const int bottom = kReplicaTop + height + kReplicaBottom;
    const int top = std::min(0, bottom - HeightOf(m_ReplicaFrame));
    m_FrameRect = mv::core::CRect(x, top, width, bottom - top);
}

// The close button of the close-up on top stays in sight: a replica that would cover it moves left
// until its frame ends before the button, or, with no room there, below the button.
void CReplicaBubble::KeepCloseButtonClear()
{
    if (!m_SceneStack || m_SceneStack->GetMinisceneCount() == 0)
        return;
    const CMinisceneView& view = m_SceneStack->GetMinisceneView(m_SceneStack->GetMinisceneCount() - 1);
    const mv::core::CRect& close = view.GetCloseRect();
    const mv::core::CRect& frame = m_FrameRect;
    if (view.IsFrameless() || close.width <= 0 || frame.x >= close.x + close.width ||
        close.x >= frame.x + frame.width || frame.y >= close.y + close.height ||
        close.y >= frame.y + frame.height)
        return;
    int shiftX = close.x - (frame.x + frame.width);
    int shiftY = 0;
    if (frame.x + shiftX < 0)
    {
        shiftX = 0;
        shiftY = close.y + close.height - frame.y;
    }
    m_FrameRect.x += shiftX;
    m_FrameRect.y += shiftY;
    m_TextRect.x += shiftX;
    m_TextRect.y += shiftY;
}

void CReplicaBubble::SayHelp(uint32_t textId, int32_t x, int32_t y)
{
    SayHelpText(mv::core::StringTable::Instance().GetString(int(textId)), x, y);
}

void CReplicaBubble::SayHelpText(const char16_t* text, int32_t x, int32_t y)
{
    // A help bubble points at the scene as the player sees it: said while the game is being left, it
    // reaches no player, and the line being read stays owed.
    if (m_KeepingLines)
        return;
    if (!m_SayAgainAtOnce)
        DropLinesToSayAgain();
    m_Text.Assign(text);
    m_LineId.reset();
    m_Anchor = mv::core::CPoint(x, y);
    if (m_HelpArrow)
    {
        const mv::core::CPoint point = AnchorOnScreen();
        const int arrowHeight = HeightOf(m_HelpArrow);
        m_ArrowRect = mv::core::CRect(point.x, point.y - arrowHeight, WidthOf(m_HelpArrow), arrowHeight);
        int width = kHelpWidth;
        int height = MeasureHeight(width);
        if (height >= kHelpWideFrom)
        {
            width = kHelpWideWidth;
            height = MeasureHeight(width);
        }
        if (height < HeightOf(m_HelpFrame) - 2 * kHelpEdge)
            height = HeightOf(m_HelpFrame) - 2 * kHelpEdge;
        m_TextRect =
            mv::core::CRect(m_ArrowRect.x + kHelpSide, m_ArrowRect.y - height - kHelpEdge, width, height);
        m_FrameRect = mv::core::CRect(m_TextRect.x - kHelpSide, m_TextRect.y - kHelpEdge,
                                      width + 2 * kHelpSide, height + 2 * kHelpEdge);
    }
    m_HelpMode = true;
}

void CReplicaBubble::Hide()
{
    // While the game is being left, the scripts run to rest without a player: a close-up they close or
    // a scene they open hides nothing, as what it would hide, the line being read and those said after
    // it, is said again after Play.
    if (m_KeepingLines)
        return;
    m_DisplayTime = 0;
    m_Text.Clear();
    m_LineId.reset();
    DropLinesToSayAgain();
}

bool CReplicaBubble::IsShowing() const
{
    return !m_Text.IsEmpty() || m_DisplayTime >= 1;
}

std::vector<uint32_t> CReplicaBubble::GetUnfinishedLines() const
{
    std::vector<uint32_t> lines;
    if (!m_SayAgainAtOnce && !m_HelpMode && m_DisplayTime >= 1 && m_LineId)
        lines.push_back(*m_LineId);
    lines.insert(lines.end(), m_LinesToSayAgain.begin(), m_LinesToSayAgain.end());
    return lines;
}

void CReplicaBubble::SayAgainAfterLoad(const std::vector<uint32_t>& textIds)
{
    m_LinesToSayAgain.assign(textIds.begin(), textIds.end());
    m_SayAgainAtOnce = !m_LinesToSayAgain.empty();
}

void CReplicaBubble::DropLinesToSayAgain()
{
    m_LinesToSayAgain.clear();
    m_SayAgainAtOnce = false;
    m_ScriptLineWaiting.reset();
}

void CReplicaBubble::Update()
{
    if (m_SayAgainAtOnce)
    {
        SayNextLineAgain();
        return;
    }
    if (m_DisplayTime <= 0)
        return;
    m_DisplayTime -= int32_t(mv::core::CTimeSystem::Instance().GetFrameDelta());
    if (m_DisplayTime >= 1)
        return;
    if (m_LinesToSayAgain.empty())
        Hide();
    else
        SayNextLineAgain();
}

void CReplicaBubble::Render(mv::graphics::CRenderer& renderer)
{
    if (!m_Font || !IsShowing())
        return;
    const mv::core::CColor white;
    if (m_HelpMode)
    {
        renderer.DrawImage(m_HelpArrow, ToRectF(m_ArrowRect), 0, white);
        renderer.DrawImageNineSlice(m_HelpFrame, ToRectF(m_FrameRect), 0, white);
    }
    else
    {
        renderer.DrawImageNineSlice(m_ReplicaFrame, ToRectF(m_FrameRect), 0, white);
    }
    renderer.DrawText(m_Font, m_Text.CStr(), &m_TextRect, m_HelpMode ? kHelpFlags : kReplicaFlags, 0, &white,
                      nullptr, nullptr, nullptr, 0, 0);
}

int CReplicaBubble::MeasureHeight(int width) const
{
    if (m_Text.IsEmpty() || !m_Font)
        return 0;
    static mv::graphics::CTextRender measure;
    const mv::core::CRect layout(0, 0, width, 0);
    mv::core::CRect last;
    if (!measure.GetCharRect(m_Font, m_Text.CStr(), &layout, kReplicaFlags, 0,
                             uint32_t(m_Text.GetLength() - 1), last))
        return 0;
    return int(std::clamp<int64_t>(int64_t(last.y) + last.height, -kTallestText, kTallestText));
}

mv::core::CPoint CReplicaBubble::AnchorOnScreen() const
{
    if (!m_SceneStack)
        return m_Anchor;
    const mv::core::CPointF point = m_SceneStack->GetTopView().SceneToView(mv::core::CPointF(m_Anchor));
    return mv::core::CPoint(int(point.x), int(point.y));
}

} // namespace game
