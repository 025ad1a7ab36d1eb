/*
 * The hint button in the lower right corner of the HUD has four clips for ready, hovered,
 * activation and recharge. A click while ready searches for where the player should act and marks
 * it with glow clips. Glow 0 marks the action, glow 1 marks a second object and glow 2 marks an
 * inventory cell. The state only enters activation when the search finds a direct action, and
 * Update's frame timer then moves it to recharging and back to ready. In the hog HUD state the
 * search asks the current hidden-object game. Otherwise FindHere looks at the top scene of the
 * stack, closing close-ups and retrying below, and MarkFound (with Fallback) places glow 0. Save
 * keeps only the state and the elapsed time.
 */
#include "game/shell/hud/HintButton.h"

#include "core/MessageBox.h"
#include "core/TimeSystem.h"
#include "game/minigames/DesignSize.h"
#include "game/minigames/Hog.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/hud/HudHelpers.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/SceneStack.h"
#include "game/shell/hud/InventoryPanel.h"
#include "game/shell/hud/ItemRingCursor.h"
#include "graphics/CursorManager.h"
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
// Indexed by ShownClip: 0 ready, 1 ready and hovered, 2 activation, 3 recharge, whose frame Update
// seeks by elapsed time.
const char* const kClipNames[4] = {"hint_normal", "hint_normal_over", "hint_activation", "hint_resume"};
constexpr int32_t kHandCursor = 101;
constexpr int32_t kHintFocusTime = 3000;
constexpr uint16_t kCloseUpFlag = 2;
constexpr uint16_t kDisabledFlag = 1;
constexpr int kDesignWidth = 1366;
// The value of the search's best distance that the close-up step in FindHere takes as no way yet
// recorded.
constexpr int kNoDistance = 1000;
// Counter "a1": hints used in play.
constexpr int kHintCounter = 0;

CGameWindow* Window()
{
    return CGameWindow::GetCurrent();
}

bool Contains(const char* text, const char* part)
{
    return std::strstr(text, part) != nullptr;
}

bool IsCloseUp(const qe::CScene* scene)
{
    return scene && scene->HasFlags(kCloseUpFlag);
}

// Where the hidden-object scenes, authored 1366 wide, stand on a narrower screen.
mv::core::CPointF Shifted(const mv::core::CPointF& point)
{
    // For example, a width of 1024 shifts points left by (1366 - 1024) / 2 = 171; widths of 1366
    // or more keep them as they are.
    const int width = GetDesignSize().x;
    if (width >= kDesignWidth)
        return point;
    return mv::core::CPointF(point.x - float((kDesignWidth - width) / 2), point.y);
}

qe::CSceneObject* ActionHere(qe::CScene* scene, const char* item)
{
    return scene->FindHintAction(item, true);
}

qe::CSceneObject* Toward(qe::CScene* scene, const char* item)
{
    return scene->FindHintAction(item, false);
}
} // namespace

CHintButton::CHintButton()
{
    for (int i = 0; i < 4; ++i)
        if (!m_Clips[i].Load(mv::core::CFixedString(kClipNames[i]), true))
            mv::diag::ShowMessageBoxF("Error", "Can't load clip '%s'.", kClipNames[i]);
    for (SGlow& glow : m_Glows)
        if (!glow.clip.Load(mv::core::CFixedString("hint_glow"), true))
            mv::diag::ShowMessageBox("Error", "Can't load clip 'hint_glow'.");
}

void CHintButton::Init(CSceneStack* sceneStack, CInventoryPanel* inventory)
{
    m_SceneStack = sceneStack;
    m_Inventory = inventory;
    CProfileManager* profiles = CProfileManager::Instance();
    const CProfileSettings* settings = profiles ? profiles->GetCurrentSettings() : nullptr;
    // On difficulty 2 the whole cycle becomes kHardCycle; activation takes kActivationTime of it
    // and recharge gets the rest.
    if (settings && settings->difficulty == 2)
        m_RechargeTime = kHardCycle - kActivationTime;
}

void CHintButton::SetRechargeTime(int32_t totalMs)
{
    // The argument is the whole cycle, and recharge gets what remains after activation. That
    // remainder is never less than 1000 ms, so a very short total still recharges for a second.
    m_RechargeTime = totalMs - kActivationTime < 1000 ? 1000 : totalMs - kActivationTime;
}

int CHintButton::ShownClip() const
{
    if (m_State == StateReady)
        return m_Hovered ? 1 : 0;
    // Recharging is the only state left, shown by the resume clip.
    return m_State == StateActivation ? 2 : 3;
}

