#pragma once

#include <string>

namespace game
{

// What the widget previewer shows: a window id and a template name, given on the command line as
// "<program> -widget_id <id> -widget_template <template>".
class CWindowPreviewerArgs
{
public:
    // Both fields stay empty unless the command line has exactly that form, with the program path
    // under 1,024 characters and the two values under 256 each.
    static CWindowPreviewerArgs Parse(const std::string& commandLine);

    const std::string& GetWidgetId() const { return m_WidgetId; }
    const std::string& GetWidgetTemplate() const { return m_WidgetTemplate; }

private:
    std::string m_WidgetId;
    std::string m_WidgetTemplate;
};

// The process's command line, kept by the entry point.
void SetCommandLine(int argc, char** argv);
// The arguments of the process's command line, parsed on first use.
const CWindowPreviewerArgs& GetPreviewerArgs();
bool IsPreviewerRequested();

} // namespace game
