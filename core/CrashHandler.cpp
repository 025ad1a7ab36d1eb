#include "core/CrashHandler.h"

#include "core/Log.h"
#include "core/TextConversion.h"
#include "platform/CrashSignal.h"

namespace mv::diag
{

bool InstallCrashHandler()
{
    // The log of a crashed run is whole up to the crash.
    plat::SetCrashFlush(&mv::core::CLog::FlushAfterCrash);
    return plat::InstallCrashSignalHandler();
}

void SetCrashDumpFolder(const std::u16string& userDataFolder)
{
    plat::SetCrashDumpFolder(mv::core::WideToUtf8(userDataFolder));
}

} // namespace mv::diag
