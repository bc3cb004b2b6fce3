"""Hostile input: a window that stops answering, absurd text lengths, list items that change
length while they are read, windows created and destroyed for a minute, 5,000 windows, a hundred windows of the
longest text, random
bytes as the INI file, and the tool killed while it saves. The tool stays alive, bounded and
its memory flat; its settings file stays whole."""
import json
import os
import random
import signal
import time

import driver
from driver import Fixture, move, wait_for
from scene import (DEEP, SLOW_TEXTS, grid_point, menu_key, parse_tree, quoted_text,
                   right_click)


def expect_slow_text(tool, fast_text=False):
    """Fast text is off (or on) in the tool as it stands: the fixture's edit control holds a text
    that only a message can read, and the tool shows it only with fast text off. An empty text,
    which the hostile scenarios expect of their windows, is also what fast text on gives."""
    fixture = Fixture("--tree", title="Fixture Tree")
    try:
        move(*DEEP)
        assert wait_for(lambda: "(316,276)" in tool.caption(), 30), tool.caption()
        rows = parse_tree(tool.tree())
        edit = quoted_text(rows[4]["rest"]) if len(rows) > 4 else None
        want = "" if fast_text else SLOW_TEXTS[4]
        assert edit == want, f"the edit shows {edit!r}: fast text is not {'on' if fast_text else 'off'}"
    finally:
        fixture.stop()


def hostile_tool(s, fast_text=True):
    """The tool of the hostile scenarios, started again when an earlier one left it broken. With
    fast text off, that it is off is read from the tool before the scenario goes on."""
    tool = getattr(s, "tool_hostile", None)
    if tool is None or not tool.process or not tool.process.running():
        tool = s.tool("hostile").start()
        s.tool_hostile = tool
        s.fast_text = True
    if s.fast_text != fast_text:
        right_click(grid_point(30, 1))
        menu_key("s")  # テキストの取得を高速にする(&S)
        s.fast_text = fast_text
        if not fast_text:
            expect_slow_text(tool)
    return tool


def hung_window(s):
    tool = hostile_tool(s, fast_text=False)  # texts are asked by message
    fixture = Fixture("--hang", "KelvoHung", title="KelvoHung")
    try:
        # The fixture stops answering after one second; the system calls it hung a few later.
        assert wait_for(lambda: driver.is_hung("KelvoFixture", "KelvoHung"), 60, step=0.5), \
            "the fixture never counted as hung"
        move(40, 130)
        start = time.monotonic()
        assert wait_for(lambda: "(40,130)" in tool.caption(), 10), tool.caption()
        took = time.monotonic() - start
        rows = parse_tree(tool.tree())
        # The child answers "answered by message" while its thread runs (fixture_hang.h).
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
    expect_slow_text(tool)  # the INI's TextFast=0 took effect
    fixture = Fixture("--flip", title="Fixture Flip")
    whole = {"", "a", "x" * 3000}  # empty, or the item as it was at one moment
    try:
        api = wait_for(lambda: tool.window_named("APIテスト"), 30)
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
    """Windows created and destroyed every 10 ms under a pointer that moves for a minute: every
    move is a capture of a new set of windows. The tool's GDI objects, user objects and memory
    per capture stay flat, so that one object leaked per capture would show."""
    tool = hostile_tool(s)
    fixture = Fixture("--churn", title="Fixture Churn")
    try:
        move(100, 200)
        assert wait_for(lambda: "(100,200)" in tool.caption(), 30), tool.caption()
        time.sleep(2)
        gui_start, rss_start = tool.gui_objects(), tool.rss_kib()
        captures, last = 0, (100, 200)
        end = time.monotonic() + 60
        while time.monotonic() < end:
            at = last
            while at == last:
                at = (100 + random.randint(0, 50), 200 + random.randint(0, 50))
            move(*at)
            # Counted once the caption shows the point: each one is a capture of its own.
            if wait_for(lambda: f"({at[0]},{at[1]})" in tool.caption(), 10, step=0.05):
                captures += 1
            last = at
        time.sleep(1.5)
        gui_end, rss_end = tool.gui_objects(), tool.rss_kib()
        assert tool.process.running(), "the tool ended during the churn"
        assert captures >= 20, f"only {captures} captures in a minute"
        gdi_per, user_per = ((gui_end[i] - gui_start[i]) / captures for i in (0, 1))
        rss_per = (rss_end - rss_start) / captures
        s.note(f"churn: {captures} captures; GDI objects {gui_start[0]} -> {gui_end[0]}, user "
               f"objects {gui_start[1]} -> {gui_end[1]} ({gui_end[2]}); resident memory "
               f"{rss_start} -> {rss_end} KiB ({rss_per:.1f} KiB per capture)")
        # One object leaked per capture would add `captures` objects.
        assert gdi_per < 0.2 and user_per < 0.2, \
            f"GDI {gdi_per:.2f}, user {user_per:.2f} objects more per capture"
        assert rss_end - rss_start < 20 * 1024, "memory grew by more than 20 MiB"
        # A clean build grows 1 to 2 KiB a capture under Wine (its caches and the heap settling);
        # 16 KiB leaked a capture showed as 19.
        assert rss_per < 6, f"memory grew {rss_per:.1f} KiB per capture"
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
        # F2 copies the whole tree: the top window and its 5,000 descendants. Read inside Wine,
        # as so large a text does not reach X programs.
        _, sequence = driver.clipboard_lines()
        tool.key("F2")
        copied = wait_for(lambda: (lambda c: c if c[1] != sequence else None)(
            driver.clipboard_lines()), 60, step=1)
        assert copied, "F2 copied nothing"
        assert copied[0] == 5001, f"{copied[0]} rows captured"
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
        s.note("5,000 windows: 5,001 rows copied; each capture shown after " +
               ", ".join(f"{t:.2f} s" for t in times) + "; Esc handled between captures")
    finally:
        fixture.stop()
        tool.stop()


