#pragma once

#include "core/FixedString.h"
#include "core/Point.h"
#include "core/Rect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mv::graphics
{
class CRenderer;
class CTexture;
} // namespace mv::graphics
namespace mv::misc::anim
{
class CClip;
}
namespace qe
{
class CScene;
class CStateBuffer;
class CStateReader;
} // namespace qe

namespace game
{

class CInventoryPanel;
class CSceneStack;

// One place of the map: the scene it stands for, whether it has been visited, where its markers
// go (map coordinates) and how many symbols are left there (-1 for none).
struct CMapPlace
{
    mv::core::CFixedString name;
    bool visited = false;
    mv::core::CPoint trailPoint;
    mv::core::CPoint questPoint;
    mv::core::CPoint symbolPoint;
    int32_t symbolsLeft = -1;
};

// One picture of the map with its places.
struct CMapPage
{
    static constexpr uint32_t kMaxPlaces = 15;

    CMapPlace places[kMaxPlaces];
    uint32_t placeCount = 0;
};

// One collectable symbol: the place it counts for and the scene where it lies.
struct CMapSymbol
{
    uint32_t page = 0;
    uint32_t place = 0;
    mv::core::CFixedString sceneName;
};

// The map: where the player has been, which places still hold something to do or a symbol to
// collect, and one-click travel to any visited place of the level played. Seven pages of up to
// fifteen places; while open the HUD is in its map state.
class CMapPanel
{
public:
    static constexpr uint32_t kPageCount = 7;

    CMapPanel();
    ~CMapPanel();
    CMapPanel(const CMapPanel&) = delete;
    CMapPanel& operator=(const CMapPanel&) = delete;

    void Init(CSceneStack* sceneStack, CInventoryPanel* inventory);
    void Update();
    void Render(mv::graphics::CRenderer& renderer);
    bool OnMouseDown(const mv::core::CPoint& point);
    bool OnMouseMove(const mv::core::CPoint& point);
    // The pointer was over the map button at the last move.
    bool IsButtonHovered() const { return m_ButtonHovered; }

    // The scene shown becomes the current place (when it is one) and is marked visited.
    void OnSceneOpened(const char* sceneName);
    // A symbol lying in the scene was collected.
    void OnSpecialObjectTaken(const char* sceneName);

    uint32_t GetSaveSize() const;
    void Save(qe::CStateBuffer& buffer) const;
    // Fails on a page number of 7 or more or symbol counts that the table cannot hold.
    bool Load(qe::CStateReader& reader);

    bool IsOpen() const { return m_Open; }
    // As a press on the close corner: the map closes and the player stays.
    void CloseWithoutTravel();
    uint32_t GetCurrentPage() const { return m_CurrentPage; }
    uint32_t GetCurrentPlace() const { return m_CurrentPlace; }
    uint32_t GetShownPage() const { return m_ShownPage; }
    const CMapPage& GetPage(uint32_t page) const { return m_Pages[page]; }
    int32_t GetQuestMarker(uint32_t place) const { return m_QuestMarkers[place]; }
    bool CanGoLeft() const;
    bool CanGoRight() const;

private:
    void BuildPlaces();
    void ReadSymbols();
    bool FindPlace(const char* name, uint32_t& page, uint32_t& place) const;
    void FollowLevel();
    // The first place on the map whose scene the level played has.
    bool FindLevelPlace(uint32_t& page, uint32_t& place) const;
    bool IsInLevel(uint32_t page, uint32_t place) const;
    bool IsReachable(uint32_t page, uint32_t place) const;
    void Open();
    void Close();
    void CloseFromPress();
    void ChooseStreamPack(uint16_t stream);
    void ShowPage();
    void UpdateQuestMarkers();
    bool HasQuest(const qe::CScene& scene) const;
    std::vector<std::string> GetItemNames() const;
    // The reachable place of the shown page under the screen point, or -1.
    int32_t HitPlace(const mv::core::CPoint& point) const;
    bool HasReachablePlace(uint32_t page) const;
    mv::core::CRect GetButtonArea() const;
    mv::core::CRect GetCloseArea() const;
    bool OnClosedMapPress(const mv::core::CPoint& point);
    void RenderMarkers(mv::graphics::CRenderer& renderer);
    void DeleteClips();

    CMapPage m_Pages[kPageCount];
    uint32_t m_CurrentPage = 0;
    uint32_t m_CurrentPlace = 0;
    uint32_t m_ShownPage = 0;
    int32_t m_Target = -1;
    int32_t m_QuestMarkers[CMapPage::kMaxPlaces];
    std::vector<CMapSymbol> m_Symbols;
    bool m_Open = false;
    bool m_ButtonHovered = false;
    CSceneStack* m_SceneStack = nullptr;
    CInventoryPanel* m_Inventory = nullptr;
    std::unique_ptr<mv::misc::anim::CClip> m_Background;
    std::unique_ptr<mv::misc::anim::CClip> m_Button;
    std::unique_ptr<mv::misc::anim::CClip> m_ArrowRight;
    std::unique_ptr<mv::misc::anim::CClip> m_ArrowLeft;
    std::unique_ptr<mv::misc::anim::CClip> m_SymbolIcon;
    std::unique_ptr<mv::misc::anim::CClip> m_Picture;
    std::unique_ptr<mv::misc::anim::CClip> m_Rope;
    std::unique_ptr<mv::misc::anim::CClip> m_TutorialArrow;
    const mv::graphics::CTexture* m_TrailMarker = nullptr;
    const mv::graphics::CTexture* m_QuestMarker = nullptr;
};

} // namespace game
