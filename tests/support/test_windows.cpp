#include "tests/support/test_windows.h"

#include <stdexcept>

namespace testing_support {

void RegisterPlainClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXW wc{sizeof wc};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = kPlainClass;
    RegisterClassExW(&wc);
    registered = true;
}

common::UniqueWindow CreateTestWindow(const WindowOptions& o) {
    RegisterPlainClass();
    const DWORD style = o.style | (o.parent ? WS_CHILD : WS_POPUP);
    HWND hwnd =
        CreateWindowExW(o.exStyle, o.className, o.text.c_str(), style, o.rect.left, o.rect.top,
                        o.rect.right - o.rect.left, o.rect.bottom - o.rect.top, o.parent,
                        o.parent ? reinterpret_cast<HMENU>(INT_PTR{o.id}) : nullptr,
                        GetModuleHandleW(nullptr), nullptr);
    if (!hwnd) throw std::runtime_error("CreateWindowExW failed");
    return common::UniqueWindow(hwnd);
}

void PumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void PumpFor(DWORD ms) {
    const DWORD start = GetTickCount();
    do {
        PumpMessages();
        Sleep(5);
    } while (GetTickCount() - start < ms);
}

}  // namespace testing_support

namespace testing_support {

std::wstring BuiltProgramPath(const std::wstring& relative) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self);
    // <build>\tests\<area>[\<part>]\test.exe -> <build>\tests\ + relative
    const size_t tests = path.rfind(L"\\tests\\");
    if (tests != std::wstring::npos) return path.substr(0, tests + 7) + relative;
    for (int i = 0; i < 2; ++i) path.erase(path.find_last_of(L'\\'));
    return path + L'\\' + relative;
}

ChildProcess::ChildProcess(const std::wstring& commandLine) {
    std::wstring cmd = commandLine;
    STARTUPINFOW si{sizeof si};
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        throw std::runtime_error("CreateProcessW failed");
    process_.reset(pi.hProcess);
    common::UniqueKernelHandle thread(pi.hThread);
    id_ = pi.dwProcessId;
}

ChildProcess::~ChildProcess() {
    if (WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.get(), 0);
        WaitForSingleObject(process_.get(), 10000);
    }
}

HWND WaitForWindow(const wchar_t* className, const wchar_t* title, DWORD ms) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (HWND h = FindWindowW(className, title)) return h;
        if (GetTickCount() - start > ms) return nullptr;
        Sleep(50);
    }
}

}  // namespace testing_support
