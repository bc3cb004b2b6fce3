// StringList: comparisons and sorting.
#include <windows.h>

#include <algorithm>
#include <climits>

#include "common/text.h"
#include "storage/program_hooks.h"
#include "storage/wstrings.h"

namespace storage {
namespace {

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// Text between digit runs: the user's locale, without case and non-spacing marks, in string
// sort order (hyphens and apostrophes are not ignored).
int CompareLocaleText(std::wstring_view a, std::wstring_view b) {
    if (a == b) return 0;
    if (a.size() <= INT_MAX && b.size() <= INT_MAX) {
        const int r = CompareStringW(
            LOCALE_USER_DEFAULT, SORT_STRINGSORT | NORM_IGNORENONSPACE | NORM_IGNORECASE, a.data(),
            static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
        if (r != 0) return r - CSTR_EQUAL;
    }
    return a.compare(b) < 0 ? -1 : 1;
}

// Digit runs as numbers of any length: leading zeros dropped, then the longer run is the larger
// number, equal lengths compare digit by digit.
int CompareDigitRuns(std::wstring_view a, std::wstring_view b) {
    auto strip = [](std::wstring_view s) {
        const size_t nz = s.find_first_not_of(L'0');
        return nz == std::wstring_view::npos ? std::wstring_view{} : s.substr(nz);
    };
    a = strip(a);
    b = strip(b);
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CompareNatural(std::wstring_view a, std::wstring_view b) {
    size_t i = 0;
    size_t j = 0;
    for (;;) {
        size_t ie = i;
        while (ie < a.size() && !IsDigit(a[ie])) ++ie;
        size_t je = j;
        while (je < b.size() && !IsDigit(b[je])) ++je;
        const int text = CompareLocaleText(a.substr(i, ie - i), b.substr(j, je - j));
        if (text != 0) return text;
        i = ie;
        j = je;
        const bool moreA = i < a.size();
        const bool moreB = j < b.size();
        if (!moreA || !moreB) return moreA == moreB ? 0 : (moreA ? 1 : -1);
        while (ie < a.size() && IsDigit(a[ie])) ++ie;
        while (je < b.size() && IsDigit(b[je])) ++je;
        const int number = CompareDigitRuns(a.substr(i, ie - i), b.substr(j, je - j));
        if (number != 0) return number;
        i = ie;
        j = je;
    }
}

// Folder and name of a path: split at the last "\" or "/" (in neither part) or after the last
// ":" (which stays with the folder).
void SplitPath(std::wstring_view path, std::wstring_view& folder, std::wstring_view& name) {
    const size_t at = path.find_last_of(L"\\/:");
    if (at == std::wstring_view::npos) {
        folder = {};
        name = path;
    } else if (path[at] == L':') {
        folder = path.substr(0, at + 1);
        name = path.substr(at + 1);
    } else {
        folder = path.substr(0, at);
        name = path.substr(at + 1);
    }
}

}  // namespace

int StringList::CompareStrings(std::wstring_view a, std::wstring_view b) const {
    if (caseSensitive_) {
        const int c = a.compare(b);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const size_t n = std::min(a.size(), b.size());
    for (size_t k = 0; k < n; ++k) {
        wchar_t x = a[k], y = b[k];
        if (x >= L'a' && x <= L'z') x = static_cast<wchar_t>(x - 32);
        if (y >= L'a' && y <= L'z') y = static_cast<wchar_t>(y - 32);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int StringList::DefaultCompare(StringList& list, int index1, int index2) {
    const PlainStringList& items = list.UStrings();
    if (!items.InRange(index1) || !items.InRange(index2)) return 0;
    return list.CompareStrings(items.Get(index1), items.Get(index2));
}

int StringList::CompareFileNames(std::wstring_view a, std::wstring_view b) {
    if (a == b) return 0;
    std::wstring_view folderA, nameA, folderB, nameB;
    SplitPath(a, folderA, nameA);
    SplitPath(b, folderB, nameB);
    const int folder = CompareNatural(folderA, folderB);
    if (folder != 0) return folder;
    return CompareNatural(nameA, nameB);
}

int StringList::FileNameCompare(StringList& list, int index1, int index2) {
    const PlainStringList& items = list.UStrings();
    if (!items.InRange(index1) || !items.InRange(index2)) return 0;
    return CompareFileNames(items.Get(index1), items.Get(index2));
}

std::wstring StringList::ProgressMsg() const {
    if (sortDepth_ == 0) return {};
    return common::FormatW(L"リストのソート中 [%lld]", static_cast<long long>(sortDepth_));
}

void StringList::RemoveAdjacentDuplicates() {
    auto& items = list_->Items();
    if (items.size() < 2) return;
    // An item equal to its predecessor goes; of each run of equal items the first stays.
    std::vector<bool> drop(items.size(), false);
    for (size_t i = items.size() - 1; i >= 1; --i) {
        drop[i] = CompareStrings(items[i].Text, items[i - 1].Text) == 0;
    }
    size_t out = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (drop[i]) {
            // An owned object would be lost with its item.
            if (objectsFree_) delete items[i].object;
            continue;
        }
        if (out != i) items[out] = std::move(items[i]);
        ++out;
    }
    items.resize(out);
}

void StringList::Reorder(int start, const std::vector<int>& order) {
    auto& items = list_->Items();
    std::vector<PlainStringList::Item> sorted;
    sorted.reserve(order.size());
    for (int index : order) sorted.push_back(std::move(items[static_cast<size_t>(index)]));
    std::move(sorted.begin(), sorted.end(), items.begin() + start);
}

void StringList::MergeSort(int start, int end, SortCompare compare) {
    sortDepth_ = 0;
    if (!compare || start < 0 || end >= Count() || start >= end) return;
    std::vector<int> order;
    std::vector<int> buffer;
    try {
        order.resize(static_cast<size_t>(end - start) + 1);
        buffer.resize(order.size() / 2 + 1);
    } catch (const std::exception&) {
        ReportError(L"データが大きすぎて操作が完了できませんでした");
        return;
    }
    for (size_t k = 0; k < order.size(); ++k) order[k] = start + static_cast<int>(k);

    // Items keep their places while the index array is sorted, so the comparison sees the list
    // as it was.
    auto sort = [&](auto& self, int* a, size_t n) -> void {
        ++sortDepth_;
        if (n < 2) return;
        const size_t half = n / 2;
        self(self, a, half);
        self(self, a + half, n - half);
        std::copy(a, a + half, buffer.data());
        size_t i = 0, j = half, k = 0;
        while (i < half && j < n) {
            // Take from the second half only when strictly smaller: the sort is stable.
            if (compare(*this, buffer[i], a[j]) > 0) {
                a[k++] = a[j++];
            } else {
                a[k++] = buffer[i++];
            }
        }
        while (i < half) a[k++] = buffer[i++];
    };
    sort(sort, order.data(), order.size());
    Reorder(start, order);
}

void StringList::MergeSort(SortCompare compare, bool unique) {
    BeginUpdate();
    MergeSort(compare);
    EndUpdate();
    if (unique) RemoveAdjacentDuplicates();
}

void StringList::QuickSortRange(int left, int right, SortCompare compare) {
    IdlePacer idle;
    while (left < right) {
        int i = left;
        int j = right;
        int pivot = left + (right - left) / 2;
        do {
            // The bounds only matter for a comparison that is not a consistent order.
            while (i < right && compare(*this, i, pivot) < 0) ++i;
            while (j > left && compare(*this, j, pivot) > 0) --j;
            if (i <= j) {
                if (i != j) Exchange(i, j);
                // The pivot index follows the pivot item.
                if (pivot == i) {
                    pivot = j;
                } else if (pivot == j) {
                    pivot = i;
                }
                ++i;
                --j;
                idle.Step();
            }
        } while (i <= j);
        // Recursion on the smaller part keeps the stack depth logarithmic.
        if (j - left < right - i) {
            if (left < j) QuickSortRange(left, j, compare);
            left = i;
        } else {
            if (i < right) QuickSortRange(i, right, compare);
            right = j;
        }
    }
}

void StringList::QuickSort(SortCompare compare, bool unique) {
    if (compare && Count() > 1) {
        list_->BeginUpdate();
        QuickSortRange(0, Count() - 1, compare);
        list_->EndUpdate();
    }
    if (unique) RemoveAdjacentDuplicates();
}

void StringList::InsertionSort(SortCompare compare, bool unique) {
    if (!compare || Count() < 2) return;
    BeginUpdate();
    IdlePacer idle;
    int i = 1;
    while (i < Count()) {
        int j = i;
        bool deleted = false;
        while (j > 0) {
            const int c = compare(*this, j - 1, j);
            if (c > 0) {
                Exchange(j - 1, j);
                --j;
                idle.Step();
                continue;
            }
            if (c == 0 && unique) {
                Delete(j);
                deleted = true;
            }
            break;
        }
        idle.Step();
        if (!deleted) ++i;
    }
    EndUpdate();
}

void StringList::SetSorted(bool value) {
    sorted_ = value;
    if (!value) return;
    MergeSort();
    if (duplicates_ != DuplicatePolicy::Accept) RemoveAdjacentDuplicates();
}

}  // namespace storage
