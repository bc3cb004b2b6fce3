"""End-to-end scenarios of `Kelvo.com --list`: a search that finds Notepad's edit control inside
Notepad's window, printed under the path of its ancestors as text and as JSON, a query that
matches nothing, and a query that does not parse."""
import json
import os
import re

import driver
from command_line import CommandLine
from driver import wait_for

# "> 2 1  Edit 000100F0 65776 ...": the match mark, row, depth, the invisible mark, the class.
ROW = re.compile(r"^([> ]) +(\d+) (\d+) ([-* ]) *(\S+)")


def rows_of(text):
    """The process lines and the rows under each, as (process line, [rows])."""
    groups = []
    for line in text.split("\r\n"):
        if not line:
            continue
        m = ROW.match(line)
        if m:
            groups[-1][1].append({"found": m[1] == ">", "depth": int(m[3]),
                                  "invisible": m[4] == "-", "cls": m[5], "line": line})
        else:
            groups.append((line, []))
    return groups


def list_find_over_notepad(s):
    cli = CommandLine(os.path.join(s.root, "cli-list"))
    driver.place_notepad()
    notepad = driver.WineProcess("notepad")
    try:
        assert wait_for(lambda: driver.windows_of("notepad.exe"), 30), "Notepad did not open"
        title = driver.window_name(driver.windows_of("notepad.exe")[0])
        query = "class:edit exe:notepad.exe"

        code, out, err, took = cli.dump("--list", "--find", query)
        assert code == 0, f"exit {code}: {err}"
        groups = rows_of(out.decode("utf-8"))
        assert len(groups) == 1, out
        process, rows = groups[0]
        assert re.match(r"notepad\.exe \(PID \d+, 64-bit, ", process, re.I), process
        # The edit control, marked as the match, under Notepad's window at depth 0.
        assert [r["cls"] for r in rows] == ["Notepad", "Edit"], rows
        assert [r["found"] for r in rows] == [False, True], rows
        assert [r["depth"] for r in rows] == [0, 1], rows
        assert f'"{title}"' in rows[0]["line"], (title, rows[0]["line"])

        code, out, err, _ = cli.dump("--list", "--find", query, "--format", "json")
        assert code == 0, f"exit {code}: {err}"
        doc = json.loads(out)
        [proc] = doc["processes"]
        assert proc["exe"].lower() == "notepad.exe" and proc["own"] is False, proc
        [edit] = proc["windows"]
        assert edit["class"] == "Edit" and edit["depth"] == 1, edit
        assert [(p["class"], p["text"]) for p in edit["path"]] == [("Notepad", title)], edit

        # Nothing matches: exit 1 and one line saying so; nothing on standard output.
        code, out, err, _ = cli.dump("--list", "--find", "class:edit -exe:notepad.exe notepad")
        assert code == 1 and out == b"", (code, out, err)
        assert err.strip() == "Kelvo: no window matches the query", err
        # A query that does not parse: exit 2 and one line with what and where.
        code, out, err, _ = cli.dump("--list", "--find", "class:edit /(/")
        assert code == 2 and out == b"", (code, out, err)
        assert len(err.strip().splitlines()) == 1 and "at character 12:" in err, err
        s.note(f"Notepad's edit under \"{title}\" in {took:.1f} s; no match gives 1, a bad "
               "query 2")
    finally:
        notepad.close()