void CHintButton::RestartShownClip()
{
    mv::misc::anim::CClip& clip = m_Clips[ShownClip()];
    clip.Stop();
    clip.Play();
}

void CHintButton::SetState(uint32_t state)
{
    if (state == StateActivation)
    {
        // The search marks the glows; without a direct action the state stays as it was and no
        // hint is counted.
        if (!Search())
            return;
        // A negative tutorial step means no tutorial runs; hints used in a tutorial are not
        // counted.
        if (!Window() || Window()->GetTutorialStep() < 0)
            CountHintUse();
    }
    else if (state == StateReady)
    {
        hud::PlaySound("gui_add_hint");
        // Going back to ready clears the glows of the last hint.
        CancelHint();
    }
    m_State = state;
    // Elapsed time belongs to the current state, so it restarts on every change.
    m_Elapsed = 0;
    RestartShownClip();
}

void CHintButton::CountHintUse()
{
    CGameWindow* window = Window();
    const uint32_t hud = window ? window->GetHud().GetState() : 0;
    // In the hidden-object game the current hog keeps its own count. The profile counter grows
    // only in the play state, and any other HUD state counts nothing.
    if (hud == CGameHud::StateHog)
    {
        if (CHog* hog = CHog::GetCurrent())
            hog->CountHintUse();
        return;
    }
    CProfileManager* profiles = CProfileManager::Instance();
    CProfileSettings* settings = profiles ? profiles->GetCurrentSettings() : nullptr;
    if (hud == CGameHud::StatePlay && settings)
        ++settings->counters[kHintCounter];
}

void CHintButton::CancelHint()
{
    m_Glows[0].target = nullptr;
    m_Glows[1].target = nullptr;
    if (m_Inventory)
        m_Inventory->StopHintFocus();
    // The inventory was opened for the hinted cell, so it is closed only when a cell was marked.
    if (m_Glows[2].target)
    {
        m_Glows[2].target = nullptr;
        if (m_Inventory)
            m_Inventory->Close();
    }
}

void CHintButton::DropLevel()
{
    // Unlike CancelHint, this forgets all three targets without stopping the inventory focus or
    // closing it.
    for (SGlow& glow : m_Glows)
        glow.target = nullptr;
}

void CHintButton::Update()
{
    const int32_t delta = int32_t(mv::core::CTimeSystem::Instance().GetFrameDelta());
    if (m_State == StateActivation)
    {
        m_Elapsed += delta;
        if (m_Elapsed >= kActivationTime)
            SetState(StateRecharging);
    }
    else if (m_State == StateRecharging)
    {
        m_Elapsed += delta;
        if (m_Elapsed < m_RechargeTime)
            m_Clips[3].Seek(int32_t(int64_t(m_Elapsed) * kResumeClipLength / m_RechargeTime));
        else
            SetState(StateReady);
    }
    m_Clips[ShownClip()].Update();
    SGlow& cellGlow = m_Glows[2];
    if (cellGlow.target && m_Inventory)
    {
        // Once the player takes an item, the action glow and the cell glow go and focus stops;
        // glow 1 stays.
        if (m_Inventory->IsItemTaken())
        {
            for (SGlow* glow : {&m_Glows[0], &cellGlow})
            {
                glow->target = nullptr;
                glow->clip.Stop();
            }
            m_Inventory->StopHintFocus();
        }
        else
        {
            // The cell glow follows the cell each frame because the inventory may have scrolled.
            cellGlow.clip.SetPosition(m_Inventory->GetCellCenter(uint32_t(m_HintCell)));
            cellGlow.clip.Update();
        }
    }
    for (int i = 0; i < 2; ++i)
        if (m_Glows[i].target)
            m_Glows[i].clip.Update();
}

void CHintButton::Render(mv::graphics::CRenderer& renderer)
{
    if (!m_Visible)
        return;
    m_Clips[ShownClip()].Draw(renderer);
    for (int i = 0; i < 2; ++i)
        if (m_Glows[i].target)
            m_Glows[i].clip.Draw(renderer);
    // The cell glow is drawn only while its position has a positive x.
    if (m_Glows[2].target && m_Glows[2].clip.GetPosition().x > 0)
        m_Glows[2].clip.Draw(renderer);
}

