"""End-to-end scenario of the messages window: the tool paused over Notepad with its Edit row
selected, Ctrl+M opens the window and logs the Edit control while xdotool types "abc" into it;
Ctrl+A and Ctrl+C there copy the log, which holds WM_KEYDOWN and WM_CHAR of a, b and c in order;
Ctrl+M stops the log; the tool ends with exit code 0 and its INI file holds the window's keys; a
restart puts the window back where it was. A screenshot of the window goes to build/e2e. At 192 DPI
the window's rows are about twice as high as at 96 DPI. Ctrl+S saves the log as CSV, read back by
Python's csv module."""
import csv
import os
import shutil
import subprocess
import time

import driver
from driver import move, wait_for, xdotool
from scene import AtDpi, parse_tree

HOOK_DLL = os.path.join(driver.BUILD, "app", "KelvoHook.dll")
MESSAGES_CLASS = "TApp_TOOL_Messages"


def messages_window():
    """The messages window's X window, or None."""
    for wid in driver.windows_of("kelvo.exe"):
        if driver.window_name(wid).startswith("メッセージ") and \
                driver.window_geometry(wid)[2] > 10:
            return wid
    return None


def copied_rows(tool, wid):
    """Ctrl+A and Ctrl+C in the messages window: the clipboard's lines split at the tabs."""
    driver.clear_clipboard()
    tool.key("ctrl+a", "ctrl+c", wid=wid, window_class=MESSAGES_CLASS, click_at=(200, 8))
    text = wait_for(driver.clipboard, 10)
    assert text, "Ctrl+C copied nothing"
    return [line.split("\t") for line in text.replace("\r\n", "\n").rstrip("\n").split("\n")]


def typed_keys(rows):
    """(message, wParam) of the posted WM_KEYDOWN and WM_CHAR lines, in order."""
    return [(r[5], int(r[6], 16)) for r in rows[1:]
            if len(r) == 10 and r[4] == "ポスト" and r[5] in ("WM_KEYDOWN", "WM_CHAR")]


def check_typed(keys):
    chars = [chr(w) for m, w in keys if m == "WM_CHAR" and chr(w) in "abc"]
    assert chars == ["a", "b", "c"], keys
    for c in "abc":
        down = keys.index(("WM_KEYDOWN", ord(c.upper())))
        assert down < keys.index(("WM_CHAR", ord(c))), f"WM_KEYDOWN of {c} after its WM_CHAR"


def crop_window(wid, name):
    """A screenshot of one window, cut from the screen's."""
    path = driver.screenshot(name)
    x, y, w, h = driver.window_geometry(wid)
    subprocess.run(["/usr/bin/convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", path],
                   timeout=60, check=True)
    return path


