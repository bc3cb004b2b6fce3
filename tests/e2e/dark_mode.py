"""The dark scheme on the screen: the tool started with Theme=dark over the fixture's changing
window paints its grid, header and label dark, the marks of a change in their dark colours, and
its API-test and properties windows dark too; then its version dialog and messages window. The
screenshot (cut to the tool's windows) is the README's."""
import shutil
import subprocess

import driver
from changes import changes_under_pointer, mark_colours, step
from messages_window import HOOK_DLL

# The dark palette's window, added and changed colours (ui/palette.cpp).
DARK_WINDOW = (0x1E, 0x1E, 0x1E)
DARK_GREEN = (0x1F, 0x5A, 0x2A)
DARK_AMBER = (0x6B, 0x5A, 0x00)


# The API-test window opens at the start; it and the properties window lie apart from the main
# window, so that the screenshot shows all three.
DARK_INI = "\r\n".join([
    "[Option]", "Theme=dark", "APITestWindow=1",
    "[Bounds]",
    "App_TOOL_Properties_Left=330", "App_TOOL_Properties_Top=546",
    "App_TOOL_Properties_Right=730", "App_TOOL_Properties_Bottom=1100",
    "App_TOOL_Properties_Dpi=96",
    "App_TOOL_APITest_Left=737", "App_TOOL_APITest_Top=870",
    "App_TOOL_APITest_Right=1320", "App_TOOL_APITest_Bottom=1140",
    "App_TOOL_APITest_Dpi=96", ""])


def most_common(screen, rect):
    """The colour of most pixels of a screen rectangle (every 2nd pixel)."""
    x, y, w, h = rect
    pixels = [screen.pixel(px, py) for py in range(y, y + h, 2) for px in range(x, x + w, 2)]
    return max(set(pixels), key=pixels.count)


def luminance(pixel):
    def linear(c):
        v = c / 255
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in pixel)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def dark_share(screen, rect):
    """The share of the pixels of a screen rectangle that are dark (every 2nd pixel)."""
    x, y, w, h = rect
    pixels = [screen.pixel(px, py) for py in range(y, y + h, 2) for px in range(x, x + w, 2)]
    return sum(luminance(p) < 0.08 for p in pixels) / len(pixels)


def shown_client_rect(window_class):
    """The client rectangle of the class's visible window, or None while there is none."""
    try:
        return driver.client_rect(window_class)
    except AssertionError:
        return None


def tool_windows():
    """The X windows of the tool that show, with their geometry."""
    return [driver.window_geometry(wid) for wid in driver.windows_of("kelvo.exe")
            if driver.window_geometry(wid)[2] > 50]


def dark_mode_on_the_screen(s):
    from user_scenarios import main_tool
    tool = main_tool(s, "dark", ini=DARK_INI)
    fixture = changes_under_pointer(tool)
    try:
        tool.key("alt+Return")  # the properties window, beside the main one
        assert driver.wait_for(lambda: shown_client_rect("TApp_TOOL_Properties"), 20), \
            "the properties window did not show"
        rect = driver.client_rect("TApp_TOOLKelvo")
        screen = driver.Screen()
        share = dark_share(screen, rect)
        assert share > 0.6, f"only {share:.0%} of the main window's client area is dark"
        properties = dark_share(screen, driver.client_rect("TApp_TOOL_Properties"))
        assert properties > 0.6, f"only {properties:.0%} of the properties window is dark"
        api = dark_share(screen, driver.client_rect("TApp_TOOL_APITest"))
        assert api > 0.6, f"only {api:.0%} of the API-test window is dark"
        assert most_common(screen, rect) == DARK_WINDOW, most_common(screen, rect)

        step()
        found = []

        def marked():
            found.append(mark_colours(driver.Screen(), rect, DARK_GREEN, DARK_AMBER))
            return found[-1][0] > 0 and found[-1][1] > 0
        assert driver.wait_for(marked, 2.5), f"no dark green and amber cells: {found[-3:]}"
        shot = driver.screenshot("dark-mode.png")
        windows = tool_windows()
        left = min(x for x, _, _, _ in windows)
        top = min(y for _, y, _, _ in windows)
        right = max(x + w for x, _, w, _ in windows)
        bottom = max(y + h for _, y, _, h in windows)
        subprocess.run(["/usr/bin/convert", shot, "-crop",
                        f"{right - left}x{bottom - top}+{left}+{top}", "+repage", shot],
                       timeout=60, check=True)
        tool.key("Escape")  # paused: the selected row's window is the messages window's target
        tool.key("F1")
        assert driver.wait_for(lambda: tool.window_named("バージョン情報"), 30), "no version dialog"
        dialog = driver.wait_for(lambda: shown_client_rect("THelp_VersionInfo"), 10)
        version = dark_share(driver.Screen(), dialog)
        driver.xdotool("key", "Escape")  # the modal dialog has the keyboard
        assert driver.wait_for(lambda: not tool.window_named("バージョン情報"), 30)
        assert version > 0.6, f"only {version:.0%} of the version dialog is dark"
        shutil.copy(HOOK_DLL, tool.folder)
        tool.key("ctrl+m")
        log = driver.wait_for(lambda: shown_client_rect("TApp_TOOL_Messages"), 20)
        assert log, "the messages window did not open"
        messages = dark_share(driver.Screen(), log)
        assert messages > 0.6, f"only {messages:.0%} of the messages window is dark"
        s.note(f"dark: {version:.0%} of the version dialog, {messages:.0%} of the messages window")
        s.note(f"dark: {share:.0%} of the main window, {properties:.0%} of the properties window, "
               f"{api:.0%} of the API-test window; marks {found[-1]}; screenshot {shot}")
    finally:
        fixture.stop()
