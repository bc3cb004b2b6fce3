"""End-to-end scenarios of the message log's command line: `Kelvo.com --messages` logs Notepad
while xdotool types into it, as JSON Lines and as text through a pipe; bad options."""
import json
import os
import shutil
import subprocess
import threading
import time

import driver
from driver import move, wait_for, xdotool

KELVO_COM = os.path.join(driver.BUILD, "app", "Kelvo.com")
HOOK_DLL = os.path.join(driver.BUILD, "app", "KelvoHook.dll")
WM_KEYDOWN, WM_CHAR = 0x100, 0x102


class MessagesCli:
    """Kelvo.exe, Kelvo.com and KelvoHook.dll in a folder of their own, as they are shipped."""

    def __init__(self, folder):
        os.makedirs(folder, exist_ok=True)
        self.folder = folder
        self.com = os.path.join(folder, "Kelvo.com")
        for source in (driver.KELVO_EXE, KELVO_COM, HOOK_DLL):
            shutil.copy(source, folder)

    @staticmethod
    def env():
        env = driver.wine_env()
        env["LC_ALL"] = "C.UTF-8"  # as for --tree: "メモ帳" must arrive whole
        return env

    def run(self, *args, timeout=60):
        done = subprocess.run(["timeout", "-k", "5", str(timeout), "wine", self.com, *args],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              stdin=subprocess.DEVNULL, env=self.env(), cwd=self.folder,
                              timeout=timeout + 10)
        return done.returncode, done.stdout, done.stderr.decode("utf-8", "replace")

    def log_while(self, args, action, timeout=60):
        """Starts a log, moves the pointer over the window until the first line comes (the hooks
        are in), then runs `action` with the log's process; returns the exit code, the output
        lines and standard error."""
        proc = subprocess.Popen(["timeout", "-k", "5", str(timeout), "wine", self.com, *args],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                stdin=subprocess.DEVNULL, env=self.env(), cwd=self.folder)
        lines = []
        first = threading.Event()

        def read():
            for line in proc.stdout:
                lines.append(line)
                first.set()

        reader = threading.Thread(target=read, daemon=True)
        reader.start()
        x, y = driver.NOTEPAD_PLACE[0] + 200, driver.NOTEPAD_PLACE[1] + 200
        end = time.monotonic() + 30
        while not first.is_set() and time.monotonic() < end and proc.poll() is None:
            move(x, y)
            move(x + 5, y + 5)
            first.wait(0.2)
        assert first.is_set(), "no line came from the log"
        action(proc)
        proc.wait(timeout + 10)
        reader.join(10)
        err = proc.stderr.read().decode("utf-8", "replace")
        return proc.returncode, lines, err


def type_abc(_log=None):
    xdotool("type", "--delay", "40", "abc")


def keys_in_order(events):
    """(message, wParam) of the posted WM_KEYDOWN and WM_CHAR, in order."""
    return [(m, w) for m, w in events if m in (WM_KEYDOWN, WM_CHAR)]


def check_typed(keys):
    chars = [chr(w) for m, w in keys if m == WM_CHAR and chr(w) in "abc"]
    assert chars == ["a", "b", "c"], keys
    for c in "abc":
        down = keys.index((WM_KEYDOWN, ord(c.upper())))
        assert down < keys.index((WM_CHAR, ord(c))), f"WM_KEYDOWN of {c} after its WM_CHAR"


