#!/usr/bin/env python3
"""End-to-end suite: the real Kelvo.exe under Wine, driven as a user would with the pointer and
the keyboard (xdotool), read back from the clipboard (xclip) and from its INI file after exit.
Runs on the display of tools/wine-session; prints one line per scenario and a summary; exits
non-zero when any scenario fails."""
import os
import random
import re
import shutil
import signal
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import command_line  # noqa: E402
import driver  # noqa: E402
from driver import Fixture, Tool, move, run, wait_for, xdotool  # noqa: E402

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
OVERLAY_CHILD = (630, 190)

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


class Suite:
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


def measure_rows(tool):
    """Fits the window to its rows (Space) and derives the row pitch from the client height."""
    global ROW_PITCH
    tool.key("space")
    time.sleep(0.3)
    rows = len(tool.tree()) + 1
    _, _, _, h = client_rect()
    ROW_PITCH = (h - label_height()) // rows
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


def right_drag(start, end):
    move(*start)
    time.sleep(0.1)
    xdotool("mousedown", 3)
    time.sleep(0.1)
    move(*end)
    time.sleep(0.1)
    xdotool("mouseup", 3)
    time.sleep(0.4)


def right_click(at):
    right_drag(at, at)


def menu_key(key):
    """Chooses an item of the popup menu that is open, by its accelerator."""
    xdotool("key", key)
    time.sleep(0.4)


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


# ---------------------------------------------------------------------------------------------
# Scenarios

def first_start_live_capture_and_tree(s, name="main"):
    tool = s.tool(name).start()
    fixture = Fixture("--tree", title="Fixture Tree")
    try:
        s.fixture = fixture
        move(*DEEP)
        assert wait_for(lambda: "(316,276)" in tool.caption(), 5), tool.caption()
        rows = parse_tree(tool.tree())
        expect_fixture_tree(rows, fast_text=True)
        assert [r["cls"] for r in marked(rows)] == ["Button"], "the button under the pointer is bold"
        assert rows[9]["indent"] == 4 and rows[9]["depth"] == 4
        s.note("the tool over the fixture: " + driver.screenshot("tool-over-fixture.png"))
        # The capture follows the pointer.
        move(*LISTBOX)
        assert wait_for(lambda: "(100,175)" in tool.caption(), 5), tool.caption()
        rows = parse_tree(tool.tree())
        assert [r["cls"] for r in marked(rows)] == ["ListBox"]
        # Fast text off: the edit's text and the list box's selection are read by message.
        right_click(grid_point(30, 1))
        menu_key("s")  # テキストの取得を高速にする(&S) in the main menu
        move(*DEEP)
        time.sleep(0.5)
        rows = parse_tree(tool.tree())
        expect_fixture_tree(rows, fast_text=False)
        s.tool_main = tool
        s.note("captured the fixture tree: 11 rows, frontmost follows the pointer")
    except Exception:
        fixture.stop()
        tool.stop()
        raise


def copy_handle_cells(s):
    tool = s.tool_main
    rows = parse_tree(tool.tree())
    handle_cell = re.match(r" (\S+) (-?\d+) ", rows[0]["rest"])
    hex_text, dec_text = handle_cell.group(1), handle_cell.group(2)
    tool.key("Escape")  # pause, so the selection stays on the same row
    tool.key("ctrl+Home", "Right")  # the handle cell of the first row
    driver.clear_clipboard()
    tool.key("ctrl+c")
    assert wait_for(driver.clipboard, 3) == dec_text, f"Ctrl+C gave {driver.clipboard()!r}"
    tool.key("shift+ctrl+c")
    assert wait_for(lambda: driver.clipboard() == hex_text, 3), driver.clipboard()
    tool.key("Escape")
    s.note(f"Ctrl+C gave {dec_text}, Shift+Ctrl+C gave {hex_text}")


