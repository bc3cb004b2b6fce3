"""What the grid draws, read from the screen's pixels: the class name of the frontmost window
under the pointer in bold, the windows that do not contain the pointer underlined, invisible
windows struck out, and the class names indented by depth. Rows of the same class name
("KelvoFixture") are compared with each other, so that only the marks differ."""
import driver
from driver import wait_for
from scene import client_rect, fitted_row_pitch, label_height, parse_tree
from user_scenarios import main_tool

# Inside the fixture's Level3 window and outside its button: Level3 is the frontmost window
# under the pointer.
IN_LEVEL3 = (420, 420)
SILVER = (192, 192, 192)


def dark(pixel):
    return sum(pixel) < 200


class Cell:
    """The ink (dark pixels) of one class-name cell: its columns and rows relative to the cell."""

    def __init__(self, screen, left, top, right, bottom):
        self.points = {(x - left, y - top) for x in range(left, right) for y in range(top, bottom)
                       if dark(screen.pixel(x, y))}
        assert self.points, f"an empty cell at {left},{top}"
        xs = [x for x, _ in self.points]
        self.left, self.right = min(xs), max(xs)

    def width(self):
        return self.right - self.left + 1

    def longest_run(self):
        """The longest horizontal run of ink, as (length, row)."""
        best = (0, 0)
        for y in {y for _, y in self.points}:
            run = 0
            for x in range(self.left, self.right + 1):
                run = run + 1 if (x, y) in self.points else 0
                best = max(best, (run, y))
        return best

    def shifted(self):
        """The ink with its leftmost column at 0."""
        return {(x - self.left, y) for x, y in self.points}


def class_column_right(screen, left, y):
    """The x of the grid line right of the class-name column, on the screen row y."""
    for x in range(left + 20, left + 600):
        if all(screen.pixel(x, y + dy) == SILVER for dy in (-3, 0, 3)):
            return x
    raise AssertionError("no column line right of the class names")


def what_the_grid_draws(s):
    tool = main_tool(s, "drawing")
    driver.move(*IN_LEVEL3)
    assert wait_for(lambda: f"({IN_LEVEL3[0]},{IN_LEVEL3[1]})" in tool.caption(), 30)
    rows = parse_tree(tool.tree())
    assert [r["cls"] for r in rows if r["mark"] == "*"] == ["KelvoFixture"]
    assert rows[8]["mark"] == "*" and rows[5]["mark"] == "-", [r["mark"] for r in rows]
    tool.key("Escape")  # paused: the picture stays while it is read
    pitch = fitted_row_pitch(tool)  # every row on the screen
    assert len(parse_tree(tool.tree())) == len(rows), "the paused picture changed"
    x, y, _, _ = client_rect()
    screen = driver.Screen()
    shot = driver.screenshot("grid-drawing.png")
    top = y + label_height()
    right = class_column_right(screen, x, top + pitch + pitch // 2)

    def cell(i):  # the class cell of tree row i (grid row i + 1), inside its grid lines
        row_top = top + (i + 1) * pitch
        return Cell(screen, x + 1, row_top, right, row_top + pitch - 1)

    # Row 0 holds the selected cell, in the selection's colours: the rows compared are others.
    plain1, plain2 = cell(6), cell(7)
    struck, bold, underlined = cell(5), cell(8), cell(10)
    # Indentation: one step per level, the same at the same depth.
    step = plain2.left - plain1.left
    assert step > 0 and bold.left - plain2.left == step, (plain1.left, plain2.left, bold.left)
    # A line under or through a text starts at the text's origin, where the first glyph's ink
    # may start a pixel or two later.
    assert all(0 <= plain1.left - c.left <= 2 for c in (struck, underlined)), \
        (struck.left, underlined.left, plain1.left)
    # The plain text has no line through or under it; the same text underlined has the plain
    # ink and a line under it, struck out a line through it as well.
    plain_run = plain1.longest_run()[0]
    assert plain_run < 0.6 * plain1.width(), f"a line in the plain text: {plain_run}"
    run, row = underlined.longest_run()
    assert run >= 0.8 * plain1.width(), f"no underline: {run} of {plain1.width()}"
    # The same depth puts both texts at the same place in their cells.
    assert plain1.points <= underlined.points, "the underlined text differs from the plain"
    assert row > max(y for _, y in plain1.points) - 3, f"the underline at row {row}"
    ys = sorted({y for _, y in plain1.points})
    middle = (ys[0] + ys[-1]) / 2
    through = [y for y in range(ys[0], ys[-1] + 1)
               if sum((x, y) in struck.points for x in range(struck.left, struck.right + 1))
               >= 0.8 * plain1.width()]
    assert any(abs(t - middle) <= (ys[-1] - ys[0]) / 3 for t in through), \
        f"no line through the invisible window's class name: {through}, middle {middle}"
    # Bold: the same text drawn otherwise than the plain one (Wine draws the bold face of the
    # substitute font with wider steps rather than thicker strokes), compared over the width both
    # show (the column may cut the deeper text short).
    density = len(bold.points) / bold.width(), len(plain2.points) / plain2.width()
    shown = min(bold.width(), plain2.width())
    assert {p for p in bold.shifted() if p[0] < shown} != \
        {p for p in plain2.shifted() if p[0] < shown}, "the frontmost class name is plain"
    assert bold.longest_run()[0] < 0.6 * bold.width(), "a line in the bold text"
    s.note(f"grid drawing: indent {step} px a level; underline {run} px, strike-out, bold "
           f"{density[0]:.1f} against {density[1]:.1f} dark pixels a column: {shot}")
