/*
 * Keeps the bottom-centre inventory strip: items sit in cells packed from index 0, the panel
 * slides open and shut over a timed clip, a five-cell window scrolls with the pointer's horizontal
 * offset, and new items can fly from their scene place to the panel. Update drives the slide,
 * scroll, delayed close and flights each frame, while OnMouseMove opens the panel, arms the close
 * delay and tracks the hovered cell. OnMouseDown hands the clicked item to the item ring cursor.
 * Hint focus pins the scroll on one cell. Save writes items as paths that Load resolves in a
 * level.
 */
#include "game/shell/hud/InventoryPanel.h"

#include "core/FontManager.h"
#include "core/Matrix3.h"
#include "core/MessageBox.h"
#include "core/Quad.h"
#include "core/RectF.h"
#include "core/StringTable.h"
#include "core/TimeSystem.h"
#include "game/minigames/DesignSize.h"
#include "game/shell/GameWindow.h"
#include "game/shell/SceneStack.h"
#include "game/shell/hud/HudHelpers.h"
#include "game/shell/hud/ItemRingCursor.h"
#include "graphics/CursorManager.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "quest/ClipObject.h"
#include "quest/GroupObject.h"
#include "quest/ImageObject.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace game
{

namespace
{
// The part of the panel that stays visible when it is closed.
constexpr int kClosedStrip = 54;
// Cell pitch: five cells span 450, exactly twice kHalfStrip.
constexpr float kCell = 90.0f;
// Half the window of the strip: five whole cells and nothing of their neighbours.
constexpr float kHalfStrip = 225.0f;
// An item's picture is fitted into a square this wide, which keeps it inside its cell.
constexpr float kItemBox = 72.0f;
// Centre of cell 0 relative to the panel centre, so cells 0 to 4 sit at -180, -90, 0, 90 and 180
// before scrolling.
constexpr float kFirstCentre = 180.0f;
constexpr uint32_t kVisibleCells = 5;
// Length of a slide in the time system's units, over which the panel clip is seeked through
// kSlideClipTime of its animation.
constexpr uint32_t kSlideTime = 300;
constexpr int32_t kSlideClipTime = 1000;
constexpr int32_t kCloseDelay = 200;
// Pixels per second; UpdateFlights scales it by the frame delta in milliseconds.
constexpr float kFlightSpeed = 700.0f;
constexpr int32_t kHandCursor = 101;
// Alpha of the cell item that is currently on the pointer.
constexpr uint16_t kHeldAlpha = 120;
// Tutorial steps: 0 to 4 keep the panel shut; 5 waits for it to open.
constexpr int32_t kLastShutStep = 4;
constexpr int32_t kOpenTutorialStep = 5;

// Returns -1 without a current window, which OnMouseMove treats as no tutorial.
int32_t TutorialStep()
{
    CGameWindow* window = CGameWindow::GetCurrent();
    return window ? window->GetTutorialStep() : -1;
}

uint32_t Now()
{
    return mv::core::CTimeSystem::Instance().GetTime();
}

int32_t FrameDelta()
{
    return int32_t(mv::core::CTimeSystem::Instance().GetFrameDelta());
}

qe::CSceneObject* InvChild(qe::CSceneObject* object)
{
    // Callers pass only group objects; the static cast relies on that.
    return static_cast<qe::CGroupObject*>(object)->FindChild("__inv");
}

bool BelongsTo(const qe::CSceneObject* object, const qe::CLevel* level)
{
    return object && object->GetScene() && object->GetScene()->GetLevel() == level;
}
} // namespace

CInventoryPanel::CInventoryPanel()
{
    m_Clip.Load(mv::core::CFixedString("game_inventory"), true);
    // The clip's height sets the panel height used by the closed position, zones and clipping.
    m_Height = int(m_Clip.GetRectSize().y);
    // Either resource may be null; Render checks the cell picture and DrawHoveredName checks the
    // font.
    m_CellPicture = mv::graphics::CTextureManager::Instance().FindTexture("gui_inventory_sekciya");
    m_Font = mv::core::CFontManager::Instance().FindResource("font_16");
}

void CInventoryPanel::Init(CItemRingCursor* itemRing, CSceneStack* sceneStack)
{
    m_ItemRing = itemRing;
    m_SceneStack = sceneStack;
}

void CInventoryPanel::Reset()
{
    // Clears items and flights; the scroll offset and clip position stay as they are.
    for (SCell& cell : m_Cells)
        cell = SCell();
    for (SFlight& flight : m_Flights)
        flight.object = nullptr;
    m_Count = 0;
    m_NextFlight = 0;
    m_State = StateClosed;
    m_KeepOpen = false;
    m_Locked = false;
    m_Hovering = false;
    m_HintFocus = false;
    m_HintCell = -1;
}

void CInventoryPanel::DropLevel(const qe::CLevel* level)
{
    // If any cell or flight item comes from the level, the whole inventory is reset, not only
    // those items.
    bool held = false;
    for (const SCell& cell : m_Cells)
        held = held || BelongsTo(cell.object, level);
    for (const SFlight& flight : m_Flights)
        held = held || BelongsTo(flight.object, level);
    if (held)
        Reset();
}

mv::core::CPointF CInventoryPanel::ClosedPosition() const
{
    // Lowered by height minus the strip: with height 120, the centre moves from H-60 to H+6,
    // leaving the top 54 pixels on screen.
    return mv::core::CPointF(m_Anchor.x, m_Anchor.y + float(m_Height - kClosedStrip));
}

void CInventoryPanel::UpdateLayout()
{
    const mv::core::CPoint size = GetDesignSize();
    // The anchor is the open centre, which puts the panel's bottom edge on the design bottom.
    m_Anchor = mv::core::CPointF(float(size.x / 2), float(size.y) - float(m_Height) / 2.0f);
    m_Clip.SetPosition(ClosedPosition());
}

qe::CSceneObject* CInventoryPanel::PictureOf(qe::CSceneObject* object, bool report)
{
    // Non-group items are drawn as themselves.
    if (object->GetType() != qe::kTypeGroup)
        return object;
    qe::CSceneObject* picture = InvChild(object);
    if (!picture && report)
        mv::diag::ShowMessageBoxF("Error", "__inv state is not found in group '%s'.", object->GetId());
    return picture;
}

void CInventoryPanel::AddItem(qe::CSceneObject* object, bool fly)
{
    if (!object)
        return;
    // Cells stay packed, so the first free cell is at index m_Count.
    SCell* cell =
        std::find_if(std::begin(m_Cells), std::end(m_Cells), [](const SCell& c) { return !c.object; });
    if (cell == std::end(m_Cells))
    {
        // A full inventory drops the item after the message.
        mv::diag::ShowMessageBox("Error", "No free cells left in inventory.");
        return;
    }
    cell->object = object;
    cell->picture = PictureOf(object, true);
    cell->inFlight = fly;
    if (fly)
    {
        // Flights use a ring of slots; reusing the oldest one lands its item first, so that item
        // shows in its cell.
        SFlight& flight = m_Flights[m_NextFlight];
        m_NextFlight = (m_NextFlight + 1) % kFlightCount;
        if (flight.object)
            Land(flight.object);
        flight.object = object;
        object->RemoveFlags(qe::kObjectHidden);
        // Starts at the object's screen place; types without one start where the slot's last
        // flight ended.
        flight.position = ScreenPlaceOf(object, flight.position);
    }
    ++m_Count;
    hud::PlaySound("gui_add_to_inventory");
}

mv::core::CPointF CInventoryPanel::ScreenPlaceOf(qe::CSceneObject* object,
                                                 const mv::core::CPointF& fallback) const
{
    mv::core::CPointF place;
    switch (object->GetType())
    {
    case qe::kTypeImage:
        place = object->GetPosition();
        break;
    case qe::kTypeClip:
        place = static_cast<qe::CClipObject*>(object)->GetClip().GetPosition();
        break;
    case qe::kTypeGroup:
        if (qe::CSceneObject* picture = InvChild(object))
        {
            place = picture->GetPosition();
            break;
        }
        return fallback;
    default:
        return fallback;
    }
    // Scene coordinates go through the top view only when a scene stack was given in Init.
    return m_SceneStack ? m_SceneStack->GetTopView().SceneToView(place) : place;
}

void CInventoryPanel::Land(const qe::CSceneObject* object)
{
    for (SCell& cell : m_Cells)
        if (cell.object == object)
            cell.inFlight = false;
}

bool CInventoryPanel::RemoveItem(qe::CSceneObject* object)
{
    // A null object never matches, so removing null returns false.
    SCell* found = std::find_if(std::begin(m_Cells), std::end(m_Cells),
                                [object](const SCell& c) { return object && c.object == object; });
    if (found == std::end(m_Cells))
        return false;
    // The ring is cleared before the removed item's cell goes away.
    if (m_ItemRing && m_ItemRing->GetObject() == object)
        m_ItemRing->Clear();
    // Shifting later cells down keeps them packed; the freed last cell is emptied.
    std::move(found + 1, std::end(m_Cells), found);
    m_Cells[kCellCount - 1] = SCell();
    --m_Count;
    return true;
}

void CInventoryPanel::StartSlide(float fromY, float toY, uint32_t state)
{
    hud::PlaySound("gui_inv_show_hide");
    m_SlideFromY = fromY;
    m_SlideToY = toY;
    m_State = state;
    m_SlideStart = Now();
}

void CInventoryPanel::Open(bool keepOpen)
{
    m_KeepOpen = keepOpen;
    // m_KeepOpen changes even when already open; any other state, including mid-slide, restarts
    // the slide from the closed position.
    if (m_State == StateOpen)
        return;
    StartSlide(ClosedPosition().y, m_Anchor.y, StateOpening);
    CGameWindow* window = CGameWindow::GetCurrent();
    // Opening at tutorial step 5 advances the tutorial.
    if (window && window->GetTutorialStep() == kOpenTutorialStep)
        window->ShowNextTutorial();
}

void CInventoryPanel::Close()
{
    m_KeepOpen = false;
    if (m_State == StateClosed)
        return;
    StartSlide(m_Anchor.y, ClosedPosition().y, StateClosing);
}

void CInventoryPanel::SetActive(bool active)
{
    if (!active)
    {
        // Inactive stops Update, Render and input entirely.
        m_State = StateInactive;
        return;
    }
    // Reactivating always comes back closed.
    m_Clip.SetPosition(ClosedPosition());
    m_State = StateClosed;
}

qe::CSceneObject* CInventoryPanel::GetItem(uint32_t cell) const
{
    // Out-of-range cells give null.
    return cell < kCellCount ? m_Cells[cell].object : nullptr;
}

bool CInventoryPanel::IsItemTaken() const
{
    return m_ItemRing && !m_ItemRing->IsEmpty();
}

mv::core::CPointF CInventoryPanel::ScrollToCell(uint32_t cell)
{
    m_HintCell = int32_t(cell);
    const mv::core::CPointF centre = m_Clip.GetPosition();
    // Example: centre x 683, cell 6, scroll 0 gives x 1043, past 863, so scroll drops by 180 and
    // the cell shows in the rightmost slot.
    float x = centre.x - kFirstCentre + kCell * float(cell) + m_Scroll;
    if (x < centre.x - kFirstCentre)
    {
        m_Scroll += centre.x - kFirstCentre - x;
        x = centre.x - kFirstCentre;
    }
    else if (x > centre.x + kFirstCentre)
    {
        m_Scroll -= x - (centre.x + kFirstCentre);
        x = centre.x + kFirstCentre;
    }
    // y+20 matches where Render draws items.
    return mv::core::CPointF(x, centre.y + 20.0f);
}

void CInventoryPanel::StartHintFocus(int32_t ms)
{
    m_HintFocus = true;
    m_HintFocusTime = ms;
}

void CInventoryPanel::StopHintFocus()
{
    m_HintFocus = false;
    m_HintFocusTime = -1;
}

void CInventoryPanel::Update()
{
    if (m_State == StateInactive)
        return;
    if (m_State == StateClosing || m_State == StateOpening)
        UpdateSlide();
    UpdateScroll();
    if (m_CloseDelay > 0)
    {
        m_CloseDelay -= FrameDelta();
        if (m_CloseDelay <= 0)
            Close();
    }
    UpdateFlights();
    for (const SCell& cell : m_Cells)
        if (cell.object)
            cell.object->Update();
}

void CInventoryPanel::UpdateSlide()
{
    // Unsigned subtraction still gives the right elapsed time when the clock wraps.
    const uint32_t elapsed = Now() - m_SlideStart;
    if (elapsed < kSlideTime)
    {
        const float t = float(elapsed) / float(kSlideTime);
        m_Clip.SetPosition(mv::core::CPointF(m_Anchor.x, m_SlideFromY + (m_SlideToY - m_SlideFromY) * t));
        // Halfway (150 of 300) seeks the clip to 500.
        m_Clip.Seek(int32_t(t * float(kSlideClipTime)));
        return;
    }
    m_Clip.SetPosition(mv::core::CPointF(m_Anchor.x, m_SlideToY));
    // The slide ends exactly at its target and settles into the matching resting state.
    m_State = m_State == StateClosing ? StateClosed : StateOpen;
}

void CInventoryPanel::UpdateScroll()
{
    // Five or fewer items fit the window, so there is nothing to scroll.
    if (m_Count <= kVisibleCells)
    {
        m_Scroll = 0.0f;
        return;
    }
    const float d = m_Anchor.x - m_Pointer.x;
    const float sign = d < 0 ? -1.0f : 1.0f;
    const float a = std::min(std::fabs(d), kHalfStrip);
    const float overflow = kCell * float(m_Count) - 2.0f * kHalfStrip;
    // The strip rests on whole cells, so that none shows cut at the window's edges.
    const float cells = (sign * a - kHalfStrip) * overflow / (2.0f * kHalfStrip) / kCell;
    m_Scroll = kCell * std::round(cells);
    // Hint focus overrides the pointer-driven scroll each frame.
    if (m_HintFocus && m_HintCell >= 0)
        ScrollToCell(uint32_t(m_HintCell));
    // The timer runs only for positive times; StopHintFocus sets -1, and a start with 0 stays
    // focused until stopped.
    if (m_HintFocus && m_HintFocusTime >= 1)
    {
        m_HintFocusTime -= FrameDelta();
        if (m_HintFocusTime <= 0)
        {
            m_KeepOpen = false;
            m_HintFocus = false;
        }
    }
}

void CInventoryPanel::UpdateFlights()
{
    // At 16 ms a frame the step is 11.2 pixels.
    const float step = float(FrameDelta()) / 1000.0f * kFlightSpeed;
    for (SFlight& flight : m_Flights)
    {
        if (!flight.object)
            continue;
        const mv::core::CPointF toward = m_Anchor - flight.position;
        const float distance = std::sqrt(toward.x * toward.x + toward.y * toward.y);
        // Within one step the item lands instead of overshooting the anchor.
        if (distance < step)
        {
            Land(flight.object);
            flight.object = nullptr;
            continue;
        }
        flight.position += toward * (step / distance);
    }
}

bool CInventoryPanel::IsInZone(const mv::core::CPoint& point) const
{
    const float x = float(point.x);
    const float y = float(point.y);
    // The zone is 600 wide, centred on the clip.
    const float left = m_Clip.GetPosition().x - 300.0f;
    if (x < left || x >= left + 600.0f)
        return false;
    const float half = float(m_Height) / 2.0f;
    if (m_State == StateOpen)
        return y >= m_Anchor.y - half && y < m_Anchor.y + half;
    // Closed, the zone is a 54-tall band from 30 above the panel's bottom edge; sliding panels
    // have no zone.
    if (m_State == StateClosed)
        return y >= m_Anchor.y + half - 30.0f && y < m_Anchor.y + half - 30.0f + float(kClosedStrip);
    return false;
}

int CInventoryPanel::CellAt(const mv::core::CPoint& point) const
{
    const mv::core::CPointF centre = m_Clip.GetPosition();
    // Cells scrolled out of the window are not shown and take no click.
    if (float(point.x) < centre.x - kHalfStrip || float(point.x) >= centre.x + kHalfStrip)
        return -1;
    int k = 0;
    for (uint32_t i = 0; i < kCellCount; ++i)
    {
        const SCell& cell = m_Cells[i];
        // Empty, flying or pictureless cells are skipped without taking a slot, so k counts only
        // shown items.
        if (!cell.object || cell.inFlight || !cell.picture)
            continue;
        const float left = centre.x - kHalfStrip + kCell * float(k++) + m_Scroll;
        const float top = centre.y - 25.0f;
        if (left >= centre.x + kHalfStrip)
            break;
        const float x = float(point.x);
        const float y = float(point.y);
        if (x >= left && x < left + kCell && y >= top && y < top + kCell)
            return int(i);
    }
    return -1;
}

bool CInventoryPanel::OnMouseMove(const mv::core::CPoint& point)
{
    m_Pointer = mv::core::CPointF(point);
    if (m_State == StateInactive || m_Locked)
        return false;
    const int32_t step = TutorialStep();
    // Tutorial steps 0 to 4 ignore the pointer.
    if (step >= 0 && step <= kLastShutStep)
        return false;
    const bool over = IsInZone(point);
    // Leaving an open panel arms the close delay unless it is kept open; checking the delay avoids
    // restarting the countdown on every move.
    if (m_State == StateOpen && !over && m_CloseDelay <= 0)
    {
        if (!m_KeepOpen)
            m_CloseDelay = kCloseDelay;
        return false;
    }
    if (over)
    {
        // Coming back cancels a pending close.
        m_CloseDelay = 0;
        if (m_State == StateClosed)
        {
            Open(false);
            return true;
        }
    }
    m_Hovering = false;
    // Hover and the hand cursor apply only while nothing is held.
    if (m_ItemRing && m_ItemRing->IsEmpty())
    {
        const int cell = CellAt(point);
        if (cell >= 0)
        {
            mv::gui::CCursorManager::Instance().SetCursor(kHandCursor);
            m_Hovering = true;
            m_HoveredCell = uint32_t(cell);
        }
    }
    return over;
}

bool CInventoryPanel::OnMouseDown(const mv::core::CPoint& point)
{
    // Only a fully open, unlocked panel takes clicks.
    if (m_State != StateOpen || m_Locked)
        return false;
    const int cell = CellAt(point);
    if (cell < 0)
        return false;
    OnItemClicked(uint32_t(cell));
    return true;
}

void CInventoryPanel::OnItemClicked(uint32_t index)
{
    SCell& cell = m_Cells[index];
    qe::CSceneObject* held = m_ItemRing ? m_ItemRing->GetObject() : nullptr;
    // An item held from this inventory is put back first.
    const bool heldHere = held && std::any_of(std::begin(m_Cells), std::end(m_Cells),
                                              [held](const SCell& c) { return c.object == held; });
    if (heldHere)
        m_ItemRing->Clear();
    // Clicking the held item's own cell only puts it back.
    if (held == cell.object || !m_ItemRing)
        return;
    // A click ends a timed hint focus and its keep-open.
    if (m_HintFocus && m_HintFocusTime >= 1)
    {
        m_HintFocus = false;
        m_HintFocusTime = 0;
        m_KeepOpen = false;
    }
    // Groups are taken along with their inventory picture.
    if (cell.object->GetType() == qe::kTypeGroup)
        m_ItemRing->TakeObject(cell.object, cell.picture, false);
    else
        m_ItemRing->Take(cell.object, false);
}

void CInventoryPanel::SetAlpha(uint16_t alpha)
{
    mv::core::CColor color = m_Clip.GetColor();
    color.a = int16_t(alpha);
    m_Clip.SetColor(color);
}

void CInventoryPanel::Render(mv::graphics::CRenderer& renderer)
{
    if (m_State == StateInactive)
        return;
    m_Clip.Draw(renderer);
    for (const SFlight& flight : m_Flights)
        if (flight.object)
            DrawObjectAt(renderer, flight.object, flight.position, 255);
    const mv::core::CPointF centre = m_Clip.GetPosition();
    const float half = float(m_Height) / 2.0f;
    renderer.PushState();
    renderer.MultiplyTransform(mv::core::Matrix3::Translation(centre.x, centre.y));
    renderer.SetClipRect(mv::core::CQuad(-kHalfStrip, -half, 2.0f * kHalfStrip, float(m_Height)));
    const qe::CSceneObject* held = m_ItemRing ? m_ItemRing->GetObject() : nullptr;
    for (uint32_t i = 0; i < kCellCount; ++i)
    {
        const float x = -kFirstCentre + kCell * float(i) + m_Scroll;
        if (m_CellPicture)
            renderer.DrawImageAt(m_CellPicture, x - float(m_CellPicture->GetWidth()) / 2.0f,
                                 26.0f - float(m_CellPicture->GetHeight()) / 2.0f, 0, mv::core::CColor());
    }
    for (uint32_t i = 0; i < kCellCount; ++i)
    {
        const SCell& cell = m_Cells[i];
        if (!cell.object || cell.inFlight)
            continue;
        const float x = -kFirstCentre + kCell * float(i) + m_Scroll;
        DrawObjectAt(renderer, cell.object, mv::core::CPointF(x, 20.0f),
                     cell.object == held ? kHeldAlpha : 255);
    }
    renderer.PopState();
    DrawHoveredName(renderer);
}

void CInventoryPanel::DrawObjectAt(mv::graphics::CRenderer& renderer, qe::CSceneObject* object,
                                   const mv::core::CPointF& at, uint16_t alpha) const
{
    const mv::core::CColor color(alpha, 255, 255, 255);
    // A group without a __inv child draws nothing.
    qe::CSceneObject* shown = object->GetType() == qe::kTypeGroup ? InvChild(object) : object;
    if (!shown)
        return;
    if (shown->GetType() == qe::kTypeImage)
    {
        const mv::graphics::CTexture* texture = static_cast<qe::CImageObject*>(shown)->GetTexture();
        if (texture)
            DrawFitted(renderer, *texture, at, color);
        return;
    }
    // Clips are drawn only for non-group items, so a group's clip child is never shown.
    if (shown->GetType() != qe::kTypeClip || object->GetType() == qe::kTypeGroup)
        return;
    mv::misc::anim::CClip& clip = static_cast<qe::CClipObject*>(shown)->GetClip();
    // The clip is moved only for this draw and then restored, leaving its scene placement
    // unchanged.
    const mv::core::CPointF old = clip.GetPosition();
    renderer.PushColor();
    renderer.SetColor(color);
    clip.SetPosition(at);
    clip.Draw(renderer);
    clip.SetPosition(old);
    renderer.PopColor();
}

void CInventoryPanel::DrawFitted(mv::graphics::CRenderer& renderer, const mv::graphics::CTexture& texture,
                                 const mv::core::CPointF& at, const mv::core::CColor& color)
{
    const float width = float(texture.GetWidth());
    const float height = float(texture.GetHeight());
    // Example: 144x72 gives scale min(1, 0.5, 1) = 0.5, drawn at 72x36; small pictures are never
    // enlarged, and max with 1 avoids dividing by zero.
    const float scale = std::min({1.0f, kItemBox / std::max(width, 1.0f), kItemBox / std::max(height, 1.0f)});
    renderer.DrawImage(&texture,
                       mv::core::CRectF(at.x - scale * width / 2.0f, at.y - scale * height / 2.0f,
                                        scale * width, scale * height),
                       0, color);
}

const char16_t* CInventoryPanel::GetHoveredName() const
{
    // An item on the pointer hides the names, as it does the hover itself, until it goes back.
    if (!m_Hovering || m_State != StateOpen || (m_ItemRing && !m_ItemRing->IsEmpty()))
        return nullptr;
    // The modulo keeps a stale index inside the cell array.
    const qe::CSceneObject* object = m_Cells[m_HoveredCell % kCellCount].object;
    // The hint text is read as a string-table id; 0 or non-numeric text shows no name.
    const int id = object ? std::atoi(object->GetHint().c_str()) : 0;
    return id ? mv::core::StringTable::Instance().GetString(id) : nullptr;
}

void CInventoryPanel::DrawHoveredName(mv::graphics::CRenderer& renderer) const
{
    const char16_t* name = GetHoveredName();
    if (!name || !m_Font)
        return;
    const mv::core::CColor white;
    renderer.DrawTextAligned(m_Font, name, m_Pointer.x + 15.0f, m_Pointer.y - 15.0f, -1, 1, 0.0f, &white,
                             nullptr);
}

void CInventoryPanel::Save(qe::CStateBuffer& buffer) const
{
    // Only the first m_Count cells are written, which relies on the cells being packed; a null
    // item writes an empty path.
    buffer.WriteU32(m_Count);
    for (uint32_t i = 0; i < m_Count; ++i)
        buffer.WriteFixedString(
            mv::core::CFixedString(m_Cells[i].object ? m_Cells[i].object->GetFullName().c_str() : ""));
}

bool CInventoryPanel::Load(qe::CStateReader& reader, qe::CLevel* level)
{
    const uint32_t count = reader.ReadU32();
    // These failures return before Reset, so the current inventory is kept.
    if (reader.IsFailed() || count > kCellCount || !level)
        return false;
    Reset();
    for (uint32_t i = 0; i < count; ++i)
    {
        const mv::core::CFixedString path = reader.ReadFixedString();
        // Any unreadable or unresolved path empties the inventory and fails the load.
        qe::CSceneObject* object = reader.IsFailed() ? nullptr : level->FindObjectByPath(path.CStr());
        if (!object)
        {
            Reset();
            return false;
        }
        m_Cells[i].object = object;
        // Missing pictures are not reported during a load.
        m_Cells[i].picture = PictureOf(object, false);
        m_Count = i + 1;
    }
    return true;
}

} // namespace game