def filters(s):
    tool = s.tool_main
    right_click(grid_point(30, 1))
    menu_key("i")  # マウス下にあるウィンドウのみ(&I)
    move(*DEEP)
    time.sleep(0.5)
    rows = parse_tree(tool.tree())
    assert [r["cls"] for r in rows] == ["KelvoFixture"] * 4 + ["Button"], rows
    move(*HIDDEN_SPOT)
    time.sleep(0.5)
    assert [quoted_text(r["rest"]) for r in parse_tree(tool.tree())] == ["Fixture Tree", "Hidden"]
    right_click(grid_point(30, 1))
    menu_key("v")  # 可視ウィンドウのみ(&V)
    move(*HIDDEN_SPOT)
    time.sleep(0.5)
    assert [quoted_text(r["rest"]) for r in parse_tree(tool.tree())] == ["Fixture Tree"]
    # A left gesture chooses all windows again.
    x, y = grid_point(120, 1)
    right_drag((x, y), (x - 80, y))
    move(*DEEP)
    time.sleep(0.5)
    assert len(parse_tree(tool.tree())) == len(FIXTURE_TREE)
    s.note("filters: under the pointer 5 rows, visible only 1 over the hidden child, all 11")


def pause_and_size_fit(s):
    tool = s.tool_main
    move(*DEEP)
    time.sleep(0.4)
    tool.key("Escape")
    caption = tool.caption()
    move(*LISTBOX)
    time.sleep(1.5)
    assert tool.caption() == caption, "paused: the caption stays"
    assert [r["cls"] for r in marked(parse_tree(tool.tree()))] == ["Button"]
    tool.key("Escape")
    assert wait_for(lambda: "(100,175)" in tool.caption(), 5)
    # Space fits the window to its rows and columns, and a second Space changes nothing.
    wid = tool.main_window()
    xdotool("windowsize", wid, 1100, 700)
    time.sleep(0.3)
    tool.key("space")
    time.sleep(0.4)
    fitted = driver.window_geometry(wid)
    assert fitted[3] < 700, f"height {fitted[3]} not fitted"
    tool.key("space")
    time.sleep(0.4)
    assert driver.window_geometry(wid)[2:] == fitted[2:]
    measure_rows(tool)
    s.note(f"pause holds the picture; size fit gives {fitted[2]}x{fitted[3]}")


def column_menu(s):
    tool = s.tool_main
    move(*DEEP)
    time.sleep(0.3)
    right_click(grid_point(30, 0))  # the header row: the column menu
    menu_key("t")  # テキスト(&T)
    move(*DEEP)
    time.sleep(0.4)
    rows = parse_tree(tool.tree())
    assert all(quoted_text(r["rest"]) is None for r in rows), "text column hidden"
    right_click(grid_point(30, 0))
    menu_key("t")
    move(*DEEP)
    time.sleep(0.4)
    assert quoted_text(parse_tree(tool.tree())[0]["rest"]) == "Fixture Tree"
    s.note("column menu hid and showed the text column")


def gestures_and_api_window(s):
    tool = s.tool_main
    x, y = grid_point(120, 3)
    right_drag((x, y), (x + 80, y))  # right: the API-test window
    api = wait_for(lambda: tool.window_named("APIテスト"), 5)
    assert api, "the API-test window did not show"
    # Choose GetParent (the seventh test) with the keyboard in its test list.
    # A click on its declaration label makes the window active, with the focus in the list.
    tool.key(*(["Down"] * 6), wid=api, window_class="TApp_TOOL_APITest", click_at=(300, 72))
    time.sleep(0.3)
    move(*DEEP)
    time.sleep(0.5)
    rows = parse_tree(tool.tree())
    deep = rows[9]["rest"]
    assert re.search(r' 0x[0-9A-F]{8} -?\d+ KelvoFixture "Level3"$', deep), deep
    s.note("API test GetParent fills the column: " + deep.split(" 0x")[-1])

    x, y = grid_point(120, 3)
    right_drag((x, y), (x, y - 40))  # up: stay on top
    assert wait_for(lambda: tool.caption().startswith("↑"), 3), tool.caption()
    right_drag((x, y), (x, y + 40))  # down: pause
    caption = tool.caption()
    move(*LISTBOX)
    time.sleep(1.3)
    assert tool.caption() == caption, "paused by the down gesture"
    right_drag((x, y), (x, y + 40))  # down again: resume
    move(*DEEP)
    assert wait_for(lambda: "(316,276)" in tool.caption(), 5)
    s.note("gestures: right API window, up stay on top, down pause (left in the filter scenario)")


