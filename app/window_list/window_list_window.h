#pragma once
// The window list ("ウィンドウ一覧"): every window of the desktop, grouped by process (or one flat
// list in Z order), with a search box above it. Typing searches every child tree on the worker
// thread (list_worker.h) and shows the matches with their ancestors; the caption counts them.
// A top-level row expands to its child tree (Space). Enter or a double click shows the row's
// window in the main window, paused with its row selected; F4 frames it, Alt+Enter shows its
// properties, Ctrl+M logs its messages, Ctrl+C copies a cell and F2 the list. F5 reads the
// desktop again, as a timer does every 2 s while the window shows; new windows are green and
// vanished ones red for 2 s (the main window's change marks), and the selection and scroll
// position stay on their windows. A resizable tool window like the properties window, with its
// bounds, DPI, column widths and options in Kelvo.ini.
#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window/change_marks.h"
#include "app/main_window/window_highlight.h"
#include "app/window_list/list_view.h"
#include "app/window_list/list_worker.h"
#include "ui/action.h"
#include "ui/edit_box.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/menu.h"
#include "ui/string_grid.h"
#include "ui/timer.h"

namespace app {

// The window's commands, in the order of its action table.
enum class ListAction : size_t {
    ShowInMain,
    Highlight,
    Properties,
    Messages,
    Copy,
    CopyList,
    Refresh,
    Expand,
    HideInvisible,
    Grouped,
};
inline constexpr size_t kListActionCount = static_cast<size_t>(ListAction::Grouped) + 1;

class WindowListWindow final : public ui::Form {
  public:
    // What the window asks of the rest of the program.
    struct Links {
        std::function<void()> hidden;              // the user closed the window
        std::function<void(HWND)> showInMain;      // Enter: the main window, paused, on it
        std::function<void(HWND)> showProperties;  // Alt+Enter
        std::function<void(HWND)> logMessages;     // Ctrl+M
    };

    explicit WindowListWindow(Links links = {});
    ~WindowListWindow() override;

    // Creates the window, hidden, at its saved bounds with its saved options.
    void Initialize();
    // Shows the window with the focus in the search box and reads the desktop.
    void Open();

    // The window of the selected row: null for the desktop's and a process's row and for a
    // vanished one. Every command on "the selected window" (and any menu added later) acts on it.
    [[nodiscard]] HWND SelectedWindow() const;
    // The same as a source that outlives nothing: for menus built elsewhere.
    [[nodiscard]] std::function<HWND()> SelectedWindowSource() {
        return [this] { return SelectedWindow(); };
    }

    // The search box's text: searches as typing does.
    void SetQuery(const std::wstring& text);
    // F5: the desktop read again.
    void Refresh();
    // Selects the row of a window (a process row by ProcessRowHandle); false when none shows it.
    bool SelectWindow(HWND hwnd);

    [[nodiscard]] const ListView& View() const { return view_; }
    [[nodiscard]] const ChangeMarks& Changes() const { return changeMarks_; }
    // The text a cell shows (the header's, or its row's), as Ctrl+C and F2 copy it.
    [[nodiscard]] std::wstring CellText(int col, int row) const;
    // The message under the search box; empty while the query is good.
    [[nodiscard]] const std::wstring& QueryError() const { return queryError_; }
    // No request waits or runs on the worker and every result is shown.
    [[nodiscard]] bool Settled() const;
    [[nodiscard]] uint64_t ShownGeneration() const { return shownGeneration_; }

    ui::StringGrid& Grid() { return grid_; }
    ui::EditBox& SearchBox() { return searchBox_; }
    ui::PopupMenu& Menu() { return menu_; }
    // Submenus that other parts fill for the selected row's window (ToolWindows::WindowList).
    ui::PopupMenu& SelectorMenu() { return selectorMenu_; }
    ui::PopupMenu& ChangeMenu() { return changeMenu_; }
    ui::Action& ActionOf(ListAction id) const { return *actions_[static_cast<size_t>(id)]; }
    const WindowHighlight& Highlight() const { return highlight_; }
    // A kind's column width (kind order, class name first).
    [[nodiscard]] int ColumnWidth(size_t kind) const { return columnWidths_.at(kind); }

    // The kinds the list shows, in column order: the main grid's but the API test.
    static constexpr size_t kColumnCount = kKindCount - 1;
    static constexpr int kSearchHeight = 22;  // at 96 DPI
    static constexpr int kErrorHeight = 18;
    static constexpr UINT kMsgResult = WM_APP + 0x4C;

  protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnClose(ui::CloseAction& action) override;
    void OnDestroyForm() override;
    void ApplyDpi(int oldDpi, int newDpi) override;

  private:
    // window_list_window.cpp: the window, its layout, the requests and their results.
    void CreateControls();
    void Arrange(int oldDpi, int newDpi);
    void SetDefaultColumnWidths();
    void QueryChanged();
    void SendRequest(bool reread);
    void TakeResult();
    void ShowView(ListView view);
    void MarksTick();
    int64_t ViewKey() const;

    // list_drawing.cpp: the cells.
    void DrawCell(HDC dc, int col, int row, const RECT& rect, ui::GridDrawState state);
    HFONT StyledFont(unsigned style);
    int BlankWidth();

    // list_commands.cpp: the action table, the menu and what the commands do.
    void CreateActions();
    void CreateMenu();
    void ShowInMain();
    void HighlightSelected();
    void ShowProperties();
    void LogMessages();
    void CopyCell();
    void CopyList();
    void ToggleExpand();
    void OptionsChanged();
    void OnGridMouseUp(ui::MouseButton button, int x, int y);
    const capture::WindowRecord* SelectedRecord() const;

    // list_settings.cpp
    void LoadSettings();
    void SaveSettings();

    Links links_;
    ui::Font windowFont_;
    ui::EditBox searchBox_;
    ui::Label errorLabel_;
    ui::StringGrid grid_;
    ui::ActionList actionList_;
    std::array<ui::Action*, kListActionCount> actions_{};
    ui::PopupMenu menu_;
    ui::PopupMenu selectorMenu_;
    ui::PopupMenu changeMenu_;
    ui::Timer refreshTimer_;
    ui::Timer marksTimer_;
    WindowHighlight highlight_{*this};
    std::unique_ptr<ListWorker> worker_;

    std::wstring queryText_;
    std::shared_ptr<const capture::WindowQuery> query_;  // the last good query
    std::wstring queryError_;
    std::vector<HWND> expanded_;  // sorted
    uint64_t generation_ = 0;
    uint64_t shownGeneration_ = 0;
    int64_t viewKey_ = 0;  // of the shown rows
    ListView view_;
    ChangeMarks changeMarks_;
    std::array<int, kColumnCount> columnWidths_{};
    std::map<unsigned, ui::Font> styledFonts_;
    int blankWidth_ = -1;
    std::wstring cellText_;
};

}  // namespace app
