#pragma once
// StringList, the storage library's list of UTF-16 strings with attached objects: files in any
// character code with their newline style, name=value access by trimmed names, delimited text,
// sorting (merge, quick, insertion, natural file-name order), searches, and guarded insertion
// that reports its failures to the program's error sink (ReportError) instead of raising an error.
//
// The list wraps a plain PlainStringList, by default one it creates and owns; it can also wrap a
// caller's list (constructor, Attach) and let go of it again (Detach). Indexes are 32-bit as in
// the rest of the program; positions outside 0..Count-1 are ignored or give empty results.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "storage/char_codes.h"

namespace storage {

// Base of objects attached to list items; a list that owns its objects deletes them through it.
class ListObject {
  public:
    virtual ~ListObject() = default;
};

// The plain list that StringList wraps: strings with attached objects (never owned here), a
// case-sensitivity setting for lists that wrap it, an update counter and a capacity.
class PlainStringList {
  public:
    struct Item {
        std::wstring Text;
        ListObject* object = nullptr;
    };

    int Count() const { return static_cast<int>(items_.size()); }
    bool InRange(int index) const { return index >= 0 && index < Count(); }
    const std::wstring& Get(int index) const { return items_[static_cast<size_t>(index)].Text; }
    ListObject* GetObjectAt(int index) const { return items_[static_cast<size_t>(index)].object; }
    void Add(std::wstring text, ListObject* object = nullptr) {
        items_.push_back({std::move(text), object});
    }
    void Insert(int index, std::wstring text, ListObject* object = nullptr) {
        items_.insert(items_.begin() + index, Item{std::move(text), object});
    }
    void Clear() { items_.clear(); }

    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool value) { caseSensitive_ = value; }
    int UpdateCount() const { return updateCount_; }
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate() {
        if (updateCount_ > 0) --updateCount_;
    }

    std::vector<Item>& Items() { return items_; }
    const std::vector<Item>& Items() const { return items_; }

  private:
    std::vector<Item> items_;
    bool caseSensitive_ = false;
    int updateCount_ = 0;
};

enum class DuplicatePolicy : uint8_t { Ignore = 0, Accept = 1, Error = 2 };

class StringList;
// Negative, zero or positive as item index1 sorts before, with or after item index2.
using SortCompare = int (*)(StringList& list, int index1, int index2);
// Raised for every non-empty line that AddText adds: the index it got and its length plus one.
using AddEvent = std::function<void(StringList& sender, int32_t index, int64_t length)>;
using NotifyEvent = std::function<void(StringList& sender)>;

class StringList {
  public:
    // Owns a new list. Comparisons start case-sensitive.
    StringList();
    // Wraps the given list without owning it (null: as the default constructor); comparisons
    // follow the list's own case sensitivity.
    explicit StringList(PlainStringList* list);
    virtual ~StringList();
    StringList(const StringList&) = delete;
    StringList& operator=(const StringList&) = delete;

    // ---- Items ----
    int Count() const { return list_->Count(); }
    virtual std::wstring Get(int index) const;
    virtual void Put(int index, const std::wstring& text);  // no change event
    virtual ListObject* GetObjectAt(int index) const;
    virtual void PutObjectAt(int index, ListObject* object);  // the replaced object is not freed
    std::wstring operator[](int index) const { return Get(index); }

    // Adds at the end, or at the sorted place of a sorted list. Returns the index the string got;
    // for a refused duplicate the index of the equal item; -1 when the insertion failed.
    virtual int Add(const std::wstring& text);
    virtual int AddObject(const std::wstring& text, ListObject* object);
    virtual int AddName(const std::wstring& name, const std::wstring& value);  // "name=value"
    virtual void Append(const std::wstring& text);
    virtual void Insert(int index, const std::wstring& text);
    // Inserts at the index (clamped), or at the sorted place of a sorted list unless duplicates
    // are accepted. A duplicate refused with DuplicatePolicy::Error, and a failed insertion, are
    // reported (ReportError); the list is then unchanged. Returns as Add.
    virtual int InsertObject(int index, const std::wstring& text, ListObject* object);
    virtual void AddStrings(const PlainStringList& other);
    virtual void AddStrings(const StringList& other);
    virtual void AddStrings(int count);                                   // count empty strings
    virtual void InsertStrings(int index, const PlainStringList& other);  // no objects, no events
    virtual void InsertStrings(int index, const StringList& other);
    virtual void AddText(std::wstring_view text);
    virtual void AddFile(const std::wstring& fileName);  // reads with detection, then AddText
    virtual void AddFile(const StringList& fileNames);

    virtual void Assign(const PlainStringList& other);
    virtual void Assign(const StringList& other);
    virtual void Clear();  // frees attached objects when ObjectsFree; no change event
    virtual void Delete(int index);
    virtual void Exchange(int index1, int index2);
    virtual void Move(int currentIndex, int newIndex);
    virtual void Reverse();
    virtual void BeginUpdate() { list_->BeginUpdate(); }
    virtual void EndUpdate() { list_->EndUpdate(); }