def version_dialog(s):
    tool = s.tool_main
    tool.key("F1")
    dialog = wait_for(lambda: tool.window_named("バージョン情報"), 5)
    assert dialog, "F1 showed no version dialog"
    time.sleep(0.5)
    s.note("version dialog: " + driver.screenshot("version-dialog.png"))
    xdotool("key", "Escape")  # the modal dialog has the keyboard
    assert wait_for(lambda: not tool.window_named("バージョン情報"), 5), "Esc did not close it"


def exit_saves_and_restart_restores(s):
    tool = s.tool_main
    move(*DEEP)
    right_click(grid_point(30, 0))
    menu_key("t")  # hide the text column again, to see it restored hidden
    right_click(grid_point(30, 1))
    menu_key("i")  # filter: under the pointer
    # Moved by its caption, as a user moves it.
    x, y, _, _ = client_rect()
    target = (150, y + 30)  # fully on the screen, so the restore need not move it
    driver.drag((x + 200, y - 8), (target[0] + 200, target[1] - 8))
    before = client_rect()
    assert before[0:2] == target, f"the window did not move: {before}"
    tool.key("alt+F4")
    assert tool.wait_exit(20) is not None, "Alt+F4 did not end the tool"
    ini = tool.read_ini()
    assert ini["Visible"]["Text"] == "0" and ini["Visible"]["APITest"] == "1"
    assert ini["Window"]["InRectWindow"] == "1" and ini["Window"]["AllWindow"] == "0"
    assert ini["Option"]["StayOnTop"] == "1" and ini["Option"]["TextFast"] == "0"
    assert ini["Option"]["APITestWindow"] == "1"
    assert ini["Index"]["APIIndex"] == "6", ini["Index"]
    # A font stored in the file is read at start and written back at exit.
    text = open(tool.ini, "rb").read().decode("cp932")
    text = text.replace("Font_FontSize=9", "Font_FontSize=12")
    open(tool.ini, "wb").write(text.encode("cp932"))

    tool.start()
    after = client_rect()
    assert after[0:2] == before[0:2] and after[3] == before[3], f"{after} != {before}"
    assert tool.caption().startswith("↑"), "stay on top restored"
    assert tool.window_named("APIテスト"), "the API-test window is shown again"
    move(*DEEP)
    time.sleep(0.6)
    rows = parse_tree(tool.tree())
    assert len(rows) == 5, "filter under the pointer restored"
    assert all(quoted_text(r["rest"]) is None for r in rows), "text column still hidden"
    assert rows[-1]["rest"].endswith('KelvoFixture "Level3"'), "API test GetParent restored"
    tool.key("alt+F4")
    tool.wait_exit(20)
    assert tool.read_ini()["Option"]["Font_FontSize"] == "12", "font restored and saved"
    s.note("restart restored bounds, columns, filter, options, font and the API selection")


def shift_ctrl_skips_settings(s):
    tool = s.tool_main
    before = open(tool.ini, "rb").read()
    xdotool("keydown", "shift", "ctrl")
    try:
        tool.start()
        time.sleep(0.5)
    finally:
        xdotool("keyup", "shift", "ctrl")
    assert not tool.caption().startswith("↑"), "defaults: not on top"
    move(*DEEP)
    time.sleep(0.6)
    rows = parse_tree(tool.tree())
    assert len(rows) == len(FIXTURE_TREE) and quoted_text(rows[0]["rest"]) == "Fixture Tree"
    xdotool("keydown", "shift", "ctrl")
    try:
        tool.close_by_message()
        assert tool.wait_exit(20) is not None
    finally:
        xdotool("keyup", "shift", "ctrl")
    assert open(tool.ini, "rb").read() == before, "the file was touched"
    s.note("Shift+Ctrl: defaults at start, file untouched at exit")
    s.fixture.stop()


def hostile_tool(s, fast_text=True):
    """The tool of the hostile scenarios, started again when an earlier one left it broken."""
    tool = getattr(s, "tool_hostile", None)
    if tool is None or not tool.process or not tool.process.running():
        tool = s.tool("hostile").start()
        s.tool_hostile = tool
        s.fast_text = True
    if s.fast_text != fast_text:
        right_click(grid_point(30, 1))
        menu_key("s")  # テキストの取得を高速にする(&S)
        s.fast_text = fast_text
    return tool


