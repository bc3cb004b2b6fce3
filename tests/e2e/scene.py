"""What the end-to-end scenarios share: the fixture's known tree and points, the lines of a copied
tree, the grid's geometry at the DPI of the scenario under way, the right-button gestures and
menus, and the suite that runs the scenarios. The DPI and the row pitch are this module's state:
read them here (`scene.DPI`), as a copy taken by name would not follow `AtDpi`."""
import os
import re
import shutil
import time
import traceback

import driver
from driver import Tool, move, xdotool

# The fixture's known tree (kelvo_fixture.exe --tree), in enumeration order: class name, depth,
# text. A text of None depends on fast text; with it off the list box shows its selected item,
# the combo box its selection and the edit its text. Screen points inside some of its windows.
FIXTURE_TREE = [
    ("KelvoFixture", 0, "Fixture Tree"),
    ("ListBox", 1, None),
    ("ComboBox", 1, None),
    ("msctls_trackbar32", 1, ""),
    ("Edit", 1, None),
    ("KelvoFixture", 1, "Hidden"),
    ("KelvoFixture", 1, "Branch"),
    ("KelvoFixture", 2, "Level2"),
    ("KelvoFixture", 3, "Level3"),
    ("Button", 4, "Deep"),
    ("KelvoFixture", 1, "Corner"),
]
SLOW_TEXTS = {1: "beta", 2: "赤", 4: "編集テキスト"}
DEEP = (316, 276)
LISTBOX = (100, 175)
HIDDEN_SPOT = (60, 290)  # inside the invisible child, outside every visible one but the top

LINE = re.compile(r"^ *(\d+) +(\d+) ([ *-])( *)(\S+)(.*)$")


def parse_tree(lines):
    """Rows as dicts: row, depth, mark, indent, cls, rest (the cells after the class name)."""
    rows = []
    for line in lines:
        m = LINE.match(line)
        assert m, f"not a tree line: {line!r}"
        rows.append(dict(row=int(m.group(1)), depth=int(m.group(2)), mark=m.group(3),
                         indent=len(m.group(4)), cls=m.group(5), rest=m.group(6)))
    return rows


def quoted_text(rest):
    m = re.match(r' \S+ -?\d+ "(.*?)" \(', rest)
    return m.group(1) if m else None


def marked(rows):
    return [r for r in rows if r["mark"] == "*"]


def expect_fixture_tree(rows, fast_text):
    got = [(r["cls"], r["depth"]) for r in rows]
    want = [(c, d) for c, d, _ in FIXTURE_TREE]
    assert got == want, f"tree {got} != {want}"
    for i, (r, (_, _, text)) in enumerate(zip(rows, FIXTURE_TREE)):
        if text is None and not fast_text:
            text = SLOW_TEXTS[i]
        if text is not None:
            assert quoted_text(r["rest"]) == text, f"row {r['row']}: {quoted_text(r['rest'])!r}"
    assert rows[5]["mark"] == "-", "the invisible child is marked '-'"


class Suite:
    """Runs the scenarios one after another: a failed one is reported, with a screenshot, and the
    next runs. Scenarios hand the tool and the fixture on to the next through its attributes."""

    def __init__(self):
        self.results = []
        self.notes = []
        self.root = os.path.join(driver.ARTIFACTS, "runs")
        shutil.rmtree(self.root, ignore_errors=True)

    def tool(self, name):
        return Tool(os.path.join(self.root, name))

    def note(self, text):
        self.notes.append(text)
        print("    " + text, flush=True)

    def scenario(self, fn):
        name = fn.__name__
        start = time.monotonic()
        try:
            fn(self)
            ok, detail = True, ""
        except Exception as e:  # a failed check or a broken step: report and go on
            ok, detail = False, f"{type(e).__name__}: {e}\n{traceback.format_exc(limit=3)}"
            try:
                detail += "screen: " + driver.screenshot(f"fail-{name}.png") + "\n"
            except Exception:
                pass
        self.results.append((name, ok))
        print(f"{'PASS' if ok else 'FAIL'} {name} ({time.monotonic() - start:.1f} s)", flush=True)
        if detail:
            print(detail, flush=True)


def client_rect(class_name="TApp_TOOLKelvo"):
    return driver.client_rect(class_name)


# The DPI the tool runs at in the scenario under way.
DPI = 96


