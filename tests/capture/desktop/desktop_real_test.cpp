// The desktop reader and the search over it, against the fixture program's windows in a process
// of their own: a hidden top-level window and a multiline edit four levels inside it.
#include <gtest/gtest.h>

#include <cwctype>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "capture/desktop/desktop.h"
#include "capture/desktop/window_query.h"
#include "tests/support/test_windows.h"

namespace {

using capture::Desktop;
using capture::DesktopReadOptions;

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// The entries that match the query, in desktop order.
std::vector<size_t> Find(const Desktop& desktop, const std::wstring& text) {
    auto parsed = capture::WindowQuery::Parse(text);
    EXPECT_TRUE(std::holds_alternative<capture::WindowQuery>(parsed)) << "query parses";
    if (!std::holds_alternative<capture::WindowQuery>(parsed)) return {};
    const auto& query = std::get<capture::WindowQuery>(parsed);
    std::vector<size_t> found;
    for (size_t i = 0; i < desktop.entries.size(); ++i) {
        if (query.Matches(capture::FieldsOf(desktop, i))) found.push_back(i);
    }
    return found;
}

class DesktopReal : public ::testing::Test {
  protected:
    void SetUp() override {
        fixture_ = std::make_unique<testing_support::ChildProcess>(
            L"\"" + testing_support::BuiltProgramPath(L"fixture\\kelvo_fixture.exe") +
            L"\" --desktop 2 3");
        hidden_ =
            testing_support::WaitForWindow(L"KelvoDesktopHidden", L"Fixture Desktop Hidden", 20000);
        ASSERT_NE(hidden_, nullptr) << "the fixture's hidden window did not come";
        pid_ = std::to_wstring(fixture_->Id());
    }