def messages_window_over_notepad(s):
    tool = s.tool("messages-window")
    shutil.copy(HOOK_DLL, tool.folder)
    notepad = driver.Notepad()
    try:
        tool.start()
        edit_spot = (driver.NOTEPAD_PLACE[0] + 200, driver.NOTEPAD_PLACE[1] + 200)
        move(*edit_spot)
        assert wait_for(lambda: f"({edit_spot[0]},{edit_spot[1]})" in tool.caption(), 10), \
            tool.caption()
        tool.key("Escape")  # paused: the first row (Notepad) is selected
        rows = parse_tree(tool.tree())
        classes = [r["cls"] for r in rows]
        assert "Edit" in classes, classes
        tool.key(*["Down"] * classes.index("Edit"))
        tool.key("ctrl+m")
        assert wait_for(messages_window, 20), "the messages window did not open"
        wid = messages_window()
        assert wait_for(lambda: " - 記録中 " in driver.window_name(wid), 10), \
            driver.window_name(wid)
        assert driver.window_name(wid).startswith("メッセージ - Edit "), driver.window_name(wid)

        # Typed into Notepad's text (the window opens below Notepad, out of its way).
        move(*edit_spot)
        xdotool("click", "1")
        xdotool("windowfocus", "--sync", driver.windows_of("notepad.exe")[0])
        assert wait_for(lambda: driver.active_window_class() == "Notepad", 30), \
            "Notepad did not become active"
        xdotool("type", "--delay", "60", "abc")
        time.sleep(1)
        s.note("window: " + crop_window(wid, "messages-notepad.png"))

        rows = copied_rows(tool, wid)
        assert rows[0] == ["No.", "時刻", "ハンドル", "クラス", "種類", "メッセージ", "wParam",
                           "lParam", "内容", "戻り値"], rows[0]
        assert all(len(r) == 10 for r in rows), [r for r in rows if len(r) != 10][:3]
        assert all(r[3] == "Edit" for r in rows[1:]), {r[3] for r in rows[1:]}
        keys = typed_keys(rows)
        check_typed(keys)
        # The decoded content of each character.
        contents = [r[8] for r in rows if len(r) == 10 and r[5] == "WM_CHAR"]
        for c in "abc":
            assert any(t.startswith(f"char='{c}' code=U+{ord(c):04X}") for t in contents), contents
        s.note(f"{len(rows) - 1} lines copied; WM_KEYDOWN and WM_CHAR of a, b, c in order")

        # Stopped by Ctrl+M in the window: Notepad goes on and the count stays.
        tool.key("ctrl+m", wid=wid, window_class=MESSAGES_CLASS, click_at=(200, 8))
        assert wait_for(lambda: " - 停止 " in driver.window_name(wid), 10), \
            driver.window_name(wid)
        stopped = driver.window_name(wid)
        # Typed into Notepad after the stop: a log still running would count these keys.
        move(*edit_spot)
        xdotool("click", "1")
        xdotool("windowfocus", "--sync", driver.windows_of("notepad.exe")[0])
        assert wait_for(lambda: driver.active_window_class() == "Notepad", 30), \
            "Notepad did not become active after the stop"
        xdotool("type", "--delay", "60", "xyz")
        time.sleep(1.5)  # the window shows new lines within its refresh
        assert driver.window_name(wid) == stopped, (driver.window_name(wid), stopped)

        # Saved as CSV through the save dialog (Ctrl+S, a name typed, Enter): Python's csv module
        # reads it, with the header and the same typed keys.
        saved = os.path.join(tool.folder, "log.csv")
        tool.key("ctrl+s", wid=wid, window_class=MESSAGES_CLASS, click_at=(200, 8))
        time.sleep(2)  # the dialog opens with the focus in its name box
        xdotool("type", "--delay", "20", "Z:" + saved.replace("/", "\\"))
        xdotool("key", "Return")
        assert wait_for(lambda: os.path.exists(saved) and os.path.getsize(saved) > 0, 20), \
            "Ctrl+S saved no file"
        time.sleep(0.5)
        with open(saved, encoding="utf-8-sig", newline="") as f:
            table = list(csv.reader(f))
        assert table[0] == rows[0], (table[0], rows[0])
        assert all(len(r) == 10 for r in table), [r for r in table if len(r) != 10][:3]
        check_typed(typed_keys(table))
        s.note(f"saved as CSV: {len(table) - 1} lines read back by Python's csv module")

        # The tool ends with the window open: exit code 0 and the window's keys written.
        tool.key("alt+F4")
        code = tool.wait_exit(30)
        assert code == 0, f"exit code {code}"
        ini = tool.read_ini()
        bounds = ini.get("Bounds", {})
        for key in ("App_TOOL_Messages_Left", "App_TOOL_Messages_Top", "App_TOOL_Messages_Right",
                    "App_TOOL_Messages_Bottom", "App_TOOL_Messages_Dpi"):
            assert key in bounds, (key, bounds)
        section = ini.get("Messages", {})
        for key in ("Width_Message", "Group_keyboard", "LineLimit", "Children"):
            assert key in section, (key, section)
        assert section["LineLimit"] == "100000", section

        # Started again, the window opens where the file puts it (moved there by hand).
        left, top = int(bounds["App_TOOL_Messages_Left"]), int(bounds["App_TOOL_Messages_Top"])
        width = int(bounds["App_TOOL_Messages_Right"]) - left
        height = int(bounds["App_TOOL_Messages_Bottom"]) - top
        with open(tool.ini, "rb") as f:
            text = f.read()
        for key, value in (("Left", left), ("Right", left + width)):
            text = text.replace(f"App_TOOL_Messages_{key}={value}".encode(),
                                f"App_TOOL_Messages_{key}={value + 300}".encode())
        with open(tool.ini, "wb") as f:
            f.write(text)
        tool.start()
        move(*edit_spot)
        assert wait_for(lambda: f"({edit_spot[0]},{edit_spot[1]})" in tool.caption(), 10), \
            tool.caption()
        tool.key("ctrl+m")
        assert wait_for(messages_window, 20), "the messages window did not open again"
        x, y, w, h = driver.window_geometry(messages_window())
        assert abs(x - (left + 300)) <= 8 and abs(y - top) <= 40 and abs(w - width) <= 8, \
            ((x, y, w, h), (left + 300, top, width, height))
        s.note(f"exit code 0, INI keys written, the window opened again at {x},{y} {w}x{h}")

        # Closed by the system (WM_CLOSE to every window) with the log running: exit code 0.
        assert wait_for(lambda: " - 記録中 " in driver.window_name(messages_window()), 10), \
            driver.window_name(messages_window())
        tool.close_by_message()
        code = tool.wait_exit(30)
        assert code == 0, f"exit code {code} with a log running"
        s.note("closed with a log running: exit code 0")
    finally:
        notepad.stop()
        tool.stop()


