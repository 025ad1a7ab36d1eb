#pragma once

#include "core/FixedString.h"

#include <functional>
#include <map>
#include <string>

namespace mv::gui
{

class CWidget;

// Widget type names ("image_widget", ...) to creators of empty widgets; the layout loader asks it for
// every child element that is not a box, and the new widget then loads itself from the element.
// One instance for the whole run; main thread only.
class CWidgetFactory
{
public:
    // Makes a new, not yet counted widget.
    using Creator = std::function<CWidget*()>;

    static CWidgetFactory& Instance();

    // False, keeping the first creator, when the name is taken already.
    bool Register(const core::CFixedString& typeName, Creator creator);
    bool IsRegistered(const core::CFixedString& typeName) const;
    // Null (with a log line) for a name nobody registered.
    CWidget* Create(const core::CFixedString& typeName) const;
    // The standard widget kinds; a second call registers nothing new.
    void RegisterStandardWidgets();

private:
    CWidgetFactory() = default;

    std::map<std::string, Creator> m_Creators;
};

} // namespace mv::gui
