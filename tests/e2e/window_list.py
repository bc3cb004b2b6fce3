"""The window list ("ウィンドウ一覧") over Notepad and the fixture, as a user drives it: Ctrl+F in the
main window opens it with the focus in its search box, a typed query finds the fixture's button
four levels down, the caption counts the match among every window of the desktop (with thousands
separators), and Enter shows the button's tree in the main window, paused, with the button's row
selected: the main window is the active one, its caption is the tool's, F2 copies the fixture's
tree and Ctrl+C on the selected row copies the button's class name."""
import re
import time

import driver
from driver import wait_for
from scene import expect_fixture_tree, parse_tree
from user_scenarios import fixture_running

CAPTION = re.compile(r"^ウィンドウ一覧 - (\d{1,3}(?:,\d{3})*) / (\d{1,3}(?:,\d{3})*) 件$")


def list_window():
    for wid in driver.windows_of("kelvo.exe"):
        if driver.window_name(wid).startswith("ウィンドウ一覧"):
            return wid
    return None


def window_list_over_notepad_and_fixture(s):
    notepad = driver.Notepad()
    # The suite's fixture, shared with the scenarios before: a second one would show a second
    # deep button, and the query finds one.
    fixture_running(s)
    tool = s.tool("window-list")
    try:
        tool.start()
        tool.key("ctrl+f")
        wid = wait_for(list_window, 10)
        assert wid, "Ctrl+F opened no window list"
        assert wait_for(lambda: driver.active_window_class() == "TApp_TOOL_WindowList", 10), \
            driver.active_window_class()
        # The focus is in the search box: the query is typed as is.
        driver.xdotool("type", "--delay", "30", "class:button text:deep")
        # Each key searches again; the whole query finds the one button.
        def counted():
            m = CAPTION.match(driver.window_name(wid))
            return m if m and m[1] == "1" else None
        m = wait_for(counted, 20)
        assert m, f"caption {driver.window_name(wid)!r}"
        total = int(m[2].replace(",", ""))
        assert total > len(driver.windows_of("notepad.exe")) + 10, driver.window_name(wid)
        s.note(f"typed query: caption {driver.window_name(wid)!r}")
        s.note("window list: " + driver.screenshot("window-list.png"))

        driver.xdotool("key", "Return")
        assert wait_for(lambda: driver.active_window_class() == "TApp_TOOLKelvo", 10), \
            f"Enter left {driver.active_window_class()} active"
        time.sleep(0.5)
        caption = tool.caption()
        assert caption.startswith("ウィンドウ情報"), caption
        rows = parse_tree(tool.tree())
        expect_fixture_tree(rows, fast_text=True)
        # The selected row, as Ctrl+C copies its class-name cell (Home: the first column).
        driver.clear_clipboard()
        tool.key("Home", "ctrl+c")
        copied = wait_for(driver.clipboard, 5)
        assert copied == "Button", f"the selected row copies {copied!r}"
        # Paused: the pointer moved over Notepad changes nothing.
        driver.move(200, 200)
        time.sleep(1.5)
        assert tool.caption() == caption, (tool.caption(), caption)
        s.note(f"Enter: main window {caption!r}, paused on the fixture's tree, row Button selected")
        s.note("main window: " + driver.screenshot("window-list-main.png"))
    finally:
        tool.stop()
        notepad.stop()
