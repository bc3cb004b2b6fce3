// The properties of real windows: the fixture's windows in another process (a class of known
// styles and extra bytes, string and atom properties, a button, an edit, a list view, a hung
// window, a window destroyed in the middle of the read, and the staged windows of
// fixture_staged_properties.h: minimized, maximized, topmost, owned, DPI unaware, scrolled) and
// windows of this process, whose window procedure can be named and whose scroll bars and class
// handles every system answers. Each value is compared with the test's own query of the system.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <iterator>
#include <cstring>
#include <string>
#include <utility>

#include "capture/properties/process_reader.h"
#include "capture/properties/window_properties.h"
#include "common/text.h"
#include "tests/fixture/fixture_staged_properties.h"
#include "tests/support/test_windows.h"

namespace {

using capture::FindProperty;
using capture::PropertyList;
using capture::ReadWindowProperties;

std::wstring Value(const PropertyList& list, std::wstring_view section, std::wstring_view name) {
    const std::wstring* value = FindProperty(list, section, name);
    return value ? *value : L"<missing " + std::wstring(name) + L">";
}

bool Contains(const std::wstring& text, std::wstring_view part) {
    return text.find(part) != std::wstring::npos;
}

MATCHER_P(HasText, part, "") {
    return Contains(arg, part);
}

bool UnderWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

std::wstring Hex(ULONG_PTR value) {
    wchar_t text[32];
    swprintf(text, 32, L"0x%08llX", static_cast<unsigned long long>(value));
    return text;
}

std::wstring ScrollText(const fixture::ScrollValues& bar) {
    wchar_t text[96];
    swprintf(text, 96, L"範囲 %d–%d, ページ %u, 位置 %d", bar.min, bar.max, bar.page, bar.pos);
    return text;
}

// A standard scroll bar: the values it was given, which the test's own GetScrollInfo reads
// back. Only Wine keeps a window's scroll bars from every process but its own: there the read
// must say that it could not read them (the values are required of a window of this process).
void ExpectScrollBar(const PropertyList& list, HWND hwnd, int which,
                     const fixture::ScrollValues& expected) {
    const std::wstring value =
        Value(list, L"Scroll bars", which == SB_HORZ ? L"Horizontal" : L"Vertical");
    SCROLLINFO info{sizeof info, SIF_ALL};
    if (!GetScrollInfo(hwnd, which, &info)) {
        EXPECT_TRUE(UnderWine()) << "GetScrollInfo failed: " << GetLastError();
        EXPECT_THAT(value, HasText(capture::kCannotRead));
        return;
    }
    EXPECT_EQ(ScrollText({info.nMin, info.nMax, info.nPage, info.nPos}), ScrollText(expected))
        << "the window as staged";
    EXPECT_EQ(value, ScrollText(expected)) << (which == SB_HORZ ? "SB_HORZ" : "SB_VERT");
}

class FixtureProperties : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        fixture_ = new testing_support::ChildProcess(
            L"\"" + testing_support::BuiltProgramPath(L"fixture\\kelvo_fixture.exe") +
            L"\" --properties");
        top_ = testing_support::WaitForWindow(L"KelvoPropsFixture", L"Fixture Properties", 10000);
        hungTop_ =
            testing_support::WaitForWindow(L"KelvoPropsFixture", L"Fixture Properties Hung", 10000);
    }
    static void TearDownTestSuite() {
        delete fixture_;
        fixture_ = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(top_, nullptr);
        ASSERT_NE(hungTop_, nullptr);
    }

    // A window of fixture_staged_properties.h, of the fixture's process.
    static HWND Staged(const wchar_t* title) {
        return testing_support::WaitForWindow(fixture::kStagedClass, title, 10000);
    }

    static testing_support::ChildProcess* fixture_;
    static HWND top_;
    static HWND hungTop_;
};

testing_support::ChildProcess* FixtureProperties::fixture_ = nullptr;
HWND FixtureProperties::top_ = nullptr;
HWND FixtureProperties::hungTop_ = nullptr;

