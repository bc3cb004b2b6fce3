// The string list: text forms, newline styles, names and values, delimited text, sorted lists
// with duplicates, events, owned objects, wrapping foreign lists and the searches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/wstrings.h"
#include "tests/storage/test_support.h"

using namespace storage;
using storage_test::ErrorCapture;
using storage_test::ReadBytes;
using storage_test::TempFolder;
using storage_test::WriteBytes;

namespace {

std::vector<std::wstring> Items(const StringList& list) {
    std::vector<std::wstring> items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(list.Get(i));
    return items;
}

using Lines = std::vector<std::wstring>;

TEST(WStringsText, TakingTextApart) {
    const struct {
        std::wstring text;
        Lines lines;
        LineBreak newLine;
    } cases[] = {
        {L"a\r\n\r\nb", {L"a", L"", L"b"}, LineBreak::CrLf},
        {L"a\r\n", {L"a"}, LineBreak::CrLf},
        {L"a\n\rb", {L"a", L"", L"b"}, LineBreak::CrLf},  // LF then CR are two breaks
        {L"a\nb\n", {L"a", L"b"}, LineBreak::Lf},
        {L"a\rb", {L"a", L"b"}, LineBreak::Cr},
        {L"a\nb\r\nc", {L"a", L"b", L"c"}, LineBreak::CrLf},
        {L"a\rb\n", {L"a", L"b"}, LineBreak::CrLf},
        {L"abc", {L"abc"}, LineBreak::CrLf},
        {L"", {}, LineBreak::CrLf},
        {L"\r\n", {L""}, LineBreak::CrLf},
        {L"\n\n", {L"", L""}, LineBreak::Lf},
        {std::wstring(L"a\nb\0c\nd", 7), {L"a", L"b"}, LineBreak::Lf},  // U+0000 ends the text
    };
    for (const auto& c : cases) {
        StringList list;
        list.SetNewLine(LineBreak::Cr);
        list.SetText(c.text);
        EXPECT_EQ(Items(list), c.lines) << storage_test::Narrow(c.text);
        EXPECT_EQ(list.NewLine(), c.newLine) << storage_test::Narrow(c.text);
    }
}

TEST(WStringsText, PuttingTextTogether) {
    StringList list;
    EXPECT_EQ(list.Text(), L"");
    list.Add(L"a");
    list.Add(L"");
    list.Add(L"b");
    EXPECT_EQ(list.Text(), L"a\r\n\r\nb\r\n");
    list.SetNewLine(LineBreak::Lf);
    EXPECT_EQ(list.Text(), L"a\n\nb\n");
    list.SetNewLine(static_cast<LineBreak>(9));
    EXPECT_EQ(list.Text(), L"a\r\n\r\nb\r\n");
}

TEST(WStringsText, FilesKeepTheirNewLineStyle) {
    TempFolder dir;
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"a\nb\n", "a\nb\n"},
        {"a\rb", "a\rb\r"},
        {"a\r\nb\nc\r\n", "a\r\nb\r\nc\r\n"},  // mixed ends are saved as CR LF
    };
    for (const auto& c : cases) {
        const std::wstring file = dir.File(L"nl.txt");
        WriteBytes(file, c.in);
        StringList list;
        list.LoadFromFile(file);
        ASSERT_TRUE(list.SaveToFile(file));
        EXPECT_EQ(ReadBytes(file), c.out);
    }
}

TEST(WStringsText, LoadReportsTheCodeFound) {
    TempFolder dir;
    WriteBytes(dir.File(L"u.txt"),
               "\xEF\xBB\xBF"
               "x=1\r\n");
    StringList list;
    Encoding code = Encoding::Detect;
    list.LoadFromFile(dir.File(L"u.txt"), code);
    EXPECT_EQ(code, Encoding::Utf8Bom);
    EXPECT_EQ(Items(list), Lines{L"x=1"});
    list.SetCharCode(Encoding::Utf16Le);
    ASSERT_TRUE(list.SaveToFile(dir.File(L"u.txt")));
    EXPECT_EQ(ReadBytes(dir.File(L"u.txt")), std::string("x\0=\0"
                                                         "1\0\r\0\n\0",
                                                         10));
    // Reading at most a few bytes.
    code = Encoding::Utf16Le;
    list.LoadFromFile(dir.File(L"u.txt"), code, 4);
    EXPECT_EQ(Items(list), Lines{L"x="});
}

