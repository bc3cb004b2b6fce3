"""The release zip that tools/package writes (build/package): it holds exactly the listed files
in one folder named for the version, its .sha256 line matches it, the version in its name is the
project's and the one in Kelvo.exe's version resource, and Kelvo.exe and Kelvo.com taken from it
print the fixture program's tree under Wine."""
import glob
import hashlib
import os
import re
import struct
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import driver  # noqa: E402
from scene import FIXTURE_TREE, parse_tree  # noqa: E402

LISTED = ["Kelvo.exe", "Kelvo.com", "KelvoHook.dll", "README.md", "LICENSE"]


def project_version():
    """The version CMake gave the build (res/version.h.in, from project(Kelvo VERSION ...))."""
    with open(os.path.join(driver.BUILD, "generated", "version.h"), encoding="utf-8") as f:
        m = re.search(r'#define KELVO_PRODUCT_VERSION_TEXT "([^"]+)"', f.read())
    assert m, "no product version in the generated version.h"
    return m.group(1)


def resource_version(exe, key):
    """A value of the executable's version resource: the UTF-16 key, its padding, its text."""
    data = open(exe, "rb").read()
    start = data.find("VS_VERSION_INFO".encode("utf-16-le"))
    assert start >= 0, f"no version resource in {exe}"
    at = data.find(key.encode("utf-16-le") + b"\0\0", start)
    assert at >= 0, f"no {key} in {exe}"
    at += 2 * len(key) + 2
    at += (4 - at % 4) % 4  # the value starts on a 32-bit boundary
    end = at
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[at:end].decode("utf-16-le")


def tree_of(exe, folder):
    """`EXE --tree --title "Fixture Tree"` run from the unpacked folder, its output to a file as
    a shell's "> file" sends it (Kelvo.exe is a window program): its exit code and lines."""
    out_path = os.path.join(folder, "tree.txt")
    env = driver.wine_env()
    env["LC_ALL"] = "C.UTF-8"
    with open(out_path, "wb") as out:
        done = subprocess.run(["timeout", "-k", "5", "60", "wine", exe, "--tree", "--title",
                               "Fixture Tree"], stdout=out, stderr=subprocess.PIPE,
                              stdin=subprocess.DEVNULL, env=env, cwd=folder, timeout=70)
    with open(out_path, "rb") as f:
        text = f.read().decode("utf-8")
    return done.returncode, text.split("\r\n")[:-1], done.stderr.decode("utf-8", "replace")


def main():
    folder = os.path.join(driver.BUILD, "package")
    zips = glob.glob(os.path.join(folder, "Kelvo-*.zip"))
    assert len(zips) == 1, f"one zip in {folder} (run tools/package first): {zips}"
    path = zips[0]
    version = project_version()
    name = f"Kelvo-{version}"
    assert os.path.basename(path) == name + ".zip", f"{path}: not the project's version {version}"

    with zipfile.ZipFile(path) as z:
        files = sorted(n for n in z.namelist() if not n.endswith("/"))
        assert files == sorted(f"{name}/{f}" for f in LISTED), f"the zip holds {files}"
        assert z.testzip() is None, "a damaged entry in the zip"
        with tempfile.TemporaryDirectory(dir=driver.BUILD) as unpacked:
            z.extractall(unpacked)
            top = os.path.join(unpacked, name)
            exe = os.path.join(top, "Kelvo.exe")
            for key in ("ProductVersion", "FileVersion"):
                got = resource_version(exe, key)
                assert got.startswith(version), f"{key} {got} is not the zip's version {version}"
            with open(os.path.join(top, "LICENSE"), encoding="utf-8") as f:
                assert f.readline().strip() == "MIT License", "LICENSE is not the MIT license"

            with open(path + ".sha256", encoding="ascii") as f:
                line = f.read()
            digest = hashlib.sha256(open(path, "rb").read()).hexdigest()
            assert line == f"{digest}  {name}.zip\n", f"the .sha256 says {line!r}, not {digest}"

            fixture = driver.Fixture("--tree", title="Fixture Tree")
            try:
                for program in ("Kelvo.exe", "Kelvo.com"):
                    code, lines, err = tree_of(os.path.join(top, program), top)
                    assert code == 0, f"{program} --tree: exit code {code}, {err}"
                    got = [(r["cls"], r["depth"]) for r in parse_tree(lines)]
                    want = [(c, d) for c, d, _ in FIXTURE_TREE]
                    assert got == want, f"{program} --tree printed {got}"
            finally:
                fixture.stop()
    print(f"{os.path.basename(path)}: {len(LISTED)} files, SHA-256 {digest[:16]}..., "
          f"version {version} in the name and the resources; Kelvo.exe and Kelvo.com from it "
          f"print the fixture's {len(FIXTURE_TREE)} rows")


if __name__ == "__main__":
    main()
