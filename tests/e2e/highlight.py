"""The highlight command (F4) over Notepad, read from the screen's pixels: a red frame on the
outer edges of the selected row's window, hollow, gone a few seconds later, and following the
selection while the capture is paused."""
import re
import time

import driver
from driver import move, wait_for
from scene import parse_tree


RED = (255, 0, 0)
RECT_CELL = re.compile(r" \((-?\d+),(-?\d+),(-?\d+),(-?\d+)\)")


def rect_of(row):
    """The Rect cell of a tree row: left, top, right, bottom."""
    m = RECT_CELL.search(row["rest"])
    assert m, f"no rectangle in {row['rest']!r}"
    return tuple(int(v) for v in m.groups())


def edge_points(rect):
    """A point in the middle of each of the four edges of a rectangle, one pixel inside it."""
    left, top, right, bottom = rect
    mid_x, mid_y = (left + right) // 2, (top + bottom) // 2
    return [(mid_x, top + 1), (mid_x, bottom - 2), (left + 1, mid_y), (right - 2, mid_y)]


def red_at(screen, points):
    return [p for p in points if screen.pixel(*p) == RED]


def inner_points(rect):
    """Points well inside a rectangle, clear of its edges and of its middle (where the pointer
    rests)."""
    left, top, right, bottom = rect
    w, h = right - left, bottom - top
    return [(left + w * i // 4, top + h * j // 4) for i, j in ((1, 2), (3, 2), (2, 3))]


def see_through(before, during, rect):
    """The points inside the rectangle whose colour the frame changed: none when the window
    beneath shows through the frame as it did before it."""
    return [(p, before.pixel(*p), during.pixel(*p)) for p in inner_points(rect)
            if during.pixel(*p) != before.pixel(*p)]


def highlight_over_notepad(s):
    driver.place_notepad()  # clear of the tool, which opens at 737, 546
    tool = s.tool("highlight").start()
    notepad = driver.WineProcess("notepad")
    try:
        wid = wait_for(lambda: next(iter(driver.windows_of("notepad.exe")), None), 30)
        assert wid, "Notepad did not open"
        time.sleep(1)
        x, y, w, h = driver.window_geometry(wid)
        spot = (x + w // 2, y + h // 2)
        move(*spot)
        assert wait_for(lambda: f"({spot[0]},{spot[1]})" in tool.caption(), 10), tool.caption()
        tool.key("Escape")  # paused over Notepad, the first row selected since the start
        rows = parse_tree(tool.tree())
        assert rows[0]["cls"] == "Notepad" and len(rows) >= 2, [r["cls"] for r in rows]
        outer, second = rect_of(rows[0]), rect_of(rows[1])
        before = driver.Screen()
        assert not red_at(before, edge_points(outer)), "red before the command"
        assert all(before.pixel(*p) != (0, 0, 0) for p in inner_points(second)), \
            "Notepad's text area is black before the command"

        tool.key("F4")
        shown = wait_for(lambda: (lambda sc: sc if len(red_at(sc, edge_points(outer))) == 4
                                  else None)(driver.Screen()), 30, step=0.2)
        assert shown, "F4 showed no frame on Notepad"
        shown_at = time.monotonic()
        s.note("frame on Notepad: " + driver.screenshot("highlight-notepad.png"))
        assert len(red_at(shown, edge_points(outer))) == 4, \
            f"edges of {outer}: {[shown.pixel(*p) for p in edge_points(outer)]}"
        inside = (outer[0] + 40, outer[1] + 60)
        assert shown.pixel(*inside) != RED, "the frame is hollow"
        # The screenshot reads each window's rectangle whole (see driver.Screen): a frame window
        # that spans the inside would show there, whatever its shape.
        assert not see_through(before, shown, second), \
            f"Notepad hidden inside the frame: {see_through(before, shown, second)}"
        # Gone after its 2 s: no later than 5 s after it was first seen.
        assert wait_for(lambda: not red_at(driver.Screen(), edge_points(outer)), 30, step=0.2), \
            "the frame is still there"
        lasted = time.monotonic() - shown_at
        assert lasted <= 5, f"the frame stayed {lasted:.1f} s"

        # Paused, the frame follows the selection to the next row's window.
        tool.key("Down")
        moved = wait_for(lambda: (lambda sc: sc if len(red_at(sc, edge_points(second))) == 4
                                  else None)(driver.Screen()), 30, step=0.2)
        assert moved, "Down did not move the frame"
        assert len(red_at(moved, edge_points(second))) == 4, \
            f"edges of {second}: {[moved.pixel(*p) for p in edge_points(second)]}"
        assert not red_at(moved, [edge_points(outer)[0]]), "the frame left Notepad's caption"
        assert not see_through(before, moved, second), \
            f"the text area hidden inside the frame: {see_through(before, moved, second)}"
        s.note(f"F4 framed Notepad {outer}, gone after {lasted:.1f} s; Down framed {rows[1]['cls']} "
               f"{second}")
    finally:
        notepad.close()
        tool.stop()