def hung_window(s):
    tool = hostile_tool(s, fast_text=False)  # texts are asked by message
    fixture = Fixture("--hang", "KelvoHung", title="KelvoHung")
    try:
        time.sleep(6)  # the fixture stops answering after one second
        move(40, 130)
        start = time.monotonic()
        assert wait_for(lambda: "(40,130)" in tool.caption(), 10), tool.caption()
        took = time.monotonic() - start
        rows = parse_tree(tool.tree())
        assert quoted_text(rows[0]["rest"]) == "KelvoHung" and quoted_text(rows[1]["rest"]) == ""
        move(60, 150)
        assert wait_for(lambda: "(60,150)" in tool.caption(), 10), "the tool stopped updating"
        s.note(f"hung window: capture shown after {took:.1f} s, texts empty, tool keeps updating")
    finally:
        fixture.stop()


def absurd_lengths(s):
    tool = hostile_tool(s, fast_text=False)
    fixture = Fixture("--absurd", title="Fixture Absurd")
    try:
        move(60, 150)
        time.sleep(0.8)
        rows = parse_tree(tool.tree())
        assert [r["cls"] for r in rows] == ["KelvoFixture", "KelvoAbsurd"], rows
        assert quoted_text(rows[1]["rest"]) == "", "an absurd length reads as no text"
        s.note("absurd lengths: empty text, no crash")
    finally:
        fixture.stop()


FLIP_LIST = (100, 175)  # inside the list box of the fixture's --flip window


def api_cell(rows, cls):
    """The API-test cell (the last of the line) of the first row of the class."""
    rest = next(r["rest"] for r in rows if r["cls"] == cls)
    return rest.rsplit(" ", 1)[1]


def items_changing_length(s):
    """A list box and a combo box of another program whose item 0 flips between "a" and 3,000
    characters every millisecond, so that it changes length between the tool's length and text
    messages: read for a minute with fast text off, first with an API test that reads no item,
    then with LB_GETTEXT and CB_GETLBTEXT chosen in turn. The tool stays alive, every text is
    whole, and its memory stays flat."""
    tool = s.tool("flip")
    with open(tool.ini, "w") as f:
        f.write("[Option]\r\nTextFast=0\r\nAPITestWindow=1\r\n")
    tool.start()
    fixture = Fixture("--flip", title="Fixture Flip")
    whole = {"", "a", "x" * 3000}  # empty, or the item as it was at one moment
    try:
        api = wait_for(lambda: tool.window_named("APIテスト"), 10)
        assert api, "the API-test window did not show"
        move(*FLIP_LIST)
        time.sleep(2)
        rss_start = tool.rss_kib()
        # (phase, keys in the API-test list from the test before, the class whose API cell reads
        # its item)
        phases = [("fast text off", [], None), ("LB_GETTEXT", ["Down"] * 18, "ListBox"),
                  ("CB_GETLBTEXT", ["Up"] * 4, "ComboBox")]
        for name, keys, reader in phases:
            if keys:
                tool.key(*keys, wid=api, window_class="TApp_TOOL_APITest", click_at=(300, 72))
            end = time.monotonic() + 20
            while time.monotonic() < end:
                move(FLIP_LIST[0] + random.randint(0, 280), FLIP_LIST[1] + random.randint(0, 60))
                time.sleep(0.1)
            assert tool.process.running(), f"the tool ended during {name}"
            move(*FLIP_LIST)
            rows = parse_tree(tool.tree())
            texts = {quoted_text(r["rest"]) for r in rows if r["cls"] in ("ListBox", "ComboBox")}
            assert texts <= whole, f"{name}: texts that are not whole: {[len(t) for t in texts]}"
            if reader:
                cell = api_cell(rows, reader)
                line = next(r["rest"] for r in rows if r["cls"] == reader)
                assert cell in whole, f"{name}: API-test cell of {len(cell)}: {line[-120:]!r}"
        time.sleep(1.5)
        rss_end = tool.rss_kib()
        assert tool.process.running(), "the tool ended"
        assert wait_for(lambda: "ウィンドウ情報" in tool.caption(), 5)
        s.note(f"items changing length for a minute: alive, texts whole; resident memory "
               f"{rss_start} -> {rss_end} KiB")
        assert rss_end - rss_start < 20 * 1024, "memory grew by more than 20 MiB"
    finally:
        fixture.stop()
        tool.stop()


