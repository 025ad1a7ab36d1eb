#include "core/CrashHandler.h"

#include "core/TextConversion.h"
#include "platform/CrashSignal.h"

namespace mv::diag
{

bool InstallCrashHandler()
{
    return plat::InstallCrashSignalHandler();
}

void SetCrashDumpFolder(const std::u16string& userDataFolder)
{
    plat::SetCrashDumpFolder(mv::core::WideToUtf8(userDataFolder));
}

} // namespace mv::diag
