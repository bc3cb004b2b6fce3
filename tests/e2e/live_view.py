"""What the live view does without the user: it refreshes the picture while the pointer rests,
and with stay on top it stays above a program brought forward over it."""
import struct
import time

import driver
from driver import Fixture, move, run, wait_for, xdotool
from scene import (grid_point, parse_tree, quoted_text, row_background, sys_colors,
                   tooltip_colour_apart)


def window_rows(wid, top, bottom):
    """The raw pixel bytes of the lines top to bottom (window coordinates) of one X window, as
    xwd reads that window alone: much faster than the whole screen, fast enough to see a change
    within a second."""
    raw = driver.xwd("-id", str(wid))
    fields = struct.unpack(">25I", raw[:100])
    header_size, bytes_per_line, colors = fields[0], fields[12], fields[19]
    data = raw[header_size + colors * 12:]
    return data[top * bytes_per_line:bottom * bytes_per_line]


def refresh_at_rest(s):
    """The pointer rests on a window of the fixture whose text counts up every 1.5 s, and does
    not move while the grid's row of that window is read from the screen again and again: the
    row changes with each new text, within about a second."""
    tool = s.tool("at-rest").start()
    fixture = Fixture("--ticking", title="Fixture Ticking")
    try:
        move(60, 160)  # the counting child
        assert wait_for(lambda: "(60,160)" in tool.caption(), 30), tool.caption()
        rows = parse_tree(tool.tree())  # the focus click moves the pointer and puts it back
        assert [r["cls"] for r in rows] == ["KelvoFixture"] * 2, rows
        assert quoted_text(rows[1]["rest"]).startswith("tick "), rows[1]
        assert wait_for(lambda: "(60,160)" in tool.caption(), 30), tool.caption()
        at_rest = driver.pointer()
        wid = tool.main_window()
        _, window_top, _, _ = driver.window_geometry(wid)
        _, mid = grid_point(0, 2)  # the counting window's row
        changes, last, start = [], None, time.monotonic()
        while time.monotonic() - start < 12:
            pixels = window_rows(wid, mid - window_top - 5, mid - window_top + 6)
            assert pixels, "xwd read nothing"
            if pixels != last:
                changes.append(round(time.monotonic() - start, 1))
                last = pixels
        assert driver.pointer() == at_rest == (60, 160), "the pointer moved"
        gaps = [b - a for a, b in zip(changes, changes[1:])]
        s.note(f"at rest for 12 s, the row of the counting window changed at {changes} s")
        # Eight ticks in 12 s: a tool that refreshes about once a second shows most of them,
        # each 1.5 s after the one before (give or take its refresh); one that does not refresh
        # at rest shows the first picture only.
        assert len(changes) >= 6, f"the row changed {len(changes)} times at rest"
        assert max(gaps) <= 3.5, f"the row stayed unchanged for {max(gaps):.1f} s"
        text = quoted_text(parse_tree(tool.tree())[1]["rest"])
        assert int(text.split()[1]) >= 6, f"the fixture counted only to {text}"
    finally:
        fixture.stop()
        tool.stop()


# The tool and, partly over it, Notepad: the tool at (600, 300) at least 500 x 350 pixels, Notepad
# at (320, 320), 560 x 380; a click at CLICK_NOTEPAD, on Notepad but clear of the tool, brings
# Notepad forward.
TOOL_INI = ("[Bounds]\r\nApp_TOOLKelvo_Left=600\r\nApp_TOOLKelvo_Top=300\r\n"
            "App_TOOLKelvo_Right=1100\r\nApp_TOOLKelvo_Bottom=650\r\n")
NOTEPAD_AT = (320, 320, 560, 380)
CLICK_NOTEPAD = (420, 520)