CUT_MARK = "…(省略)"  # the end of a text cut by the capture's text budget
LONG_WINDOWS = 100  # each with a text of 1,048,576 characters: 200 MiB of UTF-16 in all


def long_texts_over_many_windows(s):
    """A hundred windows that each answer with the longest text the tool reads (200 MiB of text):
    one capture keeps 16 Mi characters (32 MiB), so the tool's resident memory stays under
    260 MiB over 10 s of captures (about 200 MiB under Wine; without the budget it passed
    750 MiB and grew), and the command line shows the first 16 texts whole and the rest cut
    with the mark."""
    from command_line import CommandLine
    tool = hostile_tool(s)
    fixture = Fixture("--long-texts", str(LONG_WINDOWS), title="Fixture Long")
    try:
        peak = 0
        for x in (60, 70, 80):
            move(x, 390)
            assert wait_for(lambda: f"({x},390)" in tool.caption(), 120), tool.caption()
            peak = max(peak, tool.rss_kib())
        samples = []
        for _ in range(20):  # captures at rest
            time.sleep(0.5)
            samples.append(tool.rss_kib() // 1024)
        peak = max([peak] + [m * 1024 for m in samples])
        assert tool.process.running(), "the tool ended"
        assert peak < 260 * 1024, f"resident memory {peak} KiB over 100 long texts"

        cli = CommandLine(os.path.join(s.root, "long"))
        code, out, err, _ = cli.dump("--tree", "--title", "Fixture Long", "--filter", "all",
                                     "--format", "json", timeout=120)
        assert code == 0, (code, err)
        texts = [r["text"] for r in json.loads(out.decode("utf-8"))["rows"][1:]]
        assert len(texts) == LONG_WINDOWS, len(texts)
        whole = [t for t in texts if len(t) == 1 << 20]
        cut = [t for t in texts if t.endswith(CUT_MARK)]
        assert len(whole) + len(cut) == LONG_WINDOWS, [len(t) for t in texts]
        assert len(whole) == 16 and texts[:16] == whole, len(whole)  # 16 Mi characters a capture
        assert sum(len(t) for t in texts) <= (16 << 20) + LONG_WINDOWS * len(CUT_MARK)
        s.note(f"long texts: resident at most {peak // 1024} MiB over {LONG_WINDOWS} windows of "
               f"1 Mi characters; {len(whole)} whole, {len(cut)} cut with the mark")
    finally:
        fixture.stop()


BOOLEANS = {"Visible": ["Handle", "Text", "WindowSize", "ClientSize", "ClientOrigin", "Rect",
                        "Control-ID", "Unicode", "Visible", "Enabled", "APITest"],
            "Window": ["InRectWindow", "VisibleWindow", "AllWindow"],
            "Option": ["StayOnTop", "APITestWindow", "TextFast"]}
NUMBERS = {"Bounds": ["App_TOOLKelvo_Left", "App_TOOLKelvo_Top", "App_TOOLKelvo_Right",
                      "App_TOOLKelvo_Bottom", "App_TOOLKelvo_Dpi", "MemoHeight"],
           "Width": ["Class", "Handle", "Text"],
           "Option": ["Font_FontSize", "Font_FontCharset", "Font_FontColor"],
           "Index": ["APIIndex", "ParamIndex"]}


def junk(rng, n):
    """Printable ASCII and line breaks: noise that still reads as a text file (control bytes or
    bytes that no code page decodes make the file unreadable, which the tool keeps aside as
    Kelvo.ini.bak and starts on defaults: storage/ini_unreadable_test.cpp covers that)."""
    return bytes(rng.choice(b"\r\n" + bytes(range(0x20, 0x7F))) for _ in range(n))


def random_ini(rng):
    """Noise, and among it the tool's sections and keys with random values: numbers far out of
    range, words, stray characters. Also the keys whose value is a plain number out of the
    README's ranges, which the tool must bring back into them."""
    out = bytearray(junk(rng, 512))
    out_of_range = set()
    sections = {}  # one section of each name: [Option] holds Booleans and numbers
    for section, keys in list(BOOLEANS.items()) + list(NUMBERS.items()):
        sections.setdefault(section, []).extend(keys)
    for section, keys in sections.items():
        out += f"\r\n[{section}]\r\n".encode()
        for key in keys:
            # Out of range and 32 bits (which the tool must clamp), beyond 32 bits (which it
            # reads as no number), or small.
            number = rng.choice([rng.randint(-2**31, -1), rng.randint(100000, 2**31 - 1),
                                 rng.randint(2**31, 2**40), rng.randint(-5, 5)])
            value = rng.choice([str(number)] * 3 + ["", "yes", "maybe", "0x7FFFFFFF"])
            if value == str(number) and (-2**31 <= number < 0 or 100000 <= number < 2**31):
                out_of_range.add((section, key))
            if rng.random() < 0.3:  # stray characters: then the value is no number at all
                value += junk(rng, rng.randint(1, 3)).replace(b"\r", b"#").replace(
                    b"\n", b"#").decode()
                out_of_range.discard((section, key))
            out += key.encode() + b"=" + value.encode() + b"\r\n"
        out += junk(rng, rng.randint(0, 64))
    out += b"\r\n[Option]\r\nFont_FontName=" + junk(rng, 80).replace(b"\r", b"#").replace(
        b"\n", b"#")
    return bytes(out), out_of_range


def random_ini_at_start(s):
    """The tool starts from noise that holds its sections and keys with random values, three
    times: it reads the file (no .bak), comes up with usable values, and the file it writes at
    exit holds only values in the README's ranges, also for the keys given plain numbers out of
    them."""
    # The range checks below must meet numbers out of range, not only defaults.
    asked = set()
    for seed in (1, 5, 22):
        tool = s.tool(f"random-ini-{seed}")
        data, out_of_range = random_ini(random.Random(seed))
        asked |= out_of_range
        open(tool.ini, "wb").write(data)
        tool.start()
        tool.key("alt+F4")
        assert tool.wait_exit(30) is not None, f"seed {seed}: Alt+F4 did not end the tool"
        assert not os.path.exists(tool.ini + ".bak"), \
            f"seed {seed}: the file was not read (kept as .bak): the checks below would see defaults"
        ini = tool.read_ini()
        for section, keys in BOOLEANS.items():
            for key in keys:
                assert ini[section][key] in ("0", "1"), (seed, section, key, ini[section][key])
        option, bounds, index = ini["Option"], ini["Bounds"], ini["Index"]
        assert 6 <= int(option["Font_FontSize"]) <= 72, (seed, option["Font_FontSize"])
        assert 0 <= int(option["Font_FontCharset"]) <= 255, (seed, option["Font_FontCharset"])
        assert 1 <= len(option["Font_FontName"]) <= 31, (seed, option["Font_FontName"])
        assert 48 <= int(bounds["App_TOOLKelvo_Dpi"]) <= 960, (seed, bounds)
        width = int(bounds["App_TOOLKelvo_Right"]) - int(bounds["App_TOOLKelvo_Left"])
        height = int(bounds["App_TOOLKelvo_Bottom"]) - int(bounds["App_TOOLKelvo_Top"])
        assert 0 < width <= 2560 * 2 and 0 < height <= 1600 * 2, (seed, bounds)
        # The tool's own keys (noise lines of the form key=value are kept as the user's).
        widths = {k: v for k, v in ini["Width"].items() if k in ["Class"] + BOOLEANS["Visible"]}
        assert len(widths) == 12 and all(int(v) >= 10 for v in widths.values()), (seed, widths)
        assert int(index["APIIndex"]) in range(29) and int(index["ParamIndex"]) >= 0, (seed, index)
    for key in (("Option", "Font_FontSize"), ("Bounds", "App_TOOLKelvo_Dpi"), ("Width", "Class"),
                ("Index", "APIIndex")):
        assert key in asked, f"no seed gave {key} a number out of range"
    s.note("noise with random keys as INI, 3 seeds: the tool started each time and wrote "
           f"only values in range ({len(asked)} keys given plain numbers out of range)")


def saving(folder):
    """True while the tool's temporary file of a save is in the folder."""
    return any(n.startswith("~kelvo") and n.endswith(".tmp") for n in os.listdir(folder))


def kill_during_save(s):
    """The tool killed at moments around its save at exit: each kill must reach a running tool,
    and the settings file left behind is either the old one or a new one, whole. Each window
    saves its own keys with a replace of its own (the main window first, then the API-test,
    properties and messages windows), so a whole new file holds at least every key of the main
    window's save and no key a full save does not write. The old file spells a Boolean as "no",
    which the tool writes back as "0", so the two can be told apart.
    Most kills land as soon as the save's temporary file appears; two land at once after the
    close was sent, before the tool has handled it."""
    tool = s.tool("kill")
    old = b"[Option]\r\nStayOnTop=no\r\n"
    open(tool.ini, "wb").write(old)
    tool.start()
    tool.close_by_message()
    assert tool.wait_exit(30) is not None, "WM_CLOSE did not end the tool"
    new = open(tool.ini, "rb").read()
    assert b"StayOnTop=0" in new and b"[Bounds]" in new, new
    keys = {(section, key) for section, values in driver.parse_ini(tool.ini).items()
            for key in values}

    main_keys = {(section, key) for section, key in keys
                 if section in ("Visible", "Width", "Window", "Option") or
                 key.startswith("App_TOOLKelvo_")}
    assert ("Option", "StayOnTop") in main_keys and len(main_keys) < len(keys), main_keys

    def whole(ini):
        got = {(section, key) for section, values in ini.items() for key in values}
        return main_keys <= got <= keys and ini["Option"]["StayOnTop"] == "0"

    outcomes = {"old": 0, "new": 0}
    during = cut = 0
    missed = 0
    for moment in ("temp",) * 5 + ("at once",) * 2:
        for name in os.listdir(tool.folder):  # what an earlier kill left of its save
            if name.endswith(".tmp"):
                os.remove(os.path.join(tool.folder, name))
                cut += 1
        open(tool.ini, "wb").write(old)
        tool.start()
        pid = tool.process.unix_pid()
        closing = tool.start_close_by_message()
        try:
            if moment == "temp":
                # The save's temporary file, looked for as fast as Python can, and the kill
                # right after it was seen. A save can still slip by between two looks.
                end = time.monotonic() + 40
                while not saving(tool.folder) and time.monotonic() < end and \
                        tool.process.running():
                    pass
            hit = saving(tool.folder)
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            # `timeout` passes the death by SIGKILL of a running program on: it raises the
            # same signal or ends with 128 + 9. A tool that had ended by itself gives 0.
            code = tool.process.wait(15)
        finally:
            closing.wait(40)
            tool.stop()
        killed = code in (-signal.SIGKILL, 128 + signal.SIGKILL)
        data = open(tool.ini, "rb").read()
        # A save that got through may hold other values (the window's fitted width), never
        # other keys.
        assert data == old or whole(driver.parse_ini(tool.ini)), \
            f"a cut or mixed file after a kill {moment}: {data!r}"
        if moment == "temp" and not killed and not hit:
            missed += 1
            assert data != old, "a tool that ended by itself did not write its file"
            continue
        assert killed, f"the kill {moment} found no running tool (exit code {code})"
        during += hit
        outcomes["old" if data == old else "new"] += 1
    s.note(f"killed a running tool {sum(outcomes.values())} times at its close ({during} while the "
           f"save's temporary file existed, {missed} saves slipped by): the INI was whole every time, {outcomes['old']} times the old file, "
           f"{outcomes['new']} times the new one; {cut} cut temporary files left beside it")
    assert during >= 1, "no kill landed during a save"
