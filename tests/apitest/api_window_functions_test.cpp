// The window-function tests against real windows and controls under Wine.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <dwmapi.h>

#include <string>
#include <vector>

#include "apitest/api_format.h"
#include "apitest/api_test.h"
#include "tests/apitest/api_test_util.h"
#include "tests/support/test_windows.h"

namespace {

using apitest_testing::HandleText;
using apitest_testing::InvalidHandleText;
using apitest_testing::RunTest;
using apitest_testing::U8;
using testing_support::CreateTestWindow;

const std::wstring kPlain = L"KelvoTestPlain";
const std::wstring kNull = L"0x00000000 0 ウィンドウハンドルが無効です";

// A top-level window with three children (first, second, third in Z-order from the top) and an
// unowned and an owned popup.
class WindowFunctions : public testing::Test {
  protected:
    void SetUp() override {
        top_ = CreateTestWindow({.rect = {100, 100, 400, 300}, .text = L"トップ"});
        for (const wchar_t* text : {L"first", L"second", L"third"}) {
            children_.push_back(
                CreateTestWindow({.parent = top_.get(), .rect = {0, 0, 50, 20}, .text = text}));
        }
        owned_.reset(CreateWindowExW(0, kPlain.c_str(), L"owned", WS_POPUP, 10, 10, 50, 50,
                                     top_.get(), nullptr, GetModuleHandleW(nullptr), nullptr));
    }
    HWND Child(size_t i) const { return children_[i].get(); }
    std::wstring Line(HWND h, const std::wstring& text) const {
        return HandleText(h, kPlain, text);
    }

    apitest::Engine engine_;
    common::UniqueWindow top_;
    std::vector<common::UniqueWindow> children_;
    common::UniqueWindow owned_;
};

TEST_F(WindowFunctions, HandleAnsweringTests) {
    const std::wstring top = Line(top_.get(), L"トップ");
    const std::wstring first = Line(Child(0), L"first");
    const std::wstring second = Line(Child(1), L"second");
    const std::wstring third = Line(Child(2), L"third");
    struct Case {
        const wchar_t* test;
        int choice;
        HWND window;
        std::wstring line;
    };
    const Case cases[] = {
        {L"GetAncestor", 0, Child(1), top},
        {L"GetAncestor", 1, Child(1), top},
        {L"GetAncestor", 2, owned_.get(), top},
        {L"GetAncestor", 1, owned_.get(), Line(owned_.get(), L"owned")},
        {L"GetParent", 0, Child(2), top},
        {L"GetParent", 0, owned_.get(), top},  // a popup's parent is its owner
        {L"GetParent", 0, top_.get(), kNull},  // an unowned top-level window has none
        {L"GetTopWindow", 0, top_.get(), first},
        {L"GetTopWindow", 0, Child(0), kNull},
        {L"GetNextWindow", 0, Child(0), second},
        {L"GetNextWindow", 1, Child(1), first},
        {L"GetNextWindow", 1, Child(0), kNull},
        {L"GetWindow", 0, top_.get(), first},  // GW_CHILD
        {L"GetWindow", 2, Child(2), first},    // GW_HWNDFIRST
        {L"GetWindow", 3, Child(0), third},    // GW_HWNDLAST
        {L"GetWindow", 4, Child(1), third},    // GW_HWNDNEXT
        {L"GetWindow", 5, Child(2), second},   // GW_HWNDPREV
        {L"GetWindow", 6, owned_.get(), top},  // GW_OWNER
        {L"GetWindow", 6, Child(0), kNull},
        {L"GetParent", 0, nullptr, kNull},
        {L"GetAncestor", 0, nullptr, kNull},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunTest(engine_, c.test, c.window, c.choice), c.line)
            << U8(c.test) << " " << c.choice;
    }
}

// The parent of a top-level window is the desktop window.
TEST_F(WindowFunctions, AncestorOfATopLevelWindowIsTheDesktop) {
    HWND desktop = GetDesktopWindow();
    const std::wstring prefix = common::FormatW(
        L"0x%08X %d #32769 \"", static_cast<uint32_t>(reinterpret_cast<uintptr_t>(desktop)),
        static_cast<int32_t>(reinterpret_cast<intptr_t>(desktop)));
    const std::wstring line = RunTest(engine_, L"GetAncestor", top_.get(), 0);
    EXPECT_EQ(line.rfind(prefix, 0), 0u) << U8(line);
    EXPECT_EQ(line.back(), L'"');
}

