#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat
{

// Catches SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT on a stack of its own (the installing
// thread's alternate signal stack), writes a crash dump when a dump folder is set, then lets the
// signal's default action end the process. Safe to call again.
bool InstallCrashSignalHandler();

// What the handler runs first, before the dump (the log writes out its buffered lines); it must be
// async-signal-safe. Null: nothing.
void SetCrashFlush(void (*flush)());

// The folder crash dumps go to (UTF-8); empty: no dump. Everything the handler needs is prepared
// here, including the local time's offset from UTC (nothing that reads the time zone may run in
// a signal handler; a change of daylight saving time after this call shifts the name by an hour).
void SetCrashDumpFolder(const std::string& folder);

// folder + "/crashdump-" + the local time as year-month-day-hour-minute ("%i-%02i-%02i-%02i-%02i")
// + ".dmp", for local time given as seconds since 1970 with the UTC offset already added; a
// `number` above 1 (the minute's later dumps) comes before the extension as "." + number. Uses
// only async-signal-safe operations; false when the result does not fit.
bool FormatCrashDumpPath(char* out, size_t capacity, const char* folder, int64_t localSeconds,
                         unsigned number = 1);

// A new dump file in `folder` for that local time, readable and writable by its owner only: the
// minute's first free name, so that every crash keeps its own dump. A descriptor, or -1.
// Async-signal-safe.
int CreateCrashDumpFile(const char* folder, int64_t localSeconds);

} // namespace plat
