#pragma once
// The messages window ("メッセージ"): a log of one window's messages (and, when asked, its
// descendants'), started from the main window's command on the window the user points at. A
// timer drains the log's ring into the line store; the grid draws the newest lines from there
// and follows them unless the user looks elsewhere. Its commands are one table of actions, with
// their keys and the popup menu built from it.
#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/main_window/window_highlight.h"
#include "app/messages_window/message_lines.h"
#include "app/messages_window/message_save.h"
#include "capture/messages/message_names.h"
#include "capture/messages/message_session.h"
#include "ui/action.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/menu.h"
#include "ui/string_grid.h"
#include "ui/timer.h"

namespace app {

class MessagesWindow final : public ui::Form {
  public:
    MessagesWindow();
    ~MessagesWindow() override;

    // Creates the window, hidden, and restores its settings.
    void Initialize();

    // Shows the window and starts a log on `hwnd`: a new target empties the lines first; the
    // same target, already logged, only brings the window forward.
    void LogWindow(HWND hwnd);
    // Start or stop on the present target (Ctrl+M in this window).
    void ToggleLog();
    void StartLog();
    // Unhooks at once and takes what the ring still holds; `reason` is shown as the state.
    void StopLog(const std::wstring& reason = L"停止");
    [[nodiscard]] bool Logging() const { return session_ != nullptr; }

    // One drain of the ring into the lines and the grid, as the timer runs it.
    void DrainNow();
    // One batch of logged messages into the lines (those of the shown groups) and the grid, as a
    // drain adds them.
    void AddEvents(const std::vector<capture::MessageEvent>& events);
    [[nodiscard]] capture::RingCounters Counters() const {
        return session_ ? session_->Counters() : capture::RingCounters{};
    }

    [[nodiscard]] const MessageLines& Lines() const { return lines_; }
    [[nodiscard]] HWND Target() const { return target_; }
    [[nodiscard]] const std::wstring& Status() const { return status_; }
    ui::StringGrid& Grid() { return grid_; }
    const WindowHighlight& Highlight() const { return highlight_; }
    ui::PopupMenu& Menu() { return menu_; }
    ui::Action* FindAction(const std::wstring& name) const;
    // Whether the group's messages are logged (its check item).
    [[nodiscard]] bool GroupShown(capture::MessageGroup group) const;
    // The selected lines, first to last (indices into Lines()).
    [[nodiscard]] std::vector<size_t> SelectedLines() const;
    void SelectAll();
    // The text Ctrl+C puts on the clipboard.
    [[nodiscard]] std::wstring SelectionText() const;
    // Starts saving every line: CSV for a name ending in .csv, else the copy format; UTF-8 either
    // way. The lines are copied and written on a thread of their own, so the window goes on
    // answering and logging; the status line says when the save has ended, or why it failed
    // (the old file then stays as it was). False when it cannot start (a save is running, no
    // memory for the copy), with why in the status line.
    bool SaveTo(const std::wstring& path);
    [[nodiscard]] bool Saving() const { return save_ != nullptr; }
    // Find from the selected line; false when no line holds the text.
    bool FindNext(const std::wstring& text, bool forward);
    void SetLineLimit(size_t limit);

    static constexpr const wchar_t* kFormName = L"App_TOOL_Messages";
    static constexpr const wchar_t* kSection = L"Messages";

  protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnClose(ui::CloseAction& action) override;
    void OnDestroyForm() override;
    void ApplyDpi(int oldDpi, int newDpi) override;

  private:
    // messages_window.cpp: controls, layout, caption and the grid.
    void CreateControls();
    void ArrangeControls();
    void SetDefaultColumnWidths();
    void UpdateCaption();
    void SetStatus(const std::wstring& text);
    void DrawCell(HDC dc, int col, int row, const RECT& rect, ui::GridDrawState state);
    void OnGridSelectionChange(ui::GridCoord previous);
    bool GridHook(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The grid's rows after lines were added (`added`) and old ones dropped (`dropped`).
    void SyncGrid(size_t dropped);
    void SelectRow(int row);

    // messages_log.cpp: the session, the drain and the groups.
    void ApplyGroups();
    std::array<bool, capture::kMessageGroupCount> HiddenGroups() const;
    const std::pair<std::wstring, std::wstring>& ClassesOf(uint64_t hwnd);

    // messages_commands.cpp: actions, menu and commands.
    void CreateActions();
    void CreateMenu();
    // An action under its name (data: the tests find the window's actions by it); `menu` gets it
    // in the order the popup menu shows it.
    ui::Action& NewAction(const wchar_t* name, std::vector<ui::Action*>* menu = nullptr);
    void CopySelection();
    void SaveLog();
    void OnSaveDone();
    void ShowFind();
    void HighlightSelected();
    void ClearLog();
    void OnFindKey(UINT key);

    // messages_settings.cpp.
    void LoadSettings();
    void SaveSettings();

    ui::Label statusLabel_;
    ui::StringGrid grid_;
    HWND findEdit_ = nullptr;
    ui::ActionList actionList_;
    ui::PopupMenu menu_;
    ui::Timer drainTimer_;
    std::unordered_map<std::wstring, ui::Action*> actions_;
    std::array<ui::Action*, capture::kMessageGroupCount> groupActions_{};
    ui::Action* childrenAction_ = nullptr;
    // The line limit's choices as check items; a limit from the INI between them checks none.
    static constexpr std::array<size_t, 4> kLimitChoices{1000, 10000, 100000, 1000000};
    std::array<ui::Action*, kLimitChoices.size()> limitActions_{};
    void UpdateLimitChecks();
    ui::Action* logAction_ = nullptr;
    ui::Action* findEnterAction_ = nullptr;
    ui::Action* findCloseAction_ = nullptr;
    std::vector<ui::Action*> menuHead_;  // before the limits and groups in the popup menu
    std::vector<ui::Action*> menuTail_;  // after them
    std::array<int, kMessageColumnCount> columnWidths_{};
    WindowHighlight highlight_{*this};

    std::unique_ptr<capture::MessageSession> session_;
    std::unique_ptr<LinesSave> save_;
    static constexpr UINT kMsgSaveDone = WM_APP + 0x4C;
    HWND target_ = nullptr;
    std::wstring targetClass_;
    std::wstring status_ = L"停止";
    std::wstring state_ = L"停止";
    MessageLines lines_;
    std::vector<capture::MessageEvent> events_;
    std::unordered_map<uint64_t, std::pair<std::wstring, std::wstring>> classes_;
    int64_t droppedBefore_ = 0;  // ring drops of the logs before the present one
    int64_t originCounter_ = 0;  // the first log's start (QueryPerformanceCounter)
    double timeOffsetMs_ = 0;
    size_t anchor_ = 0;  // the other end of a selection of several lines
    bool rangeSelected_ = false;
    bool userSelected_ = false;  // the user moved the selection: the view stays with it
    bool selecting_ = false;     // the window itself moves the selection
    bool draining_ = false;
    std::wstring findText_;
};

}  // namespace app
