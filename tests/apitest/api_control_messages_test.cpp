// The control-message tests against real list boxes, combo boxes, trackbars and windows under
// Wine.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "apitest/api_format.h"
#include "apitest/api_test.h"
#include "capture/window_facts.h"
#include "tests/apitest/api_test_util.h"
#include "tests/support/lying_window.h"
#include "tests/support/test_windows.h"

namespace {

using apitest_testing::RunTest;
using apitest_testing::U8;
using testing_support::CreateTestWindow;

struct Case {
    HWND window;
    const wchar_t* test;
    int choice;
    std::wstring line;
};

void ExpectLines(apitest::Engine& engine, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(RunTest(engine, c.test, c.window, c.choice), c.line)
            << U8(c.test) << " choice " << c.choice << " window " << c.window;
    }
}

class ControlMessages : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
        InitCommonControlsEx(&icc);
    }
    void SetUp() override { top_ = CreateTestWindow({.rect = {50, 50, 650, 450}, .text = L"Top"}); }

    HWND Control(const wchar_t* cls, DWORD style, common::Rect rc = {10, 10, 200, 150},
                 const wchar_t* text = L"") {
        controls_.push_back(CreateTestWindow({.parent = top_.get(),
                                              .rect = rc,
                                              .text = text,
                                              .style = WS_VISIBLE | style,
                                              .className = cls}));
        return controls_.back().get();
    }
    HWND ListBox(std::vector<const wchar_t*> items, int sel) {
        HWND h = Control(L"LISTBOX", 0);
        for (const wchar_t* s : items)
            SendMessageW(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        if (sel >= 0) SendMessageW(h, LB_SETCURSEL, static_cast<WPARAM>(sel), 0);
        return h;
    }
    HWND ComboBox(std::vector<const wchar_t*> items, int sel) {
        HWND h = Control(L"COMBOBOX", CBS_DROPDOWNLIST);
        for (const wchar_t* s : items)
            SendMessageW(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        if (sel >= 0) SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(sel), 0);
        return h;
    }
    HWND Trackbar(int min, int max, int pos, DWORD style = TBS_AUTOTICKS) {
        HWND h = Control(TRACKBAR_CLASSW, style, {10, 10, 300, 50});
        SendMessageW(h, TBM_SETRANGEMIN, FALSE, min);
        SendMessageW(h, TBM_SETRANGEMAX, FALSE, max);
        SendMessageW(h, TBM_SETTICFREQ, 1, 0);
        SendMessageW(h, TBM_SETPOS, TRUE, pos);
        return h;
    }

    apitest::Engine engine_;
    common::UniqueWindow top_;
    std::vector<common::UniqueWindow> controls_;
};

TEST_F(ControlMessages, ListBoxes) {
    HWND empty = ListBox({}, -1);
    HWND selected = ListBox({L"alpha", L"ベータ", L"gamma"}, 1);
    HWND none = ListBox({L"alpha", L"ベータ", L"gamma"}, -1);
    ExpectLines(engine_, {
                             {empty, L"LB_GETCOUNT", 0, L"0"},
                             {selected, L"LB_GETCOUNT", 0, L"3"},
                             {empty, L"LB_GETCURSEL", 0, L"LB_ERR(-1)"},
                             {selected, L"LB_GETCURSEL", 0, L"1"},
                             {none, L"LB_GETCURSEL", 0, L"LB_ERR(-1)"},
                             {empty, L"LB_GETTEXT", 0, L""},
                             {empty, L"LB_GETTEXT", 1, L"LB_ERR(-1)"},
                             {selected, L"LB_GETTEXT", 0, L"ベータ"},
                             {selected, L"LB_GETTEXT", 1, L"3"},
                             {none, L"LB_GETTEXT", 0, L"alpha"},  // no selection: the first item
                             {none, L"LB_GETTEXT", 1, L"5"},
                             {selected, L"LB_GETTEXT", 2, L""},
                             {selected, L"LB_GETTEXT", -1, L""},
                             {empty, L"LB_GETTEXTLEN", 0, L"LB_ERR(-1)"},
                             {selected, L"LB_GETTEXTLEN", 0, L"3"},
                             {none, L"LB_GETTEXTLEN", 0, L"5"},
                             {selected, L"LB_GETTEXTLEN", -1, L"3"},
                         });
}

