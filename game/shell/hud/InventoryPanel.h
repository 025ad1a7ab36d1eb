#pragma once

#include "anim/Clip.h"
#include "core/Color.h"
#include "core/Point.h"
#include "core/PointF.h"

#include <cstdint>

namespace mv::graphics
{
class CFont;
class CRenderer;
class CTexture;
} // namespace mv::graphics
namespace qe
{
class CLevel;
class CSceneObject;
class CStateBuffer;
class CStateReader;
} // namespace qe

namespace game
{

class CItemRingCursor;
class CSceneStack;

// The items the player has picked up: a panel at the bottom centre of the screen that slides up
// while the pointer is at the bottom edge. It holds up to 20 scene objects in a strip of which five
// whole cells show at a time; the strip scrolls with the pointer, a cell at a time. Taken items fly
// from the scene into it, each drawn to fit its cell.
class CInventoryPanel
{
public:
    static constexpr uint32_t kCellCount = 20;
    static constexpr uint32_t kFlightCount = 4;
    static constexpr uint32_t kSaveSize = 4 + kCellCount * 96;

    enum EState : uint32_t
    {
        StateOpen = 0,
        StateClosed = 1,
        StateClosing = 2,
        StateOpening = 3,
        StateInactive = 4
    };

    CInventoryPanel();
    CInventoryPanel(const CInventoryPanel&) = delete;
    CInventoryPanel& operator=(const CInventoryPanel&) = delete;

    void Init(CItemRingCursor* itemRing, CSceneStack* sceneStack);
    void Reset();
    void UpdateLayout();
    // Into the first free cell; with fly the item first flies from its place in the scene.
    void AddItem(qe::CSceneObject* object, bool fly);
    bool RemoveItem(qe::CSceneObject* object);
    void Open(bool keepOpen);
    void Close();
    void SetActive(bool active);
    void SetEnabled(bool enabled) { m_Locked = !enabled; }
    bool IsEnabled() const { return !m_Locked; }
    // Forgets the items of a level that is being replaced.
    void DropLevel(const qe::CLevel* level);

    uint32_t GetCount() const { return m_Count; }
    qe::CSceneObject* GetItem(uint32_t cell) const;
    bool IsItemTaken() const;
    CItemRingCursor* GetItemRing() const { return m_ItemRing; }
    bool IsInFlight(uint32_t cell) const { return cell < kCellCount && m_Cells[cell].inFlight; }
    // Keeps the cell within the visible strip; its item's centre.
    mv::core::CPointF ScrollToCell(uint32_t cell);
    mv::core::CPointF GetCellCenter(uint32_t cell) { return ScrollToCell(cell); }
    // The name shown beside the empty pointer over an item of the open panel: the string-table text
    // of the item's "hint" number. Null when no item is hovered, an item is on the pointer, or the
    // item has no name: a nameless item shows no caption.
    const char16_t* GetHoveredName() const;
    void StartHintFocus(int32_t ms);
    void StopHintFocus();

    void Update();
    void Render(mv::graphics::CRenderer& renderer);
    bool OnMouseDown(const mv::core::CPoint& point);
    bool OnMouseMove(const mv::core::CPoint& point);
    void SetAlpha(uint16_t alpha);

    uint32_t GetState() const { return m_State; }
    float GetScroll() const { return m_Scroll; }
    bool IsKeptOpen() const { return m_KeepOpen; }
    mv::core::CPointF GetAnchor() const { return m_Anchor; }
    mv::core::CPointF GetPanelCentre() const { return m_Clip.GetPosition(); }
    mv::core::CPointF GetFlightPosition(uint32_t slot) const
    {
        return m_Flights[slot % kFlightCount].position;
    }

    uint32_t GetSaveSize() const { return kSaveSize; }
    void Save(qe::CStateBuffer& buffer) const;
    bool Load(qe::CStateReader& reader, qe::CLevel* level);

private:
    struct SCell
    {
        qe::CSceneObject* object = nullptr;
        qe::CSceneObject* picture = nullptr;
        bool inFlight = false;
    };
    struct SFlight
    {
        mv::core::CPointF position;
        qe::CSceneObject* object = nullptr;
    };

    static qe::CSceneObject* PictureOf(qe::CSceneObject* object, bool report);
    void StartSlide(float fromY, float toY, uint32_t state);
    void UpdateSlide();
    void UpdateScroll();
    void UpdateFlights();
    void Land(const qe::CSceneObject* object);
    bool IsInZone(const mv::core::CPoint& point) const;
    // The cell whose strip square holds the point, or -1.
    int CellAt(const mv::core::CPoint& point) const;
    void OnItemClicked(uint32_t cell);
    mv::core::CPointF ScreenPlaceOf(qe::CSceneObject* object, const mv::core::CPointF& fallback) const;
    void DrawObjectAt(mv::graphics::CRenderer& renderer, qe::CSceneObject* object,
                      const mv::core::CPointF& at, uint16_t alpha) const;
    // The picture centred at `at`, scaled down to fit an inventory cell when it is larger.
    static void DrawFitted(mv::graphics::CRenderer& renderer, const mv::graphics::CTexture& texture,
                           const mv::core::CPointF& at, const mv::core::CColor& color);
    void DrawHoveredName(mv::graphics::CRenderer& renderer) const;
    mv::core::CPointF ClosedPosition() const;

    SCell m_Cells[kCellCount];
    uint32_t m_Count = 0;
    SFlight m_Flights[kFlightCount];
    uint32_t m_NextFlight = 0;
    bool m_Locked = false;
    bool m_KeepOpen = false;
    int32_t m_CloseDelay = 0;
    uint32_t m_State = StateClosed;
    CItemRingCursor* m_ItemRing = nullptr;
    CSceneStack* m_SceneStack = nullptr;
    mv::misc::anim::CClip m_Clip;
    mv::core::CPointF m_Anchor;
    float m_SlideFromY = 0.0f;
    float m_SlideToY = 0.0f;
    uint32_t m_SlideStart = 0;
    mv::graphics::CTexture* m_CellPicture = nullptr;
    const mv::graphics::CFont* m_Font = nullptr;
    bool m_Hovering = false;
    mv::core::CPointF m_Pointer;
    uint32_t m_HoveredCell = 0;
    float m_Scroll = 0.0f;
    int32_t m_HintCell = -1;
    bool m_HintFocus = false;
    int32_t m_HintFocusTime = 0;
    int m_Height = 0;
};

} // namespace game