def churn_for_a_minute(s):
    tool = hostile_tool(s)
    fixture = Fixture("--churn", title="Fixture Churn")
    try:
        move(100, 200)
        time.sleep(2)
        gui_start, rss_start = tool.gui_resources(), tool.rss_kib()
        end = time.monotonic() + 60
        while time.monotonic() < end:
            move(100 + random.randint(0, 50), 200 + random.randint(0, 50))
            time.sleep(0.25)
        time.sleep(1.5)
        gui_end, rss_end = tool.gui_resources(), tool.rss_kib()
        assert tool.process.running(), "the tool ended during the churn"
        assert wait_for(lambda: "ウィンドウ情報" in tool.caption(), 5)
        s.note(f"churn: GetGuiResources gdi/user {gui_start} -> {gui_end}; "
               f"resident memory {rss_start} -> {rss_end} KiB")
        if gui_start and gui_end:
            assert gui_end[0] <= gui_start[0] + 10 and gui_end[1] <= gui_start[1] + 10
        # Wine answers 0 for GetGuiResources: the resident memory then shows a leak instead.
        assert rss_end - rss_start < 20 * 1024, "memory grew by more than 20 MiB"
    finally:
        fixture.stop()


def stable_caption(tool, quiet=3.0, limit=40):
    """The caption once it has not changed for `quiet` seconds."""
    end = time.monotonic() + limit
    caption, since = tool.caption(), time.monotonic()
    while time.monotonic() < end:
        time.sleep(0.5)
        now = tool.caption()
        if now != caption:
            caption, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return caption
    raise AssertionError("the caption never settled")


def five_thousand_windows(s):
    tool = hostile_tool(s)
    fixture = Fixture("--many", "5000", title="Fixture Many")
    try:
        times = []
        for x in (200, 210, 220):
            move(x, 300)
            start = time.monotonic()
            assert wait_for(lambda: f"({x},300)" in tool.caption(), 60), tool.caption()
            times.append(time.monotonic() - start)
        # Keys are handled between captures: Esc pauses, and the picture then stays. A capture
        # that was running when Esc came still ends first, so the caption settles before it is
        # taken as the paused one.
        tool.key("Escape")
        caption = stable_caption(tool)
        move(240, 300)
        time.sleep(6)
        assert tool.caption() == caption, "Esc was not handled"
        tool.key("Escape")
        assert wait_for(lambda: "(240,300)" in tool.caption(), 60), "capture did not resume"
        s.note("5,000 windows: each capture shown after " +
               ", ".join(f"{t:.2f} s" for t in times) + "; Esc handled between captures")
    finally:
        fixture.stop()
        tool.stop()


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
    # Notepad opens clear of the tool, which opens at 737, 546.
    for name, value in (("iWindowPosX", 40), ("iWindowPosY", 40), ("iWindowPosDX", 560),
                        ("iWindowPosDY", 380)):
        run(["wine", "reg", "add", r"HKCU\Software\Microsoft\Notepad", "/v", name, "/t",
             "REG_DWORD", "/d", str(value), "/f"], timeout=30)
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
        shown = driver.Screen()
        s.note("frame on Notepad: " + driver.screenshot("highlight-notepad.png"))
        assert len(red_at(shown, edge_points(outer))) == 4, \
            f"edges of {outer}: {[shown.pixel(*p) for p in edge_points(outer)]}"
        inside = (outer[0] + 40, outer[1] + 60)
        assert shown.pixel(*inside) != RED, "the frame is hollow"
        # The screenshot reads each window's rectangle whole (see driver.Screen): a frame window
        # that spans the inside would show there, whatever its shape.
        assert not see_through(before, shown, second), \
            f"Notepad hidden inside the frame: {see_through(before, shown, second)}"
        time.sleep(5)
        assert not red_at(driver.Screen(), edge_points(outer)), "the frame is still there"

        # Paused, the frame follows the selection to the next row's window.
        tool.key("Down")
        moved = driver.Screen()
        assert len(red_at(moved, edge_points(second))) == 4, \
            f"edges of {second}: {[moved.pixel(*p) for p in edge_points(second)]}"
        assert not red_at(moved, [edge_points(outer)[0]]), "the frame left Notepad's caption"
        assert not see_through(before, moved, second), \
            f"the text area hidden inside the frame: {see_through(before, moved, second)}"
        s.note(f"F4 framed Notepad {outer}, gone 5 s later; Down framed {rows[1]['cls']} "
               f"{second}")
    finally:
        notepad.close()
        tool.stop()


