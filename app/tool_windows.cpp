#include "app/tool_windows.h"

#include "ui/application.h"

namespace app {
namespace {

template <typename W>
W* IfOpen(const std::unique_ptr<W>& window) {
    return window && ui::Application::Instance().FormExists(window.get()) ? window.get() : nullptr;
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
    if (ApiTestWindow* open = IfOpen(apiTest_)) return *open;
    apiTest_.reset();
    apiTest_ = std::make_unique<ApiTestWindow>(
        ApiTestWindow::Links{links_.apiTestChosen, links_.apiTestHidden});
    apiTest_->Initialize();
    return *apiTest_;
}

ApiTestWindow* ToolWindows::ApiTestIfOpen() const {
    return IfOpen(apiTest_);
}

PropertiesWindow& ToolWindows::Properties() {
    if (PropertiesWindow* open = IfOpen(properties_)) return *open;
    properties_.reset();
    properties_ = std::make_unique<PropertiesWindow>(links_.propertiesHidden);
    properties_->Initialize();
    return *properties_;
}

PropertiesWindow* ToolWindows::PropertiesIfOpen() const {
    return IfOpen(properties_);
}

MessagesWindow& ToolWindows::Messages() {
    if (MessagesWindow* open = IfOpen(messages_)) return *open;
    messages_.reset();
    messages_ = std::make_unique<MessagesWindow>();
    messages_->Initialize();
    return *messages_;
}

MessagesWindow* ToolWindows::MessagesIfOpen() const {
    return IfOpen(messages_);
}

}  // namespace app
