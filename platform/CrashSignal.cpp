/*
 * Installs a handler for fatal signals. On a crash it runs the registered flush, writes a dump
 * (signal, code, fault address, backtrace) when a folder is set, then re-raises the signal. The
 * handler reads only static storage prepared by SetCrashDumpFolder and SetCrashFlush, and builds
 * text in fixed buffers with CSignalSafeText. The file name comes from the stored UTC offset and a
 * civil date computed from days. CreateCrashDumpFile tries numbered names within the minute until
 * open creates a new file.
 */
#include "platform/CrashSignal.h"

#include "core/Log.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace plat
{

namespace
{

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kAltStackSize = 64 * 1024;
constexpr int kMaxFrames = 64;
constexpr unsigned kMaxDumpsPerMinute = 1000;

// Everything the handler reads is prepared beforehand in static storage.
char g_AltStack[kAltStackSize];
char g_DumpFolder[4096];
// Cleared while the folder is copied and set only afterwards, so the handler, which checks it
// first, skips the dump while the path changes.
std::atomic<bool> g_DumpFolderSet{false};
std::atomic<long> g_UtcOffsetSeconds{0};
std::atomic<void (*)()> g_CrashFlush{nullptr};

// Text building without allocation or stdio.
class CSignalSafeText
{
public:
    // Terminated from the start, so the buffer holds a valid string even when nothing fits; a zero
    // capacity marks the text as not fitting.
    CSignalSafeText(char* data, size_t capacity) : m_Data(data), m_Capacity(capacity) { Terminate(); }

    void Append(const char* text)
    {
        while (*text)
            Put(*text++);
    }
    void AppendUnsigned(uint64_t value, int minDigits = 1)
    {
        char digits[20];
        int count = 0;
        do
        {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0 && count < 20);
        // Zero padding: month 3 with minDigits 2 becomes "03".
        for (int i = count; i < minDigits; ++i)
            Put('0');
        while (count > 0)
            Put(digits[--count]);
    }
    void AppendSigned(int64_t value)
    {
        if (value < 0)
        {
            Put('-');
            // Negated as -(value + 1) + 1 so that INT64_MIN does not overflow before the cast.
            AppendUnsigned(static_cast<uint64_t>(-(value + 1)) + 1);
        }
        else
            AppendUnsigned(static_cast<uint64_t>(value));
    }
    void AppendHex(uint64_t value)
    {
        Append("0x");
        for (int shift = 60; shift >= 0; shift -= 4)
            Put("0123456789abcdef"[(value >> shift) & 0xF]);
    }
    bool Fits() const { return m_Fits; }
    size_t Length() const { return m_Length; }

private:
    void Put(char c)
    {
        // One byte stays reserved for the terminator; once a character is dropped, Fits stays
        // false and the text ends there.
        if (m_Length + 1 >= m_Capacity)
        {
            m_Fits = false;
            return;
        }
        m_Data[m_Length++] = c;
        Terminate();
    }
    void Terminate()
    {
        if (m_Capacity > 0)
            m_Data[m_Length] = '\0';
        else
            m_Fits = false;
    }

    char* m_Data;
    size_t m_Capacity;
    size_t m_Length = 0;
    bool m_Fits = true;
};

const char* SignalName(int signal)
{
    switch (signal)
    {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "unknown";
    }
}

// Days since 1970-01-01 to a proleptic Gregorian date (H. Hinnant's civil_from_days).
void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day)
{
    // Shifts the epoch to 0000-03-01 so that a leap day falls at the end of a year; each 400-year
    // era holds 146097 days.
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    // Months counted from March map back: shifted 0 is March and 10 is January, and January and
    // February belong to the next year.
    month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    year = static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

void WriteAll(int fd, const char* data, size_t length)
{
    while (length > 0)
    {
        const ssize_t written = write(fd, data, length);
        // A failed or empty write drops the rest of the output.
        if (written <= 0)
            return;
        data += written;
        length -= static_cast<size_t>(written);
    }
}

void WriteDump(int signal, const siginfo_t* info)
{
    // time may be called here, while the zone offset was read beforehand because localtime may not
    // be.
    const int64_t local = static_cast<int64_t>(time(nullptr)) + g_UtcOffsetSeconds.load();
    const int fd = CreateCrashDumpFile(g_DumpFolder, local);
    if (fd < 0)
        return;
    char header[256];
    CSignalSafeText text(header, sizeof(header));
    text.Append("crash dump\nsignal ");
    text.AppendSigned(signal);
    text.Append(" (");
    text.Append(SignalName(signal));
    text.Append(")\ncode ");
    text.AppendSigned(info ? info->si_code : 0);
    text.Append("\naddress ");
    text.AppendHex(info ? reinterpret_cast<uintptr_t>(info->si_addr) : 0);
    text.Append("\nbacktrace:\n");
    WriteAll(fd, header, text.Length());
    void* frames[kMaxFrames];
    // backtrace_symbols_fd writes straight to the descriptor without allocating.
    const int count = backtrace(frames, kMaxFrames);
    backtrace_symbols_fd(frames, count, fd);
    close(fd);
}

void OnCrashSignal(int signal, siginfo_t* info, void*)
{
    // The flush runs even when no dump folder is set.
    if (void (*flush)() = g_CrashFlush.load())
        flush();
    if (g_DumpFolderSet.load())
        WriteDump(signal, info);
    // SA_RESETHAND has put back the default action; the raised signal is delivered as soon as
    // the handler returns (a fault would also simply happen again).
    raise(signal);
}

} // namespace

bool FormatCrashDumpPath(char* out, size_t capacity, const char* folder, int64_t localSeconds,
                         unsigned number)
{
    // Floor division: for -1 seconds, days becomes -1 and secondsOfDay 86399, which is 1969-12-31
    // 23:59.
    int64_t days = localSeconds / 86400;
    int64_t secondsOfDay = localSeconds % 86400;
    if (secondsOfDay < 0)
    {
        secondsOfDay += 86400;
        --days;
    }
    int64_t year = 0;
    unsigned month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    CSignalSafeText text(out, capacity);
    text.Append(folder);
    text.Append("/crashdump-");
    text.AppendSigned(year);
    text.Append("-");
    text.AppendUnsigned(month, 2);
    text.Append("-");
    text.AppendUnsigned(day, 2);
    text.Append("-");
    text.AppendUnsigned(static_cast<uint64_t>(secondsOfDay / 3600), 2);
    text.Append("-");
    text.AppendUnsigned(static_cast<uint64_t>(secondsOfDay % 3600 / 60), 2);
    if (number > 1)
    {
        text.Append(".");
        text.AppendUnsigned(number);
    }
    text.Append(".dmp");
    return text.Fits();
}

int CreateCrashDumpFile(const char* folder, int64_t localSeconds)
{
    char path[sizeof(g_DumpFolder) + 64];
    for (unsigned number = 1; number <= kMaxDumpsPerMinute; ++number)
    {
        if (!FormatCrashDumpPath(path, sizeof(path), folder, localSeconds, number))
            return -1;
        // A dump never replaces an earlier one, nor writes through a link planted under its name.
        const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only an existing name moves on to the next number; any other failure, such as a missing
        // folder, ends the search with -1.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool InstallCrashSignalHandler()
{
    // The first backtrace loads the unwinder, which must not happen inside the handler.
    void* frames[4];
    backtrace(frames, 4);

    stack_t stack = {};
    stack.ss_sp = g_AltStack;
    stack.ss_size = sizeof(g_AltStack);
    // Without an alternate stack, the handler runs on the faulting thread's stack, which after an
    // overflow has no room left.
    if (sigaltstack(&stack, nullptr) != 0)
        mv::core::CLog::Instance().Write("platform", 2,
                                         "no alternate signal stack; a stack overflow writes no dump");

    struct sigaction action = {};
    action.sa_sigaction = OnCrashSignal;
    // SA_RESETHAND restores the default action on entry, so a second crash inside the handler ends
    // the process instead of recursing.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    bool installed = true;
    for (int signal : kCrashSignals)
        installed = sigaction(signal, &action, nullptr) == 0 && installed;
    if (!installed)
        mv::core::CLog::Instance().Write("platform", 3, "crash handler not installed for every signal");
    return installed;
}

void SetCrashFlush(void (*flush)())
{
    g_CrashFlush = flush;
}

void SetCrashDumpFolder(const std::string& folder)
{
    g_DumpFolderSet = false;
    if (folder.empty())
        return;
    if (folder.size() >= sizeof(g_DumpFolder))
    {
        mv::core::CLog::Instance().Write("platform", 3, "crash dump folder too long: %s", folder.c_str());
        return;
    }
    memcpy(g_DumpFolder, folder.c_str(), folder.size() + 1);
    const time_t now = time(nullptr);
    tm local = {};
    localtime_r(&now, &local);
    // tm_gmtoff is the current offset east of UTC in seconds.
    g_UtcOffsetSeconds = local.tm_gmtoff;
    g_DumpFolderSet = true;
}

} // namespace plat