    std::unique_ptr<testing_support::ChildProcess> fixture_;
    HWND hidden_ = nullptr;
    std::wstring pid_;
};

TEST_F(DesktopReal, FindsAHiddenWindowAndADeepChildByClassIdAndStyle) {
    // Read on a worker thread, as the window list reads it.
    Desktop desktop;
    std::thread([&] { desktop = capture::ReadDesktop({.children = true, .hidden = true}); }).join();

    const std::vector<size_t> tops = Find(desktop, L"class:KelvoDesktopHidden");
    ASSERT_EQ(tops.size(), 1u);
    const capture::DesktopEntry& top = desktop.entries[tops[0]];
    EXPECT_EQ(top.record.hwnd, hidden_);
    EXPECT_EQ(top.parent, -1);
    EXPECT_EQ(top.record.indent, 0);
    EXPECT_FALSE(top.record.visible);
    EXPECT_EQ(top.record.text, L"Fixture Desktop Hidden");

    // The edit four levels down, by its ID, by its style's name and by its class.
    const std::vector<std::wstring> queries{
        L"id:4242 pid:" + pid_, L"style:ES_MULTILINE pid:" + pid_, L"class:edit exe:kelvo_fixture",
        L"exe:\"kelvo_fixture.exe\" id:0x1092"};
    for (const std::wstring& query : queries) {
        SCOPED_TRACE(testing::PrintToString(query));
        const std::vector<size_t> found = Find(desktop, query);
        ASSERT_EQ(found.size(), 1u);
        const capture::DesktopEntry& edit = desktop.entries[found[0]];
        EXPECT_EQ(Lower(edit.record.className), L"edit");
        EXPECT_EQ(edit.record.controlId, 4242);
        EXPECT_EQ(edit.record.indent, 5);  // 2 below the top-level window, then one a level
        EXPECT_NE(edit.style & ES_MULTILINE, 0u);
        // The path from the top-level window down: the hidden window, three levels, the edit.
        const std::vector<size_t> path = capture::AncestorPath(desktop, found[0]);
        ASSERT_EQ(path.size(), 5u);
        EXPECT_EQ(path.front(), tops[0]);
        EXPECT_EQ(path.back(), found[0]);
        for (size_t i = 1; i + 1 < path.size(); ++i)
            EXPECT_EQ(desktop.entries[path[i]].record.text, L"level " + std::to_wstring(i));
    }

    // The fixture's visible windows are there with their children, in their own process row.
    EXPECT_EQ(Find(desktop, L"class:KelvoDesktopTop pid:" + pid_).size(), 2u);
    EXPECT_EQ(Find(desktop, L"class:KelvoDesktopChild text:/^child 1\\.[0-9]$/").size(), 3u);

    // The process row: the fixture's ID, executable, bitness; not this process.
    const capture::ProcessFacts& process = desktop.processes[top.process];
    EXPECT_EQ(process.pid, fixture_->Id());
    EXPECT_EQ(Lower(process.exeName), L"kelvo_fixture.exe");
    const std::wstring path = Lower(process.exePath);
    const std::wstring tail = L"\\tests\\fixture\\kelvo_fixture.exe";
    EXPECT_TRUE(path.size() > tail.size() && path.ends_with(tail)) << testing::PrintToString(path);
    EXPECT_EQ(process.bitness, 64);
    EXPECT_TRUE(process.elevated.has_value());
    EXPECT_FALSE(process.own);
    // Each process has one row.
    size_t rows = 0;
    for (const capture::ProcessFacts& p : desktop.processes) rows += p.pid == fixture_->Id();
    EXPECT_EQ(rows, 1u);
}

TEST_F(DesktopReal, LeavesHiddenWindowsOutWhenAskedAndMarksItsOwnProcess) {
    const common::UniqueWindow own = testing_support::CreateTestWindow(
        {.rect = {0, 0, 50, 50}, .text = L"own window of the test"});
    const Desktop desktop = capture::ReadDesktop({.children = true, .hidden = false});
    EXPECT_TRUE(Find(desktop, L"class:KelvoDesktopHidden").empty());
    EXPECT_TRUE(Find(desktop, L"id:4242 pid:" + pid_).empty());
    EXPECT_EQ(Find(desktop, L"class:KelvoDesktopChild pid:" + pid_).size(), 6u);
    for (const capture::DesktopEntry& entry : desktop.entries) EXPECT_TRUE(entry.record.visible);

    const std::vector<size_t> mine = Find(desktop, L"\"own window of the test\"");
    ASSERT_EQ(mine.size(), 1u);
    const capture::ProcessFacts& process = desktop.processes[desktop.entries[mine[0]].process];
    EXPECT_TRUE(process.own);
    EXPECT_EQ(process.pid, GetCurrentProcessId());

    // On a worker thread while this window thread waits for it without answering messages:
    // the reading ends all the same, and the own window's caption is read without asking it.
    Desktop fromWorker;
    std::thread([&] {
        fromWorker = capture::ReadDesktop({.children = true, .hidden = false});
    }).join();
    EXPECT_EQ(Find(fromWorker,
                   L"\"own window of the test\" pid:" + std::to_wstring(GetCurrentProcessId()))
                  .size(),
              1u);

    // Without children only the top-level windows come; a tree read afterwards fills one in.
    const Desktop tops = capture::ReadDesktop({.children = false, .hidden = true});
    const std::vector<size_t> hidden = Find(tops, L"class:KelvoDesktopHidden");
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_TRUE(Find(tops, L"id:4242").empty());
    const std::vector<capture::DesktopEntry> tree = capture::ReadChildTree(
        hidden_, hidden[0] + 1, tops.entries[hidden[0]].process, {.children = true});
    ASSERT_EQ(tree.size(), 4u);
    EXPECT_EQ(tree[0].parent, static_cast<int32_t>(hidden[0]));
    EXPECT_EQ(tree[3].parent, static_cast<int32_t>(hidden[0] + 3));
    EXPECT_EQ(tree[3].record.controlId, 4242);
}

}  // namespace
