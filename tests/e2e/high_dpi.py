"""The tool started at 96, 144 and 192 DPI: its windows and rows grow with the density; at 192 DPI
the main scenario runs again, and the rectangles it shows are physical pixels."""
import re
import time

import driver
from driver import move, wait_for, xdotool
from scene import AtDpi, client_rect, grid_point, label_height, parse_tree, right_drag
from user_scenarios import first_start_live_capture_and_tree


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
                assert wait_for(lambda: "(200,200)" in tool.caption(), 30), tool.caption()
                tool.key("space")
                time.sleep(0.5)
                rows = len(tool.tree()) + 1
                _, _, w, h = client_rect()
                pitch = (h - label_height()) / rows
                # The API-test window by the right gesture, then the version dialog over both.
                x, y = grid_point(driver.scaled(60, dpi), 1)
                right_drag((x, y), (x + driver.scaled(80, dpi), y))
                api = wait_for(lambda: tool.window_named("APIテスト"), 30)
                assert api, "no API-test window"
                # Each window is moved by its caption to a place of its own for the screenshot:
                # the API-test window below the main window, the version dialog to the right.
                move_by_caption(api, (20, client_rect()[1] + h + driver.scaled(40, dpi)), dpi)
                # The click that makes the tool active lands at the right end of its path label,
                # clear of the API-test window.
                tool.key("F1", click_at=(w - driver.scaled(20, dpi), driver.scaled(9, dpi)))
                dialog = wait_for(lambda: tool.window_named("バージョン情報"), 30)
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
                assert wait_for(lambda: not tool.window_named("バージョン情報"), 30)
                tool.key("alt+F4")
                assert tool.wait_exit(20) is not None, "Alt+F4 did not end the tool"
                assert tool.read_ini()["Bounds"]["App_TOOLKelvo_Dpi"] == str(dpi)
            finally:
                tool.stop()
                notepad.stop()
    base = sizes[96]
    for dpi in (144, 192):
        high, scale = sizes[dpi], dpi / 96
        assert base["rows"] == high["rows"], f"the same tree at 96 and {dpi} DPI"
        for name, ratio in (("width", high["w"] / base["w"]), ("height", high["h"] / base["h"]),
                            ("row height", high["pitch"] / base["pitch"]),
                            ("dialog width", high["dialog"][0] / base["dialog"][0]),
                            ("dialog height", high["dialog"][1] / base["dialog"][1])):
            s.note(f"{dpi}/96 DPI {name}: {ratio:.2f}")
            # Fonts come in whole pixels, so the rows and what is measured in them grow by
            # about the scale, not exactly.
            assert 0.85 * scale <= ratio <= 1.15 * scale, f"{name} grew {ratio:.2f} times at {dpi}"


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

