"""Columns fitted to their content, read from the screen's pixels: a double click on the class-name
column's border in the header fits it to its widest cell (the fixture's indented
"msctls_trackbar32", cut at the default width) at 96 and 192 DPI, and the width is kept with its
DPI; Ctrl+Plus ("列幅を内容に合わせる") fits every shown column; and the default widths show the
handle, size and rectangle values of Notepad's tree whole."""
import time

import driver
import scene
from driver import move, wait_for, xdotool
from scene import AtDpi, client_rect, fitted_row_pitch, label_height, parse_tree
from user_scenarios import main_tool

SILVER = (192, 192, 192)


def dark(pixel):
    return sum(pixel) < 200


class GridPicture:
    """The paused grid on the screen: its rows' pitch, the x of every column line, and the right
    edge of the ink (dark pixels) in each column over the header and every row."""

    def __init__(self, pitch, rows):
        self.screen = driver.Screen()
        self.x, y, self.w, _ = client_rect()
        self.top = y + label_height()
        self.pitch, self.rows = pitch, rows
        # The grid lines cross every data row from top to bottom; row 2 holds no selection.
        row_top = self.top + 2 * pitch
        # lines[c] is the line right of column c; column 0 has no width, its line none of its
        # own: the class names start at the client's left edge.
        self.lines = [self.x] + [x for x in range(self.x + 1, self.x + self.w)
                                 if all(self.screen.pixel(x, row_top + d) == SILVER
                                        for d in (2, pitch // 2, pitch - 3))]
        assert len(self.lines) >= 3, f"column lines at {self.lines}"

    def ink_right(self, col, rows=None):
        """The rightmost dark pixel of text in column `col` (1 is the class names) over the header
        and every data row, inside the column's lines; None for a column without ink. Lines are
        no text: a pixel row dark across most of the cell (the header's lower edge) and a pixel
        column dark from top to bottom of the cell (the header's edges) are left out."""
        left, right = self.lines[col - 1], self.lines[col]
        best = None
        for row in range(self.rows + 1) if rows is None else rows:
            row_top = self.top + row * self.pitch
            ys = range(row_top + 1, row_top + self.pitch - 1)
            ink = {(x, yy) for x in range(left + 1, right) for yy in ys
                   if dark(self.screen.pixel(x, yy))}
            width = right - left - 1
            across = {yy for yy in ys if sum((x, yy) in ink for x in range(left + 1, right))
                      > 0.8 * width}
            ys = [yy for yy in ys if yy not in across]
            down = {x for x in range(left + 1, right) if all((x, yy) in ink for yy in ys)}
            xs = [x for x, yy in ink if yy in ys and x not in down]
            if xs:
                best = max(xs) if best is None else max(best, max(xs))
        return best


def fitted(picture, col, dpi):
    """The column shows its widest cell whole and no wider than the text's margins: between the
    ink of the widest data cell and the line, the text margin (2 design pixels, which a cut text
    has not) and the glyph's bearing. Where the header is wider than every cell, its text (centred
    after the left margin) ends at least a pixel before the line and the cells' text well before
    it."""
    line, margin = picture.lines[col], driver.scaled(2, dpi)
    most = margin + driver.scaled(3, dpi) + 1
    cells = line - picture.ink_right(col, range(1, picture.rows + 1))
    header = line - picture.ink_right(col, [0])
    ok = margin < cells <= most or (1 < header <= most and cells > margin)
    return ok, (col, line, cells, header)


def double_click_on_class_border(s, dpi):
    tool = main_tool(s, f"fit-{dpi}")
    try:
        tool.key("Escape")  # paused: the picture stays while it is read
        pitch = fitted_row_pitch(tool)
        rows = len(parse_tree(tool.tree()))
        before = GridPicture(pitch, rows)
        line = before.lines[1]
        cut = before.ink_right(1)
        assert cut >= line - 2, f"the default class column does not cut its widest cell: {cut}, {line}"
        xdotool("mousemove", line, before.top + pitch // 2, "click", "--repeat", "2", "--delay",
                "80", "1")
        move(*scene.DEEP)
        time.sleep(0.5)
        after = GridPicture(pitch, rows)
        ok, detail = fitted(after, 1, dpi)
        assert ok, f"at {dpi} DPI the class column after the double click: {detail}"
        assert after.lines[1] > line, (after.lines[1], line)
        # The window refits to its columns as after a drag, and the width is kept with its DPI.
        width = after.lines[1] - after.lines[0]
        tool.key("alt+F4")
        assert tool.wait_exit(20) is not None, "Alt+F4 did not end the tool"
        ini = tool.read_ini()
        assert ini["Bounds"]["App_TOOLKelvo_Dpi"] == str(dpi), ini["Bounds"]
        assert abs(int(ini["Width"]["Class"]) - width) <= 1, (ini["Width"]["Class"], width)
        s.note(f"{dpi} DPI: the class column {line - before.lines[0]} px, cut, became "
               f"{width} px after a double click on its border ({detail[2]} px after its ink); "
               f"kept as Width/Class={ini['Width']['Class']} at {dpi} DPI")
    finally:
        tool.stop()


def fit_every_column(s):
    """Ctrl+Plus fits every shown column that the window shows to its widest cell."""
    tool = main_tool(s, "fit-all")
    try:
        tool.key("Escape")
        pitch = fitted_row_pitch(tool)
        rows = len(parse_tree(tool.tree()))
        tool.key("ctrl+KP_Add")
        time.sleep(0.5)
        pitch = fitted_row_pitch(tool)
        picture = GridPicture(pitch, rows)
        shown = list(range(1, len(picture.lines)))
        assert len(shown) >= 10, f"the columns shown after the fit: {picture.lines}"
        for col in shown:
            ok, detail = fitted(picture, col, 96)
            assert ok, f"column {col} after Ctrl+Plus: {detail}"
        s.note(f"Ctrl+Plus: {len(shown)} columns each fit their widest cell")
    finally:
        tool.stop()


def defaults_show_notepad_values(s):
    """At the default widths the handle, window size, client size, client origin and rectangle
    columns of Notepad's tree show every value whole: the ink ends before the column's line."""
    notepad = driver.Notepad()
    tool = s.tool("fit-notepad").start()
    try:
        move(200, 200)
        assert wait_for(lambda: "(200,200)" in tool.caption(), 30), tool.caption()
        tool.key("Escape")
        pitch = fitted_row_pitch(tool)
        rows = len(parse_tree(tool.tree()))
        picture = GridPicture(pitch, rows)
        driver.screenshot("column-fit-notepad.png")
        for col, name in ((2, "handle"), (4, "window size"), (5, "client size"),
                          (6, "client origin"), (7, "rectangle")):
            ink, line = picture.ink_right(col), picture.lines[col]
            assert ink is not None and ink <= line - 2, f"the {name} column is cut: {ink}, {line}"
        s.note(f"Notepad's {rows} rows: the default handle, size, origin and rectangle columns "
               "cut no value")
    finally:
        tool.stop()
        notepad.stop()


def column_fit(s):
    defaults_show_notepad_values(s)
    fit_every_column(s)
    double_click_on_class_border(s, 96)
    with AtDpi(192):
        double_click_on_class_border(s, 192)
