#pragma once
// The main window: the live grid of the window tree under the cursor, its actions and menus,
// and the capture cycle it drives with its timer.
#include <windows.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/main_window/change_marks.h"
#include "app/main_window/main_actions.h"
#include "app/main_window/selector_copy.h"
#include "app/rules/grid_columns.h"
#include "app/main_window/window_highlight.h"
#include "app/tool_windows.h"
#include "capture/capture_cycle.h"
#include "ui/action.h"
#include "ui/form.h"
#include "ui/graphic_controls.h"
#include "ui/label.h"
#include "ui/menu.h"
#include "ui/string_grid.h"
#include "ui/theme.h"
#include "ui/timer.h"

namespace app {

inline constexpr const wchar_t* kAppTitle = L"ウィンドウ情報";

class MainWindow final : public ui::Form, private capture::CaptureHost {
  public:
    // `tools` holds the tool windows beside this one; it outlives the window.
    explicit MainWindow(ToolWindows& tools);
    ~MainWindow() override;

    // Creates the window with its controls, loads the settings, and starts capturing.
    void Initialize();

    // Rebuilds the column layout, which retitles the API-test column.
    void SetApiCaption();
    std::wstring ApiCaption();

    // The capture cycle: from the timer (`fromTimer`), or forced with no sender.
    void OnCaptureTick(bool fromTimer);
    // A capture at once, also while paused (the filters and the size fit force one). Asked for
    // while a capture runs, it follows that capture.
    void CaptureNow();
    // True while a capture or a settings save is on the stack: a message that arrives while they
    // wait (a close, a command, a new DPI, another capture) is deferred until they end.
    [[nodiscard]] bool Busy() const { return busy_; }
    void FitClientWidth();
    void FitClientHeight();
    // The client width that shows every column whole.
    int32_t ColumnsWidth() const;

    // The live state of the window: from the end of its set-up until its destruction begins.
    bool IsLive() override { return live_; }
    // The width of a kind's column (kKinds order), kept also while the column is hidden.
    [[nodiscard]] int ColumnWidth(size_t kind) const { return columnWidths_.at(kind); }
    void SetColumnWidth(size_t kind, int width) { columnWidths_.at(kind) = width; }
    // At rest the picture is captured again after this period.
    static constexpr uint32_t kIdlePeriodMs = 1000;
    // The picture the grid shows, and its records.
    const capture::Picture& Picture() const { return *changeMarks_.ShownPicture(); }
    const capture::RecordList& Records() const { return Picture().records; }
    // The text a grid cell shows: the header row's, or the cell of the row's record (a vanished
    // row's as it was); what F2 and Ctrl+C copy.
    std::wstring CellText(int col, int row) const;
    ui::StringGrid& Grid() { return grid_; }
    ui::Label& ExeLabel() { return exeLabel_; }
    ui::PopupMenu& MainMenu() { return mainMenu_; }
    ui::PopupMenu& ColumnMenu() { return columnMenu_; }
    ui::Timer& CaptureTimer() { return captureTimer_; }
    // An action of the window's table.
    ui::Action& ActionOf(MainAction id) const { return *actions_[static_cast<size_t>(id)]; }
    // The frame or notice that shows where the selected row's window is.
    const WindowHighlight& Highlight() const { return highlight_; }
    // The change marks and snapshot of the grid's rows.
    const ChangeMarks& Changes() const { return changeMarks_; }
    // The tool windows beside this one.
    ToolWindows& Tools() { return tools_; }
    // The colour scheme as chosen (Option/Theme), and the scheme it gives now.
    [[nodiscard]] ui::ThemeSetting ChosenTheme() const;
    // Reads the system's app mode and high contrast again and applies the scheme they give.
    void UpdateScheme();
    // Shows the tree of the window's top-level window, paused, with the window's row selected
    // (the top-level row when a filter leaves the window out), and brings this window forward:
    // the window list's Enter. Asked for during busy work, it follows that work.
    void ShowWindowPaused(HWND hwnd);
    // The submenu "ウィンドウを操作" of the main menu.
    ui::PopupMenu& ChangeMenu() { return changeMenu_; }

