// Window facts on the fake window system: text reading with its list- and combo-box steps and
// hostile answers, geometry, executable paths and the search for the window under a point.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "capture/window_facts.h"
#include "winsys/fake_winsys.h"

namespace {

using winsys::FakeKind;
using winsys::FakeWindowSystem;

class FactsTest : public testing::Test {
  protected:
    FactsTest() : guard_(fake_) {}
    bool SentAny(UINT first, UINT last) const {
        return std::any_of(fake_.sent.begin(), fake_.sent.end(),
                           [&](const auto& m) { return m.msg >= first && m.msg <= last; });
    }
    FakeWindowSystem fake_;
    winsys::ScopedWindowSystem guard_;
};

TEST_F(FactsTest, PlainTextIsReadWithoutMessages) {
    HWND h = fake_.Add({.text = L"キャプション"});
    EXPECT_EQ(capture::ReadWindowText(h, true), L"キャプション");
    EXPECT_EQ(capture::ReadWindowText(h, false), L"キャプション");
    EXPECT_TRUE(fake_.sent.empty());
}

TEST_F(FactsTest, ListBoxShowsItsSelectedOrFirstItemOnlyWithFastTextOff) {
    HWND sel = fake_.Add({.kind = FakeKind::ListBox, .items = {L"one", L"two"}, .curSel = 1});
    HWND none = fake_.Add({.kind = FakeKind::ListBox, .items = {L"one", L"two"}});
    EXPECT_EQ(capture::ReadWindowText(sel, false), L"two");
    EXPECT_EQ(capture::ReadWindowText(none, false), L"one");
    fake_.sent.clear();
    EXPECT_EQ(capture::ReadWindowText(none, true), L"");
    EXPECT_TRUE(fake_.sent.empty()) << "fast text sends no message";
}

TEST_F(FactsTest, EmptyListBoxGivesEmptyTextAndNoComboMessage) {
    HWND empty = fake_.Add({.kind = FakeKind::ListBox});
    EXPECT_EQ(capture::ReadWindowText(empty, false), L"");
    EXPECT_FALSE(SentAny(CB_GETEDITSEL, CB_MSGMAX));
}

TEST_F(FactsTest, ComboBoxShowsItsSelectedItem) {
    HWND combo = fake_.Add({.kind = FakeKind::ComboBox, .items = {L"red", L"green"}, .curSel = 1});
    HWND first = fake_.Add({.kind = FakeKind::ComboBox, .items = {L"red", L"green"}});
    HWND empty = fake_.Add({.kind = FakeKind::ComboBox});
    EXPECT_EQ(capture::ReadWindowText(combo, false), L"green");
    EXPECT_EQ(capture::ReadWindowText(first, false), L"red");
    EXPECT_EQ(capture::ReadWindowText(empty, false), L"");
}

TEST_F(FactsTest, TextOnlyByMessageIsAskedWhenFastTextIsOff) {
    HWND edit = fake_.Add({.onMessage = [](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& r) {
        const std::wstring text = L"edit text";
        if (msg == WM_GETTEXTLENGTH) {
            r = static_cast<LRESULT>(text.size());
            return true;
        }
        if (msg == WM_GETTEXT) {
            auto* buf = reinterpret_cast<wchar_t*>(lParam);
            const size_t n = std::min<size_t>(text.size(), wParam - 1);
            std::copy_n(text.data(), n, buf);
            buf[n] = 0;
            r = static_cast<LRESULT>(n);
            return true;
        }
        return false;
    }});
    EXPECT_EQ(capture::ReadWindowText(edit, false), L"edit text");
    EXPECT_EQ(capture::ReadWindowText(edit, true), L"");
}

TEST_F(FactsTest, HungWindowGivesEmptyText) {
    HWND hung = fake_.Add({.kind = FakeKind::ListBox, .items = {L"x"}, .hung = true});
    EXPECT_EQ(capture::ReadWindowText(hung, false), L"");
}

// A window answers its own length messages; answers that cannot be lengths must not become
// huge allocations, and a text written without a terminating NUL is read only up to the end of
// the buffer the tool gave.
TEST_F(FactsTest, HostileLengthsAndUnterminatedTextsAreContained) {
    struct Case {
        LRESULT length;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {0x7FFFFFFF, L""},  // far too large to be a text
        {capture::kMaxTextLength + 1, L""},
        {-5, L""},      // negative, and not the -1 of list and combo boxes
        {4, L"AAAAA"},  // fills the whole buffer of 5 units, no NUL
    };
    for (const auto& c : cases) {
        HWND h = fake_.Add({.onMessage = [c](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& r) {
            if (msg == WM_GETTEXTLENGTH) {
                r = c.length;
                return true;
            }
            if (msg == WM_GETTEXT) {
                std::fill_n(reinterpret_cast<wchar_t*>(lParam), wParam, L'A');
                r = static_cast<LRESULT>(wParam);
                return true;
            }
            r = 0;
            return true;
        }});
        EXPECT_EQ(capture::ReadWindowText(h, false), c.expected) << "length " << c.length;
    }
}

TEST_F(FactsTest, HostileListItemLengthMovesOnToTheComboStep) {
    HWND h = fake_.Add({.onMessage = [](UINT msg, WPARAM, LPARAM lParam, LRESULT& r) {
        r = 0;
        if (msg == LB_GETTEXTLEN) r = 0x40000000;
        if (msg == CB_GETLBTEXTLEN) r = 3;
        if (msg == CB_GETLBTEXT) std::memcpy(reinterpret_cast<wchar_t*>(lParam), L"cbx", 8);
        return true;
    }});
    EXPECT_EQ(capture::ReadWindowText(h, false), L"cbx");
}

// Each message step of the window text: a window announces one length and then writes a text of
// another into the buffer it is given, as the system does for an item of another process that
// changed in between. The text is read whole, never cut at the announced length, and nothing
// past the buffer is touched.
TEST_F(FactsTest, TextLongerOrShorterThanAnnouncedIsReadWhole) {
    struct Step {
        UINT lengthMsg, textMsg;
    };
    const Step steps[] = {{WM_GETTEXTLENGTH, WM_GETTEXT},
                          {LB_GETTEXTLEN, LB_GETTEXT},
                          {CB_GETLBTEXTLEN, CB_GETLBTEXT}};
    struct Length {
        LRESULT announced;
        size_t written;
    };
    const Length lengths[] = {{4000, 1}, {3, 4000}, {3, 500000}};
    for (const Step& step : steps) {
        for (const Length& l : lengths) {
            const std::wstring text(l.written, L'z');
            HWND h = fake_.Add({.onMessage = [=](UINT msg, WPARAM, LPARAM lParam, LRESULT& r) {
                r = 0;
                if (msg == step.lengthMsg) r = l.announced;
                if (msg == step.textMsg) {
                    auto* buffer = reinterpret_cast<wchar_t*>(lParam);
                    std::copy(text.begin(), text.end(), buffer);
                    buffer[text.size()] = L'\0';
                    r = static_cast<LRESULT>(text.size());
                }
                return true;
            }});
            EXPECT_EQ(capture::ReadWindowText(h, false), text)
                << "message " << step.textMsg << " announced " << l.announced;
        }
    }
}

// While a read waits for its answer, the thread handles messages sent to its own windows, and
// such a handler may read a text itself: the inner read leaves the outer one's text alone.
TEST_F(FactsTest, ReadInsideAReadKeepsBothTexts) {
    HWND inner = fake_.Add({.kind = FakeKind::ListBox, .items = {L"inner text"}});
    std::wstring innerText;
    HWND outer = fake_.Add({.onMessage = [&](UINT msg, WPARAM, LPARAM lParam, LRESULT& r) {
        r = 0;
        if (msg == LB_GETTEXTLEN) r = 5;
        if (msg == LB_GETTEXT) {
            std::copy_n(L"outer", 6, reinterpret_cast<wchar_t*>(lParam));
            innerText = capture::ReadWindowText(inner, false);
            r = 5;
        }
        return true;
    }});
    EXPECT_EQ(capture::ReadWindowText(outer, false), L"outer");
    EXPECT_EQ(innerText, L"inner text");
}

TEST_F(FactsTest, ClassNameIsCutAt255Units) {
    HWND h = fake_.Add({.className = std::wstring(300, L'c')});
    EXPECT_EQ(capture::GetWindowClassName(h), std::wstring(254, L'c'));
    EXPECT_EQ(capture::GetWindowClassName(nullptr), L"");
}

TEST_F(FactsTest, BoundsAreInTheParentsClientCoordinates) {
    HWND top =
        fake_.Add({.rect = {100, 100, 500, 400}, .client = common::Rect{110, 130, 490, 390}});
    HWND child = fake_.Add({.parent = top, .rect = {120, 140, 220, 180}});
    EXPECT_EQ(capture::GetWindowBounds(child), (common::Bounds{10, 10, 100, 40}));
    EXPECT_EQ(capture::GetWindowBounds(top), (common::Bounds{100, 100, 400, 300}));
    EXPECT_EQ(capture::GetWindowClientRect(top), (common::Rect{0, 0, 380, 260}));
    EXPECT_EQ(capture::GetWindowClientOrigin(top), (common::Point{110, 130}));
    EXPECT_EQ(capture::GetWindowBounds(reinterpret_cast<HWND>(0x4242)), (common::Bounds{}));
}

TEST_F(FactsTest, FrameRectFollowsComposition) {
    HWND h = fake_.Add({.rect = {0, 0, 120, 100}, .extendedFrame = common::Rect{7, 0, 113, 93}});
    EXPECT_EQ(capture::GetWindowFrameRect(h), (common::Rect{0, 0, 120, 100}));
    fake_.compositionEnabled = true;
    EXPECT_EQ(capture::GetWindowFrameRect(h), (common::Rect{7, 0, 113, 93}));
    // The record keeps the larger window size beside the smaller frame.
    capture::WindowRecord r;
    r.hwnd = h;
    capture::FillWindowRecord(r, nullptr);
    EXPECT_EQ(r.windowBounds, (common::Bounds{0, 0, 120, 100}));
    EXPECT_EQ(r.screenRect, (common::Rect{7, 0, 113, 93}));
    // A failing attribute query falls back to the window rectangle.
    fake_.Get(h).dwmResult = E_FAIL;
    EXPECT_EQ(capture::GetWindowFrameRect(h), (common::Rect{0, 0, 120, 100}));
}

TEST_F(FactsTest, ExePathComesInFullOrWithTheDriveLetterOfItsDevice) {
    fake_.SetDrive(L'C', L"\\Device\\HarddiskVolume1");
    fake_.SetDrive(L'D', L"\\Device\\HarddiskVolume10");
    fake_.SetProcess(1, {.moduleFileName = L"C:\\apps\\full.exe"});
    fake_.SetProcess(2, {.imageFileName = L"\\Device\\HarddiskVolume10\\tools\\dev.exe"});
    fake_.SetProcess(3, {.imageFileName = L"\\Device\\Mup\\server\\share\\net.exe"});
    fake_.SetProcess(4, {.canOpen = false, .moduleFileName = L"C:\\secret.exe"});
    const struct {
        DWORD pid;
        const wchar_t* expected;
    } cases[] = {
        {1, L"C:\\apps\\full.exe"},
        {2, L"D:\\tools\\dev.exe"},  // Volume1 is a prefix of Volume10 but not followed by "\"
        {3, L"\\Device\\Mup\\server\\share\\net.exe"},
        {4, L""},
    };
    for (const auto& c : cases) {
        HWND h = fake_.Add({.processId = c.pid});
        EXPECT_EQ(capture::GetWindowExeName(h), c.expected) << "pid " << c.pid;
    }
}

// An elevated process refuses PROCESS_QUERY_INFORMATION | PROCESS_VM_READ to a normal one but
// grants PROCESS_QUERY_LIMITED_INFORMATION: its path comes by QueryFullProcessImageNameW. No
// path is ever cut at MAX_PATH.
TEST_F(FactsTest, ExePathOfAnElevatedProcessAndOfALongPath) {
    const std::wstring longPath = L"C:\\" + std::wstring(300, L'd') + L"\\long.exe";
    fake_.SetProcess(1, {.canOpen = false, .fullImageName = L"C:\\Program Files\\admin.exe"});
    fake_.SetProcess(2, {.moduleFileName = L"C:\\module.exe", .fullImageName = L"C:\\full.exe"});
    fake_.SetProcess(3, {.moduleFileName = L"C:\\module.exe", .canOpenLimited = false});
    fake_.SetProcess(4, {.moduleFileName = L"C:\\module.exe"});  // the query fails
    fake_.SetProcess(5, {.fullImageName = longPath});
    fake_.SetProcess(6, {.moduleFileName = longPath, .canOpenLimited = false});
    fake_.SetProcess(7, {.canOpen = false, .canOpenLimited = false});
    const struct {
        DWORD pid;
        std::wstring expected;
    } cases[] = {
        {1, L"C:\\Program Files\\admin.exe"},
        {2, L"C:\\full.exe"},
        {3, L"C:\\module.exe"},
        {4, L"C:\\module.exe"},
        {5, longPath},
        {6, longPath},
        {7, L""},
    };
    for (const auto& c : cases) {
        HWND h = fake_.Add({.processId = c.pid});
        EXPECT_EQ(capture::GetWindowExeName(h), c.expected) << "pid " << c.pid;
    }
}

TEST_F(FactsTest, SystemFolderEndsWithOneBackslash) {
    EXPECT_EQ(capture::GetSystemFolder(), L"C:\\windows\\system32\\");
    fake_.SetSystemDirectory(L"C:\\");
    EXPECT_EQ(capture::GetSystemFolder(), L"C:\\");
}

// A cursor query fails on a locked workstation or another desktop: the logical cursor stands in,
// and when that fails too the reading is a failure, never the point (0,0).
TEST_F(FactsTest, MousePositionFallsBackToTheLogicalCursorAndOtherwiseFails) {
    const struct {
        bool physicalAvailable, physicalFails, logicalFails, read;
    } cases[] = {
        {true, false, false, true}, {false, false, false, true}, {true, true, false, true},
        {true, true, true, false},  {false, false, true, false},
    };
    fake_.SetCursor({12, 34});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.physicalAvailable << c.physicalFails << c.logicalFails);
        fake_.physicalCursorAvailable = c.physicalAvailable;
        fake_.physicalCursorFails = c.physicalFails;
        fake_.cursorFails = c.logicalFails;
        common::Point pt{-7, -8};
        ::SetLastError(0);
        EXPECT_EQ(capture::GetMousePos(pt), c.read);
        if (c.read) {
            EXPECT_EQ(pt, (common::Point{12, 34}));
        } else {
            EXPECT_EQ(pt, (common::Point{-7, -8})) << "left as it was";
            EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        }
    }
}

