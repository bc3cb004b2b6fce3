#pragma once
// Errors of the program: the user-facing text of an exception, and Win32 failures that keep their
// GetLastError code so that the message dialog shows what a bug report needs.
#include <windows.h>

#include <stdexcept>
#include <string>

namespace common {

// A failed Win32 call: what the program tried, the system's error code and the system's text.
class Win32Error : public std::runtime_error {
  public:
    // `what` is UTF-8; the code's text is added to the message.
    Win32Error(const std::string& what, DWORD code);
    [[nodiscard]] DWORD Code() const noexcept { return code_; }

  private:
    DWORD code_;
};

// The system's text for an error code, without the trailing line break ("" when it has none).
[[nodiscard]] std::wstring SystemErrorText(DWORD code);

// Throws a Win32Error with GetLastError's code (read before anything else can change it).
[[noreturn]] void ThrowLastError(const char* what);

// Throws ThrowLastError(what) when `failed`; for `if (!::Call(...))` sites.
inline void ThrowLastErrorIf(bool failed, const char* what) {
    if (failed) ThrowLastError(what);
}

// The message of the exception being handled; call only inside a catch block.
[[nodiscard]] std::wstring CurrentExceptionMessage();

}  // namespace common
