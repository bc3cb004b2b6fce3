// Sorting of the string list: stability, objects moving with their strings, ranges, unique
// sorts, the three algorithms agreeing, and the natural order of file names.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "storage/wstrings.h"
#include "tests/storage/test_support.h"

using namespace storage;

namespace {

std::vector<std::wstring> Items(const StringList& list) {
    std::vector<std::wstring> items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(list.Get(i));
    return items;
}

using Lines = std::vector<std::wstring>;

struct Tag : ListObject {
    explicit Tag(int v) : value(v) {}
    int value;
};

int CompareFirstChar(StringList& list, int a, int b) {
    return static_cast<int>(list.Get(a)[0]) - static_cast<int>(list.Get(b)[0]);
}

TEST(WStringsSort, MergeSortIsStableAndMovesObjects) {
    StringList list;
    list.SetObjectsFree(true);
    const wchar_t* items[] = {L"b1", L"a1", L"b2", L"a2", L"c1", L"a3"};
    for (int i = 0; i < 6; ++i) list.AddObject(items[i], new Tag(i));
    int changes = 0;
    list.SetOnChange([&](StringList&) { ++changes; });
    list.MergeSort(CompareFirstChar);
    EXPECT_EQ(Items(list), (Lines{L"a1", L"a2", L"a3", L"b1", L"b2", L"c1"}));
    const int tags[] = {1, 3, 5, 0, 2, 4};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(static_cast<Tag*>(list.GetObjectAt(i))->value, tags[i]);
    EXPECT_EQ(changes, 0);  // the merge sort reports no change
    EXPECT_GT(list.SortDepth(), 0);
    EXPECT_EQ(list.ProgressMsg(), L"リストのソート中 [" + std::to_wstring(list.SortDepth()) + L"]");
}

TEST(WStringsSort, MergeSortOfARange) {
    StringList list;
    list.SetTextEx(L"z,d,c,b,a,y");
    list.MergeSort(1, 4);
    EXPECT_EQ(list.TextEx(), L"z,a,b,c,d,y");
    list.MergeSort(3, 99);  // a range beyond the list is refused whole
    EXPECT_EQ(list.TextEx(), L"z,a,b,c,d,y");
    list.FileSort(0, 5);
    EXPECT_EQ(list.TextEx(), L"a,b,c,d,y,z");
}

TEST(WStringsSort, CaseFoldingOrder) {
    StringList list;
    list.SetTextEx(L"aB,a_,Ab,ab");
    list.Sort();  // ordinal: upper case first, "_" (5F) after "B" (42)
    EXPECT_EQ(list.TextEx(), L"Ab,aB,a_,ab");
    list.SetIgnoreCase(true);
    list.Sort();  // a-z folded to A-Z: "_" sorts after the letters; equal items keep their order
    EXPECT_EQ(list.TextEx(), L"Ab,aB,ab,a_");
}

TEST(WStringsSort, AlgorithmsAgree) {
    storage_test::Random rng(99);
    std::vector<std::wstring> values;
    for (int i = 0; i < 600; ++i) {
        std::wstring s;
        for (uint32_t k = rng.Below(6); k > 0; --k) s += static_cast<wchar_t>(L'a' + rng.Below(5));
        values.push_back(s);
    }
    std::vector<std::wstring> expected = values;
    std::sort(expected.begin(), expected.end());
    std::vector<std::wstring> unique = expected;
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());

    for (int algorithm = 0; algorithm < 3; ++algorithm) {
        for (bool makeUnique : {false, true}) {
            StringList list;
            for (const auto& v : values) list.Add(v);
            if (algorithm == 0) list.MergeSort(StringList::DefaultCompare, makeUnique);
            if (algorithm == 1) list.QuickSort(StringList::DefaultCompare, makeUnique);
            if (algorithm == 2) list.InsertionSort(makeUnique);
            EXPECT_EQ(Items(list), makeUnique ? unique : expected)
                << "algorithm " << algorithm << " unique " << makeUnique;
        }
    }
}

TEST(WStringsSort, QuickSortOfSortedAndReversedInput) {
    StringList list;
    for (int i = 0; i < 20000; ++i) list.Add(std::to_wstring(100000 + i));
    list.Reverse();
    list.QuickSort(StringList::DefaultCompare);
    EXPECT_EQ(list.Get(0), L"100000");
    EXPECT_EQ(list.Get(19999), L"119999");
    list.QuickSort(StringList::DefaultCompare);
    EXPECT_EQ(list.Get(19999), L"119999");
}

TEST(FileNameCompare, NaturalOrderTable) {
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        int sign;
    } cases[] = {
        {L"file2.txt", L"file10.txt", -1},
        {L"file10.txt", L"file2.txt", 1},
        {L"File1.TXT", L"file1.txt", 0},  // case is ignored
        {L"x01", L"x1", 0},               // equal numbers
        {L"abc", L"abc1", -1},
        {L"a\\b9\\z.txt", L"a\\b10\\a.txt", -1},  // folders first
        {L"a\\z.txt", L"a\\b\\a.txt", -1},        // "a" before "a\b"
        {L"C:b.txt", L"C:a.txt", 1},              // the colon stays with the folder
        {L"dir/2", L"dir\\10", -1},
        {L"n99999999999999999999999", L"n100000000000000000000000", -1},  // beyond 64 bits
        {L"a-b", L"ab", -1},  // string sort: the hyphen counts, and symbols come before letters
        {L"résumé", L"resume", 0},  // non-spacing marks ignored
        {L"same", L"same", 0},
    };
    for (const auto& c : cases) {
        const int r = StringList::CompareFileNames(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign)
            << storage_test::Narrow(c.a) << " vs " << storage_test::Narrow(c.b);
    }
}

TEST(FileNameCompare, FileSortOfAList) {
    StringList list;
    for (const wchar_t* s : {L"img12.png", L"img2.png", L"IMG1.png", L"doc\\a.txt", L"img2.png"}) {
        list.Add(s);
    }
    list.FileSort(true);
    EXPECT_EQ(Items(list), (Lines{L"IMG1.png", L"img2.png", L"img12.png", L"doc\\a.txt"}));
    list.Add(L"img3.png");
    list.FileInsertionSort();
    EXPECT_EQ(list.Get(2), L"img3.png");
}

}  // namespace