// The API test of every record gets a real cursor reading: when the cursor cannot be read, the
// last reading, and before any the point the capture is taken at.
TEST_F(FactsTest, ApiTestPointIsNeverMadeUpWhenTheCursorCannotBeRead) {
    HWND h = fake_.Add({.rect = {0, 0, 10, 10}});
    std::vector<common::Point> seen;
    const capture::ApiTestTextProvider record = [&](HWND, common::Point pt) {
        seen.push_back(pt);
        return std::wstring();
    };
    capture::CursorSampler sampler;
    sampler.SetFallback({150, 160});
    fake_.physicalCursorFails = fake_.cursorFails = true;
    capture::WindowRecord r;
    r.hwnd = h;
    capture::FillWindowRecord(r, record, &sampler);
    fake_.cursorFails = false;
    fake_.SetCursor({3, 4});
    fake_.AdvanceTick(20);
    capture::FillWindowRecord(r, record, &sampler);
    fake_.cursorFails = true;
    fake_.AdvanceTick(20);
    capture::FillWindowRecord(r, record, &sampler);
    EXPECT_EQ(seen, (std::vector<common::Point>{{150, 160}, {3, 4}, {3, 4}}));
}

TEST_F(FactsTest, RecordOfAWindowThatIsGoneKeepsOnlyItsHandle) {
    HWND h = fake_.Add({.className = L"X", .text = L"t", .rect = {0, 0, 5, 5}});
    fake_.Destroy(h);
    capture::WindowRecord r;
    r.hwnd = h;
    r.indent = 3;
    bool asked = false;
    capture::FillWindowRecord(r, [&](HWND, common::Point) {
        asked = true;
        return std::wstring(L"x");
    });
    EXPECT_FALSE(asked);
    EXPECT_EQ(r.hwnd, h);
    EXPECT_EQ(r.indent, 3);
    EXPECT_TRUE(r.className.empty());
    EXPECT_EQ(r.screenRect, common::Rect{});
}