TEST_F(FixtureProperties, ClassProcessPropertiesAndScrollBarOfTheTopWindow) {
    const PropertyList list = ReadWindowProperties(top_);
    const std::vector<std::wstring> expectedSections{
        L"Window", L"Styles",     L"Class",      L"Process and thread",
        L"DPI",    L"Properties", L"Scroll bars"};
    std::vector<std::wstring> sections;
    for (const auto& section : list) sections.push_back(section.name);
    EXPECT_EQ(sections, expectedSections);

    EXPECT_EQ(Value(list, L"Window", L"Class name"), L"KelvoPropsFixture");
    EXPECT_EQ(Value(list, L"Window", L"Text"), L"Fixture Properties");
    EXPECT_EQ(Value(list, L"Window", L"Window rectangle"), L"20, 120, 440, 440 (420 × 320)");
    EXPECT_EQ(Value(list, L"Window", L"Visible"), L"True");
    EXPECT_EQ(Value(list, L"Window", L"Owner"), L"なし");
    EXPECT_EQ(Value(list, L"Styles", L"GWL_STYLE"),
              L"0x94A00000 (WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER | WS_VSCROLL)");
    EXPECT_EQ(Value(list, L"Class", L"Class style"),
              L"0x0000000B (CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS)");
    EXPECT_EQ(Value(list, L"Class", L"cbClsExtra"), L"16");
    EXPECT_EQ(Value(list, L"Class", L"cbWndExtra"), L"24");
    EXPECT_THAT(Value(list, L"Class", L"Instance module"), HasText(L"kelvo_fixture.exe"));
    EXPECT_EQ(Value(list, L"Process and thread", L"Process ID"), std::to_wstring(fixture_->Id()));
    DWORD pid = 0;
    const DWORD tid = GetWindowThreadProcessId(top_, &pid);
    EXPECT_EQ(Value(list, L"Process and thread", L"Thread ID"), std::to_wstring(tid));
    EXPECT_THAT(Value(list, L"Process and thread", L"Executable"), HasText(L"\\kelvo_fixture.exe"));
    EXPECT_EQ(Value(list, L"Process and thread", L"Bitness"), L"64 ビット");
    EXPECT_EQ(Value(list, L"Process and thread", L"Hung"), L"False");
    EXPECT_EQ(Value(list, L"Properties", L"KelvoString"), L"0x00001234");
    const ATOM atom = GlobalFindAtomW(L"KelvoAtomProp");
    ASSERT_NE(atom, 0);
    wchar_t atomLine[64];
    swprintf(atomLine, 64, L"#0x%04X KelvoAtomProp", atom);
    // Windows names an atom property by its atom, Wine by the atom's name.
    const std::wstring* atomValue = FindProperty(list, L"Properties", atomLine);
    if (!atomValue) atomValue = FindProperty(list, L"Properties", L"KelvoAtomProp");
    ASSERT_NE(atomValue, nullptr) << testing::PrintToString(capture::PropertiesText(list));
    EXPECT_EQ(*atomValue, L"0x00005678");
    EXPECT_EQ(Value(list, L"Scroll bars", L"Horizontal"), L"なし");
    ExpectScrollBar(list, top_, SB_VERT, {0, 200, 20, 30});
}

