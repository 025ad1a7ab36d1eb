/*
 * Keeps the process's command line, joined with single spaces, and parses it into the previewer's
 * widget id and template on the first call of GetPreviewerArgs. The parsed result is cached in a
 * function-local static, so SetCommandLine must run before that first call.
 */
#include "game/shell/WindowPreviewerArgs.h"

#include <sstream>
#include <vector>

namespace game
{

namespace
{

constexpr size_t kPathChars = 1024;
constexpr size_t kValueChars = 256;

std::string g_CommandLine;

} // namespace

CWindowPreviewerArgs CWindowPreviewerArgs::Parse(const std::string& commandLine)
{
    std::istringstream stream(commandLine);
    std::vector<std::string> words;
    // Words are split on whitespace, so an argument containing spaces becomes several words and
    // the expected five-word form fails.
    for (std::string word; stream >> word;)
        words.push_back(word);
    CWindowPreviewerArgs args;
    if (words.size() != 5 || words[1] != "-widget_id" || words[3] != "-widget_template" ||
        words[0].size() >= kPathChars || words[2].size() >= kValueChars || words[4].size() >= kValueChars)
        return args;
    args.m_WidgetId = words[2];
    args.m_WidgetTemplate = words[4];
    return args;
}

void SetCommandLine(int argc, char** argv)
{
    g_CommandLine.clear();
    for (int i = 0; i < argc; ++i)
    {
        if (i > 0)
            g_CommandLine += ' ';
        g_CommandLine += argv[i];
    }
}

const CWindowPreviewerArgs& GetPreviewerArgs()
{
    // Parsed once; a later SetCommandLine call does not change the result.
    static const CWindowPreviewerArgs args = CWindowPreviewerArgs::Parse(g_CommandLine);
    return args;
}

bool IsPreviewerRequested()
{
    const CWindowPreviewerArgs& args = GetPreviewerArgs();
    // The previewer runs only when both values were parsed.
    return !args.GetWidgetId().empty() && !args.GetWidgetTemplate().empty();
}

} // namespace game
