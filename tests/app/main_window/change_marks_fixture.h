#pragma once
// The main window over the fixture program's window that changes on a signal (--changes):
// between two captures one child is renamed, one added and one destroyed. The marks of each
// cell, and the pixels the grid paints for them.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/main_window/app_fixture.h"

namespace app_testing {

// The step of the fixture's --changes window (tests/fixture/fixture_changes.cpp): wParam 1
// renames 201 to "After", adds the button 205 "Added" and destroys 204 "Goes".
constexpr UINT kStepMessage = WM_APP + 20;
constexpr POINT kOverFixture{300, 300};  // inside the fixture's window, outside its children

class ChangeMarksTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        BeforeOpen();
        fixture_ = std::make_unique<testing_support::ChildProcess>(
            testing_support::BuiltProgramPath(L"fixture\\kelvo_fixture.exe") + L" --changes");
        top_ = testing_support::WaitForWindow(L"KelvoChanges", L"Fixture Changes", 30000);
        ASSERT_NE(top_, nullptr);
        Open();
        ASSERT_TRUE(SetCursorPos(kOverFixture.x, kOverFixture.y));
        window_->CaptureNow();
        ASSERT_EQ(grid().RowCount(), 6) << "the window and its four children";
    }
    void TearDown() override {
        AppFixture::TearDown();
        fixture_.reset();
    }
    // Before the main window opens (its settings file, for example).
    virtual void BeforeOpen() {}
    // wParam 1 destroys the last child (204), 2 the second (202) instead.
    void Step(WPARAM what = 1) {
        DWORD_PTR result = 0;
        ASSERT_TRUE(
            SendMessageTimeoutW(top_, kStepMessage, what, 0, SMTO_ABORTIFHUNG, 5000, &result));
    }
    app::CellMark Mark(int row, app::Kind kind) {
        return window_->Changes().MarkAt(row, kind, GetTickCount());
    }
    // The marks of every data row as one text: "+" added, "-" vanished, "~" a changed text,
    // "." unmarked.
    std::string Marks() {
        std::string marks;
        for (int row = 1; row < grid().RowCount(); ++row) {
            const app::CellMark m = Mark(row, app::Kind::Text);
            marks += m == app::CellMark::Added     ? '+'
                     : m == app::CellMark::Removed ? '-'
                     : m == app::CellMark::Changed ? '~'
                                                   : '.';
        }
        return marks;
    }
    std::vector<std::wstring> Texts() {
        std::vector<std::wstring> texts;
        for (int row = 1; row < grid().RowCount(); ++row) texts.push_back(ShownCell(3, row));
        return texts;
    }
    // The longest horizontal run of dark (text-coloured) pixels in a cell within the middle
    // third of its height: a strike-out line runs across the text there, an underline below.
    int MiddleDarkRun(int col, int row) {
        RedrawWindow(grid().Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const RECT cell = grid().CellRect(col, row);
        const int third = (cell.bottom - cell.top) / 3;
        HDC dc = GetDC(grid().Hwnd());
        int longest = 0;
        for (int y = cell.top + third; y < cell.bottom - third; ++y) {
            int run = 0;
            for (int x = cell.left; x < cell.right; ++x) {
                const COLORREF c = GetPixel(dc, x, y);
                run = GetRValue(c) + GetGValue(c) + GetBValue(c) < 200 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        ReleaseDC(grid().Hwnd(), dc);
        return longest;
    }
    // The colour painted inside a cell, near its right edge (the text is drawn from the left).
    COLORREF Painted(int col, int row) {
        RedrawWindow(grid().Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const RECT cell = grid().CellRect(col, row);
        HDC dc = GetDC(grid().Hwnd());
        const COLORREF colour = GetPixel(dc, cell.right - 3, cell.bottom - 3);
        ReleaseDC(grid().Hwnd(), dc);
        return colour;
    }

    std::unique_ptr<testing_support::ChildProcess> fixture_;
    HWND top_ = nullptr;
};

}  // namespace app_testing