TEST_F(FixtureProperties, ButtonEditAndListViewDecodeTheirOwnStyles) {
    const PropertyList button = ReadWindowProperties(GetDlgItem(top_, 201));
    EXPECT_EQ(Value(button, L"Window", L"Real class"), L"Button");
    EXPECT_EQ(Value(button, L"Window", L"Control ID"), L"201 (0xC9)");
    EXPECT_EQ(Value(button, L"Window", L"Text"), L"Radio");
    EXPECT_EQ(Value(button, L"Styles", L"GWL_STYLE"),
              L"0x50010009 (WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON)");
    EXPECT_THAT(Value(button, L"Window", L"Parent"), HasText(L" KelvoPropsFixture"));

    const PropertyList edit = ReadWindowProperties(GetDlgItem(top_, 202));
    const std::wstring editStyle = Value(edit, L"Styles", L"GWL_STYLE");
    EXPECT_THAT(editStyle, HasText(L"ES_MULTILINE"));
    EXPECT_THAT(editStyle, HasText(L"WS_VSCROLL"));
    EXPECT_THAT(editStyle, HasText(L"ES_AUTOVSCROLL"));
    EXPECT_EQ(Value(edit, L"Window", L"Text"), L"line 1↵line 2");
    EXPECT_EQ(FindProperty(edit, L"Styles", L"LVS_EX"), nullptr);

    const PropertyList list = ReadWindowProperties(GetDlgItem(top_, 203));
    EXPECT_EQ(Value(list, L"Window", L"Real class"), L"SysListView32");
    EXPECT_THAT(Value(list, L"Styles", L"GWL_STYLE"), HasText(L"LVS_REPORT | LVS_SINGLESEL"));
    EXPECT_EQ(Value(list, L"Styles", L"LVS_EX"),
              L"0x00000021 (LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT)");
}

TEST_F(FixtureProperties, HungWindowAnswersNotRespondingWithinTheBound) {
    HWND hungList = GetDlgItem(hungTop_, 301);
    ASSERT_NE(hungList, nullptr);
    const DWORD start = GetTickCount();
    const PropertyList list = ReadWindowProperties(hungList);
    const DWORD elapsed = GetTickCount() - start;
    EXPECT_EQ(Value(list, L"Styles", L"LVS_EX"), L"応答なし");
    EXPECT_THAT(Value(list, L"Styles", L"GWL_STYLE"), HasText(L"LVS_REPORT"));
    EXPECT_EQ(Value(list, L"Window", L"Real class"), L"SysListView32");
    EXPECT_EQ(Value(list, L"Window", L"Text"), L"応答なし");
    EXPECT_LT(elapsed, 2000u) << "two bounded messages of 500 ms, the rest needs no answer";
}

TEST_F(FixtureProperties, WindowDestroyedMidReadSaysSoAndKeepsWhatWasRead) {
    HWND doomed = GetDlgItem(top_, 204);
    ASSERT_NE(doomed, nullptr);
    capture::PropertyReadOptions options;
    options.beforeSection = [&](std::wstring_view section) {
        if (section != L"Class") return;
        DWORD_PTR result = 0;
        SendMessageTimeoutW(top_, WM_APP + 2, reinterpret_cast<WPARAM>(doomed), 0, SMTO_ABORTIFHUNG,
                            5000, &result);
    };
    const PropertyList list = ReadWindowProperties(doomed, options);
    ASSERT_FALSE(IsWindow(doomed)) << "the fixture destroyed it";
    EXPECT_EQ(Value(list, L"Window", L"Real class"), L"Static");
    EXPECT_EQ(Value(list, L"Window", L"Text"), L"Doomed");
    EXPECT_THAT(Value(list, L"Styles", L"GWL_STYLE"), HasText(L"SS_LEFT"));
    for (const wchar_t* name : {L"Atom", L"Class style", L"cbClsExtra", L"Window procedure"})
        EXPECT_EQ(Value(list, L"Class", name), L"ウィンドウがありません") << name;
    // Read before the window went: the owner of the handle stays right.
    EXPECT_EQ(Value(list, L"Process and thread", L"Process ID"), std::to_wstring(fixture_->Id()));
    EXPECT_EQ(Value(list, L"Process and thread", L"Hung"), L"ウィンドウがありません");
    EXPECT_EQ(Value(list, L"DPI", L"DPI"), L"ウィンドウがありません");
    EXPECT_EQ(Value(list, L"Properties", L"Entries"), L"ウィンドウがありません");
    for (const auto& section : list) {
        for (const auto& line : section.lines)
            EXPECT_FALSE(line.value.empty()) << testing::PrintToString(line.name);
    }
}

