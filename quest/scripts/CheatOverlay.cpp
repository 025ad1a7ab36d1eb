/*
 * Keeps debug markers for a scene's script blocks in two lists, available and unavailable, each
 * sorted by block pointer. Each marker is drawn as a small box, shows its block's id as a tooltip
 * while hovered, and executes its block when clicked. OnBlockChanged moves a block's marker
 * between the lists. A minigame block gets a marker in the unavailable list only while it has a
 * cheat target. Hover sets the tooltip position that Render later draws from.
 */
#include "quest/scripts/CheatOverlay.h"

#include "core/Color.h"
#include "core/FontManager.h"
#include "core/MessageBox.h"
#include "core/Quad.h"
#include "core/RectF.h"
#include "core/TextConversion.h"
#include "graphics/Renderer.h"
#include "graphics/TextRender.h"
#include "quest/SceneObject.h"
#include "quest/scripts/BlockBase.h"
#include "quest/scripts/MinigameBlock.h"

#include <algorithm>
#include <string>

namespace qe::scripts
{

namespace
{

// The box is 25 pixels wide; the half box of 12 centres it on the object's position. kStep is the
// box plus a 2-pixel gap, so neighbouring boxes do not touch.
constexpr int kBoxSize = 25;
constexpr int kHalfBox = 12;
constexpr int kStep = 27;

// Used with lower_bound, so both lists must stay ordered by block address.
bool ByBlock(const std::unique_ptr<CCheat>& marker, const CBlockBase* block)
{
    return marker->m_Block < block;
}

std::u16string Wide(const char* text)
{
    return mv::core::Utf8ToWide(text);
}

} // namespace

CCheatOverlay::CCheatOverlay(CSceneScripts* sceneScripts) : m_SceneScripts(sceneScripts) {}

CCheatOverlay::~CCheatOverlay() = default;

// With a null object the box stays at the origin without an offset, but the marker is still
// returned and inserted.
std::unique_ptr<CCheat> CCheatOverlay::MakeMarker(CBlockBase* block, CSceneObject* object,
                                                  bool available) const
{
    auto marker = std::make_unique<CCheat>();
    marker->m_Block = block;
    marker->m_Object = object;
    marker->m_Available = available;
    marker->m_Box = mv::core::CRect(0, 0, kBoxSize, kBoxSize);
    if (!object)
    {
        mv::diag::ShowMessageBoxF("CCheat ctr", "Can't find scene object in block '%s'!", block->GetIdText());
        return marker;
    }
    // Counts the markers already on this object in both lists. Index 0 sits centred; 1 to 4 shift
    // left, right, up and down by 27; the fifth and later markers overlap the centre. Example: a
    // third marker on an image at (100,50) has index 2, giving x = 88+27 = 115 and y = 38.
    int index = 0;
    for (const Markers* set : {&m_Available, &m_Unavailable})
        index += static_cast<int>(std::count_if(set->begin(), set->end(),
                                                [object](const std::unique_ptr<CCheat>& other)
                                                { return other->m_Object == object; }));
    const int type = object->GetType();
    // Other object types keep only the offset from (0,0).
    if (type == kTypeArea || type == kTypeImage || type == kTypeClip)
    {
        const mv::core::CPointF position = object->GetPosition();
        marker->m_Box.x = static_cast<int>(position.x - kHalfBox);
        marker->m_Box.y = static_cast<int>(position.y - kHalfBox);
    }
    static const int kOffsets[5][2] = {{0, 0}, {-kStep, 0}, {kStep, 0}, {0, -kStep}, {0, kStep}};
    if (index < 5)
    {
        marker->m_Box.x += kOffsets[index][0];
        marker->m_Box.y += kOffsets[index][1];
    }
    return marker;
}

void CCheatOverlay::Drop(Markers& markers, const CBlockBase* block)
{
    // A block without a marker here is left alone.
    const auto found = std::lower_bound(markers.begin(), markers.end(), block, ByBlock);
    if (found != markers.end() && (*found)->m_Block == block)
        markers.erase(found);
}

void CCheatOverlay::Insert(Markers& markers, CBlockBase* block, CSceneObject* object, bool available)
{
    const auto found = std::lower_bound(markers.begin(), markers.end(), block, ByBlock);
    // An existing marker is kept as it is; its box is not recomputed.
    if (found != markers.end() && (*found)->m_Block == block)
        return;
    std::unique_ptr<CCheat> marker = MakeMarker(block, object, available);
    markers.insert(std::lower_bound(markers.begin(), markers.end(), block, ByBlock), std::move(marker));
}

void CCheatOverlay::OnBlockChanged(CBlockBase* block, CSceneObject* object, bool available)
{
    // Removing it from the opposite list first makes the block's marker move instead of appearing
    // in both lists.
    Drop(available ? m_Unavailable : m_Available, block);
    Insert(available ? m_Available : m_Unavailable, block, object, available);
}

void CCheatOverlay::OnMinigameBlockChanged(CMinigameBlock* block, bool available)
{
    // The marker is created with m_Available false and goes to the unavailable list. It is dropped
    // when the block is unavailable or has no target.
    CSceneObject* target = available ? block->GetCheatTarget() : nullptr;
    if (target)
        Insert(m_Unavailable, block, target, false);
    else
        Drop(m_Unavailable, block);
}

const mv::graphics::CFont* CCheatOverlay::GetFont()
{
    // A failed lookup is cached too, so the warning box appears only once.
    if (m_FontLooked)
        return m_Font;
    m_FontLooked = true;
    m_Font = mv::core::CFontManager::Instance().FindResource("cheatfont");
    if (!m_Font)
        mv::diag::ShowMessageBox("Warning", "Font 'cheatfont' is not found. Cheat's tooltips are disabled.");
    return m_Font;
}

void CCheatOverlay::RenderSet(mv::graphics::CRenderer& renderer, const Markers& markers)
{
    const mv::core::CColor white(0xFFFFFFFFu);
    const mv::core::CColor red(255, 200, 0, 0);
    const mv::core::CColor black(0xFF000000u);
    for (const std::unique_ptr<CCheat>& marker : markers)
    {
        const mv::core::CRect& box = marker->m_Box;
        const mv::core::CRectF rect(static_cast<float>(box.x), static_cast<float>(box.y),
                                    static_cast<float>(box.width), static_cast<float>(box.height));
        renderer.FillQuad(mv::core::CQuad(rect), marker->m_Available ? white : red);
        renderer.DrawRect(rect, black);
    }
    const mv::graphics::CFont* font = GetFont();
    if (!font)
        return;
    // Tooltips come after all of the set's boxes so the text lies over them.
    for (const std::unique_ptr<CCheat>& marker : markers)
    {
        if (marker->m_Hovered)
            renderer.DrawTextAlignedString(
                font, Wide(marker->m_Block->GetIdText()), static_cast<float>(marker->m_ToolTip.x),
                static_cast<float>(marker->m_ToolTip.y), -1, -1, 1.0f, &white, &black);
    }
}

void CCheatOverlay::Render(mv::graphics::CRenderer& renderer)
{
    if (!m_Enabled)
        return;
    // Unavailable markers are drawn first, so available boxes cover them where the two overlap.
    RenderSet(renderer, m_Unavailable);
    RenderSet(renderer, m_Available);
}

CCheat* CCheatOverlay::Find(const mv::core::CPoint& point) const
{
    // Returns the first box containing the point, searching the unavailable list first and each
    // list in block order.
    for (const Markers* set : {&m_Unavailable, &m_Available})
    {
        for (const std::unique_ptr<CCheat>& marker : *set)
        {
            if (marker->m_Box.Contains(point.x, point.y))
                return marker.get();
        }
    }
    return nullptr;
}

bool CCheatOverlay::Hover(const mv::core::CPoint& point)
{
    if (!m_Enabled)
        return false;
    // All flags are cleared first, so only the marker found below shows a tooltip.
    for (const Markers* set : {&m_Unavailable, &m_Available})
    {
        for (const std::unique_ptr<CCheat>& marker : *set)
            marker->m_Hovered = false;
    }
    const mv::graphics::CFont* font = GetFont();
    // Without a font nothing is hovered and no tooltip appears.
    CCheat* marker = font ? Find(point) : nullptr;
    if (!marker)
        return false;
    marker->m_Hovered = true;
    if (!m_TextRender)
        m_TextRender = std::make_unique<mv::graphics::CTextRender>();
    const std::u16string text = Wide(marker->m_Block->GetIdText());
    const mv::core::CRect area(0, 0, 1000, 100);
    mv::core::CPoint size;
    m_TextRender->MeasureText(font, text.c_str(), &area, 0, 0, size);
    marker->m_ToolTip = point;
    // Moves the tooltip above and left of the point only where it would stay on screen. Example:
    // point (30,200) with text size (80,16) gives y 184, while x stays 30 because 30-80 is not
    // positive.
    if (point.y - size.y > 0)
        marker->m_ToolTip.y -= size.y;
    if (point.x - size.x > 0)
        marker->m_ToolTip.x -= size.x;
    return true;
}

bool CCheatOverlay::Click(const mv::core::CPoint& point)
{
    if (!m_Enabled)
        return false;
    CCheat* marker = Find(point);
    if (!marker)
        return false;
    // Executes the block whichever list its marker is in.
    marker->m_Block->Execute();
    return true;
}

} // namespace qe::scripts
