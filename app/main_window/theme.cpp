// The main window's colour scheme: the setting (follow the system's app mode, light or dark) as
// three radio items of the main menu, and the scheme every window of the program shows, read
// again when the system's app mode or high contrast changes.
#include <windows.h>

#include "app/main_window/main_window.h"

namespace app {

ui::ThemeSetting MainWindow::ChosenTheme() const {
    if (ActionOf(MainAction::ThemeDark).Checked()) return ui::ThemeSetting::Dark;
    if (ActionOf(MainAction::ThemeLight).Checked()) return ui::ThemeSetting::Light;
    return ui::ThemeSetting::System;
}

void MainWindow::SetChosenTheme(ui::ThemeSetting setting) {
    const MainAction id = setting == ui::ThemeSetting::Dark    ? MainAction::ThemeDark
                          : setting == ui::ThemeSetting::Light ? MainAction::ThemeLight
                                                               : MainAction::ThemeSystem;
    ActionOf(id).SetChecked(true);  // the group unchecks the others
}

// The three items check themselves as a radio group before this runs.
void MainWindow::ApplyThemeChoice() {
    UpdateScheme();
}

void MainWindow::UpdateScheme() {
    ui::ApplyScheme(
        ui::ResolveScheme(ChosenTheme(), ui::SystemAppsUseDark(), ui::HighContrastOn()));
}

}  // namespace app
