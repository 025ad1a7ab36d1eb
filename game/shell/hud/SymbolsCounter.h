#pragma once

#include "core/PointF.h"

#include <cstdint>
#include <memory>
#include <string>

namespace mv::graphics
{
class CRenderer;
}
namespace mv::misc::anim
{
class CClip;
}

namespace game
{

class CSceneStack;

// Counts the collectible symbols found in the scenes. Each find shows the count in the upper left
// area and an effect at the symbol's place, stores the count in the current profile (written with
// the next save, beside the level that no longer holds the symbol) and, at the first, the 25th and
// the 35th symbol, adds a message or the collector's display.
class CSymbolsCounter
{
public:
    static constexpr uint32_t kTotal = 35;
    static constexpr int32_t kSymbolTime = 5500;
    static constexpr int32_t kLastSymbolTime = 2500;
    static constexpr int32_t kCollectorTime = 4000;
    static constexpr int32_t kMessageDelay = 1000;
    static constexpr int32_t kMaxFrameStep = 100;

    CSymbolsCounter();
    ~CSymbolsCounter();
    CSymbolsCounter(const CSymbolsCounter&) = delete;
    CSymbolsCounter& operator=(const CSymbolsCounter&) = delete;

    void Init(CSceneStack* sceneStack) { m_SceneStack = sceneStack; }
    // Counts a found symbol, named by its level, scene and object, unless the profile counted it
    // before, and shows it at `place` (view coordinates). True when the set is complete: the 35th
    // symbol, or the 25th below the hardest difficulty.
    bool AddSymbol(const std::string& symbol, const mv::core::CPointF& place);
    void Show(const mv::core::CPointF& place);
    void Reset();
    void Hide();
    void ShowCollector();

    void Update();
    void Render(mv::graphics::CRenderer& renderer);
    void UpdateLayout();
    void SetAlpha(uint16_t alpha);

    uint32_t GetCount() const { return m_Count; }
    bool IsShown() const { return m_Shown; }
    int32_t GetElapsed() const { return m_Elapsed; }
    int32_t GetDisplayTime() const { return m_DisplayTime; }
    uint32_t GetPendingMessage() const { return m_MessageText; }
    const mv::misc::anim::CClip* GetDisplayClip() const { return m_DisplayClip.get(); }

private:
    void StoreCount();
    void QueueMessage(uint32_t textId);
    void ShowPendingMessage();

    uint32_t m_Count = 0;
    std::unique_ptr<mv::misc::anim::CClip> m_DisplayClip;
    std::unique_ptr<mv::misc::anim::CClip> m_EffectClip;
    bool m_Shown = false;
    bool m_CollectorPending = false;
    int32_t m_Elapsed = 0;
    int32_t m_DisplayTime = 0;
    int32_t m_MessageDelay = 0;
    uint32_t m_MessageText = 0;
    CSceneStack* m_SceneStack = nullptr;
};

} // namespace game
