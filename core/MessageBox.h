#pragma once

#include <string>

namespace mv::diag
{

// Every message box is logged on channel "message" and the log flushed; the box itself is shown
// only while the process-wide quiet switch is off (it is on from start-up).
void ShowMessageBox(const std::string& caption, const std::string& text);
void ShowMessageBoxW(const std::u16string& caption, const std::u16string& text);
// Formats at most 2,048 characters; a longer text is cut.
void ShowMessageBoxF(const char* caption, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The wide twin: "%s" takes a char16_t text (see mv::core::FormatWide).
void ShowMessageBoxWF(const char16_t* caption, const char16_t* format, ...);
// The caption is "Message".
void ShowMessage(const std::string& text);
void ShowMessageW(const std::u16string& text);

void SetQuietMode(bool quiet);
bool IsQuietMode();

// Logs a failed assertion on channel "assert" at level 3 (the message cut at 100 characters); it
// never stops the program. The format's arguments follow the line.
void AssertFailed(const char* format, const char* file, int line, ...);
// The wide twin (200 characters): also writes a back-trace and, unless quiet, shows the assertion
// in a message box.
void AssertFailedW(const char16_t* format, const char16_t* file, int line, ...);

// The current call stack, the caller first, to the debugger output (standard error here).
void BackTrace();

} // namespace mv::diag