    // ---- The wrapped list ----
    // Wraps another list. A given list replaces the current one (an owned list is freed first);
    // with null, an owned list is cleared and a foreign one is let go for a new owned list.
    virtual void Attach(PlainStringList* list);
    // Ends the wrapping of a caller's list: the caller's list keeps its strings and the wrapper
    // continues with a new, empty list of its own. With an owned list, the list is cleared.
    virtual void Detach();
    PlainStringList& UStrings() { return *list_; }
    const PlainStringList& UStrings() const { return *list_; }
    bool OwnsList() const { return owned_ != nullptr; }
    int Capacity() const;
    void SetCapacity(int capacity);

    // ---- Text forms ----
    // Every string followed by NewLineText(NewLine()).
    virtual std::wstring Text() const;
    // Clear, then AddText: lines end at CR, LF or CR LF; NewLine() becomes the text's style.
    virtual void SetText(std::wstring_view text);
    // The strings joined by Delimiter() (none after the last).
    virtual std::wstring TextEx() const;
    // Clears the list, then adds the pieces between delimiters; an empty text leaves the list
    // empty. Two delimiters in a row give an empty string; a trailing one adds nothing.
    virtual void SetTextEx(std::wstring_view text);
    std::wstring DelimitedText() const;
    std::wstring CommaText() const;  // "," and the double quote, whatever the settings
    // Each string as the bytes of its UTF-7 / UTF-8 form, one character per byte (the byte's
    // value); the list stays owned by this object and is refilled by each call.
    const PlainStringList& Utf7Strings();
    const PlainStringList& Utf8Strings();

    // ---- Files ----
    // Replace the list by the file's lines (ReadTextFile, then SetText); the code is the one to
    // read with (Encoding::Detect detects) and receives the code used. An unreadable file gives an
    // empty list. The form without a code reads with CharCode() and leaves it as it is.
    void LoadFromFile(const std::wstring& fileName);
    virtual void LoadFromFile(const std::wstring& fileName, Encoding& code);
    void LoadFromFile(const std::wstring& fileName, Encoding& code, int64_t byteCount);
    bool SaveToFile(const std::wstring& fileName, Encoding code, LineBreak newLine);
    virtual bool SaveToFile(const std::wstring& fileName, Encoding code);
    bool SaveToFile(const std::wstring& fileName);  // in CharCode()

    // ---- Names and values ----
    // The trimmed text before the first "="; empty without "=" or when "=" comes first.
    std::wstring NameAt(int index) const;
    // The text after the first "=" of the string named name (untrimmed), empty when none.
    std::wstring ValueOf(std::wstring_view name) const;
    // Replaces the string named name by "name=value" (name trimmed) or adds it.
    void SetValueOf(std::wstring_view name, const std::wstring& value);
    // First index from max(start, 0) whose name equals name, ASCII letters without case.
    int IndexOfName(std::wstring_view name, int start = 0) const;
    // First index from max(start, 0) whose string equals text by the default comparison.
    int IndexOf(std::wstring_view text, int start = 0) const;
    // First index from max(start, 0) whose string begins with / contains text (ASCII case folded
    // on both sides unless CaseSensitive); -1 when none.
    virtual int InHeadStringOf(std::wstring_view text, int start = 0) const;
    virtual int InStringOf(std::wstring_view text, int start = 0) const;
    // Linear scan for the first item not smaller than text by the default comparison; true when
    // equal. index is Count when every item is smaller.
    virtual bool Find(std::wstring_view text, int& index) const;
    bool Equals(const StringList& other) const;

    // Searches down (towards the end) from start, or up (towards the beginning) from start, for
    // the first item containing the search strings: all of them when FindAnd() (the default),
    // any of them otherwise. Items and search strings are compared after the normalisation of
    // the IgnoreCase, IgnoreKanaType and IgnoreWidth settings. Empty search strings are left out;
    // with none left the result is -1. FindDown starts at 0 for a negative start, FindUp at the
    // last item for a start beyond it; a start past the end of the search gives -1.
    virtual int FindDown(std::wstring_view text, int start = 0);
    virtual int FindDown(std::initializer_list<std::wstring_view> texts, int start = 0);
    virtual int FindDown(const PlainStringList& texts, int start = 0);
    virtual int FindUp(std::wstring_view text, int start);
    virtual int FindUp(std::initializer_list<std::wstring_view> texts, int start);
    virtual int FindUp(const PlainStringList& texts, int start);
    // The normalisation of the searches: hiragana to katakana (IgnoreKanaType), full width to
    // half width (IgnoreWidth), upper case (IgnoreCase); the text unchanged when the platform
    // cannot map it.
    std::wstring NormalizeForFind(std::wstring_view text) const;

    // ---- Sorting ----
    // The default comparison: ordinal by UTF-16 unit (CaseSensitive), or with a-z folded to A-Z.
    int CompareStrings(std::wstring_view a, std::wstring_view b) const;
    static int DefaultCompare(StringList& list, int index1, int index2);
    // Natural order of paths: folder first, then name; digit runs compare as numbers, the text
    // between them in the user's locale without case and non-spacing marks.
    static int FileNameCompare(StringList& list, int index1, int index2);
    static int CompareFileNames(std::wstring_view a, std::wstring_view b);