TEST_F(FactsTest, RecordAsksTheApiTestWithAFreshCursorSample) {
    HWND h = fake_.Add({.className = L"Btn",
                        .text = L"OK",
                        .rect = {0, 0, 50, 20},
                        .visible = false,
                        .enabled = false,
                        .unicode = false,
                        .id = -1});
    fake_.SetCursor({7, 8});
    capture::WindowRecord r;
    r.hwnd = h;
    common::Point seen{};
    capture::FillWindowRecord(r, [&](HWND hw, common::Point pt) {
        seen = pt;
        return hw == h ? std::wstring(L"api") : std::wstring();
    });
    EXPECT_EQ(seen, (common::Point{7, 8}));
    EXPECT_EQ(r.apiTest, L"api");
    EXPECT_EQ(r.className, L"Btn");
    EXPECT_EQ(r.realClassName, L"Btn") << "a class of its own is its own real class";
    EXPECT_EQ(r.text, L"OK");
    EXPECT_EQ(r.controlId, -1);
    EXPECT_FALSE(r.visible);
    EXPECT_FALSE(r.enabled);
    EXPECT_FALSE(r.unicode);
}

TEST_F(FactsTest, RecordHoldsTheRealClassOfASuperclassedControl) {
    HWND h = fake_.Add({.className = L"WindowsForms10.BUTTON", .realClassName = L"Button"});
    capture::WindowRecord r;
    r.hwnd = h;
    capture::FillWindowRecord(r, nullptr);
    EXPECT_EQ(r.className, L"WindowsForms10.BUTTON");
    EXPECT_EQ(r.realClassName, L"Button");
}

