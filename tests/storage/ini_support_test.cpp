// The helpers of the INI file: paths, existence with wildcards, line parts, and the locale
// comparison of section names with its hash key.
#include <windows.h>

#include <gtest/gtest.h>

#include "storage/ini_support.h"
#include "storage/wstrings.h"
#include "tests/storage/test_support.h"

using namespace storage;
using storage_test::Narrow;

namespace {

TEST(IniSupport, ChangeExtension) {
    const struct {
        const wchar_t* path;
        const wchar_t* extension;
        const wchar_t* result;
    } cases[] = {
        {L"C:\\app\\Kelvo.exe", L".ini", L"C:\\app\\Kelvo.ini"},
        {L"C:\\app\\Kelvo.exe", L"ini", L"C:\\app\\Kelvo.ini"},
        {L"C:\\app.d\\Kelvo", L".ini", L"C:\\app.d\\Kelvo.ini"},
        {L"C:/app.d/Kelvo", L".ini", L"C:/app.d/Kelvo.ini"},
        {L"C:Kelvo", L".ini", L"C:Kelvo.ini"},
        {L"C:", L".ini", L"C:.ini"},
        {L"a.b.c", L".x", L"a.b.x"},
        {L"noext", L"", L"noext."},
        {L"", L".ini", L".ini"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChangeExtension(c.path, c.extension), c.result) << Narrow(c.path);
    }
}

TEST(IniSupport, FileExistsWild) {
    storage_test::TempFolder dir;
    storage_test::WriteBytes(dir.File(L"a.ini"), "x");
    CreateDirectoryW(dir.File(L"only_folders").c_str(), nullptr);
    CreateDirectoryW(dir.File(L"only_folders\\sub.ini").c_str(), nullptr);
    EXPECT_TRUE(FileExistsWild(dir.File(L"a.ini")));
    EXPECT_FALSE(FileExistsWild(dir.File(L"b.ini")));
    EXPECT_FALSE(FileExistsWild(dir.Path()));  // a folder is no file
    EXPECT_TRUE(FileExistsWild(dir.File(L"*.ini")));
    EXPECT_TRUE(FileExistsWild(dir.File(L"?.ini")));
    EXPECT_FALSE(FileExistsWild(dir.File(L"*.txt")));
    EXPECT_FALSE(FileExistsWild(dir.File(L"only_folders\\*")));  // folders do not count
    EXPECT_FALSE(FileExistsWild(dir.File(L"missing\\*.ini")));
    EXPECT_FALSE(FileExistsWild(L""));
}

TEST(IniSupport, LineParts) {
    EXPECT_EQ(TextBefore(L"  key  = value", L"="), L"key");
    EXPECT_EQ(TextBefore(L"=value", L"="), L"");
    EXPECT_EQ(TextBefore(L"no separator", L"="), L"");
    EXPECT_EQ(TextAfter(L"key= value =x", L"="), L" value =x");
    EXPECT_EQ(TextAfter(L"no separator", L"="), L"no separator");
    EXPECT_EQ(ValueOfLine(L"k="), L"");
    EXPECT_EQ(ValueOfLine(L"k==v"), L"=v");
}

TEST(IniSupport, LocaleComparisonAndItsKey) {
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        bool same;
    } cases[] = {
        {L"Bounds", L"BOUNDS", true},   {L"bounds", L"Bounds", true},
        {L"設定", L"設定", true},       {L"Bounds", L"Ｂｏｕｎｄｓ", false},
        {L"あ", L"ア", false},          {L"ア", L"ｱ", false},
        {L"Option", L"Option ", false}, {L"a-b", L"ab", false},
        {L"\u00E9", L"\u00C9", true},   {L"Window1", L"Window2", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SameTextLocale(c.a, c.b), c.same) << Narrow(c.a) << " / " << Narrow(c.b);
        // The hash key of the section index must agree with the comparison.
        EXPECT_EQ(LocaleKey(c.a) == LocaleKey(c.b), c.same) << Narrow(c.a) << " / " << Narrow(c.b);
    }
    StringList list;
    list.Add(L"Bounds");
    list.Add(L"Option");
    EXPECT_TRUE(NameInList(L"OPTION", list));
    EXPECT_FALSE(NameInList(L"Options", list));
}

}  // namespace
