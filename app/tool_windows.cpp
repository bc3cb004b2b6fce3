#include "app/tool_windows.h"

#include <utility>

#include "app/window_change/change_menu.h"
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

// One keyboard across the windows: a key a tool window has no use for (none of its own
// shortcuts, and not one its focused text box or list uses) runs the main window's command of
// that shortcut, on the window the tool window shows.
void ToolWindows::RelayKeys(ui::Form& window, std::function<HWND()> target) {
    window.OnUnhandledShortCut = [this, target = std::move(target)](const ui::ShortCut& key) {
        return links_.shortCut && links_.shortCut(key, target());
    };
}

ApiTestWindow& ToolWindows::ApiTest() {
    const bool made = !IfOpen(apiTest_);
    ApiTestWindow& window =
        OpenOrMake(apiTest_, ApiTestWindow::Links{links_.apiTestChosen, links_.apiTestHidden});
    // No window of its own: the main window's target.
    if (made) RelayKeys(window, [] { return HWND{}; });
    return window;
}

ApiTestWindow* ToolWindows::ApiTestIfOpen() const {
    return IfOpen(apiTest_);
}

PropertiesWindow& ToolWindows::Properties() {
    const bool made = !IfOpen(properties_);
    PropertiesWindow& window = OpenOrMake(properties_, links_.propertiesHidden, &changer_);
    if (made) RelayKeys(window, [&window] { return window.ShownWindow(); });
    return window;
}

PropertiesWindow* ToolWindows::PropertiesIfOpen() const {
    return IfOpen(properties_);
}

MessagesWindow& ToolWindows::Messages() {
    const bool made = !IfOpen(messages_);
    MessagesWindow& window = OpenOrMake(messages_);
    if (made) RelayKeys(window, [&window] { return window.Target(); });
    return window;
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
    const bool made = !IfOpen(windowList_);
    WindowListWindow& window = OpenOrMake(windowList_, std::move(links));
    if (made) {
        RelayKeys(window, window.SelectedWindowSource());
        // The selected row's window copied as a selector, or changed, as from the main window.
        const auto owner = [&window] { return window.Hwnd(); };
        BuildSelectorCopyMenu(window.SelectorMenu(), window.SelectedWindowSource(), owner,
                              selectorChoice_, nullptr);
        window.Menu().AddSubmenu(kSelectorMenuCaption, window.SelectorMenu());
        BuildChangeMenu(window.ChangeMenu(), window.SelectedWindowSource(), owner, changer_);
        window.Menu().AddSubmenu(kChangeMenuCaption, window.ChangeMenu());
    }
    return window;
}

WindowListWindow* ToolWindows::WindowListIfOpen() const {
    return IfOpen(windowList_);
}

}  // namespace app