class UnderPointTest : public FactsTest {};

TEST_F(UnderPointTest, RegionThatExcludesThePointPassesToTheNextWindowDown) {
    HWND shaped = fake_.Add(
        {.rect = {0, 0, 200, 200}, .region = std::vector<common::Rect>{{0, 0, 100, 100}}});
    HWND below = fake_.Add({.rect = {0, 0, 300, 300}});
    EXPECT_EQ(capture::GetTopWindowUnderPoint({50, 50}), shaped);
    EXPECT_EQ(capture::GetTopWindowUnderPoint({150, 150}), below);
}

TEST_F(UnderPointTest, SearchFollowsTheFirstVisibleChildAtEachLevel) {
    HWND top = fake_.Add({.rect = {0, 0, 300, 300}});
    HWND hidden = fake_.Add({.parent = top, .rect = {0, 0, 300, 300}, .visible = false});
    HWND a = fake_.Add({.parent = top, .rect = {10, 10, 200, 200}});
    HWND a1 = fake_.Add({.parent = a, .rect = {20, 20, 100, 100}});
    fake_.Add({.parent = top, .rect = {0, 0, 300, 300}});  // a later sibling also containing
    (void)hidden;
    capture::WindowSearch search{nullptr, {50, 50}};
    fake_.EnumWindows([&](HWND h) { return capture::SearchTopWindowProc(h, search); });
    EXPECT_EQ(search.found, a1);
    EXPECT_EQ(capture::GetWindowUnderPoint({50, 50}), a1);
}

