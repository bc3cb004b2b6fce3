"""End-to-end scenarios of the command line: `Kelvo.com --tree` and `Kelvo.exe --tree` under Wine,
compared with what F2 copies from the running tool for the same point, over the fixture and over
Notepad; the JSON form, the other ways of naming the tree, bad input, a hung window, and the
companion's start of the tool."""
import json
import os
import re
import shlex
import shutil
import subprocess
import threading
import time

import driver
from driver import Fixture, move, run, wait_for
from scene import DEEP, FIXTURE_TREE, parse_tree, quoted_text

KELVO_COM = os.path.join(driver.BUILD, "app", "Kelvo.com")


class CommandLine:
    """Kelvo.exe and Kelvo.com side by side in a folder of their own, as they are shipped."""

    def __init__(self, folder):
        os.makedirs(folder, exist_ok=True)
        self.folder = folder
        self.exe = os.path.join(folder, "Kelvo.exe")
        self.com = os.path.join(folder, "Kelvo.com")
        shutil.copy(driver.KELVO_EXE, self.exe)
        shutil.copy(KELVO_COM, self.com)

    @staticmethod
    def env():
        # Wine turns the command line into UTF-16 with the Unix locale's character set, and the
        # suite's ja_JP.UTF-8 need not be installed: without it a title such as "メモ帳" would
        # arrive mangled. The program's output does not depend on the locale.
        env = driver.wine_env()
        env["LC_ALL"] = "C.UTF-8"
        return env

    def dump(self, *args, program=None, to_file=False, timeout=60):
        """Runs one command line; its exit code, standard output as bytes, standard error as
        text and the seconds it took. With `to_file` the output goes to a file, as a shell's
        "> file" sends it."""
        argv = ["timeout", "-k", "5", str(timeout), "wine", program or self.com, *args]
        start = time.monotonic()
        if to_file:
            path = os.path.join(self.folder, "out.txt")
            with open(path, "wb") as out:
                done = subprocess.run(argv, stdout=out, stderr=subprocess.PIPE,
                                      stdin=subprocess.DEVNULL, env=self.env(),
                                      cwd=self.folder, timeout=timeout + 10)
            with open(path, "rb") as f:
                output = f.read()
        else:
            done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  stdin=subprocess.DEVNULL, env=self.env(),
                                  cwd=self.folder, timeout=timeout + 10)
            output = done.stdout
        return (done.returncode, output, done.stderr.decode("utf-8", "replace"),
                time.monotonic() - start)

    def to_full_disk(self, *args, program=None, timeout=60):
        """Runs one command line whose standard output is /dev/full, where every write fails as
        on a full disk; its exit code and standard error."""
        argv = ["timeout", "-k", "5", str(timeout), "wine", program or self.com, *args]
        with open("/dev/full", "wb") as full:
            done = subprocess.run(argv, stdout=full, stderr=subprocess.PIPE,
                                  stdin=subprocess.DEVNULL, env=self.env(), cwd=self.folder,
                                  timeout=timeout + 10)
        return done.returncode, done.stderr.decode("utf-8", "replace")

    def console(self, *args, timeout=60):
        """What a console shows for `Kelvo.com --tree ARGS`: on a terminal (which `script` gives
        it) the program writes to Wine's console, which turns the text into the terminal's
        UTF-8. The terminal's control sequences and carriage returns are taken out."""
        command = "stty cols 1000 rows 50; exec " + shlex.join(["wine", self.com, "--tree", *args])
        done = subprocess.run(["timeout", "-k", "5", str(timeout), "script", "-qec", command,
                               "/dev/null"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              stdin=subprocess.DEVNULL, env=self.env(), cwd=self.folder,
                              timeout=timeout + 10)
        text = done.stdout.decode("utf-8", "replace")
        return re.sub(r"\x1b\[[0-9;?]*[A-Za-z]|\x1b\][^\x07]*\x07", "", text).replace("\r", "")

    def tree(self, *args, **kw):
        """The output of a run that must succeed."""
        code, out, err, _ = self.dump("--tree", *args, **kw)
        assert code == 0, f"{args}: exit code {code}, {err!r}"
        assert not out.startswith(b"\xef\xbb\xbf"), "no byte order mark"
        return out


class WindowWatch:
    """Notes every visible X window that appears while it runs. A look at the display that
    fails (xdotool over its time limit) ends the watch with the error, which stop() raises: a
    watch that stopped looking must not pass as one that saw nothing."""

    def __init__(self):
        self.before = self.visible()
        self.appeared = set()
        self.looks = 0
        self.error = None
        self.stopping = threading.Event()
        self.thread = threading.Thread(target=self.poll, daemon=True)
        self.thread.start()

    @staticmethod
    def visible():
        return set(run(["xdotool", "search", "--onlyvisible", "--name", ""], timeout=60).split())

    def poll(self):
        try:
            while not self.stopping.is_set():
                self.appeared |= self.visible() - self.before
                self.looks += 1
                time.sleep(0.05)
        except Exception as e:  # noqa: BLE001 - handed to stop()
            self.error = e

    def stop(self):
        self.stopping.set()
        self.thread.join(60)
        assert not self.thread.is_alive(), "the window watch did not end"
        assert self.error is None, f"the window watch failed: {self.error!r}"
        assert self.looks >= 2, f"the window watch looked {self.looks} times"
        return self.appeared


def crlf_text(lines):
    """F2's text as the tool puts it on the clipboard: Wine hands its CR LF to X as LF."""
    return ("\r\n".join(lines) + "\r\n").encode("utf-8")


def parse_lines(output):
    text = output.decode("utf-8")
    assert text.endswith("\r\n") and "\n" not in text.replace("\r\n", ""), "lines end CR LF"
    return text[:-2].split("\r\n")


def handle_of(rest):
    m = re.match(r" [0-9A-F]{8} (-?\d+) ", rest)
    return int(m.group(1)) if m else None


def check_json_agrees(doc, rows, point):
    """The JSON rows against the text rows: handles, depths, classes, texts and marks."""
    assert doc["point"] == {"x": point[0], "y": point[1]}, doc["point"]
    assert len(doc["rows"]) == len(rows)
    for j, r in zip(doc["rows"], rows):
        assert (j["row"], j["depth"], j["class"]) == (r["row"], r["depth"], r["cls"]), (j, r)
        assert j["handle"] == handle_of(r["rest"]), (j, r)
        assert j["text"] == quoted_text(r["rest"]), (j, r)
        assert j["frontmost"] == (r["mark"] == "*") and j["invisible"] == (r["mark"] == "-")


def check_api_get_parent(rows):
    """Every row's GetParent result names the row above it one level up (none for the top)."""
    assert rows[0]["rest"].endswith(" 0x00000000 0 ウィンドウハンドルが無効です"), rows[0]["rest"]
    for i, r in enumerate(rows[1:], 1):
        parent = next(p for p in reversed(rows[:i]) if p["depth"] == r["depth"] - 1)
        m = re.search(r" 0x[0-9A-F]{8} (-?\d+) \S+ \"[^\"]*\"$", r["rest"])
        assert m and int(m.group(1)) == handle_of(parent["rest"]), r["rest"]


def same_tree_every_way(cli, point, title, handle, f2_lines):
    """Kelvo.com to a pipe, Kelvo.exe to a file, --hwnd and --title (the pointer rests on the
    point): each gives F2's text byte for byte; on a console it shows the same lines. Returns the
    tree rows and the JSON document."""
    at = f"{point[0]},{point[1]}"
    want = crlf_text(f2_lines)
    assert cli.tree("--at", at) == want, "Kelvo.com --tree differs from F2"
    shown = cli.console("--at", at)
    assert shown == "\n".join(f2_lines) + "\n", f"the console shows {shown!r}"
    assert cli.tree("--at", at, program=cli.exe, to_file=True) == want, "Kelvo.exe > file differs"
    assert cli.tree("--hwnd", str(handle)) == want, "--hwnd differs from --at"
    assert cli.tree("--hwnd", f"0x{handle & 0xFFFFFFFF:X}", "--at", at) == want
    assert cli.tree("--title", title) == want, "--title differs from --at"
    rows = parse_tree(parse_lines(want))
    doc = json.loads(cli.tree("--at", at, "--format", "json").decode("utf-8"))
    check_json_agrees(doc, rows, point)
    check_api_get_parent(parse_tree(parse_lines(cli.tree("--at", at, "--api", "GetParent"))))
    return rows, doc


README = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md")


def readme_api_example(cli):
    """The README's `--api` pipe example run as written there, through sh, with `Kelvo` being
    the companion under Wine and `python` the host's Python; its printed lines."""
    with open(README, encoding="utf-8") as f:
        examples = [line.strip() for line in f
                    if line.startswith("    Kelvo --tree") and "--api" in line and "|" in line]
    assert len(examples) == 1, f"the README's --api pipe examples: {examples}"
    script = ("Kelvo() { wine " + shlex.quote(cli.com) + ' "$@"; }\n'
              'python() { python3 "$@"; }\n' + examples[0] + "\n")
    done = subprocess.run(["timeout", "-k", "5", "60", "sh", "-c", script],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          stdin=subprocess.DEVNULL, env=cli.env(), cwd=cli.folder, timeout=70)
    assert done.returncode == 0, (examples[0], done.returncode, done.stderr[-2000:])
    return done.stdout.decode("utf-8").splitlines()


def check_readme_api_example(cli, rows):
    """The example prints, per row, the row, the class, the result's kind and the parent's
    handle and class: the top-level window's parent is no window, every other row's parent is
    the row above it one level up."""
    lines = readme_api_example(cli)
    assert len(lines) == len(rows), (lines, rows)
    for i, (line, r) in enumerate(zip(lines, rows)):
        number, cls, kind, handle, parent_class = line.split(" ")
        assert (int(number), cls, kind) == (r["row"], r["cls"], "handle"), (line, r)
        if i == 0:
            assert (int(handle), parent_class) == (0, "None"), line
            continue
        parent = next(p for p in reversed(rows[:i]) if p["depth"] == r["depth"] - 1)
        assert (int(handle), parent_class) == (handle_of(parent["rest"]), parent["cls"]), line


# ---------------------------------------------------------------------------------------------
# Scenarios

def command_line_over_the_fixture(s):
    cli = CommandLine(os.path.join(s.root, "cli"))
    tool = s.tool("cli-tool").start()
    fixture = Fixture("--tree", title="Fixture Tree")
    try:
        move(*DEEP)
        assert wait_for(lambda: "(316,276)" in tool.caption(), 5), tool.caption()
        f2 = tool.tree()
        assert len(f2) == len(FIXTURE_TREE)
        deep = handle_of(parse_tree(f2)[9]["rest"])
        driver.clear_clipboard()
        subprocess.run(["sh", "-c", "printf 'sentinel' | xclip -selection clipboard"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=5)
        watch = WindowWatch()
        rows, doc = same_tree_every_way(cli, DEEP, "Fixture Tree", deep, f2)
        assert doc["exe"].lower().endswith("kelvo_fixture.exe"), doc["exe"]

        usage_first = "Usage: Kelvo --tree [options]"
        for args, code, first in (
                (["--tree", "--bogus"], 2, "Kelvo: unknown option: --bogus"),
                (["--tree", "--at", "316;276"], 2,
                 'Kelvo: malformed point for --at: "316;276" (expected X,Y)'),
                (["--tree", "--title", "No Such Window"], 1,
                 'Kelvo: no visible top-level window whose title contains "No Such Window"')):
            got, out, err, _ = cli.dump(*args)
            lines = err.splitlines()
            assert (got, out, lines[0]) == (code, b"", first), (args, got, out, err)
            assert (lines[1] == usage_first) if code == 2 else len(lines) == 1, err
        # Output that cannot be written (a full disk): exit code 1 and one line on standard
        # error, for Kelvo.com and Kelvo.exe alike.
        for program in (cli.com, cli.exe):
            got, err = cli.to_full_disk("--tree", "--at", f"{DEEP[0]},{DEEP[1]}", program=program)
            assert got == 1 and len(err.splitlines()) == 1, (program, got, err)
        fixture.stop()
        fixture = None
        got, out, err, _ = cli.dump("--tree", "--hwnd", str(deep))
        assert (got, out) == (1, b""), (got, out)
        assert err == f"Kelvo: no window with the handle 0x{deep & 0xFFFFFFFF:08X} ({deep})\r\n", err

        appeared = watch.stop()
        assert not appeared, f"windows appeared during the command lines: {appeared}"
        assert not os.path.exists(os.path.join(cli.folder, "Kelvo.ini")), "an INI file appeared"
        assert driver.clipboard() == "sentinel", "the clipboard changed"
        s.note(f"fixture: Kelvo.com, Kelvo.exe > file, --hwnd, --title give F2's {len(rows)} "
               "lines, a console shows them; JSON agrees; --api GetParent; exit codes 2, 2, 1, "
               "1 and 1 for a full disk; no window, no INI, clipboard kept")

        # Without --tree the companion starts the tool beside it and returns at once. The tool
        # is a Unix child of the companion under Wine and keeps its standard error: the
        # companion's output goes to a file, not to a pipe that would stay open.
        tool.stop()
        watch = WindowWatch()
        start = time.monotonic()
        companion = driver.WineProcess(cli.com, cwd=cli.folder)
        code = companion.wait(30)
        took = time.monotonic() - start
        companion.close()
        assert code == 0, f"Kelvo.com alone: exit code {code}"
        assert wait_for(tool.main_window, 30), "Kelvo.com did not start Kelvo.exe"
        assert wait_for(lambda: watch.appeared, 5) and watch.stop(), "the watch saw no window"
        tool.close_by_message()
        assert wait_for(lambda: not tool.main_window(), 30), "the started tool did not close"
        s.note(f"Kelvo.com alone started Kelvo.exe and returned after {took:.1f} s")
    finally:
        if fixture:
            fixture.stop()
        tool.stop()


def command_line_over_notepad(s):
    cli = CommandLine(os.path.join(s.root, "cli-notepad"))
    driver.place_notepad()
    tool = s.tool("notepad-tool").start()
    notepad = driver.WineProcess("notepad")
    try:
        assert wait_for(lambda: driver.windows_of("notepad.exe"), 30), "Notepad did not open"
        point = (200, 200)
        move(*point)
        assert wait_for(lambda: "(200,200)" in tool.caption(), 10), tool.caption()
        time.sleep(0.5)
        f2 = tool.tree()
        rows = parse_tree(f2)
        assert rows[0]["cls"] == "Notepad" and any(r["cls"] == "Edit" for r in rows), f2
        edit = next(r for r in rows if r["cls"] == "Edit")
        title = driver.window_name(driver.windows_of("notepad.exe")[0])
        rows, doc = same_tree_every_way(cli, point, title, handle_of(edit["rest"]), f2)
        assert doc["exe"].lower().endswith("notepad.exe"), doc["exe"]
        check_readme_api_example(cli, rows)
        s.note(f"Notepad ({title}): {len(rows)} rows, the same bytes every way as F2 and on "
               "a console; JSON and --api GetParent agree; the README's --api example's "
               "apiResult names each parent")
    finally:
        notepad.close()
        tool.stop()


def command_line_hung_window(s):
    """A window that stopped answering, read by message: each send gives up after 500 ms while
    the window is only slow to answer, and at once when the system counts it as hung (after five
    seconds without answering)."""
    cli = CommandLine(os.path.join(s.root, "cli-hung"))
    fixture = Fixture("--hang", "KelvoHungCli", title="KelvoHungCli")
    started = time.monotonic()
    # Two windows, at most seven sends each (text length, then the list-box and combo-box
    # items), 500 ms at the most per send; and Wine's start of the program.
    bound = 2 * 7 * 0.5 + 10
    try:
        times = []
        time.sleep(1)  # the fixture stops answering one second after it starts
        for hung_after in (0, 6):
            time.sleep(max(0.0, started + hung_after - time.monotonic()))
            code, out, err, took = cli.dump("--tree", "--slow-text", "--title", "KelvoHungCli")
            assert code == 0, err
            rows = parse_tree(parse_lines(out))
            assert [quoted_text(r["rest"]) for r in rows] == ["KelvoHungCli", ""], rows
            assert took < bound, f"{took:.1f} s"
            times.append(took)
        s.note("unanswering window with --slow-text: printed after "
               f"{times[0]:.1f} s while slow, {times[1]:.1f} s once hung (bound {bound:.0f} s)")
    finally:
        fixture.stop()
