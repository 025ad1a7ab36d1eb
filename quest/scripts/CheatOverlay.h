#pragma once

#include "core/Point.h"
#include "core/Rect.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace mv::graphics
{
class CFont;
class CRenderer;
class CTextRender;
} // namespace mv::graphics

namespace qe
{
class CSceneObject;
}

namespace qe::scripts
{

class CBlockBase;
class CMinigameBlock;
class CSceneScripts;

// A marker of the cheat overlay: a 25-pixel square on a block's object.
struct CCheat
{
    CBlockBase* m_Block = nullptr;
    CSceneObject* m_Object = nullptr;
    bool m_Available = false;
    mv::core::CRect m_Box;
    bool m_Hovered = false;
    mv::core::CPoint m_ToolTip;
};

// A testing aid over a scene: a marker on the object of every action, exit and minigame block,
// white while the block is available and red while not, with the block's id as a tool tip; a
// click on a marker fires its block.
class CCheatOverlay
{
public:
    explicit CCheatOverlay(CSceneScripts* sceneScripts);
    ~CCheatOverlay();
    CCheatOverlay(const CCheatOverlay&) = delete;
    CCheatOverlay& operator=(const CCheatOverlay&) = delete;

    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool IsEnabled() const { return m_Enabled; }
    // Moves the block's marker into the set of its availability.
    void OnBlockChanged(CBlockBase* block, CSceneObject* object, bool available);
    void OnMinigameBlockChanged(CMinigameBlock* block, bool available);

    void Render(mv::graphics::CRenderer& renderer);
    // True when the point is on a marker, whose tool tip then shows.
    bool Hover(const mv::core::CPoint& point);
    // True when a marker was clicked and its block fired.
    bool Click(const mv::core::CPoint& point);

    const std::vector<std::unique_ptr<CCheat>>& GetAvailable() const { return m_Available; }
    const std::vector<std::unique_ptr<CCheat>>& GetUnavailable() const { return m_Unavailable; }

private:
    using Markers = std::vector<std::unique_ptr<CCheat>>;

    std::unique_ptr<CCheat> MakeMarker(CBlockBase* block, CSceneObject* object, bool available) const;
    static void Drop(Markers& markers, const CBlockBase* block);
    void Insert(Markers& markers, CBlockBase* block, CSceneObject* object, bool available);
    void RenderSet(mv::graphics::CRenderer& renderer, const Markers& markers);
    // The marker under the point, unavailable ones first.
    CCheat* Find(const mv::core::CPoint& point) const;
    const mv::graphics::CFont* GetFont();

    bool m_Enabled = false;
    CSceneScripts* m_SceneScripts;
    Markers m_Available;
    Markers m_Unavailable;
    std::unique_ptr<mv::graphics::CTextRender> m_TextRender;
    const mv::graphics::CFont* m_Font = nullptr;
    bool m_FontLooked = false;
};

} // namespace qe::scripts