// A layered click-through overlay is passed over by WindowFromPoint; the tool reports the
// overlay's window instead, unless the overlay is fully transparent.
TEST_F(UnderPointTest, ClickThroughOverlayIsReportedUnlessFullyTransparent) {
    const LONG clickThrough = WS_EX_LAYERED | WS_EX_TRANSPARENT;
    HWND overlay = fake_.Add({.rect = {0, 0, 200, 200},
                              .exStyle = clickThrough,
                              .layeredOk = true,
                              .layeredAlpha = 128,
                              .layeredFlags = LWA_ALPHA});
    HWND inner = fake_.Add({.parent = overlay, .rect = {10, 10, 100, 100}});
    HWND below = fake_.Add({.rect = {0, 0, 300, 300}});
    const common::Point pt{50, 50};
    EXPECT_EQ(capture::GetWindowUnderPoint(pt), inner);
    fake_.Get(overlay).layeredAlpha = 0;
    EXPECT_EQ(capture::GetWindowUnderPoint(pt), below);
    fake_.Get(overlay).layeredFlags = LWA_COLORKEY;  // alpha not in use: the overlay shows
    EXPECT_EQ(capture::GetWindowUnderPoint(pt), inner);
    fake_.Get(overlay).layeredFlags = LWA_ALPHA;
    fake_.layeredAvailable = false;  // the query fails: the overlay is reported
    EXPECT_EQ(capture::GetWindowUnderPoint(pt), inner);
    EXPECT_EQ(capture::GetTopWindowUnderPoint(pt), overlay);
}