def label_height():
    """The path label and the line above the grid: 18 design pixels and one device pixel."""
    return driver.scaled(18, DPI) + 1


def grid_point(col_x, row):
    """A screen point in the main window's grid: `col_x` pixels from the client's left edge,
    in row `row` (0 is the header). Rows are measured from the label and line above the grid
    with the row height found from the window's height after a size fit."""
    x, y, _, _ = client_rect()
    return x + col_x, y + label_height() + row * ROW_PITCH + ROW_PITCH // 2


ROW_PITCH = 18  # row height + grid line, refined by measure_rows()


def fitted_row_pitch(tool):
    """Fits the window to its rows (Space) and derives the row pitch (row height and grid line)
    from the client height, once the height has settled."""
    tool.key("space")
    rows = len(tool.tree()) + 1
    heights = []

    def settled():
        heights.append(client_rect()[3])
        return len(heights) >= 2 and heights[-1] == heights[-2]

    assert driver.wait_for(settled, 90, step=0.3), f"the height never settled: {heights}"
    return (heights[-1] - label_height()) // rows


def measure_rows(tool):
    """Fits the window to its rows (Space) and takes the row pitch from it for grid_point."""
    global ROW_PITCH
    ROW_PITCH = fitted_row_pitch(tool)
    return ROW_PITCH


class AtDpi:
    """Runs a part of a scenario with programs started at another DPI, and the DPI of the prefix
    back at 96 afterwards, also on failure."""

    def __init__(self, dpi):
        self.dpi = dpi

    def __enter__(self):
        global DPI, ROW_PITCH
        driver.set_dpi(self.dpi)
        DPI, ROW_PITCH = self.dpi, driver.scaled(18, self.dpi)
        return self

    def __exit__(self, *exc):
        global DPI, ROW_PITCH
        driver.set_dpi(96)
        DPI, ROW_PITCH = 96, 18
        return False


def sys_colors():
    """The system's window and tooltip background colours as (r, g, b)."""
    pattern = r"window=(\d+),(\d+),(\d+) infobk=(\d+),(\d+),(\d+)"
    out = driver.wait_for(lambda: (lambda o: o if re.search(pattern, o) else None)(
        driver.run(["wine", driver.FIXTURE_EXE, "--sys-colors"], timeout=60)), 120, step=1)
    m = re.search(pattern, out or "")
    assert m, f"no system colours: {out!r}"
    v = tuple(int(g) for g in m.groups())
    return {"window": v[0:3], "infobk": v[3:6]}


def tooltip_colour_apart():
    """A tooltip background that differs from the window background, as on Windows, so that the
    paused rows can be told from the live ones: where the prefix gives both the same colour,
    Windows' own tooltip colour is written into it; programs started from then on read it."""
    colors = sys_colors()
    if colors["window"] == colors["infobk"]:
        driver.run(["wine", "reg", "add", r"HKCU\Control Panel\Colors", "/v", "InfoWindow",
                    "/t", "REG_SZ", "/d", "255 255 225", "/f"], timeout=60, check=True)
        colors = sys_colors()
    assert colors["window"] != colors["infobk"], f"one colour for windows and tooltips: {colors}"
    return colors


def row_background(row):
    """The colour of a grid row's background on the screen, 3 pixels into its class cell,
    left of the text."""
    return driver.Screen().pixel(*grid_point(3, row))


def menu_shown():
    return "menu=1" in driver.run(["wine", driver.FIXTURE_EXE, "--menu-shown"], timeout=60)


def right_drag(start, end):
    """A right-button drag as a user makes it. Its outcome (a menu, a gesture) is for the caller
    to wait for."""
    move(*start)
    time.sleep(0.1)  # paced as a hand moves: the tool sees the press, the move, the release
    xdotool("mousedown", 3)
    time.sleep(0.1)
    move(*end)
    time.sleep(0.1)
    xdotool("mouseup", 3)


def right_click(at):
    """A right click that opens a popup menu: returns once the menu is shown."""
    right_drag(at, at)
    assert driver.wait_for(menu_shown, 30, step=0.2), "no popup menu opened"


def menu_key(key):
    """Chooses an item of the popup menu that is open, by its accelerator; returns once the menu
    has closed."""
    xdotool("key", key)
    assert driver.wait_for(lambda: not menu_shown(), 30, step=0.2), f"{key} left the menu open"