// "000100F0 Edit" as the test names a related window itself; "なし" for none.
std::wstring RelatedText(HWND related) {
    if (!related) return L"なし";
    wchar_t cls[257] = {};
    GetClassNameW(related, cls, 256);
    wchar_t text[300];
    swprintf(text, 300, L"%08llX %ls",
             static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(related) & 0xFFFFFFFF),
             cls);
    return text;
}

std::wstring RectText(const RECT& rc) {
    wchar_t text[96];
    swprintf(text, 96, L"%ld, %ld, %ld, %ld (%ld × %ld)", rc.left, rc.top, rc.right, rc.bottom,
             rc.right - rc.left, rc.bottom - rc.top);
    return text;
}

TEST_F(FixtureProperties, ShowStateMinimizedMaximizedAndTopmostOfStagedWindows) {
    struct Case {
        const wchar_t* title;
        UINT showCmd;
        const wchar_t* showState;
        bool minimized, maximized, topmost;
    };
    const Case cases[] = {
        {fixture::kMinimizedTitle, SW_SHOWMINIMIZED, L"SW_SHOWMINIMIZED", true, false, false},
        {fixture::kMaximizedTitle, SW_SHOWMAXIMIZED, L"SW_SHOWMAXIMIZED", false, true, false},
        {fixture::kTopmostTitle, SW_SHOWNORMAL, L"SW_SHOWNORMAL", false, false, true},
        {fixture::kScrolledTitle, SW_SHOWNORMAL, L"SW_SHOWNORMAL", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.title)));
        HWND hwnd = Staged(c.title);
        ASSERT_NE(hwnd, nullptr);
        const PropertyList list = ReadWindowProperties(hwnd);
        // The system's own answers, asked by the test: the windows are staged as the case says.
        WINDOWPLACEMENT placement{sizeof placement};
        ASSERT_TRUE(GetWindowPlacement(hwnd, &placement));
        EXPECT_EQ(placement.showCmd, c.showCmd);
        EXPECT_EQ(IsIconic(hwnd) != FALSE, c.minimized);
        EXPECT_EQ(IsZoomed(hwnd) != FALSE, c.maximized);
        EXPECT_EQ((GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, c.topmost);

        EXPECT_EQ(Value(list, L"Window", L"Show state"), c.showState);
        EXPECT_EQ(Value(list, L"Window", L"Normal rectangle"),
                  RectText(placement.rcNormalPosition));
        EXPECT_EQ(Value(list, L"Window", L"Minimized"), common::BoolToText(c.minimized));
        EXPECT_EQ(Value(list, L"Window", L"Maximized"), common::BoolToText(c.maximized));
        EXPECT_EQ(Value(list, L"Window", L"Topmost"), common::BoolToText(c.topmost));
    }
}

TEST_F(FixtureProperties, OwnerRootOwnerAndZOrderNeighbours) {
    HWND owner = Staged(fixture::kOwnerTitle);
    HWND owned = Staged(fixture::kOwnedTitle);
    HWND edit = GetDlgItem(top_, 202);
    ASSERT_TRUE(owner && owned && edit);
    struct Case {
        HWND hwnd;
        HWND owner, rootOwner, previous, next;  // previous and next: null to ask the system
    };
    const Case cases[] = {
        {owned, owner, top_, nullptr, nullptr},
        {owner, top_, top_, nullptr, nullptr},
        {top_, nullptr, top_, nullptr, nullptr},
        // Children stand in the order they were made.
        {edit, nullptr, top_, GetDlgItem(top_, 201), GetDlgItem(top_, 203)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(RelatedText(c.hwnd)));
        EXPECT_EQ(GetWindow(c.hwnd, GW_OWNER), c.owner) << "staged";
        EXPECT_EQ(GetAncestor(c.hwnd, GA_ROOTOWNER), c.rootOwner) << "staged";
        // The Z order of top-level windows is the system's to change: read until two reads of
        // the test agree with each other around the tool's.
        PropertyList list;
        HWND previous = nullptr, next = nullptr;
        for (int attempt = 0; attempt < 5; ++attempt) {
            previous = GetWindow(c.hwnd, GW_HWNDPREV);
            next = GetWindow(c.hwnd, GW_HWNDNEXT);
            list = ReadWindowProperties(c.hwnd);
            if (previous == GetWindow(c.hwnd, GW_HWNDPREV) &&
                next == GetWindow(c.hwnd, GW_HWNDNEXT))
                break;
        }
        if (c.previous) {
            EXPECT_EQ(previous, c.previous);
        }
        if (c.next) {
            EXPECT_EQ(next, c.next);
        }
        EXPECT_EQ(Value(list, L"Window", L"Owner"), RelatedText(c.owner));
        EXPECT_EQ(Value(list, L"Window", L"Root owner"), RelatedText(c.rootOwner));
        EXPECT_EQ(Value(list, L"Window", L"Root"), RelatedText(GetAncestor(c.hwnd, GA_ROOT)));
        EXPECT_EQ(Value(list, L"Window", L"Parent"), RelatedText(GetAncestor(c.hwnd, GA_PARENT)));
        EXPECT_EQ(Value(list, L"Window", L"Previous in Z order"), RelatedText(previous));
        EXPECT_EQ(Value(list, L"Window", L"Next in Z order"), RelatedText(next));
    }
}

