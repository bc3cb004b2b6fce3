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
#include <string>
#include <vector>

#include "capture/properties/property_list.h"
#include "ui/action.h"
#include "ui/form.h"
#include "ui/string_grid.h"

namespace app {

class PropertiesWindow final : public ui::Form {
  public:
    // `hidden` runs when the user closes (hides) the window.
    explicit PropertiesWindow(std::function<void()> hidden = {});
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

  protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool CloseQuery() override;
    void OnClose(ui::CloseAction& action) override;
    void OnDestroyForm() override;
    void ApplyDpi(int oldDpi, int newDpi) override;

  private:
    void Arrange();
    void Fill();
    void DrawCell(HDC dc, int col, int row, const RECT& rect, ui::GridDrawState state);
    void LoadSettings();
    void SaveSettings();

    ui::StringGrid grid_;
    std::function<void()> hidden_;
    ui::ActionList actions_;
    capture::PropertyList list_;
    std::vector<bool> headingRows_;  // by grid row
    HWND shown_ = nullptr;
    bool reading_ = false;
    bool readPending_ = false;
    HWND pendingTarget_ = nullptr;
    bool closePending_ = false;
    // True while the window's own close command (caption button, system menu, Alt+F4) runs.
};

}  // namespace app
