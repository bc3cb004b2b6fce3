// The window list's rows from a desktop made by hand: grouping, the flat list, expanded trees,
// left-out invisible windows, a search with its ancestors, and the caption's count.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <variant>
#include <vector>

#include "app/window_list/list_view.h"

namespace {

HWND H(uintptr_t value) {
    return reinterpret_cast<HWND>(value);
}

// Two processes; Z order: A1 (notepad, with Edit > Sub), B1 (calc, hidden), A2 (notepad).
capture::Desktop MakeDesktop() {
    capture::Desktop d;
    d.processes.push_back({.pid = 10, .exeName = L"notepad.exe", .bitness = 64, .elevated = false});
    d.processes.push_back({.pid = 20, .exeName = L"calc.exe", .bitness = 32, .own = true});
    auto add = [&](uintptr_t h, const wchar_t* cls, int32_t indent, int32_t parent, size_t process,
                   bool visible) {
        capture::DesktopEntry e;
        e.record.hwnd = H(h);
        e.record.className = cls;
        e.record.realClassName = cls;
        e.record.indent = indent;
        e.record.visible = visible;
        e.parent = parent;
        e.process = process;
        d.entries.push_back(e);
    };
    add(0x100, L"Notepad", 0, -1, 0, true);     // 0
    add(0x101, L"Edit", 2, 0, 0, true);         // 1
    add(0x102, L"Sub", 3, 1, 0, true);          // 2
    add(0x200, L"CalcFrame", 0, -1, 1, false);  // 3
    add(0x201, L"Button", 2, 3, 1, true);       // 4
    add(0x300, L"Notepad2", 0, -1, 0, true);    // 5
    return d;
}

capture::WindowRecord DesktopRow() {
    capture::WindowRecord r;
    r.hwnd = H(0x10010);
    r.className = L"#32769";
    return r;
}

// Each row as "blanks:class", bold rows with a "*", struck-out ones with a "~".
std::vector<std::wstring> Rows(const app::ListView& view) {
    std::vector<std::wstring> rows;
    for (size_t i = 0; i < view.picture->size(); ++i) {
        const capture::RowMarks& m = view.picture->marks[i];
        std::wstring row = std::to_wstring(m.indent) + L":" + (*view.picture)[i].className;
        if (m.frontmost) row += L"*";
        if (m.invisible) row += L"~";
        rows.push_back(row);
    }
    return rows;
}

struct Case {
    const char* name;
    const wchar_t* query;
    bool grouped;
    bool hideInvisible;
    std::vector<HWND> expanded;
    std::vector<std::wstring> rows;
    size_t matches, windows;
};

TEST(ListViewTest, RowsForEachOption) {
    const std::vector<Case> cases = {
        {"grouped, closed",
         L"",
         true,
         false,
         {},
         {L"0:#32769", L"1:notepad.exe", L"2:Notepad", L"2:Notepad2", L"1:calc.exe",
          L"2:CalcFrame~"},
         0,
         6},
        {"grouped, one tree open",
         L"",
         true,
         false,
         {H(0x100)},
         {L"0:#32769", L"1:notepad.exe", L"2:Notepad", L"5:Edit", L"6:Sub", L"2:Notepad2",
          L"1:calc.exe", L"2:CalcFrame~"},
         0,
         6},
        {"flat in Z order",
         L"",
         false,
         false,
         {},
         {L"0:#32769", L"1:Notepad", L"1:CalcFrame~", L"1:Notepad2"},
         0,
         6},
        {"invisible left out with their trees",
         L"",
         true,
         true,
         {H(0x200)},
         {L"0:#32769", L"1:notepad.exe", L"2:Notepad", L"2:Notepad2"},
         0,
         4},
        {"a match deep inside, with its ancestors",
         L"class:sub",
         true,
         false,
         {},
         {L"0:#32769", L"1:notepad.exe", L"2:Notepad", L"5:Edit", L"6:Sub*"},
         1,
         6},
        {"by executable, every window of the process",
         L"exe:calc",
         false,
         false,
         {},
         {L"0:#32769", L"1:CalcFrame*~", L"4:Button*"},
         2,
         6},
        {"nothing matches", L"nosuchwindow", true, false, {}, {L"0:#32769"}, 0, 6},
    };
    const capture::Desktop desktop = MakeDesktop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parsed = capture::WindowQuery::Parse(c.query);
        ASSERT_TRUE(std::holds_alternative<capture::WindowQuery>(parsed));
        const capture::WindowQuery& query = std::get<capture::WindowQuery>(parsed);
        app::ListViewOptions options{c.grouped, c.hideInvisible, c.expanded};
        const std::optional<app::ListView> view =
            app::BuildListView(desktop, &query, options, DesktopRow());
        ASSERT_TRUE(view.has_value());
        EXPECT_EQ(Rows(*view), c.rows);
        EXPECT_EQ(view->matches, c.matches);
        EXPECT_EQ(view->windows, c.windows);
    }
}

TEST(ListViewTest, ProcessRowsDescribeTheProcess) {
    const std::optional<app::ListView> view =
        app::BuildListView(MakeDesktop(), nullptr, {}, DesktopRow());
    ASSERT_TRUE(view.has_value());
    const capture::WindowRecord& notepad = (*view->picture)[1];
    const capture::WindowRecord& calc = (*view->picture)[4];
    EXPECT_TRUE(app::IsProcessRow(notepad));
    EXPECT_FALSE(app::IsProcessRow((*view->picture)[2]));
    EXPECT_EQ(notepad.hwnd, app::ProcessRowHandle(10));
    EXPECT_EQ(app::ListCellText(app::Kind::ClassName, notepad), L"notepad.exe");
    EXPECT_EQ(app::ListCellText(app::Kind::Text, notepad), L"PID 10, 64 ビット, 標準");
    EXPECT_EQ(app::ListCellText(app::Kind::Text, calc), L"PID 20, 32 ビット, このツール");
    EXPECT_EQ(app::ListCellText(app::Kind::Handle, calc), L"");
    EXPECT_TRUE(app::IsTopLevelRow((*view->picture)[2], view->picture->marks[2]));
    EXPECT_FALSE(app::IsTopLevelRow(notepad, view->picture->marks[1]));
    EXPECT_FALSE(app::IsTopLevelRow((*view->picture)[0], view->picture->marks[0]));
}

TEST(ListViewTest, CaptionCountsWithThousandsSeparators) {
    EXPECT_EQ(app::GroupedCount(0), L"0");
    EXPECT_EQ(app::GroupedCount(999), L"999");
    EXPECT_EQ(app::GroupedCount(1234), L"1,234");
    EXPECT_EQ(app::GroupedCount(1234567), L"1,234,567");
    app::ListView view;
    view.windows = 1234;
    EXPECT_EQ(app::ListCaption(view), L"ウィンドウ一覧 - 1,234 件");
    view.searching = true;
    view.matches = 3;
    EXPECT_EQ(app::ListCaption(view), L"ウィンドウ一覧 - 3 / 1,234 件");
}

TEST(ListViewTest, ACancelledBuildGivesNothing) {
    EXPECT_FALSE(app::BuildListView(MakeDesktop(), nullptr, {}, DesktopRow(), [] { return true; }));
}

}  // namespace