// The fixture's integrity level and elevation from its token, opened by the test.
TEST_F(FixtureProperties, IntegrityLevelAndElevationFromTheProcessToken) {
    HANDLE raw = nullptr;
    ASSERT_TRUE(OpenProcessToken(fixture_->Handle(), TOKEN_QUERY, &raw)) << GetLastError();
    common::UniqueKernelHandle token(raw);
    alignas(TOKEN_MANDATORY_LABEL) BYTE buffer[256];
    DWORD size = 0;
    ASSERT_TRUE(GetTokenInformation(token.get(), TokenIntegrityLevel, buffer, sizeof buffer, &size))
        << GetLastError();
    const PSID sid = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(buffer)->Label.Sid;
    const DWORD rid = *GetSidSubAuthority(sid, *GetSidSubAuthorityCount(sid) - 1u);
    TOKEN_ELEVATION elevation{};
    ASSERT_TRUE(
        GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &size))
        << GetLastError();
    const std::pair<DWORD, const wchar_t*> levels[] = {
        {SECURITY_MANDATORY_LOW_RID, L"Low"},
        {SECURITY_MANDATORY_MEDIUM_RID, L"Medium"},
        {SECURITY_MANDATORY_MEDIUM_RID + 0x100, L"Medium Plus"},
        {SECURITY_MANDATORY_HIGH_RID, L"High"},
        {SECURITY_MANDATORY_SYSTEM_RID, L"System"}};
    const wchar_t* name = nullptr;
    for (const auto& [level, levelName] : levels) {
        if (level == rid) name = levelName;
    }
    ASSERT_NE(name, nullptr) << "a level between the named ones: " << rid;
    wchar_t expected[64];
    swprintf(expected, 64, L"%ls (0x%04lX)", name, static_cast<unsigned long>(rid));

    for (HWND hwnd : {top_, Staged(fixture::kScrolledTitle)}) {
        const PropertyList list = ReadWindowProperties(hwnd);
        EXPECT_EQ(Value(list, L"Process and thread", L"Integrity level"), expected);
        EXPECT_EQ(Value(list, L"Process and thread", L"Elevated"),
                  common::BoolToText(elevation.TokenIsElevated != 0));
    }
}