def random_ini_at_start(s):
    tool = s.tool("random-ini")
    data = bytes(random.Random(7).randrange(256) for _ in range(4096))
    open(tool.ini, "wb").write(data)
    tool.start()
    assert not tool.caption().startswith("↑")
    tool.key("alt+F4")
    assert tool.wait_exit(20) is not None
    ini = tool.read_ini()
    assert set(ini) >= {"Bounds", "Visible", "Width", "Window", "Option", "Index"}, set(ini)
    s.note("random bytes as INI: defaults at start, a valid file at exit")


def kill_during_save(s):
    tool = s.tool("kill")
    tool.start()
    tool.key("alt+F4")
    tool.wait_exit(20)
    good = open(tool.ini, "rb").read()
    survived = 0
    for delay in (0.0, 0.02, 0.05, 0.1, 0.2, 0.3):
        tool.start()
        tool.close_by_message()
        time.sleep(delay)
        tool.process.kill(signal.SIGKILL)
        data = open(tool.ini, "rb").read()
        driver.parse_ini(tool.ini)  # raises on a cut file
        assert b"[Option]" in data and b"[Bounds]" in data, f"cut file after {delay} s"
        survived += data == good
    s.note(f"killed during save 6 times: the INI stayed whole ({survived} times the old one)")