TEST(WStringsNames, NamesAndValues) {
    StringList list;
    list.Add(L"width = 100");
    list.Add(L"=abc");
    list.Add(L"no equals sign");
    list.Add(L"Key= spaced value ");
    list.Add(L"key=second");
    EXPECT_EQ(list.IndexOfName(L"Width"), 0);    // trimmed name, ASCII case ignored
    EXPECT_EQ(list.IndexOfName(L" Width"), -1);  // the name asked for is not trimmed
    EXPECT_EQ(list.IndexOfName(L""), -1);        // empty names are never found
    EXPECT_EQ(list.IndexOfName(L"no equals sign"), -1);
    EXPECT_EQ(list.IndexOfName(L"key"), 3);
    EXPECT_EQ(list.IndexOfName(L"key", 4), 4);
    EXPECT_EQ(list.NameAt(0), L"width");
    EXPECT_EQ(list.NameAt(1), L"");
    EXPECT_EQ(list.NameAt(2), L"");
    EXPECT_EQ(list.NameAt(99), L"");
    EXPECT_EQ(list.ValueOf(L"WIDTH"), L" 100");
    EXPECT_EQ(list.ValueOf(L"key"), L" spaced value ");
    EXPECT_EQ(list.ValueOf(L"missing"), L"");
    list.SetValueOf(L" width ", L"200");
    EXPECT_EQ(list.Get(0), L"width=200");
    list.SetValueOf(L"new", L"");
    EXPECT_EQ(list.Get(list.Count() - 1), L"new=");
    list.AddName(L" spaced ", L"v");
    EXPECT_EQ(list.Get(list.Count() - 1), L" spaced =v");
}

TEST(WStringsDelimited, QuotingRules) {
    StringList list;
    EXPECT_EQ(list.DelimitedText(), L"");
    list.Add(L"");
    EXPECT_EQ(list.DelimitedText(), L"\"\"");
    list.Clear();
    for (const wchar_t* s : {L"a b", L"say \"hi\"", L"", L"plain", L"x,y", L"tab\there"})
        list.Add(s);
    EXPECT_EQ(list.DelimitedText(), L"\"a b\",\"say \"\"hi\"\"\",,plain,\"x,y\",\"tab\there\"");
    list.SetDelimiter(L";");
    list.SetQuoteChar(L"'");
    EXPECT_EQ(list.CommaText(), L"\"a b\",\"say \"\"hi\"\"\",,plain,\"x,y\",\"tab\there\"");
    EXPECT_EQ(list.DelimitedText(), L"'a b';'say \"hi\"';;plain;x,y;'tab\there'");
}

TEST(WStringsDelimited, TextExSplitsAndJoins) {
    StringList list;
    list.SetTextEx(L"a,,b,");
    EXPECT_EQ(Items(list), (Lines{L"a", L"", L"b"}));
    EXPECT_EQ(list.TextEx(), L"a,,b");
    list.SetTextEx(L",x");
    EXPECT_EQ(Items(list), (Lines{L"", L"x"}));
    list.SetTextEx(L"");
    EXPECT_EQ(list.Count(), 0);
    list.SetDelimiter(L"<>");
    list.SetTextEx(L"1<>2<>3");
    EXPECT_EQ(Items(list), (Lines{L"1", L"2", L"3"}));
    EXPECT_EQ(list.TextEx(), L"1<>2<>3");
}

