"""Changing a window over Notepad. Paused on Notepad's edit control, the main menu's
"ウィンドウを操作" > "非表示" hides it: the screen shows Notepad's text area gone, the caption says
what was done and the grid strikes the Edit row out; Ctrl+Z brings it back, on the screen and in
the grid. `Kelvo.com --set --title ... text=...` retitles Notepad as its title bar shows it, and
refuses a window that is not there and a bad action."""
import os

import driver
from command_line import CommandLine
from driver import move, wait_for, xdotool
from grid_drawing import Cell, class_column_right
from highlight import rect_of
from scene import client_rect, fitted_row_pitch, label_height, menu_key, parse_tree, right_click

OVER_EDIT = (200, 200)  # Notepad's text area at driver.NOTEPAD_PLACE
TYPED = "MMMMMMMMMMMMMMMMMMMMMMMM"


def ink(rect):
    """The dark pixels in the upper part of a rectangle of the screen, where typed text shows."""
    left, top, right, bottom = rect
    screen = driver.Screen()
    return sum(1 for x in range(left + 4, right - 4, 2)
               for y in range(top + 4, min(bottom, top + 40)) if sum(screen.pixel(x, y)) < 200)


def edit_row(tool):
    rows = parse_tree(tool.tree())
    edits = [i for i, r in enumerate(rows) if r["cls"] == "Edit"]
    assert edits, f"no Edit row: {[r['cls'] for r in rows]}, caption {tool.caption()!r}"
    return edits[0], rows[edits[0]]


def struck_out(pitch, i):
    """Whether the class name of tree row i shows a line through its middle."""
    x, y, _, _ = client_rect()
    top = y + label_height()
    screen = driver.Screen()
    right = class_column_right(screen, x, top + pitch + pitch // 2)
    row_top = top + (i + 1) * pitch
    cell = Cell(screen, x + 1, row_top, right, row_top + pitch - 1)
    ys = sorted({y for _, y in cell.points})
    middle = (ys[0] + ys[-1]) / 2
    run, row = cell.longest_run()
    return run >= 0.8 * cell.width() and abs(row - middle) <= (ys[-1] - ys[0]) / 3


def hide_notepad_edit_from_the_menu(s):
    notepad = driver.Notepad()
    tool = None
    try:
        # Text in Notepad's edit control before the tool starts, typed again should the keys have
        # gone elsewhere: its ink shows where the edit control is.
        x, y, w, h = driver.NOTEPAD_PLACE
        text_area = (x + 4, y + 42, x + w - 4, y + h - 24)
        for _ in range(3):
            move(*OVER_EDIT)
            xdotool("click", 1)  # the focus in Notepad's edit control, where the typed keys go
            xdotool("type", "--delay", "20", TYPED)
            if wait_for(lambda: ink(text_area) > 20, 5):
                break
        assert ink(text_area) > 20, f"the typed text does not show in {text_area}"
        tool = s.tool("window-change").start()
        move(*OVER_EDIT)
        assert wait_for(lambda: "(200,200)" in tool.caption(), 10), tool.caption()
        tool.key("Escape")  # paused: the menu acts on the selected row
        pitch = fitted_row_pitch(tool)
        i, row = edit_row(tool)
        rect = rect_of(row)
        before = ink(rect)
        assert before > 20, f"no typed text on the screen in {rect}: {before} dark pixels"
        assert not struck_out(pitch, i), "the visible Edit row is struck out"

        x, y, _, _ = client_rect()
        right_click((x + 30, y + label_height() + (i + 1) * pitch + pitch // 2))
        xdotool("key", "o")  # ウィンドウを操作(&O)
        menu_key("h")        # 非表示(&H)
        handle = row["rest"].split()[0]
        assert wait_for(lambda: f"非表示 - Edit {handle}" in tool.caption(), 10), tool.caption()
        assert wait_for(lambda: ink(rect) < before / 10, 10), \
            f"the text area still shows: {ink(rect)} of {before} dark pixels"
        i, row = edit_row(tool)
        assert row["mark"] == "-", f"the hidden Edit row is marked {row['mark']!r}"
        tool.key("Up")  # the selection off the row, so that its own colours show
        assert wait_for(lambda: struck_out(pitch, i), 10), "the hidden Edit row is not struck out"
        shot = driver.screenshot("window-change-hidden.png")
        s.note(f"hidden from the menu: {before} dark pixels of text, then {ink(rect)}; "
               f"the row struck out: {shot}")

        tool.key("ctrl+z")
        assert wait_for(lambda: f"元に戻しました: 非表示 - Edit {handle}" in tool.caption(), 10), \
            tool.caption()
        assert wait_for(lambda: ink(rect) > before * 0.8, 10), \
            f"the text did not come back: {ink(rect)} of {before}"
        i, row = edit_row(tool)
        assert row["mark"] != "-", "the Edit row is still marked invisible"
        assert wait_for(lambda: not struck_out(pitch, i), 10), "the Edit row is still struck out"
        s.note(f"Ctrl+Z: {tool.caption()!r}, {ink(rect)} dark pixels again")
    finally:
        if tool:
            tool.stop()
        notepad.stop()


def set_notepad_title_from_the_command_line(s):
    notepad = driver.Notepad()
    cli = CommandLine(os.path.join(s.root, "cli-set"))
    try:
        wid = driver.windows_of("notepad.exe")[0]
        title = driver.window_name(wid)
        new_title = "設定されたタイトル Kelvo"
        code, out, err, _ = cli.dump("--set", "--title", title, f"text={new_title}")
        assert (code, out, err) == (0, b"", ""), (code, out, err)
        assert wait_for(lambda: driver.window_name(wid) == new_title, 10), driver.window_name(wid)
        shot = driver.screenshot("window-change-title.png")
        s.note(f"--set text=: Notepad's title {title!r} -> {driver.window_name(wid)!r}: {shot}")

        code, out, err, _ = cli.dump("--set", "--title", "no such window 4711", "hide")
        assert code == 1 and out == b"" and err.count("\n") == 1, (code, out, err)
        assert "no window matches" in err, err
        code, out, err, _ = cli.dump("--set", "--title", new_title, "flip")
        assert code == 2 and 'unknown action: "flip"' in err, (code, err)
        assert driver.window_name(wid) == new_title
        s.note(f"--set refusals: {err.splitlines()[0]!r}")
    finally:
        notepad.stop()
