#pragma once
// The tool windows beside the main window: the API-test, properties, messages and window-list
// windows. The
// program owns them through this object, makes each when it is first needed, and hands each the
// links it has to the rest of the program; no window reaches another through a global.
#include <windows.h>

#include <functional>
#include <memory>

#include "app/api_test_window/api_test_window.h"
#include "app/messages_window/messages_window.h"
#include "app/properties_window/properties_window.h"
#include "app/window_list/window_list_window.h"
#include "app/main_window/selector_copy.h"
#include "app/window_change/window_changer.h"

namespace app {

class ToolWindows {
  public:
    // What the windows tell the main window.
    struct Links {
        std::function<void()> apiTestChosen;     // the API test or its parameter changed
        std::function<void()> apiTestHidden;     // the user closed the API-test window
        std::function<void()> propertiesHidden;  // the user closed the properties window
        // A key that a tool window had no use for, with the window it shows (null: none of its
        // own): true when the main window's command of that shortcut took it.
        std::function<bool(const ui::ShortCut& key, HWND target)> shortCut;
        std::function<void()> windowListHidden;  // the user closed the window list
        // The window list's Enter and Alt+Enter: the main window, paused, on a window's row,
        // and the properties of that window.
        std::function<void(HWND)> showInMain;
        std::function<void(HWND)> showProperties;
    };

    ToolWindows() = default;
    // The windows go, which saves their settings; the messages window stops its log first.
    ~ToolWindows();
    ToolWindows(const ToolWindows&) = delete;
    ToolWindows& operator=(const ToolWindows&) = delete;

    // The main window's links, before any window is made.
    void SetLinks(Links links) { links_ = std::move(links); }

    // Each window, made (hidden, its settings loaded) when it does not exist; and each only
    // when it exists, else null. A window the system destroyed counts as not existing.
    ApiTestWindow& ApiTest();
    [[nodiscard]] ApiTestWindow* ApiTestIfOpen() const;
    PropertiesWindow& Properties();
    [[nodiscard]] PropertiesWindow* PropertiesIfOpen() const;
    MessagesWindow& Messages();
    [[nodiscard]] MessagesWindow* MessagesIfOpen() const;
    WindowListWindow& WindowList();
    [[nodiscard]] WindowListWindow* WindowListIfOpen() const;

    // Destroys the windows (the end of the program, or of a test), which saves their settings.
    void FreeAll();
    void FreeApiTest() { apiTest_.reset(); }
    void FreeProperties() { properties_.reset(); }
    void FreeMessages() { messages_.reset(); }
    void FreeWindowList() { windowList_.reset(); }

    // The changes of windows and their undo, one list for every window of the program.
    WindowChanger& Changer() { return changer_; }
    // The syntax "セレクターをコピー" chose last, shared by the submenus of every window.
    SelectorChoice& Selectors() { return selectorChoice_; }

  private:
    // Hands the window's unused keys to links_.shortCut with the window's target.
    void RelayKeys(ui::Form& window, std::function<HWND()> target);

    Links links_;
    WindowChanger changer_;
    SelectorChoice selectorChoice_;
    std::unique_ptr<ApiTestWindow> apiTest_;
    std::unique_ptr<PropertiesWindow> properties_;
    std::unique_ptr<MessagesWindow> messages_;
    std::unique_ptr<WindowListWindow> windowList_;
};

}  // namespace app