// The DPI values as the functions the system has give them, looked up by the test at run time;
// one window was made while its thread was DPI unaware.
TEST_F(FixtureProperties, DpiValuesAsTheSystemAnswersThem) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const auto getDpi =
        reinterpret_cast<UINT(WINAPI*)(HWND)>(GetProcAddress(user32, "GetDpiForWindow"));
    const auto getContext = reinterpret_cast<HANDLE(WINAPI*)(HWND)>(
        GetProcAddress(user32, "GetWindowDpiAwarenessContext"));
    const auto equal = reinterpret_cast<BOOL(WINAPI*)(HANDLE, HANDLE)>(
        GetProcAddress(user32, "AreDpiAwarenessContextsEqual"));
    const auto getHosting =
        reinterpret_cast<int(WINAPI*)(HWND)>(GetProcAddress(user32, "GetWindowDpiHostingBehavior"));
    const bool threadContexts = GetProcAddress(user32, "SetThreadDpiAwarenessContext") != nullptr;
    const wchar_t* const awareness[] = {L"Unaware", L"System aware", L"Per monitor aware",
                                        L"Per monitor aware v2", L"Unaware (GDI scaled)"};
    HWND unaware = Staged(fixture::kUnawareTitle);
    ASSERT_NE(unaware, nullptr);
    for (HWND hwnd : {top_, unaware}) {
        SCOPED_TRACE(testing::PrintToString(RelatedText(hwnd)));
        const PropertyList list = ReadWindowProperties(hwnd);
        EXPECT_EQ(Value(list, L"DPI", L"DPI"),
                  getDpi ? std::to_wstring(getDpi(hwnd)) : capture::kNotOnThisSystem);
        std::wstring context = capture::kNotOnThisSystem;
        if (getContext && equal) {
            const HANDLE own = getContext(hwnd);
            for (int i = 0; i < 5; ++i) {
                if (equal(own, reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1 - i))))
                    context = awareness[i];
            }
            if (hwnd == unaware && threadContexts) {
                EXPECT_EQ(context, L"Unaware") << "staged";
            }
        }
        EXPECT_EQ(Value(list, L"DPI", L"DPI awareness"), context);
        const int hosting = getHosting ? getHosting(hwnd) : -1;
        EXPECT_EQ(Value(list, L"DPI", L"DPI hosting behavior"),
                  !getHosting    ? capture::kNotOnThisSystem
                  : hosting == 0 ? L"Default"
                  : hosting == 1 ? L"Mixed"
                                 : L"<unexpected " + std::to_wstring(hosting) + L">");
    }
}

// Both standard scroll bars, each with its own range, page and position.
TEST_F(FixtureProperties, ScrollBarsOfAStagedWindowOfAnotherProcess) {
    HWND hwnd = Staged(fixture::kScrolledTitle);
    ASSERT_NE(hwnd, nullptr);
    const PropertyList list = ReadWindowProperties(hwnd);
    ExpectScrollBar(list, hwnd, SB_HORZ, fixture::kHorizontalBar);
    ExpectScrollBar(list, hwnd, SB_VERT, fixture::kVerticalBar);
}

const std::pair<const wchar_t*, int> kClassHandles[] = {{L"Background brush", GCLP_HBRBACKGROUND},
                                                        {L"Cursor", GCLP_HCURSOR},
                                                        {L"Icon", GCLP_HICON},
                                                        {L"Small icon", GCLP_HICONSM}};

// The class's handles as the test's own GetClassLongPtrW reads them; Wine answers them only to
// the owning process (below, a window of this process).
TEST_F(FixtureProperties, ClassHandlesOfAStagedWindowOfAnotherProcess) {
    HWND hwnd = Staged(fixture::kScrolledTitle);
    ASSERT_NE(hwnd, nullptr);
    const PropertyList list = ReadWindowProperties(hwnd);
    for (const auto& [name, index] : kClassHandles) {
        SetLastError(0);
        const ULONG_PTR value = GetClassLongPtrW(hwnd, index);
        const DWORD error = value ? 0 : GetLastError();
        if (error != 0) {
            EXPECT_TRUE(UnderWine()) << name << ": GetClassLongPtrW failed: " << error;
            EXPECT_EQ(Value(list, L"Class", name), capture::FailureText(error, hwnd)) << name;
            continue;
        }
        EXPECT_NE(value, 0u) << name << ": the staged class has every handle";
        EXPECT_EQ(Value(list, L"Class", name), Hex(value)) << name;
    }
    SetLastError(0);
    if (GetClassLongPtrW(hwnd, GCLP_HBRBACKGROUND) != 0 || GetLastError() == 0) {
        EXPECT_EQ(Value(list, L"Class", L"Background brush"), Hex(COLOR_HIGHLIGHT + 1))
            << "the brush of a system colour is its index + 1 in every process";
    }
}

