#include "core/MessageBox.h"

#include "core/Log.h"
#include "core/TextConversion.h"
#include "platform/MessageBox.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace mv::diag
{

namespace
{
std::atomic<bool> g_Quiet{true};
constexpr size_t kMaxText = 2048;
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
    char text[kMaxText + 1];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    ShowMessageBox(caption, text);
}

void ShowMessage(const std::string& text)
{
    ShowMessageBox("Message", text);
}

void AssertFailed(const char* file, int line, const char* format, ...)
{
    char message[101];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    auto& log = core::CLog::Instance();
    log.Write("assert", 3, "assertion failed \"%s\", file \"%s\" line %i", message, file, line);
    log.Flush();
}

} // namespace mv::diag
