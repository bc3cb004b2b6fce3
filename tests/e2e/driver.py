"""What the end-to-end suite drives: Wine processes, the X display (xdotool, xclip, xwd) and the
tool's own files. Every external call is bounded by a time limit; only processes started here
are ended, by their id."""
import os
import re
import shutil
import struct
import subprocess
import tempfile
import time

BUILD = os.environ["KELVO_BUILD_DIR"]
KELVO_EXE = os.path.join(BUILD, "app", "Kelvo.exe")
FIXTURE_EXE = os.path.join(BUILD, "tests", "fixture", "kelvo_fixture.exe")
ARTIFACTS = os.path.join(BUILD, "e2e")

APP_TITLE = "ウィンドウ情報"


def wine_env():
    env = dict(os.environ)
    env.update(
        WINEPREFIX=os.path.join(BUILD, "wineprefix"),
        WINEDEBUG="-all",
        WINEDLLOVERRIDES="mscoree,mshtml=",
        WINEARCH="win64",
        LC_ALL="ja_JP.UTF-8",
    )
    return env


def run(args, timeout=20, check=False):
    """Runs a command to its end within the time limit; returns its standard output."""
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          timeout=timeout, check=check, env=wine_env())
    return done.stdout.decode("utf-8", "replace")


def wait_for(predicate, timeout, step=0.1):
    """Polls until the predicate gives a true value, which is returned; None on time-out."""
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > end:
            return None
        time.sleep(step)


class WineProcess:
    """A Windows program under Wine, bounded by `timeout` in the first place."""

    def __init__(self, exe, *args, limit=900, cwd=None, lc_all=None):
        """`lc_all` (a locale name such as "ko_KR.UTF-8") chooses the program's ANSI code page;
        by default the suite's Japanese one."""
        os.makedirs(ARTIFACTS, exist_ok=True)
        self.log = tempfile.NamedTemporaryFile(dir=ARTIFACTS, delete=False, suffix=".log")
        env = wine_env()
        if lc_all:
            env["LC_ALL"] = lc_all
        self.proc = subprocess.Popen(
            ["timeout", "-k", "5", str(limit), "wine", exe, *args],
            stdout=self.log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
            env=env, cwd=cwd)

    def running(self):
        return self.proc.poll() is None

    def wait(self, timeout):
        """The exit code, or None when the program is still running after `timeout` seconds."""
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def unix_pid(self):
        """The id of the Wine process itself (the child of `timeout`)."""
        out = subprocess.run(["pgrep", "-P", str(self.proc.pid)], stdout=subprocess.PIPE,
                             timeout=5).stdout.split()
        return int(out[0]) if out else None

    def kill(self, sig=None):
        """Ends the program; True when the signal reached the program while it still ran."""
        if self.running():
            pid = self.unix_pid()
            if sig is not None and pid:
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    # it ended on its own between the look and the kill
                    self.wait(15)
                    return False
            else:
                self.proc.terminate()
            # `timeout` passes its program's death by the signal on: it raises the same signal
            # (or, where it cannot, ends with the signal's number + 128).
            code = self.wait(15)
            return sig is None or code in (-sig, 128 + sig)
        return False

    def close(self):
        self.kill()
        self.log.close()


# ---- pixel density ----

DPI_KEYS = (r"HKCU\Control Panel\Desktop",
            r"HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts")
DPI_MARKER = os.path.join(BUILD, "wineprefix", ".kelvo-dpi")


def set_dpi(dpi):
    """The prefix's DPI (LogPixels). Wine reads it when a program starts: programs started from
    now on run at this DPI, running ones keep theirs; no restart of the Wine server is needed.
    A marker file tells tools/wine-session to set 96 again should a run end before it does."""
    for key in DPI_KEYS:
        run(["wine", "reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi),
             "/f"], timeout=60, check=True)
    if dpi == 96:
        if os.path.exists(DPI_MARKER):
            os.remove(DPI_MARKER)
    else:
        with open(DPI_MARKER, "w") as f:
            f.write(str(dpi))


def scaled(value, dpi):
    """A 96-DPI design size at `dpi`, rounded as the tool rounds (halves away from zero)."""
    return (value * dpi + 48) // 96


# ---- the X display ----

def xdotool(*args, timeout=10):
    return run(["xdotool", *[str(a) for a in args]], timeout=timeout)


def windows_of(class_name):
    out = xdotool("search", "--onlyvisible", "--classname", f"^{re.escape(class_name)}$")
    return [int(w) for w in out.split()]


def window_name(wid):
    return xdotool("getwindowname", wid).strip()


def window_geometry(wid):
    out = xdotool("getwindowgeometry", "--shell", wid)
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def pointer():
    out = xdotool("getmouselocation", "--shell")
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"])