def move_by_caption(wid, top_left, dpi):
    """Drags a window of the tool by its caption so that its top left corner comes to
    `top_left`, as a user moves it."""
    x, y, w, _ = driver.window_geometry(wid)
    grip = (x + w // 2, y + driver.scaled(10, dpi))
    driver.drag(grip, (top_left[0] + w // 2, top_left[1] + driver.scaled(10, dpi)))
    time.sleep(0.3)


def high_dpi_sizes(s):
    """The real tool over the same Notepad at 96, 144 and 192 DPI: after Space its window, its
    rows and its version dialog grow with the density. One screenshot per DPI shows the main
    window, the API-test window and the version dialog."""
    sizes = {}
    for dpi in (96, 144, 192):
        with AtDpi(dpi):
            notepad = driver.Notepad()
            tool = s.tool(f"dpi-{dpi}").start()
            try:
                move(200, 200)  # Notepad's text area
                assert wait_for(lambda: "(200,200)" in tool.caption(), 10), tool.caption()
                tool.key("space")
                time.sleep(0.5)
                rows = len(tool.tree()) + 1
                _, _, w, h = client_rect()
                pitch = (h - label_height()) / rows
                # The API-test window by the right gesture, then the version dialog over both.
                x, y = grid_point(driver.scaled(60, dpi), 1)
                right_drag((x, y), (x + driver.scaled(80, dpi), y))
                api = wait_for(lambda: tool.window_named("APIテスト"), 5)
                assert api, "no API-test window"
                # Each window is moved by its caption to a place of its own for the screenshot:
                # the API-test window below the main window, the version dialog to the right.
                move_by_caption(api, (20, client_rect()[1] + h + driver.scaled(40, dpi)), dpi)
                # The click that makes the tool active lands at the right end of its path label,
                # clear of the API-test window.
                tool.key("F1", click_at=(w - driver.scaled(20, dpi), driver.scaled(9, dpi)))
                dialog = wait_for(lambda: tool.window_named("バージョン情報"), 5)
                assert dialog, "F1 showed no version dialog"
                time.sleep(0.5)
                move_by_caption(dialog, (driver.scaled(600, dpi), 20), dpi)
                move(200, 200)  # over Notepad again: the tool shows its tree, and no hint shows
                time.sleep(1.5)
                _, _, dw, dh = driver.window_geometry(dialog)
                shot = driver.screenshot(f"dpi-{dpi}.png")
                sizes[dpi] = dict(w=w, h=h, pitch=pitch, dialog=(dw, dh), rows=rows)
                s.note(f"{dpi} DPI: main client {w}x{h}, {rows} rows of {pitch:.1f} px, "
                       f"version dialog {dw}x{dh}: {shot}")
                xdotool("key", "Escape")
                assert wait_for(lambda: not tool.window_named("バージョン情報"), 5)
                tool.key("alt+F4")
                assert tool.wait_exit(20) is not None, "Alt+F4 did not end the tool"
                assert tool.read_ini()["Bounds"]["App_TOOLKelvo_Dpi"] == str(dpi)
            finally:
                tool.stop()
                notepad.stop()
    base, high = sizes[96], sizes[192]
    assert base["rows"] == high["rows"], "the same tree at both densities"
    for name, ratio in (("width", high["w"] / base["w"]), ("height", high["h"] / base["h"]),
                        ("row height", high["pitch"] / base["pitch"]),
                        ("dialog width", high["dialog"][0] / base["dialog"][0]),
                        ("dialog height", high["dialog"][1] / base["dialog"][1])):
        s.note(f"192/96 DPI {name}: {ratio:.2f}")
        assert 1.7 <= ratio <= 2.3, f"{name} grew {ratio:.2f} times"


def main_scenario_at_192_dpi(s):
    """The main scenario once more at 192 DPI, then one scene: the window and client rectangles
    of the fixture's window in the tool's columns are physical pixels, as a per-monitor aware
    process of our own asks for them."""
    with AtDpi(192):
        first_start_live_capture_and_tree(s, "main-192")
        tool = s.tool_main
        try:
            top = parse_tree(tool.tree())[0]
            m = re.match(r' \S+ -?\d+ "Fixture Tree" \((-?\d+),(-?\d+) (\d+)x(\d+)\) '
                         r'\((\d+)x(\d+)\) \((-?\d+),(-?\d+)\) \((-?\d+),(-?\d+),(-?\d+),(-?\d+)\)',
                         top["rest"])
            assert m, top["rest"]
            v = [int(g) for g in m.groups()]
            asked = driver.window_rects("KelvoFixture", "Fixture Tree")
            left, top_, right, bottom = asked["window"]
            assert v[0:4] == [left, top_, right - left, bottom - top_], (v, asked)
            assert tuple(v[4:6]) == asked["client"], (v, asked)
            assert tuple(v[6:8]) == asked["origin"], (v, asked)
            assert tuple(v[8:12]) == asked["window"], (v, asked)
            s.note(f"at 192 DPI the fixture's window {asked['window']}, client {asked['client']} "
                   f"at {asked['origin']}: the tool shows the same physical pixels")
        finally:
            tool.stop()
            s.fixture.stop()
            s.tool_main = None


def main():
    suite = Suite()
    only = os.environ.get("KELVO_E2E_ONLY", "").split(",")
    for scenario in (first_start_live_capture_and_tree, copy_handle_cells, filters,
                     pause_and_size_fit, column_menu, gestures_and_api_window, version_dialog,
                     exit_saves_and_restart_restores, shift_ctrl_skips_settings,
                     command_line.command_line_over_the_fixture,
                     command_line.command_line_over_notepad,
                     command_line.command_line_hung_window, highlight_over_notepad,
                     hung_window,
                     absurd_lengths, items_changing_length, churn_for_a_minute, five_thousand_windows,
                     random_ini_at_start, kill_during_save, high_dpi_sizes,
                     main_scenario_at_192_dpi):
        if only == [""] or scenario.__name__ in only:
            suite.scenario(scenario)
    for attr in ("tool_main", "tool_hostile", "fixture"):
        obj = getattr(suite, attr, None)
        if obj:
            obj.stop()
    passed = sum(ok for _, ok in suite.results)
    print(f"\ne2e: {passed} of {len(suite.results)} scenarios passed", flush=True)
    return 0 if passed == len(suite.results) else 1


if __name__ == "__main__":
    sys.exit(main())
