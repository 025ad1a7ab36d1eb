/*
 * Runs the item list of a hidden-object scene. BuildList gathers the prefixed objects of the main
 * scene, then those of the popup scene, gives items with the same hint one shared slot and lays
 * out strikes and rewards. Click hit-tests the items, marks the one hit as found and starts its
 * flight to the slot with smoke and sparks. Once all items are found, the reward panel takes the
 * clicks, and its button starts the finish slide that completes and leaves the scene. Save and
 * Load keep the done flag, the counters and the found flags; Load needs the list already built.
 */
#include "game/minigames/HogItemList.h"

#include "core/Color.h"
#include "core/Log.h"
#include "core/Matrix3.h"
#include "core/Random.h"
#include "core/RectF.h"
#include "core/StringTable.h"
#include "core/TimeSystem.h"
#include "game/minigames/DesignSize.h"
#include "game/minigames/Hog.h"
#include "game/minigames/MinigameHost.h"
#include "graphics/Font.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "quest/GroupObject.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"
#include "sound/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace game
{

namespace
{
constexpr int kSlotColumns = 4;
// Column centres as offsets from the middle of the design width; rows start at kSlotTop and step
// down by kSlotRowHeight.
constexpr int kSlotX[kSlotColumns] = {-285, -95, 95, 285};
constexpr int kSlotTop = 675;
constexpr int kSlotRowHeight = 30;
// Times in ms of an item's flight to its slot and of the rewards' finishing slide.
constexpr int64_t kFlightTime = 1000;
constexpr int64_t kFinishTime = 1000;
// Random draws tried before a hint or popup pick gives up and returns null.
constexpr int kHintTries = 10000;
constexpr int kPopupPickTries = 1000;
constexpr uint32_t kWrappedCentred = 72;
constexpr int kRewardRowWidth = 300;
constexpr int kRewardNameWidth = 250;
// Hint of the item the tutorial singles out: highlighted in step 9 and the only one clickable in
// step 11.
const char* const kTutorialItem = "279";

const mv::core::CColor kWhite(255, 250, 250, 250);
const mv::core::CColor kGrey(255, 100, 100, 100);
const mv::core::CColor kDisabled(255, 230, 115, 65);
const mv::core::CColor kTutorial(255, 255, 255, 0);

int64_t Now()
{
    return mv::core::CTimeSystem::Instance().GetTime();
}

void PlaySound(const char* name)
{
    mv::sound::CAudioManager::Instance().PlaySound(mv::core::CFixedString(name));
}

// Null for a missing object or one that is not a group, so lookups can be chained with TextureOf
// without checks.
qe::CSceneObject* Child(qe::CSceneObject* object, const char* id)
{
    if (!object || object->GetType() != qe::kTypeGroup)
        return nullptr;
    return static_cast<qe::CGroupObject*>(object)->FindChild(id);
}

const mv::graphics::CTexture* TextureOf(qe::CSceneObject* object)
{
    if (!object || object->GetType() != qe::kTypeImage)
        return nullptr;
    return static_cast<qe::CImageObject*>(object)->GetTexture();
}

bool IsDisabled(const qe::CSceneObject* object)
{
    return object->HasFlags(qe::kObjectDisabled);
}

// Hit-tests `object` as if it stood `offset` further on.
bool HitMoved(qe::CSceneObject* object, const mv::core::CPointF& offset, const mv::core::CPoint& point)
{
    // The object is moved only for the test and put back at once, so popup objects kept at
    // popup-local positions can be tested against screen points.
    const mv::core::CPointF position = object->GetPosition();
    object->SetPosition(position.x + offset.x, position.y + offset.y);
    const bool hit = object->HitTest(point);
    object->SetPosition(position.x, position.y);
    return hit;
}
} // namespace

void CHogItemList::Init(CHog* hog)
{
    m_Hog = hog;
    m_FoundCount = 0;
    for (SItem& item : m_Items)
        item = SItem();
    for (SReward& reward : m_Rewards)
        reward = SReward();
    m_ItemCount = 0;
    // m_MainCount holds kMaxItems until BuildList counts the main scene's items.
    m_MainCount = kMaxItems;
    m_Done = false;
    m_Completed = false;
    // -1 in m_FinishStart, as in m_Fly.m_Start, means no finish slide, or no flight, is under way.
    m_FinishStart = -1;
    m_Fly = SFlight();
}

void CHogItemList::AddInventoryItem(const char* name, const char* value, qe::CScene* scene)
{
    const std::string key(name);
    // A name containing "item1" fills reward slot 0 and one containing "item2" slot 1; "item1" is
    // tested first, so "item12" also lands in slot 0. Other names are ignored.
    const int slot = key.find("item1") != std::string::npos   ? 0
                     : key.find("item2") != std::string::npos ? 1
                                                              : -1;
    if (slot < 0 || !scene)
        return;
    qe::CSceneObject* object = scene->FindObject(value);
    if (!object)
    {
        mv::core::CLog::Instance().Write("game", 2, "reward item '%s' is not in the scene", value);
        return;
    }
    m_Rewards[slot].m_Object = object;
    // The panel picture is the image of the object's "__inv" child; it stays null when that child
    // is missing or not an image.
    m_Rewards[slot].m_Texture = TextureOf(Child(object, "__inv"));
}

void CHogItemList::BuildList(int index, qe::CScene* scene, const mv::graphics::CFont* font,
                             qe::CScene* popupScene)
{
    m_Font = font;
    // Items are the objects whose id contains "hog<index>_": index 3 gives "hog3_".
    m_Prefix = "hog" + std::to_string(index) + "_";
    m_ItemCount = 0;
    AddItems(index, scene);
    // Main scene items come first: [0, m_MainCount) are main items and [m_MainCount, m_ItemCount)
    // popup items.
    m_MainCount = m_ItemCount;
    AddItems(index, popupScene);
    MarkDuplicates();
    for (SItem& item : m_Items)
        item.m_LabelUnfound = -1;
    RefreshLabels();
    PlaceStrikes();
    LayoutRewards();
}

void CHogItemList::RefreshLabels()
{
    for (int i = 0; i < m_ItemCount; ++i)
    {
        SItem& item = m_Items[i];
        // Only the first item of a duplicate group carries the label, and it is rebuilt only when
        // the group's unfound count has changed.
        if (!item.m_Duplicate || FirstOfGroup(i) != i)
            continue;
        const int unfound = CountUnfoundInGroup(i);
        if (unfound == item.m_LabelUnfound)
            continue;
        item.m_LabelUnfound = unfound;
        item.m_Label = item.m_Text;
        // Three "Key" items with one found give "Key x 2"; with one left the label is the plain
        // name again.
        if (unfound > 1)
        {
            const std::string count = std::to_string(unfound);
            item.m_Label += u" x " + std::u16string(count.begin(), count.end());
        }
    }
}

void CHogItemList::PlaceStrikes()
{
    // One strike per drawn entry, as wide as the name drawn in its slot.
    const float half = m_Font ? float(m_Font->GetPixHeight()) / 2.0f : 0.0f;
    for (int i = 0; i < m_ItemCount; ++i)
    {
        if (FirstOfGroup(i) != i)
            continue;
        const int slot = GetSlot(i);
        const mv::core::CPoint point = GetSlotPosition(slot);
        // Width of the plain name, without the " x N" count.
        const float width = m_Font ? float(m_Font->GetTextWidth(m_Items[i].m_Text)) : 0.0f;
        m_Effects.PlaceStrike(slot, float(point.x), float(point.y) + half, width);
    }
}

void CHogItemList::RestartFoundStrikes()
{
    for (int i = 0; i < m_ItemCount; ++i)
        if (FirstOfGroup(i) == i && CountUnfoundInGroup(i) == 0)
            m_Effects.RestartStrike(GetSlot(i));
}

void CHogItemList::AddItems(int, qe::CScene* scene)
{
    if (!scene)
        return;
    for (qe::CSceneObject* object : scene->GetObjects())
    {
        const std::string id = object->GetId();
        // Ids with '*' are the hit areas HitMainItem looks up, not items; the prefix may stand
        // anywhere in the id.
        if (id.find(m_Prefix) == std::string::npos || id.find('*') != std::string::npos)
            continue;
        if (m_ItemCount == kMaxItems)
        {
            mv::core::CLog::Instance().Write("game", 2, "hidden-object item '%s' left out: the list holds %d",
                                             id.c_str(), kMaxItems);
            continue;
        }
        SItem& item = m_Items[m_ItemCount++];
        item.m_Object = object;
        item.m_Text = GetItemText(object->GetHint());
        // An item whose object is already removed, as after loading a saved scene, starts as
        // found.
        item.m_Found = object->HasFlags(qe::kObjectRemoved);
    }
}

void CHogItemList::MarkDuplicates()
{
    // Pairwise: every item that shares its hint with another is marked duplicate; nothing here
    // clears the flag.
    for (int a = 0; a < m_ItemCount; ++a)
        for (int b = a + 1; b < m_ItemCount; ++b)
            if (SameHint(a, b))
                m_Items[a].m_Duplicate = m_Items[b].m_Duplicate = true;
}

// The story may take a reward out of the game while the search goes on (the player found the same
// thing elsewhere): the panel offers only the rewards still to be had.
bool CHogItemList::IsOffered(const SReward& reward)
{
    return reward.m_Object && !reward.m_Object->HasFlags(qe::kObjectRemoved);
}

// The rewards offered stand in a row centred on the screen, each slot the middle of its picture and
// name.
void CHogItemList::LayoutRewards()
{
    const mv::core::CPoint origin = m_RewardPanel.Layout();
    const int left = GetDesignSize().x / 2 - kRewardRowWidth / 2;
    const int offered = int(std::count_if(std::begin(m_Rewards), std::end(m_Rewards), IsOffered));
    int k = 0;
    for (SReward& reward : m_Rewards)
    {
        if (!IsOffered(reward))
            continue;
        ++k;
        // The k-th of n offered rewards sits at left + 300*k/(n+1): a single reward stands at the
        // centre, two stand 50 to either side of it.
        reward.m_Slot = mv::core::CPoint(left + kRewardRowWidth * k / (offered + 1), origin.y + 130);
        reward.m_Moving = mv::core::CPointF(float(reward.m_Slot.x), float(reward.m_Slot.y));
    }
}

bool CHogItemList::SameHint(int a, int b) const
{
    return m_Items[a].m_Object->GetHint() == m_Items[b].m_Object->GetHint();
}

// A non-duplicate is its own group; a duplicate maps to the lowest index with the same hint.
int CHogItemList::FirstOfGroup(int i) const
{
    for (int j = 0; j < i; ++j)
        if (m_Items[i].m_Duplicate && SameHint(j, i))
            return j;
    return i;
}

// Counts i itself, so a non-duplicate gives 1 while unfound and 0 once found.
int CHogItemList::CountUnfoundInGroup(int i) const
{
    int count = 0;
    for (int j = 0; j < m_ItemCount; ++j)
        if (!m_Items[j].m_Found && (j == i || (m_Items[i].m_Duplicate && SameHint(j, i))))
            ++count;
    return count;
}

// Duplicates take no slot of their own: with items A, B, A, C, C's first index is 3 and one
// earlier item, the second A, is not first of its group, so C gets slot 2; both A items get slot
// 0.
int CHogItemList::GetSlot(int i) const
{
    const int first = FirstOfGroup(i);
    int skipped = 0;
    for (int j = 0; j < first; ++j)
        if (FirstOfGroup(j) != j)
            ++skipped;
    return first - skipped;
}

mv::core::CPoint CHogItemList::GetSlotPosition(int slot)
{
    // Slot 5 lies in column 1, row 1: x is 95 left of the centre and y is 705.
    const int half = GetDesignSize().x / 2;
    return mv::core::CPoint(half + kSlotX[slot % kSlotColumns],
                            kSlotTop + kSlotRowHeight * (slot / kSlotColumns));
}

std::u16string CHogItemList::GetItemText(const std::string& hint)
{
    // The hint is a string table id; atoi gives 0 for a hint that is not a number, which shows
    // "<empty_label>".
    const int id = std::atoi(hint.c_str());
    if (id == 0)
        return u"<empty_label>";
    return mv::core::StringTable::Instance().GetString(id);
}

mv::core::CPointF CHogItemList::GetObjectPosition(qe::CSceneObject* object)
{
    if (!object)
        return mv::core::CPointF();
    // A group is placed by its "object" child, else by its "__inv" child, else by itself.
    if (object->GetType() == qe::kTypeGroup)
    {
        qe::CSceneObject* part = Child(object, "object");
        if (!part)
            part = Child(object, "__inv");
        return part ? part->GetPosition() : object->GetPosition();
    }
    return object->GetPosition();
}

qe::CSceneObject* CHogItemList::HintObjectOf(qe::CSceneObject* object)
{
    qe::CSceneObject* part = Child(object, "object");
    return part ? part : object;
}

// ---- Per frame ----

void CHogItemList::Update()
{
    // Flights and the finish slide run on the clock's time, while effects and punishment get the
    // frame delta.
    const uint32_t delta = mv::core::CTimeSystem::Instance().GetFrameDelta();
    UpdateFly();
    UpdateFinish();
    m_Effects.Update(delta);
    m_Punishment.Update(delta);
    RefreshLabels();
}

void CHogItemList::UpdateFly()
{
    if (m_Fly.m_Start < 0)
        return;
    // t runs from 0 to 1 over kFlightTime and is clamped, so a late frame lands the item exactly
    // on its slot.
    const float t = std::min(1.0f, float(Now() - m_Fly.m_Start) / float(kFlightTime));
    m_Fly.m_Progress = t;
    ApplyFlyState(t);
    if (t >= 1.0f)
        EndFly();
}

void CHogItemList::ApplyFlyState(float t) const
{
    // Only an item without a texture moves its own scene object; textured items are drawn by
    // DrawFlyingImage.
    if (m_Fly.m_Texture || !m_Fly.m_Object)
        return;
    const mv::core::CPointF position = m_Fly.m_From + (m_Fly.m_To - m_Fly.m_From) * t;
    const int shift = GetSceneShift();
    // From and to are screen points, so the scene shift is added back to place the scene object.
    // Halfway through, it is turned by pi/2 and at half opacity.
    m_Fly.m_Object->SetPosition(position.x + float(shift), position.y);
    m_Fly.m_Object->SetAngle(t * std::numbers::pi_v<float>);
    m_Fly.m_Object->SetOpacity(1.0f - t);
}

void CHogItemList::StartFly(int i, const mv::core::CPointF& from, const mv::core::CPointF& to)
{
    // One item flies at a time: a flight still under way lands at once.
    if (m_Fly.m_Start >= 0)
        EndFly();
    qe::CSceneObject* object = m_Items[i].m_Object;
    m_Fly.m_Item = i;
    m_Fly.m_Start = Now();
    m_Fly.m_From = from;
    m_Fly.m_To = to;
    m_Fly.m_Progress = 0.0f;
    // A group flies as the image of its "object" child, any other object as its own image; without
    // such a texture the object flies itself.
    m_Fly.m_Texture =
        object->GetType() == qe::kTypeGroup ? TextureOf(Child(object, "object")) : TextureOf(object);
    m_Fly.m_Object = m_Fly.m_Texture ? nullptr : object;
}

void CHogItemList::EndFly()
{
    qe::CSceneObject* object = m_Items[m_Fly.m_Item].m_Object;
    if (m_Fly.m_Object)
        m_Fly.m_Object->SetOpacity(-1.0f);
    // Images and groups were already marked removed by OnFound and are left as they are; any other
    // kind is hidden and removed when its flight lands.
    if (!object->HasFlags(qe::kObjectRemoved))
        object->AddFlags(qe::kObjectHidden | qe::kObjectRemoved);
    m_Fly = SFlight();
    CheckAllFound();
}

void CHogItemList::CheckAllFound()
{
    for (int i = 0; i < m_ItemCount; ++i)
        if (!m_Items[i].m_Found)
            return;
    // Nothing happens for an empty list, or once the scene is completed or already finishing.
    if (m_ItemCount == 0 || m_Completed || m_FinishStart >= 0)
        return;
    m_Done = true;
    LayoutRewards();
    CMinigameHost::Get().CancelHint();
}

void CHogItemList::UpdateFinish()
{
    if (m_FinishStart < 0)
    {
        // A save taken after the reward button: the scene ends at once.
        if (!m_Completed && !m_Done && m_ItemCount > 0 && m_FoundCount == m_ItemCount && m_Fly.m_Start < 0)
            EndFinish();
        return;
    }
    // Every reward slides from its slot to 50 below the bottom centre over kFinishTime, and the
    // end of the slide ends the scene.
    const float t = std::min(1.0f, float(Now() - m_FinishStart) / float(kFinishTime));
    const mv::core::CPoint size = GetDesignSize();
    const mv::core::CPointF target(float(size.x / 2), float(size.y + 50));
    for (SReward& reward : m_Rewards)
    {
        const mv::core::CPointF slot(float(reward.m_Slot.x), float(reward.m_Slot.y));
        reward.m_Moving = slot + (target - slot) * t;
    }
    if (t >= 1.0f)
        EndFinish();
}

void CHogItemList::StartFinish()
{
    m_FinishStart = Now();
}

void CHogItemList::EndFinish()
{
    m_FinishStart = -1;
    m_Completed = true;
    m_Done = true;
    // m_Completed keeps UpdateFinish from calling EndFinish again.
    m_Hog->Complete();
    m_Hog->Leave(true);
}

// ---- Drawing ----

void CHogItemList::Render(mv::graphics::CRenderer& renderer)
{
    // Text first, then the strikes over it, the particles, the punishment and the flying picture
    // on top.
    DrawList(renderer);
    m_Effects.RenderStrikes(renderer);
    m_Effects.RenderParticles(renderer);
    m_Punishment.Render(renderer);
    DrawFlyingImage(renderer);
}

bool CHogItemList::IsRewardPanelShown() const
{
    // The panel waits for the smoke to settle, and stays up through the finish slide until the
    // scene is completed.
    return !m_Completed && (m_Done || m_FinishStart >= 0) && !m_Effects.IsSmokeBusy();
}

void CHogItemList::RenderRewardPanel(mv::graphics::CRenderer& renderer)
{
    if (!IsRewardPanelShown())
        return;
    const float progress =
        m_FinishStart >= 0 ? std::min(1.0f, float(Now() - m_FinishStart) / kFinishTime) : 0.0f;
    // The panel fades with the slide: 500 ms into it alpha is 127, and before the slide it is 255.
    const uint8_t alpha = uint8_t((1.0f - progress) * 255.0f);
    m_RewardPanel.Render(renderer, alpha);
    DrawRewards(renderer, alpha);
}

void CHogItemList::DrawList(mv::graphics::CRenderer& renderer) const
{
    const bool tutorial = CMinigameHost::Get().GetTutorialStep() == 9;
    for (int i = 0; i < m_ItemCount; ++i)
    {
        if (FirstOfGroup(i) != i)
            continue;
        const SItem& item = m_Items[i];
        mv::core::CColor color = kWhite;
        if (!item.m_Found && IsDisabled(item.m_Object))
            color = kDisabled;
        if (tutorial && item.m_Object->GetHint() == kTutorialItem)
            color = kTutorial;
        // For a single item, found overrides every other colour; for a group the colour comes from
        // the group alone: grey when all are found, white while any unfound member is enabled,
        // else kDisabled.
        if (!item.m_Duplicate)
        {
            if (item.m_Found)
                color = kGrey;
        }
        else
        {
            const int unfound = CountUnfoundInGroup(i);
            bool anyEnabled = false;
            for (int j = i; j < m_ItemCount; ++j)
                if (FirstOfGroup(j) == i && !m_Items[j].m_Found && !IsDisabled(m_Items[j].m_Object))
                    anyEnabled = true;
            color = unfound == 0 ? kGrey : anyEnabled ? kWhite : kDisabled;
        }
        const std::u16string& text = item.m_Duplicate ? item.m_Label : item.m_Text;
        const mv::core::CPoint slot = GetSlotPosition(GetSlot(i));
        // The plain name's width centres it on the slot, so a " x N" count extends to its right.
        const int width = m_Font ? m_Font->GetTextWidth(item.m_Text) : 0;
        renderer.DrawTextAlignedString(m_Font, text, float(slot.x - width / 2), float(slot.y), 2, 2, 0.0f,
                                       &color, nullptr);
    }
}

void CHogItemList::DrawRewards(mv::graphics::CRenderer& renderer, uint8_t alpha) const
{
    const mv::core::CColor textColor(alpha, 255, 255, 255);
    for (const SReward& reward : m_Rewards)
    {
        if (!IsOffered(reward))
            continue;
        const int imageWidth = reward.m_Texture ? reward.m_Texture->GetWidth() : 0;
        // The name stays in a box 250 wide below the fixed slot, while only the picture follows
        // m_Moving during the slide.
        const mv::core::CRect rect(reward.m_Slot.x - kRewardNameWidth / 2, reward.m_Slot.y + 60,
                                   kRewardNameWidth, 1);
        renderer.DrawTextString(m_Font, GetItemText(reward.m_Object->GetHint()), &rect, kWrappedCentred, 0,
                                &textColor, nullptr, nullptr, nullptr, 0, 0);
        renderer.DrawImageAt(reward.m_Texture, reward.m_Moving.x - float(imageWidth / 2),
                             reward.m_Moving.y - 30, 0, mv::core::CColor());
    }
}

void CHogItemList::DrawFlyingImage(mv::graphics::CRenderer& renderer) const
{
    if (m_Fly.m_Start < 0 || !m_Fly.m_Texture)
        return;
    const float t = m_Fly.m_Progress;
    const mv::core::CPointF position = m_Fly.m_From + (m_Fly.m_To - m_Fly.m_From) * t;
    const float width = float(m_Fly.m_Texture->GetWidth());
    const float height = float(m_Fly.m_Texture->GetHeight());
    renderer.PushState();
    // The picture turns by up to half a turn about its current point as its alpha falls from 255
    // to 0, matching untextured flights.
    renderer.MultiplyTransform(mv::core::Matrix3::RotationAbout(t * std::numbers::pi_v<float>, position));
    renderer.DrawImage(m_Fly.m_Texture,
                       mv::core::CRectF(position.x - width / 2, position.y - height / 2, width, height), 0,
                       mv::core::CColor(uint16_t((1.0f - t) * 255.0f), 255, 255, 255));
    renderer.PopState();
}

void CHogItemList::DrawItemFrames(bool popupOpen, mv::graphics::CRenderer& renderer) const
{
    // With the popup open only popup items are framed, moved by the popup offset; otherwise the
    // main items, moved back by the scene shift. Areas get no frame.
    const int first = popupOpen ? m_MainCount : 0;
    const int last = popupOpen ? m_ItemCount : m_MainCount;
    const float shiftX = popupOpen ? float(m_Offset.x) : -float(GetSceneShift());
    const float shiftY = popupOpen ? float(m_Offset.y) : 0.0f;
    for (int i = first; i < last; ++i)
    {
        if (m_Items[i].m_Found || m_Items[i].m_Object->GetType() == qe::kTypeArea)
            continue;
        qe::CSceneObject* object = HintObjectOf(m_Items[i].m_Object);
        const mv::core::CPointF centre = object->GetPosition();
        const mv::core::CPointF size = object->GetSize();
        const mv::core::CColor color =
            IsDisabled(object) ? mv::core::CColor(255, 255, 128, 128) : mv::core::CColor();
        renderer.DrawRect(
            mv::core::CRectF(centre.x - size.x / 2 + shiftX, centre.y - size.y / 2 + shiftY, size.x, size.y),
            color);
    }
}

// ---- Input ----

bool CHogItemList::OnMouseMove(const mv::core::CPoint& point)
{
    // The panel reacts to hovering only while m_Done is set.
    return m_RewardPanel.OnMouseMove(point, m_Done);
}

bool CHogItemList::Click(const mv::core::CPoint& point, bool inPopup, qe::CScene* hogScene)
{
    // Clicks are refused during the finish slide and while the punishment is active.
    if (m_FinishStart >= 0 || m_Punishment.IsActive())
        return false;
    // Once all items are found, clicks go only to the reward panel.
    if (m_Done)
        return ClickRewardPanel(point);
    if (!inPopup && ClickExitArea(point))
        return true;
    const int first = inPopup ? m_MainCount : 0;
    const int last = inPopup ? m_ItemCount : m_MainCount;
    for (int i = first; i < last; ++i)
    {
        if (!IsCandidate(i))
            continue;
        // The first unfound, enabled item hit in the range wins; if the tutorial refuses it, the
        // search goes on.
        const bool hit = inPopup ? HitPopupItem(i, point) : HitMainItem(i, point, hogScene);
        if (hit && PassesTutorial(i))
        {
            if (inPopup)
                HideMainTwin(i, hogScene);
            OnFound(i, inPopup, hogScene);
            return true;
        }
    }
    // A miss on difficulty 2 starts the punishment; the misclick counter is kept by CountMisclick
    // instead.
    if (CMinigameHost::Get().GetProfileValue("difficulty") == 2)
        m_Punishment.OnMisclick(uint32_t(Now()));
    return false;
}

bool CHogItemList::ClickRewardPanel(const mv::core::CPoint& point)
{
    // The panel shows once the smoke has settled; before that its button is not there to press.
    if (m_Effects.IsSmokeBusy() || !m_RewardPanel.OnMouseMove(point, true))
        return true;
    // Every offered reward goes to the inventory, each with a button sound.
    for (const SReward& reward : m_Rewards)
    {
        if (!IsOffered(reward))
            continue;
        PlaySound("button_press");
        CMinigameHost::Get().AddInventoryItem(reward.m_Object, false);
    }
    StartFinish();
    // Clearing m_Done after the slide starts leaves Click stopping at m_FinishStart; a save taken
    // now has all items found and m_Done false, which UpdateFinish uses.
    m_Done = false;
    m_Punishment.Stop();
    return true;
}

bool CHogItemList::ClickExitArea(const mv::core::CPoint& point)
{
    // The exit area is in scene coordinates, so the screen point is moved by the scene shift.
    if (!m_Hog->GetExitArea().Contains(point.x - GetSceneShift(), point.y))
        return false;
    // During the tutorial the click is taken but the scene is not left.
    if (CMinigameHost::Get().GetTutorialStep() > 0)
        return true;
    m_Hog->Leave(false);
    m_Punishment.Stop();
    return true;
}

bool CHogItemList::IsCandidate(int i) const
{
    const SItem& item = m_Items[i];
    return item.m_Object && !item.m_Found && !IsDisabled(item.m_Object);
}

bool CHogItemList::HitMainItem(int i, const mv::core::CPoint& point, qe::CScene* hogScene) const
{
    qe::CSceneObject* object = m_Items[i].m_Object;
    const std::string areaId = std::string(object->GetId()) + "*";
    qe::CSceneObject* area = hogScene ? hogScene->FindObject(areaId.c_str()) : nullptr;
    // An area object named after the item plus "*" takes over the hit test when it exists.
    if (area && area->GetType() == qe::kTypeArea)
        return area->HitTest(point);
    if (object->GetType() == qe::kTypeGroup)
    {
        // A "patch" child covers the item: a hit on it is a miss.
        qe::CSceneObject* patch = Child(object, "patch");
        if (patch && patch->HitTest(point))
            return false;
        qe::CSceneObject* part = Child(object, "object");
        if (part)
            return part->HitTest(point);
    }
    return object->HitTest(point);
}

bool CHogItemList::HitPopupItem(int i, const mv::core::CPoint& point) const
{
    qe::CSceneObject* object = m_Items[i].m_Object;
    // Popup objects are tested as if moved by the popup offset plus the scene shift.
    const mv::core::CPointF offset(float(m_Offset.x + GetSceneShift()), float(m_Offset.y));
    if (object->GetType() != qe::kTypeGroup)
        return HitMoved(object, offset, point);
    qe::CSceneObject* patch = Child(object, "patch");
    if (patch && HitMoved(patch, offset, point))
        return false;
    qe::CSceneObject* part = Child(object, "object");
    if (!part)
        part = Child(object, "__inv");
    return HitMoved(part ? part : object, offset, point);
}

bool CHogItemList::PassesTutorial(int i) const
{
    const int step = CMinigameHost::Get().GetTutorialStep();
    // Step 11 allows only the tutorial item, steps 12 and 13 allow none, and any other step allows
    // all.
    if (step == 11)
        return m_Items[i].m_Object->GetHint() == kTutorialItem;
    return step != 12 && step != 13;
}

void CHogItemList::HideMainTwin(int i, qe::CScene* hogScene) const
{
    // The popup item's twin in the scene itself: its id without the "hog<index>_" prefix.
    const std::string id = m_Items[i].m_Object->GetId();
    const size_t at = id.find(m_Prefix);
    if (!hogScene || at == std::string::npos)
        return;
    // "hog3_lamp" with prefix "hog3_" hides "lamp" in the scene.
    qe::CSceneObject* twin = hogScene->FindObject(id.substr(at + m_Prefix.size()).c_str());
    if (twin)
        twin->SetFlags(qe::kObjectHidden);
}

void CHogItemList::OnFound(int i, bool inPopup, qe::CScene*)
{
    SItem& item = m_Items[i];
    CMinigameHost& host = CMinigameHost::Get();
    const int type = item.m_Object->GetType();
    // Images and groups are removed at once; other kinds only when their flight lands in EndFly.
    if (type == qe::kTypeImage || type == qe::kTypeGroup)
        item.m_Object->AddFlags(qe::kObjectRemoved);
    item.m_Found = true;
    if (host.GetTutorialStep() == 11 && item.m_Object->GetHint() == kTutorialItem)
        host.ShowNextTutorial();

    // The strike and list sound come only when the last item of the group is found.
    if (CountUnfoundInGroup(i) == 0)
    {
        PlaySound("gui_hog_list");
        m_Effects.RestartStrike(GetSlot(i));
    }

    mv::core::CPointF from = GetObjectPosition(item.m_Object);
    // The flight starts from a screen point: popup items add the popup offset, and main items lose
    // the scene shift.
    if (inPopup)
        from = from + mv::core::CPointF(float(m_Offset.x), float(m_Offset.y));
    else
        from.x -= float(GetSceneShift());
    const mv::core::CPoint slot = GetSlotPosition(GetSlot(i));
    const mv::core::CPointF target(float(slot.x), float(slot.y));
    StartFly(i, from, target);
    ++m_FoundCount;
    m_Effects.StartFound(i, from, target);

    m_Punishment.Stop();
    PlaySound("gui_add_to_inventory");
    // The last find opens the reward panel; "a8" goes up by one when no misclick was counted and
    // "a6" when no hint was, the sum being cast to uint16_t.
    if (m_FoundCount == m_ItemCount)
    {
        m_Done = true;
        LayoutRewards();
        if (m_MisclickCount == 0)
            host.SetProfileValue("a8", uint16_t(host.GetProfileValue("a8") + 1));
        if (m_HintCount == 0)
            host.SetProfileValue("a6", uint16_t(host.GetProfileValue("a6") + 1));
    }
}

void CHogItemList::CountMisclick()
{
    // Misclicks and hints after all items are found are not counted.
    if (!m_Done)
        ++m_MisclickCount;
}

void CHogItemList::CountHintUse()
{
    if (!m_Done)
        ++m_HintCount;
}

// ---- Hints ----

qe::CSceneObject* CHogItemList::GetHintTarget(bool popupOpen) const
{
    if (m_FoundCount >= m_ItemCount)
        return nullptr;
    bool popupLeft = false;
    for (int i = m_MainCount; i < m_ItemCount; ++i)
        popupLeft = popupLeft || !m_Items[i].m_Found;
    // With the popup open and popup items left, only popup items are drawn; otherwise all items,
    // main and popup.
    const int first = popupOpen && popupLeft ? m_MainCount : 0;
    const int count = m_ItemCount - first;
    if (count <= 0)
        return nullptr;
    // After kHintTries draws without an unfound, enabled item the result is null, as it always is
    // when every item left is disabled.
    for (int tries = 0; tries < kHintTries; ++tries)
    {
        const int i = first + mv::core::Rand() % count;
        if (IsCandidate(i))
            return HintObjectOf(m_Items[i].m_Object);
    }
    return nullptr;
}

qe::CSceneObject* CHogItemList::PickPopupItem(bool disabledWanted, bool raw) const
{
    const int count = m_ItemCount - m_MainCount;
    if (m_FoundCount >= m_ItemCount || count <= 0)
        return nullptr;
    for (int tries = 0; tries < kPopupPickTries; ++tries)
    {
        // disabledWanted chooses between disabled and enabled unfound items; raw returns the item
        // object instead of its hint object.
        const SItem& item = m_Items[m_MainCount + mv::core::Rand() % count];
        if (!item.m_Found && IsDisabled(item.m_Object) == disabledWanted)
            return raw ? item.m_Object : HintObjectOf(item.m_Object);
    }
    return nullptr;
}

bool CHogItemList::IsPopupItem(const qe::CSceneObject* object) const
{
    if (!object)
        return false;
    // An object matches an item by guid, as the item itself or its hint object; the first matching
    // item decides.
    for (int i = 0; i < m_ItemCount; ++i)
        if (m_Items[i].m_Object->GetGuid() == object->GetGuid() ||
            HintObjectOf(m_Items[i].m_Object)->GetGuid() == object->GetGuid())
            return i >= m_MainCount;
    return false;
}

// ---- Save game ----

void CHogItemList::Save(qe::CStateBuffer& buffer) const
{
    // The layout is fixed: done flag, the two counters, then one found flag per entry of m_Items,
    // whatever m_ItemCount is.
    buffer.WriteBool(m_Done);
    buffer.WriteU32(m_MisclickCount);
    buffer.WriteU32(m_HintCount);
    for (const SItem& item : m_Items)
        buffer.WriteBool(item.m_Found);
}

bool CHogItemList::Load(qe::CStateReader& reader)
{
    m_Done = reader.ReadBool();
    m_MisclickCount = reader.ReadU32();
    m_HintCount = reader.ReadU32();
    m_FoundCount = 0;
    for (int i = 0; i < kMaxItems; ++i)
    {
        // Flags past m_ItemCount are read and dropped, so BuildList must run before Load for the
        // found flags to hold.
        m_Items[i].m_Found = reader.ReadBool() && i < m_ItemCount;
        if (m_Items[i].m_Found)
            ++m_FoundCount;
    }
    // Labels and strikes are brought in line with the found flags just read.
    RefreshLabels();
    RestartFoundStrikes();
    return !reader.IsFailed();
}

} // namespace game