def overlap_points(tool_rect):
    """Points of the tool's client area that Notepad covers, on a grid."""
    x, y, w, h = tool_rect
    left, top = max(x, NOTEPAD_AT[0]) + 10, max(y, NOTEPAD_AT[1]) + 10
    right = min(x + w, NOTEPAD_AT[0] + NOTEPAD_AT[2]) - 10
    bottom = min(y + h, NOTEPAD_AT[1] + NOTEPAD_AT[3]) - 10
    assert right - left > 100 and bottom - top > 100, f"no overlap with the tool at {tool_rect}"
    return [(px, py) for px in range(left, right, 20) for py in range(top, bottom, 20)]


def stacking(s, on_top):
    """The share of the overlap's points that show the tool, paused, as it looked alone."""
    tool = s.tool(f"stacking-{'on' if on_top else 'off'}")
    with open(tool.ini, "wb") as f:
        f.write((TOOL_INI + f"[Option]\r\nStayOnTop={int(on_top)}\r\n").encode())
    for name, value in zip(("iWindowPosX", "iWindowPosY", "iWindowPosDX", "iWindowPosDY"),
                           NOTEPAD_AT):
        run(["wine", "reg", "add", r"HKCU\Software\Microsoft\Notepad", "/v", name, "/t",
             "REG_DWORD", "/d", str(value), "/f"], timeout=60)
    tooltip_colour_apart()
    tool.start()
    notepad = None
    try:
        assert tool.caption().startswith("↑") == on_top, tool.caption()
        # Paused over its own window, away from where Notepad will be, the rows keep their
        # picture and turn to the tooltip colour (row 1 holds the selected cell).
        x, y, w, h = driver.client_rect("TApp_TOOLKelvo")
        move(x + w - 30, y + h - 30)
        tool.key("Escape")
        colors = sys_colors()
        assert wait_for(lambda: row_background(2) == colors["infobk"], 30), \
            f"not paused: {row_background(2)}"
        points = overlap_points(driver.client_rect("TApp_TOOLKelvo"))
        alone = driver.Screen()
        notepad = driver.WineProcess("notepad")
        assert wait_for(lambda: driver.windows_of("notepad.exe"), 30), "Notepad did not open"
        move(*CLICK_NOTEPAD)
        xdotool("click", 1)
        assert wait_for(lambda: driver.active_window_class() == "Notepad", 30), \
            "Notepad did not come forward"
        time.sleep(1)  # painted
        after = driver.Screen()
        shot = driver.screenshot(f"stacking-{'on' if on_top else 'off'}.png")
        same = sum(after.pixel(*p) == alone.pixel(*p) for p in points) / len(points)
        order = run(["wine", driver.FIXTURE_EXE, "--z-order", "TApp_TOOLKelvo", "Notepad"],
                    timeout=60).strip()
        s.note(f"stay on top {'on' if on_top else 'off'}: {same:.0%} of the overlap shows the "
               f"tool after Notepad came forward (Z order inside Wine: {order}): {shot}")
        return same, order.split()
    finally:
        if notepad:
            notepad.close()
        tool.stop()
        driver.place_notepad()


def stay_on_top_stacking(s):
    """With stay on top, the tool stays above Notepad brought forward over it; without, Notepad
    covers it. Inside Wine the Z order shows both; on the screen Wine 8 without a window manager
    raises Notepad's X window above the topmost tool all the same (README, "Known differences"),
    so there the screenshot is held to the Z order where Windows draws by it: without stay on
    top Notepad covers the tool, with it the tool must at least be in the topmost band above
    Notepad."""
    same_on, order_on = stacking(s, on_top=True)
    assert order_on[:2] == ["TApp_TOOLKelvo(topmost)", "Notepad"], \
        f"the tool is not above Notepad in the topmost band: {order_on}"
    same_off, order_off = stacking(s, on_top=False)
    assert order_off[:2] == ["Notepad", "TApp_TOOLKelvo"], \
        f"Z order without stay on top: {order_off}"
    assert same_off <= 0.5, "the tool stayed visible above Notepad without stay on top"
    if same_on < 0.95:
        s.note(f"the screen shows {same_on:.0%} of the tool over Notepad with stay on top: Wine's "
               "X stacking, not its Z order")