def client_rect(window_class):
    """The client area on the screen of the first visible window of the class, from inside
    Wine."""
    out = run(["wine", FIXTURE_EXE, "--client-rect", window_class], timeout=30).split()
    assert len(out) == 4, f"no visible window of class {window_class}"
    return tuple(int(v) for v in out)


def clipboard_lines():
    """(lines, sequence number) of the clipboard's text as read inside Wine."""
    out = run(["wine", FIXTURE_EXE, "--clipboard-lines"], timeout=60)
    m = re.search(r"lines=(\d+) sequence=(\d+)", out)
    assert m, f"the clipboard could not be read: {out!r}"
    return int(m.group(1)), int(m.group(2))


def is_hung(window_class, title):
    """Whether the system counts the window of the class and title as hung, as Windows does
    some seconds after its thread stopped answering."""
    return "hung=1" in run(["wine", FIXTURE_EXE, "--is-hung", window_class, title], timeout=30)


def window_rects(window_class, title):
    """The window and client rectangles of the window of the class and title, as a per-monitor
    DPI aware process of our own asks for them: {"window": (l, t, r, b), "client": (w, h),
    "origin": (x, y)}, in physical pixels."""
    out = run(["wine", FIXTURE_EXE, "--window-rects", window_class, title], timeout=30).split()
    assert len(out) == 11, f"no window {title} of class {window_class}: {out}"
    v = [int(x) for x in out if x.lstrip("-").isdigit()]
    return {"window": tuple(v[0:4]), "client": tuple(v[4:6]), "origin": tuple(v[6:8])}


def drag(start, end, button=1, steps=6):
    move(*start)
    xdotool("mousedown", button)
    for i in range(1, steps + 1):
        move(start[0] + (end[0] - start[0]) * i // steps, start[1] + (end[1] - start[1]) * i // steps)
        time.sleep(0.05)
    xdotool("mouseup", button)
    time.sleep(0.3)


def active_window_class():
    out = run(["wine", FIXTURE_EXE, "--foreground"], timeout=30)
    m = re.search(r"active=(\S*)", out)
    return m.group(1) if m else ""


def move(x, y):
    xdotool("mousemove", x, y)
    time.sleep(0.05)


def clear_clipboard():
    # xclip stays behind to serve the selection: its output must not be a pipe we wait on.
    subprocess.run(["sh", "-c", "printf '' | xclip -selection clipboard"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=5)


def clipboard():
    try:
        return run(["xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING"], timeout=5)
    except subprocess.TimeoutExpired:
        return ""


def screenshot(name):
    os.makedirs(ARTIFACTS, exist_ok=True)
    path = os.path.join(ARTIFACTS, name)
    raw = xwd("-root")
    subprocess.run(["/usr/bin/convert", "xwd:-", "png:" + path], input=raw, timeout=60)
    return path


def xwd_complete(raw):
    """Whether an XWD dump is whole: its header, colour map and every line of pixels."""
    if len(raw) < 100:
        return False
    f = struct.unpack(">25I", raw[:100])
    header_size, height, bytes_per_line, colors = f[0], f[5], f[12], f[19]
    return header_size >= 100 and len(raw) >= header_size + colors * 12 + height * bytes_per_line


def xwd(*target, attempts=5):
    """One XWD dump of the screen ("-root") or of one window ("-id", WID). xwd reads the screen
    window by window and fails (BadMatch in X_GetImage) or stops short when one of them is
    unmapped during its read: a frame or a tooltip going away. Such a read is taken again, a few
    times, and each retry is said on the scenario's output."""
    for attempt in range(1, attempts + 1):
        done = subprocess.run(["xwd", *target, "-silent"], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=30)
        if done.returncode == 0 and xwd_complete(done.stdout):
            return done.stdout
        reason = done.stderr.decode("utf-8", "replace").strip().splitlines()
        print(f"    xwd {' '.join(map(str, target))}: read {attempt} of {attempts} failed "
              f"(exit {done.returncode}, {len(done.stdout)} bytes"
              f"{', ' + reason[0] if reason else ''}); reading again", flush=True)
        time.sleep(0.1 * attempt)
    raise AssertionError(f"xwd {' '.join(map(str, target))} failed {attempts} times")


class Screen:
    """The whole screen at one moment, read pixel by pixel. As xwd reads it: where windows have
    colormaps of their own, as every window under Wine has, xwd reads the screen window by window
    and takes each window's rectangle whole, without the window's shape: the parts that a
    window region cuts away show that window's own undefined pixels (black on Xvfb), not what is
    on the screen there."""

    def __init__(self):
        raw = xwd("-root")
        # The usual 24-bit screen comes as 4 bytes a pixel in the XWD image itself (whatever
        # bits per pixel the header gives): read it as it is, which is far quicker than a
        # conversion (quick enough to see a frame of 2 s).
        f = struct.unpack(">25I", raw[:100])
        if (f[2], f[12], f[14:17]) == (2, f[4] * 4, (0xFF0000, 0xFF00, 0xFF)) and \
                Screen.order != "convert":
            self.width, self.height, self.line = f[4], f[5], f[12]
            self.data = raw[f[0] + f[19] * 12:]
            if Screen.order is None:
                Screen.order = self.learn_order(raw)
            if Screen.order in ("bgr", "rgb"):
                return
        self.line = None
        self.read_converted(raw)

    # The order of the colour bytes in xwd's 4-byte pixels, learnt once from a conversion of
    # the same image: "bgr", "rgb", or "convert" when neither agrees.
    order = None

    def learn_order(self, raw):
        converted = Screen.__new__(Screen)
        converted.line = None
        converted.read_converted(raw)
        points = [(x, y) for y in range(0, self.height, 16) for x in range(0, self.width, 16)]
        if all(len(set(converted.pixel(x, y))) == 1 for x, y in points):
            return None  # grey only: either order would agree; learnt from a later screen
        for order in ("bgr", "rgb"):
            Screen.order = order
            if all(self.pixel(x, y) == converted.pixel(x, y) for x, y in points):
                return order
        return "convert"

    def read_converted(self, raw):
        ppm = subprocess.run(["/usr/bin/convert", "xwd:-", "ppm:-"], input=raw,
                             stdout=subprocess.PIPE, timeout=60).stdout
        # P6, width, height and the largest value, separated by white space and comments
        # ("#" to the end of the line), then one white space and the bytes.
        fields, at = [], 0
        while len(fields) < 4:
            while ppm[at:at + 1].isspace():
                at += 1
            if ppm[at:at + 1] == b"#":
                at = ppm.index(b"\n", at)
                continue
            start = at
            while not ppm[at:at + 1].isspace():
                at += 1
            fields.append(ppm[start:at])
        assert fields[0] == b"P6" and fields[3] == b"255", f"not a 24-bit screen: {fields}"
        self.width, self.height = int(fields[1]), int(fields[2])
        self.data = ppm[at + 1:]

    def pixel(self, x, y):
        if self.line is not None:
            i = y * self.line + x * 4
            b = self.data[i:i + 4]
            return (b[2], b[1], b[0]) if Screen.order == "bgr" else (b[0], b[1], b[2])
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])


