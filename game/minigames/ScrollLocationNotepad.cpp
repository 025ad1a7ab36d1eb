/*
 * Turns the pages of a note made of clip objects. Init collects the pages, the arrow areas and the
 * arrow images. Activate returns to the first page. OnMouseMove records the pointer that Update
 * uses for the hand cursor, and OnMouseDown adds ArrowAt's -1 or +1 to m_CurrentPage, after which
 * RefreshPages updates which pages and arrows are hidden.
 */
#include "game/minigames/ScrollLocationNotepad.h"

#include "graphics/CursorManager.h"
#include "quest/AreaObject.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"

#include <string>

namespace game
{

namespace
{
constexpr int32_t kHandCursor = 101;

void SetHidden(qe::CSceneObject* object, bool hidden)
{
    if (!object)
        return;
    if (hidden)
        object->AddFlags(qe::kObjectHidden);
    else
        object->RemoveFlags(qe::kObjectHidden);
}
} // namespace

void ScrollLocationNotepad::Init()
{
    m_HintObject = nullptr;
    m_Pages.clear();
    qe::CScene* scene = GetScene();
    // Pages must be numbered without gaps: with note_1, note_2 and note_4, only two pages are
    // kept. A missing scene gives no pages at all.
    for (int n = 1; scene; ++n)
    {
        qe::CSceneObject* page = scene->FindObject(("note_" + std::to_string(n)).c_str());
        if (!page || page->GetType() != qe::kTypeClip)
            break;
        m_Pages.push_back(page);
    }
    m_LeftArea = GetArea("area_to_the_left");
    m_RightArea = GetArea("area_to_the_right");
    m_LeftArrow = GetImage("page_left");
    m_RightArrow = GetImage("page_right");
    RefreshPages();
}

void ScrollLocationNotepad::Solve()
{
    // A second Solve is ignored, so Complete runs at most once.
    if (m_Done)
        return;
    m_Done = true;
    Complete();
}

void ScrollLocationNotepad::Activate(qe::CSceneView* view)
{
    CMinigame::Activate(view);
    m_CurrentPage = 0;
    for (size_t i = 0; i < m_Pages.size(); ++i)
        SetHidden(m_Pages[i], i != 0);
    RefreshPages();
}

void ScrollLocationNotepad::Update()
{
    if (ArrowAt(m_Mouse) != 0)
        mv::gui::CCursorManager::Instance().SetCursor(kHandCursor);
}

bool ScrollLocationNotepad::OnMouseDown(const mv::core::CPoint& point)
{
    const int turn = ArrowAt(point);
    if (turn != 0)
    {
        m_CurrentPage += turn;
        PlaySound("locations_paper");
        RefreshPages();
    }
    return false;
}

bool ScrollLocationNotepad::OnMouseMove(const mv::core::CPoint& point)
{
    m_Mouse = point;
    return false;
}

int ScrollLocationNotepad::ArrowAt(const mv::core::CPoint& point) const
{
    if (!m_View)
        return 0;
    const mv::core::CPoint scenePoint = ToScene(point);
    if (m_CurrentPage > 0 && m_LeftArea && m_LeftArea->HitTest(scenePoint))
        return -1;
    // The left area is tested first and is skipped on page 0. On the last page, for example page 2
    // of 3, the right area gives nothing.
    if (m_CurrentPage >= GetPageCount() - 1)
        return 0;
    return m_RightArea && m_RightArea->HitTest(scenePoint) ? 1 : 0;
}

void ScrollLocationNotepad::RefreshPages()
{
    for (size_t i = 1; i < m_Pages.size(); ++i)
        SetHidden(m_Pages[i], true);
    // The bound check keeps an empty page list from being indexed.
    if (m_CurrentPage < GetPageCount())
        SetHidden(m_Pages[m_CurrentPage], false);
    SetHidden(m_LeftArrow, m_CurrentPage <= 0);
    // With one page, 0 >= 0 hides the right arrow. With no pages the limit is -1, so the arrow
    // stays hidden too.
    SetHidden(m_RightArrow, m_CurrentPage >= GetPageCount() - 1);
}

} // namespace game
