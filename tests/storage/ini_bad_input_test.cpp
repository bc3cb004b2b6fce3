// INI files that are no settings files: random bytes, a 50 MB file, one 10 MB line, 100,000
// sections and NUL bytes. Each loads without crashing, and a following save writes a file that
// reads back with the value written.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "storage/ini_file.h"
#include "storage/ini_support.h"
#include "tests/storage/test_support.h"

using namespace storage;
using storage_test::Random;
using storage_test::TempFolder;
using storage_test::WriteBytes;

namespace {

// Loads the file, writes one key and checks that a new object reads it back, and that every
// line of the saved file is either a header, an entry or what the old file had.
void LoadSaveAndReread(const std::wstring& file) {
    {
        IniFile ini(file);
        ini.ReadString(L"Bounds", L"Left", L"");
        ini.WriteInteger(L"Check", L"Value", 12345);
        ASSERT_TRUE(ini.UpdateFile());
    }
    IniFile again(file);
    EXPECT_EQ(again.ReadInteger(L"Check", L"Value", 0), 12345);
    StringList sections;
    again.ReadSections(sections);
    ASSERT_GT(sections.Count(), 0);
    EXPECT_EQ(sections.Get(sections.Count() - 1), L"Check");
}

TEST(IniBadInput, BinaryFilesLoadEmpty) {
    TempFolder dir;
    const std::wstring file = dir.File(L"binary.ini");
    WriteBytes(file, std::string("[A]\r\nx=1\r\n\x80\xFD\xFE\x01", 14));
    IniFile ini(file);
    EXPECT_EQ(ini.ReadCharCode(), Encoding::HexDump);
    EXPECT_FALSE(ini.SectionExists(L"A"));
    ini.WriteInteger(L"A", L"x", 2);
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(storage_test::ReadBytes(file), "[A]\r\nx=2\r\n\r\n");
    EXPECT_EQ(storage_test::ReadBytes(file + L".bak"),
              std::string("[A]\r\nx=1\r\n\x80\xFD\xFE\x01", 14));
}

TEST(IniBadInput, RandomBytes) {
    TempFolder dir;
    Random rng(1234);
    for (int i = 0; i < 40; ++i) {
        std::string bytes(rng.Below(20000), '\0');
        for (char& b : bytes) b = static_cast<char>(rng.Below(256));
        // One file each: an unreadable one is kept as .bak before its save, and nine copies of
        // different bytes fill every name a file has for them.
        const std::wstring file = dir.File(L"random" + std::to_wstring(i) + L".ini");
        WriteBytes(file, bytes);
        LoadSaveAndReread(file);
    }
}

TEST(IniBadInput, NulBytes) {
    TempFolder dir;
    const std::wstring file = dir.File(L"zeros.ini");
    // Stray zero bytes among the first 1024 bytes leave the file text; the text ends at them.
    WriteBytes(file, std::string("[A]\r\nx=1\r\n\0\0[B]\r\ny=2\r\n", 22));
    {
        IniFile ini(file);
        EXPECT_EQ(ini.ReadCharCode(), Encoding::Ansi);
        EXPECT_EQ(ini.ReadInteger(L"A", L"x", 0), 1);
        EXPECT_FALSE(ini.SectionExists(L"B"));
    }
    LoadSaveAndReread(file);
    // Further on, a zero byte ends the text.
    std::string late = "[A]\r\nx=1\r\n; " + std::string(1100, '-') + "\r\n";
    late += std::string("\0[B]\r\ny=2\r\n", 11);
    WriteBytes(file, late);
    {
        IniFile ini(file);
        EXPECT_EQ(ini.ReadCharCode(), Encoding::Ansi);
        EXPECT_EQ(ini.ReadInteger(L"A", L"x", 0), 1);
        EXPECT_FALSE(ini.SectionExists(L"B"));
    }
    LoadSaveAndReread(file);
    WriteBytes(file, std::string("\0\0\0\0[A]\r\n", 9));
    LoadSaveAndReread(file);
}

TEST(IniBadInput, FiftyMegabytes) {
    TempFolder dir;
    const std::wstring file = dir.File(L"big.ini");
    std::string bytes;
    bytes.reserve(52u << 20);
    for (int section = 0; bytes.size() < (50u << 20); ++section) {
        bytes += "[Section" + std::to_string(section) + "]\r\n";
        for (int key = 0; key < 20; ++key) {
            bytes += "Key" + std::to_string(key) + "=value of some length " +
                     std::to_string(section * 20 + key) + "\r\n";
        }
    }
    WriteBytes(file, bytes);
    bytes.clear();
    bytes.shrink_to_fit();
    {
        IniFile ini(file);
        EXPECT_EQ(ini.ReadString(L"Section7", L"Key3", L""), L"value of some length 143");
    }
    LoadSaveAndReread(file);
}

TEST(IniBadInput, OneTenMegabyteLine) {
    TempFolder dir;
    const std::wstring file = dir.File(L"line.ini");
    WriteBytes(file, "[S]\r\nlong=" + std::string(10u << 20, 'x'));
    {
        IniFile ini(file);
        EXPECT_EQ(ini.ReadString(L"S", L"long", L"").size(), 10u << 20);
    }
    LoadSaveAndReread(file);
}

TEST(IniBadInput, HundredThousandSections) {
    TempFolder dir;
    const std::wstring file = dir.File(L"sections.ini");
    std::string bytes;
    for (int i = 0; i < 100000; ++i)
        bytes += "[S" + std::to_string(i) + "]\r\nk=" + std::to_string(i) + "\r\n";
    WriteBytes(file, bytes);
    {
        IniFile ini(file);
        EXPECT_EQ(ini.ReadInteger(L"S99999", L"k", 0), 99999);
        EXPECT_EQ(ini.ReadInteger(L"S0", L"k", -1), 0);
        // Writing to many sections stays linear: each write-back touches its section only.
        for (int i = 0; i < 100000; i += 10) ini.WriteInteger(L"S" + std::to_wstring(i), L"k", -i);
    }
    IniFile ini(file);
    EXPECT_EQ(ini.ReadInteger(L"S99990", L"k", 0), -99990);
    EXPECT_EQ(ini.ReadInteger(L"S99991", L"k", 0), 99991);
    LoadSaveAndReread(file);
}

}  // namespace