SILVER = (192, 192, 192)  # the grid's lines between rows


def row_pitch(wid):
    """The distance between the grid's row lines in the window, from the screen's pixels: the
    rows where three points side by side are all of the line colour."""
    screen = driver.Screen()
    x, y, w, h = driver.window_geometry(wid)
    xs = (x + w // 3, x + w // 3 + 2, x + w // 3 + 5)
    lines = [yy for yy in range(y, y + h) if all(screen.pixel(xx, yy) == SILVER for xx in xs)]
    gaps = sorted(b - a for a, b in zip(lines, lines[1:]) if b - a > 3)
    assert len(gaps) >= 3, f"no rows to measure: lines at {lines}"
    return gaps[len(gaps) // 2]


def messages_window_rows_at_192_dpi(s):
    """The messages window's rows at 96 and at 192 DPI, each over a log of Notepad's text area
    while the pointer moves over it: about twice as high at twice the density."""
    pitches = {}
    for dpi in (96, 192):
        with AtDpi(dpi):
            tool = s.tool(f"messages-dpi-{dpi}")
            shutil.copy(HOOK_DLL, tool.folder)
            notepad = driver.Notepad()
            try:
                tool.start()
                spot = (driver.NOTEPAD_PLACE[0] + 200, driver.NOTEPAD_PLACE[1] + 200)
                move(*spot)
                assert wait_for(lambda: f"({spot[0]},{spot[1]})" in tool.caption(), 10), \
                    tool.caption()
                tool.key("ctrl+m")  # live: the frontmost window under the pointer
                assert wait_for(messages_window, 20), "the messages window did not open"
                wid = messages_window()

                def enough_lines():
                    move(spot[0] + 7, spot[1] + 5)
                    move(*spot)
                    name = driver.window_name(wid)
                    count = name.split(" - 記録中 ")[-1].split(" ")[0].replace(",", "")
                    return count.isdigit() and int(count) >= 40
                assert wait_for(enough_lines, 30), driver.window_name(wid)
                time.sleep(0.5)
                pitches[dpi] = row_pitch(wid)
                shot = crop_window(wid, f"messages-dpi-{dpi}.png")
                s.note(f"{dpi} DPI: rows {pitches[dpi]} px apart: {shot}")
                # Closed first (it stops the log): at 192 DPI it covers the main window.
                tool.key("alt+F4", wid=wid, window_class=MESSAGES_CLASS, click_at=(200, 8))
                assert wait_for(lambda: not messages_window(), 10), "Alt+F4 left it open"
                tool.key("alt+F4")
                assert tool.wait_exit(30) == 0, "the tool did not end with exit code 0"
            finally:
                notepad.stop()
                tool.stop()
    ratio = pitches[192] / pitches[96]
    assert 1.7 <= ratio <= 2.3, f"rows grew {ratio:.2f} times ({pitches})"
    s.note(f"192/96 DPI row height: {ratio:.2f}")
