"""The properties window over Notepad. Live, Alt+Enter opens it on the frontmost window under the
pointer (Notepad's edit control), its caption names that window, and F2 in it copies every
section. The tool then ends as the end of a session ends it (WM_CLOSE to each of its windows)
and by Alt+F4, each time with exit code 0 and the properties window's bounds, their DPI and that
it was open in Kelvo.ini; started again with the saved place moved in the file, the window opens
there, and saves that place again. Paused with the Edit row selected, F2 names the edit control's
styles and the process that an independent query names, and at 192 DPI the window is about twice
its size at 96 DPI."""
import re
import time

import driver
from driver import move, wait_for
from scene import AtDpi, marked, parse_tree

CLASS = "TApp_TOOL_Properties"
SECTIONS = ("[Window]", "[Styles]", "[Class]", "[Process and thread]", "[DPI]", "[Properties]",
            "[Scroll bars]")
OVER_EDIT = (200, 200)  # Notepad's text area at driver.NOTEPAD_PLACE


def properties_window(pattern=re.compile(r"^プロパティ( - |$)")):
    for wid in driver.windows_of("kelvo.exe"):
        if pattern.match(driver.window_name(wid)):
            return wid
    return None


def row_handle(row):
    """The handle cell of a tree line, in eight hexadecimal digits."""
    return int(row["rest"].split()[0], 16)


def owner_of(window_class):
    """The process and executable that own the first top-level window of the class, asked by
    the fixture program rather than by the tool."""
    out = driver.run(["wine", driver.FIXTURE_EXE, "--properties-owner", window_class], timeout=30)
    m = re.search(r"pid=(\d+) exe=(.+)", out)
    assert m, f"no owner of {window_class}: {out!r}"
    return m.group(1), m.group(2).strip()


def copy_properties(tool, wid, dpi=96):
    """F2 in the properties window, after a click on its first heading: the copied lines."""
    driver.clear_clipboard()
    tool.key("F2", wid=wid, window_class=CLASS,
             click_at=(driver.scaled(60, dpi), driver.scaled(26, dpi)))
    text = wait_for(driver.clipboard, 5)
    assert text, "F2 in the properties window copied nothing"
    return text.replace("\r\n", "\n").split("\n")


def values(lines):
    return dict(line.split("\t", 1) for line in lines if "\t" in line)


def assert_saved_open(tool, how):
    code = tool.wait_exit(30)
    assert code == 0, f"{how} with the properties window open: exit code {code}"
    ini = tool.read_ini()
    bounds = ini.get("Bounds", {})
    for key in ("Left", "Top", "Right", "Bottom", "Dpi"):
        assert f"App_TOOL_Properties_{key}" in bounds, f"{how}: no {key}: {bounds}"
    assert ini.get("Option", {}).get("PropertiesWindow") == "1", f"{how}: {ini.get('Option')}"
    assert "App_TOOLKelvo_Left" in bounds, f"{how}: the main window's bounds are missing"
    return tuple(int(bounds[f"App_TOOL_Properties_{k}"])
                 for k in ("Left", "Top", "Right", "Bottom"))


def move_saved_place(tool, dx, dy):
    """Moves the properties window's saved bounds in Kelvo.ini by (dx, dy), as by hand: its
    (left, top, width, height) there afterwards."""
    with open(tool.ini, "rb") as f:
        text = f.read()
    moved = {}
    for key, delta in (("Left", dx), ("Right", dx), ("Top", dy), ("Bottom", dy)):
        pattern = re.compile(rb"(App_TOOL_Properties_" + key.encode() + rb"=)(-?\d+)")
        m = pattern.search(text)
        assert m, f"no App_TOOL_Properties_{key} in Kelvo.ini"
        moved[key] = int(m.group(2)) + delta
        text = pattern.sub(lambda m: m.group(1) + str(moved[key]).encode(), text, count=1)
    with open(tool.ini, "wb") as f:
        f.write(text)
    return (moved["Left"], moved["Top"], moved["Right"] - moved["Left"],
            moved["Bottom"] - moved["Top"])