# ---- the tool ----

class Tool:
    """Kelvo.exe copied into a folder of its own, so that its INI file is this test's. Only one
    instance runs at a time: starting one ends any other this suite left running."""

    running = []

    def __init__(self, folder):
        self.folder = folder
        os.makedirs(folder, exist_ok=True)
        self.exe = os.path.join(folder, "Kelvo.exe")
        shutil.copy(KELVO_EXE, self.exe)
        self.ini = os.path.join(folder, "Kelvo.ini")
        self.process = None

    def start(self, wait=True, lc_all=None):
        for other in list(Tool.running):
            other.stop()
        self.process = WineProcess(self.exe, cwd=self.folder, lc_all=lc_all)
        Tool.running.append(self)
        if wait:
            if not wait_for(self.main_window, 90):
                # What Wine was doing, for the report: its processes and the tool's exit.
                ps = subprocess.run(["ps", "-eo", "pid,stat,etime,args"], stdout=subprocess.PIPE,
                                    timeout=10).stdout.decode(errors="replace")
                wine = [line for line in ps.splitlines() if "wine" in line.lower()
                        or ".exe" in line.lower()]
                raise AssertionError(f"the main window did not appear (tool running: "
                                     f"{self.process.running()}); Wine's processes:\n" +
                                     "\n".join(wine[:30]))
            time.sleep(0.5)
        return self

    def main_window(self):
        # The application's owner window carries the title too, at zero size.
        for wid in windows_of("kelvo.exe"):
            name = window_name(wid)
            if (name.startswith(APP_TITLE) or name.startswith("↑" + APP_TITLE)) and \
                    window_geometry(wid)[2] > 10:
                return wid
        return None

    def window_named(self, title):
        for wid in windows_of("kelvo.exe"):
            if window_name(wid) == title:
                return wid
        return None

    def caption(self):
        wid = self.main_window()
        return window_name(wid) if wid else ""

    def focus(self, wid=None, window_class="TApp_TOOLKelvo", click_at=(100, 9)):
        """Makes the window the active one as a user does, with a click on a place that has no
        command (the main window's path label), and puts the pointer back where it was."""
        wid = wid or self.main_window()
        x, y = pointer()
        # A live tool shows where the pointer rests; while the click takes the pointer away it
        # may capture its own window instead.
        live = f"({x},{y})" in self.caption()
        cx, cy, _, _ = client_rect(window_class)
        move(cx + click_at[0], cy + click_at[1])
        xdotool("click", 1)
        xdotool("windowfocus", "--sync", wid)
        # A busy tool handles the click later: keys sent before it is the active window would
        # go to the window that still is.
        assert wait_for(lambda: active_window_class() == window_class, 60), \
            f"{window_class} did not become active"
        move(x, y)
        if live:
            assert wait_for(lambda: f"({x},{y})" in self.caption(), 120), \
                f"the tool did not come back to ({x},{y}): {self.caption()}"

    def key(self, *keys, wid=None, **focus):
        """Keys to the window, made active first. What each key does is for the caller to wait
        for; xdotool hands them over in order."""
        self.focus(wid, **focus)
        for k in keys:
            xdotool("key", k)

    def tree(self, timeout=30):
        """The tree as F2 copies it, as a list of lines. Wine hands the clipboard's CR LF to X
        clients as LF; the tool's own CR LF is checked by the tests inside Wine."""
        clear_clipboard()
        self.key("F2")
        text = wait_for(clipboard, timeout)
        assert text, "F2 copied nothing"
        text = text.replace("\r\n", "\n")
        assert text.endswith("\n"), "every line of the tree ends with a line break"
        return text[:-1].split("\n")

    def wait_exit(self, timeout=20):
        return self.process.wait(timeout)

    def close_by_message(self):
        """WM_CLOSE to the tool's windows, as Windows sends it at log-off or from the taskbar;
        returns once taskkill has ended."""
        run(["wine", "taskkill", "/im", "Kelvo.exe"], timeout=30)

    def start_close_by_message(self):
        """The same WM_CLOSE, sent by a taskkill that runs on while this returns at once: the
        caller times what follows from the start of the close. Returns taskkill's process."""
        return subprocess.Popen(["timeout", "-k", "5", "30", "wine", "taskkill", "/im",
                                 "Kelvo.exe"], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                                env=wine_env())

    def stop(self):
        if self.process:
            self.process.close()
        if self in Tool.running:
            Tool.running.remove(self)

    def read_ini(self):
        return parse_ini(self.ini)

    def gui_objects(self):
        """The tool's GDI and user objects: (gdi, user, from) as the fixture counts them
        (fixture_queries.h); where the system does not answer GetGuiResources (Wine) the GDI
        objects of the tool's handle table and its windows."""
        out = run(["wine", FIXTURE_EXE, "--gui-objects", "TApp_TOOLKelvo"], timeout=60)
        m = re.search(r"gdi=(\d+) user=(\d+) from=(\w+)", out)
        assert m, f"no count of the tool's GUI objects: {out!r}"
        return int(m.group(1)), int(m.group(2)), m.group(3)

    def rss_kib(self):
        pid = self.process.unix_pid()
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0