bool CHintButton::OnMouseDown(const mv::core::CPoint& point)
{
    if (!m_Visible || m_Locked || !m_Area.Contains(point.x, point.y))
        return false;
    // During a tutorial the click is not taken, so other handlers get it.
    if (Window() && Window()->GetTutorialStep() >= 0)
        return false;
    // A click while activating or recharging is taken but does nothing.
    if (m_State != StateReady)
        return true;
    // While an item is held, the click clears the item ring instead of starting a hint.
    if (m_Inventory && m_Inventory->IsItemTaken())
        m_Inventory->GetItemRing()->Clear();
    else
        SetState(StateActivation);
    return true;
}

bool CHintButton::OnMouseMove(const mv::core::CPoint& point)
{
    if (!m_Visible)
        return false;
    const bool hovered = m_Area.Contains(point.x, point.y);
    const bool changed = hovered != m_Hovered;
    m_Hovered = hovered;
    // Only the ready state has a hover clip, so a change of hover restarts the shown clip only
    // there.
    if (changed && m_State == StateReady)
        RestartShownClip();
    if (m_Hovered)
        mv::gui::CCursorManager::Instance().SetCursor(kHandCursor);
    return m_Hovered;
}

void CHintButton::UpdateLayout()
{
    const mv::core::CPoint size = GetDesignSize();
    for (mv::misc::anim::CClip& clip : m_Clips)
    {
        const mv::core::CPointF clipSize = clip.GetRectSize();
        clip.SetSize(clipSize);
        // Each clip is centred 5 px past the bottom right corner of the design size.
        clip.SetPosition(
            mv::core::CPointF(float(size.x + 5) - clipSize.x / 2.0f, float(size.y + 5) - clipSize.y / 2.0f));
    }
    // For a 1366x768 design size the click area begins at (1271, 638).
    m_Area = mv::core::CRect(size.x - 95, size.y - 130, 94, 129);
}

void CHintButton::SetAlpha(uint16_t alpha)
{
    // Only the button clips fade; the glows keep their colour.
    for (mv::misc::anim::CClip& clip : m_Clips)
    {
        mv::core::CColor color = clip.GetColor();
        color.a = int16_t(alpha);
        clip.SetColor(color);
    }
}

void CHintButton::Save(qe::CStateBuffer& buffer) const
{
    buffer.WriteU32(m_State);
    buffer.WriteU32(uint32_t(m_Elapsed));
}

bool CHintButton::Load(qe::CStateReader& reader)
{
    const uint32_t state = reader.ReadU32();
    const int32_t elapsed = int32_t(reader.ReadU32());
    // Elapsed time is written unsigned, so a stored value of 2^31 or more reads back negative and
    // is refused. On failure the button keeps its current state.
    if (reader.IsFailed() || state > StateRecharging || elapsed < 0)
        return false;
    m_State = state;
    m_Elapsed = elapsed;
    return true;
}

// ---- The hint search ----

void CHintButton::Mark(SGlow& glow, qe::CSceneObject* object, const mv::core::CPointF& at)
{
    // The glow restarts at the new spot even if it was already playing.
    glow.target = object;
    glow.clip.SetPosition(at);
    glow.clip.Stop();
    glow.clip.Play();
}

qe::CScene* CHintButton::TopScene() const
{
    return m_SceneStack ? m_SceneStack->GetTopView().GetScene() : nullptr;
}

bool CHintButton::Search()
{
    CGameWindow* window = Window();
    if (window && window->GetHud().GetState() == CGameHud::StateHog)
    {
        CHog* hog = CHog::GetCurrent();
        // In the hog state without a current hog there is no hint.
        return hog && SearchHog(*hog);
    }
    return SearchScenes();
}