TEST_F(WindowFunctions, WindowTextAndItsLength) {
    common::UniqueWindow empty = CreateTestWindow({.rect = {0, 0, 10, 10}, .style = 0});
    const std::wstring long65(65, L'x');
    common::UniqueWindow longText =
        CreateTestWindow({.rect = {0, 0, 10, 10}, .text = long65, .style = 0});
    struct Case {
        HWND window;
        const wchar_t* test;
        int choice;
        std::wstring line;
    };
    const Case cases[] = {
        {top_.get(), L"GetWindowText", 0, L"トップ"},
        {top_.get(), L"GetWindowText", 1, L"3"},
        {top_.get(), L"GetWindowTextLength", 0, L"3"},
        {empty.get(), L"GetWindowText", 0, L""},
        {empty.get(), L"GetWindowText", 1, L"0"},
        {empty.get(), L"GetWindowTextLength", 0, L"0"},
        // The text itself is never abbreviated; only handle lines shorten texts.
        {longText.get(), L"GetWindowText", 0, long65},
        {longText.get(), L"GetWindowText", 1, L"65"},
        {nullptr, L"GetWindowText", 0, L""},
        {nullptr, L"GetWindowText", 1, L"0"},
        {top_.get(), L"GetWindowText", 2, L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunTest(engine_, c.test, c.window, c.choice), c.line)
            << U8(c.test) << " " << c.choice;
    }
}

LRESULT CALLBACK AbsurdLengthProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_GETTEXTLENGTH) return GetPropW(hwnd, L"KelvoLength") ? 0x7FFFFFFF : -5;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// A window procedure of this process answers the text length itself: an answer that cannot be
// a length is shown by GetWindowTextLength and sizes no buffer in GetWindowText.
TEST_F(WindowFunctions, ImpossibleTextLengthSizesNoBuffer) {
    WNDCLASSEXW wc{sizeof wc};
    wc.lpfnWndProc = AbsurdLengthProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KelvoApiAbsurd";
    RegisterClassExW(&wc);
    for (bool huge : {true, false}) {
        common::UniqueWindow w = CreateTestWindow(
            {.rect = {0, 0, 10, 10}, .text = L"abc", .style = 0, .className = L"KelvoApiAbsurd"});
        if (huge) SetPropW(w.get(), L"KelvoLength", reinterpret_cast<HANDLE>(1));
        EXPECT_EQ(RunTest(engine_, L"GetWindowTextLength", w.get(), 0),
                  huge ? L"2147483647" : L"-5");
        EXPECT_EQ(RunTest(engine_, L"GetWindowText", w.get(), 0), L"");
        EXPECT_EQ(RunTest(engine_, L"GetWindowText", w.get(), 1), L"0");
        RemovePropW(w.get(), L"KelvoLength");
    }
}

TEST_F(WindowFunctions, WindowPlacement) {
    EXPECT_EQ(RunTest(engine_, L"GetWindowPlacement", top_.get(), 2), L"(100, 100, 400, 300)");
    EXPECT_EQ(RunTest(engine_, L"GetWindowPlacement", top_.get(), 3), L"True");
    WINDOWPLACEMENT wp{sizeof wp};
    ASSERT_TRUE(GetWindowPlacement(top_.get(), &wp));
    EXPECT_EQ(RunTest(engine_, L"GetWindowPlacement", top_.get(), 0),
              apitest::FormatPoint(wp.ptMinPosition));
    EXPECT_EQ(RunTest(engine_, L"GetWindowPlacement", top_.get(), 1),
              apitest::FormatPoint(wp.ptMaxPosition));
    // A failed call shows the zeroed record.
    EXPECT_EQ(RunTest(engine_, L"GetWindowPlacement", nullptr, 0), L"(0, 0)");
    EXPECT_EQ(RunTest(engine_, L"GetWindowPlacement", nullptr, 2), L"(0, 0, 0, 0)");
    EXPECT_EQ(RunTest(engine_, L"GetWindowPlacement", nullptr, 3), L"False");
}

