"""The main user scenarios over the fixture: the first start and live capture, copying cells, the
filters, pause and size fit, the column menu, the gestures and the API-test window, the version
dialog, and the settings saved at exit and restored at the next start (or skipped with
Shift+Ctrl). Each starts a tool of its own from known settings over the fixture, so that one
failure does not fail the ones after it; they share the fixture."""
import re
import time

import driver
from driver import Fixture, Tool, move, wait_for, xdotool
from scene import (DEEP, FIXTURE_TREE, HIDDEN_SPOT, LISTBOX, client_rect, expect_fixture_tree,
                   fitted_row_pitch, grid_point, marked, measure_rows, menu_key, parse_tree,
                   quoted_text, right_click, right_drag, row_background, sys_colors,
                   tooltip_colour_apart)


def fixture_running(s, fresh=False):
    """The fixture's known tree, started when it is not running (or `fresh`)."""
    fixture = getattr(s, "fixture", None)
    if fixture is not None and (fresh or not fixture.process.running()):
        fixture.stop()
        fixture = None
    if fixture is None:
        s.fixture = Fixture("--tree", title="Fixture Tree")
    return s.fixture


def main_tool(s, name, ini=None):
    """A tool of the scenario's own, started from the settings given (the defaults when none)
    with the pointer on the fixture's deep button, once it shows the capture there."""
    for other in list(Tool.running):
        other.stop()
    fixture_running(s)
    tooltip_colour_apart()
    tool = s.tool(name)
    if ini is not None:
        with open(tool.ini, "wb") as f:
            f.write(ini.encode("ascii"))
    tool.start()
    s.tool_main = tool
    move(*DEEP)
    assert wait_for(lambda: "(316,276)" in tool.caption(), 30), tool.caption()
    return tool


def wait_tree(tool, predicate, what, timeout=30):
    """The copied tree's rows once the predicate holds for them; fails with the last rows."""
    last = []

    def holds():
        last[:] = parse_tree(tool.tree())
        try:
            return predicate(last)
        except (AssertionError, IndexError):
            return False

    assert wait_for(holds, timeout, step=0.3), \
        f"{what}: {[(r['cls'], r['rest'][-40:]) for r in last]}"
    return last


def first_start_live_capture_and_tree(s, name="main"):
    for other in list(Tool.running):
        other.stop()
    fixture = fixture_running(s, fresh=True)  # at the DPI of the scenario under way
    tool = s.tool(name).start()
    try:
        s.tool_main = tool
        move(*DEEP)
        assert wait_for(lambda: "(316,276)" in tool.caption(), 30), tool.caption()
        rows = parse_tree(tool.tree())
        expect_fixture_tree(rows, fast_text=True)
        assert [r["cls"] for r in marked(rows)] == ["Button"], "the button under the pointer is bold"
        assert rows[9]["indent"] == 4 and rows[9]["depth"] == 4
        s.note("the tool over the fixture: " + driver.screenshot("tool-over-fixture.png"))
        # The capture follows the pointer.
        move(*LISTBOX)
        assert wait_for(lambda: "(100,175)" in tool.caption(), 30), tool.caption()
        rows = parse_tree(tool.tree())
        assert [r["cls"] for r in marked(rows)] == ["ListBox"]
        # Fast text off: the edit's text and the list box's selection are read by message.
        right_click(grid_point(30, 1))
        menu_key("s")  # テキストの取得を高速にする(&S) in the main menu
        move(*DEEP)
        wait_tree(tool, lambda rows: expect_fixture_tree(rows, fast_text=False) or True,
                  "fast text off")
        s.note("captured the fixture tree: 11 rows, frontmost follows the pointer")
    except Exception:
        fixture.stop()
        tool.stop()
        raise


def copy_handle_cells(s):
    tool = main_tool(s, "copy")
    rows = parse_tree(tool.tree())
    handle_cell = re.match(r" (\S+) (-?\d+) ", rows[0]["rest"])
    hex_text, dec_text = handle_cell.group(1), handle_cell.group(2)
    tool.key("Escape")  # pause, so the selection stays on the same row
    tool.key("ctrl+Home", "Right")  # the handle cell of the first row
    driver.clear_clipboard()
    tool.key("ctrl+c")
    assert wait_for(lambda: driver.clipboard() == dec_text, 30), \
        f"Ctrl+C gave {driver.clipboard()!r}"
    tool.key("shift+ctrl+c")
    assert wait_for(lambda: driver.clipboard() == hex_text, 30), driver.clipboard()
    tool.key("Escape")
    s.note(f"Ctrl+C gave {dec_text}, Shift+Ctrl+C gave {hex_text}")


