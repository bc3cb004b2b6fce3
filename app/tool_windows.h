#pragma once
// The tool windows beside the main window: the API-test, properties and messages windows. The
// program owns them through this object, makes each when it is first needed, and hands each the
// links it has to the rest of the program; no window reaches another through a global.
#include <windows.h>

#include <functional>
#include <memory>

#include "app/api_test_window/api_test_window.h"
#include "app/messages_window/messages_window.h"
#include "app/properties_window/properties_window.h"
#include "app/window_change/window_changer.h"

namespace app {

class ToolWindows {
  public:
    // What the windows tell the main window.
    struct Links {
        std::function<void()> apiTestChosen;     // the API test or its parameter changed
        std::function<void()> apiTestHidden;     // the user closed the API-test window
        std::function<void()> propertiesHidden;  // the user closed the properties window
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

    // Destroys the windows (the end of the program, or of a test), which saves their settings.
    void FreeAll();
    void FreeApiTest() { apiTest_.reset(); }
    void FreeProperties() { properties_.reset(); }
    void FreeMessages() { messages_.reset(); }

    // The changes of windows and their undo, one list for every window of the program.
    WindowChanger& Changer() { return changer_; }

  private:
    Links links_;
    WindowChanger changer_;
    std::unique_ptr<ApiTestWindow> apiTest_;
    std::unique_ptr<PropertiesWindow> properties_;
    std::unique_ptr<MessagesWindow> messages_;
};

}  // namespace app
