/*
 * Shows messages and reports assertions, always through the log first: each text is written and
 * flushed before any box, and a box appears only while quiet mode is off. AssertFailed only logs;
 * AssertFailedW also writes a backtrace to the debug output and shows a box when not quiet. The
 * formatted variants format into fixed buffers and truncate longer texts.
 */
#include "core/MessageBox.h"

#include "core/Log.h"
#include "core/TextConversion.h"
#include "core/TextFormat.h"
#include "platform/MessageBox.h"
#include "platform/StackWalk.h"

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace mv::diag
{

namespace
{
// Quiet from the start: no box appears until SetQuietMode(false).
std::atomic<bool> g_Quiet{true};
constexpr size_t kMaxText = 2048;
constexpr int kMaxBackTraceFrames = 100;
} // namespace

void SetQuietMode(bool quiet)
{
    g_Quiet = quiet;
}

bool IsQuietMode()
{
    return g_Quiet;
}

void ShowMessageBox(const std::string& caption, const std::string& text)
{
    auto& log = core::CLog::Instance();
    log.Write("message", 1, "caption: %s\nmessage: %s", caption.c_str(), text.c_str());
    // Flushed before the box, which may block, so the text is already in the file.
    log.Flush();
    if (!g_Quiet)
        plat::ShowMessageBox(caption, text);
}

void ShowMessageBoxW(const std::u16string& caption, const std::u16string& text)
{
    ShowMessageBox(core::WideToUtf8(caption), core::WideToUtf8(text));
}

void ShowMessageBoxF(const char* caption, const char* format, ...)
{
    // Room for kMaxText characters plus the terminator; vsnprintf truncates anything longer.
    char text[kMaxText + 1];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    ShowMessageBox(caption, text);
}

void ShowMessageBoxWF(const char16_t* caption, const char16_t* format, ...)
{
    char16_t text[kMaxText + 1];
    va_list args;
    va_start(args, format);
    core::FormatWideV(text, kMaxText + 1, format, args);
    va_end(args);
    ShowMessageBoxW(caption, text);
}

void ShowMessage(const std::string& text)
{
    ShowMessageBox("Message", text);
}

void ShowMessageW(const std::u16string& text)
{
    ShowMessageBoxW(u"Message", text);
}

void AssertFailed(const char* format, const char* file, int line, ...)
{
    // The formatted message is cut to 100 characters.
    char message[101];
    va_list args;
    va_start(args, line);
    vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    auto& log = core::CLog::Instance();
    log.Write("assert", 3, "assertion failed \"%s\", file \"%s\" line %i", message, file, line);
    log.Flush();
}

void AssertFailedW(const char16_t* format, const char16_t* file, int line, ...)
{
    // Room for 200 UTF-16 units plus the terminator.
    char16_t message[201];
    va_list args;
    va_start(args, line);
    core::FormatWideV(message, 201, format, args);
    va_end(args);
    // The trace goes to the debug output before the assertion line reaches the log.
    BackTrace();
    const std::string narrowMessage = core::WideToUtf8(message);
    const std::string narrowFile = core::WideToUtf8(file);
    auto& log = core::CLog::Instance();
    log.Write("assert", 3, "assertion failed \"%s\", file \"%s\" line %i", narrowMessage.c_str(),
              narrowFile.c_str(), line);
    log.Flush();
    // The system's assertion report would end the process; the player gets the box instead.
    if (!g_Quiet)
        plat::ShowMessageBox("Assertion failed", narrowMessage + "\nfile: " + narrowFile + "\nline: " +
                                                     std::to_string(line));
}

void BackTrace()
{
    const std::vector<void*> frames = plat::CaptureStack(kMaxBackTraceFrames);
    // The stack walk's own frame and this function's are not the caller's concern.
    const int count = static_cast<int>(frames.size());
    char line[320];
    // The header counts only the frames printed, the first two being skipped.
    snprintf(line, sizeof(line), "Backtrace() returned %d addresses:\n", count - 2);
    plat::WriteDebugOutput(line);
    for (int i = 2; i < count; ++i)
    {
        // Frames are numbered down to 0 for the outermost: with 5 frames captured, frames 2, 3 and
        // 4 print as 2, 1 and 0.
        const int number = count - 1 - i;
        const std::string name = plat::FindSymbolName(frames[static_cast<size_t>(i)]);
        if (name.empty())
            snprintf(line, sizeof(line), "%d \"unknown address\"\n", number);
        else
            snprintf(line, sizeof(line), "%d %.255s - 0x%0X\n", number, name.c_str(),
                     static_cast<unsigned>(reinterpret_cast<uintptr_t>(frames[static_cast<size_t>(i)])));
        plat::WriteDebugOutput(line);
    }
}

} // namespace mv::diag
