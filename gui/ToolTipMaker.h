#pragma once

#include <functional>
#include <string>

namespace mv::gui
{

class CWidget;

// Makes the helper widget that shows a widget's tool tip (a new, not yet counted widget holding the
// text), or null. The tool-tip widget lives above this layer, so the application installs the maker;
// without one, widgets keep no tool tip.
using ToolTipMaker = std::function<CWidget*(const std::u16string& text)>;

void SetToolTipMaker(ToolTipMaker maker);
CWidget* MakeToolTipWidget(const std::u16string& text);

} // namespace mv::gui
