#include "core/CrashHandler.h"
#include "core/Path.h"
#include "core/TextConversion.h"
#include "core/Version.h"
#include "game/shell/GameApplication.h"
#include "game/shell/WindowPreviewerArgs.h"
#include "graphics/D3DDevice.h"
#include "platform/Display.h"
#include "platform/MessageBox.h"
#include "quest/QuestStructure.h"

#include <string>

namespace
{

// "--version" anywhere in the command line, also inside a longer word.
bool AsksForVersion(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::string(argv[i]).find("--version") != std::string::npos)
            return true;
    }
    return false;
}

void ShowVersion()
{
    const std::u16string text = std::u16string(game::GetTemplateTitle()) + u"\n" +
                                mv::diag::GetVersionString() + u"\n" + qe::GetQuestEngineVersion();
    plat::ShowMessageBox("Version", mv::core::WideToUtf8(text));
}

// Every data path is relative to the executable's folder.
void EnterExecutableFolder(const char* argv0)
{
    std::u16string folder = mv::core::Utf8ToWide(argv0);
    if (folder.size() >= mv::core::kMaxPath || folder.find(u'/') == std::u16string::npos)
        return;
    char16_t buffer[mv::core::kMaxPath] = {};
    folder.copy(buffer, folder.size());
    if (mv::core::RemoveFileSpec(buffer))
        mv::core::SetWorkingDirectory(buffer);
}

} // namespace

int main(int argc, char** argv)
{
    if (AsksForVersion(argc, argv))
    {
        ShowVersion();
        return 0;
    }
    plat::PreferThreadedGl();
    mv::diag::InstallCrashHandler();
    game::SetCommandLine(argc, argv);
    if (argc > 0)
        EnterExecutableFolder(argv[0]);
    // Nothing in the game reads its frames back, so the device draws straight into the window.
    mv::graphics::CD3DDevice::Instance()->SetBackBufferReadable(false);
    game::CGameApplication application;
    // A start that fails (no display, damaged data) has told the player and logged why; whoever
    // started the game learns it from the status too. A second copy that woke the running game
    // did what was asked of it.
    const bool started = application.Init();
    if (started)
        application.Run();
    application.Shutdown();
    return started || application.IsHandedToRunningInstance() ? 0 : 1;
}
