#pragma once
// The rows of the window list ("ウィンドウ一覧"), made from a read of the desktop: the desktop
// window first, then, grouped, a row per process with its top-level windows in Z order under
// it, or, flat, the top-level windows in Z order; a top-level window's child tree follows it when
// it is expanded. With a search, only the windows that match and their ancestors, from every
// child tree. The rows are a capture::Picture, so that the main window's change marks compare two
// of them; a process row is a record with a handle of its own kind (IsProcessRow) whose class
// name is the executable and whose text describes the process. Each row's marks hold the blanks
// before its class name (indent), whether the window is invisible (struck out) and whether it
// matches the search (frontmost: bold). Pure: no window is touched, any thread may build it.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/rules/grid_columns.h"
#include "capture/desktop/desktop.h"
#include "capture/changes/tree_changes.h"
#include "capture/desktop/window_query.h"
#include "capture/picture.h"

namespace app {

struct ListViewOptions {
    bool grouped = true;         // process → top-level windows; false: one flat list in Z order
    bool hideInvisible = false;  // leave out windows that are not visible, with their trees
    std::vector<HWND> expanded;  // the top-level windows whose trees show, sorted
    HWND unmatched = nullptr;    // never a match: the search box, whose text is the query
};

struct ListView {
    std::shared_ptr<capture::Picture> picture;  // record 0 is the desktop window
    std::vector<capture::TreeRow> rows;         // the picture's rows, for the change marks
    size_t matches = 0;                         // windows that match the search
    size_t windows = 0;                         // windows of the read, less the left-out ones
    bool searching = false;                     // a query that is not empty
};

// The rows (`query` null or empty: no search); none when `cancelled` (asked every few hundred
// windows) says a newer request waits. `desktopWindow` is the record of the first row.
std::optional<ListView> BuildListView(const capture::Desktop& desktop,
                                      const capture::WindowQuery* query,
                                      const ListViewOptions& options,
                                      const capture::WindowRecord& desktopWindow,
                                      const std::function<bool()>& cancelled = {});

// The handle that stands for a process's row (it is no window), and back.
HWND ProcessRowHandle(DWORD pid);
[[nodiscard]] bool IsProcessRow(const capture::WindowRecord& record);
// "PID 1234, 64 ビット, 管理者, このツール": what can be read of the process.
std::wstring ProcessDescription(const capture::ProcessFacts& process);
// A top-level window's row (it expands to its tree), not a process row or the desktop's.
[[nodiscard]] bool IsTopLevelRow(const capture::WindowRecord& record,
                                 const capture::RowMarks& marks);

// A cell as the list shows and copies it: a window's as the main grid's; a process row has its
// executable in the class-name column and its description in the text column.
std::wstring ListCellText(Kind kind, const capture::WindowRecord& record);

// 1234567 as "1,234,567".
std::wstring GroupedCount(size_t count);
// "ウィンドウ一覧 - 3 / 1,234 件" while searching, else "ウィンドウ一覧 - 1,234 件".
std::wstring ListCaption(const ListView& view);

inline constexpr const wchar_t* kWindowListTitle = L"ウィンドウ一覧";

}  // namespace app
