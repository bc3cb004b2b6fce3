#pragma once
// Real windows for tests: a plain window class whose windows answer only what DefWindowProcW
// answers, created at exact screen or client positions, and a message pump.
#include <windows.h>

#include <string>

#include "common/geometry.h"
#include "common/handles.h"

namespace testing_support {

inline constexpr const wchar_t* kPlainClass = L"KelvoTestPlain";

// Registers kPlainClass once.
void RegisterPlainClass();

struct WindowOptions {
    HWND parent = nullptr;  // none: a top-level popup window
    common::Rect rect{};    // screen coordinates for top-level, parent client otherwise
    std::wstring text;
    DWORD style = WS_VISIBLE;  // WS_POPUP or WS_CHILD is added
    DWORD exStyle = 0;
    const wchar_t* className = kPlainClass;
    int id = 0;
};

common::UniqueWindow CreateTestWindow(const WindowOptions& options);

// Processes every pending message of this thread.
void PumpMessages();

// Processes messages for about `ms` milliseconds.
void PumpFor(DWORD ms);

}  // namespace testing_support

namespace testing_support {

// Full path of a program built beside the tests, e.g. L"fixture\\kelvo_fixture.exe" (relative to
// the tests folder of the build).
std::wstring BuiltProgramPath(const std::wstring& relative);

// A process started by a test and ended (TerminateProcess) when the object goes.
class ChildProcess {
  public:
    explicit ChildProcess(const std::wstring& commandLine);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    DWORD Id() const { return id_; }
    HANDLE Handle() const { return process_.get(); }

  private:
    common::UniqueProcess process_;
    DWORD id_ = 0;
};

// Waits up to `ms` for a top-level window of the class and title; null when none came.
HWND WaitForWindow(const wchar_t* className, const wchar_t* title, DWORD ms);

}  // namespace testing_support
