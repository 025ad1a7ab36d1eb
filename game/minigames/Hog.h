#pragma once

#include "core/Point.h"
#include "core/Rect.h"
#include "game/minigames/HogCommandRunner.h"
#include "game/minigames/HogItemList.h"
#include "game/minigames/HogPopupFrame.h"
#include "game/minigames/Minigame.h"

#include <string>
#include <vector>

namespace mv::graphics
{
class CFont;
class CTexture;
} // namespace mv::graphics
namespace qe
{
class CScene;
class CSceneObject;
} // namespace qe

namespace game
{

class CHogPopupCommands;

// A hidden-object scene: a painted location in which listed items are hidden, with the list along
// the bottom of the screen and, in some scenes, a popup (a small mini-scene in a frame) with items
// and scripted objects of its own. When every item is found the reward panel hands out the scene's
// rewards and the scene returns to the one it came from.
class CHog : public CMinigame
{
public:
    CHog();
    ~CHog() override;

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override;
    void Update() override;
    void Render(mv::graphics::CRenderer& renderer) override;
    bool OnMouseDown(const mv::core::CPoint& point) override;
    bool OnMouseMove(const mv::core::CPoint& point) override;
    void UpdateLayout() override;
    void Save(qe::CStateBuffer& buffer) override;
    bool Load(qe::CStateReader& reader) override;
    // A press issued by a script ("hidden_click") takes its point as a scene point.
    virtual bool HiddenClick(const mv::core::CPoint& point, bool playerClick);

    // The hidden-object scene updated last; null before the first update and once it is gone.
    static CHog* GetCurrent();

    // Back to the scene it came from; with achievements after the scene is finished.
    void Leave(bool withAchievements);
    const mv::graphics::CFont* GetFont() const { return m_Font; }
    const mv::core::CRect& GetExitArea() const { return m_ExitArea; }
    CHogItemList& GetItemList() { return m_List; }
    bool IsPopupOpen() const { return m_PopupOpen; }
    // The object that opens the popup; null in a scene without one.
    qe::CSceneObject* GetPopupArea() const { return m_PopupArea; }
    int GetIndex() const { return m_Index; }
    const CHogPopupFrame& GetPopupFrame() const { return m_Frame; }

    // Hint support for the HUD hint button.
    void GetHintPosition(qe::CSceneObject* object, bool& showArrow, mv::core::CPointF& position);
    bool HasPopupHintTarget() const;
    qe::CSceneObject* FindHintTarget(qe::CSceneObject*& entryObject) const;
    void CountHintUse();

    // Popup entries of this scene's index (points in popup-scene coordinates).
    std::vector<std::string> CollectEntryIds(const std::string& sceneName, int index) const;
    bool HasActivations(const std::string& sceneName, int index) const;
    bool HasDirectEntryAt(qe::CScene* scene, int index, const mv::core::CPoint& point) const;
    bool IsActivateObjectAt(qe::CScene* scene, int index, const mv::core::CPoint& point) const;
    qe::CSceneObject* FindActivateObjectAt(qe::CScene* scene, int index, const mv::core::CPoint& point) const;
    bool SayForItemNeededAt(qe::CScene* scene, int index, const mv::core::CPoint& point, bool speak) const;
    qe::CSceneObject* FindHintPair(qe::CScene* scene, int index, qe::CSceneObject*& activateObject) const;
    bool RunCommand(qe::CScene* scene, const mv::core::CPoint& point, const std::string& sceneName, int index,
                    const std::string& carriedId);
    void UpdateCommands();
    bool IsRunningCommands() const { return m_Runner.IsRunning(); }

private:
    void ReadArguments();
    void LayoutPopup();
    void OpenPopup();
    void ClosePopup();
    void DrawPopupObject(mv::graphics::CRenderer& renderer, qe::CSceneObject* object) const;
    void DrawBottomPanel(mv::graphics::CRenderer& renderer) const;
    bool OnPopupMouseDown(const mv::core::CPoint& point, const mv::core::CPoint& scenePoint);
    bool OnPopupPress(const mv::core::CPoint& popupPoint, const mv::core::CPoint& scenePoint);
    bool OnClosedMouseDown(const mv::core::CPoint& scenePoint);
    void OnPopupMouseMove(const mv::core::CPoint& point);
    // The cursor for a point of the popup scene.
    int32_t PopupCursorAt(const mv::core::CPoint& popupPoint) const;
    void StoreLevelState() const;
    mv::core::CPoint ToPopup(const mv::core::CPoint& point) const;
    // An object of the popup scene at `point`: found by id, enabled and hit.
    qe::CSceneObject* ObjectAt(qe::CScene* scene, const std::string& id, const mv::core::CPoint& point) const;
    int FindPopupScene(const std::string& sceneName) const;
    std::string PopupSceneName() const;

    CHogItemList m_List;
    qe::CScene* m_PrevScene = nullptr;
    int m_Index = 0;
    const mv::graphics::CTexture* m_ListPanel = nullptr;
    const mv::graphics::CTexture* m_HintCorner = nullptr;
    const mv::graphics::CFont* m_Font = nullptr;
    mv::core::CPoint m_DesignSize;
    mv::core::CRect m_ExitArea;
    qe::CSceneObject* m_PopupArea = nullptr;
    qe::CScene* m_PopupScene = nullptr;
    bool m_PopupOpen = false;
    CHogPopupFrame m_Frame;
    std::vector<qe::CSceneObject*> m_PopupObjects;
    bool m_PlayerClick = true;
    CHogCommandRunner m_Runner;
};

} // namespace game
