#pragma once

#include "core/PointF.h"
#include "game/shell/hud/StateButton.h"

#include <cstdint>
#include <memory>
#include <string>

namespace mv::core
{
class CPoint;
}
namespace mv::graphics
{
class CFont;
class CRenderer;
class CTexture;
} // namespace mv::graphics
namespace mv::misc::anim
{
class CClip;
}
namespace qe
{
class CStateBuffer;
class CStateReader;
} // namespace qe

namespace game
{

// The hero's notepad: the notes the story adds, one clip "note_<id>" each, shown one at a time over
// the notepad's background and paged by the corners. While it is open the HUD is in its notepad
// state and the notepad takes every click and move.
class CNotepadPanel
{
public:
    static constexpr int kSlots = 70;
    static constexpr uint32_t kSaveSize = 71;

    // Whether a save can keep the note: each slot is one signed byte.
    static bool IsNoteId(int id);
    // The note an add_note's text names: the decimal number at its start, 0 when there is none.
    static int NoteIdOf(const char* text);

    CNotepadPanel();
    ~CNotepadPanel();
    CNotepadPanel(const CNotepadPanel&) = delete;
    CNotepadPanel& operator=(const CNotepadPanel&) = delete;

    // Stores the number at the start of the text as the newest note and shows it on the next open.
    void AddNote(const char* text);
    void Open();
    void Close();
    bool IsOpen() const { return m_Open; }

    void Update();
    void Render(mv::graphics::CRenderer& renderer);
    bool OnMouseDown(const mv::core::CPoint& point);
    bool OnMouseMove(const mv::core::CPoint& point);

    int8_t GetPage() const { return m_Page; }
    // The note shown while the notepad is open; none while it is closed or empty.
    const mv::misc::anim::CClip* GetNoteClip() const { return m_NoteClip.get(); }
    int8_t GetNote(int slot) const { return m_Notes[slot]; }
    bool IsCornerLeftShown() const { return m_CornerLeftShown; }
    bool IsCornerRightShown() const { return m_CornerRightShown; }
    const CStateButton& GetCloseButton() const { return m_CloseButton; }
    // The number printed on the left (0) or right (1) page: "- 5 -" and "- 6 -" on the third note.
    std::u16string GetPageNumber(int side) const;

    uint32_t GetSaveSize() const { return kSaveSize; }
    void Save(qe::CStateBuffer& buffer) const;
    // Fails on a page outside -1..69, a note block that is not 70 bytes or a note id above 127.
    bool Load(qe::CStateReader& reader);

private:
    void ShowNote();
    void PlaceCloseButton();
    void RenderPageNumbers(mv::graphics::CRenderer& renderer, float dx);

    const mv::graphics::CTexture* m_Background = nullptr;
    const mv::graphics::CFont* m_PageFont = nullptr;
    const mv::graphics::CTexture* m_IvyLeft = nullptr;
    const mv::graphics::CTexture* m_IvyRight = nullptr;
    mv::core::CPointF m_IvyLeftPosition;
    mv::core::CPointF m_IvyRightPosition;
    std::unique_ptr<mv::misc::anim::CClip> m_NoteClip;
    std::unique_ptr<mv::misc::anim::CClip> m_TutorialArrow;
    mv::core::CPointF m_CornerLeftPosition;
    mv::core::CPointF m_CornerRightPosition;
    const mv::graphics::CTexture* m_CornerLeft = nullptr;
    const mv::graphics::CTexture* m_CornerRight = nullptr;
    bool m_CornerLeftShown = false;
    bool m_CornerRightShown = false;
    mv::core::CPointF m_PageNumberPositions[2];
    bool m_Open = false;
    int8_t m_Page = -1;
    int8_t m_Notes[kSlots];
    CStateButton m_CloseButton;
};

} // namespace game
