#pragma once
// The main window: the live grid of the window tree under the cursor, its actions and menus,
// and the capture cycle it drives with its timer.
#include <windows.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "app/grid_columns.h"
#include "app/highlight.h"
#include "capture/capture_cycle.h"
#include "ui/action.h"
#include "ui/form.h"
#include "ui/graphic_controls.h"
#include "ui/label.h"
#include "ui/menu.h"
#include "ui/string_grid.h"
#include "ui/timer.h"

namespace app {

inline constexpr const wchar_t* kAppTitle = L"ウィンドウ情報";

class TApp_TOOLKelvo final : public ui::Form, private CaptureHost {
  public:
    TApp_TOOLKelvo();
    ~TApp_TOOLKelvo() override;

    // Creates the window with its controls, loads the settings, and starts capturing.
    void FormCreate();

    // Rebuilds the column layout, which retitles the API-test column.
    void SetAPICaption();
    std::wstring GetAPICaption();

    // The capture cycle: from the timer (`fromTimer`), or forced with no sender.
    void TimerTimer(bool fromTimer);
    // A capture at once, also while paused (the filters and the size fit force one).
    void CaptureNow() { cycle_.CaptureNow(); }
    void FitClientWidth();
    void FitClientHeight();
    // The client width that shows every column whole.
    int32_t ColumnsWidth() const;

    // The live state of the window: from the end of its set-up until its destruction begins.
    bool IsLive() override { return live_; }
    // The width of a kind's column (kKinds order), kept also while the column is hidden.
    [[nodiscard]] int ColumnWidth(size_t kind) const { return columnWidths_.at(kind); }
    // At rest the picture is captured again after this period.
    static constexpr uint32_t kIdlePeriodMs = 1000;
    const RecordList& Records() const { return cycle_.List(); }
    ui::StringGrid& Grid() { return Grid_Kelvo; }
    ui::Label& ExeLabel() { return Label_ExeName; }
    ui::PopupMenu& MainMenu() { return Menu_Main; }
    ui::PopupMenu& ColumnMenu() { return Menu_Item; }
    ui::Timer& CaptureTimer() { return Timer; }
    // An action by its name, e.g. L"Action_Capture_Pause"; null for none.
    ui::Action* FindAction(const std::wstring& name) const;
    // The frame or notice that shows where the selected row's window is.
    const WindowHighlight& Highlight() const { return highlight_; }

    // Sizes of the window's design, at 96 DPI: the path label above the grid, its side
    // margins, and the line under it (one device pixel at every DPI, as the grid's lines).
    static constexpr int kLabelHeight = 18;
    static constexpr int kLabelMargin = 2;
    static constexpr int kBorderHeight = 1;
    static constexpr int kGridFontHeight = -12;

  protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnDestroyForm() override;
    void ApplyDpi(int oldDpi, int newDpi) override;

