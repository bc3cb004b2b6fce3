// Answers real controls never give, staged with the fake window system: lengths that cannot be
// lengths, texts without their NUL, sends that are not delivered, missing system libraries.
#include <gtest/gtest.h>

#include "tests/apitest/unanswered_lines.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <map>
#include <string>

#include "apitest/api_test.h"
#include "capture/window_facts.h"
#include "tests/apitest/api_test_util.h"
#include "tests/support/test_windows.h"
#include "winsys/fake_winsys.h"

namespace {

using apitest_testing::RunTest;
using apitest_testing::U8;
using winsys::FakeWindowSystem;

class ApiFake : public testing::Test {
  protected:
    // A window that answers the messages of the table (and nothing else).
    HWND Answering(std::map<UINT, LRESULT> answers) {
        return fake_.Add({.className = L"Hostile",
                          .rect = {0, 0, 100, 100},
                          .onMessage = [answers](UINT msg, WPARAM, LPARAM, LRESULT& result) {
                              auto it = answers.find(msg);
                              if (it == answers.end()) return false;
                              result = it->second;
                              return true;
                          }});
    }
    bool WasSent(UINT msg) const {
        return std::any_of(fake_.sent.begin(), fake_.sent.end(),
                           [&](const winsys::SentMessage& m) { return m.msg == msg; });
    }
    WPARAM WParamOf(UINT msg) const {
        for (const auto& m : fake_.sent) {
            if (m.msg == msg) return m.wParam;
        }
        ADD_FAILURE() << "not sent: " << msg;
        return 0;
    }