def filters(s):
    tool = main_tool(s, "filters")
    right_click(grid_point(30, 1))
    menu_key("i")  # マウス下にあるウィンドウのみ(&I)
    move(*DEEP)
    wait_tree(tool, lambda rows: [r["cls"] for r in rows] == ["KelvoFixture"] * 4 + ["Button"],
              "under the pointer")
    move(*HIDDEN_SPOT)
    wait_tree(tool, lambda rows: [quoted_text(r["rest"]) for r in rows] ==
              ["Fixture Tree", "Hidden"], "under the pointer over the hidden child")
    right_click(grid_point(30, 1))
    menu_key("v")  # 可視ウィンドウのみ(&V)
    move(*HIDDEN_SPOT)
    wait_tree(tool, lambda rows: [quoted_text(r["rest"]) for r in rows] == ["Fixture Tree"],
              "visible only")
    # A left gesture chooses all windows again.
    x, y = grid_point(120, 1)
    right_drag((x, y), (x - 80, y))
    move(*DEEP)
    wait_tree(tool, lambda rows: len(rows) == len(FIXTURE_TREE), "all windows")
    s.note("filters: under the pointer 5 rows, visible only 1 over the hidden child, all 11")


def settled_geometry(wid, want=None, timeout=90):
    """The window's geometry once two looks agree (and it satisfies `want`, when given)."""
    looks = []

    def settled():
        looks.append(driver.window_geometry(wid))
        return len(looks) >= 2 and looks[-1] == looks[-2] and (want is None or want(looks[-1]))

    assert wait_for(settled, timeout, step=0.3), f"the window never settled: {looks[-3:]}"
    return looks[-1]


def pause_and_size_fit(s):
    tool = main_tool(s, "pause")
    tool.key("Escape")
    caption = tool.caption()
    move(*LISTBOX)
    time.sleep(1.5)  # the capture would have followed the pointer well within this
    assert tool.caption() == caption, "paused: the caption stays"
    assert [r["cls"] for r in marked(parse_tree(tool.tree()))] == ["Button"]
    tool.key("Escape")
    assert wait_for(lambda: "(100,175)" in tool.caption(), 30)
    # Space fits the window to its rows and columns, and a second Space changes nothing.
    wid = tool.main_window()
    xdotool("windowsize", wid, 1100, 700)
    settled_geometry(wid, lambda g: g[2:] == (1100, 700))
    tool.key("space")
    fitted = settled_geometry(wid, lambda g: g[3] < 700)
    tool.key("space")
    assert settled_geometry(wid)[2:] == fitted[2:]
    measure_rows(tool)
    s.note(f"pause holds the picture; size fit gives {fitted[2]}x{fitted[3]}")


def column_menu(s):
    tool = main_tool(s, "columns")
    right_click(grid_point(30, 0))  # the header row: the column menu
    menu_key("t")  # テキスト(&T)
    move(*DEEP)
    wait_tree(tool, lambda rows: all(quoted_text(r["rest"]) is None for r in rows),
              "text column hidden")
    right_click(grid_point(30, 0))
    menu_key("t")
    move(*DEEP)
    wait_tree(tool, lambda rows: quoted_text(rows[0]["rest"]) == "Fixture Tree",
              "text column shown")
    s.note("column menu hid and showed the text column")


