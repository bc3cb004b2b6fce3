// The INI file against real files in a temporary folder: the format as read and as written, the
// section cache and its write-back, section operations, saving and the file name. Byte
// expectations for Japanese text assume the ANSI code page 932 (tools/wine-run sets
// LC_ALL=ja_JP.UTF-8).
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "storage/app_link.h"
#include "storage/ini_file.h"
#include "storage/ini_support.h"
#include "tests/storage/test_support.h"

using namespace storage;
using storage_test::ReadBytes;
using storage_test::TempFolder;
using storage_test::WriteBytes;

namespace {

using Lines = std::vector<std::wstring>;

Lines Items(const StringList& list) {
    Lines items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(list.Get(i));
    return items;
}

class IniFileTest : public ::testing::Test {
  protected:
    TempFolder dir;
    std::wstring file = dir.File(L"settings.ini");

    std::unique_ptr<IniFile> Open(Encoding code = Encoding::Detect) {
        return std::make_unique<IniFile>(file, code);
    }
};

TEST_F(IniFileTest, NoFileGivesDefaultsAndAFreshFile) {
    {
        IniFile ini(file);
        EXPECT_EQ(ini.ReadString(L"Window", L"Title", L"default"), L"default");
        EXPECT_EQ(ini.ReadInteger(L"Window", L"Left", 42), 42);
        EXPECT_FALSE(ini.UpdateFile());  // nothing written: no file
        EXPECT_FALSE(storage_test::FileExists(file));
        ini.WriteString(L"Window", L"Title", L"ウィンドウ情報");
        ini.WriteInteger(L"Window", L"Left", -5);
        ini.WriteBool(L"Option", L"TopMost", true);
    }
    // Sections in the order first written, each followed by an empty line; CR LF; ANSI bytes.
    EXPECT_EQ(ReadBytes(file),
              "[Window]\r\nTitle=\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45\x8F\xEE\x95\xF1\r\n"
              "Left=-5\r\n\r\n[Option]\r\nTopMost=1\r\n\r\n");
}

TEST_F(IniFileTest, NewLineAndCodeOfTheFile) {
    // LF-only files stay LF; UTF-8 without mark that fits the ANSI code page becomes ANSI.
    WriteBytes(file, "[S]\nname=\xE6\x97\xA5\xE6\x9C\xAC\n");
    {
        auto ini = Open();
        EXPECT_EQ(ini->ReadCharCode(), Encoding::Utf8);
        EXPECT_EQ(ini->ReadString(L"S", L"name", L""), L"日本");
        ini->WriteString(L"S", L"x", L"1");
    }
    EXPECT_EQ(ReadBytes(file), "[S]\nname=\x93\xFA\x96\x7B\nx=1\n\n");
    // A character outside the ANSI code page makes it UTF-8 with mark.
    {
        auto ini = Open();
        ini->WriteString(L"S", L"emoji", L"\U0001F600");
    }
    EXPECT_EQ(ReadBytes(file).substr(0, 3), "\xEF\xBB\xBF");
    // An explicit write code wins.
    {
        auto ini = Open();
        ini->SetWriteCharCode(Encoding::Utf16Le);
        ini->WriteString(L"S", L"x", L"2");
    }
    EXPECT_EQ(ReadBytes(file).substr(0, 4), std::string("[\0S\0", 4));
}

TEST_F(IniFileTest, WrittenSectionsMoveToTheEndReadOnesStay) {
    WriteBytes(file,
               "; top remark\r\n[A]\r\nx=1\r\n; remark of A\r\n\r\n[B]\r\ny=2\r\n; remark of B\r\n"
               "[C]\r\nz=3\r\n");
    {
        auto ini = Open();
        EXPECT_EQ(ini->ReadString(L"A", L"x", L""), L"1");
        ini->WriteString(L"b", L"y", L"20");  // the caller's spelling becomes the header
        EXPECT_EQ(ini->ReadString(L"C", L"z", L""), L"3");
    }
    EXPECT_EQ(ReadBytes(file),
              "; top remark\r\n[A]\r\nx=1\r\n; remark of A\r\n\r\n[C]\r\nz=3\r\n"
              "[b]\r\ny=20\r\n\r\n");
}

TEST_F(IniFileTest, SwitchingBackMovesTheSectionAgain) {
    {
        auto ini = Open();
        ini->WriteInteger(L"A", L"k", 1);
        ini->WriteInteger(L"B", L"k", 2);
        ini->WriteInteger(L"A", L"j", 3);  // A is written back once more, at the end
    }
    EXPECT_EQ(ReadBytes(file), "[B]\r\nk=2\r\n\r\n[A]\r\nk=1\r\nj=3\r\n\r\n");
}

TEST_F(IniFileTest, RepeatedKeysAndEmptyValues) {
    WriteBytes(file, "[S]\r\na=1\r\nb=2\r\na=3\r\nempty=\r\n junk line\r\n=nameless\r\n");
    {
        auto ini = Open();
        EXPECT_EQ(ini->ReadString(L"S", L"a", L""), L"3");  // the later one counts
        EXPECT_EQ(ini->ReadString(L"S", L"A", L""), L"3");  // keys: a-z without case
        EXPECT_EQ(ini->ReadString(L"S", L"empty", L"dflt"), L"dflt");
        EXPECT_EQ(ini->ReadInteger(L"S", L"empty", 7), 7);
        ini->WriteString(L"S", L"c", L"4");
    }
    // Only the later "a" remains, at its place; non-entry lines are dropped.
    EXPECT_EQ(ReadBytes(file), "[S]\r\nb=2\r\na=3\r\nempty=\r\nc=4\r\n\r\n");
}

TEST_F(IniFileTest, HeaderRules) {
    const struct {
        const wchar_t* line;
        bool header;
        const wchar_t* name;
    } cases[] = {
        {L"  [ Bounds ] remark", true, L"Bounds"},
        {L"[Bounds]", true, L"Bounds"},
        {L"[a]b]", true, L"a"},
        {L"[]", false, L""},
        {L"[   ]", false, L""},
        {L"[Bounds", false, L""},
        {L"x[Bounds]", false, L""},
        {L"\uFEFF[Bounds]", false, L""},
    };
    for (const auto& c : cases) {
        std::wstring name;
        EXPECT_EQ(ParseSectionHeader(c.line, name), c.header) << storage_test::Narrow(c.line);
        if (c.header) {
            EXPECT_EQ(name, c.name);
        }
    }
    // A "[" without "]" belongs to the section above it.
    WriteBytes(file, "[A]\r\nx=1\r\n[B\r\ny=2\r\n");
    auto ini = Open();
    EXPECT_EQ(ini->ReadString(L"A", L"y", L""), L"2");
    EXPECT_FALSE(ini->SectionExists(L"B"));
    EXPECT_FALSE(ini->SectionExists(L"[B"));
}

TEST_F(IniFileTest, SectionNamesCompareInTheLocaleWithoutCase) {
    WriteBytes(file, "[Bounds]\r\nLeft=1\r\n[設定]\r\nv=2\r\n");
    auto ini = Open();
    EXPECT_EQ(ini->ReadInteger(L"BOUNDS", L"Left", 0), 1);
    EXPECT_EQ(ini->ReadInteger(L"  bounds  ", L"Left", 0), 1);
    EXPECT_EQ(ini->ReadInteger(L"設定", L"v", 0), 2);
    EXPECT_TRUE(ini->SectionExists(L"bOuNdS"));
    EXPECT_FALSE(ini->SectionExists(L"Ｂｏｕｎｄｓ"));  // width is not ignored
}

TEST_F(IniFileTest, ReadSectionsSkipsCacheOnlySections) {
    WriteBytes(file, "[A]\r\nx=1\r\n");
    auto ini = Open();
    ini->WriteString(L"New", L"k", L"v");
    StringList sections;
    ini->ReadSections(sections);
    EXPECT_EQ(Items(sections), Lines{L"A"});
    ini->ReadString(L"A", L"x", L"");  // selecting another section writes "New" back
    ini->ReadSections(sections);
    EXPECT_EQ(Items(sections), (Lines{L"A", L"New"}));
}

TEST_F(IniFileTest, DuplicatedSection) {
    WriteBytes(file, "[S]\r\na=1\r\n[S]\r\na=2\r\n");
    {
        auto ini = Open();
        EXPECT_EQ(ini->ReadString(L"S", L"a", L""), L"1");  // the first one answers
        StringList sections;
        ini->ReadSections(sections);
        EXPECT_EQ(Items(sections), (Lines{L"S", L"S"}));
        ini->WriteString(L"S", L"b", L"x");
    }
    EXPECT_EQ(ReadBytes(file), "[S]\r\na=2\r\n[S]\r\na=1\r\nb=x\r\n\r\n");
    auto next = Open();
    EXPECT_EQ(next->ReadString(L"S", L"a", L""), L"2");  // now the other one is first
}

TEST_F(IniFileTest, MarkWithExplicitUtf8) {
    WriteBytes(file, "\xEF\xBB\xBF[S]\r\na=1\r\n[T]\r\nb=2\r\n");
    {
        auto explicitCode = Open(Encoding::Utf8Bom);
        // U+FEFF stays at the start of the first line, which is then no header.
        EXPECT_EQ(explicitCode->ReadString(L"S", L"a", L"none"), L"none");
        EXPECT_EQ(explicitCode->ReadString(L"T", L"b", L""), L"2");
    }
    auto detected = Open();
    EXPECT_EQ(detected->ReadCharCode(), Encoding::Utf8Bom);
    EXPECT_EQ(detected->ReadString(L"S", L"a", L"none"), L"1");
}

TEST_F(IniFileTest, SectionOperations) {
    WriteBytes(file, "top\r\n[A]\r\n; remark\r\nk1=1\r\nk2=2\r\nk1=3\r\n[B]\r\nx=1\r\n");
    auto ini = Open();
    StringList list;
    ini->ReadSection(L"A", list);
    EXPECT_EQ(Items(list), (Lines{L"k2", L"k1"}));
    ini->ReadSectionValues(L"A", list);
    EXPECT_EQ(Items(list), (Lines{L"k2=2", L"k1=3"}));
    ini->ReadSectionText(L"A", list);
    EXPECT_EQ(Items(list), (Lines{L"; remark", L"k1=1", L"k2=2", L"k1=3"}));
    PlainStringList platform;
    ini->ReadSectionValues(L"B", platform);
    ASSERT_EQ(platform.Count(), 1);
    EXPECT_EQ(platform.Get(0), L"x=1");

    StringList values;
    values.AddText(L"p=1\r\n\r\nq=2\r\nP=3\r\nnoequals\r\n");
    ini->WriteSectionValues(L"C", values);  // cleaned; the first "p" wins
    ini->ReadSectionValues(L"C", list);
    EXPECT_EQ(Items(list), (Lines{L"p=1", L"q=2"}));

    StringList raw;
    raw.AddText(L"; kept\r\nr=1\r\n");
    ini->WriteSectionText(L"D", raw);
    ini->ReadSectionText(L"D", list);
    EXPECT_EQ(Items(list), (Lines{L"; kept", L"r=1"}));

    ini->EraseSection(L"B");
    EXPECT_FALSE(ini->SectionExists(L"B"));
    ini->WriteSection(L"E");
    ini->WriteSection(L"E");  // once only
    ini->WriteSection(L"A");  // exists already
    StringList index;
    ini->ReadSectionIndex(index);
    EXPECT_EQ(Items(index), (Lines{L"A\x01"
                                   L"1",
                                   L"C\x01"
                                   L"6",
                                   L"D\x01"
                                   L"10",
                                   L"E\x01"
                                   L"13"}));
    ASSERT_TRUE(ini->UpdateFile());
    EXPECT_EQ(ReadBytes(file),
              "top\r\n[A]\r\n; remark\r\nk1=1\r\nk2=2\r\nk1=3\r\n[C]\r\np=1\r\nq=2\r\n\r\n"
              "[D]\r\n; kept\r\nr=1\r\n[E]\r\n\r\n");
}

TEST_F(IniFileTest, ReplacingTheCurrentSectionRefreshesTheCache) {
    auto ini = Open();
    EXPECT_EQ(ini->ReadString(L"S", L"k", L"none"), L"none");  // S is cached, empty
    StringList values;
    values.Add(L"k=stored");
    ini->WriteSectionValues(L"S", values);
    EXPECT_EQ(ini->ReadString(L"S", L"k", L"none"), L"stored");
    ini->WriteString(L"S", L"k", L"pending");
    ini->EraseSection(L"S");  // the pending change goes with the section
    EXPECT_EQ(ini->ReadString(L"S", L"k", L"none"), L"none");
}

TEST_F(IniFileTest, DebugAndFailedSavesKeepThePreviousFile) {
    WriteBytes(file, "[S]\r\nk=old\r\n");
    {
        auto ini = Open();
        ini->SetDebug(true);
        ini->WriteString(L"S", L"k", L"new");
        EXPECT_FALSE(ini->UpdateFile());
    }
    EXPECT_EQ(ReadBytes(file), "[S]\r\nk=old\r\n");
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    {
        auto ini = Open();
        ini->WriteString(L"S", L"k", L"new");
        EXPECT_FALSE(ini->UpdateFile());
        EXPECT_FALSE(ini->UpdateFile());  // the changes are gone with the failed save
    }
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(file), "[S]\r\nk=old\r\n");
    IniFile nowhere(dir.File(L"missing\\x.ini"));
    nowhere.WriteString(L"S", L"k", L"v");
    EXPECT_FALSE(nowhere.UpdateFile());
}

