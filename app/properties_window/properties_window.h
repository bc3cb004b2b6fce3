#pragma once
// The properties window ("プロパティ"): everything the window manager knows about one window,
// as a two-column list of names and values under section headings. The main window chooses the
// window (live the frontmost window under the cursor, paused the selected row) and refreshes it
// after every capture. Ctrl+C copies the selected line as "name<TAB>value", F2 the whole list
// with its headings. Like the API-test window it is a resizable tool window owned by the
// program's owner window, scaled per monitor, with its bounds and their DPI in Kelvo.ini
// (Bounds/App_TOOL_Properties_*); whether it is open is the main window's option
// (Option/PropertiesWindow).
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/window_change/style_lines.h"
#include "capture/properties/property_list.h"
#include "ui/action.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/string_grid.h"

namespace app {

class WindowChanger;

// In the Styles section every named bit of GWL_STYLE, GWL_EXSTYLE and the class style is a line
// of its own ("オン" or "オフ") that Space or a double click toggles, and the lines of the whole
// values take a value typed in hexadecimal; the right button's menu holds "ウィンドウを操作" for
// the shown window and "元に戻す" (Ctrl+Z). The changes go through `changer`.
class PropertiesWindow final : public ui::Form {
  public:
    // `hidden` runs when the user closes (hides) the window; `changer` (may be null: no changes)
    // outlives the window.
    explicit PropertiesWindow(std::function<void()> hidden = {}, WindowChanger* changer = nullptr);
    ~PropertiesWindow() override;

    // Creates the window, hidden, at its saved bounds.
    void Initialize();

    // Reads and shows the properties of `hwnd` (null: no window), captioned with its class and
    // handle. The read waits for other programs: a read asked for while one runs follows it, and
    // a close that arrives meanwhile is carried out after it.
    void ShowProperties(HWND hwnd);
    [[nodiscard]] HWND ShownWindow() const { return shown_; }
    [[nodiscard]] const capture::PropertyList& List() const { return list_; }
    [[nodiscard]] ui::StringGrid& Grid() { return grid_; }
    [[nodiscard]] bool Reading() const { return reading_; }

    // Ctrl+C and F2.
    void CopySelectedLine();
    void CopyAll();
    // Space and a double click: toggles the selected style line, or asks for the whole value.
    void ToggleSelectedStyle();
    // The style line of a grid row; none for every other row.
    [[nodiscard]] std::optional<StyleLine> StyleLineAt(int row) const;
    [[nodiscard]] ui::PopupMenu& ContextMenu() { return contextMenu_; }

  protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool CloseQuery() override;
    void OnClose(ui::CloseAction& action) override;
    void OnDestroyForm() override;
    void ApplyDpi(int oldDpi, int newDpi) override;

  private:
    void Arrange();
    void Fill();
    void CreateMenus();
    void DrawCell(HDC dc, int col, int row, const RECT& rect, ui::GridDrawState state);
    void LoadSettings();
    void SaveSettings();

    ui::StringGrid grid_;
    std::function<void()> hidden_;
    ui::ActionList actions_;
    capture::PropertyList list_;
    std::vector<bool> headingRows_;                    // by grid row
    std::vector<std::optional<StyleLine>> styleRows_;  // by grid row
    WindowChanger* changer_ = nullptr;
    ui::PopupMenu contextMenu_;
    ui::PopupMenu changeMenu_;
    HWND shown_ = nullptr;
    bool reading_ = false;
    bool readPending_ = false;
    HWND pendingTarget_ = nullptr;
    bool closePending_ = false;
    // True while the window's own close command (caption button, system menu, Alt+F4) runs.
};

}  // namespace app