    FakeWindowSystem fake_;
    winsys::ScopedWindowSystem scope_{fake_};
    apitest::Engine engine_;
};

// A length that cannot be a length never sizes a buffer: no text is asked for, the text stays
// empty and the return-value choice shows the answer as it came.
TEST_F(ApiFake, ImpossibleItemLengthsAreShownNotAllocated) {
    struct Case {
        const wchar_t* test;
        UINT lengthMessage;
        LRESULT length;
        UINT textMessage;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {L"LB_GETTEXT", LB_GETTEXTLEN, -7, LB_GETTEXT, L"-7"},
        {L"LB_GETTEXT", LB_GETTEXTLEN, capture::kMaxTextLength + 1, LB_GETTEXT, L"1048577"},
        {L"LB_GETTEXT", LB_GETTEXTLEN, 0x7FFFFFFF, LB_GETTEXT, L"2147483647"},
        {L"CB_GETLBTEXT", CB_GETLBTEXTLEN, -2147483647 - 1, CB_GETLBTEXT, L"-2147483648"},
        {L"CB_GETLBTEXT", CB_GETLBTEXTLEN, -1, CB_GETLBTEXT, L"CB_ERR(-1)"},
        {L"WM_GETTEXT", WM_GETTEXTLENGTH, 0x7FFFFFFF, WM_GETTEXT, L"0"},
        {L"WM_GETTEXT", WM_GETTEXTLENGTH, -5, WM_GETTEXT, L"0"},
    };
    for (const Case& c : cases) {
        HWND h = Answering({{c.lengthMessage, c.length}, {c.textMessage, 3}});
        fake_.sent.clear();
        EXPECT_EQ(RunTest(engine_, c.test, h, 0), L"") << U8(c.test) << " " << c.length;
        EXPECT_EQ(RunTest(engine_, c.test, h, 1), c.shown) << U8(c.test) << " " << c.length;
        EXPECT_FALSE(WasSent(c.textMessage)) << U8(c.test) << " " << c.length;
    }
    HWND h = Answering({{WM_GETTEXTLENGTH, 0x7FFFFFFF}, {LB_GETTEXTLEN, -7}});
    EXPECT_EQ(RunTest(engine_, L"WM_GETTEXTLENGTH", h, 0), L"2147483647");
    EXPECT_EQ(RunTest(engine_, L"LB_GETTEXTLEN", h, 0), L"-7");
}

// The text is read up to the first NUL but never past the bound, whatever the window wrote; the
// copied count is shown as the window answered it. A window that says it copied more than the
// text holds gave a text cut on its way, which shows as no text.
TEST_F(ApiFake, TextWithoutItsNulIsReadWithinTheBuffer) {
    struct Case {
        UINT textMessage;
        LRESULT answered;
        const wchar_t* text;
    };
    const Case cases[] = {
        {LB_GETTEXT, 4, L"xxxx"},
        {WM_GETTEXT, 4, L"xxxx"},
        {LB_GETTEXT, 99, L""},
        {WM_GETTEXT, 99, L""},
    };
    for (const Case& c : cases) {
        const UINT lengthMessage = c.textMessage == LB_GETTEXT ? LB_GETTEXTLEN : WM_GETTEXTLENGTH;
        HWND h = fake_.Add({.onMessage = [=](UINT msg, WPARAM, LPARAM lParam, LRESULT& result) {
            if (msg == lengthMessage) {
                result = 3;
            } else if (msg == c.textMessage) {
                std::fill_n(reinterpret_cast<wchar_t*>(lParam), 4, L'x');  // 3 + 1 units, no NUL
                result = c.answered;
            } else {
                result = 0;
            }
            return true;
        }});
        const wchar_t* test = c.textMessage == LB_GETTEXT ? L"LB_GETTEXT" : L"WM_GETTEXT";
        EXPECT_EQ(RunTest(engine_, test, h, 0), c.text) << U8(test) << " " << c.answered;
        EXPECT_EQ(RunTest(engine_, test, h, 1), std::to_wstring(c.answered)) << U8(test);
    }
}

// The item queries ask for the selected item, or item 0 when there is no selection or the
// selection query goes unanswered.
TEST_F(ApiFake, ItemQueriesAskForTheSelectedItem) {
    struct Case {
        std::map<UINT, LRESULT> answers;
        WPARAM index;
    };
    const Case cases[] = {
        {{{LB_GETCURSEL, 2}, {LB_GETTEXTLEN, 0}}, 2},
        {{{LB_GETCURSEL, -1}, {LB_GETTEXTLEN, 0}}, 0},
        {{{LB_GETTEXTLEN, 0}}, 0},  // LB_GETCURSEL not delivered
    };
    for (const char* test : {"LB_GETTEXT", "LB_GETTEXTLEN"}) {
        for (const Case& c : cases) {
            HWND h = Answering(c.answers);
            fake_.sent.clear();
            EXPECT_EQ(RunTest(engine_, common::Utf8ToWide(test), h, 1), L"0") << test;
            EXPECT_EQ(WParamOf(LB_GETTEXTLEN), c.index) << test;
        }
    }
}

TEST_F(ApiFake, SendsThatAreNotDelivered) {
    HWND h = fake_.Add({.text = L"has text", .hung = true});
    std::vector<apitest_testing::UnansweredLine> cases = apitest_testing::UnansweredLines();
    cases.push_back({L"GetComboBoxInfo", 0, L"-"});
    for (const auto& c : cases) {
        EXPECT_EQ(RunTest(engine_, c.test, h, c.choice), c.line) << U8(c.test) << " " << c.choice;
    }
    EXPECT_TRUE(WasSent(WM_NULL));
}

// Only the text message goes unanswered: the item text is empty and its count 0.
TEST_F(ApiFake, ItemTextMessageNotDelivered) {
    HWND h = Answering({{LB_GETCURSEL, 0}, {LB_GETTEXTLEN, 5}});
    EXPECT_EQ(RunTest(engine_, L"LB_GETTEXT", h, 0), L"");
    EXPECT_EQ(RunTest(engine_, L"LB_GETTEXT", h, 1), L"0");
    HWND w = Answering({{WM_GETTEXTLENGTH, 5}});
    EXPECT_EQ(RunTest(engine_, L"WM_GETTEXT", w, 0), L"");
    EXPECT_EQ(RunTest(engine_, L"WM_GETTEXT", w, 1), L"0");
}

// The tick at the slider's position is asked by its index: position - minimum - 1, with the
// three values compared as unsigned numbers.
TEST_F(ApiFake, TickQueryIndexAndUnsignedComparison) {
    struct Case {
        int32_t pos, min, max;
        const wchar_t* line;  // null: the tick query is sent with `index`
        WPARAM index;
    };
    const Case cases[] = {
        {3, 0, 10, nullptr, 2},
        {9, 0, 10, nullptr, 8},
        {-5, -10, 10, nullptr, 4},
        {0, 0, 10, L"現在位置がトラックバーの最小値の場合は無効です。(0)", 0},
        {10, 0, 10, L"現在位置がトラックバーの最大値の場合は無効です。(10)", 0},
        {-10, -10, 10, L"現在位置がトラックバーの最小値の場合は無効です。(-10)", 0},
        {0, -10, 10, L"エラー(恐らくウィンドウはトラックバーではありません)", 0},
        {5, 7, 10, L"エラー(恐らくウィンドウはトラックバーではありません)", 0},
    };
    for (const wchar_t* test : {L"TBM_GETTIC", L"TBM_GETTICPOS"}) {
        const UINT tickMessage = test == std::wstring(L"TBM_GETTIC") ? TBM_GETTIC : TBM_GETTICPOS;
        for (const Case& c : cases) {
            HWND h = Answering({{TBM_GETPOS, c.pos},
                                {TBM_GETRANGEMIN, c.min},
                                {TBM_GETRANGEMAX, c.max},
                                {tickMessage, 42}});
            fake_.sent.clear();
            const std::wstring line = RunTest(engine_, test, h, 0);
            if (c.line) {
                EXPECT_EQ(line, c.line) << U8(test) << " " << c.pos;
                EXPECT_FALSE(WasSent(tickMessage));
            } else {
                EXPECT_EQ(line, L"42") << U8(test) << " " << c.pos;
                EXPECT_EQ(WParamOf(tickMessage), c.index) << U8(test) << " " << c.pos;
            }
        }
    }
}

// Without the system library the DWM test shows E_NOTIMPL and the layered test a failure. An
// empty system folder never falls back to loading the library by its bare name.
TEST_F(ApiFake, MissingSystemLibraries) {
    HWND layered =
        fake_.Add({.exStyle = WS_EX_LAYERED, .layeredOk = true, .layeredFlags = LWA_ALPHA});
    HWND plain = fake_.Add({});
    for (const wchar_t* folder : {L"C:\\kelvo-no-such-folder", L""}) {
        fake_.SetSystemDirectory(folder);
        EXPECT_EQ(RunTest(engine_, L"DwmGetWindowAttribute", plain, 0), L"E_NOTIMPL False");
        EXPECT_EQ(RunTest(engine_, L"DwmGetWindowAttribute", plain, 2), L"E_NOTIMPL -");
        EXPECT_EQ(RunTest(engine_, L"DwmGetWindowAttribute", plain, 4), L"E_NOTIMPL 0x00000000 0");
        EXPECT_EQ(RunTest(engine_, L"GetLayeredWindowAttributes", layered, 0), L"False");
        EXPECT_EQ(RunTest(engine_, L"GetLayeredWindowAttributes", layered, 3), L"エラー");
        EXPECT_EQ(RunTest(engine_, L"GetLayeredWindowAttributes", plain, 2),
                  L"レイヤードウィンドウではありません");
    }
}

// The library is loaded from the folder the window system reports: a real layered window is
// read through the system's own folder, and not at all when there is no folder, although the
// library's bare name would load.
TEST_F(ApiFake, LibraryComesFromTheSystemFolderOnly) {
    common::UniqueWindow w = testing_support::CreateTestWindow(
        {.rect = {0, 0, 50, 50}, .style = 0, .exStyle = WS_EX_LAYERED});
    ASSERT_TRUE(SetLayeredWindowAttributes(w.get(), RGB(255, 0, 0), 0, LWA_COLORKEY));
    wchar_t system[MAX_PATH] = {};
    ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
    fake_.SetSystemDirectory(system);
    EXPECT_EQ(RunTest(engine_, L"GetLayeredWindowAttributes", w.get(), 0), L"True");
    EXPECT_EQ(RunTest(engine_, L"GetLayeredWindowAttributes", w.get(), 1), L"Red");
    fake_.SetSystemDirectory(L"");
    EXPECT_EQ(RunTest(engine_, L"GetLayeredWindowAttributes", w.get(), 0), L"False");
}

}  // namespace