    // Deletes every item equal to its predecessor by the default comparison (no change event;
    // the objects of deleted items are freed when ObjectsFree).
    virtual void RemoveAdjacentDuplicates();
    virtual void CustomSort(SortCompare compare) { MergeSort(compare); }
    virtual void Sort() { CustomSort(DefaultCompare); }
    // Stable top-down merge sort of the items start..end; no change event.
    virtual void MergeSort(int start, int end, SortCompare compare);
    virtual void MergeSort(int start, int end) { MergeSort(start, end, DefaultCompare); }
    virtual void MergeSort(SortCompare compare, bool unique);
    virtual void MergeSort(SortCompare compare) { MergeSort(0, Count() - 1, compare); }
    virtual void MergeSort() { MergeSort(DefaultCompare); }
    virtual void QuickSort(SortCompare compare) { QuickSort(compare, false); }
    virtual void QuickSort(SortCompare compare, bool unique);
    virtual void InsertionSort(bool unique) { InsertionSort(DefaultCompare, unique); }
    virtual void InsertionSort(SortCompare compare, bool unique);
    void InsertionSort(SortCompare compare) { InsertionSort(compare, false); }
    virtual void FileSort() { FileSort(false); }
    virtual void FileSort(bool unique) { MergeSort(FileNameCompare, unique); }
    virtual void FileSort(int start, int end) { MergeSort(start, end, FileNameCompare); }
    void FileInsertionSort() { InsertionSort(FileNameCompare, false); }
    void FileInsertionSort(bool unique) { InsertionSort(FileNameCompare, unique); }
    // The merge sort's step count and its progress text "リストのソート中 [n]".
    int64_t SortDepth() const { return sortDepth_; }
    std::wstring ProgressMsg() const;

    // ---- Settings ----
    Encoding CharCode() const { return charCode_; }
    void SetCharCode(Encoding code) { charCode_ = code; }
    LineBreak NewLine() const { return newLine_; }
    void SetNewLine(LineBreak newLine) { newLine_ = newLine; }
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool value) { caseSensitive_ = value; }
    bool IgnoreCase() const { return !caseSensitive_; }
    void SetIgnoreCase(bool value) { caseSensitive_ = !value; }
    bool IgnoreKanaType() const { return ignoreKanaType_; }
    void SetIgnoreKanaType(bool value) { ignoreKanaType_ = value; }
    bool IgnoreWidth() const { return ignoreWidth_; }
    void SetIgnoreWidth(bool value) { ignoreWidth_ = value; }
    bool FindAnd() const { return findAnd_; }
    void SetFindAnd(bool value) { findAnd_ = value; }
    bool Sorted() const { return sorted_; }
    // true sorts the list (merge sort) and removes adjacent duplicates unless
    // DuplicatePolicy::Accept.
    void SetSorted(bool value);
    DuplicatePolicy Duplicates() const { return duplicates_; }
    void SetDuplicates(DuplicatePolicy value) { duplicates_ = value; }
    const std::wstring& Delimiter() const { return delimiter_; }
    void SetDelimiter(std::wstring value) { delimiter_ = std::move(value); }
    const std::wstring& QuoteChar() const { return quoteChar_; }
    void SetQuoteChar(std::wstring value) { quoteChar_ = std::move(value); }
    bool ObjectsFree() const { return objectsFree_; }
    void SetObjectsFree(bool value) { objectsFree_ = value; }
    void SetOnAdd(AddEvent handler) { onAdd_ = std::move(handler); }
    void SetOnChange(NotifyEvent handler) { onChange_ = std::move(handler); }

  private:
    void Changed();
    // The insertion of InsertObject, taking the text over instead of copying it.
    int InsertMoved(int index, std::wstring& text, ListObject* object);
    void Reorder(int start, const std::vector<int>& order);
    void QuickSortRange(int left, int right, SortCompare compare);
    std::wstring DelimitedWith(std::wstring_view delimiter, std::wstring_view quote) const;
    int FindIn(const std::vector<std::wstring>& needles, int start, bool down) const;
    std::vector<std::wstring> NormalizedNeedles(const std::vector<std::wstring_view>& texts) const;
    void ConvertedStrings(uint32_t codePage);

    PlainStringList* list_ = nullptr;
    std::unique_ptr<PlainStringList> owned_;
    PlainStringList outList_;
    bool findAnd_ = true;
    bool ignoreKanaType_ = false;
    bool ignoreWidth_ = false;
    bool caseSensitive_ = true;
    bool sorted_ = false;
    int64_t sortDepth_ = 0;
    DuplicatePolicy duplicates_ = DuplicatePolicy::Ignore;
    std::wstring delimiter_ = L",";
    std::wstring quoteChar_ = L"\"";
    Encoding charCode_ = Encoding::Detect;
    LineBreak newLine_ = LineBreak::CrLf;
    bool objectsFree_ = false;
    AddEvent onAdd_;
    NotifyEvent onChange_;
};

}  // namespace storage
