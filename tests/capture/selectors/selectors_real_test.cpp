// Every selector composed for every window of the fixture program (another process), resolved by
// the real Kelvo.com --find: each finds exactly its window. The windows include same-class
// siblings without IDs, a duplicate ID, two top-level windows alike in class and title, a hidden
// control, a class with dots and texts with quotes, backslashes, ";" and Unicode; two windows
// share their ClassNN, and that form says so instead of naming a window. The INSTANCE and
// ClassNN numbers are checked against the test's own EnumChildWindows count.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "capture/selectors/selectors.h"
#include "common/text.h"
#include "tests/support/kelvo_run.h"
#include "tests/support/test_windows.h"

namespace {

using capture::Selector;
using capture::SelectorKind;
using testing_support::QuoteArgument;
using testing_support::RunKelvo;

constexpr const wchar_t* kTopClass = L"KelvoSelectors";

std::string Hex(HWND hwnd) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X",
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(hwnd) & 0xFFFFFFFF));
    return buffer;
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    return name;
}

// The test's own walk: every descendant in EnumChildWindows order.
std::vector<HWND> Descendants(HWND top) {
    std::vector<HWND> windows;
    EnumChildWindows(
        top,
        [](HWND hwnd, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// The handles at the start of each line of --find's text output.
std::vector<std::string> FoundHandles(const std::string& output) {
    std::vector<std::string> handles;
    size_t start = 0;
    while (start < output.size()) {
        const size_t end = output.find("\r\n", start);
        handles.push_back(output.substr(start, 10));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return handles;
}

class SelectorsRealTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        fixture_ = std::make_unique<testing_support::ChildProcess>(
            L"\"" + testing_support::BuiltProgramPath(L"fixture\\kelvo_fixture.exe") +
            L"\" --selectors");
        ASSERT_NE(testing_support::WaitForWindow(kTopClass, L"Other;title", 15000), nullptr);
        Sleep(300);  // all three made
    }
    static void TearDownTestSuite() { fixture_.reset(); }

    void SetUp() override {
        for (HWND hwnd = FindWindowExW(nullptr, nullptr, kTopClass, nullptr); hwnd;
             hwnd = FindWindowExW(nullptr, hwnd, kTopClass, nullptr)) {
            const size_t children = Descendants(hwnd).size();
            (children > 2 ? a_ : children == 1 ? b_ : c_) = hwnd;
        }
        ASSERT_TRUE(a_ && b_ && c_);
    }

    // The control of window A by its class and index among A's descendants of that class.
    HWND ControlOfA(const std::wstring& cls, size_t index) {
        size_t seen = 0;
        for (HWND hwnd : Descendants(a_)) {
            if (ClassOf(hwnd) == cls && seen++ == index) return hwnd;
        }
        return nullptr;
    }

    static std::unique_ptr<testing_support::ChildProcess> fixture_;
    HWND a_ = nullptr, b_ = nullptr, c_ = nullptr;
};

std::unique_ptr<testing_support::ChildProcess> SelectorsRealTest::fixture_;

const Selector* Form(const std::vector<Selector>& selectors, SelectorKind kind) {
    for (const Selector& s : selectors) {
        if (s.kind == kind) return &s;
    }
    return nullptr;
}

TEST_F(SelectorsRealTest, EveryComposedSelectorFindsExactlyItsWindowThroughKelvoFind) {
    capture::SelectorScene scene = capture::SelectorScene::Read();
    const HWND editEleven = ControlOfA(L"Edit", 10);
    const HWND editOneClass = ControlOfA(L"Edit1", 0);
    std::set<std::pair<HWND, SelectorKind>> problems;
    size_t resolved = 0;
    for (HWND top : {a_, b_, c_}) {
        std::vector<HWND> windows{top};
        for (HWND child : Descendants(top)) windows.push_back(child);
        for (HWND hwnd : windows) {
            const std::vector<Selector> selectors = capture::ComposeSelectors(hwnd, scene);
            EXPECT_EQ(selectors.size(), hwnd == top ? 4u : 6u);
            const Selector* autoItWindow = Form(selectors, SelectorKind::AutoItWindow);
            const Selector* ahkWindow = Form(selectors, SelectorKind::AhkWinTitle);
            ASSERT_TRUE(autoItWindow && ahkWindow);
            for (const Selector& selector : selectors) {
                if (selector.text.empty()) {
                    EXPECT_FALSE(selector.problem.empty());
                    problems.insert({hwnd, selector.kind});
                    continue;
                }
                std::wstring args = L"--find " + QuoteArgument(selector.text) + L" --syntax " +
                                    capture::SyntaxName(capture::SyntaxOf(selector.kind));
                HWND expected = hwnd;
                if (selector.kind == SelectorKind::AutoItControl)
                    args += L" --window " + QuoteArgument(autoItWindow->text);
                else if (selector.kind == SelectorKind::AhkClassNN)
                    args += L" --window " + QuoteArgument(ahkWindow->text);
                else if (selector.kind == SelectorKind::AutoItWindow ||
                         selector.kind == SelectorKind::AhkWinTitle)
                    expected = top;
                const auto run = RunKelvo(args);
                const std::string what = common::WideToUtf8(args);
                EXPECT_EQ(run.exitCode, 0u) << what << "\n" << run.output << run.errors;
                EXPECT_EQ(FoundHandles(run.output), std::vector<std::string>{Hex(expected)})
                    << what << "\n"
                    << run.output;
                ++resolved;
            }
        }
    }
    EXPECT_GT(resolved, 100u);
    // Only the two windows whose ClassNN is "Edit11" have a form that finds no window alone.
    const std::set<std::pair<HWND, SelectorKind>> expected{
        {editEleven, SelectorKind::AhkClassNN}, {editOneClass, SelectorKind::AhkClassNN}};
    EXPECT_EQ(problems, expected);
}

TEST_F(SelectorsRealTest, WhereNoFormIsUniqueItSaysSoAndFindListsEveryMatch) {
    capture::SelectorScene scene = capture::SelectorScene::Read();
    const HWND editEleven = ControlOfA(L"Edit", 10);
    const HWND editOneClass = ControlOfA(L"Edit1", 0);
    for (HWND hwnd : {editEleven, editOneClass}) {
        const std::vector<Selector> selectors = capture::ComposeSelectors(hwnd, scene);
        const Selector* classNN = Form(selectors, SelectorKind::AhkClassNN);
        ASSERT_NE(classNN, nullptr);
        EXPECT_EQ(classNN->text, L"");
        EXPECT_NE(classNN->problem.find(L"一意な形がありません"), std::wstring::npos)
            << common::WideToUtf8(classNN->problem);
        EXPECT_NE(classNN->problem.find(L"Edit11"), std::wstring::npos);
    }
    const std::wstring window =
        Form(capture::ComposeSelectors(a_, scene), SelectorKind::AhkWinTitle)->text;
    const auto run = RunKelvo(L"--find Edit11 --window " + QuoteArgument(window));
    EXPECT_EQ(run.exitCode, 3u) << run.output << run.errors;
    EXPECT_EQ(FoundHandles(run.output),
              (std::vector<std::string>{Hex(editEleven), Hex(editOneClass)}));
    // The duplicate ID is never the AutoIt form: [ID:100] finds both.
    const auto both =
        RunKelvo(L"--find \"[ID:100]\" --window " +
                 QuoteArgument(
                     Form(capture::ComposeSelectors(a_, scene), SelectorKind::AutoItWindow)->text));
    EXPECT_EQ(both.exitCode, 3u) << both.output << both.errors;
    EXPECT_EQ(FoundHandles(both.output).size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const std::vector<Selector> forms =
            capture::ComposeSelectors(ControlOfA(L"Edit", i), scene);
        const Selector* autoIt = Form(forms, SelectorKind::AutoItControl);
        ASSERT_NE(autoIt, nullptr);
        EXPECT_EQ(autoIt->text, L"[CLASS:Edit; INSTANCE:" + std::to_wstring(i + 1) + L"]");
    }
}

TEST_F(SelectorsRealTest, InstanceAndClassNNAreTheTestsOwnEnumChildWindowsCount) {
    capture::SelectorScene scene = capture::SelectorScene::Read();
    std::map<std::wstring, int> counts;
    size_t instances = 0;
    for (HWND hwnd : Descendants(a_)) {
        const std::wstring cls = ClassOf(hwnd);
        const int number = ++counts[cls];
        const std::vector<Selector> selectors = capture::ComposeSelectors(hwnd, scene);
        const Selector* classNN = Form(selectors, SelectorKind::AhkClassNN);
        const Selector* autoIt = Form(selectors, SelectorKind::AutoItControl);
        ASSERT_TRUE(classNN && autoIt);
        if (!classNN->text.empty()) {
            EXPECT_EQ(classNN->text, cls + std::to_wstring(number));
        }
        if (autoIt->text.rfind(L"[CLASS:", 0) == 0) {
            EXPECT_EQ(autoIt->text,
                      L"[CLASS:" + cls + L"; INSTANCE:" + std::to_wstring(number) + L"]");
            ++instances;
        } else {
            EXPECT_EQ(autoIt->text, L"[ID:" + std::to_wstring(GetDlgCtrlID(hwnd)) + L"]");
        }
    }
    EXPECT_EQ(counts[L"Edit"], 11);
    EXPECT_GE(instances, 5u) << "the buttons, the duplicate IDs, the static without ID";
}

TEST_F(SelectorsRealTest, FindSaysWhereASelectorStopsParsingAndWhenNothingMatches) {
    const auto bad = RunKelvo(L"--find \"[CLASS:Edit; FOO:1]\"");
    EXPECT_EQ(bad.exitCode, 2u);
    EXPECT_NE(bad.errors.find("at character 14"), std::string::npos) << bad.errors;
    const auto none = RunKelvo(L"--find \"[CLASS:KelvoNoSuchClass]\"");
    EXPECT_EQ(none.exitCode, 1u);
    EXPECT_EQ(none.output, "");
    EXPECT_NE(none.errors.find("no window matches"), std::string::npos) << none.errors;
    const auto json = RunKelvo(
        L"--find \"Desktop(backend=\\\"win32\\\").window(class_name="
        L"\\\"KelvoSelectors\\\", title=\\\"Other;title\\\")\" --format json");
    EXPECT_EQ(json.exitCode, 0u) << json.errors;
    EXPECT_NE(json.output.find("\"handleHex\": \"" + Hex(c_) + "\""), std::string::npos)
        << json.output;
    EXPECT_NE(json.output.find("\"path\": \"KelvoSelectors"), std::string::npos) << json.output;
}

}  // namespace
