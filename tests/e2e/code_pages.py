"""Settings in other ANSI code pages: the tool started under a Korean, a Chinese and a German
locale (Wine takes the ANSI code page from LC_ALL: 949, 936, 1252) from a settings file written in
that code page, with a font name and a section of the user's own in the code page's script. Closed
and started again twice, the file still holds them as they were written, in the same code page,
and every key the tool writes."""
import os
import re

import driver
from driver import Tool

# The locale, its ANSI code page, Python's name of it, and texts in its script. The Korean and
# Chinese font names are 20 characters of two bytes each: a name the tool takes whole only when it
# reads them in that code page (a font name has at most 31 characters; read in a one-byte code
# page, the 40 bytes would be 40 characters, and the tool would put its default font in their
# place).
LOCALES = (
    ("ko_KR.UTF-8", 949, "cp949", "맑은고딕한글글꼴설정시험용긴이름입니다가나",
     "설정 메모: 한글 텍스트"),
    ("zh_CN.UTF-8", 936, "gbk", "微软雅黑中文字体设置测试用的很长名称啊", "设置备注：中文文本"),
    ("de_DE.UTF-8", 1252, "cp1252", "Schrift Äöü", "Größe: grün, Straße"),
)


def ansi_code_page(lc_all):
    """The ANSI code page a program started with this locale runs with, as it reports it."""
    env = driver.wine_env()
    env["LC_ALL"] = lc_all
    out = driver.subprocess.run(["wine", driver.FIXTURE_EXE, "--code-pages"],
                                stdout=driver.subprocess.PIPE, stderr=driver.subprocess.DEVNULL,
                                timeout=60, env=env).stdout.decode("ascii", "replace")
    m = re.search(r"acp=(\d+)", out)
    assert m, f"{lc_all}: no code page from the fixture: {out!r}"
    return int(m.group(1))


def settings_in_other_code_pages(s):
    for lc_all, acp, code_page, font, note in LOCALES:
        # The tool runs in the code page under test: a tool that read the file in another one
        # (932, 1252) would still give its bytes back unchanged, and pass the checks below.
        assert ansi_code_page(lc_all) == acp, f"{lc_all}: not code page {acp}"
        tool = Tool(os.path.join(s.root, "cp-" + code_page))
        with open(tool.ini, "wb") as f:
            f.write(("[Option]\r\nFont_FontName=%s\r\nFont_FontSize=10\r\n"
                     "[User]\r\nNote=%s\r\n" % (font, note)).encode(code_page))
        for restart in range(3):
            tool.start(lc_all=lc_all)
            tool.close_by_message()
            code = tool.wait_exit(30)
            tool.stop()
            assert code == 0, f"{lc_all}, start {restart + 1}: exit code {code}"
            raw = open(tool.ini, "rb").read()
            assert not raw.startswith(b"\xef\xbb\xbf"), f"{lc_all}: written as UTF-8"
            text = raw.decode(code_page)
            assert f"Font_FontName={font}\r\n" in text, f"{lc_all}, start {restart + 1}: {text!r}"
            assert f"[User]\r\nNote={note}\r\n" in text, f"{lc_all}, start {restart + 1}: {text!r}"
            assert "App_TOOLKelvo_Left=" in text, f"{lc_all}: the tool did not write its bounds"
    s.note("code pages 949, 936 and 1252 (as the fixture reported them): font name and the user's section whole after three "
           "starts each")
