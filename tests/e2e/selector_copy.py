"""The submenu "セレクターをコピー" over Notepad: paused with the edit control's row selected, it
copies the AutoIt form ([CLASS:Edit; INSTANCE:1] or [ID:n]) and the AutoHotkey ClassNN (Edit1) of
the edit control; Ctrl+K copies the last choice again, which the INI keeps. `Kelvo.com --find` on
each copied text exits 0 with the edit control's handle, as the tree shows it."""
import os
import re
import subprocess

import driver
from driver import move, wait_for
from scene import grid_point, parse_tree, right_click, menu_key

KELVO_COM = os.path.join(driver.BUILD, "app", "Kelvo.com")
OVER_EDIT = (200, 200)  # Notepad's text area at driver.NOTEPAD_PLACE


def find(selector):
    """Kelvo.com --find SELECTOR: its exit code and the handles at the start of its lines."""
    done = subprocess.run(["wine", KELVO_COM, "--find", selector], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=60, env=driver.wine_env())
    out = done.stdout.decode("utf-8", "replace")
    handles = [int(line.split()[0], 16) for line in out.splitlines() if line.strip()]
    return done.returncode, handles, out + done.stderr.decode("utf-8", "replace")


def copy_from_submenu(row, accelerator):
    """Right click on the selected row's class cell (which keeps the selection), the submenu by
    its accelerator L, and the item by its own: the copied text."""
    driver.clear_clipboard()
    right_click(grid_point(30, row))
    driver.xdotool("key", "l")
    menu_key(accelerator)
    text = wait_for(driver.clipboard, 10)
    assert text, f"the submenu's item {accelerator} copied nothing"
    return text


def selectors_over_notepad(s):
    notepad = driver.Notepad()
    tool = s.tool("selectors").start()
    try:
        move(*OVER_EDIT)
        assert wait_for(lambda: "(200,200)" in tool.caption(), 10), tool.caption()
        tool.key("Escape")
        rows = parse_tree(tool.tree())
        edit = next(i for i, r in enumerate(rows) if r["cls"] == "Edit")
        handle = int(rows[edit]["rest"].split()[0], 16)
        tool.key(*(["Down"] * edit))

        autoit = copy_from_submenu(edit + 1, "a")
        assert re.fullmatch(r"\[CLASS:Edit; INSTANCE:1\]|\[ID:-?\d+\]", autoit), autoit
        code, found, out = find(autoit)
        assert code == 0 and found == [handle], f"--find {autoit}: {code} {out}"
        s.note(f"AutoIt: {autoit} -> {handle:08X}")

        ahk = copy_from_submenu(edit + 1, "h")
        assert ahk == "Edit1", ahk
        code, found, out = find(ahk)
        assert code == 0 and found == [handle], f"--find {ahk}: {code} {out}"
        s.note(f"AutoHotkey: {ahk} -> {handle:08X}")

        # Ctrl+K copies the last choice again; the INI keeps it.
        driver.clear_clipboard()
        tool.key("ctrl+k")
        assert wait_for(driver.clipboard, 10) == "Edit1", driver.clipboard()
        tool.close_by_message()
        assert tool.wait_exit(30) == 0
        assert tool.read_ini().get("Option", {}).get("SelectorSyntax") == "ahk", \
            tool.read_ini().get("Option")
        s.note("Ctrl+K copied Edit1 again; Option/SelectorSyntax=ahk kept")
    finally:
        tool.stop()
        notepad.stop()