// The staged scrolled window made in this process, where every system answers its scroll bars
// and its class's handles; and a class without icons.
TEST(OwnWindowProperties, ScrollBarsAndClassHandlesOfTheStagedWindow) {
    common::UniqueWindow scrolled(fixture::CreateScrolledWindow(GetModuleHandleW(nullptr)));
    ASSERT_TRUE(scrolled);
    PropertyList list = ReadWindowProperties(scrolled.get());
    EXPECT_EQ(Value(list, L"Scroll bars", L"Horizontal"), ScrollText(fixture::kHorizontalBar));
    EXPECT_EQ(Value(list, L"Scroll bars", L"Vertical"), ScrollText(fixture::kVerticalBar));
    ExpectScrollBar(list, scrolled.get(), SB_HORZ, fixture::kHorizontalBar);
    ExpectScrollBar(list, scrolled.get(), SB_VERT, fixture::kVerticalBar);

    const fixture::StagedClassHandles staged = fixture::StagedHandles();
    const ULONG_PTR registered[] = {
        reinterpret_cast<ULONG_PTR>(staged.brush), reinterpret_cast<ULONG_PTR>(staged.cursor),
        reinterpret_cast<ULONG_PTR>(staged.icon), reinterpret_cast<ULONG_PTR>(staged.smallIcon)};
    for (size_t i = 0; i < std::size(kClassHandles); ++i) {
        const auto& [name, index] = kClassHandles[i];
        EXPECT_NE(registered[i], 0u) << name;
        EXPECT_EQ(GetClassLongPtrW(scrolled.get(), index), registered[i]) << name << " staged";
        EXPECT_EQ(Value(list, L"Class", name), Hex(registered[i])) << name;
    }

    // The plain test class: a brush and a cursor, no icon.
    const common::UniqueWindow plain =
        testing_support::CreateTestWindow({.rect = {0, 0, 10, 10}, .style = 0});
    list = ReadWindowProperties(plain.get());
    for (const auto& [name, index] : kClassHandles) {
        const ULONG_PTR value = GetClassLongPtrW(plain.get(), index);
        EXPECT_EQ(Value(list, L"Class", name), value ? Hex(value) : L"なし") << name;
    }
    EXPECT_EQ(Value(list, L"Class", L"Icon"), L"なし");
    EXPECT_EQ(Value(list, L"Class", L"Small icon"), L"なし");
    EXPECT_EQ(Value(list, L"Scroll bars", L"Horizontal"), L"なし");
    EXPECT_EQ(Value(list, L"Scroll bars", L"Vertical"), L"なし");
}

// A window of this process: its window procedure is named by module and offset, and marked
// once it is subclassed.
LRESULT CALLBACK OwnProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}
LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

TEST(OwnWindowProperties, WindowProcedureByModuleAndOffsetMarkedWhenSubclassed) {
    WNDCLASSEXW wc{sizeof wc};
    wc.lpfnWndProc = OwnProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KelvoPropsOwn";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    common::UniqueWindow window(CreateWindowExW(0, L"KelvoPropsOwn", L"own", WS_POPUP, 0, 0, 10, 10,
                                                nullptr, nullptr, wc.hInstance, nullptr));
    ASSERT_TRUE(window);
    const auto base = reinterpret_cast<uintptr_t>(GetModuleHandleW(nullptr));
    wchar_t expected[64];
    swprintf(expected, 64, L"test_properties_real.exe+0x%llX",
             static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&OwnProc) - base));

    PropertyList list = ReadWindowProperties(window.get());
    EXPECT_THAT(Value(list, L"Class", L"Window procedure"), HasText(expected));
    EXPECT_THAT(Value(list, L"Class", L"Class procedure"), HasText(expected));
    EXPECT_FALSE(Contains(Value(list, L"Class", L"Window procedure"), L"サブクラス化"));

    SetWindowLongPtrW(window.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc));
    list = ReadWindowProperties(window.get());
    EXPECT_THAT(Value(list, L"Class", L"Window procedure"), HasText(L"(サブクラス化)"));
    EXPECT_THAT(Value(list, L"Class", L"Class procedure"), HasText(expected));
}