def gestures_and_api_window(s):
    tool = main_tool(s, "gestures")
    x, y = grid_point(120, 3)
    right_drag((x, y), (x + 80, y))  # right: the API-test window
    api = wait_for(lambda: tool.window_named("APIテスト"), 30)
    assert api, "the API-test window did not show"
    # Choose GetParent (the seventh test) with the keyboard in its test list.
    # A click on its declaration label makes the window active, with the focus in the list.
    tool.key(*(["Down"] * 6), wid=api, window_class="TApp_TOOL_APITest", click_at=(300, 72))
    move(*DEEP)
    rows = wait_tree(tool, lambda rows: re.search(r' 0x[0-9A-F]{8} -?\d+ KelvoFixture "Level3"$',
                                                  rows[9]["rest"]), "API test GetParent")
    deep = rows[9]["rest"]
    s.note("API test GetParent fills the column: " + deep.split(" 0x")[-1])

    x, y = grid_point(120, 3)
    right_drag((x, y), (x, y - 40))  # up: stay on top
    assert wait_for(lambda: tool.caption().startswith("↑"), 3), tool.caption()
    # Down pauses: the rows turn to the tooltip colours; down again resumes.
    colors = sys_colors()
    assert row_background(2) == colors["window"], row_background(2)
    right_drag((x, y), (x, y + 40))  # down: pause
    assert wait_for(lambda: row_background(2) == colors["infobk"], 30), \
        f"paused rows in {row_background(2)}, not the tooltip colour {colors['infobk']}"
    right_drag((x, y), (x, y + 40))  # down again: resume
    assert wait_for(lambda: row_background(2) == colors["window"], 30), "not resumed"
    move(*LISTBOX)
    assert wait_for(lambda: "(100,175)" in tool.caption(), 30), "the capture did not resume"
    # What the gestures and the keys chose is what the tool saves at exit.
    tool.key("alt+F4")
    assert tool.wait_exit(30) is not None, "Alt+F4 did not end the tool"
    ini = tool.read_ini()
    assert ini["Option"]["StayOnTop"] == "1" and ini["Option"]["APITestWindow"] == "1", ini
    assert ini["Index"]["APIIndex"] == "6", ini["Index"]
    s.note("gestures: right API window, up stay on top, down pause (left in the filter "
           "scenario), all saved at exit")


def version_dialog(s):
    tool = main_tool(s, "version")
    tool.key("F1")
    dialog = wait_for(lambda: tool.window_named("バージョン情報"), 30)
    assert dialog, "F1 showed no version dialog"
    time.sleep(0.5)  # painted, for the screenshot only
    s.note("version dialog: " + driver.screenshot("version-dialog.png"))
    xdotool("key", "Escape")  # the modal dialog has the keyboard
    assert wait_for(lambda: not tool.window_named("バージョン情報"), 30), "Esc did not close it"


# The settings the gestures and the first start leave behind, as the exit scenario starts.
AFTER_GESTURES = ("[Visible]\r\nAPITest=1\r\n[Option]\r\nStayOnTop=1\r\nAPITestWindow=1\r\n"
                  "TextFast=0\r\n[Index]\r\nAPIIndex=6\r\nParamIndex=0\r\n")


def exit_saves_and_restart_restores(s):
    tool = main_tool(s, "exit", ini=AFTER_GESTURES)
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
    pitch_9pt = fitted_row_pitch(tool)
    before = client_rect()  # the fit changed the height
    tool.key("alt+F4")
    assert tool.wait_exit(20) is not None, "Alt+F4 did not end the tool"
    ini = tool.read_ini()
    assert ini["Visible"]["Text"] == "0" and ini["Visible"]["APITest"] == "1"
    assert ini["Window"]["InRectWindow"] == "1" and ini["Window"]["AllWindow"] == "0"
    assert ini["Option"]["StayOnTop"] == "1" and ini["Option"]["TextFast"] == "0"
    assert ini["Option"]["APITestWindow"] == "1"
    assert ini["Index"]["APIIndex"] == "6", ini["Index"]
    # A font stored in the file is read at start: the rows grow with it, and the tool writes it
    # back at exit. "yes" for StayOnTop, which the tool writes as "1", shows that the file at
    # the end is the tool's.
    assert ini["Option"]["Font_FontSize"] == "9", ini["Option"]
    text = open(tool.ini, "rb").read().decode("cp932")
    text = text.replace("Font_FontSize=9\r\n", "Font_FontSize=12\r\n")
    text = text.replace("StayOnTop=1\r\n", "StayOnTop=yes\r\n")
    open(tool.ini, "wb").write(text.encode("cp932"))
    edited = tool.read_ini()["Option"]
    assert (edited["Font_FontSize"], edited["StayOnTop"]) == ("12", "yes"), edited

    tool.start()
    after = client_rect()
    assert after[0:2] == before[0:2] and after[3] == before[3], f"{after} != {before}"
    assert tool.caption().startswith("↑"), "stay on top restored"
    assert tool.window_named("APIテスト"), "the API-test window is shown again"
    move(*DEEP)
    rows = wait_tree(tool, lambda rows: len(rows) == 5, "filter under the pointer restored")
    assert all(quoted_text(r["rest"]) is None for r in rows), "text column still hidden"
    assert rows[-1]["rest"].endswith('KelvoFixture "Level3"'), "API test GetParent restored"
    pitch = fitted_row_pitch(tool)
    assert pitch > pitch_9pt, f"rows of {pitch} px at 12 pt, {pitch_9pt} px at 9 pt"
    tool.key("alt+F4")
    assert tool.wait_exit(20) is not None, "Alt+F4 did not end the tool"
    saved = tool.read_ini()["Option"]
    assert saved["StayOnTop"] == "1", "the file was not written at exit"
    assert saved["Font_FontSize"] == "12", "font restored and saved"
    s.note("restart restored bounds, columns, filter, options, font (rows of "
           f"{pitch_9pt} -> {pitch} px) and the API selection")