TEST(WStringsItems, PositionsOutsideTheList) {
    StringList list;
    list.Add(L"only");
    EXPECT_EQ(list.Get(-1), L"");
    EXPECT_EQ(list.Get(1), L"");
    EXPECT_EQ(list.GetObjectAt(5), nullptr);
    list.Put(3, L"x");
    list.Delete(-2);
    list.Exchange(0, 4);
    list.Move(0, 7);
    EXPECT_EQ(Items(list), Lines{L"only"});
    list.Insert(100, L"end");
    list.Insert(-5, L"start");
    EXPECT_EQ(Items(list), (Lines{L"start", L"only", L"end"}));
}

TEST(WStringsSorted, DuplicatesOfSortedLists) {
    ErrorCapture boxes;
    StringList list;
    list.Add(L"b");
    list.Add(L"d");
    list.SetSorted(true);
    EXPECT_EQ(list.Add(L"e"), 2);  // greater than every item: appended
    EXPECT_EQ(list.Add(L"c"), 1);  // the index it got in the middle
    EXPECT_EQ(list.Add(L"c"), 1);  // DuplicatePolicy::Ignore: refused, the index of the equal item
    EXPECT_EQ(Items(list), (Lines{L"b", L"c", L"d", L"e"}));
    EXPECT_TRUE(boxes.messages.empty());

    list.SetDuplicates(DuplicatePolicy::Error);
    list.Add(L"d");
    EXPECT_EQ(list.Count(), 4);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0], L"文字列リストは重複を許しません");
    EXPECT_EQ(boxes.captions[0], L"ストレージ試験");

    list.SetDuplicates(DuplicatePolicy::Accept);
    list.Insert(0, L"z");  // accepted duplicates keep the given position
    EXPECT_EQ(list.Get(0), L"z");
}

TEST(WStringsSorted, SortingOnRemovesDuplicatesUnlessAccepted) {
    StringList list;
    for (const wchar_t* s : {L"b", L"a", L"b", L"c", L"a"}) list.Add(s);
    list.SetSorted(true);
    EXPECT_EQ(Items(list), (Lines{L"a", L"b", L"c"}));
    StringList accepting;
    accepting.SetDuplicates(DuplicatePolicy::Accept);
    for (const wchar_t* s : {L"b", L"a", L"b"}) accepting.Add(s);
    accepting.SetSorted(true);
    EXPECT_EQ(Items(accepting), (Lines{L"a", L"b", L"b"}));
    EXPECT_TRUE(accepting.Sorted());
    accepting.SetSorted(false);
    EXPECT_FALSE(accepting.Sorted());
}

