/*
 * Keeps the travel map: pages of places built from kMapPlaces, with the visited places, the page
 * and place the player stands at, and the page being shown. OnSceneOpened and FollowLevel move the
 * player's position. The button opens the map, and a press on a reachable place closes it, marks
 * that place as the target, and Close then opens the place's scene, mounting a different pack for
 * pages 1 and 2 when needed. Quest markers come from the hint actions of scenes and of the carried
 * items, and symbol icons come from counts read from "properties/symbols.xml". Save and Load keep
 * the visited bits and the symbol counts.
 */
#include "game/shell/hud/MapPanel.h"

#include "anim/Clip.h"
#include "core/Color.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/SettingsGroup.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/SceneStack.h"
#include "game/shell/hud/HudHelpers.h"
#include "game/shell/hud/InventoryPanel.h"
#include "game/shell/hud/MapPlaces.h"
#include "graphics/CursorManager.h"
#include "graphics/Renderer.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"

#include <cstring>
#include <string>

namespace game
{

namespace
{

using mv::core::CPoint;
using mv::core::CRect;

// Page 5, place 2 is the poker room; it has a lit scene and a dark scene.
constexpr uint32_t kPokerPage = 5;
constexpr uint32_t kPokerMediumPlace = 2;
// Scene-object flag that IsPokerRoomDark tests on the corridor's light.
constexpr uint16_t kObjectHidden = 2;
// Index of the profile counter that counts map openings.
constexpr int kMapOpenings = 4;
// Value stored in m_QuestMarkers for a place with a quest; -1 means no marker.
constexpr int32_t kQuestMarker = 0;
// Capacity of the array given to GetExitMiniscenes.
constexpr int kMaxExitMiniscenes = 15;
constexpr uint32_t kMinisceneFlag = 2;
// The arrow areas are in map coordinates, so they are tested against points shifted by GetShift.
const CRect kLeftArrow(347, 12, 120, 52);
const CRect kRightArrow(890, 9, 116, 72);
// Subtracted from a place's trail or quest point to get the corner where the marker image is
// drawn.
const CPoint kTrailOffset(68, 63);
const CPoint kQuestOffset(60, 67);

bool Contains(const CRect& rect, const CPoint& point)
{
    return rect.Contains(point.x, point.y);
}

// How far the map, laid out 1366 wide, is shifted left to show centred.
int GetShift()
{
    // For a 1024-wide design, the shift is (1366 − 1024) / 2 = 171, so a press at x 200 is x 371
    // on the map.
    return (hud::kReferenceWidth - hud::GetDesignWidth()) / 2;
}

mv::core::CPointF ScreenCentre()
{
    return mv::core::CPointF(float(hud::GetDesignWidth()) / 2.0f, float(hud::GetDesignHeight()) / 2.0f);
}

void Prepare(std::unique_ptr<mv::misc::anim::CClip>& clip, const char* name, const mv::core::CPointF& at)
{
    // The clip is created on first use, and again after DeleteClips has reset it. It is then
    // restarted by name and moved to its place.
    if (!clip)
        clip = std::make_unique<mv::misc::anim::CClip>();
    hud::StartClip(*clip, name);
    clip->SetPosition(at);
}

void DrawClip(const std::unique_ptr<mv::misc::anim::CClip>& clip, mv::graphics::CRenderer& renderer)
{
    if (clip)
        clip->Draw(renderer);
}

void UpdateClip(const std::unique_ptr<mv::misc::anim::CClip>& clip)
{
    if (clip)
        clip->Update();
}

qe::CLevel* GetLevel()
{
    CGameWindow* window = hud::GetWindow();
    return window ? window->GetLevel() : nullptr;
}

// The poker room is dark while the corridor's light is off.
bool IsPokerRoomDark()
{
    qe::CLevel* level = GetLevel();
    qe::CScene* corridor = level ? level->FindScene("POKER_CORRIDOR") : nullptr;
    qe::CSceneObject* light = corridor ? corridor->FindObject("light_on") : nullptr;
    return light && light->HasFlags(kObjectHidden);
}

bool IsPokerMedium(uint32_t page, uint32_t place)
{
    return page == kPokerPage && place == kPokerMediumPlace;
}

bool HasItemAction(const qe::CScene& scene, const std::vector<std::string>& items)
{
    for (const std::string& item : items)
    {
        if (scene.FindHintAction(item.c_str(), true))
            return true;
    }
    return false;
}

// An action needing no item in the scene whose target is no way out.
bool HasFreeActionOffTheWay(const qe::CScene& scene)
{
    const qe::CSceneObject* target = scene.FindHintAction("", true);
    return target && !std::strstr(target->GetId(), "_way");
}

} // namespace

CMapPanel::CMapPanel()
{
    for (int32_t& marker : m_QuestMarkers)
        marker = -1;
    BuildPlaces();
    ReadSymbols();
}

CMapPanel::~CMapPanel() = default;

void CMapPanel::BuildPlaces()
{
    for (const SMapPlaceLayout& layout : kMapPlaces)
    {
        CMapPage& page = m_Pages[layout.page];
        // Places are appended to their page in table order, so a place's index is its rank among
        // that page's entries in kMapPlaces. Both Save and Load depend on that order.
        CMapPlace& place = page.places[page.placeCount++];
        place.name = mv::core::CFixedString(layout.name);
        place.trailPoint = CPoint(layout.trail[0], layout.trail[1]);
        place.questPoint = CPoint(layout.quest[0], layout.quest[1]);
        place.symbolPoint = CPoint(layout.symbol[0], layout.symbol[1]);
    }
    // The first place of the first page starts visited, so the map has a reachable place before
    // any scene is opened.
    m_Pages[0].places[0].visited = true;
}

bool CMapPanel::FindPlace(const char* name, uint32_t& page, uint32_t& place) const
{
    // First match by exact name. When nothing matches, the outputs hold no valid place and must
    // not be used.
    for (page = 0; page < kPageCount; ++page)
    {
        for (place = 0; place < m_Pages[page].placeCount; ++place)
        {
            if (std::strcmp(m_Pages[page].places[place].name.CStr(), name) == 0)
                return true;
        }
    }
    return false;
}

void CMapPanel::ReadSymbols()
{
    mv::core::CSettings root;
    // Without the file, no symbols are known and every place keeps its default count.
    if (!root.LoadXml("properties/symbols.xml"))
        return;
    const mv::core::SettingsGroupPtr places = root.GetFirstChildOrEmpty();
    for (mv::core::SettingsGroupPtr element = places->GetFirstChild(); element;
         element = element->GetNextSibling())
    {
        const std::string id = element->GetAttribute("id");
        uint32_t page = 0;
        uint32_t place = 0;
        // Elements whose id names no map place are skipped.
        if (!FindPlace(id.c_str(), page, place))
            continue;
        // Each child element is one symbol to find, counted into symbolsLeft. "LIFT" counts one
        // fewer, so with three symbols its icon shows until two of them are taken.
        int32_t count = id == "LIFT" ? -1 : 0;
        for (mv::core::SettingsGroupPtr symbol = element->GetFirstChild(); symbol;
             symbol = symbol->GetNextSibling())
        {
            ++count;
            // The symbol's id is the scene name that OnSpecialObjectTaken matches.
            m_Symbols.push_back({page, place, mv::core::CFixedString(symbol->GetAttribute("id").c_str())});
        }
        m_Pages[page].places[place].symbolsLeft = count;
    }
}

void CMapPanel::Init(CSceneStack* sceneStack, CInventoryPanel* inventory)
{
    m_SceneStack = sceneStack;
    m_Inventory = inventory;
}

// --- Where the player is ---

void CMapPanel::OnSceneOpened(const char* sceneName)
{
    // Both poker scene names map to the poker place directly, without a lookup.
    uint32_t page = kPokerPage;
    uint32_t place = kPokerMediumPlace;
    const bool poker =
        std::strcmp(sceneName, "POKER_MEDIUM_DARK") == 0 || std::strcmp(sceneName, "POKER_MEDIUM") == 0;
    if (!poker && !FindPlace(sceneName, page, place))
        return;
    // The shown page follows the player, so the map opens on the page where the player stands. An
    // unknown scene name changes nothing.
    m_Pages[page].places[place].visited = true;
    m_CurrentPlace = place;
    m_CurrentPage = page;
    m_ShownPage = page;
}

void CMapPanel::OnSpecialObjectTaken(const char* sceneName)
{
    for (const CMapSymbol& symbol : m_Symbols)
    {
        if (std::strcmp(symbol.sceneName.CStr(), sceneName) == 0)
        {
            // Only the first symbol with that scene name is counted down, once per call. The count
            // can go below zero; icons only need it to be at least 1.
            --m_Pages[symbol.page].places[symbol.place].symbolsLeft;
            return;
        }
    }
}

// A scene that is no place (a room behind the workshop's hall, a close-up) leaves the player where
// the map last saw them. When that place lies in another level (a level begun from its middle),
// the player stands at the level's own place instead: its start scene's, else its first on the map.
void CMapPanel::FollowLevel()
{
    const qe::CLevel* level = GetLevel();
    // Nothing changes while the current place belongs to the running level.
    if (!level || IsInLevel(m_CurrentPage, m_CurrentPlace))
        return;
    uint32_t page = 0;
    uint32_t place = 0;
    const qe::CScene* start = level->GetStartScene();
    if (!(start && FindPlace(start->GetName().CStr(), page, place)) && !FindLevelPlace(page, place))
        return;
    m_Pages[page].places[place].visited = true;
    m_CurrentPage = page;
    m_CurrentPlace = place;
    m_ShownPage = page;
}

bool CMapPanel::FindLevelPlace(uint32_t& page, uint32_t& place) const
{
    for (page = 0; page < kPageCount; ++page)
    {
        for (place = 0; place < m_Pages[page].placeCount; ++place)
        {
            if (IsInLevel(page, place))
                return true;
        }
    }
    return false;
}

bool CMapPanel::IsInLevel(uint32_t page, uint32_t place) const
{
    const qe::CLevel* level = GetLevel();
    // A place belongs to the level when the level has a scene with the place's name.
    return level && level->FindScene(m_Pages[page].places[place].name.CStr()) != nullptr;
}

// Places of the levels played before stay visited on their pages, but only the level played now
// can be travelled in.
bool CMapPanel::IsReachable(uint32_t page, uint32_t place) const
{
    return m_Pages[page].places[place].visited && IsInLevel(page, place);
}

// --- Opening and closing ---

void CMapPanel::Open()
{
    const int width = hud::GetDesignWidth();
    const int height = hud::GetDesignHeight();
    const mv::core::CPointF centre = ScreenCentre();
    Prepare(m_Background, "map_back", centre);
    // The button is drawn in map coordinates, so it is moved left by the same shift as the
    // markers.
    Prepare(m_Button, "map_btn", mv::core::CPointF(float(width / 2 - GetShift()), float(height / 2)));
    Prepare(m_ArrowRight, "map_btn_right", centre);
    Prepare(m_ArrowLeft, "map_btn_left", centre);
    // Parked off screen; RenderMarkers moves it to each place before drawing it.
    Prepare(m_SymbolIcon, "map_simbol", mv::core::CPointF(2000.0f, 2000.0f));
    m_TrailMarker = hud::FindTexture("gui_orin_map_sled");
    m_QuestMarker = hud::FindTexture("gui_orin_map_quest");
    // The top scene is recorded before FollowLevel, so FollowLevel sees the newest place.
    if (m_SceneStack && m_SceneStack->GetTopView().GetScene())
        OnSceneOpened(m_SceneStack->GetTopView().GetScene()->GetName().CStr());
    FollowLevel();
    m_Target = -1;
    hud::PlaySound("gui_map_open");
    const int32_t step = hud::GetTutorialStep();
    CProfileSettings* profile = hud::GetProfile();
    // Openings are counted only when no tutorial is running.
    if (step < 0 && profile)
        ++profile->counters[kMapOpenings];
    // In tutorial step 2, an arrow is placed 50 px in from the top-right corner and the tutorial
    // moves on.
    if (step == 2)
    {
        Prepare(m_TutorialArrow, "tutorial_arrow", mv::core::CPointF());
        const mv::core::CPointF size = m_TutorialArrow->GetRectSize();
        hud::PlaceClipCorner(*m_TutorialArrow,
                             mv::core::CPointF(float(width) - size.x - 50.0f, size.y + 50.0f));
        hud::GetWindow()->ShowNextTutorial();
    }
    ShowPage();
}

void CMapPanel::CloseWithoutTravel()
{
    if (!m_Open)
        return;
    // With no target, Close opens no scene.
    m_Target = -1;
    CloseFromPress();
}

void CMapPanel::CloseFromPress()
{
    // Removes the map state that OnClosedMapPress pushed. m_Open is cleared before Close so the
    // map stops drawing and taking input.
    if (CGameWindow* window = hud::GetWindow())
        window->GetHud().PopState();
    m_Open = false;
    Close();
}

void CMapPanel::Close()
{
    DeleteClips();
    hud::PlaySound("gui_map_open");
    CGameWindow* window = hud::GetWindow();
    if (window && window->GetTutorialStep() == 3)
        window->ShowNextTutorial();
    if (m_Target < 0)
        return;
    const uint32_t target = static_cast<uint32_t>(m_Target);
    m_Target = -1;
    // Page 1 places below 6 need stream 10; the other page-1 places and all of page 2 need stream
    // 11. For example, page 1 place 7 chooses 11.
    if (m_ShownPage == 1 || m_ShownPage == 2)
        ChooseStreamPack(m_ShownPage == 1 && target < 6 ? 10 : 11);
    m_CurrentPlace = target;
    m_CurrentPage = m_ShownPage;
    if (window)
        window->StopSyncedSounds();
    // The poker place opens the dark scene while the corridor's light is hidden.
    const bool dark = IsPokerMedium(m_CurrentPage, m_CurrentPlace) && IsPokerRoomDark();
    if (m_SceneStack)
        m_SceneStack->OpenScene(dark ? "POKER_MEDIUM_DARK"
                                     : m_Pages[m_CurrentPage].places[target].name.CStr());
}

// The scenes of pages 1 and 2 come in two packs; the profile's stream says which is mounted.
void CMapPanel::ChooseStreamPack(uint16_t stream)
{
    CProfileSettings* profile = hud::GetProfile();
    if (!profile || profile->stream == stream)
        return;
    // Stream 10 wants "game4v1.pack" in place of "game4v2.pack", and stream 11 the reverse.
    const char* other = stream == 10 ? "game4v2.pack" : "game4v1.pack";
    const char* wanted = stream == 10 ? "game4v1.pack" : "game4v2.pack";
    mv::core::CFileSystem& files = mv::core::CFileSystem::Instance();
    // Nothing is swapped, and the profile keeps its stream, unless the other pack is currently
    // mounted.
    if (!files.IsPackMounted(other))
        return;
    files.UnmountPack(other);
    files.MountPack(wanted);
    profile->stream = stream;
}

void CMapPanel::DeleteClips()
{
    // Frees every clip of the open map; the marker textures are kept.
    for (auto* clip : {&m_Background, &m_Button, &m_ArrowRight, &m_ArrowLeft, &m_SymbolIcon, &m_Picture,
                       &m_Rope, &m_TutorialArrow})
        clip->reset();
}

// --- The page shown ---

void CMapPanel::ShowPage()
{
    const std::string number = std::to_string(m_ShownPage + 1);
    // The page's clips are named from 1, so page 0 uses "map_1" and "map_verevka_1".
    Prepare(m_Picture, ("map_" + number).c_str(), ScreenCentre());
    Prepare(m_Rope, ("map_verevka_" + number).c_str(), ScreenCentre());
    const CMapPage& page = m_Pages[m_ShownPage];
    for (uint32_t i = 0; i < page.placeCount; ++i)
    {
        if (mv::misc::anim::CClipObject* object = m_Picture->FindObject(page.places[i].name.CStr()))
            object->SetVisible(IsReachable(m_ShownPage, i));
    }
    if (m_ShownPage == kPokerPage)
    {
        const bool dark = IsPokerRoomDark();
        const bool visited = IsReachable(m_ShownPage, kPokerMediumPlace);
        // Exactly one of the poker room's two pictures shows, chosen by the corridor's light, and
        // only once the room is reachable.
        if (mv::misc::anim::CClipObject* darkRoom = m_Picture->FindObject("POKER_MEDIUM_DARK"))
            darkRoom->SetVisible(dark && visited);
        if (mv::misc::anim::CClipObject* litRoom = m_Picture->FindObject("POKER_MEDIUM"))
            litRoom->SetVisible(!dark && visited);
    }
    UpdateQuestMarkers();
}

void CMapPanel::UpdateQuestMarkers()
{
    // All markers are cleared first, so with no level none are shown.
    for (int32_t& marker : m_QuestMarkers)
        marker = -1;
    qe::CLevel* level = GetLevel();
    if (!level)
        return;
    const CMapPage& page = m_Pages[m_ShownPage];
    for (uint32_t i = 0; i < page.placeCount; ++i)
    {
        if (!IsReachable(m_ShownPage, i))
            continue;
        const bool dark = IsPokerMedium(m_ShownPage, i) && IsPokerRoomDark();
        // For the dark poker room, the quest is looked up in the dark scene.
        const qe::CScene* scene = level->FindScene(dark ? "POKER_MEDIUM_DARK" : page.places[i].name.CStr());
        if (scene && HasQuest(*scene))
            m_QuestMarkers[i] = kQuestMarker;
    }
}

// The names the scripts know the inventory's items by.
std::vector<std::string> CMapPanel::GetItemNames() const
{
    std::vector<std::string> names;
    for (uint32_t cell = 0; m_Inventory && cell < m_Inventory->GetCount(); ++cell)
    {
        // Empty cells are skipped; with no inventory the list is empty.
        if (const qe::CSceneObject* item = m_Inventory->GetItem(cell))
            names.push_back(item->GetFullName());
    }
    return names;
}

// Something is left to do in the scene or close to it.
bool CMapPanel::HasQuest(const qe::CScene& scene) const
{
    // The scene has an action needing no item.
    if (scene.FindHintAction("", true))
        return true;
    const std::vector<std::string> items = GetItemNames();
    // The scene has an action for an item the player carries.
    if (HasItemAction(scene, items))
        return true;
    int distance = 0;
    const qe::CScene* nearest = scene.FindNearestSceneWithAction("", distance);
    // The nearest other scene with an action counts when this scene also passes FindHintAction
    // with false and that scene is a "hidden…" scene or a miniscene with a free action off the
    // way.
    if (nearest && nearest != &scene && scene.FindHintAction("", false))
    {
        if (std::strncmp(nearest->GetName().CStr(), "hidden", 6) == 0)
            return true;
        if (nearest->HasFlags(kMinisceneFlag) && HasFreeActionOffTheWay(*nearest))
            return true;
    }
    qe::CScene* miniscenes[kMaxExitMiniscenes];
    // At most kMaxExitMiniscenes exit miniscenes are checked, each for a free action off the way
    // or an item action.
    const int count = scene.GetExitMiniscenes(miniscenes, kMaxExitMiniscenes);
    for (int i = 0; i < count; ++i)
    {
        if (HasFreeActionOffTheWay(*miniscenes[i]) || HasItemAction(*miniscenes[i], items))
            return true;
    }
    return false;
}

int32_t CMapPanel::HitPlace(const CPoint& point) const
{
    if (!m_Picture)
        return -1;
    // The press is turned into the picture clip's own coordinates; unreachable places are never
    // hit, and the first hit in page order wins.
    const mv::core::CPointF local = hud::ToClipPoint(*m_Picture, mv::core::CPointF(point));
    const CMapPage& page = m_Pages[m_ShownPage];
    for (uint32_t i = 0; i < page.placeCount; ++i)
    {
        if (!IsReachable(m_ShownPage, i))
            continue;
        const mv::misc::anim::CClipObject* object = m_Picture->FindObject(page.places[i].name.CStr());
        if (object && object->HitTest(local))
            return static_cast<int32_t>(i);
    }
    return -1;
}

// A page an arrow may turn to holds a place the player can travel to; places visited in the levels
// before do not count.
bool CMapPanel::HasReachablePlace(uint32_t page) const
{
    for (uint32_t i = 0; i < m_Pages[page].placeCount; ++i)
    {
        if (IsReachable(page, i))
            return true;
    }
    return false;
}

bool CMapPanel::CanGoRight() const
{
    // Pages 3, 4 and 6 have no right arrow, and the next page must hold a reachable place. For
    // example, from page 1 the map turns to page 2 only when page 2 has a visited place of this
    // level.
    return m_ShownPage != 3 && m_ShownPage != 4 && m_ShownPage != 6 && m_ShownPage + 1 < kPageCount &&
           HasReachablePlace(m_ShownPage + 1);
}

bool CMapPanel::CanGoLeft() const
{
    // Only pages 2 and 6 turn left, to pages 1 and 5.
    return (m_ShownPage == 2 || m_ShownPage == 6) && HasReachablePlace(m_ShownPage - 1);
}

// --- Input ---

CRect CMapPanel::GetButtonArea() const
{
    // A 60-px square 80 px from the left at the bottom of the screen.
    return CRect(80, hud::GetDesignHeight() - 58, 60, 60);
}

CRect CMapPanel::GetCloseArea() const
{
    return CRect(hud::GetDesignWidth() - 90, 0, 90, 90);
}

bool CMapPanel::OnMouseDown(const CPoint& point)
{
    if (!m_Open)
        return OnClosedMapPress(point);
    // Places are hit-tested with the screen point, and the arrows with the map point.
    const CPoint mapPoint(point.x + GetShift(), point.y);
    const int32_t place = HitPlace(point);
    if (place >= 0)
    {
        // Pressing the place where the player already stands closes the map without travel,
        // because the target stays -1.
        if (uint32_t(place) != m_CurrentPlace || m_ShownPage != m_CurrentPage)
            m_Target = place;
        CloseFromPress();
        return true;
    }
    if (Contains(GetCloseArea(), point))
    {
        CloseFromPress();
        return true;
    }
    const bool left = Contains(kLeftArrow, mapPoint);
    if (!left && !Contains(kRightArrow, mapPoint))
        return false;
    // A press on an arrow that cannot turn still uses up the press.
    if (left ? CanGoLeft() : CanGoRight())
    {
        hud::PlaySound("gui_map_button");
        m_ShownPage = left ? m_ShownPage - 1 : m_ShownPage + 1;
        ShowPage();
    }
    return true;
}

bool CMapPanel::OnClosedMapPress(const CPoint& point)
{
    if (!Contains(GetButtonArea(), point))
        return false;
    const int32_t step = hud::GetTutorialStep();
    // While a tutorial runs, only step 2 may open the map; other steps swallow the press.
    if (step >= 0 && step != 2)
        return true;
    m_Open = true;
    mv::gui::CCursorManager& cursors = mv::gui::CCursorManager::Instance();
    cursors.SetLocked(false);
    Open();
    cursors.SetLocked(false);
    // CloseFromPress pops this state again.
    if (CGameWindow* window = hud::GetWindow())
        window->GetHud().PushState(CGameHud::StateMap);
    return true;
}

bool CMapPanel::OnMouseMove(const CPoint& point)
{
    if (!m_Open)
    {
        // While closed, only the button takes the pointer and shows the hand cursor.
        m_ButtonHovered = Contains(GetButtonArea(), point);
        if (m_ButtonHovered)
            hud::SetCursor(hud::kHandCursor);
        return m_ButtonHovered;
    }
    const CPoint mapPoint(point.x + GetShift(), point.y);
    if (HitPlace(point) >= 0 || Contains(GetCloseArea(), point))
    {
        hud::SetCursor(hud::kHandCursor);
        return true;
    }
    const bool left = Contains(kLeftArrow, mapPoint);
    if (!left && !Contains(kRightArrow, mapPoint))
        return false;
    // Over an arrow that cannot turn, the pointer is still claimed but keeps its cursor.
    if (left ? CanGoLeft() : CanGoRight())
        hud::SetCursor(hud::kHandCursor);
    return true;
}

// --- Frame ---

void CMapPanel::Update()
{
    if (!m_Open)
        return;
    // Only these clips animate; the rope, the arrows and the symbol icon are drawn as prepared.
    for (auto* clip : {&m_Background, &m_Picture, &m_Button, &m_TutorialArrow})
        UpdateClip(*clip);
}

void CMapPanel::Render(mv::graphics::CRenderer& renderer)
{
    if (!m_Open)
        return;
    DrawClip(m_Background, renderer);
    DrawClip(m_Picture, renderer);
    // Markers go above the page picture and below the rope.
    RenderMarkers(renderer);
    DrawClip(m_Rope, renderer);
    DrawClip(m_Button, renderer);
    DrawClip(m_TutorialArrow, renderer);
    if (CanGoRight())
        DrawClip(m_ArrowRight, renderer);
    if (CanGoLeft())
        DrawClip(m_ArrowLeft, renderer);
}

void CMapPanel::RenderMarkers(mv::graphics::CRenderer& renderer)
{
    const mv::core::CColor white;
    const float shift = float(GetShift());
    const CMapPage& page = m_Pages[m_ShownPage];
    // The trail marker shows only on the player's own page, and only for a valid place index.
    if (m_ShownPage == m_CurrentPage && m_CurrentPlace < page.placeCount)
    {
        const CPoint at = page.places[m_CurrentPlace].trailPoint - kTrailOffset;
        renderer.DrawImageAt(m_TrailMarker, float(at.x) - shift, float(at.y), 0, white);
    }
    for (uint32_t i = 0; i < page.placeCount; ++i)
    {
        const CMapPlace& place = page.places[i];
        if (!IsReachable(m_ShownPage, i))
            continue;
        if (m_QuestMarkers[i] == kQuestMarker)
        {
            const CPoint at = place.questPoint - kQuestOffset;
            renderer.DrawImageAt(m_QuestMarker, float(at.x) - shift, float(at.y), 0, white);
        }
        // One symbol clip is moved to each place that has symbols left and drawn there.
        if (place.symbolsLeft >= 1 && m_SymbolIcon)
        {
            m_SymbolIcon->SetPosition(
                mv::core::CPointF(float(place.symbolPoint.x) - shift, float(place.symbolPoint.y)));
            m_SymbolIcon->Draw(renderer);
        }
    }
}

// --- Saved state ---

uint32_t CMapPanel::GetSaveSize() const
{
    // One byte per place for its symbol count, plus 32 fixed bytes for the 32-bit words Save
    // writes.
    return kMapPlaceCount + 32;
}

void CMapPanel::Save(qe::CStateBuffer& buffer) const
{
    // Layout: the current page, then for each page one signed byte per place and a visited mask
    // where bit i is place i. The current place is not written.
    buffer.WriteU32(m_CurrentPage);
    for (const CMapPage& page : m_Pages)
    {
        uint32_t visited = 0;
        for (uint32_t i = 0; i < page.placeCount; ++i)
        {
            buffer.WriteU8(static_cast<uint8_t>(static_cast<int8_t>(page.places[i].symbolsLeft)));
            visited |= page.places[i].visited ? 1u << i : 0u;
        }
        buffer.WriteU32(visited);
    }
}

// Everything is read and checked before the map changes.
bool CMapPanel::Load(qe::CStateReader& reader)
{
    const uint32_t currentPage = reader.ReadU32();
    int8_t symbols[kPageCount][CMapPage::kMaxPlaces] = {};
    uint32_t visited[kPageCount] = {};
    for (uint32_t p = 0; p < kPageCount; ++p)
    {
        for (uint32_t i = 0; i < m_Pages[p].placeCount; ++i)
            symbols[p][i] = static_cast<int8_t>(reader.ReadU8());
        visited[p] = reader.ReadU32();
    }
    // On a short read or an out-of-range page, the map is left as it was.
    if (reader.IsFailed() || currentPage >= kPageCount)
    {
        mv::core::CLog::Instance().Write("game", 2, "Map state refused: page %u.", currentPage);
        return false;
    }
    m_CurrentPage = currentPage;
    m_ShownPage = currentPage;
    for (uint32_t p = 0; p < kPageCount; ++p)
    {
        for (uint32_t i = 0; i < m_Pages[p].placeCount; ++i)
        {
            m_Pages[p].places[i].symbolsLeft = symbols[p][i];
            m_Pages[p].places[i].visited = (visited[p] >> i & 1u) != 0;
        }
    }
    // The current place kept in memory is reset to 0 when it does not exist on the loaded page.
    if (m_CurrentPlace >= m_Pages[m_CurrentPage].placeCount)
        m_CurrentPlace = 0;
    return true;
}

} // namespace game