// A window procedure in generated code, as frameworks subclass through thunks: outside every
// module, it shows as its bare address. Reading the properties again and again (the properties
// window does so up to ten times a second) lists the process's modules once, not per read; an
// address in a module loaded after that listing is named at once, and once the miss is older
// than its hold the thunk's address is listed for again.
TEST(OwnWindowProperties, AProcedureOutsideEveryModuleIsNotListedForOnEveryRead) {
    // mov rax, SubclassProc; jmp rax
    unsigned char code[12] = {0x48, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xE0};
    const auto procedure = reinterpret_cast<uint64_t>(&SubclassProc);
    std::memcpy(code + 2, &procedure, sizeof procedure);
    void* const thunk =
        VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE);
    ASSERT_NE(thunk, nullptr) << GetLastError();
    std::memcpy(thunk, code, sizeof code);
    FlushInstructionCache(GetCurrentProcess(), thunk, sizeof code);
    common::UniqueWindow window(CreateWindowExW(0, L"STATIC", L"thunk", WS_POPUP, 0, 0, 10, 10,
                                                nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(window);
    SetWindowLongPtrW(window.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(thunk));
    wchar_t text[16] = {};
    ASSERT_EQ(SendMessageW(window.get(), WM_GETTEXT, 16, reinterpret_cast<LPARAM>(text)), 5)
        << "the window does not answer through its thunk";

    const std::wstring address = capture::HexAddress(reinterpret_cast<uint64_t>(thunk));
    const uint64_t before = capture::ModuleListings();
    for (int read = 0; read < 10; ++read) {
        const PropertyList list = ReadWindowProperties(window.get());
        EXPECT_EQ(Value(list, L"Class", L"Window procedure"),
                  address + L" " + address + L" (サブクラス化)");
    }
    EXPECT_EQ(capture::ModuleListings() - before, 1u) << "the modules were listed per read";

    HMODULE loaded = nullptr;
    for (const wchar_t* name : {L"msimg32.dll", L"mpr.dll", L"wintrust.dll", L"winmm.dll"}) {
        if (GetModuleHandleW(name)) continue;
        loaded = LoadLibraryW(name);
        if (loaded) break;
    }
    ASSERT_NE(loaded, nullptr) << "no module left to load";
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(loaded, path, MAX_PATH);
    const std::wstring file = wcsrchr(path, L'\\') ? wcsrchr(path, L'\\') + 1 : path;
    capture::ProcessReader reader(GetCurrentProcessId());
    EXPECT_EQ(reader.ModuleAndOffset(reinterpret_cast<uint64_t>(loaded) + 0x10), file + L"+0x10");
    FreeLibrary(loaded);

    Sleep(static_cast<DWORD>(capture::kModuleMissHoldMs) + 100);
    const uint64_t held = capture::ModuleListings();
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(Value(ReadWindowProperties(window.get()), L"Class", L"Window procedure"),
                  address + L" " + address + L" (サブクラス化)");
    }
    EXPECT_EQ(capture::ModuleListings() - held, 1u) << "a miss is held longer than its time";
    SetWindowLongPtrW(window.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc));
    window.reset();
    VirtualFree(thunk, 0, MEM_RELEASE);
}

TEST(OwnWindowProperties, HandleThatIsNoWindow) {
    common::UniqueWindow window(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr,
                                                nullptr, nullptr, nullptr));
    const HWND gone = window.get();
    window.reset();
    const PropertyList list = ReadWindowProperties(gone);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(Value(list, L"Window", L"State"), L"ウィンドウがありません");
}

}  // namespace
