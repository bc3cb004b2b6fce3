#include "capture/desktop/window_query.h"

#include <algorithm>
#include <array>
#include <optional>
#include <regex>
#include <vector>

#include "capture/properties/style_names.h"
#include "common/text.h"

namespace capture {
namespace {

// Every UTF-16 unit folded to lower case once, by the system's own table (CharLowerBuffW), so
// that matching folds each character of a window's texts with one look-up.
const std::array<wchar_t, 65536>& FoldTable() {
    static const std::array<wchar_t, 65536> table = [] {
        std::array<wchar_t, 65536> folded{};
        for (size_t i = 0; i < folded.size(); ++i) folded[i] = static_cast<wchar_t>(i);
        // Surrogates stay as they are: they are halves, not characters.
        ::CharLowerBuffW(folded.data(), 0xD800);
        ::CharLowerBuffW(folded.data() + 0xE000, 0x2000);
        return folded;
    }();
    return table;
}

std::wstring Fold(std::wstring_view text) {
    const auto& fold = FoldTable();
    std::wstring folded(text);
    for (wchar_t& c : folded) c = fold[static_cast<uint16_t>(c)];
    return folded;
}

// A word to find, folded, with the characters that fold to its first one when there are at most
// two ("e" and "E"): the scan for where it may start then compares without a look-up.
struct Needle {
    std::wstring folded;
    std::array<wchar_t, 2> starts{};
    bool twoStarts = false;  // else any character that folds to the first one starts it
};

Needle MakeNeedle(std::wstring folded) {
    Needle needle{std::move(folded)};
    if (needle.folded.empty()) return needle;
    const auto& fold = FoldTable();
    size_t count = 0;
    for (size_t c = 0; c < fold.size() && count <= 2; ++c) {
        if (fold[c] != needle.folded[0]) continue;
        if (count < 2) needle.starts[count] = static_cast<wchar_t>(c);
        ++count;
    }
    if (count == 1) needle.starts[1] = needle.starts[0];
    needle.twoStarts = count <= 2;
    return needle;
}

// Whether `text` contains the word, folding `text` as it is read.
bool ContainsFolded(std::wstring_view text, const Needle& needle) {
    const std::wstring_view word = needle.folded;
    if (word.empty()) return true;
    if (text.size() < word.size()) return false;
    const auto& fold = FoldTable();
    const size_t last = text.size() - word.size();
    const wchar_t a = needle.starts[0], b = needle.starts[1];
    for (size_t i = 0; i <= last; ++i) {
        const wchar_t c = text[i];
        if (needle.twoStarts ? (c != a && c != b) : fold[static_cast<uint16_t>(c)] != word[0])
            continue;
        size_t k = 1;
        while (k < word.size() && fold[static_cast<uint16_t>(text[i + k])] == word[k]) ++k;
        if (k == word.size()) return true;
    }
    return false;
}

enum class Field : uint8_t { Any, Class, Text, Exe, Pid, Tid, Hwnd, Id, Style };
enum class Pattern : uint8_t { Number, Style, Substring, Regex };

struct FieldName {
    const wchar_t* name;
    Field field;
};
constexpr FieldName kFields[] = {
    {L"class", Field::Class}, {L"text", Field::Text},   {L"exe", Field::Exe},
    {L"pid", Field::Pid},     {L"tid", Field::Tid},     {L"hwnd", Field::Hwnd},
    {L"id", Field::Id},       {L"style", Field::Style},
};

bool IsNumberField(Field field) {
    return field == Field::Pid || field == Field::Tid || field == Field::Hwnd || field == Field::Id;
}

struct Term {
    Field field = Field::Any;
    Pattern pattern = Pattern::Substring;
    bool negate = false;
    Needle needle;
    uint32_t number = 0;  // the 32 bits of a number field
    std::optional<std::wregex> regex;
    std::vector<StyleNameUse> styles;
};

bool IsSpace(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\x3000';
}

// Decimal (with an optional minus sign) or hexadecimal after 0x, as 32 bits.
bool ParseNumber(std::wstring_view text, uint32_t& value) {
    bool negative = false;
    unsigned base = 10;
    if (!text.empty() && text.front() == L'-') {
        negative = true;
        text.remove_prefix(1);
    } else if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty() || text.size() > (base == 16 ? 8u : 10u)) return false;
    uint64_t v = 0;
    for (wchar_t c : text) {
        unsigned digit = 0;
        if (c >= L'0' && c <= L'9')
            digit = static_cast<unsigned>(c - L'0');
        else if (base == 16 && c >= L'a' && c <= L'f')
            digit = static_cast<unsigned>(c - L'a' + 10);
        else if (base == 16 && c >= L'A' && c <= L'F')
            digit = static_cast<unsigned>(c - L'A' + 10);
        else
            return false;
        v = v * base + digit;
    }
    if (negative ? v > 0x80000000ull : v > 0xFFFFFFFFull) return false;
    value = static_cast<uint32_t>(negative ? (~v + 1) : v);
    return true;
}

uint32_t HandleBits(HWND hwnd) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd));
}

