#pragma once

#include "game/shell/hud/Compass.h"
#include "game/shell/hud/GuidePanel.h"
#include "game/shell/hud/HintButton.h"
#include "game/shell/hud/InventoryPanel.h"
#include "game/shell/hud/ItemRingCursor.h"
#include "game/shell/hud/MapPanel.h"
#include "game/shell/hud/NewsButton.h"
#include "game/shell/hud/NotepadPanel.h"
#include "game/shell/hud/ReplicaBubble.h"
#include "game/shell/hud/SymbolsCounter.h"

#include <cstdint>

namespace mv::core
{
class CPoint;
}

namespace mv::graphics
{
class CRenderer;
}

namespace qe
{
class CLevel;
class CStateBuffer;
class CStateReader;
} // namespace qe

namespace game
{

class CSceneStack;

// The heads-up display of the screen of play: every overlay part of the game screen, fed by the
// game window's per-frame calls. Which parts are updated, drawn and given the mouse depends on the
// state on top of its state stack: opening a panel, entering a hidden-object scene or switching the
// HUD off pushes a state, closing pops it.
class CGameHud
{
public:
    static constexpr uint32_t kStackSize = 10;
    // The save-game block size the file-size rule declares for the HUD: the inventory's 1924, the
    // hint button's 8, the notepad's 71, the news button's 4 and the guide's 8.
    static constexpr uint32_t kSaveSize = 2015;
    // The level in which neither the compass nor the map is offered.
    static constexpr const char* kBonusLevel = "Bonus_Location";

    enum EState : uint32_t
    {
        StatePlay = 1,
        StatePlayWithoutSymbols = 2,
        StateHog = 3,
        StateNotepad = 4,
        StateMap = 5,
        StateGuide = 8,
        StateOff = 9
    };

    CGameHud() = default;
    CGameHud(const CGameHud&) = delete;
    CGameHud& operator=(const CGameHud&) = delete;

    // The panels find the views through the scene stack.
    void Init(CSceneStack* sceneStack);
    // Before a level is started or its saved state is read; the state stack stays.
    void Reset();
    // The level is about to be replaced: nothing may keep pointing into it.
    void DropLevel(const qe::CLevel* level);
    void Update();
    void Render(mv::graphics::CRenderer& renderer);
    bool OnMouseDown(const mv::core::CPoint& point);
    bool OnMouseMove(const mv::core::CPoint& point);
    void OnSceneChanged();
    // The notepad, the map or the guide, when open, closes as its close button closes it (without
    // travelling); false when none is open.
    bool CloseOpenPanel();
    void UpdateLayout();
    void SetAlpha(uint16_t alpha);
    void SetInputBlocked(bool blocked) { m_InputBlocked = blocked; }
    bool IsInputBlocked() const { return m_InputBlocked; }

    // Pushing the state already on top does nothing; a full stack and the base entry are kept
    // with a log line.
    void PushState(uint32_t state);
    void PopState();
    uint32_t GetState() const { return m_States[m_Top]; }
    uint32_t GetDepth() const { return m_Top + 1; }

    CReplicaBubble* GetReplicaBubble() { return &m_Bubble; }
    const CReplicaBubble* GetReplicaBubble() const { return &m_Bubble; }
    CInventoryPanel* GetInventory() { return &m_Inventory; }
    CNotepadPanel* GetNotepad() { return &m_Notepad; }
    CItemRingCursor* GetItemRingCursor() { return &m_ItemRing; }
    CMapPanel* GetMap() { return &m_Map; }
    CSymbolsCounter* GetSymbolsCounter() { return &m_Symbols; }
    CGuidePanel* GetGuide() { return &m_Guide; }
    CNewsButton* GetNewsButton() { return &m_News; }
    CCompass* GetCompass() { return &m_Compass; }
    CHintButton* GetHintButton() { return &m_HintButton; }

    // The declared size, which the save file's size rule counts. The parts write more or less than
    // they declare; the stream is sequential and the state buffer refuses a write past its end.
    uint32_t GetSaveSize() const { return kSaveSize; }
    void Save(qe::CStateBuffer& buffer) const;
    bool Load(qe::CStateReader& reader, qe::CLevel* level);

private:
    // The current level is "Bonus_Location".
    bool IsBonus() const;
    void UpdatePlay(uint32_t state);
    void RenderPlay(mv::graphics::CRenderer& renderer, uint32_t state);
    bool OnPlayMouseDown(const mv::core::CPoint& point);
    bool OnPlayMouseMove(const mv::core::CPoint& point);

    CReplicaBubble m_Bubble;
    CInventoryPanel m_Inventory;
    CNotepadPanel m_Notepad;
    CItemRingCursor m_ItemRing;
    CMapPanel m_Map;
    CSymbolsCounter m_Symbols;
    CGuidePanel m_Guide;
    CNewsButton m_News;
    CCompass m_Compass;
    CHintButton m_HintButton;
    bool m_InputBlocked = false;
    uint32_t m_States[kStackSize] = {StatePlay};
    uint32_t m_Top = 0;
    CSceneStack* m_SceneStack = nullptr;
};

} // namespace game