def properties_window_close_and_restart(s):
    notepad = driver.Notepad()
    tool = s.tool("properties-close")
    try:
        tool.start()
        move(*OVER_EDIT)
        assert wait_for(lambda: "(200,200)" in tool.caption(), 10), tool.caption()
        front = marked(parse_tree(tool.tree()))
        assert front and front[0]["cls"] == "Edit", front
        caption = f"プロパティ - Edit {row_handle(front[0]):08X}"

        tool.key("alt+Return")
        wid = wait_for(lambda: properties_window(), 10)
        assert wid, "Alt+Enter opened no properties window"
        assert wait_for(lambda: driver.window_name(wid) == caption, 5), \
            f"{driver.window_name(wid)!r} != {caption!r}"

        # At once, with the properties window active after Alt+Enter, closed as the end of a
        # session closes it: WM_CLOSE to every window of the program.
        tool.close_by_message()
        saved = assert_saved_open(tool, "WM_CLOSE")

        # Started again, the window opens where the file puts it: moved there by hand, away from
        # the place it takes without a file.
        left, top, width, height = move_saved_place(tool, 300, 60)
        tool.start()
        wid = wait_for(lambda: properties_window(), 10)
        assert wid, "the properties window did not open again at start"
        x, y, w, h = driver.window_geometry(wid)
        assert abs(x - left) <= 8 and abs(y - top) <= 40 and abs(w - width) <= 8 \
            and abs(h - height) <= 40, \
            f"opened at {(x, y, w, h)}, the file puts it at {(left, top, width, height)}"
        s.note(f"{caption}: saved at {saved[:2]}, moved in the file to {(left, top)}, "
               f"opened again at {(x, y)} {w}x{h}")
        move(*OVER_EDIT)
        assert wait_for(lambda: driver.window_name(wid) == caption, 10), driver.window_name(wid)
        lines = copy_properties(tool, wid)
        for heading in SECTIONS:
            assert heading in lines, f"{heading} not in {lines[:5]}"
        got = values(lines)
        assert got.get("Class name") == "Edit", got.get("Class name")
        assert got.get("Handle", "").startswith(caption[-8:]), got.get("Handle")
        s.note(f"F2 copied {len(lines)} lines in {len(SECTIONS)} sections")

        # Alt+F4 in the main window ends the program with the properties window open.
        tool.key("alt+F4")
        kept = assert_saved_open(tool, "Alt+F4")
        assert kept == (left, top, left + width, top + height), \
            f"saved at {kept} after opening at {(left, top, left + width, top + height)}"
        s.note("WM_CLOSE and Alt+F4: exit 0, bounds and PropertiesWindow=1 kept, reopened in place")
    finally:
        tool.stop()
        notepad.stop()


def open_over_notepad_edit(tool):
    """Paused over Notepad with the Edit row selected, Alt+Enter: the properties window's id."""
    move(*OVER_EDIT)
    assert wait_for(lambda: "(200,200)" in tool.caption(), 10), tool.caption()
    tool.key("Escape")
    rows = parse_tree(tool.tree())
    edit = next(i for i, r in enumerate(rows) if r["cls"] == "Edit")
    tool.key(*(["Down"] * edit), "alt+Return")
    wid = wait_for(lambda: properties_window(re.compile(r"^プロパティ - Edit [0-9A-F]{8}$")), 10)
    assert wid, [driver.window_name(w) for w in driver.windows_of("kelvo.exe")]
    return wid


def properties_over_notepad(s):
    sizes = {}
    for dpi in (96, 192):
        with AtDpi(dpi):
            notepad = driver.Notepad()
            tool = s.tool(f"properties-{dpi}").start()
            try:
                wid = open_over_notepad_edit(tool)
                time.sleep(0.5)
                sizes[dpi] = driver.window_geometry(wid)[2:]
                if dpi == 96:
                    got = values(copy_properties(tool, wid, dpi))
                    style = got.get("GWL_STYLE", "")
                    assert "ES_MULTILINE" in style and "WS_VSCROLL" in style, style
                    assert got.get("Real class") == "Edit", got.get("Real class")
                    pid, exe = owner_of("Notepad")
                    assert got.get("Process ID") == pid, (got.get("Process ID"), pid)
                    assert got.get("Executable", "").lower() == exe.lower(), \
                        (got.get("Executable"), exe)
                    s.note(f"paused on the Edit row: {style}; process {pid} {exe}")
                    s.note("properties window: " + driver.screenshot("properties-notepad.png"))
                tool.close_by_message()
                code = tool.wait_exit(30)
                assert code == 0, f"WM_CLOSE at {dpi} DPI: exit code {code}"
                ini = tool.read_ini()
                assert ini["Bounds"].get("App_TOOL_Properties_Dpi") == str(dpi), ini["Bounds"]
            finally:
                tool.stop()
                notepad.stop()
    for i, name in enumerate(("width", "height")):
        ratio = sizes[192][i] / sizes[96][i]
        s.note(f"192/96 DPI properties window {name}: {ratio:.2f}")
        assert 1.7 <= ratio <= 2.3, f"{name} grew {ratio:.2f} times"
