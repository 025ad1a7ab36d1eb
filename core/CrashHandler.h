#pragma once

#include <string>

namespace mv::diag
{

// Installs the process's crash handler: a crash writes out the log's buffered lines, writes
// "crashdump-<local time>.dmp" (signal, fault address and call stack; a later crash of the same
// minute numbered, so that none replaces another) into the crash-dump folder and then ends the
// process as it would have ended anyway. Until SetCrashDumpFolder has been called a crash
// writes no dump.
bool InstallCrashHandler();

// The user-data folder that crash dumps go to; the application sets it once it knows it.
void SetCrashDumpFolder(const std::u16string& userDataFolder);

} // namespace mv::diag