TEST(WStringsSearch, FindIndexOfAndEquals) {
    StringList list;
    for (const wchar_t* s : {L"Banana", L"apple", L"cherry"}) list.Add(s);  // ordinal order
    int index = -1;
    EXPECT_TRUE(list.Find(L"Banana", index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(list.Find(L"b", index));  // the first item not smaller
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(list.Find(L"zzz", index));
    EXPECT_EQ(index, 3);
    EXPECT_EQ(list.IndexOf(L"banana"), -1);
    list.SetIgnoreCase(true);
    EXPECT_FALSE(list.CaseSensitive());
    EXPECT_EQ(list.IndexOf(L"banana"), 0);
    EXPECT_EQ(list.IndexOf(L"banana", 1), -1);
    EXPECT_EQ(list.InHeadStringOf(L"BAN"), 0);
    EXPECT_EQ(list.InStringOf(L"ERR"), 2);
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.InHeadStringOf(L"ban"), -1);
    EXPECT_EQ(list.InStringOf(L"err", -5), 2);

    StringList other;
    other.Assign(list);
    EXPECT_TRUE(list.Equals(other));
    other.Put(0, L"APPLE");
    EXPECT_FALSE(list.Equals(other));
}

TEST(WStringsSearch, FindDownAndUp) {
    StringList list;
    for (const wchar_t* s :
         {L"Apple pie", L"banana split", L"アップル", L"ｱｯﾌﾟﾙ", L"あっぷる", L"apple tart"}) {
        list.Add(s);
    }
    EXPECT_EQ(list.FindDown(L"apple"), 5);  // case-sensitive by default
    list.SetIgnoreCase(true);
    EXPECT_EQ(list.FindDown(L"apple"), 0);
    EXPECT_EQ(list.FindDown(L"apple", 1), 5);
    EXPECT_EQ(list.FindUp(L"apple", 4), 0);
    EXPECT_EQ(list.FindUp(L"apple", 99), 5);  // from the last item
    EXPECT_EQ(list.FindDown(L"apple", 6), -1);
    EXPECT_EQ(list.FindUp(L"apple", -1), -1);
    EXPECT_EQ(list.FindDown({L"apple", L"tart"}), 5);  // all of them
    EXPECT_EQ(list.FindDown({L"split", L"tart"}), -1);
    list.SetFindAnd(false);
    EXPECT_EQ(list.FindDown({L"split", L"tart"}), 1);  // any of them
    EXPECT_EQ(list.FindDown({L"", L""}), -1);
    list.SetFindAnd(true);

    EXPECT_EQ(list.FindDown(L"あっぷる"), 4);
    list.SetIgnoreKanaType(true);
    EXPECT_EQ(list.FindDown(L"あっぷる"), 2);  // hiragana meets katakana
    list.SetIgnoreWidth(true);
    EXPECT_EQ(list.FindUp(L"アップル", 3), 3);  // and half width
    PlainStringList texts;
    texts.Add(L"ﾊﾞﾅﾅ");
    texts.Add(L"BANANA");
    list.SetFindAnd(false);
    EXPECT_EQ(list.FindDown(texts), 1);
    EXPECT_EQ(list.FindUp(texts, 5), 1);
}

TEST(WStringsEvents, AddAndChange) {
    StringList list;
    std::vector<std::pair<int32_t, int64_t>> added;
    int changes = 0;
    list.SetOnAdd([&](StringList&, int32_t index, int64_t length) {
        added.push_back({index, length});
    });
    list.SetOnChange([&](StringList&) { ++changes; });
    list.AddText(L"ab\r\n\r\nxyz");
    EXPECT_EQ(added, (std::vector<std::pair<int32_t, int64_t>>{{0, 3}, {2, 4}}));
    EXPECT_EQ(changes, 3);
    list.Put(0, L"p");
    list.Clear();
    EXPECT_EQ(changes, 3);  // neither Put nor Clear reports a change
    list.Add(L"1");
    list.Add(L"2");
    list.Exchange(0, 1);
    list.Move(0, 1);
    list.Delete(0);
    EXPECT_EQ(changes, 8);
}

struct Tracked : ListObject {
    explicit Tracked(int& counter) : counter_(counter) {}
    ~Tracked() override { ++counter_; }
    int& counter_;
};

TEST(WStringsObjects, OwnedObjectsAreFreed) {
    int freed = 0;
    {
        StringList list;
        list.SetObjectsFree(true);
        list.AddObject(L"a", new Tracked(freed));
        list.AddObject(L"b", new Tracked(freed));
        list.AddObject(L"c", new Tracked(freed));
        list.Delete(1);
        EXPECT_EQ(freed, 1);
        list.Clear();
        EXPECT_EQ(freed, 3);
        list.AddObject(L"d", new Tracked(freed));
    }
    EXPECT_EQ(freed, 4);  // the destructor clears an owned list
    {
        StringList list;
        list.SetObjectsFree(true);
        for (const wchar_t* s : {L"b", L"a", L"b", L"b"}) list.AddObject(s, new Tracked(freed));
        list.SetSorted(true);  // the two duplicates go, with their objects
        EXPECT_EQ(list.Count(), 2);
        EXPECT_EQ(freed, 6);
    }
    EXPECT_EQ(freed, 8);

    Tracked kept(freed);
    {
        StringList list;
        list.AddObject(L"x", &kept);
        list.Delete(0);
        list.AddObject(L"y", &kept);
    }
    EXPECT_EQ(freed, 8);  // a list that does not own its objects frees none
}

TEST(WStringsWrapping, ForeignListsAttachAndDetach) {
    PlainStringList foreign;
    foreign.Add(L"one");
    StringList list(&foreign);
    EXPECT_FALSE(list.OwnsList());
    EXPECT_FALSE(list.CaseSensitive());  // follows the wrapped list
    list.Add(L"two");
    EXPECT_EQ(foreign.Count(), 2);

    list.Detach();  // lets go of the foreign list, which keeps its strings
    EXPECT_TRUE(list.OwnsList());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(foreign.Count(), 2);
    list.Add(L"own");
    list.Detach();  // with an owned list: cleared
    EXPECT_EQ(list.Count(), 0);

    list.Add(L"dropped");
    list.Attach(&foreign);
    EXPECT_FALSE(list.OwnsList());
    EXPECT_EQ(Items(list), (Lines{L"one", L"two"}));
    list.Attach(nullptr);  // a foreign list is replaced by a new owned one
    EXPECT_TRUE(list.OwnsList());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(foreign.Count(), 2);
    list.Add(L"x");
    list.Attach(nullptr);  // an owned list is cleared
    EXPECT_EQ(list.Count(), 0);

    PlainStringList sensitive;
    sensitive.SetCaseSensitive(true);
    StringList wrapper(&sensitive);
    EXPECT_TRUE(wrapper.CaseSensitive());
    StringList owning;
    EXPECT_TRUE(owning.CaseSensitive());
}

TEST(WStringsBulk, AddInsertAssignReverse) {
    StringList list;
    list.AddText(L"a\nb");
    list.AddStrings(list);  // adding a list to itself doubles it
    EXPECT_EQ(Items(list), (Lines{L"a", L"b", L"a", L"b"}));
    StringList other;
    other.AddText(L"x\ny");
    list.InsertStrings(1, other);
    EXPECT_EQ(Items(list), (Lines{L"a", L"x", L"y", L"b", L"a", L"b"}));
    list.InsertStrings(99, other.UStrings());
    EXPECT_EQ(list.Count(), 8);
    EXPECT_EQ(list.Get(7), L"y");
    list.Reverse();
    EXPECT_EQ(list.Get(0), L"y");
    EXPECT_EQ(list.Get(7), L"a");
    list.AddStrings(2);
    EXPECT_EQ(list.Count(), 10);
    EXPECT_GE(list.Capacity(), 10);
    list.Assign(other.UStrings());
    EXPECT_EQ(Items(list), (Lines{L"x", L"y"}));
    list.Assign(list);
    EXPECT_EQ(list.Count(), 2);
}

TEST(WStringsBulk, AddFileReadsEachFile) {
    TempFolder dir;
    WriteBytes(dir.File(L"1.txt"), "one\r\n");
    WriteBytes(dir.File(L"2.txt"),
               "\xEF\xBB\xBF"
               "two\n");
    StringList names;
    names.Add(dir.File(L"1.txt"));
    names.Add(dir.File(L"2.txt"));
    StringList list;
    list.AddFile(names);
    EXPECT_EQ(Items(list), (Lines{L"one", L"two"}));
}

TEST(WStringsBulk, Utf7AndUtf8Strings) {
    StringList list;
    list.Add(L"あ");
    list.Add(L"a");
    const PlainStringList& utf8 = list.Utf8Strings();
    ASSERT_EQ(utf8.Count(), 2);
    EXPECT_EQ(utf8.Get(0), L"\u00E3\u0081\u0082");  // E3 81 82, one character per byte
    EXPECT_EQ(utf8.Get(1), L"a");
    const PlainStringList& utf7 = list.Utf7Strings();
    EXPECT_EQ(utf7.Get(0), L"+MEI-");
}

}  // namespace
