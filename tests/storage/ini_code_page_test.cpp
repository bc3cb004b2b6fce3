// Settings written in the ANSI code page come back as they were, whatever that code page is: one
// table of names in each code page's own script, written through the settings file and read back
// through the detector the library uses on this platform and through its own one (the one that
// answers under Wine).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "storage/ansi_code_page.h"
#include "storage/char_codes.h"
#include "storage/ini_file.h"
#include "tests/storage/test_support.h"

using namespace storage;
using storage_test::Encode;
using storage_test::Narrow;
using storage_test::ReadBytes;
using storage_test::TempFolder;

namespace {

// Makes Encoding::Ansi mean another code page for as long as it lives.
class AnsiCodePageScope {
  public:
    explicit AnsiCodePageScope(uint32_t codePage) : previous_(SetAnsiCodePageForTests(codePage)) {}
    ~AnsiCodePageScope() { SetAnsiCodePageForTests(previous_); }
    AnsiCodePageScope(const AnsiCodePageScope&) = delete;
    AnsiCodePageScope& operator=(const AnsiCodePageScope&) = delete;

  private:
    uint32_t previous_;
};

struct Case {
    uint32_t codePage;
    const wchar_t* fontName;  // in the code page's own script, every character in it
    const wchar_t* remark;    // a second value in the same script
};

const Case kCases[] = {
    {932, L"ＭＳ ゴシック", L"髙橋と﨑山の設定"},  // 髙 and 﨑: IBM extension lead bytes FA-FC
    {936, L"微软雅黑", L"宋体 设置"},
    {949, L"맑은 고딕", L"굴림 설정"},
    {950, L"微軟正黑體", L"新細明體 設定"},
    {1250, L"Łódź Žluťoučký", L"Příliš kůň"},
    {1251, L"Шрифт Привет", L"Настройки окна"},
    {1252, L"Café Sans", L"Façade Grüße"},
    {1253, L"Γραμματοσειρά", L"Ρυθμίσεις"},
    {1254, L"Türkçe Yazı Tipi", L"Ayarlar ğüşıöç"},
    {1255, L"גופן עברי", L"הגדרות"},
    {1256, L"خط عربي", L"إعدادات"},
    {1257, L"Šriftas Ąžuolas", L"Nustatymai ėįų"},
    {1258, L"Cà phê", L"Cà phê đá"},
};

std::string Where(const Case& c) {
    return "code page " + std::to_string(c.codePage) + ", " + Narrow(c.fontName);
}

// What the main window writes, with the name among the other keys.
void WriteSettings(const std::wstring& file, const Case& c) {
    IniFile ini(file);
    ini.WriteInteger(L"Bounds", L"App_TOOLKelvo_Left", 100);
    ini.WriteInteger(L"Bounds", L"App_TOOLKelvo_Top", 80);
    ini.WriteBool(L"Visible", L"Handle", true);
    ini.WriteInteger(L"Width", L"Class", 120);
    ini.WriteString(L"Option", L"Font_FontName", c.fontName);
    ini.WriteInteger(L"Option", L"Font_FontSize", 9);
    ini.WriteString(L"Remarks", L"Note", c.remark);
    ASSERT_TRUE(ini.UpdateFile()) << Where(c);
}

void CheckSettings(const std::wstring& file, const Case& c) {
    IniFile ini(file);
    EXPECT_EQ(ini.ReadCharCode(), Encoding::Ansi) << Where(c);
    EXPECT_EQ(ini.ReadString(L"Option", L"Font_FontName", L"?"), c.fontName) << Where(c);
    EXPECT_EQ(ini.ReadString(L"Remarks", L"Note", L"?"), c.remark) << Where(c);
    EXPECT_EQ(ini.ReadInteger(L"Bounds", L"App_TOOLKelvo_Top", 0), 80) << Where(c);
    EXPECT_EQ(ini.ReadInteger(L"Option", L"Font_FontSize", 0), 9) << Where(c);
}

TEST(IniCodePages, WhatIsWrittenReadsBackInEveryAnsiCodePage) {
    TempFolder dir;
    for (const Case& c : kCases) {
        if (!IsValidCodePage(c.codePage)) {
            ADD_FAILURE() << "the system lacks " << Where(c);
            continue;
        }
        AnsiCodePageScope scope(c.codePage);
        const std::wstring file = dir.File(L"Kelvo" + std::to_wstring(c.codePage) + L".ini");
        WriteSettings(file, c);
        const std::string bytes = ReadBytes(file);
        // Written in the code page itself: no mark, the name's bytes in that code page.
        EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF") << Where(c);
        EXPECT_NE(bytes.find(Encode(c.codePage, c.fontName)), std::string::npos) << Where(c);
        CheckSettings(file, c);
        // Twice: a save over a file read back must not change it.
        WriteSettings(file, c);
        EXPECT_EQ(ReadBytes(file), bytes) << Where(c);
        CheckSettings(file, c);
    }
}

// The same bytes through the library's own detector, which answers where the platform has none
// (Wine), and through the platform's where it answers (Windows): both give the ANSI code page and
// the text as written.
TEST(IniCodePages, BothDetectorsReadTheNamesAsAnsi) {
    const std::string head = "[Bounds]\r\nApp_TOOLKelvo_Left=100\r\n\r\n[Option]\r\nFont_FontName=";
    for (const Case& c : kCases) {
        AnsiCodePageScope scope(c.codePage);
        const std::wstring expected = std::wstring(
                                          L"[Bounds]\r\nApp_TOOLKelvo_Left=100\r\n\r\n"
                                          L"[Option]\r\nFont_FontName=") +
                                      c.fontName + L"\r\nNote=" + c.remark + L"\r\n";
        const std::string bytes = Encode(c.codePage, expected);
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
        const Encoding own = DetectCharCode(p, bytes.size(), DetectCodePageOwn);
        EXPECT_EQ(own, Encoding::Ansi) << Where(c);
        EXPECT_EQ(BytesToText(p, 0, bytes.size(), own), expected) << Where(c);
        const Encoding tool = DetectCharCode(p, bytes.size());
        EXPECT_EQ(tool, Encoding::Ansi) << Where(c);
        EXPECT_EQ(BytesToText(p, 0, bytes.size(), tool), expected) << Where(c);
    }
}

// Shift-JIS with the IBM extension lead bytes FA-FC (common in Japanese names), which code page
// 932 accepts, is Shift-JIS to the byte heuristic and the own detector.
TEST(IniCodePages, IbmExtensionLeadBytesAreShiftJis) {
    AnsiCodePageScope scope(932);
    for (const wchar_t* name : {L"髙橋", L"﨑", L"山﨑髙子", L"ⅰⅱⅲ"}) {
        const std::string bytes = Encode(932, name);
        const auto lead = static_cast<uint8_t>(bytes[0]);
        EXPECT_TRUE((lead >= 0xFA && lead <= 0xFC) || static_cast<uint8_t>(bytes[2]) >= 0xFA)
            << Narrow(name) << ": the sample must use the extension";
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
        EXPECT_EQ(GuessCharCodeByBytes(p, bytes.size()), Encoding::Ansi) << Narrow(name);
        EXPECT_EQ(DetectCodePageOwn(p, bytes.size()), 932u) << Narrow(name);
        EXPECT_EQ(DetectCharCode(p, bytes.size(), DetectCodePageOwn), Encoding::Ansi)
            << Narrow(name);
    }
}

// Text that no code accepts is text in the ANSI code page, not binary data, as long as it holds
// no control byte; with one it is binary.
TEST(IniCodePages, OnlyControlBytesMakeBinary) {
    const struct {
        uint32_t codePage;
        std::string bytes;
        Encoding code;
        const char* what;
    } cases[] = {
        {932, "abc\xFF def", Encoding::Ansi, "FF in Shift-JIS"},
        {932, "Caf\xE9 Sans", Encoding::Ansi, "a Latin-1 letter before a blank"},
        {932, "\x80\xA0\xFD", Encoding::Ansi, "bytes no Japanese code has"},
        {1252, "Caf\xE9 Sans", Encoding::Ansi, "Latin-1 in 1252"},
        {949, "\xB8\xBC\xC0\xBA \xB0\xED\xB5\xF1", Encoding::Ansi, "Hangul in 949"},
        {932, "abc\x01\x02\xFF", Encoding::HexDump, "control bytes"},
        {1252, "abc\x7F\xFF\x05", Encoding::HexDump, "DEL and a control byte"},
    };
    for (const auto& c : cases) {
        AnsiCodePageScope scope(c.codePage);
        const auto* p = reinterpret_cast<const uint8_t*>(c.bytes.data());
        EXPECT_EQ(GuessCharCodeByBytes(p, c.bytes.size()), c.code) << c.what;
        EXPECT_EQ(DetectCharCode(p, c.bytes.size(), DetectCodePageOwn), c.code) << c.what;
    }
}

}  // namespace