def shift_ctrl_skips_settings(s):
    for other in list(Tool.running):
        other.stop()
    fixture_running(s)
    tool = s.tool("shift-ctrl")
    with open(tool.ini, "wb") as f:
        f.write((AFTER_GESTURES + "[Window]\r\nInRectWindow=1\r\nAllWindow=0\r\n").encode())
    before = open(tool.ini, "rb").read()
    xdotool("keydown", "shift", "ctrl")
    try:
        tool.start()
    finally:
        xdotool("keyup", "shift", "ctrl")
    s.tool_main = tool
    assert not tool.caption().startswith("↑"), "defaults: not on top"
    assert not tool.window_named("APIテスト"), "defaults: no API-test window"
    move(*DEEP)
    rows = wait_tree(tool, lambda rows: len(rows) == len(FIXTURE_TREE), "defaults: all windows")
    assert quoted_text(rows[0]["rest"]) == "Fixture Tree"
    xdotool("keydown", "shift", "ctrl")
    try:
        tool.close_by_message()
        assert tool.wait_exit(30) is not None
    finally:
        xdotool("keyup", "shift", "ctrl")
    assert open(tool.ini, "rb").read() == before, "the file was touched"
    s.note("Shift+Ctrl: defaults at start, file untouched at exit")
    s.fixture.stop()


def error_dialog_shown():
    """Whether the program's message dialog (class TMessageForm) shows, as seen inside Wine."""
    out = driver.run(["wine", driver.FIXTURE_EXE, "--client-rect", "TMessageForm"], timeout=30)
    return len(out.split()) == 4


def dismiss_error_dialog(tool, command):
    """Waits for the error dialog that `command` opened and closes it with Enter, as a user
    does; the tool must still run, its main window there."""
    assert wait_for(error_dialog_shown, 30), f"{command} showed no error dialog"
    s_shot = driver.screenshot(f"clipboard-held-{command.replace('+', '-')}.png")
    xdotool("key", "Return")  # the modal dialog has the keyboard; OK is its default button
    assert wait_for(lambda: not error_dialog_shown(), 30), "Enter did not close the dialog"
    assert tool.process.running() and tool.main_window(), f"the tool ended after {command}"
    return s_shot


def held_clipboard(s):
    """Another program holds the clipboard open: Ctrl+C and F2 each say that the clipboard
    cannot be opened, in the error dialog, and the tool keeps running; the clipboard keeps what
    it held. Once the clipboard is free, F2 copies the tree."""
    tool = main_tool(s, "clipboard")
    holder = Fixture("--hold-clipboard", "40", title="Clipboard Holder")
    try:
        assert wait_for(lambda: "held" in open(holder.process.log.name).read(), 30), \
            "the fixture did not hold the clipboard"
        tool.key("ctrl+c")
        shot = dismiss_error_dialog(tool, "ctrl+c")
        tool.key("F2")
        dismiss_error_dialog(tool, "F2")
        assert holder.process.running(), "the clipboard was freed before the copies were tried"
        # The tool goes on capturing.
        move(*LISTBOX)
        assert wait_for(lambda: "(100,175)" in tool.caption(), 30), tool.caption()
        assert holder.process.wait(60) == 0, "the fixture did not free the clipboard"
        assert "released" in open(holder.process.log.name).read()
        assert driver.clipboard() == "before the hold", \
            f"the failed copies changed the clipboard: {driver.clipboard()!r}"
    finally:
        holder.stop()
    move(*DEEP)
    rows = parse_tree(tool.tree())
    expect_fixture_tree(rows, fast_text=True)
    s.note(f"clipboard held: two error dialogs ({shot}), the tool ran on, the clipboard kept its "
           f"text; freed, F2 copied {len(rows)} rows")
