#pragma once
// Helpers shared by the API test engine's tests.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "apitest/api_test.h"
#include "common/text.h"

namespace apitest_testing {

// Describes the named test and runs it once against the window with the choice.
inline std::wstring RunTest(apitest::Engine& engine, const std::wstring& name, HWND window,
                            int32_t choice) {
    engine.SetName(name);
    return engine.Execute(name, window, common::Point{}, choice);
}

// The line FormatHandle gives for a handle that is no window.
inline std::wstring InvalidHandleText(HWND h) {
    const auto bits = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h));
    return common::FormatW(L"0x%08X %d ウィンドウハンドルが無効です", bits,
                           static_cast<int32_t>(bits));
}

// The line FormatHandle gives for a window of the class with the text.
inline std::wstring HandleText(HWND h, const std::wstring& className, const std::wstring& text) {
    const auto bits = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h));
    return common::FormatW(L"0x%08X %d %ls \"%ls\"", bits, static_cast<int32_t>(bits),
                           className.c_str(), text.c_str());
}

// Splits a text at CR LF.
inline std::vector<std::wstring> Lines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(L"\r\n", start);
        lines.push_back(text.substr(start, end == std::wstring::npos ? end : end - start));
        if (end == std::wstring::npos) return lines;
        start = end + 2;
    }
}

// A wide text as UTF-8 for test messages.
inline std::string U8(const std::wstring& text) {
    return common::WideToUtf8(text);
}

}  // namespace apitest_testing
