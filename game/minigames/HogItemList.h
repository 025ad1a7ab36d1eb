#pragma once

#include "core/Point.h"
#include "core/PointF.h"
#include "game/minigames/HogItemEffects.h"
#include "game/minigames/HogPunishment.h"
#include "game/minigames/HogRewardPanel.h"

#include <cstdint>
#include <string>

namespace mv::graphics
{
class CFont;
class CRenderer;
class CTexture;
} // namespace mv::graphics
namespace qe
{
class CScene;
class CSceneObject;
class CStateBuffer;
class CStateReader;
} // namespace qe

namespace game
{

class CHog;

// The list of a hidden-object scene: which items are to be found, their names along the bottom of
// the screen, what a press hits, the found item's flight to its name, the misses and hints counted
// for the achievements, the misclick punishment and the reward panel at the end.
class CHogItemList
{
public:
    static constexpr int kMaxItems = 20;
    static constexpr uint32_t kSaveSize = 92;

    void Init(CHog* hog);
    // An argument record naming a reward item ("item1", "item2").
    void AddInventoryItem(const char* name, const char* value, qe::CScene* scene);
    void BuildList(int index, qe::CScene* scene, const mv::graphics::CFont* font, qe::CScene* popupScene);

    void Update();
    void Render(mv::graphics::CRenderer& renderer);
    // The reward panel is a modal dialog over the whole screen of play: the game window draws it
    // over the HUD and its own buttons, and gives the pointer to nothing else while it shows.
    bool IsRewardPanelShown() const;
    void RenderRewardPanel(mv::graphics::CRenderer& renderer);
    // `point` in scene coordinates; true while the reward panel's button is hovered.
    bool OnMouseMove(const mv::core::CPoint& point);
    // A press at the scene point; true when it hit (an item, the list band or the reward panel).
    bool Click(const mv::core::CPoint& point, bool inPopup, qe::CScene* hogScene);

    qe::CSceneObject* GetHintTarget(bool popupOpen) const;
    qe::CSceneObject* PickPopupItem(bool disabledWanted, bool raw) const;
    bool IsPopupItem(const qe::CSceneObject* object) const;
    static mv::core::CPointF GetObjectPosition(qe::CSceneObject* object);
    // Where slot s of the list is drawn, in design coordinates.
    static mv::core::CPoint GetSlotPosition(int slot);
    static std::u16string GetItemText(const std::string& hint);
    void DrawItemFrames(bool popupOpen, mv::graphics::CRenderer& renderer) const;

    const mv::core::CPoint& GetOffset() const { return m_Offset; }
    void SetOffset(int x, int y) { m_Offset = mv::core::CPoint(x, y); }
    bool IsDone() const { return m_Done; }
    bool IsCompleted() const { return m_Completed; }
    bool IsFinishing() const { return m_FinishStart >= 0; }
    bool IsPunishing() const { return m_Punishment.IsActive(); }
    int GetItemCount() const { return m_ItemCount; }
    int GetMainCount() const { return m_MainCount; }
    int GetFoundCount() const { return m_FoundCount; }
    bool IsFound(int i) const { return i >= 0 && i < m_ItemCount && m_Items[i].m_Found; }
    qe::CSceneObject* GetItem(int i) const
    {
        return i >= 0 && i < m_ItemCount ? m_Items[i].m_Object : nullptr;
    }
    const std::u16string& GetText(int i) const { return m_Items[i].m_Text; }
    // The slot record i is drawn in (duplicates share the slot of their first record).
    int GetSlot(int i) const;
    bool IsFlying() const { return m_Fly.m_Start >= 0; }
    uint32_t GetMisclickCount() const { return m_MisclickCount; }
    uint32_t GetHintCount() const { return m_HintCount; }
    // A press that hit nothing, and a hint used: both counted only until the list is done.
    void CountMisclick();
    void CountHintUse();
    CHogRewardPanel& GetRewardPanel() { return m_RewardPanel; }

    void Save(qe::CStateBuffer& buffer) const;
    bool Load(qe::CStateReader& reader);

private:
    struct SItem
    {
        bool m_Found = false;
        std::u16string m_Text;
        qe::CSceneObject* m_Object = nullptr;
        bool m_Duplicate = false;
        // A group of duplicates is drawn as its text with the number still to find; built when that
        // number changes.
        std::u16string m_Label;
        int m_LabelUnfound = -1;
    };
    struct SFlight
    {
        int m_Item = -1;
        int64_t m_Start = -1;
        mv::core::CPointF m_From;
        mv::core::CPointF m_To;
        float m_Progress = 0.0f;
        const mv::graphics::CTexture* m_Texture = nullptr;
        qe::CSceneObject* m_Object = nullptr;
    };
    struct SReward
    {
        qe::CSceneObject* m_Object = nullptr;
        const mv::graphics::CTexture* m_Texture = nullptr;
        mv::core::CPoint m_Slot;
        mv::core::CPointF m_Moving;
    };

    void AddItems(int index, qe::CScene* scene);
    void MarkDuplicates();
    void RefreshLabels();
    static bool IsOffered(const SReward& reward);
    void LayoutRewards();
    void PlaceStrikes();
    void RestartFoundStrikes();
    bool SameHint(int a, int b) const;
    // The first record of i's group of duplicates (i itself when it has none earlier).
    int FirstOfGroup(int i) const;
    int CountUnfoundInGroup(int i) const;
    bool IsCandidate(int i) const;
    bool HitMainItem(int i, const mv::core::CPoint& point, qe::CScene* hogScene) const;
    bool HitPopupItem(int i, const mv::core::CPoint& point) const;
    bool PassesTutorial(int i) const;
    bool ClickRewardPanel(const mv::core::CPoint& point);
    bool ClickExitArea(const mv::core::CPoint& point);
    void OnFound(int i, bool inPopup, qe::CScene* hogScene);
    void HideMainTwin(int i, qe::CScene* hogScene) const;
    void StartFly(int i, const mv::core::CPointF& from, const mv::core::CPointF& to);
    void UpdateFly();
    void EndFly();
    void ApplyFlyState(float t) const;
    void DrawFlyingImage(mv::graphics::CRenderer& renderer) const;
    void CheckAllFound();
    void UpdateFinish();
    void StartFinish();
    void EndFinish();
    void DrawList(mv::graphics::CRenderer& renderer) const;
    void DrawRewards(mv::graphics::CRenderer& renderer, uint8_t alpha) const;
    static qe::CSceneObject* HintObjectOf(qe::CSceneObject* object);

    CHog* m_Hog = nullptr;
    SItem m_Items[kMaxItems];
    int m_ItemCount = 0;
    int m_MainCount = kMaxItems;
    int m_FoundCount = 0;
    std::string m_Prefix;
    const mv::graphics::CFont* m_Font = nullptr;
    SFlight m_Fly;
    int64_t m_FinishStart = -1;
    SReward m_Rewards[2];
    mv::core::CPoint m_Offset;
    bool m_Done = false;
    bool m_Completed = false;
    uint32_t m_MisclickCount = 0;
    uint32_t m_HintCount = 0;
    CHogRewardPanel m_RewardPanel;
    CHogPunishment m_Punishment;
    CHogItemEffects m_Effects;
};

} // namespace game