TEST_F(WindowFunctions, ComboBoxInfo) {
    common::UniqueWindow combo = CreateTestWindow({.parent = top_.get(),
                                                   .rect = {10, 10, 150, 200},
                                                   .style = WS_VISIBLE | CBS_DROPDOWN,
                                                   .className = L"COMBOBOX"});
    COMBOBOXINFO info{sizeof info};
    ASSERT_TRUE(GetComboBoxInfo(combo.get(), &info));
    EXPECT_EQ(RunTest(engine_, L"GetComboBoxInfo", combo.get(), 6), L"True");
    EXPECT_EQ(RunTest(engine_, L"GetComboBoxInfo", combo.get(), 0),
              apitest::FormatRect(info.rcItem));
    EXPECT_EQ(RunTest(engine_, L"GetComboBoxInfo", combo.get(), 1),
              apitest::FormatRect(info.rcButton));
    EXPECT_NE(RunTest(engine_, L"GetComboBoxInfo", combo.get(), 1), L"(0, 0, 0, 0)");
    EXPECT_EQ(RunTest(engine_, L"GetComboBoxInfo", combo.get(), 2),
              L"0x00000000 ボタンは存在し押されていない。");
    EXPECT_EQ(RunTest(engine_, L"GetComboBoxInfo", combo.get(), 3),
              HandleText(combo.get(), L"ComboBox", L""));
    const std::wstring edit = RunTest(engine_, L"GetComboBoxInfo", combo.get(), 4);
    EXPECT_NE(edit.find(L" Edit \""), std::wstring::npos) << U8(edit);
    const std::wstring list = RunTest(engine_, L"GetComboBoxInfo", combo.get(), 5);
    EXPECT_NE(list.find(L" ComboLBox \""), std::wstring::npos) << U8(list);

    // A window that is no combo box: the call fails and shows the zeroed record.
    const std::wstring expected[] = {
        L"-", L"-", L"0x00000000 ボタンは存在し押されていない。", kNull, kNull, kNull, L"False"};
    for (int choice = 0; choice < 7; ++choice) {
        EXPECT_EQ(RunTest(engine_, L"GetComboBoxInfo", Child(0), choice), expected[choice])
            << choice;
    }
    EXPECT_EQ(RunTest(engine_, L"GetComboBoxInfo", Child(0), 7), L"");
}

