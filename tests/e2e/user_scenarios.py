"""The main user scenarios over the fixture: the first start and live capture, copying cells, the
filters, pause and size fit, the column menu, the gestures and the API-test window, the version
dialog, and the settings saved at exit and restored at the next start (or skipped with
Shift+Ctrl). They run in this order on one tool, each going on from where the one before left
it."""
import re
import time

import driver
from driver import Fixture, move, wait_for, xdotool
from scene import (DEEP, FIXTURE_TREE, HIDDEN_SPOT, LISTBOX, client_rect, expect_fixture_tree,
                   grid_point, marked, measure_rows, menu_key, parse_tree, quoted_text,
                   right_click, right_drag)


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

