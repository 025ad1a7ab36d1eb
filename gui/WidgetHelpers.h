#pragma once

#include "core/Point.h"
#include "core/PointF.h"
#include "core/SettingsGroup.h"
#include "gui/Insets.h"

#include <string>
#include <vector>

namespace mv::graphics
{
class CFont;
class CTextRender;
} // namespace mv::graphics

namespace mv::gui
{

class CBaseWidget;
class CBaseWindow;

// The template a widget kind names with its key: the child `key` of the templates whose "id" is the
// node's value of `key`; the shared empty group when there is none.
core::SettingsGroupPtr FindTemplate(const core::CSettingsGroup& templates, const char* key,
                                    const core::CSettingsGroup& node);

// The text layout the widgets measure and hit-test with outside drawing (main thread only).
graphics::CTextRender& GetTextLayout();

// The font of that name in the font manager, or null.
graphics::CFont* FindFont(const std::string& name);

// "left", "top", "right" and "bottom" of the named child object (0 each when absent).
CInsetsF ReadInsets(const core::CSettingsGroup& group, const char* objectName);

// Tile snapping of a nine-slice image: the middle part (the size cut to whole units less two
// corners, a corner being a third of the texture) is raised on each axis with a step to the next
// whole number of steps. False when nothing changed; else `snapped` is the new size.
bool SnapToTileStep(const core::CPointF& size, const core::CPointF& textureSize, const core::CPoint& step,
                    core::CPointF& snapped);

// The "text" of each "string" child of the node's named object "strings", in order (other
// children are skipped).
std::vector<std::u16string> ReadStringRows(const core::CSettingsGroup& node);

// ASCII letters compared without regard to case (event names).
bool EqualsIgnoreCase(const char* a, const char* b);

// A widget's parent or, for a window, its owner; null at the top.
CBaseWidget* GetParentOrOwner(const CBaseWidget* widget);

// The nearest window at or above the widget, through parents and owners; null when none.
CBaseWindow* FindWindowOf(CBaseWidget* widget);

// Justification words: the first of "left" (-1), "right" (1), "center" (0) found anywhere in the
// text, else `fallback`; likewise "top" (-1), "bottom" (1), "center" (0) vertically.
int HorizontalJustification(const std::string& text, int fallback);
int VerticalJustification(const std::string& text, int fallback);

} // namespace mv::gui
