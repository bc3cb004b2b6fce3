"""Messages that arrive while the tool's capture waits for another program's answer: the fixture
makes the tool close, pause, change its DPI or hear of the end of the session from inside its
first text query. The tool carries on or ends cleanly, with exit code 0 and its settings saved."""
import time

from driver import Fixture, move, wait_for, window_geometry
from scene import row_background, tooltip_colour_apart

# The fixture's child, whose text the tool asks for by message (fast text off).
OVER_CHILD = (80, 170)
ELSEWHERE = (900, 700)


def sent(fixture, action):
    return fixture.window(f"Fixture Reenter sent {action}")


def slow_text_tool(s, name):
    tool = s.tool(name)
    with open(tool.ini, "wb") as f:
        f.write(b"[Option]\r\nTextFast=0\r\nStayOnTop=0\r\n")
    move(*ELSEWHERE)
    return tool.start()


def assert_closes_cleanly(tool, action):
    tool.close_by_message()
    code = tool.wait_exit(30)
    assert code == 0, f"{action}: exit code {code}"
    ini = tool.read_ini()
    assert ini.get("Option", {}).get("TextFast") == "0", f"{action}: settings lost: {ini}"
    assert "App_TOOLKelvo_Left" in ini.get("Bounds", {}), f"{action}: bounds not saved: {ini}"


def messages_inside_a_capture(s):
    for action in ("close", "pause", "dpi", "endsession"):
        # Paused rows take the tooltip colour: told apart from the window colour only where
        # the two differ, which must be so before the tool starts.
        colors = tooltip_colour_apart() if action == "pause" else None
        tool = slow_text_tool(s, f"reenter-{action}")
        fixture = Fixture("--reenter", action, title="Fixture Reenter")
        try:
            width_before = window_geometry(tool.main_window())[2]
            move(*OVER_CHILD)
            assert wait_for(lambda: sent(fixture, action), 30), f"{action}: never asked"
            if action == "close":
                code = tool.wait_exit(30)
                assert code == 0, f"close inside a capture: exit code {code}"
                ini = tool.read_ini()
                assert ini.get("Option", {}).get("TextFast") == "0", ini
                assert "App_TOOLKelvo_Left" in ini.get("Bounds", {}), ini
                s.note("close inside a capture: the tool ended after it, exit 0, settings saved")
                continue
            assert tool.process.running(), f"{action}: the tool ended"
            if action == "pause":
                # Paused: the rows turn to the tooltip colour (the child's row: the first row
                # is the selected one), and the caption no longer follows the pointer.
                assert wait_for(lambda: row_background(2) == colors["infobk"], 10), \
                    f"not paused: rows in {row_background(2)}, not {colors['infobk']}"
                move(*ELSEWHERE)
                time.sleep(2)
                assert f"({ELSEWHERE[0]},{ELSEWHERE[1]})" not in tool.caption(), tool.caption()
            elif action == "dpi":
                # The new DPI is applied after the capture: the window takes the suggested size.
                grown = wait_for(
                    lambda: window_geometry(tool.main_window())[2] >= width_before * 1.3, 10)
                assert grown, f"the DPI change was lost: width {width_before} -> " \
                              f"{window_geometry(tool.main_window())[2]}"
            elif action == "endsession":
                assert wait_for(lambda: "App_TOOLKelvo_Left" in
                                tool.read_ini().get("Bounds", {}), 10), "no save at session end"
            assert tool.process.running(), f"{action}: the tool ended"
            assert_closes_cleanly(tool, action)
            s.note(f"{action} inside a capture: the tool carried on, then exit 0, settings saved")
        finally:
            fixture.stop()
            tool.stop()
