// StringList: construction, the wrapped list, items, insertion and files.
#include "storage/wstrings.h"

#include <algorithm>
#include <climits>
#include <new>
#include <stdexcept>

#include "storage/program_hooks.h"
#include "storage/text_file.h"

namespace storage {
namespace {

const wchar_t kDuplicateMessage[] = L"文字列リストは重複を許しません";
const wchar_t kOutOfMemoryMessage[] = L"データが大きすぎて操作が完了できませんでした";
const wchar_t kFailedMessage[] = L"操作が完了できませんでした";

int ClampIndex(int index, int count) {
    return std::clamp(index, 0, count);
}

// Reserves room for a bulk addition: the items to come plus 100.
void ReserveFor(PlainStringList& list, int more) {
    const size_t want = static_cast<size_t>(list.Count()) + static_cast<size_t>(std::max(more, 0));
    try {
        list.Items().reserve(want + 100);
    } catch (const std::exception&) {
        // The additions themselves report a lack of memory.
    }
}

}  // namespace

StringList::StringList() : StringList(nullptr) {}

StringList::StringList(PlainStringList* list) {
    if (list) {
        list_ = list;
        caseSensitive_ = list->CaseSensitive();
    } else {
        owned_ = std::make_unique<PlainStringList>();
        list_ = owned_.get();
    }
}

StringList::~StringList() {
    if (owned_) Clear();
}

void StringList::Changed() {
    if (onChange_) onChange_(*this);
}

// ---- Items ----

std::wstring StringList::Get(int index) const {
    if (!list_->InRange(index)) return {};
    return list_->Get(index);
}

void StringList::Put(int index, const std::wstring& text) {
    if (!list_->InRange(index)) return;
    list_->Items()[static_cast<size_t>(index)].Text = text;
}

ListObject* StringList::GetObjectAt(int index) const {
    if (!list_->InRange(index)) return nullptr;
    return list_->GetObjectAt(index);
}

void StringList::PutObjectAt(int index, ListObject* object) {
    if (!list_->InRange(index)) return;
    list_->Items()[static_cast<size_t>(index)].object = object;
}

int StringList::Add(const std::wstring& text) {
    return AddObject(text, nullptr);
}

int StringList::AddObject(const std::wstring& text, ListObject* object) {
    return InsertObject(Count(), text, object);
}

int StringList::AddName(const std::wstring& name, const std::wstring& value) {
    return Add(name + L"=" + value);
}

void StringList::Append(const std::wstring& text) {
    InsertObject(Count(), text, nullptr);
}

void StringList::Insert(int index, const std::wstring& text) {
    InsertObject(index, text, nullptr);
}

int StringList::InsertObject(int index, const std::wstring& text, ListObject* object) {
    std::wstring copy;
    try {
        copy = text;
    } catch (const std::bad_alloc&) {
        ReportError(kOutOfMemoryMessage);
        return -1;
    }
    return InsertMoved(index, copy, object);
}

int StringList::InsertMoved(int index, std::wstring& text, ListObject* object) {
    int position;
    if (!sorted_ || duplicates_ == DuplicatePolicy::Accept) {
        position = ClampIndex(index, Count());
    } else {
        int found = 0;
        if (Find(text, found)) {
            if (duplicates_ == DuplicatePolicy::Error) ReportError(kDuplicateMessage);
            return found;
        }
        position = found;
    }
    try {
        if (Count() == INT_MAX) throw std::length_error("list full");
        list_->Insert(position, std::move(text), object);
    } catch (const std::bad_alloc&) {
        ReportError(kOutOfMemoryMessage);
        return -1;
    } catch (const std::exception&) {
        ReportError(kFailedMessage);
        return -1;
    }
    Changed();
    return position;
}

void StringList::AddStrings(const PlainStringList& other) {
    BeginUpdate();
    const int n = other.Count();
    ReserveFor(*list_, n);
    for (int i = 0; i < n; ++i) {
        // A copy: adding to the list itself may move its items.
        const std::wstring text = other.Get(i);
        AddObject(text, other.GetObjectAt(i));
    }
    EndUpdate();
}

void StringList::AddStrings(const StringList& other) {
    AddStrings(other.UStrings());
}

void StringList::AddStrings(int count) {
    BeginUpdate();
    ReserveFor(*list_, count);
    for (int i = 0; i < count; ++i) Add(std::wstring());
    EndUpdate();
}

void StringList::InsertStrings(int index, const PlainStringList& other) {
    index = ClampIndex(index, Count());
    std::vector<PlainStringList::Item> copies;
    try {
        copies.reserve(static_cast<size_t>(other.Count()));
        for (int i = 0; i < other.Count(); ++i) copies.push_back({other.Get(i), nullptr});
        if (static_cast<int64_t>(Count()) + other.Count() > INT_MAX) {
            throw std::length_error("list full");
        }
        auto& items = list_->Items();
        items.insert(items.begin() + index, std::make_move_iterator(copies.begin()),
                     std::make_move_iterator(copies.end()));
    } catch (const std::bad_alloc&) {
        ReportError(kOutOfMemoryMessage);
    } catch (const std::exception&) {
        ReportError(kFailedMessage);
    }
}

void StringList::InsertStrings(int index, const StringList& other) {
    index = ClampIndex(index, Count());
    std::vector<std::wstring> texts;
    for (int i = 0; i < other.Count(); ++i) texts.push_back(other.UStrings().Get(i));
    BeginUpdate();
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) Insert(index, *it);
    EndUpdate();
}