def messages_typed_into_notepad(s):
    cli = MessagesCli(os.path.join(s.root, "messages-notepad"))
    notepad = driver.Notepad()
    try:
        # The focus in Notepad's edit control, where the typed keys go.
        move(driver.NOTEPAD_PLACE[0] + 200, driver.NOTEPAD_PLACE[1] + 200)
        xdotool("click", "1")
        xdotool("windowfocus", "--sync", driver.windows_of("notepad.exe")[0])
        assert wait_for(lambda: driver.active_window_class() == "Notepad", 30), \
            "Notepad did not become active"
        time.sleep(0.5)
        base = ["--messages", "--title", "メモ帳", "--children", "--duration", "3"]

        code, lines, err = cli.log_while(base + ["--format", "json"], type_abc)
        with open(os.path.join(cli.folder, "log.jsonl"), "wb") as f:
            f.writelines(lines)
        assert code == 0, f"exit code {code}: {err}"
        docs = [json.loads(line) for line in lines]  # every line parses
        for doc in docs:
            for key in ("time", "hwnd", "class", "kind", "message", "msg", "wParam", "lParam"):
                assert key in doc, (key, doc)
            assert ("result" in doc) == (doc["kind"] == "returned"), doc
        keys = keys_in_order((d["msg"], d["wParam"]) for d in docs if d["kind"] == "posted")
        check_typed(keys)
        chars = [d for d in docs if d["msg"] == WM_CHAR]
        assert all(d["message"] == "WM_CHAR" and d["class"] == "Edit" for d in chars), chars
        times = [d["time"] for d in docs]
        assert times == sorted(times) or len(set(d["thread"] for d in docs)) > 1, times
        s.note(f"JSON Lines: {len(docs)} lines, WM_KEYDOWN and WM_CHAR of a, b, c in order")

        # The text form, to a pipe.
        code, lines, err = cli.log_while(base + ["--format", "text"], type_abc)
        with open(os.path.join(cli.folder, "log.txt"), "wb") as f:
            f.writelines(lines)
        assert code == 0, f"exit code {code}: {err}"
        rows = [line.decode("utf-8").rstrip("\r\n").split("\t") for line in lines]
        assert all(len(r) >= 8 for r in rows), rows[:5]
        named = {"WM_KEYDOWN": WM_KEYDOWN, "WM_CHAR": WM_CHAR}
        keys = [(named[r[4]], int(r[5], 16)) for r in rows if r[3] == "posted" and r[4] in named]
        check_typed(keys)
        s.note(f"text to a pipe: {len(rows)} lines, the same keys in order")
    finally:
        notepad.stop()


def messages_bad_options(s):
    cli = MessagesCli(os.path.join(s.root, "messages-bad"))
    for args in (["--messages", "--bogus"], ["--messages"],
                 ["--messages", "--title", "x", "--hide", "nosuchgroup"],
                 ["--messages", "--title", "x", "--duration", "-1"],
                 ["--messages", "--hwnd", "1", "--title", "x"]):
        code, out, err = cli.run(*args)
        assert code == 2, f"{args}: exit code {code}"
        assert out == b"" and "Usage: Kelvo --messages" in err, (args, out, err)
    code, out, err = cli.run("--messages", "--title", "KelvoNoSuchWindowAnywhere")
    assert code == 1 and out == b"" and "no window matches" in err, (code, out, err)
    s.note("bad options exit 2 with the usage; a missing window exits 1")


def wine_child(proc):
    """The id of the Wine process that `timeout` runs."""
    out = subprocess.run(["pgrep", "-P", str(proc.pid)], stdout=subprocess.PIPE,
                         timeout=5).stdout.split()
    return int(out[0]) if out else None


def messages_ctrl_c_and_closed_pipe(s):
    """A log without a duration ends on Ctrl+C (SIGINT, which Wine hands to the console control
    handler as CTRL_C_EVENT) with exit code 0 and whole JSON lines, and when the reader of its
    pipe goes away, with exit code 0."""
    import signal
    cli = MessagesCli(os.path.join(s.root, "messages-stop"))
    notepad = driver.Notepad()
    try:
        args = ["--messages", "--title", "メモ帳", "--children", "--format", "json"]

        def interrupt(log):
            pid = wine_child(log)
            assert pid, "no Wine process under timeout"
            os.kill(pid, signal.SIGINT)

        code, lines, err = cli.log_while(args, interrupt, timeout=60)
        assert code == 0, f"Ctrl+C: exit code {code}: {err}"
        assert lines and all(json.loads(line) for line in lines), lines[-3:]
        n_lines = len(lines)

        # The reader closes its end of the pipe after the first line; the pointer keeps moving
        # over Notepad, so the log has lines to write.
        proc = subprocess.Popen(["timeout", "-k", "5", "60", "wine", cli.com, *args],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                stdin=subprocess.DEVNULL, env=cli.env(), cwd=cli.folder)
        x, y = driver.NOTEPAD_PLACE[0] + 200, driver.NOTEPAD_PLACE[1] + 200
        first = threading.Event()
        threading.Thread(target=lambda: (proc.stdout.readline(), first.set()),
                         daemon=True).start()
        end = time.monotonic() + 30
        while not first.is_set() and time.monotonic() < end:
            move(x, y)
            move(x + 5, y + 5)
            first.wait(0.2)
        assert first.is_set(), "no line came from the log"
        proc.stdout.close()
        end = time.monotonic() + 20
        while proc.poll() is None and time.monotonic() < end:
            move(x, y)
            move(x + 5, y + 5)
            time.sleep(0.1)
        code = proc.poll()
        if code is None:
            proc.kill()
        assert code == 0, f"closed pipe: exit code {code}"
        assert notepad.process.running(), "Notepad ended"
        s.note(f"Ctrl+C: exit 0 after {n_lines} whole JSON lines; a closed pipe: exit 0")
    finally:
        notepad.stop()
