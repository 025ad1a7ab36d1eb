/*
 * Runs a hidden-object scene: a list of items to find, an optional popup mini-scene drawn in a
 * frame, and scripted popup entries read from the host's popup command table. Init reads the
 * minigame arguments, builds the item list and lays out the frame, whose content origin becomes
 * the list's offset for popup points. Presses go through OnMouseDown, which gives the list's
 * punishment, completion and reward states first claim, then the open popup, then the closed popup
 * area, then plain item clicks; each successful change stores the level state. In the popup a
 * press can put an activate object on the cursor, speak an item-needed line or start a command
 * that m_Runner plays out frame by frame from Update. The static s_Current names the hog that
 * updated last.
 */
#include "game/minigames/Hog.h"

#include "core/Color.h"
#include "core/FontManager.h"
#include "core/RectF.h"
#include "core/TimeSystem.h"
#include "game/minigames/DesignSize.h"
#include "game/minigames/HogPopupCommands.h"
#include "game/minigames/MinigameHost.h"
#include "graphics/CursorManager.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "gui/CursorService.h"
#include "quest/AreaObject.h"
#include "quest/GroupObject.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"

#include <cstdlib>

namespace game
{

namespace
{
// Pushed on Activate and popped on Deactivate; the pop only takes effect while this is still the
// HUD's top state.
constexpr int kHogHudState = 3;
// Written after the tag on save; Load rejects a block carrying any other number before the list
// reads anything.
constexpr uint32_t kSaveVersion = 4;
constexpr int32_t kItemCursor = 0;
constexpr int32_t kGearCursor = 1;
constexpr int32_t kMagnifierCursor = 2;
constexpr int32_t kArrowCursor = 4;
constexpr int32_t kHandCursor = 101;

// Set on every Update and cleared only by the destructor of that same hog, so it can name a hog
// that is alive but no longer active.
CHog* s_Current = nullptr;

void SetCursor(int32_t id)
{
    mv::gui::CCursorManager::Instance().SetCursor(id);
}

// May be null; FindPopupScene checks it, and the entry helpers call Commands() again only after
// FindPopupScene returned a record of 0 or more.
const CHogPopupCommands* Commands()
{
    return CMinigameHost::Get().GetPopupCommands();
}

// Null counts as not enabled, which spares callers a separate null check.
bool IsEnabled(const qe::CSceneObject* object)
{
    return object && !object->HasFlags(qe::kObjectDisabled);
}
} // namespace

CHog::CHog() = default;

CHog::~CHog()
{
    // Cleared only when it still names this hog, so destroying an older hog leaves a newer current
    // one in place.
    if (s_Current == this)
        s_Current = nullptr;
}

CHog* CHog::GetCurrent()
{
    return s_Current;
}

// ---- Set-up ----

void CHog::Init()
{
    // Order matters: the arguments must be read before the list gets items and before LayoutPopup,
    // which needs m_PopupScene; BuildList needs the index, font and popup scene; UpdateLayout
    // comes last because it needs the panel texture's height.
    ClosePopup();
    ReadArguments();
    m_List.Init(this);
    qe::CScene* scene = GetScene();
    // Every argument, popup and index keys included, is handed to the list together with the
    // scene.
    ForEachArgument([&](const char* name, const char* value) { m_List.AddInventoryItem(name, value, scene); });
    m_Frame.Init();
    LayoutPopup();
    m_Font = mv::core::CFontManager::Instance().FindResource("font_16");
    m_List.BuildList(m_Index, scene, m_Font, m_PopupScene);
    mv::graphics::CTextureManager& textures = mv::graphics::CTextureManager::Instance();
    m_ListPanel = textures.FindTexture("gui_inventory_hog_inventori");
    m_HintCorner = textures.FindTexture("gui_inventory_hog_hint_2");
    UpdateLayout();
}

void CHog::ReadArguments()
{
    qe::CScene* scene = GetScene();
    qe::CLevel* level = scene ? scene->GetLevel() : nullptr;
    ForEachArgument([&](const char* name, const char* value) {
        const std::string key(name);
        // Matching is by substring, so the order of the tests settles overlaps: keys containing
        // "leave_area" are dropped first, and "popup_active_zone" and "popup_area" are tested
        // before the bare "popup" that would also match them. For example "popup_area_1" sets
        // m_PopupArea and "popup_scene" sets m_PopupScene.
        if (key.find("leave_area") != std::string::npos)
            return;
        if (key.find("index") != std::string::npos)
            m_Index = std::atoi(value);
        else if (key.find("prev_scene") != std::string::npos)
            m_PrevScene = level ? level->FindScene(value) : nullptr;
        else if (key.find("popup_active_zone") != std::string::npos)
            return;
        else if (key.find("popup_area") != std::string::npos)
            m_PopupArea = GetArea(value);
        else if (key.find("popup") != std::string::npos)
            m_PopupScene = level ? level->FindScene(value) : nullptr;
    });
}

void CHog::LayoutPopup()
{
    // A hog without a popup scene keeps the default frame and list offset.
    if (!m_PopupScene)
        return;
    const mv::core::CPoint size = m_PopupScene->GetSize();
    m_Frame.Layout(size.x, size.y);
    // The vector of object pointers is copied once here; Update and Render walk this copy, not the
    // popup scene's live list.
    m_PopupObjects = m_PopupScene->GetObjects();
    const mv::core::CPoint origin = m_Frame.GetContentOrigin();
    // The list offset equals the frame's content origin, so ToPopup and popup hint positions
    // convert between screen and popup-scene points with it.
    m_List.SetOffset(origin.x, origin.y);
}

void CHog::UpdateLayout()
{
    m_DesignSize = GetDesignSize();
    const int panelHeight = m_ListPanel ? m_ListPanel->GetHeight() : 0;
    // The exit band covers the bottom of the design area, 50 pixels shorter than the panel; for
    // example a 1024x768 design with a 150-pixel panel gives the rect (0, 668, 1024, 100).
    m_ExitArea = mv::core::CRect(0, m_DesignSize.y - panelHeight + 50, m_DesignSize.x, panelHeight - 50);
}

// ---- Minigame ----

qe::CSceneObject* CHog::GetHintTarget(const char*)
{
    // The item name is ignored; the list picks the target according to whether the popup is open.
    return m_List.GetHintTarget(m_PopupOpen);
}

void CHog::Activate(qe::CSceneView* view)
{
    CMinigame::Activate(view);
    CMinigameHost::Get().PushHudState(kHogHudState);
    // Each activation starts with the popup closed, whatever state the hog was left in.
    ClosePopup();
}

// The search's HUD lasts while its scene is shown. The list band's way out pops it before the scene
// changes; any other way out (the scene's own exit, a script opening another scene) pops it here, so
// that the player finds the inventory, the notes and the map again wherever the search is left.
void CHog::Deactivate()
{
    CMinigame::Deactivate();
    CMinigameHost::Get().PopHudState(kHogHudState);
}

void CHog::Update()
{
    // Every frame the hog being updated claims the shared pointer.
    s_Current = this;
    if (m_PopupOpen)
    {
        // Popup objects update last-to-first, the same order in which Render draws them.
        for (auto it = m_PopupObjects.rbegin(); it != m_PopupObjects.rend(); ++it)
            (*it)->Update();
        // The popup closes by itself once the list's found count reaches its item count, for
        // example 5 of 5.
        if (m_List.GetFoundCount() == m_List.GetItemCount())
            ClosePopup();
    }
    CMinigameHost& host = CMinigameHost::Get();
    // Reaching tutorial step 14 inside a hog ends the tutorial.
    if (host.GetTutorialStep() == 14)
        host.FinishTutorial();
    m_List.Update();
    // Advances the popup command under way by this frame's time delta.
    UpdateCommands();
}

void CHog::Render(mv::graphics::CRenderer& renderer)
{
    // A completed list draws nothing of the hog at all.
    if (m_List.IsCompleted())
        return;
    if (m_PopupOpen)
    {
        for (auto it = m_PopupObjects.rbegin(); it != m_PopupObjects.rend(); ++it)
            DrawPopupObject(renderer, *it);
        // The frame is drawn after, and so over, the popup objects.
        m_Frame.Render(renderer);
    }
    if (CMinigameHost::Get().IsQuickHintMode())
        m_List.DrawItemFrames(m_PopupOpen, renderer);
    DrawBottomPanel(renderer);
    m_List.Render(renderer);
}

void CHog::DrawPopupObject(mv::graphics::CRenderer& renderer, qe::CSceneObject* object) const
{
    // Hidden or removed objects are skipped, and for a group this skips all its children too.
    if (object->HasFlags(qe::kObjectHidden | qe::kObjectRemoved))
        return;
    const int type = object->GetType();
    if (type == qe::kTypeGroup)
    {
        // Children are drawn recursively, also last-to-first; apart from groups only image and
        // clip objects are drawn.
        const auto& children = static_cast<qe::CGroupObject*>(object)->GetChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            DrawPopupObject(renderer, *it);
        return;
    }
    if (type != qe::kTypeImage && type != qe::kTypeClip)
        return;
    const mv::core::CPointF position = object->GetPosition();
    const mv::core::CPoint origin = m_Frame.GetContentOrigin();
    // The object is moved by the content origin just for the draw and then put back, so its stored
    // position stays in popup-scene coordinates for hit tests; for example (10, 20) with origin
    // (300, 150) is drawn at (310, 170).
    object->SetPosition(position.x + float(origin.x), position.y + float(origin.y));
    object->Draw(renderer);
    object->SetPosition(position.x, position.y);
}

void CHog::DrawBottomPanel(mv::graphics::CRenderer& renderer) const
{
    const mv::core::CColor white;
    if (m_ListPanel)
    {
        const float height = float(m_ListPanel->GetHeight());
        // The list panel is stretched to the full design width and sits flush with the bottom; the
        // hint corner keeps its own size at the bottom-left.
        renderer.DrawImage(m_ListPanel, mv::core::CRectF(0.0f, float(m_DesignSize.y) - height,
                                                         float(m_DesignSize.x), height),
                           0, white);
    }
    if (m_HintCorner)
        renderer.DrawImageAt(m_HintCorner, 0.0f, float(m_DesignSize.y - m_HintCorner->GetHeight()), 0, white);
}

bool CHog::HiddenClick(const mv::core::CPoint& point, bool playerClick)
{
    // A false playerClick makes OnMouseDown skip the scene shift; the flag returns to true
    // afterwards so later real presses get the shift again. Every hidden click reports itself as
    // handled.
    m_PlayerClick = playerClick;
    OnMouseDown(point);
    m_PlayerClick = true;
    return true;
}

// ---- Presses ----

bool CHog::OnMouseDown(const mv::core::CPoint& point)
{
    // Player presses arrive in view coordinates and are moved along x by the scene shift; for
    // example a shift of 200 turns (100, 50) into (300, 50). The unshifted point still goes to the
    // popup, which is drawn in view space.
    const mv::core::CPoint scenePoint = m_PlayerClick ? point + mv::core::CPoint(GetSceneShift(), 0) : point;
    // While the list punishes a misclick every press is swallowed; once the list is complete
    // presses are left to the rest of the game.
    if (m_List.IsPunishing())
        return true;
    if (m_List.IsCompleted())
        return false;
    // The reward's dialog is modal: nothing of the scene under it takes a press.
    if (m_List.IsRewardPanelShown())
    {
        if (m_List.Click(scenePoint, m_PopupOpen, GetScene()))
            StoreLevelState();
        return true;
    }
    // An open popup takes the press first, then a scene with a popup area, then plain list clicks,
    // where a miss counts as a misclick.
    if (m_PopupOpen)
        return OnPopupMouseDown(point, scenePoint);
    if (m_PopupArea)
        return OnClosedMouseDown(scenePoint);
    if (m_List.Click(scenePoint, false, GetScene()))
    {
        StoreLevelState();
        return true;
    }
    m_List.CountMisclick();
    return false;
}

bool CHog::OnClosedMouseDown(const mv::core::CPoint& scenePoint)
{
    const int step = CMinigameHost::Get().GetTutorialStep();
    // A negative step means no tutorial: the enabled popup area opens the popup, and any other
    // press goes to the list with misses counted.
    if (step < 0)
    {
        if (IsEnabled(m_PopupArea) && m_PopupArea->HitTest(scenePoint))
        {
            OpenPopup();
            PlaySound("gui_window_open_close");
            CMinigameHost::Get().CancelHint();
            return true;
        }
    }
    else if (step == 11)
    {
        // At step 11 the press goes to the list without storing state and is always reported
        // handled.
        m_List.Click(scenePoint, false, GetScene());
        return true;
    }
    else if (step == 12 || step == 13)
    {
        // At steps 12 and 13 nothing reaches the list: a press inside either rect is reported
        // unhandled and any other press handled; for example (700, 630) lies inside list and gives
        // false.
        const mv::core::CRect list(649, 619, 142, 28);
        const mv::core::CRect item(236, 79, 110, 122);
        return !(list.Contains(scenePoint.x, scenePoint.y) || item.Contains(scenePoint.x, scenePoint.y));
    }
    else
    {
        // Any other tutorial step sends the press to the list and never counts a misclick.
        if (m_List.Click(scenePoint, false, GetScene()))
            StoreLevelState();
        return true;
    }
    // Reached only with no tutorial running and a press outside the enabled popup area.
    if (m_List.Click(scenePoint, false, GetScene()))
    {
        StoreLevelState();
        return true;
    }
    m_List.CountMisclick();
    return false;
}

bool CHog::OnPopupMouseDown(const mv::core::CPoint& point, const mv::core::CPoint& scenePoint)
{
    // While a command plays out, the popup takes every press and does nothing with it.
    if (m_Runner.IsRunning())
        return true;
    const mv::core::CRect content = m_Frame.GetContentRect();
    const bool onClose = m_Frame.IsOnClose(point);
    // A press outside the content rect, or on the close control inside it, closes the popup; only
    // the sound tells the two apart.
    if (content.Contains(point.x, point.y) && !onClose)
    {
        const bool handled = OnPopupPress(ToPopup(point), scenePoint);
        // What the press took, opened or found changes what lies under the pointer.
        OnPopupMouseMove(point);
        return handled;
    }
    ClosePopup();
    PlaySound(onClose ? "gui_button_press" : "gui_window_open_close");
    CMinigameHost::Get().CancelHint();
    return true;
}

bool CHog::OnPopupPress(const mv::core::CPoint& popupPoint, const mv::core::CPoint& scenePoint)
{
    CMinigameHost& host = CMinigameHost::Get();
    const std::string sceneName = PopupSceneName();
    // Tried in order: an activate object under the point goes onto the cursor; with nothing
    // carried, an entry needing an item speaks its line; then a command for the carried item or
    // for the entry under the point runs; last the list gets the press as a popup click. Every
    // path returns true.
    if (qe::CSceneObject* activate = FindActivateObjectAt(m_PopupScene, m_Index, popupPoint))
    {
        host.TakeOnCursor(activate);
        return true;
    }
    qe::CSceneObject* carried = host.GetCursorObject();
    if (!carried && SayForItemNeededAt(m_PopupScene, m_Index, popupPoint, true))
        return true;
    if (RunCommand(m_PopupScene, popupPoint, sceneName, m_Index, carried ? carried->GetId() : ""))
    {
        if (carried)
        {
            host.ClearCursor();
            // The used item is disabled and hidden both in the popup and, by the same id, in the
            // main scene, so it cannot be picked up again from either.
            carried->AddFlags(qe::kObjectDisabled | qe::kObjectHidden);
            if (qe::CSceneObject* twin = GetScene() ? GetScene()->FindObject(carried->GetId()) : nullptr)
                twin->AddFlags(qe::kObjectDisabled | qe::kObjectHidden);
        }
        StoreLevelState();
        return true;
    }
    // In a popup with activations, a press that ran no command drops whatever was carried.
    if (HasActivations(sceneName, m_Index))
        host.ClearCursor();
    // The hint is cancelled and state stored only when the list took the press.
    if (m_List.Click(scenePoint, true, GetScene()))
    {
        host.CancelHint();
        StoreLevelState();
    }
    return true;
}

mv::core::CPoint CHog::ToPopup(const mv::core::CPoint& point) const
{
    // Screen point minus the list offset; for example (350, 200) with an offset of (300, 150)
    // gives (50, 50).
    return point - m_List.GetOffset();
}

void CHog::OpenPopup()
{
    m_PopupOpen = true;
}

void CHog::ClosePopup()
{
    m_PopupOpen = false;
}

void CHog::StoreLevelState() const
{
    // With no scene or no level nothing is stored.
    qe::CScene* scene = GetScene();
    if (scene && scene->GetLevel())
        scene->GetLevel()->StoreState();
}

// ---- Mouse moves ----

bool CHog::OnMouseMove(const mv::core::CPoint& point)
{
    // A completed list leaves the cursor to the rest of the game.
    if (m_List.IsCompleted())
        return false;
    // Unlike presses, moves always take the scene shift.
    const mv::core::CPoint scenePoint = point + mv::core::CPoint(GetSceneShift(), 0);
    // Over the reward's dialog the pointer is the plain one, the hand only over its button.
    if (m_List.IsRewardPanelShown())
    {
        // Over the reward dialog the list sets the hand itself and returns true; otherwise the
        // plain pointer is set here.
        if (!m_List.OnMouseMove(scenePoint))
            SetCursor(mv::gui::CURSOR_ARROW);
        return true;
    }
    if (m_PopupOpen)
    {
        OnPopupMouseMove(point);
        return true;
    }
    if (IsEnabled(m_PopupArea) && m_PopupArea->HitTest(scenePoint))
    {
        SetCursor(kMagnifierCursor);
        return true;
    }
    // The exit band is tested with the unshifted point, in the same view coordinates UpdateLayout
    // builds it in.
    if (m_ExitArea.Contains(point.x, point.y))
    {
        SetCursor(kArrowCursor);
        return true;
    }
    return m_List.OnMouseMove(scenePoint);
}

void CHog::OnPopupMouseMove(const mv::core::CPoint& point)
{
    // The close highlight is reset first so it goes out when the pointer leaves the control or a
    // command starts; while a command runs the cursor stays as it is.
    m_Frame.SetCloseHovered(false);
    if (m_Runner.IsRunning())
        return;
    if (m_Frame.IsOnClose(point))
    {
        SetCursor(kHandCursor);
        m_Frame.SetCloseHovered(true);
        return;
    }
    SetCursor(PopupCursorAt(ToPopup(point)));
}

// Over nothing the popup's commands answer (a find, its bare floor, a lock already opened) the
// pointer is the plain one, whatever it was over before.
int32_t CHog::PopupCursorAt(const mv::core::CPoint& c) const
{
    // With activations and nothing carried: hand over an activate object or a direct entry, item
    // cursor over an entry needing an item, else the plain pointer. Carrying over an entry needing
    // an item gives the gear. Otherwise a direct or item-needing entry gives the hand.
    // SayForItemNeededAt runs with speak false, so choosing a cursor never speaks.
    const bool activations = HasActivations(PopupSceneName(), m_Index);
    const bool carrying = CMinigameHost::Get().GetCursorObject() != nullptr;
    const bool direct = HasDirectEntryAt(m_PopupScene, m_Index, c);
    const bool needsItem = SayForItemNeededAt(m_PopupScene, m_Index, c, false);
    if (activations && !carrying)
    {
        if (IsActivateObjectAt(m_PopupScene, m_Index, c) || direct)
            return kHandCursor;
        return needsItem ? kItemCursor : mv::gui::CURSOR_ARROW;
    }
    if (activations && carrying && needsItem)
        return kGearCursor;
    return direct || needsItem ? kHandCursor : mv::gui::CURSOR_ARROW;
}

// ---- Leaving ----

void CHog::Leave(bool withAchievements)
{
    CMinigameHost& host = CMinigameHost::Get();
    // No scene is opened when the previous scene is unknown; the hint and the inventory are closed
    // either way.
    if (m_PrevScene)
        host.OpenScene(m_PrevScene->GetName().CStr(), true, true);
    host.CancelHint();
    host.CloseInventory();
    // The hog achievement shows when counter a8 or a6 holds exactly 1.
    if (withAchievements && (host.GetProfileValue("a8") == 1 || host.GetProfileValue("a6") == 1))
        host.ShowHogAchievement();
}

// ---- Save game ----

void CHog::Save(qe::CStateBuffer& buffer)
{
    // Block layout: the fixed-string tag "Hog", the version word, then the list's own data.
    buffer.WriteFixedString(mv::core::CFixedString("Hog"));
    buffer.WriteU32(kSaveVersion);
    m_List.Save(buffer);
}

bool CHog::Load(qe::CStateReader& reader)
{
    const mv::core::CFixedString tag = reader.ReadFixedString();
    const uint32_t version = reader.ReadU32();
    // A failed read, another tag or another version rejects the block before the list reads
    // anything.
    if (reader.IsFailed() || !(tag == "Hog") || version != kSaveVersion)
        return false;
    return m_List.Load(reader);
}

// ---- Hints ----

void CHog::GetHintPosition(qe::CSceneObject* object, bool& showArrow, mv::core::CPointF& position)
{
    // A null object keeps the defaults: the origin, with the arrow shown.
    position = mv::core::CPointF();
    showArrow = true;
    if (!object)
        return;
    // Without a popup area every target is a plain scene object at its own position.
    if (!m_PopupArea)
    {
        position = object->GetPosition();
        return;
    }
    const bool popupItem = m_List.IsPopupItem(object);
    if (!m_PopupOpen)
    {
        // With the popup closed, a popup item's hint points at the popup area with the arrow off.
        if (popupItem)
        {
            showArrow = false;
            position = m_PopupArea->GetPosition();
            return;
        }
        position = CHogItemList::GetObjectPosition(object);
        return;
    }
    // With the popup open, a hint for a main-scene item closes the popup; a popup item is moved
    // into screen space by the list offset, for example (50, 50) plus (300, 150) gives (350, 200).
    if (!popupItem)
        ClosePopup();
    position = CHogItemList::GetObjectPosition(object);
    if (popupItem)
        position = position + mv::core::CPointF(float(m_List.GetOffset().x), float(m_List.GetOffset().y));
}

bool CHog::HasPopupHintTarget() const
{
    if (!m_PopupScene)
        return false;
    // True as soon as one entry of this index still names an enabled object in the popup scene.
    for (const std::string& id : CollectEntryIds(PopupSceneName(), m_Index))
        if (IsEnabled(m_PopupScene->FindObject(id.c_str())))
            return true;
    return false;
}

qe::CSceneObject* CHog::FindHintTarget(qe::CSceneObject*& entryObject) const
{
    // Searches only with the popup open: first a popup item from the list, then an enabled
    // activate and target pair, returned through entryObject with a null result, then any enabled
    // entry object.
    if (!m_PopupOpen)
        return nullptr;
    if (qe::CSceneObject* item = m_List.PickPopupItem(false, false))
        return item;
    if (HasActivations(PopupSceneName(), m_Index))
    {
        qe::CSceneObject* activate = nullptr;
        entryObject = FindHintPair(m_PopupScene, m_Index, activate);
    }
    // entryObject is not cleared here, so a non-null value passed in also ends the search with
    // null.
    if (entryObject)
        return nullptr;
    for (const std::string& id : CollectEntryIds(PopupSceneName(), m_Index))
    {
        qe::CSceneObject* object = m_PopupScene->FindObject(id.c_str());
        if (IsEnabled(object))
            return object;
    }
    return nullptr;
}

void CHog::CountHintUse()
{
    m_List.CountHintUse();
}

// ---- Popup entries ----

std::string CHog::PopupSceneName() const
{
    // Empty when there is no popup scene; FindPopupScene then decides whether any record matches
    // that name.
    return m_PopupScene ? m_PopupScene->GetName().CStr() : "";
}

int CHog::FindPopupScene(const std::string& sceneName) const
{
    const CHogPopupCommands* commands = Commands();
    return commands ? commands->FindScene(sceneName) : -1;
}

std::vector<std::string> CHog::CollectEntryIds(const std::string& sceneName, int index) const
{
    std::vector<std::string> ids;
    const int scene = FindPopupScene(sceneName);
    // scene >= 0 is tested before each Commands() call, so the table is read only after
    // FindPopupScene found a record in it.
    for (int i = 0; scene >= 0 && i < Commands()->GetEntryCount(scene); ++i)
    {
        const CHogPopupEntry* entry = Commands()->GetEntry(scene, i);
        if (entry->m_HogIndex == index)
            ids.push_back(entry->m_Id);
    }
    return ids;
}

bool CHog::HasActivations(const std::string& sceneName, int index) const
{
    const int scene = FindPopupScene(sceneName);
    return scene >= 0 && Commands()->HasActivations(scene, index);
}

qe::CSceneObject* CHog::ObjectAt(qe::CScene* scene, const std::string& id, const mv::core::CPoint& point) const
{
    // An empty id never matches, so entries without an activate object give null when their
    // activate id is asked for.
    qe::CSceneObject* object = scene && !id.empty() ? scene->FindObject(id.c_str()) : nullptr;
    return IsEnabled(object) && object->HitTest(point) ? object : nullptr;
}

bool CHog::HasDirectEntryAt(qe::CScene* scene, int index, const mv::core::CPoint& point) const
{
    const int record = scene ? FindPopupScene(scene->GetName().CStr()) : -1;
    for (int i = 0; record >= 0 && i < Commands()->GetEntryCount(record); ++i)
    {
        const CHogPopupEntry* entry = Commands()->GetEntry(record, i);
        // Direct entries are those with no activate object; a bare press on their object is
        // enough.
        if (entry->m_HogIndex == index && entry->m_ActivateObject.empty() && ObjectAt(scene, entry->m_Id, point))
            return true;
    }
    return false;
}

bool CHog::IsActivateObjectAt(qe::CScene* scene, int index, const mv::core::CPoint& point) const
{
    return FindActivateObjectAt(scene, index, point) != nullptr;
}

qe::CSceneObject* CHog::FindActivateObjectAt(qe::CScene* scene, int index, const mv::core::CPoint& point) const
{
    const int record = scene ? FindPopupScene(scene->GetName().CStr()) : -1;
    for (int i = 0; record >= 0 && i < Commands()->GetEntryCount(record); ++i)
    {
        const CHogPopupEntry* entry = Commands()->GetEntry(record, i);
        if (entry->m_HogIndex != index)
            continue;
        // The first entry of this index whose activate object is enabled and hit wins.
        if (qe::CSceneObject* object = ObjectAt(scene, entry->m_ActivateObject, point))
            return object;
    }
    return nullptr;
}

bool CHog::SayForItemNeededAt(qe::CScene* scene, int index, const mv::core::CPoint& point, bool speak) const
{
    const int record = scene ? FindPopupScene(scene->GetName().CStr()) : -1;
    for (int i = 0; record >= 0 && i < Commands()->GetEntryCount(record); ++i)
    {
        const CHogPopupEntry* entry = Commands()->GetEntry(record, i);
        // Skipped: other indices, direct entries, entries with a negative say id and entries whose
        // object is not under the point. The first entry left speaks when speak is true and
        // answers true either way.
        if (entry->m_HogIndex != index || entry->m_ActivateObject.empty() || entry->m_SayId < 0 ||
            !ObjectAt(scene, entry->m_Id, point))
            continue;
        if (speak)
            CMinigameHost::Get().SayReplica(entry->m_SayId);
        return true;
    }
    return false;
}

qe::CSceneObject* CHog::FindHintPair(qe::CScene* scene, int index, qe::CSceneObject*& activateObject) const
{
    const int record = scene ? FindPopupScene(scene->GetName().CStr()) : -1;
    for (int i = 0; record >= 0 && i < Commands()->GetEntryCount(record); ++i)
    {
        const CHogPopupEntry* entry = Commands()->GetEntry(record, i);
        if (entry->m_HogIndex != index || entry->m_ActivateObject.empty())
            continue;
        // No point is involved: the first entry whose activate and target objects are both enabled
        // forms the pair.
        qe::CSceneObject* activate = scene->FindObject(entry->m_ActivateObject.c_str());
        qe::CSceneObject* target = scene->FindObject(entry->m_Id.c_str());
        if (IsEnabled(activate) && IsEnabled(target))
        {
            activateObject = activate;
            return target;
        }
    }
    return nullptr;
}

bool CHog::RunCommand(qe::CScene* scene, const mv::core::CPoint& point, const std::string& sceneName, int index,
                      const std::string& carriedId)
{
    const int record = FindPopupScene(sceneName);
    if (record < 0)
        return false;
    int entry = -1;
    // With an item carried the entry is looked up by the carried id; if it names a target that is
    // not under the point, the press runs nothing.
    if (!carriedId.empty())
    {
        std::string id;
        entry = Commands()->FindEntryByActivate(record, id, index, carriedId);
        if (entry >= 0 && !id.empty() && !ObjectAt(scene, id, point))
            entry = -1;
    }
    else
    {
        // With nothing carried, the first entry object under the point picks its entry, looked up
        // with an empty activate id.
        for (const std::string& id : CollectEntryIds(sceneName, index))
            if (ObjectAt(scene, id, point))
            {
                entry = Commands()->FindEntry(record, index, id, "");
                break;
            }
    }
    if (entry < 0)
        return false;
    // The runner copies nothing back; it plays the chosen entry against the given scene until
    // IsRunning turns false.
    m_Runner.Start(*Commands()->GetEntry(record, entry), scene);
    return true;
}

void CHog::UpdateCommands()
{
    // Read before the runner's update so that a command ending in this very frame is seen
    // finishing.
    const bool running = m_Runner.IsRunning();
    m_Runner.Update(mv::core::CTimeSystem::Instance().GetFrameDelta());
    // A lock the commands took away leaves what lay behind it under the pointer.
    if (running && !m_Runner.IsRunning() && m_PopupOpen)
        OnPopupMouseMove(mv::gui::CCursorManager::Instance().GetMousePosition());
}

} // namespace game