// The reading of one query: the terms so far, or the first error.
class Parser {
  public:
    explicit Parser(std::wstring_view text) : text_(text) {}

    std::optional<QueryError> Run(std::vector<Term>& terms) {
        for (;;) {
            while (at_ < text_.size() && IsSpace(text_[at_])) ++at_;
            if (at_ >= text_.size()) return std::nullopt;
            Term term;
            if (auto error = ReadTerm(term)) return error;
            terms.push_back(std::move(term));
        }
    }

  private:
    QueryError Error(size_t position, std::wstring message) const {
        return {position, std::move(message)};
    }

    bool AtEnd() const { return at_ >= text_.size() || IsSpace(text_[at_]); }

    // A field name: ASCII letters followed by a colon.
    std::optional<QueryError> ReadField(Term& term) {
        size_t end = at_;
        while (end < text_.size() && ((text_[end] >= L'a' && text_[end] <= L'z') ||
                                      (text_[end] >= L'A' && text_[end] <= L'Z')))
            ++end;
        if (end == at_ || end >= text_.size() || text_[end] != L':') return std::nullopt;
        const std::wstring name = Fold(text_.substr(at_, end - at_));
        for (const FieldName& field : kFields) {
            if (name == field.name) {
                term.field = field.field;
                at_ = end + 1;
                return std::nullopt;
            }
        }
        return Error(at_, L"不明な項目です: " + std::wstring(text_.substr(at_, end - at_ + 1)) +
                              L" (class: text: exe: pid: tid: hwnd: id: style: のいずれか。"
                              L"コロンを含む語は \"…\" で囲みます)");
    }

    std::optional<QueryError> ReadTerm(Term& term) {
        const size_t start = at_;
        if (text_[at_] == L'-') {
            term.negate = true;
            ++at_;
            if (AtEnd()) return Error(start, L"- の後に語がありません");
        }
        if (auto error = ReadField(term)) return error;
        const size_t valueStart = at_;
        if (AtEnd()) {
            return Error(start,
                         std::wstring(text_.substr(start, at_ - start)) + L" の後に値がありません");
        }
        std::wstring value;
        bool regex = false;
        if (text_[at_] == L'"') {
            const size_t close = text_.find(L'"', at_ + 1);
            if (close == std::wstring_view::npos) return Error(at_, L"引用符 \" が閉じていません");
            value = text_.substr(at_ + 1, close - at_ - 1);
            at_ = close + 1;
        } else if (text_[at_] == L'/') {
            size_t i = at_ + 1;
            for (; i < text_.size() && text_[i] != L'/'; ++i) {
                if (text_[i] == L'\\' && i + 1 < text_.size()) {
                    if (text_[i + 1] != L'/') value += L'\\';
                    ++i;
                }
                value += text_[i];
            }
            if (i >= text_.size()) return Error(at_, L"正規表現の / が閉じていません");
            at_ = i + 1;
            regex = true;
        } else {
            while (!AtEnd()) value += text_[at_++];
        }
        if (!AtEnd()) return Error(at_, L"語の間に空白が必要です");
        return MakeTerm(term, std::move(value), regex, valueStart);
    }

