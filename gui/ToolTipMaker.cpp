/*
 * Keeps one process-wide maker in a function-local static; MakeToolTipWidget returns null until
 * one is set.
 */
#include "gui/ToolTipMaker.h"

#include <utility>

namespace mv::gui
{

namespace
{

ToolTipMaker& Maker()
{
    static ToolTipMaker maker;
    return maker;
}

} // namespace

void SetToolTipMaker(ToolTipMaker maker)
{
    Maker() = std::move(maker);
}

CWidget* MakeToolTipWidget(const std::u16string& text)
{
    return Maker() ? Maker()(text) : nullptr;
}

} // namespace mv::gui
