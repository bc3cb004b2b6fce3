// Settings files in the codes that users' editors write, read with detection: the settings load,
// and a save that writes into one section leaves the bytes of every other section as they were.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "storage/ini_file.h"
#include "tests/storage/test_support.h"

using namespace storage;
using storage_test::Encode;
using storage_test::ReadBytes;
using storage_test::TempFolder;
using storage_test::WriteBytes;

namespace {

// More than the 1024 bytes that decide a file's code, all ASCII.
std::string LongAsciiRemark() {
    std::string remark;
    for (int i = 0; i < 30; ++i)
        remark += "; remark line " + std::to_string(i) + " of the user\r\n";
    return remark;
}

// Loads the file, checks the stored setting, writes another value into the same section (the
// last of the file) and saves.
void WriteIntoWindowSection(const std::wstring& file, const char* what) {
    IniFile ini(file);
    EXPECT_EQ(ini.ReadInteger(L"Window", L"Left", -1), 1) << what;
    ini.WriteInteger(L"Window", L"Left", 2);
    EXPECT_TRUE(ini.UpdateFile()) << what;
}

TEST(IniCharCodes, ASaveKeepsTheBytesOfTheOtherSections) {
    TempFolder dir;
    const struct {
        std::string untouched;  // everything before the section written
        std::string tail;       // after that section's entry
        std::string mark;       // what the save puts before the untouched bytes
        const char* what;
    } cases[] = {
        {Encode(932, L"[Caption]\r\nText=ｶﾀｶﾅ\r\n; ﾒﾓ\r\n"), "", "",
         "Shift-JIS with half-width katakana only"},
        {LongAsciiRemark() + "[Names]\r\nTitle=\xE6\x96\x87\xE6\x9B\xB8 caf\xC3\xA9\r\n", "",
         "\xEF\xBB\xBF", "UTF-8 without mark, non-ASCII only after 1024 bytes"},
        {"; remark\r\n[Other]\r\nName=abc\r\n", std::string(1, '\0'), "",
         "one stray zero byte at an odd offset"},
        {"; remark\r\n[Other]\r\nName=abcd\r\n", std::string(1, '\0'), "",
         "one stray zero byte at an even offset"},
        {"; remark\r\n[Other]\r\nName=abc\r\n", std::string(40, '\0'), "",
         "zero bytes at the end, as a crash leaves them"},
    };
    for (const auto& c : cases) {
        const std::wstring file = dir.File(L"Kelvo.ini");
        WriteBytes(file, c.untouched + "[Window]\r\nLeft=1\r\n" + c.tail);
        WriteIntoWindowSection(file, c.what);
        EXPECT_EQ(ReadBytes(file), c.mark + c.untouched + "[Window]\r\nLeft=2\r\n\r\n") << c.what;
    }
}

TEST(IniCharCodes, Utf8BeyondTheFirst1024BytesIsReadAsUtf8) {
    // Every character fits the ANSI code page, so the save writes ANSI (the settings file's rule
    // for its default code): the text stays the same, only its bytes change code.
    TempFolder dir;
    const std::wstring file = dir.File(L"Kelvo.ini");
    const std::string remark = LongAsciiRemark();
    WriteBytes(file, remark + "[Names]\r\nTitle=\xE6\x96\x87\r\n[Window]\r\nLeft=1\r\n");
    {
        IniFile ini(file);
        EXPECT_EQ(ini.ReadCharCode(), Encoding::Utf8);
        EXPECT_EQ(ini.ReadString(L"Names", L"Title", L""), L"文");
    }
    WriteIntoWindowSection(file, "UTF-8 that fits ANSI");
    EXPECT_EQ(ReadBytes(file),
              remark + Encode(932, L"[Names]\r\nTitle=文\r\n") + "[Window]\r\nLeft=2\r\n\r\n");
}

}  // namespace
