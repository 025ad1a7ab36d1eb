#include "game/shell/hud/SymbolsCounter.h"

#include "anim/Clip.h"

namespace game
{

CSymbolsCounter::CSymbolsCounter() = default;
CSymbolsCounter::~CSymbolsCounter() = default;

bool CSymbolsCounter::AddSymbol(const mv::core::CPointF&)
{
    return false;
}

void CSymbolsCounter::Show(const mv::core::CPointF&) {}
void CSymbolsCounter::Reset() {}
void CSymbolsCounter::Hide() {}
void CSymbolsCounter::ShowCollector() {}
void CSymbolsCounter::Update() {}
void CSymbolsCounter::Render(mv::graphics::CRenderer&) {}
void CSymbolsCounter::UpdateLayout() {}
void CSymbolsCounter::SetAlpha(uint16_t) {}
void CSymbolsCounter::ShowPendingMessage() {}

} // namespace game