TEST_F(WindowFunctions, ListBoxInfo) {
    common::UniqueWindow list = CreateTestWindow({.parent = top_.get(),
                                                  .rect = {10, 10, 150, 100},
                                                  .style = WS_VISIBLE,
                                                  .className = L"LISTBOX"});
    for (const wchar_t* s : {L"a", L"b", L"c"})
        SendMessageW(list.get(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    const std::wstring line = RunTest(engine_, L"GetListBoxInfo", list.get(), 0);
    EXPECT_EQ(line, apitest::FormatInt(static_cast<int32_t>(GetListBoxInfo(list.get()))));
    EXPECT_NE(line, L"0");
    EXPECT_EQ(RunTest(engine_, L"GetListBoxInfo", Child(0), 0), L"0");
    EXPECT_EQ(RunTest(engine_, L"GetListBoxInfo", nullptr, 0), L"0");
}

// Layered windows set up with a colour key, an alpha value or both, and windows that are not.
TEST(LayeredWindows, Attributes) {
    struct Case {
        DWORD flags;  // 0: layered but never set up
        COLORREF key;
        BYTE alpha;
        std::vector<std::wstring> lines;  // choices 0 to 3
    };
    const Case cases[] = {
        {LWA_COLORKEY,
         RGB(255, 0, 0),
         0,
         {L"True", L"Red", L"指定無し", L"LWA_COLORKEY 0x00000001 1"}},
        {LWA_COLORKEY,
         RGB(0, 0, 255),
         0,
         {L"True", L"Blue", L"指定無し", L"LWA_COLORKEY 0x00000001 1"}},
        {LWA_COLORKEY,
         RGB(0x99, 0x66, 0xCC),
         0,
         {L"True", L"Amethyst", L"指定無し", L"LWA_COLORKEY 0x00000001 1"}},
        {LWA_COLORKEY, RGB(1, 2, 3), 0, {L"True", L"", L"指定無し", L"LWA_COLORKEY 0x00000001 1"}},
        {LWA_ALPHA, 0, 128, {L"True", L"指定無し", L"128", L"LWA_ALPHA 0x00000002 2"}},
        {LWA_ALPHA, 0, 0, {L"True", L"指定無し", L"0", L"LWA_ALPHA 0x00000002 2"}},
        {LWA_COLORKEY | LWA_ALPHA,
         RGB(0, 255, 255),
         200,
         {L"True", L"Aqua/Cyan", L"200", L"エラー 0x00000003 3"}},
        {0, 0, 0, {L"False", L"エラー", L"エラー", L"エラー"}},
    };
    apitest::Engine engine;
    for (const Case& c : cases) {
        common::UniqueWindow w =
            CreateTestWindow({.rect = {0, 0, 50, 50}, .style = 0, .exStyle = WS_EX_LAYERED});
        if (c.flags) {
            ASSERT_TRUE(SetLayeredWindowAttributes(w.get(), c.key, c.alpha, c.flags));
        }
        for (int choice = 0; choice < 4; ++choice) {
            EXPECT_EQ(RunTest(engine, L"GetLayeredWindowAttributes", w.get(), choice),
                      c.lines[choice])
                << c.flags << " " << choice;
        }
        EXPECT_EQ(RunTest(engine, L"GetLayeredWindowAttributes", w.get(), 4), L"");
    }
    common::UniqueWindow plain = CreateTestWindow({.rect = {0, 0, 50, 50}, .style = 0});
    common::UniqueWindow child = CreateTestWindow({.parent = plain.get(), .rect = {0, 0, 10, 10}});
    for (HWND h : {plain.get(), child.get(), HWND{}}) {
        EXPECT_EQ(RunTest(engine, L"GetLayeredWindowAttributes", h, 0), L"False");
        for (int choice = 1; choice < 4; ++choice) {
            EXPECT_EQ(RunTest(engine, L"GetLayeredWindowAttributes", h, choice),
                      L"レイヤードウィンドウではありません");
        }
    }
}

bool UnderWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Wine's DWM implements none of the attributes: every choice shows E_NOTIMPL, a rectangle choice
// with "-", a Boolean one with the False it read. Elsewhere the line starts with the name of what
// the system answered.
TEST(Dwm, ChildWindow) {
    common::UniqueWindow top = CreateTestWindow({.rect = {0, 0, 100, 100}});
    common::UniqueWindow child = CreateTestWindow({.parent = top.get(), .rect = {0, 0, 10, 10}});
    apitest::Engine engine;
    const wchar_t* wineLines[] = {L"E_NOTIMPL False", L"E_NOTIMPL -", L"E_NOTIMPL -",
                                  L"E_NOTIMPL False", L"E_NOTIMPL 0x00000000 0"};
    const DWORD attributes[] = {1, 5, 9, 13, 14};
    const DWORD sizes[] = {4, 16, 16, 4, 4};
    for (int choice = 0; choice < 5; ++choice) {
        const std::wstring line = RunTest(engine, L"DwmGetWindowAttribute", child.get(), choice);
        if (UnderWine()) {
            EXPECT_EQ(line, wineLines[choice]) << choice;
        } else {
            RECT buffer{};
            const HRESULT hr =
                DwmGetWindowAttribute(child.get(), attributes[choice], &buffer, sizes[choice]);
            EXPECT_EQ(line.rfind(apitest::HResultName(hr) + L' ', 0), 0u) << U8(line);
        }
    }
    EXPECT_EQ(RunTest(engine, L"DwmGetWindowAttribute", child.get(), 5), L"");
    EXPECT_EQ(RunTest(engine, L"DwmGetWindowAttribute", child.get(), -1), L"");
}

}  // namespace
