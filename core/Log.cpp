/*
 * Formats log lines and routes each one either into a bounded hold string, before a file is open,
 * or into a fixed byte buffer written to the file descriptor when full, on errors, on Flush, Open
 * and Close. The instance is made once, never destroyed, and registered with atexit for a last
 * flush. Every member function but FlushAfterCrash takes the recursive lock, so Open and Close may
 * call Write inside it. FlushAfterCrash reaches the instance through g_Log and takes no lock.
 */
#include "core/Log.h"

#include "core/TextConversion.h"
#include "core/TextFormat.h"
#include "core/TimeStamp.h"
#include "platform/FileOps.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace mv::core
{

namespace
{

// Set once in Instance so FlushAfterCrash can find the log without calling Instance.
std::atomic<CLog*> g_Log{nullptr};

// Lines logged after the application's last flush (threads ending, static destructors).
void FlushAtExit()
{
    CLog::Instance().Flush();
}

// Two passes: the first, on a copy because vsnprintf consumes the va_list, only measures; the
// second writes into a string one byte longer for the terminator, which pop_back then removes.
// Zero or a negative length gives an empty text.
std::string FormatLine(const char* format, va_list args)
{
    va_list measure;
    va_copy(measure, args);
    const int length = vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0)
        return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    vsnprintf(text.data(), text.size(), format, args);
    text.pop_back();
    return text;
}

} // namespace

CLog& CLog::Instance()
{
    static CLog* log = []
    {
        CLog* created = new CLog(); // never destroyed: threads may log during exit
        g_Log = created;
        std::atexit(FlushAtExit);
        return created;
    }();
    return *log;
}

void CLog::Open(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    FlushLocked();
    plat::CloseDescriptor(m_File);
    // The lines held for this file are stamped on the clock they were written by.
    m_StartTick = m_Holding ? m_HoldStartTick : GetTickCountMs();
    m_File = plat::CreatePrivateFile(path);
    m_Holding = false;
    // This line goes out before the held lines, which WriteHeldLocked appends after it.
    Write("log", 1, "log created");
    WriteHeldLocked();
}

// The file's clock starts here, not at Open: what is held (a display waited for) shows when it
// happened.
void CLog::HoldUntilOpen()
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    if (!m_Holding)
        m_HoldStartTick = GetTickCountMs();
    m_Holding = true;
}

void CLog::HoldLocked(const std::string& line)
{
    // A line that would overflow kBufferSize is dropped whole and counted; a later, shorter one
    // may still fit.
    if (m_Held.size() + line.size() > kBufferSize)
    {
        ++m_DroppedHeld;
        return;
    }
    m_Held += line;
}

void CLog::WriteHeldLocked()
{
    if (m_File >= 0)
    {
        AppendLocked(m_Held.data(), m_Held.size());
        FlushLocked();
        // The drop count is logged after the held lines, once the file can take it.
        if (m_DroppedHeld > 0)
            Write("log", 2, "%u lines written before the log opened were dropped", m_DroppedHeld);
    }
    m_Held.clear();
    m_DroppedHeld = 0;
}

void CLog::Close()
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    m_Holding = false;
    m_Held.clear();
    m_DroppedHeld = 0;
    if (m_File < 0)
        return;
    Write("log", 1, "log destroyed");
    FlushLocked();
    plat::CloseDescriptor(m_File);
    m_File = -1;
}

std::string CLog::FormatPrefix(uint32_t ms, const char* channel, int level)
{
    char buffer[160];
    // 3723004 ms gives "01:02:03:004": 3723004 / 3600000 = 1 hour, 3723004 / 60000 = 62, % 60 = 2
    // minutes, 3723 % 60 = 3 seconds, remainder 4 ms. Hours do not wrap at 24.
    snprintf(buffer, sizeof(buffer), "[%02i:%02i:%02i:%03i][%s][%i]: ", int(ms / 3600000u),
             int(ms / 60000u % 60u), int(ms / 1000u % 60u), int(ms % 1000u), channel, level);
    return buffer;
}

void CLog::Write(const char* channel, int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteV(channel, level, format, args);
    va_end(args);
}

void CLog::WriteW(const char* channel, int level, const char16_t* format, ...)
{
    char16_t text[4096];
    va_list args;
    va_start(args, format);
    FormatWideV(text, sizeof(text) / sizeof(text[0]), format, args);
    va_end(args);
    Write(channel, level, "%s", WideToUtf8(text).c_str());
}

void CLog::WriteV(const char* channel, int level, const char* format, va_list args)
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    // Detail lines are dropped only while the filter is on, held ones included.
    if (m_DetailFilter && level == 0)
        return;
    if (m_File < 0)
    {
        if (m_Holding)
            HoldLocked(FormatPrefix(GetTickCountMs() - m_HoldStartTick, channel, level) +
                       FormatLine(format, args) + '\n');
        return;
    }
    std::string line = FormatPrefix(GetTickCountMs() - m_StartTick, channel, level);
    line += FormatLine(format, args);
    line += '\n';
    AppendLocked(line.data(), line.size());
    if (level >= 3)
        FlushLocked();
}

void CLog::AppendLocked(const char* text, size_t length)
{
    // The buffer is emptied first when the line would not fit, so a line longer than the whole
    // buffer still follows every earlier line into the file.
    if (m_Used.load() + length > kBufferSize)
        FlushLocked();
    if (length > kBufferSize)
    {
        plat::WriteToDescriptor(m_File, text, length);
        return;
    }
    const size_t used = m_Used.load();
    // The bytes are copied before m_Used grows, so a crash flush never writes a half-copied line.
    memcpy(m_Buffer + used, text, length);
    m_Used.store(used + length);
}

void CLog::FlushLocked()
{
    // Taking the count and zeroing it in one step keeps a crash flush from writing the same bytes
    // again.
    const size_t used = m_Used.exchange(0);
    if (used > 0 && m_File >= 0)
        plat::WriteToDescriptor(m_File, m_Buffer, used);
}

void CLog::Flush()
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    FlushLocked();
}

void CLog::FlushAfterCrash()
{
    CLog* log = g_Log.load();
    if (!log || log->m_File < 0)
        return;
    const size_t used = log->m_Used.exchange(0);
    plat::WriteToDescriptor(log->m_File, log->m_Buffer, used);
}

} // namespace mv::core
