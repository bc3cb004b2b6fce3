// StringList: text forms, names and values, and searches.
#include <windows.h>

#include <algorithm>
#include <climits>

#include "common/text.h"
#include "storage/program_hooks.h"
#include "storage/wstrings.h"

namespace storage {
namespace {

wchar_t FoldAscii(wchar_t c) {
    return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c;
}

bool SameTextAscii(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

// The name of a name=value string: the trimmed text before the first "="; empty when there is
// no "=" or it comes first.
std::wstring_view NameOf(std::wstring_view line) {
    const size_t eq = line.find(L'=');
    if (eq == std::wstring_view::npos || eq == 0) return {};
    return common::TrimControls(line.substr(0, eq));
}

std::wstring FoldedAscii(std::wstring_view text) {
    std::wstring out(text);
    for (wchar_t& c : out) c = FoldAscii(c);
    return out;
}

std::wstring MapString(DWORD flags, std::wstring_view text) {
    if (text.empty() || text.size() > INT_MAX / 2) return std::wstring(text);
    const int len = static_cast<int>(text.size());
    const int n = LCMapStringW(LOCALE_USER_DEFAULT, flags, text.data(), len, nullptr, 0);
    if (n <= 0) return std::wstring(text);
    std::wstring out(static_cast<size_t>(n), L'\0');
    if (LCMapStringW(LOCALE_USER_DEFAULT, flags, text.data(), len, out.data(), n) <= 0) {
        return std::wstring(text);
    }
    return out;
}

}  // namespace

// ---- Text forms ----

std::wstring StringList::Text() const {
    const std::wstring_view newLine = NewLineText(newLine_);
    size_t total = 0;
    for (const auto& item : list_->Items()) total += item.Text.size() + newLine.size();
    std::wstring text;
    text.reserve(total);
    for (const auto& item : list_->Items()) {
        text += item.Text;
        text += newLine;
    }
    return text;
}

void StringList::SetText(std::wstring_view text) {
    Clear();
    AddText(text);
}

void StringList::AddText(std::wstring_view text) {
    const size_t nul = text.find(L'\0');
    if (nul != std::wstring_view::npos) text = text.substr(0, nul);
    BeginUpdate();
    bool sawCr = false;
    bool sawLf = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = pos;
        // Most characters are above CR: one comparison for them.
        while (end < text.size() &&
               (text[end] > L'\r' || (text[end] != L'\r' && text[end] != L'\n'))) {
            ++end;
        }
        // Each line is built once and handed over to the list.
        std::wstring line(text.substr(pos, end - pos));
        const auto length = static_cast<int64_t>(line.size());
        const int index = InsertMoved(Count(), line, nullptr);
        if (length > 0 && onAdd_) onAdd_(*this, index, length + 1);
        pos = end;
        if (pos < text.size() && text[pos] == L'\r') {
            sawCr = true;
            ++pos;
        }
        if (pos < text.size() && text[pos] == L'\n') {
            sawLf = true;
            ++pos;
        }
    }
    if (sawCr && !sawLf) {
        newLine_ = LineBreak::Cr;
    } else if (sawLf && !sawCr) {
        newLine_ = LineBreak::Lf;
    } else {
        newLine_ = LineBreak::CrLf;
    }
    EndUpdate();
}

std::wstring StringList::TextEx() const {
    IdlePacer idle;
    std::wstring text;
    for (int i = 0; i < Count(); ++i) {
        if (i > 0) text += delimiter_;
        text += list_->Get(i);
        idle.Step();
    }
    return text;
}

void StringList::SetTextEx(std::wstring_view text) {
    BeginUpdate();
    Clear();
    IdlePacer idle;
    if (!delimiter_.empty()) {
        size_t pos = 0;
        size_t next;
        while ((next = text.find(delimiter_, pos)) != std::wstring_view::npos) {
            Add(std::wstring(text.substr(pos, next - pos)));
            pos = next + delimiter_.size();
            idle.Step();
        }
        if (pos < text.size()) Add(std::wstring(text.substr(pos)));
    } else if (!text.empty()) {
        Add(std::wstring(text));
    }
    EndUpdate();
}

std::wstring StringList::DelimitedWith(std::wstring_view delimiter, std::wstring_view quote) const {
    if (Count() == 1 && list_->Get(0).empty()) return std::wstring(quote) + std::wstring(quote);
    std::wstring out;
    for (int i = 0; i < Count(); ++i) {
        const std::wstring& s = list_->Get(i);
        if (i > 0) out += delimiter;
        const bool hasQuote = !quote.empty() && s.find(quote) != std::wstring::npos;
        const bool needsQuotes =
            hasQuote || std::any_of(s.begin(), s.end(), [](wchar_t c) { return c <= L' '; }) ||
            (!delimiter.empty() && s.find(delimiter) != std::wstring::npos);
        if (!needsQuotes) {
            out += s;
            continue;
        }
        out += quote;
        if (hasQuote) {
            size_t pos = 0;
            size_t next;
            while ((next = s.find(quote, pos)) != std::wstring::npos) {
                out.append(s, pos, next - pos);
                out += quote;
                out += quote;
                pos = next + quote.size();
            }
            out.append(s, pos);
        } else {
            out += s;
        }
        out += quote;
    }
    return out;
}

std::wstring StringList::DelimitedText() const {
    return DelimitedWith(delimiter_, quoteChar_);
}

std::wstring StringList::CommaText() const {
    return DelimitedWith(L",", L"\"");
}

void StringList::ConvertedStrings(uint32_t codePage) {
    outList_.Clear();
    std::string bytes;
    for (int i = 0; i < Count(); ++i) {
        EncodeCodePage(codePage, 0, list_->Get(i), bytes);
        std::wstring chars(bytes.size(), L'\0');
        std::transform(bytes.begin(), bytes.end(), chars.begin(),
                       [](char b) { return static_cast<wchar_t>(static_cast<unsigned char>(b)); });
        outList_.Add(std::move(chars));
    }
}

const PlainStringList& StringList::Utf7Strings() {
    ConvertedStrings(CP_UTF7);
    return outList_;
}

const PlainStringList& StringList::Utf8Strings() {
    ConvertedStrings(CP_UTF8);
    return outList_;
}

// ---- Names and values ----

std::wstring StringList::NameAt(int index) const {
    if (!list_->InRange(index)) return {};
    return std::wstring(NameOf(list_->Get(index)));
}

int StringList::IndexOfName(std::wstring_view name, int start) const {
    for (int i = std::max(start, 0); i < Count(); ++i) {
        const std::wstring_view itemName = NameOf(list_->Get(i));
        if (!itemName.empty() && SameTextAscii(itemName, name)) return i;
    }
    return -1;
}

std::wstring StringList::ValueOf(std::wstring_view name) const {
    const int index = IndexOfName(name);
    if (index < 0) return {};
    const std::wstring& line = list_->Get(index);
    const size_t eq = line.find(L'=');
    return eq == std::wstring::npos ? line : line.substr(eq + 1);
}

void StringList::SetValueOf(std::wstring_view name, const std::wstring& value) {
    const std::wstring_view trimmed = common::TrimControls(name);
    std::wstring line(trimmed);
    line += L'=';
    line += value;
    const int index = IndexOfName(trimmed);
    if (index >= 0) {
        Put(index, line);
    } else {
        Add(line);
    }
}

int StringList::IndexOf(std::wstring_view text, int start) const {
    for (int i = std::max(start, 0); i < Count(); ++i) {
        if (CompareStrings(list_->Get(i), text) == 0) return i;
    }
    return -1;
}

int StringList::InHeadStringOf(std::wstring_view text, int start) const {
    const std::wstring needle = caseSensitive_ ? std::wstring(text) : FoldedAscii(text);
    for (int i = std::max(start, 0); i < Count(); ++i) {
        const std::wstring& item = list_->Get(i);
        if (item.size() < needle.size()) continue;
        const std::wstring_view head(item.data(), needle.size());
        if (caseSensitive_ ? head == needle : FoldedAscii(head) == needle) return i;
    }
    return -1;
}

int StringList::InStringOf(std::wstring_view text, int start) const {
    const std::wstring needle = caseSensitive_ ? std::wstring(text) : FoldedAscii(text);
    for (int i = std::max(start, 0); i < Count(); ++i) {
        const std::wstring& item = list_->Get(i);
        const bool found = caseSensitive_ ? item.find(needle) != std::wstring::npos
                                          : FoldedAscii(item).find(needle) != std::wstring::npos;
        if (found) return i;
    }
    return -1;
}

bool StringList::Find(std::wstring_view text, int& index) const {
    for (int i = 0; i < Count(); ++i) {
        const int c = CompareStrings(list_->Get(i), text);
        if (c >= 0) {
            index = i;
            return c == 0;
        }
    }
    index = Count();
    return false;
}

bool StringList::Equals(const StringList& other) const {
    if (Count() != other.Count()) return false;
    for (int i = 0; i < Count(); ++i) {
        if (CompareStrings(list_->Get(i), other.UStrings().Get(i)) != 0) return false;
    }
    return true;
}

// ---- Searches ----

std::wstring StringList::NormalizeForFind(std::wstring_view text) const {
    std::wstring out(text);
    if (ignoreKanaType_) out = MapString(LCMAP_KATAKANA, out);
    if (ignoreWidth_) out = MapString(LCMAP_HALFWIDTH, out);
    if (!caseSensitive_) out = MapString(LCMAP_UPPERCASE, out);
    return out;
}

std::vector<std::wstring> StringList::NormalizedNeedles(
    const std::vector<std::wstring_view>& texts) const {
    std::vector<std::wstring> needles;
    for (std::wstring_view t : texts) {
        if (!t.empty()) needles.push_back(NormalizeForFind(t));
    }
    return needles;
}

int StringList::FindIn(const std::vector<std::wstring>& needles, int start, bool down) const {
    if (needles.empty() || Count() == 0) return -1;
    auto matches = [&](int i) {
        const std::wstring item = NormalizeForFind(list_->Get(i));
        auto contains = [&](const std::wstring& n) { return item.find(n) != std::wstring::npos; };
        return findAnd_ ? std::all_of(needles.begin(), needles.end(), contains)
                        : std::any_of(needles.begin(), needles.end(), contains);
    };
    IdlePacer idle;
    if (down) {
        for (int i = std::max(start, 0); i < Count(); ++i, idle.Step()) {
            if (matches(i)) return i;
        }
    } else {
        for (int i = std::min(start, Count() - 1); i >= 0; --i, idle.Step()) {
            if (matches(i)) return i;
        }
    }
    return -1;
}

int StringList::FindDown(std::wstring_view text, int start) {
    return FindDown({text}, start);
}

int StringList::FindDown(std::initializer_list<std::wstring_view> texts, int start) {
    return FindIn(NormalizedNeedles(std::vector<std::wstring_view>(texts)), start, true);
}

int StringList::FindDown(const PlainStringList& texts, int start) {
    std::vector<std::wstring_view> views;
    for (const auto& item : texts.Items()) views.push_back(item.Text);
    return FindIn(NormalizedNeedles(views), start, true);
}

int StringList::FindUp(std::wstring_view text, int start) {
    return FindUp({text}, start);
}

int StringList::FindUp(std::initializer_list<std::wstring_view> texts, int start) {
    return FindIn(NormalizedNeedles(std::vector<std::wstring_view>(texts)), start, false);
}

int StringList::FindUp(const PlainStringList& texts, int start) {
    std::vector<std::wstring_view> views;
    for (const auto& item : texts.Items()) views.push_back(item.Text);
    return FindIn(NormalizedNeedles(views), start, false);
}

}  // namespace storage