    std::optional<QueryError> MakeTerm(Term& term, std::wstring value, bool regex,
                                       size_t position) {
        if (regex && (IsNumberField(term.field) || term.field == Field::Style))
            return Error(position, L"この項目には正規表現を使えません");
        if (IsNumberField(term.field)) {
            term.pattern = Pattern::Number;
            if (!ParseNumber(value, term.number)) {
                return Error(position, L"数値ではありません: " + value +
                                           L" (10 進数、または 0x に続く 16 進数)");
            }
            return std::nullopt;
        }
        if (term.field == Field::Style) {
            term.pattern = Pattern::Style;
            term.styles = FindStyleName(value);
            if (term.styles.empty()) return Error(position, L"不明なスタイル名です: " + value);
            return std::nullopt;
        }
        if (regex) {
            term.pattern = Pattern::Regex;
            const auto flags = std::regex_constants::ECMAScript | std::regex_constants::icase |
                               std::regex_constants::__polynomial;
            try {
                // Checked alone first, so that a stray parenthesis cannot leave the group below.
                std::wregex check(value, flags);
                // A search anywhere in the text as one whole match, which the polynomial
                // executor makes in one pass over the text (a search would start it again at
                // every character).
                term.regex.emplace(L"[\\s\\S]*(?:" + value + L")[\\s\\S]*", flags);
            } catch (const std::regex_error&) {
                return Error(position, L"正規表現が正しくありません: /" + value + L"/");
            }
            return std::nullopt;
        }
        if (value.empty()) return Error(position, L"空の語は探せません");
        term.needle = MakeNeedle(Fold(value));
        return std::nullopt;
    }

    std::wstring_view text_;
    size_t at_ = 0;
};

bool RegexMatches(const std::wregex& regex, std::wstring_view text) {
    try {
        return std::regex_match(text.begin(), text.end(), regex);
    } catch (...) {
        return false;  // too complex for this text: no match rather than a failure
    }
}

bool TextMatches(const Term& term, std::wstring_view text) {
    return term.pattern == Pattern::Regex ? RegexMatches(*term.regex, text)
                                          : ContainsFolded(text, term.needle);
}

bool TermHolds(const Term& term, const WindowFields& w) {
    switch (term.field) {
        case Field::Any:
            return TextMatches(term, w.className) || TextMatches(term, w.text) ||
                   TextMatches(term, w.exeName);
        case Field::Class:
            return TextMatches(term, w.className) ||
                   (w.realClassName != w.className && TextMatches(term, w.realClassName));
        case Field::Text:
            return TextMatches(term, w.text);
        case Field::Exe:
            return TextMatches(term, w.exeName);
        case Field::Pid:
            return w.pid == term.number;
        case Field::Tid:
            return w.tid == term.number;
        case Field::Hwnd:
            return HandleBits(w.hwnd) == term.number;
        case Field::Id:
            return static_cast<uint32_t>(w.controlId) == term.number;
        case Field::Style: {
            const std::wstring_view realClass =
                w.realClassName.empty() ? w.className : w.realClassName;
            for (const StyleNameUse& use : term.styles) {
                if (StyleNameHolds(use, w.style, w.exStyle, realClass)) return true;
            }
            return false;
        }
    }
    return false;
}

}  // namespace

struct WindowQuery::Terms {
    std::vector<Term> list;  // the cheapest first: numbers, styles, texts, expressions
};

std::variant<WindowQuery, QueryError> WindowQuery::Parse(std::wstring_view text) {
    auto terms = std::make_shared<Terms>();
    Parser parser(text);
    if (std::optional<QueryError> error = parser.Run(terms->list)) return *error;
    std::stable_sort(terms->list.begin(), terms->list.end(),
                     [](const Term& a, const Term& b) { return a.pattern < b.pattern; });
    WindowQuery query;
    query.terms_ = std::move(terms);
    return query;
}

bool WindowQuery::Matches(const WindowFields& window) const {
    if (!terms_) return true;
    for (const Term& term : terms_->list) {
        if (TermHolds(term, window) == term.negate) return false;
    }
    return true;
}

bool WindowQuery::empty() const {
    return !terms_ || terms_->list.empty();
}

}  // namespace capture