TEST_F(IniFileTest, AssigningTheFileNameSavesFirstThenReads) {
    const std::wstring other = dir.File(L"other.ini");
    WriteBytes(other, "[O]\r\nk=other\r\n");
    auto ini = Open();
    ini->WriteString(L"S", L"k", L"pending");
    ini->SetFileName(other);
    EXPECT_EQ(ReadBytes(file), "[S]\r\nk=pending\r\n\r\n");  // went to the file it was meant for
    EXPECT_EQ(ini->FileName(), other);
    EXPECT_EQ(ini->ReadString(L"S", L"k", L"none"), L"none");  // no stale cache
    EXPECT_EQ(ini->ReadString(L"O", L"k", L""), L"other");
    EXPECT_FALSE(ini->UpdateFile());
    ini->SetFileName(dir.File(L"new.ini"));  // a missing file starts empty
    EXPECT_EQ(ini->ReadString(L"O", L"k", L"none"), L"none");
    EXPECT_EQ(ReadBytes(other), "[O]\r\nk=other\r\n");
}

TEST_F(IniFileTest, DefaultFileNameIsBesideTheExecutable) {
    IniFile ini;
    EXPECT_EQ(ini.FileName(), ChangeExtension(GetOwnExePath(), L".ini"));
    EXPECT_EQ(ini.FileName().substr(ini.FileName().size() - 4), L".ini");
}

}  // namespace
