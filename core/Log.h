#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

namespace mv::core
{

// The run's log file: one line per call, "[hh:mm:ss:mmm][channel][level]: text".
// Levels: 0 detail, 1 information, 2 warning, 3 error (flushes at once).
class CLog
{
public:
    static CLog& Instance();

    // Starts a new file (truncating an old one) and the clock of the line prefixes.
    void Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_File != nullptr; }

    void Write(const char* channel, int level, const char* format, ...) __attribute__((format(printf, 4, 5)));
    void WriteV(const char* channel, int level, const char* format, va_list args);
    // The same with a UTF-16 format (see FormatWide); the line is stored as UTF-8.
    void WriteW(const char* channel, int level, const char16_t* format, ...);
    void WritePrefix(const char* channel, int level);
    void Flush();

    // Formats the prefix for a line written `ms` after Open.
    static std::string FormatPrefix(uint32_t ms, const char* channel, int level);

    void SetDetailFilter(bool on) { m_DetailFilter = on; }

private:
    CLog() = default;
    void WritePrefixLocked(const char* channel, int level);

    FILE* m_File = nullptr;
    bool m_DetailFilter = false;
    uint32_t m_StartTick = 0;
    // Lines from the worker and sound threads must not interleave.
    std::recursive_mutex m_Lock;
};

} // namespace mv::core
