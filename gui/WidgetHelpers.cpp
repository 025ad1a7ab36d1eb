/*
 * Free functions the widgets share: template and font lookup, a process-wide text layout, insets
 * and string rows read from settings, nine-slice size snapping, an ASCII case-blind compare, a
 * climb through parents and owners to the nearest window, and justification words mapped to -1, 0
 * or 1.
 */
#include "gui/WidgetHelpers.h"

#include "core/FontManager.h"
#include "graphics/TextRender.h"
#include "gui/BaseWindow.h"
#include "gui/GuiMath.h"
#include "gui/Widget.h"

namespace mv::gui
{

namespace
{

char LowerAscii(char c)
{
    // Only A to Z are folded; any other byte, including non-ASCII, must match exactly.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The value of the first word in `words` that occurs in the text.
int FirstWord(const std::string& text, const char* const words[3], const int values[3], int fallback)
{
    // The list order decides, not the position in the text: "center left" yields the value of
    // "left" because it is tested first.
    for (int i = 0; i < 3; ++i)
    {
        if (text.find(words[i]) != std::string::npos)
            return values[i];
    }
    return fallback;
}

} // namespace

core::SettingsGroupPtr FindTemplate(const core::CSettingsGroup& templates, const char* key,
                                    const core::CSettingsGroup& node)
{
    // The node's value under key is matched against each template's "id".
    return templates.GetChildByAttribute(key, "id", node.GetAttribute(key).c_str());
}

graphics::CTextRender& GetTextLayout()
{
    static graphics::CTextRender* layout = new graphics::CTextRender();
    return *layout;
}

graphics::CFont* FindFont(const std::string& name)
{
    // An empty name returns null without asking the font manager.
    if (name.empty())
        return nullptr;
    return core::CFontManager::Instance().FindResource(name.c_str());
}

CInsetsF ReadInsets(const core::CSettingsGroup& group, const char* objectName)
{
    const core::SettingsGroupPtr object = group.GetNamedObject(objectName);
    CInsetsF insets;
    object->ReadFloat("left", insets.left);
    object->ReadFloat("top", insets.top);
    object->ReadFloat("right", insets.right);
    object->ReadFloat("bottom", insets.bottom);
    return insets;
}

bool SnapToTileStep(const core::CPointF& size, const core::CPointF& textureSize, const core::CPoint& step,
                    core::CPointF& snapped)
{
    // Worked case: a 48 texture gives corners of 16; a size of 100 leaves an inner 68, a step of
    // 10 raises it to 70, so the snapped size is 102 and the result true.
    const core::CPoint corner(TruncToInt(textureSize.x) / 3, TruncToInt(textureSize.y) / 3);
    int inner[2] = {TruncToInt(size.x) - 2 * corner.x, TruncToInt(size.y) - 2 * corner.y};
    const int steps[2] = {step.x, step.y};
    bool changed = false;
    for (int axis = 0; axis < 2; ++axis)
    {
        // A step of 0 leaves that axis as it is.
        if (steps[axis] != 0 && inner[axis] % steps[axis] != 0)
        {
            inner[axis] = (inner[axis] / steps[axis] + 1) * steps[axis];
            changed = true;
        }
    }
    // Written in every case; when nothing changed it is the size cut to whole units.
    snapped = core::CPointF(static_cast<float>(inner[0] + 2 * corner.x),
                            static_cast<float>(inner[1] + 2 * corner.y));
    return changed;
}

std::vector<std::u16string> ReadStringRows(const core::CSettingsGroup& node)
{
    std::vector<std::u16string> rows;
    const core::SettingsGroupPtr strings = node.GetNamedObject("strings");
    for (core::SettingsGroupPtr child = strings->GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (std::string(child->GetName().CStr()) != "string")
            continue;
        std::u16string text;
        child->ReadWString("text", text);
        rows.push_back(text);
    }
    return rows;
}

bool EqualsIgnoreCase(const char* a, const char* b)
{
    // Null equals only null.
    if (a == nullptr || b == nullptr)
        return a == b;
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
    {
        if (LowerAscii(*a) != LowerAscii(*b))
            return false;
    }
    // Equal only when both ended together, so "ab" and "abc" differ.
    return *a == *b;
}

CBaseWidget* GetParentOrOwner(const CBaseWidget* widget)
{
    // The window test comes first, so a window climbs to its owner rather than to a parent.
    if (const auto* window = dynamic_cast<const CBaseWindow*>(widget))
        return window->GetOwner();
    if (const auto* child = dynamic_cast<const CWidget*>(widget))
        return child->GetParent();
    return nullptr;
}

CBaseWindow* FindWindowOf(CBaseWidget* widget)
{
    // Starts with the widget itself, so a window passed in is returned as is.
    for (CBaseWidget* at = widget; at != nullptr; at = GetParentOrOwner(at))
    {
        if (auto* window = dynamic_cast<CBaseWindow*>(at))
            return window;
    }
    return nullptr;
}

int HorizontalJustification(const std::string& text, int fallback)
{
    static const char* const words[3] = {"left", "right", "center"};
    static const int values[3] = {-1, 1, 0};
    return FirstWord(text, words, values, fallback);
}

int VerticalJustification(const std::string& text, int fallback)
{
    static const char* const words[3] = {"top", "bottom", "center"};
    static const int values[3] = {-1, 1, 0};
    return FirstWord(text, words, values, fallback);
}

} // namespace mv::gui