TEST_F(ControlMessages, ComboBoxes) {
    HWND empty = ComboBox({}, -1);
    HWND items = ComboBox({L"赤", L"緑色", L"blue"}, 1);
    HWND none = ComboBox({L"赤", L"緑色"}, -1);
    ExpectLines(engine_, {
                             {empty, L"CB_GETCOUNT", 0, L"0"},
                             {items, L"CB_GETCOUNT", 0, L"3"},
                             {empty, L"CB_GETCURSEL", 0, L"CB_ERR(-1)"},
                             {items, L"CB_GETCURSEL", 0, L"1"},
                             {empty, L"CB_GETLBTEXT", 0, L""},
                             {empty, L"CB_GETLBTEXT", 1, L"CB_ERR(-1)"},
                             {items, L"CB_GETLBTEXT", 0, L"緑色"},
                             {items, L"CB_GETLBTEXT", 1, L"2"},
                             {none, L"CB_GETLBTEXT", 0, L"赤"},
                             {empty, L"CB_GETLBTEXTLEN", 0, L"CB_ERR(-1)"},
                             {items, L"CB_GETLBTEXTLEN", 0, L"2"},
                         });
}

// A window of another kind answers the messages it does not know with 0, shown unchanged.
TEST_F(ControlMessages, WindowOfAnotherKind) {
    HWND plain = Control(testing_support::kPlainClass, 0);
    ExpectLines(engine_, {
                             {plain, L"CB_GETCOUNT", 0, L"0"},
                             {plain, L"LB_GETCURSEL", 0, L"0"},
                             {plain, L"LB_GETTEXT", 0, L""},
                             {plain, L"LB_GETTEXT", 1, L"0"},
                             {plain, L"TBM_GETPOS", 0, L"0"},
                             {plain, L"TBM_GETTIC", 0,
                              L"現在位置がトラックバーの最小値の場合は無効です。(0)"},
                         });
}

TEST_F(ControlMessages, TrackbarValues) {
    HWND atMin = Trackbar(0, 10, 0);
    HWND at3 = Trackbar(0, 10, 3);
    HWND atMax = Trackbar(0, 10, 10);
    HWND plainTicks = Trackbar(0, 10, 3, 0);
    ExpectLines(
        engine_,
        {
            {at3, L"TBM_GETPOS", 0, L"3"},
            {atMax, L"TBM_GETPOS", 0, L"10"},
            {at3, L"TBM_GETRANGEMIN", 0, L"0"},
            {at3, L"TBM_GETRANGEMAX", 0, L"10"},
            {at3, L"TBM_GETNUMTICS", 0, L"11"},        // every position of 0 to 10
            {plainTicks, L"TBM_GETNUMTICS", 0, L"2"},  // the two ends only
            {atMin, L"TBM_GETTIC", 0, L"現在位置がトラックバーの最小値の場合は無効です。(0)"},
            {atMax, L"TBM_GETTIC", 0, L"現在位置がトラックバーの最大値の場合は無効です。(10)"},
            {atMin, L"TBM_GETTICPOS", 0, L"現在位置がトラックバーの最小値の場合は無効です。(0)"},
            // Position 3 asks for tick 2, which is the tick at 3 (ticks start after the first
            // position).
            {at3, L"TBM_GETTIC", 0, L"3"},
        });
    const auto thumb = std::stoi(RunTest(engine_, L"TBM_GETTHUMBLENGTH", at3, 0));
    EXPECT_GT(thumb, 0);
    EXPECT_EQ(thumb, static_cast<int>(SendMessageW(at3, TBM_GETTHUMBLENGTH, 0, 0)));
    const auto x = static_cast<int>(SendMessageW(at3, TBM_GETTICPOS, 2, 0));
    EXPECT_NE(x, static_cast<int>(SendMessageW(at3, TBM_GETTICPOS, 3, 0)));
    EXPECT_EQ(RunTest(engine_, L"TBM_GETTICPOS", at3, 0), apitest::FormatInt(x));
}

// A range below zero: with the slider at 0 or above the unsigned comparison takes the minimum
// for larger than the position; with both below zero the tick query goes out.
TEST_F(ControlMessages, TrackbarWithNegativeMinimum) {
    HWND at0 = Trackbar(-10, 10, 0);
    HWND at5 = Trackbar(-10, 10, 5);
    HWND atMinus5 = Trackbar(-10, 10, -5);
    const std::wstring error = L"エラー(恐らくウィンドウはトラックバーではありません)";
    ExpectLines(engine_, {
                             {at0, L"TBM_GETRANGEMIN", 0, L"-10"},
                             {at0, L"TBM_GETTIC", 0, error},
                             {at5, L"TBM_GETTIC", 0, error},
                             {at5, L"TBM_GETTICPOS", 0, error},
                             {atMinus5, L"TBM_GETPOS", 0, L"-5"},
                         });
    // -5 - -10 - 1: the query asks for tick 4.
    const auto tick4 = static_cast<int32_t>(SendMessageW(atMinus5, TBM_GETTIC, 4, 0));
    EXPECT_NE(tick4, static_cast<int32_t>(SendMessageW(atMinus5, TBM_GETTIC, 3, 0)));
    EXPECT_EQ(RunTest(engine_, L"TBM_GETTIC", atMinus5, 0), apitest::FormatInt(tick4));
}

