// The capture cycle on the fake window system, driven through the host that stands for the main
// window.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "capture/capture_cycle.h"
#include "tests/capture/recording_host.h"
#include "winsys/fake_winsys.h"

namespace {

using winsys::FakeWindowSystem;

class CaptureTest : public testing::Test {
  protected:
    CaptureTest() : guard_(fake_), cycle_(host_) { host_.cycle = &cycle_; }

    // Ticks of 100 ms from the timer; returns the ticks at which a capture happened.
    std::vector<int> Tick(int count) {
        std::vector<int> captured;
        for (int i = 0; i < count; ++i) {
            const int before = host_.captures;
            cycle_.Tick(true);
            if (host_.captures != before) captured.push_back(i);
            fake_.AdvanceTick(100);
        }
        return captured;
    }

    FakeWindowSystem fake_;
    winsys::ScopedWindowSystem guard_;
    RecordingHost host_;
    capture::CaptureCycle cycle_;
};

TEST_F(CaptureTest, AtRestCapturesAboutEverySecondAndMovingEveryTick) {
    fake_.Add({.className = L"Top", .rect = {0, 0, 100, 100}});
    fake_.SetCursor({50, 50});
    EXPECT_EQ(Tick(25), (std::vector<int>{0, 11, 22}));
    std::vector<int> moving;
    for (int i = 0; i < 5; ++i) {
        fake_.SetCursor({10 + i, 50});
        const int before = host_.captures;
        cycle_.Tick(true);
        if (host_.captures != before) moving.push_back(i);
        fake_.AdvanceTick(100);
    }
    EXPECT_EQ(moving, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(host_.timerEnabled);
}

// A locked workstation or another desktop: the cursor cannot be read. The picture stays as it
// was, with its caption, the timer stays on, and the first tick that reads the cursor captures.
TEST_F(CaptureTest, ATickWhoseCursorCannotBeReadCapturesNothing) {
    fake_.Add({.className = L"Top", .rect = {0, 0, 100, 100}});  // also under (0,0)
    fake_.SetCursor({50, 50});
    ASSERT_EQ(Tick(1), (std::vector<int>{0}));
    fake_.physicalCursorFails = fake_.cursorFails = true;
    fake_.SetCursor({60, 60});
    EXPECT_EQ(Tick(25), (std::vector<int>{}));
    cycle_.CaptureNow();
    EXPECT_EQ(host_.captures, 1);
    EXPECT_EQ(host_.Picture().point, (common::Point{50, 50}));
    EXPECT_EQ(cycle_.mousePos, (common::Point{50, 50}));
    EXPECT_TRUE(host_.timerEnabled);
    fake_.cursorFails = false;  // the logical cursor answers again
    EXPECT_EQ(Tick(1), (std::vector<int>{0}));
    EXPECT_EQ(host_.Picture().point, (common::Point{60, 60}));
}

TEST_F(CaptureTest, TickCounterWrapNeitherFailsNorDelays) {
    fake_.Add({.rect = {0, 0, 100, 100}});
    fake_.SetCursor({50, 50});
    fake_.SetTick(0xFFFFFFFFu - 450);  // wraps during the idle period
    EXPECT_EQ(Tick(25), (std::vector<int>{0, 11, 22}));
}

TEST_F(CaptureTest, ForcedCaptureWorksWhilePausedAndLeavesTheTimerOff) {
    fake_.Add({.rect = {0, 0, 100, 100}});
    fake_.SetCursor({50, 50});
    cycle_.Tick(true);
    host_.paused = true;
    cycle_.Tick(true);  // at rest: no capture
    EXPECT_EQ(host_.captures, 1);
    EXPECT_FALSE(host_.timerEnabled);
    cycle_.CaptureNow();
    EXPECT_EQ(host_.captures, 2);
    EXPECT_FALSE(host_.timerEnabled);
}

TEST_F(CaptureTest, NothingHappensOnceTheWindowIsNotLive) {
    fake_.Add({.rect = {0, 0, 100, 100}});
    host_.live = false;
    cycle_.CaptureNow();
    EXPECT_EQ(host_.captures, 0);
    EXPECT_EQ(host_.timerChanges, 0);
}

TEST_F(CaptureTest, TreeOrderIndentsMarksPointAndExecutable) {
    fake_.SetProcess(9, {.moduleFileName = L"C:\\app\\demo.exe"});
    HWND top = fake_.Add({.className = L"Top", .rect = {0, 0, 300, 300}, .processId = 9});
    HWND a = fake_.Add({.parent = top, .className = L"A", .rect = {10, 10, 200, 200}});
    fake_.Add({.parent = a, .className = L"A1", .rect = {20, 20, 50, 50}});
    fake_.Add({.parent = top, .className = L"H", .rect = {0, 0, 300, 300}, .visible = false});
    fake_.SetCursor({100, 100});
    cycle_.CaptureNow();

    EXPECT_EQ(host_.ClassNames(), (std::vector<std::wstring>{L"Top", L"A", L"A1", L"H"}));
    EXPECT_EQ(host_.Handle(1), top);
    EXPECT_EQ(host_.Marks(1), RowMarksOf(0));  // A is frontmost, not the top window
    EXPECT_EQ(host_.Marks(2), RowMarksOf(2, true));
    EXPECT_EQ(host_.Marks(3), RowMarksOf(3, false, true));
    EXPECT_EQ(host_.Marks(4), RowMarksOf(2, false, false, true));
    EXPECT_EQ(host_.Picture().frontmost, 1);
    EXPECT_EQ(host_.Picture().Frontmost()->hwnd, a);
    EXPECT_EQ(host_.Picture().point, (common::Point{100, 100}));
    EXPECT_EQ(host_.Picture().top, top);
    EXPECT_EQ(host_.Picture().exePath, L"C:\\app\\demo.exe");
    EXPECT_EQ(host_.RowCount(), 5);

    fake_.SetCursor({-3, 7});
    cycle_.CaptureNow();
    EXPECT_EQ(host_.Picture().point, (common::Point{-3, 7}));
}

// A tree named beforehand (the command line's --hwnd and --title) is captured whatever lies
// under the point, with the marks and filters for that point, not for the cursor; the timer is
// left alone.
TEST_F(CaptureTest, CaptureTreeOfAGivenWindowMarksForItsPoint) {
    HWND front = fake_.Add({.className = L"Front", .rect = {0, 0, 400, 400}});
    HWND back = fake_.Add({.className = L"Back", .rect = {0, 0, 300, 300}});
    fake_.Add({.parent = back, .className = L"C", .rect = {100, 100, 200, 200}});
    fake_.BringToTop(front);
    fake_.SetCursor({350, 350});
    ASSERT_EQ(capture::GetTopWindowUnderPoint({150, 150}), front);

    cycle_.CaptureTree({150, 150}, back);
    EXPECT_EQ(host_.ClassNames(), (std::vector<std::wstring>{L"Back", L"C"}));
    EXPECT_EQ(host_.MarkedRows(), (std::vector<size_t>{2}));
    EXPECT_EQ(cycle_.mousePos, (common::Point{150, 150}));
    EXPECT_EQ(host_.timerChanges, 0);

    cycle_.CaptureTree({250, 250}, back);  // outside C: the top-level row is marked
    EXPECT_EQ(host_.Marks(1), RowMarksOf(0, true));
    EXPECT_EQ(host_.Marks(2), RowMarksOf(2, false, true));
    host_.underCursor = true;
    cycle_.CaptureTree({250, 250}, back);
    EXPECT_EQ(host_.ClassNames(), (std::vector<std::wstring>{L"Back"}));
}

// [top 0, A 2, A1 3, B 2, B1 3] with the cursor in top, A, B and B1 but not A1: A is the
// frontmost, not the deeper B1 of a later branch.
TEST_F(CaptureTest, FrontmostIsTheDeepestOnTheFirstQualifyingBranch) {
    HWND top = fake_.Add({.className = L"top", .rect = {0, 0, 300, 300}});
    HWND a = fake_.Add({.parent = top, .className = L"A", .rect = {10, 10, 200, 200}});
    fake_.Add({.parent = a, .className = L"A1", .rect = {20, 20, 50, 50}});
    HWND b = fake_.Add({.parent = top, .className = L"B", .rect = {100, 100, 250, 250}});
    fake_.Add({.parent = b, .className = L"B1", .rect = {140, 140, 160, 160}});
    fake_.SetCursor({150, 150});
    cycle_.CaptureNow();
    ASSERT_EQ(host_.ClassNames(), (std::vector<std::wstring>{L"top", L"A", L"A1", L"B", L"B1"}));
    EXPECT_EQ(host_.MarkedRows(), (std::vector<size_t>{2}));
}

TEST_F(CaptureTest, DeepestOfTheFirstBranchWinsAndEqualDepthKeepsTheEarlier) {
    HWND top = fake_.Add({.className = L"top", .rect = {0, 0, 300, 300}});
    HWND a = fake_.Add({.parent = top, .className = L"A", .rect = {0, 0, 300, 300}});
    HWND a1 = fake_.Add({.parent = a, .className = L"A1", .rect = {0, 0, 300, 300}});
    fake_.Add({.parent = a1, .className = L"A11", .rect = {0, 0, 300, 300}});
    fake_.Add({.parent = a, .className = L"A2", .rect = {0, 0, 300, 300}});
    fake_.SetCursor({150, 150});
    cycle_.CaptureNow();
    EXPECT_EQ(host_.MarkedRows(), (std::vector<size_t>{4}));  // A11
}

TEST_F(CaptureTest, WithoutAQualifyingWindowTheTopLevelRowIsMarked) {
    // The frame reported under composition excludes the cursor, so nothing qualifies.
    fake_.compositionEnabled = true;
    HWND top = fake_.Add({.className = L"top",
                          .rect = {0, 0, 300, 300},
                          .extendedFrame = common::Rect{200, 200, 300, 300}});
    fake_.Add({.parent = top, .rect = {250, 250, 260, 260}});
    fake_.SetCursor({50, 50});
    cycle_.CaptureNow();
    ASSERT_EQ(host_.RowCount(), 3);
    EXPECT_EQ(host_.Handle(1), top);
    EXPECT_EQ(host_.MarkedRows(), (std::vector<size_t>{1}));
}

// The under-cursor filter judges a window by its rectangle cut by every ancestor's, except the
// top-level window's: a direct child is judged by its own rectangle alone.
TEST_F(CaptureTest, PointInRectFilterUsesTheInheritedRectangle) {
    // The top-level window's frame excludes the cursor (its rectangle, which WindowFromPoint
    // uses, does not), so it is captured but filtered away, and does not cut its children.
    fake_.compositionEnabled = true;
    HWND top = fake_.Add({.className = L"top",
                          .rect = {0, 0, 300, 300},
                          .extendedFrame = common::Rect{0, 0, 100, 100}});
    HWND p = fake_.Add({.parent = top, .className = L"P", .rect = {0, 0, 100, 100}});
    fake_.Add({.parent = p, .className = L"P1", .rect = {0, 0, 300, 300}});
    HWND w = fake_.Add({.parent = top, .className = L"W", .rect = {100, 100, 200, 200}});
    fake_.Add({.parent = w, .className = L"W1", .rect = {140, 140, 400, 400}});
    fake_.SetCursor({150, 150});
    host_.underCursor = true;
    cycle_.CaptureNow();
    EXPECT_EQ(host_.ClassNames(), (std::vector<std::wstring>{L"W", L"W1"}));
}

TEST_F(CaptureTest, VisibleFilterDropsWindowsUnderAnInvisibleAncestor) {
    HWND top = fake_.Add({.className = L"top", .rect = {0, 0, 300, 300}});
    HWND hidden =
        fake_.Add({.parent = top, .className = L"H", .rect = {0, 0, 300, 300}, .visible = false});
    fake_.Add({.parent = hidden, .className = L"H1", .rect = {0, 0, 300, 300}});
    fake_.Add({.parent = top, .className = L"V", .rect = {0, 0, 300, 300}});
    fake_.SetCursor({150, 150});
    host_.visibleOnly = true;
    cycle_.CaptureNow();
    EXPECT_EQ(host_.ClassNames(), (std::vector<std::wstring>{L"top", L"V"}));
    host_.visibleOnly = false;
    host_.underCursor = true;
    cycle_.CaptureNow();
    EXPECT_EQ(host_.ClassNames(), (std::vector<std::wstring>{L"top", L"H", L"H1", L"V"}));
}

TEST_F(CaptureTest, FilteringEverythingAwayLeavesTheHeaderAndNoMark) {
    fake_.compositionEnabled = true;
    fake_.Add({.rect = {0, 0, 300, 300}, .extendedFrame = common::Rect{200, 200, 300, 300}});
    fake_.SetCursor({50, 50});
    host_.underCursor = true;
    cycle_.CaptureNow();
    EXPECT_EQ(host_.RowCount(), 1);
    EXPECT_TRUE(host_.MarkedRows().empty());
    EXPECT_EQ(host_.Picture().frontmost, -1);
    EXPECT_EQ(host_.Picture().Frontmost(), nullptr);
}

TEST_F(CaptureTest, ErrorInOneChildIsReportedOnceAndEndsTheEnumeration) {
    HWND top = fake_.Add({.className = L"top", .rect = {0, 0, 300, 300}});
    fake_.Add({.parent = top, .className = L"ok1", .rect = {0, 0, 10, 10}});
    HWND bad = fake_.Add({.parent = top, .className = L"bad", .rect = {0, 0, 10, 10}});
    fake_.Add({.parent = top, .className = L"after", .rect = {0, 0, 10, 10}});
    host_.apiTest = [bad](HWND h, common::Point) -> std::wstring {
        if (h == bad) throw std::runtime_error("テストの失敗");
        return L"";
    };
    fake_.SetCursor({5, 5});
    cycle_.Tick(true);
    EXPECT_EQ(host_.errors, (std::vector<std::wstring>{L"テストの失敗"}));
    EXPECT_EQ(host_.ClassNames(), (std::vector<std::wstring>{L"top", L"ok1"}));
    EXPECT_TRUE(host_.timerEnabled);
}

// Every capture is bracketed by BeginCapture and EndCapture, with its picture published before
// the end; a failure part-way leaves the cycle but still publishes what it read and ends the
// capture; a tick that captures nothing begins nothing.
TEST_F(CaptureTest, EveryCaptureIsBracketedAlsoWhenItFails) {
    HWND top = fake_.Add({.rect = {0, 0, 100, 100}});
    fake_.Add({.parent = top, .rect = {0, 0, 10, 10}});
    fake_.SetCursor({5, 5});
    cycle_.Tick(true);
    EXPECT_EQ(host_.begins, 1);
    EXPECT_EQ(host_.ends, 1);
    EXPECT_EQ(host_.RowCount(), 3);
    const std::shared_ptr<const capture::Picture> first = cycle_.Shared();
    cycle_.Tick(true);  // at rest
    EXPECT_EQ(host_.begins, 1);
    host_.failMidCapture = true;
    EXPECT_THROW(cycle_.CaptureNow(), std::runtime_error);
    EXPECT_EQ(host_.begins, 2);
    EXPECT_EQ(host_.ends, 2);
    EXPECT_NE(cycle_.Shared(), first) << "the failed capture's picture is published";
    EXPECT_EQ(host_.RowCount(), 3) << "with the records it read before the failure";
    EXPECT_EQ(first->size(), 2u) << "a picture once published never changes";
}

// A capture that fails part-way from the timer leaves the timer on: the next tick captures again
// instead of the view staying frozen until the user toggles pause.
TEST_F(CaptureTest, ACaptureThatFailsFromTheTimerKeepsTheViewLive) {
    fake_.Add({.rect = {0, 0, 100, 100}});
    fake_.SetCursor({50, 50});
    host_.failMidCapture = true;
    EXPECT_THROW(cycle_.Tick(true), std::runtime_error);
    EXPECT_TRUE(host_.timerEnabled) << "the failed capture left the timer off";
    host_.failMidCapture = false;
    fake_.SetCursor({60, 50});
    cycle_.Tick(true);
    EXPECT_EQ(host_.captures, 2);
    EXPECT_TRUE(host_.timerEnabled);
    // Paused, a failing forced capture leaves the timer off as a successful one does.
    host_.paused = true;
    host_.failMidCapture = true;
    EXPECT_THROW(cycle_.CaptureNow(), std::runtime_error);
    EXPECT_FALSE(host_.timerEnabled);
}

TEST_F(CaptureTest, WindowVanishingMidCaptureGivesARecordWithItsHandleOnly) {
    HWND top = fake_.Add({.className = L"top", .rect = {0, 0, 300, 300}});
    HWND a = fake_.Add({.parent = top, .className = L"A", .rect = {0, 0, 10, 10}});
    HWND b = fake_.Add({.parent = top, .className = L"B", .rect = {0, 0, 10, 10}});
    (void)a;
    // B goes away right after the capture has seen it alive.
    fake_.onIsWindow = [&](HWND h) {
        if (h == b) fake_.Destroy(b);
    };
    fake_.SetCursor({5, 5});
    cycle_.CaptureNow();
    ASSERT_EQ(host_.RowCount(), 4);
    EXPECT_EQ(host_.Handle(3), b);
    EXPECT_EQ(host_.Picture()[2].className, L"");
    EXPECT_TRUE(host_.Marks(3).invisible);
    EXPECT_TRUE(host_.Marks(3).outsideCursor);
}

TEST_F(CaptureTest, IndexOfWindowFindsTheFirstRecordInConstantTime) {
    capture::RecordList list;
    auto add = [&](HWND h, bool front) {
        auto r = std::make_unique<capture::WindowRecord>();
        r->hwnd = h;
        front ? list.InsertFront(std::move(r)) : list.Append(std::move(r));
    };
    HWND h1 = reinterpret_cast<HWND>(0x10), h2 = reinterpret_cast<HWND>(0x20);
    add(h1, false);
    add(h2, false);
    add(h1, false);
    EXPECT_EQ(capture::IndexOfWindow(h1, list), 0);
    EXPECT_EQ(capture::IndexOfWindow(h2, list), 1);
    add(h2, true);
    EXPECT_EQ(capture::IndexOfWindow(h2, list), 0);
    EXPECT_EQ(capture::IndexOfWindow(h1, list), 1);
    list.RemoveAt(0);
    EXPECT_EQ(capture::IndexOfWindow(h2, list), 1);
    EXPECT_EQ(capture::IndexOfWindow(nullptr, list), -1);
    EXPECT_EQ(capture::IndexOfWindow(reinterpret_cast<HWND>(0x30), list), -1);
    capture::ClearRecordList(list);
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(capture::IndexOfWindow(h1, list), -1);
}

// One capture keeps a bounded amount of text: texts are whole while they fit, the first that does
// not is cut to what is left (never half a surrogate pair), every later one shows the mark only,
// and empty texts stay empty.
TEST(TextBudgetTest, CutsTheFirstTextPastTheBudgetAndMarksTheRest) {
    const std::wstring mark = capture::kCutMark;
    struct Case {
        size_t budget;
        std::vector<std::wstring> texts, kept;
    } cases[] = {
        {10, {L"abc", L"defg", L"hij"}, {L"abc", L"defg", L"hij"}},
        {10, {L"abcdef", L"ghijkl", L"m", L""}, {L"abcdef", L"ghij" + mark, mark, L""}},
        {0, {L"", L"a"}, {L"", mark}},
        // U+1F600 as a surrogate pair: the pair goes whole or not at all.
        {3, {L"ab\xD83D\xDE00"}, {L"ab" + mark}},
        {4, {L"ab\xD83D\xDE00", L"c"}, {L"ab\xD83D\xDE00", mark}},
    };
    for (const Case& c : cases) {
        capture::TextBudget budget(c.budget);
        std::vector<std::wstring> kept;
        for (const std::wstring& t : c.texts) kept.push_back(budget.Take(t));
        EXPECT_EQ(kept, c.kept) << "budget " << c.budget;
        EXPECT_EQ(budget.Exhausted(), c.kept != c.texts) << "budget " << c.budget;
    }
}

// The text budget of every capture while it lives, the one before after.
class BudgetScope {
  public:
    explicit BudgetScope(size_t units) { capture::Options().textBudget = units; }
    ~BudgetScope() { capture::Options().textBudget = was_; }
    BudgetScope(const BudgetScope&) = delete;
    BudgetScope& operator=(const BudgetScope&) = delete;

  private:
    size_t was_ = capture::Options().textBudget;
};

// A capture of many windows that each answer a long text keeps no more than the budget, and the
// next capture has the whole budget again.
TEST_F(CaptureTest, ACaptureKeepsNoMoreTextThanItsBudget) {
    constexpr size_t kLength = 100'000;
    const BudgetScope budget(350'000);
    HWND top = fake_.Add({.className = L"Top", .rect = {0, 0, 100, 100}});
    for (int i = 0; i < 20; ++i)
        fake_.Add({.parent = top, .text = std::wstring(kLength, L'a' + i), .rect = {0, 0, 10, 10}});
    fake_.SetCursor({50, 50});
    for (int capture = 0; capture < 2; ++capture) {
        cycle_.CaptureNow();
        const capture::RecordList& list = cycle_.List();
        ASSERT_EQ(list.size(), 21u);
        size_t total = 0;
        std::vector<size_t> lengths;
        for (size_t i = 1; i < list.size(); ++i) {
            total += list[i].text.size();
            lengths.push_back(list[i].text.size());
        }
        const size_t mark = std::wstring(capture::kCutMark).size();
        EXPECT_EQ(lengths[0], kLength);
        EXPECT_EQ(lengths[2], kLength);
        EXPECT_EQ(list[4].text, std::wstring(50'000, L'd') + capture::kCutMark);
        EXPECT_EQ(lengths[19], mark);
        EXPECT_LE(total, 350'000 + 20 * mark);
    }
}

// The API-test texts are charged to the same budget, each after its window's text: the API text
// that crosses it is cut there and marked, and every later text, window or API, shows the mark
// only (the top-level window is filled after its children); the next capture has the whole
// budget again.
TEST_F(CaptureTest, APITestTextsAreChargedToTheSameBudget) {
    const BudgetScope budget(365'000);
    HWND top = fake_.Add({.className = L"Top", .rect = {0, 0, 100, 100}});
    for (int i = 0; i < 20; ++i)
        fake_.Add({.parent = top, .text = std::wstring(10'000, L'a'), .rect = {0, 0, 10, 10}});
    host_.apiTest = [](HWND, common::Point) { return std::wstring(40'000, L'x'); };
    fake_.SetCursor({50, 50});
    const std::wstring mark = capture::kCutMark;
    for (int capture = 0; capture < 2; ++capture) {
        cycle_.CaptureNow();
        const capture::RecordList& list = cycle_.List();
        ASSERT_EQ(list.size(), 21u);
        // Seven children take 7 x (10,000 + 40,000) = 350,000; the eighth one's text fits whole
        // and leaves 5,000 of its API text.
        for (size_t i = 1; i <= 7; ++i) EXPECT_EQ(list[i].apiTest.size(), 40'000u) << i;
        EXPECT_EQ(list[8].text, std::wstring(10'000, L'a'));
        EXPECT_EQ(list[8].apiTest, std::wstring(5'000, L'x') + mark);
        for (size_t i = 9; i < list.size(); ++i) {
            EXPECT_EQ(list[i].text, mark) << i;
            EXPECT_EQ(list[i].apiTest, mark) << i;
        }
        EXPECT_EQ(list[0].text, L"") << "an empty text stays empty";
        EXPECT_EQ(list[0].apiTest, mark);
    }
}

}  // namespace