bool CHintButton::SearchHog(CHog& hog)
{
    m_Glows[1].target = nullptr;
    const mv::core::CPoint offset = hog.GetItemList().GetOffset();
    const mv::core::CPointF listOffset(float(offset.x), float(offset.y));
    // While the popup is open its targets come first, placed by the item list's offset; a second
    // target takes glow 1.
    if (hog.IsPopupOpen())
    {
        qe::CSceneObject* second = nullptr;
        if (qe::CSceneObject* item = hog.FindHintTarget(second))
        {
            Mark(m_Glows[0], item, item->GetPosition() + listOffset);
            if (second)
                Mark(m_Glows[1], second, second->GetPosition() + listOffset);
            return true;
        }
    }
    if (qe::CSceneObject* item = hog.GetHintTarget(nullptr))
    {
        bool show = true;
        mv::core::CPointF at;
        hog.GetHintPosition(item, show, at);
        Mark(m_Glows[0], item, Shifted(at));
        // The hog decides through show whether the hint is given; glow 0 is marked either way.
        return show;
    }
    qe::CScene* scene = TopScene();
    // An empty item name asks for an action that needs no item.
    qe::CSceneObject* action = scene ? ActionHere(scene, "") : nullptr;
    if (!action)
    {
        qe::CSceneObject* popup = hog.GetPopupArea();
        // With nothing to do in the scene, a closed popup that holds a target gets glow 0, but the
        // hint is not given.
        if (!hog.IsPopupOpen() && hog.HasPopupHintTarget() && popup)
            Mark(m_Glows[0], popup, popup->GetPosition());
        return false;
    }
    // The object to use is looked up by the action's id, then by the scene name and the id joined
    // by a slash.
    qe::CSceneObject* used = ActionHere(scene, action->GetId());
    if (!used)
        used = ActionHere(scene, (std::string(scene->GetName().CStr()) + "/" + action->GetId()).c_str());
    // A disabled object is reached through the door beside it.
    if (action->HasFlags(kDisabledFlag))
        if (qe::CSceneObject* door = scene->FindObject("area_door_to_right"))
        {
            action = door;
            used = nullptr;
        }
    // Glow 1 marks the object to use and glow 0 the action.
    if (used)
        Mark(m_Glows[1], used, Shifted(used->GetPosition()));
    bool show = true;
    mv::core::CPointF at;
    hog.GetHintPosition(action, show, at);
    Mark(m_Glows[0], action, Shifted(at));
    return true;
}

bool CHintButton::CloseCloseUp(qe::CScene* scene)
{
    // True only when the close-up has actually left the top of the stack.
    m_SceneStack->CloseSceneObject(scene);
    // A scene that does not close would be searched for ever.
    return TopScene() != scene;
}

bool CHintButton::SearchScenes()
{
    if (!m_SceneStack || !m_Inventory)
        return false;
    SSearch search;
    for (;;)
    {
        // FindHere returns false only after closing a close-up. The next pass then searches the
        // scene that was below and keeps the search record.
        qe::CScene* scene = TopScene();
        if (!scene)
            return false;
        qe::CSceneObject* action = nullptr;
        if (FindHere(scene, search, action))
            return MarkFound(search, action);
    }
}

// The steps in one scene. True: go on to the marking with `action`; false: the close-up was
// closed and the search starts again in the scene below.
bool CHintButton::FindHere(qe::CScene* scene, SSearch& search, qe::CSceneObject*& action)
{
    const uint32_t count = m_Inventory->GetCount();
    action = ActionHere(scene, "");
    if (action)
        return true;
    for (uint32_t i = 0; i < count; ++i)
    {
        qe::CSceneObject* item = m_Inventory->GetItem(i);
        if (!item || !(action = ActionHere(scene, item->GetFullName().c_str())))
            continue;
        // An item usable here opens the inventory and scrolls its cell into view. The cell gets
        // glow 2 and focus runs for 3000 ms.
        m_HintCell = int32_t(i);
        m_Inventory->Open(true);
        Mark(m_Glows[2], item, m_Inventory->ScrollToCell(i));
        m_Inventory->StartHintFocus(kHintFocusTime);
        return true;
    }
    int distance = 0;
    qe::CScene* nearest = scene->FindNearestSceneWithAction("", distance);
    if (nearest && (action = Toward(scene, "")))
    {
        // For the nearest scene with an itemless action, an exit named "_way" counts as one step.
        // An exit toward a scene that is neither a close-up nor "hidden" records its distance, and
        // action stays set in both cases. Outside a close-up, a scene more than one step away
        // records only the way. Otherwise the exit stays as action with no way.
        search.wayFound = false;
        if (Contains(action->GetId(), "_way"))
            search = {1, true, search.direct, action};
        else if (!IsCloseUp(nearest) && !Contains(nearest->GetName().CStr(), "hidden"))
            search = {distance, true, search.direct, action};
        else if (!IsCloseUp(scene) && distance > 1)
        {
            search = {distance, true, search.direct, action};
            action = nullptr;
        }
    }
    if (search.wayFound)
    {
        // With a way recorded, an item whose scene is nearer than best may give another exit. One
        // into a close-up under 2 steps away ends the loop as the action. Any other becomes the
        // way target and makes the search indirect.
        for (uint32_t i = 0; i < count; ++i)
        {
            qe::CSceneObject* item = m_Inventory->GetItem(i);
            const std::string path = item ? item->GetFullName() : std::string();
            qe::CScene* reached = item ? scene->FindNearestSceneWithAction(path.c_str(), distance) : nullptr;
            if (!reached || distance >= search.best)
                continue;
            qe::CSceneObject* toward = Toward(scene, path.c_str());
            if (!toward)
                continue;
            action = toward;
            search.wayFound = false;
            if (IsCloseUp(reached) && distance < 2)
                break;
            search.direct = false;
            search.wayFound = true;
            search.target = action;
            action = nullptr;
        }
    }
    // In a close-up with nothing found and best still at kNoDistance, an item's "_way" exit toward
    // a non-close-up scene within 2 steps becomes a one-step way.
    if (!action && search.best == kNoDistance && IsCloseUp(scene))
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            qe::CSceneObject* item = m_Inventory->GetItem(i);
            const std::string path = item ? item->GetFullName() : std::string();
            qe::CScene* reached = item ? scene->FindNearestSceneWithAction(path.c_str(), distance) : nullptr;
            if (distance > 2 || !reached || IsCloseUp(reached))
                continue;
            action = Toward(scene, path.c_str());
            if (action && Contains(action->GetId(), "_way"))
            {
                search = {1, true, search.direct, action};
                break;
            }
        }
        if (search.wayFound)
            return true;
        // The close-up is closed in either case. True keeps the search here when it would not
        // close or an exit was already found.
        return !CloseCloseUp(scene) || action != nullptr;
    }
    // Anything found inside a close-up two or more steps away is dropped and the close-up closed,
    // so the search goes on below.
    if ((action || search.wayFound) && search.best >= 2 && IsCloseUp(scene))
    {
        action = nullptr;
        return !CloseCloseUp(scene);
    }
    return true;
}

