/*
 * Keeps up to 70 note ids in signed-byte slots, with -1 for an empty slot, and shows one note at a
 * time as a centred clip. The clip sits over a background, two ivy images, page corners, a close
 * button and page numbers. AddNote fills the first empty slot and makes it the page shown on the
 * next Open. Moves decide which corner is shown and clicks act on that decision, so a click pages
 * only as far as the last move allowed. Open pushes no HUD state while Close pops one; both also
 * pause or resume synced sounds and step the tutorial at steps 0 and 1.
 */
#include "game/shell/hud/NotepadPanel.h"

#include "anim/Clip.h"
#include "core/Color.h"
#include "core/FixedString.h"
#include "core/Log.h"
#include "core/MessageBox.h"
#include "core/Point.h"
#include "core/StringTable.h"
#include "game/shell/GameWindow.h"
#include "game/shell/hud/HudHelpers.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"

#include <cstdlib>
#include <string>

namespace game
{

namespace
{

constexpr int kCloseText = 272;
// Slot 69, the last one; AddNote overwrites it once all the others are full.
constexpr int kLastSlot = CNotepadPanel::kSlots - 1;
constexpr int kPageTop = 30;
constexpr int kPageBottom = 740;
constexpr int kCornerLeftMinX = 200;
constexpr int kCornerRightMaxX = 1200;
// Clicks at this height or below close the notepad.
constexpr int kBottomStrip = 701;
constexpr int32_t kDefaultCursor = 4;

const mv::graphics::CTexture* FindIvy(const char* name)
{
    const mv::graphics::CTexture* texture = hud::FindTexture(name);
    if (!texture)
        mv::diag::ShowMessageBoxF("Error", "Can't load texture %s.", name);
    return texture;
}

} // namespace

// Notes are kept as signed bytes: -1 marks an empty slot.
bool CNotepadPanel::IsNoteId(int id)
{
    return id >= 0 && id <= 127;
}

int CNotepadPanel::NoteIdOf(const char* text)
{
    // std::atoi reads the leading decimal number: "12 ..." gives 12, "-3" gives -3 (which IsNoteId
    // refuses), and text with no number gives 0.
    return text ? std::atoi(text) : 0;
}

CNotepadPanel::CNotepadPanel()
    : m_IvyLeftPosition(190.0f, 0.0f), m_CornerLeftPosition(266.0f, 435.0f),
      m_CornerRightPosition(964.0f, 40.0f), m_PageNumberPositions{{510.0f, 636.0f}, {900.0f, 636.0f}}
{
    m_Background = hud::FindTextureOrReport("gui_orin_notepad_back");
    m_PageFont = hud::FindFontOrReport("font_17_script_blue");
    m_IvyLeft = FindIvy("gui_orin_notepad_ivy_left");
    m_IvyRight = FindIvy("gui_orin_notepad_ivy_right");
    const float ivyHeight = m_IvyRight ? float(m_IvyRight->GetHeight()) : 0.0f;
    // Bottom-aligned: an ivy 300 high with a design height of 768 sits at y 468.
    m_IvyRightPosition = mv::core::CPointF(1018.0f, float(hud::GetDesignHeight()) - ivyHeight);
    m_CornerLeft = hud::FindTexture("gui_orin_notepad_corner_left");
    m_CornerRight = hud::FindTexture("gui_orin_notepad_corner_right");
    // Marks every slot empty, so AddNote starts at slot 0.
    for (int8_t& note : m_Notes)
        note = -1;
    m_CloseButton.texture = hud::FindTextureOrReport("windows_button");
    m_CloseButton.font = hud::FindFontOrReport("font_14");
    m_CloseButton.caption = mv::core::StringTable::Instance().GetString(kCloseText);
    PlaceCloseButton();
}

CNotepadPanel::~CNotepadPanel() = default;

void CNotepadPanel::PlaceCloseButton()
{
    // One frame wide, flush with the top right corner of the design area.
    const int width = m_CloseButton.GetFrameWidth();
    m_CloseButton.rect =
        mv::core::CRect(hud::GetDesignWidth() - width, 0, width, m_CloseButton.GetFrameHeight());
}

void CNotepadPanel::AddNote(const char* text)
{
    const int id = NoteIdOf(text);
    if (!IsNoteId(id))
    {
        mv::core::CLog::Instance().Write("game", 2, "Note %d not added: note ids run from 0 to 127.", id);
        return;
    }
    if (CGameWindow* window = hud::GetWindow())
        window->GetHud().GetNewsButton()->SetHasNews(true);
    // Slot 69 is the fallback, so with all other slots full the newest note replaces whatever is
    // there; with slots 0 to 2 filled, the loop picks slot 3.
    m_Page = kLastSlot;
    for (int slot = 0; slot < kLastSlot; ++slot)
    {
        if (m_Notes[slot] == -1)
        {
            m_Page = static_cast<int8_t>(slot);
            break;
        }
    }
    hud::PlaySound("gui_notepad_add");
    m_Notes[m_Page] = static_cast<int8_t>(id);
}

void CNotepadPanel::Open()
{
    // Reset so that a pressed look left from the last close does not carry over.
    m_CloseButton.state = CStateButton::StateNormal;
    m_Open = true;
    hud::PlaySound("gui_notepad_open_close");
    // A page of -1 means no note has been added or loaded, so nothing is shown.
    if (m_Page >= 0)
        ShowNote();
    CGameWindow* window = hud::GetWindow();
    if (!window)
        return;
    window->PauseSyncedSounds();
    if (window->GetTutorialStep() != 0)
        return;
    if (!m_TutorialArrow)
        m_TutorialArrow = std::make_unique<mv::misc::anim::CClip>();
    hud::StartClip(*m_TutorialArrow, "tutorial_arrow");
    const mv::core::CPointF size = m_TutorialArrow->GetRectSize();
    // The arrow sits near the top right, 50 units left of the edge and one clip height down.
    m_TutorialArrow->SetPosition(mv::core::CPointF(float(hud::GetDesignWidth()) - size.x - 50.0f, size.y));
    window->ShowNextTutorial();
}

void CNotepadPanel::Close()
{
    CGameWindow* window = hud::GetWindow();
    // Pops the state that the news button pushed when it opened the notepad.
    if (window)
        window->GetHud().PopState();
    m_Open = false;
    hud::PlaySound("gui_notepad_open_close");
    m_NoteClip.reset();
    m_TutorialArrow.reset();
    if (!window)
        return;
    window->ResumeSyncedSounds();
    if (window->GetTutorialStep() == 1)
        window->ShowNextTutorial();
}

// The note of the page, centred on the screen and played from its start.
void CNotepadPanel::ShowNote()
{
    m_NoteClip = std::make_unique<mv::misc::anim::CClip>();
    // The int8 id goes through std::to_string as an integer: id 12 loads "note_12".
    const std::string name = "note_" + std::to_string(m_Notes[m_Page]);
    hud::StartClip(*m_NoteClip, name.c_str());
    m_NoteClip->SetPosition(
        mv::core::CPointF(float(hud::GetDesignWidth()) / 2.0f, float(hud::GetDesignHeight()) / 2.0f));
}

void CNotepadPanel::Update()
{
    if (!m_Open)
        return;
    if (m_NoteClip)
        m_NoteClip->Update();
    if (m_TutorialArrow)
        m_TutorialArrow->Update();
    if (m_CloseButton.state == CStateButton::StateHovered)
        hud::SetCursor(hud::kHandCursor);
}

bool CNotepadPanel::OnMouseMove(const mv::core::CPoint& point)
{
    if (!m_Open)
        return false;
    // Both corners are cleared on every move and shown again only where the pointer still stands.
    // On page 0 the left corner never shows, and the right one needs a note in the next slot.
    m_CornerLeftShown = false;
    m_CornerRightShown = false;
    if (point.y > kPageTop && point.y < kPageBottom)
    {
        if (point.x < hud::GetDesignWidth() / 2)
            m_CornerLeftShown = point.x > kCornerLeftMinX && m_Page > 0 && m_Notes[m_Page - 1] != -1;
        else
            m_CornerRightShown =
                point.x < kCornerRightMaxX && m_Page < kLastSlot && m_Notes[m_Page + 1] != -1;
    }
    if (m_CloseButton.rect.Contains(point.x, point.y))
        m_CloseButton.state = CStateButton::StateHovered;
    else
    {
        m_CloseButton.state = CStateButton::StateNormal;
        if (point.y > 700)
            hud::SetCursor(kDefaultCursor);
    }
    // Returns true whenever the notepad is open, so the notepad takes every move.
    return true;
}

bool CNotepadPanel::OnMouseDown(const mv::core::CPoint& point)
{
    if (!m_Open)
        return false;
    if (m_CloseButton.rect.Contains(point.x, point.y))
    {
        m_CloseButton.state = CStateButton::StatePressed;
        Close();
    }
    else if (point.y >= kBottomStrip)
        Close();
    else if (m_CornerLeftShown || m_CornerRightShown)
    {
        // Uses the corner flags from the last move: a left corner moves back one slot, a right one
        // moves forward, and the note restarts.
        m_Page = static_cast<int8_t>(m_Page + (m_CornerLeftShown ? -1 : 1));
        ShowNote();
        hud::PlaySound("gui_notepad_scroll");
    }
    return true;
}

void CNotepadPanel::Render(mv::graphics::CRenderer& renderer)
{
    if (!m_Open)
        return;
    // Centres the reference-width art: with a design 200 wider than the reference, every image
    // moves 100 to the right.
    const float dx = float(hud::GetDesignWidth() - hud::kReferenceWidth) * 0.5f;
    const mv::core::CColor white;
    renderer.DrawImageAt(m_Background, dx, 0.0f, 0, white);
    // The ivy creeps over the pages; a note lies on them, over the ivy, its frame whole.
    renderer.DrawImageAt(m_IvyLeft, m_IvyLeftPosition.x + dx, m_IvyLeftPosition.y, 0, white);
    renderer.DrawImageAt(m_IvyRight, m_IvyRightPosition.x + dx, m_IvyRightPosition.y, 0, white);
    if (m_NoteClip)
        m_NoteClip->Draw(renderer);
    if (m_CornerLeftShown)
        renderer.DrawImageAt(m_CornerLeft, m_CornerLeftPosition.x + dx, m_CornerLeftPosition.y, 0, white);
    if (m_CornerRightShown)
        renderer.DrawImageAt(m_CornerRight, m_CornerRightPosition.x + dx, m_CornerRightPosition.y, 0, white);
    // Placed again each frame so the button follows the current design width.
    PlaceCloseButton();
    m_CloseButton.Render(renderer);
    if (m_TutorialArrow)
        m_TutorialArrow->Draw(renderer);
    if (m_Page >= 0)
        RenderPageNumbers(renderer, dx);
}

void CNotepadPanel::RenderPageNumbers(mv::graphics::CRenderer& renderer, float dx)
{
    const mv::core::CColor ink(200, 0, 0, 0);
    for (int side = 0; side < 2; ++side)
    {
        const std::u16string text = GetPageNumber(side);
        const mv::core::CPointF& at = m_PageNumberPositions[side];
        renderer.DrawTextAlignedString(m_PageFont, text, at.x + dx, at.y, 0, 0, 0.0f, &ink, nullptr);
    }
}

std::u16string CNotepadPanel::GetPageNumber(int side) const
{
    // Page 0 prints "- 1 -" and "- 2 -"; with no page, both sides are empty.
    return m_Page < 0 ? std::u16string() : hud::FormatNumber(u"- %d -", 2 * m_Page + 1 + side);
}

void CNotepadPanel::Save(qe::CStateBuffer& buffer) const
{
    // A page of -1 is written as the byte 255.
    buffer.WriteU8(static_cast<uint8_t>(m_Page));
    buffer.WriteBlob(m_Notes, kSlots);
}

bool CNotepadPanel::Load(qe::CStateReader& reader)
{
    // Converted back to signed, so 255 reads as -1 again.
    const int8_t page = static_cast<int8_t>(reader.ReadU8());
    const std::vector<uint8_t> notes = reader.ReadBlob();
    if (reader.IsFailed() || page < -1 || page > kLastSlot || notes.size() != kSlots)
    {
        mv::core::CLog::Instance().Write("game", 2, "Notepad state refused: page %d, %zu note slots.", page,
                                         notes.size());
        return false;
    }
    for (uint8_t note : notes)
    {
        // Bytes 128 to 254 turn negative and are refused; 255 is the empty mark.
        const int8_t id = static_cast<int8_t>(note);
        if (id != -1 && !IsNoteId(id))
        {
            mv::core::CLog::Instance().Write("game", 2, "Notepad state refused: note id %u is above 127.",
                                             note);
            return false;
        }
    }
    // State changes only after every check has passed, so a refused save leaves the notepad as it
    // was.
    m_Page = page;
    for (int slot = 0; slot < kSlots; ++slot)
        m_Notes[slot] = static_cast<int8_t>(notes[slot]);
    return true;
}

} // namespace game
