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
void ShowMessage(const std::string& text);

void SetQuietMode(bool quiet);
bool IsQuietMode();

// Logs a failed assertion on channel "assert" at level 3; it never stops the program.
void AssertFailed(const char* file, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));

} // namespace mv::diag
