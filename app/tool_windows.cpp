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
    return OpenOrMake(properties_, links_.propertiesHidden, &changer_);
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