void StringList::AddFile(const std::wstring& fileName) {
    Encoding code = Encoding::Detect;
    AddText(ReadTextFile(fileName, code));
}

void StringList::AddFile(const StringList& fileNames) {
    for (int i = 0; i < fileNames.Count(); ++i) AddFile(fileNames.UStrings().Get(i));
}

void StringList::Assign(const PlainStringList& other) {
    if (&other == list_) return;
    if (Count() > 0) Clear();
    try {
        list_->Items() = other.Items();
    } catch (const std::bad_alloc&) {
        list_->Clear();
        ReportError(kOutOfMemoryMessage);
    }
}

void StringList::Assign(const StringList& other) {
    if (&other == this || other.list_ == list_) return;
    if (Count() > 0) Clear();
    AddStrings(other);
}

void StringList::Clear() {
    if (objectsFree_) {
        for (auto& item : list_->Items()) {
            delete item.object;
            item.object = nullptr;
        }
    }
    list_->Clear();
}

void StringList::Delete(int index) {
    if (!list_->InRange(index)) return;
    auto& items = list_->Items();
    if (objectsFree_) delete items[static_cast<size_t>(index)].object;
    items.erase(items.begin() + index);
    Changed();
}

void StringList::Exchange(int index1, int index2) {
    if (!list_->InRange(index1) || !list_->InRange(index2)) return;
    auto& items = list_->Items();
    std::swap(items[static_cast<size_t>(index1)], items[static_cast<size_t>(index2)]);
    Changed();
}

void StringList::Move(int currentIndex, int newIndex) {
    if (!list_->InRange(currentIndex) || !list_->InRange(newIndex)) return;
    if (currentIndex != newIndex) {
        auto& items = list_->Items();
        auto from = items.begin() + currentIndex;
        auto to = items.begin() + newIndex;
        if (currentIndex < newIndex) {
            std::rotate(from, from + 1, to + 1);
        } else {
            std::rotate(to, from, from + 1);
        }
    }
    Changed();
}

void StringList::Reverse() {
    const int n = Count();
    for (int i = 0; i < n / 2; ++i) Exchange(i, n - 1 - i);
}

// ---- The wrapped list ----

void StringList::Attach(PlainStringList* list) {
    if (list && list == list_) return;
    if (owned_ && list) {
        Clear();
        owned_.reset();
    }
    if (list) {
        list_ = list;
    } else if (owned_) {
        Clear();
    } else {
        owned_ = std::make_unique<PlainStringList>();
        list_ = owned_.get();
    }
}

void StringList::Detach() {
    if (owned_) {
        Clear();
        return;
    }
    owned_ = std::make_unique<PlainStringList>();
    list_ = owned_.get();
}

int StringList::Capacity() const {
    return static_cast<int>(std::min<size_t>(list_->Items().capacity(), INT_MAX));
}

void StringList::SetCapacity(int capacity) {
    if (capacity <= Count()) return;
    try {
        list_->Items().reserve(static_cast<size_t>(capacity));
    } catch (const std::exception&) {
        ReportError(kOutOfMemoryMessage);
    }
}

// ---- Files ----

void StringList::LoadFromFile(const std::wstring& fileName) {
    Encoding code = charCode_;
    LoadFromFile(fileName, code);
}

void StringList::LoadFromFile(const std::wstring& fileName, Encoding& code) {
    SetText(ReadTextFile(fileName, code));
}

void StringList::LoadFromFile(const std::wstring& fileName, Encoding& code, int64_t byteCount) {
    SetText(ReadTextFile(fileName, code, byteCount));
}

bool StringList::SaveToFile(const std::wstring& fileName, Encoding code, LineBreak newLine) {
    newLine_ = newLine;
    return SaveToFile(fileName, code);
}

bool StringList::SaveToFile(const std::wstring& fileName, Encoding code) {
    try {
        return WriteTextFile(fileName, Text(), code);
    } catch (const std::exception&) {
        return false;  // no memory for the text form: the file is untouched
    }
}

bool StringList::SaveToFile(const std::wstring& fileName) {
    return SaveToFile(fileName, charCode_);
}

}  // namespace storage