TEST_F(ControlMessages, WindowText) {
    HWND text = Control(testing_support::kPlainClass, 0, {0, 0, 10, 10}, L"ウィンドウ");
    HWND none = Control(testing_support::kPlainClass, 0, {0, 0, 10, 10}, L"");
    HWND edit = Control(L"EDIT", 0, {0, 0, 100, 20}, L"エディット 123");
    ExpectLines(engine_, {
                             {text, L"WM_GETTEXT", 0, L"ウィンドウ"},
                             {text, L"WM_GETTEXT", 1, L"5"},
                             {text, L"WM_GETTEXTLENGTH", 0, L"5"},
                             {none, L"WM_GETTEXT", 0, L""},
                             {none, L"WM_GETTEXT", 1, L"0"},
                             {none, L"WM_GETTEXTLENGTH", 0, L"0"},
                             {edit, L"WM_GETTEXT", 0, L"エディット 123"},
                             {edit, L"WM_GETTEXT", 1, L"9"},
                             {text, L"WM_GETTEXT", 2, L""},
                             {text, L"WM_GETTEXTLENGTH", 5, L"5"},
                         });
}

LRESULT CALLBACK HostileProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_GETTEXTLENGTH:
            return 0x7FFFFFFF;
        case LB_GETTEXTLEN:
            return -7;
        case CB_GETLBTEXTLEN:
            return 0x40000000;
        case WM_GETTEXT:
        case LB_GETTEXT:
        case CB_GETLBTEXT:
            SetPropW(hwnd, L"KelvoAskedForText", reinterpret_cast<HANDLE>(1));
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

// Lengths that cannot be lengths are shown, never used to size a buffer.
TEST_F(ControlMessages, ImpossibleLengthsFromARealWindow) {
    WNDCLASSEXW wc{sizeof wc};
    wc.lpfnWndProc = HostileProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KelvoApiHostile";
    RegisterClassExW(&wc);
    HWND h = Control(L"KelvoApiHostile", 0);
    ExpectLines(engine_, {
                             {h, L"WM_GETTEXTLENGTH", 0, L"2147483647"},
                             {h, L"WM_GETTEXT", 0, L""},
                             {h, L"WM_GETTEXT", 1, L"0"},
                             {h, L"LB_GETTEXTLEN", 0, L"-7"},
                             {h, L"LB_GETTEXT", 0, L""},
                             {h, L"LB_GETTEXT", 1, L"-7"},
                             {h, L"CB_GETLBTEXT", 0, L""},
                             {h, L"CB_GETLBTEXT", 1, L"1073741824"},
                         });
    EXPECT_EQ(GetPropW(h, L"KelvoAskedForText"), nullptr);
    RemovePropW(h, L"KelvoAskedForText");
}

// A window whose text is shorter, longer or far longer than its length answer, for each pair of
// messages: the window-text path and the API tests read the whole text, whatever was announced
// (a buffer sized from the announcement would be overrun by the longer ones).
TEST_F(ControlMessages, TextsThatDifferFromTheirAnnouncedLengthAreReadWhole) {
    using testing_support::LyingPair;
    struct Pair {
        LyingPair pair;
        std::vector<const wchar_t*> tests;  // the API tests that read this text
    };
    const Pair pairs[] = {
        {LyingPair::WindowText, {L"GetWindowText", L"WM_GETTEXT"}},
        {LyingPair::ListItem, {L"LB_GETTEXT"}},
        {LyingPair::ComboItem, {L"CB_GETLBTEXT"}},
    };
    struct Length {
        int announced;
        size_t written;
    };
    const Length lengths[] = {{4000, 1}, {3, 4000}, {3, 500000}};
    for (const Pair& p : pairs) {
        for (const Length& l : lengths) {
            const std::wstring text(l.written, L'x');
            common::UniqueWindow w =
                testing_support::CreateLyingWindow(top_.get(), {p.pair, l.announced, text});
            const std::string what = "pair " + std::to_string(static_cast<int>(p.pair)) +
                                     " announced " + std::to_string(l.announced) + " written " +
                                     std::to_string(l.written);
            EXPECT_EQ(capture::ReadWindowText(w.get(), false), text) << what;
            for (const wchar_t* test : p.tests) {
                EXPECT_EQ(RunTest(engine_, test, w.get(), 0), text) << what << " " << U8(test);
                EXPECT_EQ(RunTest(engine_, test, w.get(), 1), std::to_wstring(l.written))
                    << what << " " << U8(test);
            }
        }
    }
}

}  // namespace
