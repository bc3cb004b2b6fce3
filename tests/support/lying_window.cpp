#include "tests/support/lying_window.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace testing_support {
namespace {

constexpr const wchar_t* kLyingClass = L"KelvoLyingWindow";

LRESULT CALLBACK LyingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* answers = reinterpret_cast<LyingAnswers*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg == WM_NCDESTROY) {
        delete answers;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    if (!answers) return DefWindowProcW(hwnd, msg, wParam, lParam);
    UINT lengthMsg = WM_GETTEXTLENGTH, textMsg = WM_GETTEXT;
    if (answers->pair == LyingPair::ListItem) {
        lengthMsg = LB_GETTEXTLEN;
        textMsg = LB_GETTEXT;
    } else if (answers->pair == LyingPair::ComboItem) {
        lengthMsg = CB_GETLBTEXTLEN;
        textMsg = CB_GETLBTEXT;
    }
    switch (msg) {
        case WM_GETTEXTLENGTH:
        case LB_GETTEXTLEN:
        case CB_GETLBTEXTLEN:
            return msg == lengthMsg ? answers->announced : 0;
        case WM_GETTEXT:
        case LB_GETTEXT:
        case CB_GETLBTEXT: {
            if (msg != textMsg) return 0;
            auto* buffer = reinterpret_cast<wchar_t*>(lParam);
            std::copy(answers->text.begin(), answers->text.end(), buffer);
            buffer[answers->text.size()] = L'\0';
            return static_cast<LRESULT>(answers->text.size());
        }
        case LB_GETCURSEL:
        case CB_GETCURSEL:
            return -1;  // no selection: item 0 is read
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

void RegisterLyingClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXW wc{sizeof wc};
    wc.lpfnWndProc = LyingProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kLyingClass;
    RegisterClassExW(&wc);
    registered = true;
}

}  // namespace

common::UniqueWindow CreateLyingWindow(HWND parent, const LyingAnswers& answers) {
    RegisterLyingClass();
    HWND hwnd = CreateWindowExW(0, kLyingClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!hwnd) throw std::runtime_error("CreateWindowExW failed");
    SetWindowLongPtrW(
        hwnd, GWLP_USERDATA,
        reinterpret_cast<LONG_PTR>(std::make_unique<LyingAnswers>(answers).release()));
    return common::UniqueWindow(hwnd);
}

}  // namespace testing_support