// Nothing to do here and no way found: the exits toward the nearest scene where something can be
// done, closing close-ups while the way is still direct.
bool CHintButton::Fallback(SSearch& search, qe::CSceneObject*& action)
{
    // Each pass uses the top scene, which after a close-up is closed is the scene below.
    for (;;)
    {
        qe::CScene* scene = TopScene();
        if (!scene)
            return false;
        int distance = 0;
        qe::CScene* nearest = scene->FindNearestSceneWithAction("", distance);
        if (nearest && (action = Toward(scene, "")))
        {
            search.wayFound = false;
            // An action in a close-up or "hidden" scene is marked at its exit at once; otherwise
            // the exit becomes the way target.
            if (IsCloseUp(nearest) || Contains(nearest->GetName().CStr(), "hidden"))
                return true;
            search.wayFound = true;
            search.target = action;
            action = nullptr;
        }
        for (uint32_t i = 0; i < m_Inventory->GetCount(); ++i)
        {
            qe::CSceneObject* item = m_Inventory->GetItem(i);
            const std::string path = item ? item->GetFullName() : std::string();
            qe::CScene* reached = item ? scene->FindNearestSceneWithAction(path.c_str(), distance) : nullptr;
            qe::CSceneObject* toward = reached ? Toward(scene, path.c_str()) : nullptr;
            if (!toward)
                continue;
            action = toward;
            search.wayFound = false;
            // This is the item rule of FindHere, but without the limit of the best distance.
            if (IsCloseUp(reached) && distance < 2)
                return true;
            search.direct = false;
            search.wayFound = true;
            search.target = action;
            action = nullptr;
        }
        if (action)
            return true;
        // Only a close-up on a still direct search is closed to try the scene below; otherwise
        // what is left is the way target, if any.
        if (!(IsCloseUp(scene) && search.direct))
            return search.wayFound && search.target;
        if (!CloseCloseUp(scene))
            return false;
    }
}

bool CHintButton::MarkFound(const SSearch& found, qe::CSceneObject* action)
{
    SSearch search = found;
    // Fallback runs only when FindHere gave neither an action nor a way.
    if (!action && !search.wayFound && !Fallback(search, action))
        return false;
    if (!action)
    {
        if (!search.wayFound || !search.target)
            return false;
        action = search.target;
    }
    const mv::core::CPointF at =
        action->GetType() == qe::kTypeGroup ? mv::core::CPointF() : action->GetPosition();
    Mark(m_Glows[0], action, m_SceneStack->GetTopView().SceneToView(at));
    // A hint that only shows a way marks glow 0 but returns false, so SetState does not enter
    // activation for it.
    return !search.wayFound;
}

} // namespace game
