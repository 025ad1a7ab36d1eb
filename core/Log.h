#pragma once

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

namespace mv::core
{

// The run's log file: one line per call, "[hh:mm:ss:mmm][channel][level]: text".
// Levels: 0 detail, 1 information, 2 warning, 3 error (flushes at once).
// Lines gather in a buffer of the log's own, not in a stdio stream, so that a crash handler can
// write them out without touching anything that is not async-signal-safe.
class CLog
{
public:
    static constexpr size_t kBufferSize = 8192;

    static CLog& Instance();

    // Starts a new file (truncating an old one; the file is its owner's alone) and the clock of
    // the line prefixes, unless lines are held: then the clock started at HoldUntilOpen, and the
    // held lines, stamped on it, follow the file's first line.
    void Open(const std::string& path);
    // Drops the lines still held.
    void Close();
    // Lines written while no file is open, from now until the next Open (up to kBufferSize bytes
    // of them), are kept for it: an application reads its data (and mounts its packs) before it
    // knows where its log goes.
    void HoldUntilOpen();
    bool IsOpen() const { return m_File >= 0; }

    void Write(const char* channel, int level, const char* format, ...) __attribute__((format(printf, 4, 5)));
    void WriteV(const char* channel, int level, const char* format, va_list args);
    // The same with a UTF-16 format (see FormatWide); the line is stored as UTF-8.
    void WriteW(const char* channel, int level, const char16_t* format, ...);
    void Flush();
    // Writes out the lines still buffered, taking no lock and allocating nothing: for the crash
    // handler, which may interrupt any thread anywhere, also inside the log itself.
    static void FlushAfterCrash();

    // Formats the prefix for a line written `ms` after Open.
    static std::string FormatPrefix(uint32_t ms, const char* channel, int level);

    void SetDetailFilter(bool on) { m_DetailFilter = on; }

private:
    CLog() = default;
    void AppendLocked(const char* text, size_t length);
    void HoldLocked(const std::string& line);
    void WriteHeldLocked();
    void FlushLocked();

    int m_File = -1;
    bool m_DetailFilter = false;
    bool m_Holding = false;
    std::string m_Held;
    uint32_t m_DroppedHeld = 0;
    uint32_t m_StartTick = 0;
    uint32_t m_HoldStartTick = 0;
    char m_Buffer[kBufferSize] = {};
    // Grows only after the bytes are in the buffer, so a crash sees whole lines.
    std::atomic<size_t> m_Used{0};
    // Lines from the worker and sound threads must not interleave.
    std::recursive_mutex m_Lock;
};

} // namespace mv::core