    // Sizes of the window's design, at 96 DPI: the path label above the grid, its side
    // margins, and the line under it (one device pixel at every DPI, as the grid's lines).
    static constexpr int kLabelHeight = 18;
    static constexpr int kLabelMargin = 2;
    static constexpr int kBorderHeight = 1;
    static constexpr int kGridFontHeight = -12;

  protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool CloseQuery() override;
    void OnDestroyForm() override;
    void ApplyDpi(int oldDpi, int newDpi) override;

  private:
    // busy.cpp: work that must not be cut into by the messages its waits let in.
    // Marks the window busy for one scope; the outermost one posts the deferred work.
    class BusyScope {
      public:
        explicit BusyScope(MainWindow& window);
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

      private:
        MainWindow& window_;
        bool outer_;
    };
    void Defer(std::function<void()> work);
    void RunDeferred();
    void GateActions();
    bool DeferWhileBusy(UINT msg, WPARAM wParam, LPARAM lParam);
    static constexpr UINT kMsgRunDeferred = WM_APP + 0x4B;

    // main_window.cpp: life cycle and the end of the session.
    void CreateControls();
    void RemoveMaximize();
    void StopCapture();
    LRESULT OnQueryEndSession();
    void OnEndSession(bool ending);
    LRESULT OnDisplayChange(WPARAM wParam, LPARAM lParam);
    bool GridWheelHook(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void CloseProgram();
    void DoNothing() {}

    // CaptureHost: what each capture asks.
    void SetTimerEnabled(bool enabled) override;
    uint32_t IdlePeriodMs() override;
    bool FilterUnderCursor() override;
    bool FilterVisible() override;
    bool IsPaused() override;
    bool IsStayOnTop();
    std::wstring AppTitle();
    // A highlight's notice stays after the caption that every capture writes anew.
    void SetWindowCaption(const std::wstring& caption);
    void BeginCapture() override;
    void EndCapture() override;
    std::wstring GetApiTestText(HWND hwnd, common::Point pt) override;
    void ReportCaptureError(const std::wstring& message) override;

    // actions.cpp: the action table and the two popup menus.
    void CreateActions();
    void CreateMenus();
    struct ActionRow;
    static const ActionRow kActionTable[kMainActionCount];

    // grid.cpp: columns, rows, drawing, sizing and the font command.
    void SetDefaultColumnWidths();
    ColumnState CurrentColumnState() const;
    void ApplyColumnChoice();
    void DrawGridCell(HDC dc, int col, int row, const RECT& rect, ui::GridDrawState state);
    void OnGridDoubleClick() { FitClientWidth(); }
    void SizeToFit();
    void ChooseGridFont(bool fromMenu);
    void ChooseGridFontFromMenu() { ChooseGridFont(true); }
    // The published picture in the grid, the caption and the path label.
    void PresentPicture();
    HFONT StyledGridFont(unsigned style);
    int BlankWidth();

  public:
    // tool_keys.cpp: a key that a tool window had no use for, run as the main window's command
    // of that shortcut on `target` (null: the main window's own target), when the command acts
    // on "the window". True when a command took it.
    bool RunShortCutFor(const ui::ShortCut& key, HWND target);

  private:
    // The grid row the commands act on: the selected one, or the target's row while a tool
    // window's key runs (-1 when the target has no row).
    int32_t SelectedRow() const;
    void OnMenuKeyPressed(POINT screen);

    // column_fit.cpp: columns fitted to their header and visible cells.
    int FittedColumnWidth(int col);
    void FitColumn(int col);
    void FitColumnsToContent();

    // settings.cpp: the window's settings in the INI file.
    void LoadSettings();
    void SaveSettings();

    // commands.cpp: the copy commands.
    void CopyCell();
    void CopyHandleHex();
    void CopyHandleDecimal();
    void CopyTree();
    // selectors.cpp: the last chosen selector of the selected row's window (Ctrl+K), and the
    // submenu "セレクターをコピー".
    void CopyLastSelector();
    void CreateSelectorMenu();
    void UpdateSelectorAction();

    // The header that the copy commands know a grid column by; empty for column 0.
    std::wstring ColumnHeader(int col) const;

    // row_target.cpp: the one map from a grid row to the record it shows, and the window the
    // commands act on. A vanished row (change marks) has no record.
    const capture::WindowRecord* RecordAtRow(int32_t gridRow) const;
    const capture::WindowRecord* SelectedRecord() const;
    HWND TargetWindow() const;

    // messages_target.cpp: the messages window's command.
    void LogMessages();

    // window_change.cpp: the changes of the target window ("ウィンドウを操作") and their undo.
    void CreateChangeMenu();
    void UndoChange();
    void OnWindowChanged(const std::wstring& note);
    void RecaptureShownTree();

    // highlight.cpp: the highlight of the selected row's window.
    void HighlightSelectedWindow();
    void OnGridSelectionChange(ui::GridCoord previous);
    void UpdateHighlightAction();

    // changes.cpp: the change marks and the snapshot.
    void ToggleChangeMarks();
    void SaveSnapshot();
    void ToggleSnapshotCompare();
    void ChangeMarksTick();
    void ChangeMarksPaused(bool paused);
    void PlanChangeMarks();
    bool ChangeMarkColours(int col, int row, bool selected, COLORREF& text, COLORREF& brush,
                           unsigned& style);
    // High contrast: the row's change mark as a character ("+", "~", "-"), drawn at the left of
    // the first column; the text's left edge moves past it. Nothing in the other schemes.
    void DrawChangeMarkCharacter(HDC dc, int row, RECT& textRect);

    // theme.cpp: the colour scheme's setting and its menu items.
    void ApplyThemeChoice();
    void SetChosenTheme(ui::ThemeSetting setting);

    // properties.cpp: the properties window's command and the window it shows.
    void TogglePropertiesWindow();
    void RefreshPropertiesWindow() noexcept;

    // window_list_link.cpp: the window list's command, and what the list asks of this window.
    void ToggleWindowList();
    void ShowPropertiesPaused(HWND hwnd);

    // options.cpp: options, the main menu's state and the mouse.
    void ToggleFastText();
    void ToggleApiTestWindow();
    void TogglePause();
    void ToggleStayOnTop();
    void ApplyWindowFilter();
    void OpenVersionDialog();
    void PrepareMainMenu();
    void UpdateHandleCopyItems();
    void UpdateApiTestOption();
    // Which control received a mouse event: the grid or the window itself.
    enum class MouseSource { Grid, Window };
    void OnGridMouseDown(MouseSource source, ui::MouseButton button, int x, int y);
    void OnGridMouseMove(ui::ShiftState shift, int x, int y);
    void OnGridMouseUp(MouseSource source, ui::MouseButton button, int x, int y);
    void LeftButtonUp();
    // The shown columns' widths into their column-menu items.
    void CopyColumnWidths();
    void RightButtonUp(MouseSource source, int x, int y);
    void OpenPopupAt(MouseSource source, int x, int y);
    void PopupMainMenu(POINT screen);

    ToolWindows& tools_;
    capture::CaptureCycle cycle_;
    bool live_ = false;
    bool busy_ = false;
    bool deferredPosted_ = false;
    std::vector<std::function<void()>> deferred_;
    bool dragging_ = false;
    common::Point gestureStart_{};

    ui::Font windowFont_;
    ui::Label exeLabel_;
    ui::Shape border_;
    ui::StringGrid grid_;
    ui::ActionList actionList_;
    ui::PopupMenu mainMenu_;
    ui::PopupMenu columnMenu_;
    ui::PopupMenu selectorMenu_;
    ui::PopupMenu changeMenu_;
    ui::Timer captureTimer_;

    std::array<ui::Action*, kMainActionCount> actions_{};
    std::array<bool, kMainActionCount> forToolWindows_{};  // the table's kToolWindows
    HWND targetOverride_ = nullptr;  // a tool window's target while its key runs
    std::array<ui::MenuItem*, kKindCount> columnItems_{};
    std::array<int, kKindCount> columnWidths_{};  // the column menu's widths, in pixels
    std::vector<Kind> rowKinds_;  // the shown kinds, as of the layout or the capture's start
    std::map<unsigned, ui::Font> styledFonts_;  // the grid font in each row style
    int blankWidth_ = -1;
    WindowHighlight highlight_{*this};
    ChangeMarks changeMarks_;
    std::wstring cellText_;     // the text of the cell being drawn, its storage kept
    std::wstring baseCaption_;  // the caption of the last capture, without notes
};

// The one main window of the program, from the first step of its creation on.

}  // namespace app
