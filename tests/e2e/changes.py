"""End-to-end scenarios of changes over time: a tree saved with `Kelvo.com --tree --format json`,
the fixture's window changed by a signal, and `Kelvo.com --diff` against the saved tree."""
import json
import os

import driver
from command_line import CommandLine, parse_lines
from driver import Fixture, run

TITLE = "Fixture Changes"


def step(mode="--changes-step"):
    """Signals the fixture's window: one text changes, one button appears (and with
    --changes-step2 one static goes)."""
    run(["timeout", "-k", "5", "30", "wine", driver.FIXTURE_EXE, mode], timeout=40, check=True)


def diff_over_the_fixture(s):
    cli = CommandLine(os.path.join(s.root, "diff"))
    fixture = Fixture("--changes", title=TITLE)
    try:
        before = os.path.join(cli.folder, "before.json")
        code, out, err, _ = cli.dump("--tree", "--title", TITLE, "--format", "json")
        assert code == 0, (code, err)
        with open(before, "wb") as f:
            f.write(out)
        rows = json.loads(out.decode("utf-8"))["rows"]
        assert [r["match"]["controlId"] for r in rows[1:]] == [201, 202, 203, 204], rows

        # Nothing changed yet: equal, with or without the handles.
        for extra in ((), ("--ignore", "Handle")):
            code, out, err, _ = cli.dump("--diff", before, "--title", TITLE, *extra)
            assert (code, out, err) == (0, b"", ""), (extra, code, out, err)

        step()
        code, out, err, _ = cli.dump("--diff", before, "--title", TITLE)
        assert code == 3, (code, out, err)
        lines = parse_lines(out)
        plus = [line for line in lines if line.startswith("+ ")]
        tilde = [line for line in lines if line.startswith("~ ")]
        assert len(plus) == 1 and len(tilde) == 1 and len(lines) == 2, lines
        assert ' Button [205] "Added"' in plus[0], plus
        assert 'Static [201] "After" Text: "Before" -> "After"' in tilde[0], tilde
        s.note("diff: " + " | ".join(lines))

        code, out, err, _ = cli.dump("--diff", before, "--title", TITLE, "--format", "json")
        doc = json.loads(out.decode("utf-8"))
        assert code == 3 and doc["equal"] is False, (code, doc)
        assert [c["cells"] for c in doc["changed"]] == [
            {"Text": {"before": "Before", "after": "After"}}], doc["changed"]

        # A fresh snapshot of the changed window, compared again with nothing changed.
        code, out, err, _ = cli.dump("--tree", "--title", TITLE, "--format", "json")
        with open(before, "wb") as f:
            f.write(out)
        code, out, err, _ = cli.dump("--diff", before, "--title", TITLE, "--ignore", "Handle")
        assert (code, out) == (0, b""), (code, out, err)

        # Bad input and no window.
        code, out, err, _ = cli.dump("--diff", os.path.join(cli.folder, "missing.json"))
        assert (code, out) == (2, b"") and "cannot be read" in err, (code, err)
        code, out, err, _ = cli.dump("--diff", before, "--ignore", "Nothing")
        assert (code, out) == (2, b""), (code, err)
        code, out, err, _ = cli.dump("--diff", before, "--title", "No Such Window")
        assert (code, out) == (1, b""), (code, err)
        # A value that looks like help is the title searched for: no window (1), never the
        # usage with 0, which a script reads as "equal".
        for value in ("-h", "/?", "--help"):
            code, out, err, _ = cli.dump("--diff", before, "--title", value)
            assert (code, out) == (1, b"") and f'contains "{value}"' in err, (value, code, err)
        # A file over the bound (sparse: nothing is written) is refused before it is read.
        big = os.path.join(cli.folder, "big.json")
        with open(big, "wb") as f:
            f.truncate((256 << 20) + 1)
        code, out, err, took = cli.dump("--diff", big, "--title", TITLE)
        os.remove(big)
        assert (code, out, err) == (2, b"", f"Kelvo: {big} is no saved tree: larger than "
                                            "256 MiB\r\n"), (code, out, err)
        s.note(f"diff: --title -h exits 1, a file of 256 MiB + 1 exits 2 after {took:.1f} s")
    finally:
        fixture.stop()


# The live marks' backgrounds (app/main_window/changes.cpp): a row that appeared, a changed cell.
GREEN = (0xB8, 0xF0, 0xB8)
YELLOW = (0xFF, 0xF0, 0x80)
# Inside "Fixture Changes" (20, 120, 300 x 200) and below its children.
IN_CHANGES = (60, 270)


def mark_colours(screen, rect, green=GREEN, yellow=YELLOW):
    """How many pixels of the tool's client area show the green and the yellow mark."""
    x, y, w, h = rect
    seen = {green: 0, yellow: 0}
    for py in range(y, y + h, 2):
        for px in range(x, x + w, 2):
            p = screen.pixel(px, py)
            if p in seen:
                seen[p] += 1
    return seen[green], seen[yellow]


def changes_under_pointer(tool):
    """The fixture's changing window, started, with the pointer on it once the tool shows it."""
    fixture = Fixture("--changes", title=TITLE)
    try:
        driver.move(*IN_CHANGES)
        assert driver.wait_for(lambda: any("KelvoChanges" in line for line in tool.tree()) and
                               f"({IN_CHANGES[0]},{IN_CHANGES[1]})" in tool.caption(), 30), \
            tool.caption()
    except BaseException:
        fixture.stop()
        raise
    return fixture


def live_marks_on_the_screen(s):
    """The grid over a window that changes: the new button's row turns green and the changed
    text's cell yellow, and both fade after 2 s."""
    from user_scenarios import main_tool
    tool = main_tool(s, "marks")
    fixture = changes_under_pointer(tool)
    try:
        rect = driver.client_rect("TApp_TOOLKelvo")
        assert mark_colours(driver.Screen(), rect) == (0, 0), "marks before any change"
        step()
        found = []

        def marked():
            found.append(mark_colours(driver.Screen(), rect))
            return found[-1][0] > 0 and found[-1][1] > 0
        assert driver.wait_for(marked, 2.5), f"no green and yellow cells: {found[-3:]}"
        driver.screenshot("live-marks.png")
        green, yellow = found[-1]
        # A whole row is green, one cell yellow.
        assert green > yellow, (green, yellow)
        assert driver.wait_for(lambda: mark_colours(driver.Screen(), rect) == (0, 0), 10), \
            "the marks did not fade"
        s.note(f"live marks: {green} green and {yellow} yellow pixels (every 2nd), then none")
    finally:
        fixture.stop()
