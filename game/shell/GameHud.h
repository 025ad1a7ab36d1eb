#pragma once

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

// The heads-up display of the screen of play. Which of its parts are updated, drawn and given the
// mouse depends on the state on top of its state stack. The panels themselves plug in here.
class CGameHud
{
public:
    static constexpr uint32_t kStackSize = 10;
    // The save-game block size the file-size rule declares for the HUD.
    static constexpr uint32_t kSaveSize = 2015;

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

    CGameHud();
    CGameHud(const CGameHud&) = delete;
    CGameHud& operator=(const CGameHud&) = delete;

    // The panels find the views through the scene stack.
    void Init(CSceneStack*) {}
    // Before a level is started or its saved state is read; the state stack stays.
    void Reset() {}
    void Update() {}
    void Render(mv::graphics::CRenderer&) {}
    bool OnMouseDown(const mv::core::CPoint&) { return false; }
    bool OnMouseMove(const mv::core::CPoint&) { return false; }
    void OnSceneChanged() {}
    void UpdateLayout() {}
    void SetAlpha(uint16_t alpha) { m_Alpha = alpha; }
    uint16_t GetAlpha() const { return m_Alpha; }
    void SetInputBlocked(bool blocked) { m_InputBlocked = blocked; }
    bool IsInputBlocked() const { return m_InputBlocked; }

    // Pushing the state already on top does nothing; a full stack and the base entry are kept
    // with a log line.
    void PushState(uint32_t state);
    void PopState();
    uint32_t GetState() const { return m_States[m_Top]; }
    uint32_t GetDepth() const { return m_Top + 1; }

    uint32_t GetSaveSize() const { return kSaveSize; }
    void Save(qe::CStateBuffer&) {}
    bool Load(qe::CStateReader&, qe::CLevel*) { return true; }

private:
    uint32_t m_States[kStackSize] = {StatePlay};
    uint32_t m_Top = 0;
    uint16_t m_Alpha = 255;
    bool m_InputBlocked = false;
};

} // namespace game
