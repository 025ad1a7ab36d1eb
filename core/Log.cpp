#include "core/Log.h"

#include "core/TextConversion.h"
#include "core/TextFormat.h"
#include "core/TimeStamp.h"

#include <cstdarg>

namespace mv::core
{

CLog& CLog::Instance()
{
    static CLog* log = new CLog(); // never destroyed: threads may log during exit
    return *log;
}

void CLog::Open(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    if (m_File)
        fclose(m_File);
    m_StartTick = GetTickCountMs();
    m_File = fopen(path.c_str(), "wt");
    Write("log", 1, "log created");
}

void CLog::Close()
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    if (!m_File)
        return;
    Write("log", 1, "log destroyed");
    fclose(m_File);
    m_File = nullptr;
}

std::string CLog::FormatPrefix(uint32_t ms, const char* channel, int level)
{
    char buffer[160];
    snprintf(buffer, sizeof(buffer), "[%02i:%02i:%02i:%03i][%s][%i]: ", int(ms / 3600000u), int(ms / 60000u % 60u),
             int(ms / 1000u % 60u), int(ms % 1000u), channel, level);
    return buffer;
}

void CLog::WritePrefixLocked(const char* channel, int level)
{
    fputs(FormatPrefix(GetTickCountMs() - m_StartTick, channel, level).c_str(), m_File);
}

void CLog::WritePrefix(const char* channel, int level)
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    if (m_File)
        WritePrefixLocked(channel, level);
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
    if (!m_File || (m_DetailFilter && level == 0))
        return;
    WritePrefixLocked(channel, level);
    vfprintf(m_File, format, args);
    fputc('\n', m_File);
    if (level >= 3)
        fflush(m_File);
}

void CLog::Flush()
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    if (m_File)
        fflush(m_File);
}

} // namespace mv::core
