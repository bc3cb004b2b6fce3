"""Hostile input: a window that stops answering, absurd text lengths, list items that change
length while they are read, windows created and destroyed for a minute, 5,000 windows, random
bytes as the INI file, and the tool killed while it saves. The tool stays alive, bounded and
its memory flat; its settings file stays whole."""
import random
import signal
import time

import driver
from driver import Fixture, move, wait_for
from scene import grid_point, menu_key, parse_tree, quoted_text, right_click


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

