#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "common/errors.h"
#include "common/text.h"

namespace {

// A failing Win32 call keeps its code: the exception carries GetLastError's value and its
// message names the code, so the error dialog shows what a bug report needs.
TEST(Win32Error, KeepsTheCodeOfTheFailedCall) {
    // A real failure: a window class that was never registered.
    const HWND hwnd = ::CreateWindowExW(0, L"KelvoNoSuchClass", L"", 0, 0, 0, 1, 1, nullptr,
                                        nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_EQ(hwnd, nullptr);
    const DWORD failure = ::GetLastError();  // ERROR_CANNOT_FIND_WND_CLASS; Wine gives another
    ASSERT_NE(failure, 0u);
    ::SetLastError(failure);
    try {
        common::ThrowLastErrorIf(hwnd == nullptr, "ウィンドウを作成できません");
        FAIL() << "no exception";
    } catch (const common::Win32Error& e) {
        EXPECT_EQ(e.Code(), failure);
        const std::string what = e.what();
        const std::string start = "ウィンドウを作成できません (エラー " + std::to_string(failure);
        EXPECT_EQ(what.rfind(start, 0), 0u) << what;
    }
}

TEST(Win32Error, TheDialogTextHoldsCodeAndSystemText) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    try {
        common::ThrowLastError("開けません");
    } catch (...) {
        const std::wstring text = common::CurrentExceptionMessage();
        EXPECT_EQ(text.rfind(L"開けません (エラー 5", 0), 0u);
        const std::wstring system = common::SystemErrorText(ERROR_ACCESS_DENIED);
        ASSERT_FALSE(system.empty());
        EXPECT_NE(text.find(system), std::wstring::npos);
        EXPECT_EQ(system.find_first_of(L"\r\n"), std::wstring::npos);
    }
}

TEST(Win32Error, NoFailureNoThrow) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_NO_THROW(common::ThrowLastErrorIf(false, "never"));
}

}  // namespace