NOTEPAD_PLACE = (40, 40, 560, 380)  # left, top, width, height


def place_notepad():
    """Notepad keeps its window's place in the registry: written there, every Notepad started
    from now on opens at `NOTEPAD_PLACE`, whatever an earlier one left behind."""
    for name, value in zip(("iWindowPosX", "iWindowPosY", "iWindowPosDX", "iWindowPosDY"),
                           NOTEPAD_PLACE):
        run(["wine", "reg", "add", r"HKCU\Software\Microsoft\Notepad", "/v", name, "/t",
             "REG_DWORD", "/d", str(value), "/f"], timeout=60)


class Notepad:
    """Wine's Notepad at a known place, `NOTEPAD_PLACE`, as the program to look at."""

    def __init__(self):
        place_notepad()
        self.process = WineProcess("notepad")
        assert wait_for(lambda: windows_of("notepad.exe"), 90), "Notepad did not open"
        time.sleep(1)

    def stop(self):
        self.process.close()


class Fixture:
    """Our fixture program in one of its modes."""

    def __init__(self, *args, title=None):
        self.process = WineProcess(FIXTURE_EXE, *args)
        if title:
            assert wait_for(lambda: self.window(title), 90), f"no fixture window {title}"
            time.sleep(0.5)

    def window(self, title):
        for wid in windows_of("kelvo_fixture.exe"):
            if window_name(wid) == title:
                return wid
        return None

    def stop(self):
        self.process.close()


def parse_ini(path):
    """The INI file as {section: {key: value}}. Lines before the first section are kept by the
    tool as they were found (they belong to no section); lines without "=" are no entries."""
    data = open(path, "rb").read()
    if data.startswith(b"\xef\xbb\xbf"):
        text = data[3:].decode("utf-8")
    else:
        text = data.decode("cp932")
    sections, current = {}, None
    for line in text.splitlines():
        if not line.strip():
            continue
        if line.startswith("[") and line.rstrip().endswith("]"):
            current = sections.setdefault(line.strip()[1:-1], {})
        elif current is not None and "=" in line:
            key, value = line.split("=", 1)
            current[key] = value
    return sections