  private:
    // main_window.cpp: life cycle and the end of the session.
    void CreateControls();
    void RemoveMaximize();
    void StopCapture();
    LRESULT OnQueryEndSession();
    LRESULT OnDisplayChange(WPARAM wParam, LPARAM lParam);
    bool GridWheelHook(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void Action_File_ExitExecute();
    void actNop() {}

    // CaptureHost, the grid side of each capture.
    void SetTimerEnabled(bool enabled) override;
    uint32_t IdlePeriodMs() override;
    bool FilterPtInRect() override;
    bool FilterVisible() override;
    bool IsPaused() override;
    bool IsStayOnTop() override;
    std::wstring AppTitle() override;
    // A highlight's notice stays after the caption that every capture writes anew.
    void SetWindowCaption(const std::wstring& caption) override;
    void SetExeLabel(const std::wstring& text) override { Label_ExeName.SetCaption(text); }
    void BeginCapture() override;
    void EndCapture() override;
    void ClearGridCells() override;
    void SetRowCount(int32_t rows) override {
        Grid_Kelvo.SetRowCount(rows);
        UpdateHighlightAction();
    }
    void WriteRecordRow(int32_t index, int32_t flags) override;
    std::wstring GetFlagsCell(int32_t row) override { return Grid_Kelvo.Cell(0, row); }
    void SetFlagsCell(int32_t row, const std::wstring& text) override {
        Grid_Kelvo.SetCell(0, row, text);
    }
    std::wstring GetAPITestText(HWND hWindow, TPoint pt) override;
    void ReportCaptureError(const std::wstring& message) override;

    // main_actions.cpp: the action table and the two popup menus.
    void CreateActions();
    void CreateMenus();
    ui::Action& NewAction(const wchar_t* name);

    // main_grid.cpp: columns, rows, drawing, sizing and the font command.
    void SetDefaultColumnWidths();
    ColumnState CurrentColumnState() const;
    void MenuItem_Item_HandleClick();
    void Grid_KelvoDrawCell(HDC dc, int col, int row, const RECT& rect, ui::GridDrawState state);
    void Grid_KelvoDblClick() { FitClientWidth(); }
    void Action_Opt_SizeFitExecute();
    void Action_Opt_SelFontExecute(bool fromMenu);
    HFONT StyledGridFont(unsigned style);
    int BlankWidth();

    // main_settings.cpp: the window's settings in the INI file.
    void LoadSettings();
    void SaveSettings();

    // main_commands.cpp: the copy commands.
    void Action_Edit_CopyExecute();
    void Action_Edit_CopyHandle16Execute();
    void Action_Edit_CopyHandle10Execute();
    void Action_Edit_CopyTreeExecute();
    const T_Kelvo* SelectedRecord() const;

    // main_highlight.cpp: the highlight of the selected row's window.
    void Action_Window_HighlightExecute();
    void Grid_KelvoSelectionChange(ui::GridCoord previous);
    void UpdateHighlightAction();

    // main_options.cpp: options, the main menu's state and the mouse.
    void Action_Opt_TextFastExecute();
    void Action_Opt_DispAPITestExecute();
    void Action_Capture_PauseExecute();
    void Action_Opt_StayOnTopExecute();
    void Action_Window_AllExecute();
    void Action_Help_VersionInfoExecute();
    void Menu_MainPopup();
    void UpdateHandleCopyItems();
    void UpdateApiTestOption();
    // Which control received a mouse event: the grid or the window itself.
    enum class MouseSource { Grid, Window };
    void Grid_KelvoMouseDown(MouseSource source, ui::MouseButton button, int x, int y);
    void Grid_KelvoMouseMove(ui::ShiftState shift, int x, int y);
    void Grid_KelvoMouseUp(MouseSource source, ui::MouseButton button, int x, int y);
    void LeftButtonUp();
    // The shown columns' widths into their column-menu items.
    void CopyColumnWidths();
    void RightButtonUp(MouseSource source, int x, int y);
    void OpenPopupAt(MouseSource source, int x, int y);
    void PopupMainMenu(POINT screen);

    CaptureCycle cycle_;
    bool live_ = false;
    bool FbDrag = false;
    TPoint FptMouseGesture{};

    ui::Font windowFont_;
    ui::Label Label_ExeName;
    ui::Shape Shape_Border;
    ui::StringGrid Grid_Kelvo;
    ui::ActionList ActionList1;
    ui::PopupMenu Menu_Main;
    ui::PopupMenu Menu_Item;
    ui::Timer Timer;

    std::map<std::wstring, ui::Action*> actions_;
    std::array<ui::MenuItem*, kKindCount> columnItems_{};
    std::array<int, kKindCount> columnWidths_{};  // the column menu's widths, in pixels
    std::vector<Kind> rowKinds_;  // the shown kinds, as of the layout or the capture's start
    std::map<unsigned, ui::Font> styledFonts_;  // the grid font in each row style
    int blankWidth_ = -1;
    WindowHighlight highlight_{*this};

    ui::Action* Action_Edit_Copy = nullptr;
    ui::Action* Action_Edit_CopyHandle16 = nullptr;
    ui::Action* Action_Edit_CopyHandle10 = nullptr;
    ui::Action* Action_Edit_CopyTree = nullptr;
    ui::Action* Action_Window_All = nullptr;
    ui::Action* Action_Window_PtInRect = nullptr;
    ui::Action* Action_Window_Visible = nullptr;
    ui::Action* Action_Window_Simple = nullptr;
    ui::Action* Action_Window_Highlight = nullptr;
    ui::Action* Action_Opt_StayOnTop = nullptr;
    ui::Action* Action_Opt_TextFast = nullptr;
    ui::Action* Action_Opt_SelFont = nullptr;
    ui::Action* Action_Opt_DispAPITest = nullptr;
    ui::Action* Action_Opt_SizeFit = nullptr;
    ui::Action* Action_Opt_EnumChildWindow = nullptr;
    ui::Action* Action_Capture_Pause = nullptr;
    ui::Action* Action_Help_VersionInfo = nullptr;
    ui::Action* Action_File_Exit = nullptr;
};

// The one main window of the program, from the first step of its creation on.
extern TApp_TOOLKelvo* App_TOOLKelvo;

}  // namespace app