// A frame of the program kept out of the search is never the answer: the windows beneath it
// are found as without it, also when WindowFromPoint itself would answer the frame.
TEST_F(UnderPointTest, SkippedWindowIsPassedOver) {
    HWND frame = fake_.Add({.rect = {0, 0, 200, 200},
                            .exStyle = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST,
                            .layeredOk = true,
                            .layeredAlpha = 255,
                            .layeredFlags = LWA_ALPHA});
    HWND below = fake_.Add({.rect = {0, 0, 300, 300}});
    HWND inner = fake_.Add({.parent = below, .rect = {10, 10, 100, 100}});
    const common::Point pt{50, 50};
    EXPECT_EQ(capture::GetTopWindowUnderPoint(pt), frame) << "an opaque overlay is found";
    {
        capture::SearchSkip skip(frame);
        EXPECT_TRUE(capture::IsSkippedBySearch(frame));
        EXPECT_FALSE(capture::IsSkippedBySearch(below));
        EXPECT_EQ(capture::GetWindowUnderPoint(pt), inner);
        capture::Descendants seen;
        EXPECT_EQ(capture::GetTopWindowUnderPoint({150, 150}, &seen), below);
        EXPECT_EQ(seen.top, below);
        fake_.Get(frame).exStyle = 0;  // a frame that takes the mouse
        EXPECT_EQ(fake_.WindowFromPoint(pt), frame);
        EXPECT_EQ(capture::GetWindowUnderPoint(pt), inner);
    }
    EXPECT_FALSE(capture::IsSkippedBySearch(frame));
    EXPECT_EQ(capture::GetWindowUnderPoint(pt), frame);
}

// The highlight frame of another copy of the tool (another process, no SearchSkip here) is known
// by its class and passed over, click-through or not, the frame of a copy that any version drew.
TEST_F(UnderPointTest, HighlightFrameOfAnyProcessIsPassedOver) {
    HWND edge = fake_.Add({.className = capture::kHighlightFrameClass,
                           .rect = {0, 0, 200, 5},
                           .exStyle = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST,
                           .processId = 77,
                           .layeredOk = true,
                           .layeredAlpha = 255,
                           .layeredFlags = LWA_ALPHA});
    HWND below = fake_.Add({.rect = {0, 0, 300, 300}});
    HWND inner = fake_.Add({.parent = below, .rect = {0, 0, 100, 100}});
    const common::Point onEdge{50, 2};
    capture::Descendants seen;
    EXPECT_EQ(capture::GetTopWindowUnderPoint(onEdge, &seen), below);
    EXPECT_EQ(seen.top, below);
    EXPECT_EQ(capture::GetWindowUnderPoint(onEdge), inner);
    fake_.Get(edge).exStyle = WS_EX_TOPMOST;  // an edge that takes the mouse
    ASSERT_EQ(fake_.WindowFromPoint(onEdge), edge);
    EXPECT_EQ(capture::GetWindowUnderPoint(onEdge), inner);
    fake_.Get(edge).className = L"KelvoHighlightFrame2";  // another class is a window like any
    EXPECT_EQ(capture::GetTopWindowUnderPoint(onEdge), edge);
}

}  // namespace

namespace {

TEST_F(FactsTest, CursorSamplerReadsAgainOnEveryTickOfTheClock) {
    fake_.SetCursor({1, 1});
    capture::CursorSampler sampler;
    EXPECT_EQ(sampler.Read(), (common::Point{1, 1}));
    fake_.SetCursor({2, 2});
    EXPECT_EQ(sampler.Read(), (common::Point{1, 1})) << "the same tick shares one reading";
    fake_.AdvanceTick(1);
    EXPECT_EQ(sampler.Read(), (common::Point{2, 2}));

    HWND h = fake_.Add({});
    capture::WindowRecord r;
    r.hwnd = h;
    common::Point seen{};
    fake_.SetCursor({3, 3});
    fake_.AdvanceTick(16);
    capture::FillWindowRecord(
        r,
        [&](HWND, common::Point pt) {
            seen = pt;
            return std::wstring();
        },
        &sampler);
    EXPECT_EQ(seen, (common::Point{3, 3}));
}

}  // namespace
