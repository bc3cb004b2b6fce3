#include "app/tool_windows.h"

#include <utility>

#include "ui/application.h"

namespace app {
namespace {

template <typename W>
W* IfOpen(const std::unique_ptr<W>& window) {
    return window && ui::Application::Instance().FormExists(window.get()) ? window.get() : nullptr;
}

// The window when it exists; else a new one, made with `args` and initialized (hidden).
template <typename W, typename... Args>
W& OpenOrMake(std::unique_ptr<W>& window, Args&&... args) {
    if (W* open = IfOpen(window)) return *open;
    window.reset();
    window = std::make_unique<W>(std::forward<Args>(args)...);
    window->Initialize();
    return *window;
}

}  // namespace

ToolWindows::~ToolWindows() {
    FreeAll();
}

void ToolWindows::FreeAll() {
    windowList_.reset();
    messages_.reset();
    apiTest_.reset();
    properties_.reset();
}

ApiTestWindow& ToolWindows::ApiTest() {
    return OpenOrMake(apiTest_, ApiTestWindow::Links{links_.apiTestChosen, links_.apiTestHidden});
}

ApiTestWindow* ToolWindows::ApiTestIfOpen() const {
    return IfOpen(apiTest_);
}

PropertiesWindow& ToolWindows::Properties() {
    return OpenOrMake(properties_, links_.propertiesHidden);
}

PropertiesWindow* ToolWindows::PropertiesIfOpen() const {
    return IfOpen(properties_);
}

MessagesWindow& ToolWindows::Messages() {
    return OpenOrMake(messages_);
}

MessagesWindow* ToolWindows::MessagesIfOpen() const {
    return IfOpen(messages_);
}

}  // namespace app

namespace app {

// The list's links go through this object, so that they reach the main window of the moment.
WindowListWindow& ToolWindows::WindowList() {
    WindowListWindow::Links links;
    links.hidden = [this] {
        if (links_.windowListHidden) links_.windowListHidden();
    };
    links.showInMain = [this](HWND hwnd) {
        if (links_.showInMain) links_.showInMain(hwnd);
    };
    links.showProperties = [this](HWND hwnd) {
        if (links_.showProperties) links_.showProperties(hwnd);
    };
    links.logMessages = [this](HWND hwnd) { Messages().LogWindow(hwnd); };
    return OpenOrMake(windowList_, std::move(links));
}

WindowListWindow* ToolWindows::WindowListIfOpen() const {
    return IfOpen(windowList_);
}

}  // namespace app
