// Reading pywinauto expressions and the tool's paths.
#include "capture/selectors/selector_parse_internal.h"
#include "common/text.h"

namespace capture::selector_parse {
namespace {

// A cursor over the expression that skips blanks between tokens.
class Tokens {
  public:
    Tokens(std::wstring_view text, size_t base) : text_(text), base_(base) {}

    void SkipBlanks() {
        while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
    }
    bool Take(std::wstring_view token) {
        SkipBlanks();
        if (text_.substr(at_, token.size()) != token) return false;
        at_ += token.size();
        return true;
    }
    std::wstring_view Name() {
        SkipBlanks();
        const size_t start = at_;
        while (at_ < text_.size() && (iswalnum(text_[at_]) || text_[at_] == L'_')) ++at_;
        return text_.substr(start, at_ - start);
    }
    [[nodiscard]] bool AtEnd() {
        SkipBlanks();
        return at_ >= text_.size();
    }
    [[nodiscard]] size_t Where() const { return base_ + at_; }
    [[nodiscard]] std::wstring_view Rest() const { return text_.substr(at_); }
    void Advance(size_t n) { at_ += n; }

  private:
    std::wstring_view text_;
    size_t base_;
    size_t at_ = 0;
};

struct Literal {
    enum class Kind { String, Number, Boolean, None } kind = Kind::None;
    std::wstring text;
    int64_t number = 0;
    bool boolean = false;
};

// A Python string literal at the cursor: an optional r/u prefix, single or double quotes, the
// escapes of a str.
std::variant<Literal, SelectorError> ReadString(Tokens& tokens) {
    std::wstring_view rest = tokens.Rest();
    size_t i = 0;
    bool raw = false;
    while (i < rest.size() &&
           (rest[i] == L'r' || rest[i] == L'R' || rest[i] == L'u' || rest[i] == L'U')) {
        raw = raw || rest[i] == L'r' || rest[i] == L'R';
        ++i;
    }
    const wchar_t quote = rest[i++];
    Literal literal{Literal::Kind::String, {}, 0, false};
    while (i < rest.size() && rest[i] != quote) {
        const wchar_t c = rest[i];
        if (c == L'\n' || c == L'\r') break;
        if (c != L'\\' || raw) {
            literal.text += c;
            ++i;
            continue;
        }
        if (i + 1 >= rest.size()) break;
        const wchar_t e = rest[i + 1];
        i += 2;
        const auto hex = [&](size_t digits) -> std::optional<uint32_t> {
            if (i + digits > rest.size()) return std::nullopt;
            uint32_t v = 0;
            for (size_t k = 0; k < digits; ++k) {
                const int d = common::HexDigitValue(rest[i + k]);
                if (d < 0) return std::nullopt;
                v = v * 16 + static_cast<uint32_t>(d);
            }
            i += digits;
            return v;
        };
        std::optional<uint32_t> code;
        switch (e) {
            case L'\\':
            case L'\'':
            case L'"':
                literal.text += e;
                continue;
            case L'n':
                literal.text += L'\n';
                continue;
            case L'r':
                literal.text += L'\r';
                continue;
            case L't':
                literal.text += L'\t';
                continue;
            case L'a':
                literal.text += L'\a';
                continue;
            case L'b':
                literal.text += L'\b';
                continue;
            case L'f':
                literal.text += L'\f';
                continue;
            case L'v':
                literal.text += L'\v';
                continue;
            case L'\n':
                continue;
            case L'x':
                code = hex(2);
                break;
            case L'u':
                code = hex(4);
                break;
            case L'U':
                code = hex(8);
                break;
            default:
                if (e >= L'0' && e <= L'7') {
                    uint32_t v = static_cast<uint32_t>(e - L'0');
                    for (int k = 0; k < 2 && i < rest.size() && rest[i] >= L'0' && rest[i] <= L'7';
                         ++k)
                        v = v * 8 + static_cast<uint32_t>(rest[i++] - L'0');
                    code = v;
                    break;
                }
                // Python keeps an unknown escape as it is.
                literal.text += L'\\';
                literal.text += e;
                continue;
        }
        if (!code || *code > 0x10FFFF)
            return Error(tokens.Where() + i, L"a bad escape in a Python string");
        if (*code >= 0x10000) {
            literal.text += static_cast<wchar_t>(0xD800 + ((*code - 0x10000) >> 10));
            literal.text += static_cast<wchar_t>(0xDC00 + ((*code - 0x10000) & 0x3FF));
        } else {
            literal.text += static_cast<wchar_t>(*code);
        }
    }
    if (i >= rest.size() || rest[i] != quote)
        return Error(tokens.Where() + i, L"the Python string is not closed");
    tokens.Advance(i + 1);
    return literal;
}

std::variant<Literal, SelectorError> ReadLiteral(Tokens& tokens) {
    tokens.SkipBlanks();
    const std::wstring_view rest = tokens.Rest();
    size_t quote = 0;
    while (quote < rest.size() && quote < 2 && wcschr(L"rRuU", rest[quote]) && rest[quote]) ++quote;
    if (quote < rest.size() && (rest[quote] == L'"' || rest[quote] == L'\''))
        return ReadString(tokens);
    const size_t at = tokens.Where();
    size_t n = 0;
    while (n < rest.size() && (iswalnum(rest[n]) || rest[n] == L'-' || rest[n] == L'_')) ++n;
    const std::wstring_view word = rest.substr(0, n);
    Literal literal;
    if (word == L"True" || word == L"False") {
        literal.kind = Literal::Kind::Boolean;
        literal.boolean = word == L"True";
    } else if (word == L"None") {
        literal.kind = Literal::Kind::None;
    } else if (const auto number = ParseNumber(word)) {
        literal.kind = Literal::Kind::Number;
        literal.number = *number;
    } else {
        return Error(at, L"expected a Python string, number, True, False or None");
    }
    tokens.Advance(n);
    return literal;
}

// The keyword arguments of one call, after its "(" up to and with its ")".
std::optional<SelectorError> ReadArguments(Tokens& tokens, Criteria& c) {
    c.visibleOnly = true;  // pywinauto's default
    while (!tokens.Take(L")")) {
        const size_t nameAt = (tokens.SkipBlanks(), tokens.Where());
        const std::wstring name(tokens.Name());
        if (name.empty() || !tokens.Take(L"="))
            return Error(nameAt, L"expected a keyword argument as name=value");
        const size_t valueAt = (tokens.SkipBlanks(), tokens.Where());
        auto read = ReadLiteral(tokens);
        if (auto* error = std::get_if<SelectorError>(&read)) return *error;
        const Literal& v = std::get<Literal>(read);
        const bool isString = v.kind == Literal::Kind::String;
        const bool isNumber = v.kind == Literal::Kind::Number;
        const bool isBool = v.kind == Literal::Kind::Boolean;
        const bool none = v.kind == Literal::Kind::None;
        const auto wrong = [&](const wchar_t* what) {
            return Error(valueAt, name + L" takes " + what);
        };
        if (name == L"class_name") {
            if (!isString && !none) return wrong(L"a string");
            if (isString) c.className = v.text;
        } else if (name == L"title") {
            if (!isString && !none) return wrong(L"a string");
            if (isString) c.title = v.text;
        } else if (name == L"control_id") {
            if (!isNumber && !none) return wrong(L"a number");
            if (isNumber) c.controlId = static_cast<int32_t>(v.number);
        } else if (name == L"found_index") {
            if (!isNumber && !none) return wrong(L"a number");
            if (isNumber && v.number < 0) return wrong(L"a number from 0");
            if (isNumber) c.foundIndex = static_cast<int32_t>(v.number);
        } else if (name == L"handle") {
            if (!isNumber && !none) return wrong(L"a number");
            if (isNumber) c.hwnd = ParseHwnd(std::to_wstring(v.number));
        } else if (name == L"visible_only" || name == L"enabled_only") {
            if (!isBool) return wrong(L"True or False");
            (name == L"visible_only" ? c.visibleOnly : c.enabledOnly) = v.boolean;
        } else {
            return Error(nameAt, L"unknown or unsupported argument \"" + name +
                                     L"\" (class_name, title, control_id, handle, found_index, "
                                     L"visible_only and enabled_only are read)");
        }
        if (!tokens.Take(L",")) {
            if (!tokens.Take(L")")) return Error(tokens.Where(), L"expected \",\" or \")\"");
            break;
        }
    }
    return std::nullopt;
}

}  // namespace

Result ParsePywinauto(std::wstring_view text, size_t base) {
    Tokens tokens(text, base);
    if (!tokens.Take(L"Desktop") || !tokens.Take(L"("))
        return Error(tokens.Where(),
                     L"a pywinauto selector begins with Desktop(backend=\"win32\")");
    const size_t backendAt = (tokens.SkipBlanks(), tokens.Where());
    if (!tokens.Take(L"backend") || !tokens.Take(L"="))
        return Error(backendAt, L"expected backend=\"win32\"");
    auto backend = ReadLiteral(tokens);
    if (auto* error = std::get_if<SelectorError>(&backend)) return *error;
    if (std::get<Literal>(backend).text != L"win32" ||
        std::get<Literal>(backend).kind != Literal::Kind::String)
        return Error(backendAt, L"only the win32 backend is read");
    if (!tokens.Take(L")")) return Error(tokens.Where(), L"expected \")\"");
    ParsedSelector parsed;
    parsed.syntax = SelectorSyntax::Pywinauto;
    while (!tokens.AtEnd()) {
        const size_t callAt = (tokens.SkipBlanks(), tokens.Where());
        if (!tokens.Take(L"."))
            return Error(callAt, L"expected \".window(\" or \".child_window(\"");
        const std::wstring_view name = tokens.Name();
        const bool window = name == L"window";
        if ((!window && name != L"child_window") || !tokens.Take(L"("))
            return Error(callAt, L"expected \".window(\" or \".child_window(\"");
        if (window != parsed.steps.empty())
            return Error(callAt, parsed.steps.empty() ? L"the first call is .window("
                                                      : L".window( comes only once, first");
        SelectorStep step{window ? StepScope::TopLevel : StepScope::Descendants, {}, false};
        if (auto error = ReadArguments(tokens, step.criteria)) return *error;
        parsed.steps.push_back(std::move(step));
    }
    if (parsed.steps.empty()) return Error(tokens.Where(), L"expected \".window(\"");
    return parsed;
}

Result ParsePath(std::wstring_view text, size_t base) {
    ParsedSelector parsed;
    parsed.syntax = SelectorSyntax::Path;
    size_t i = 0;
    for (;;) {
        PathLevel level;
        const size_t levelAt = i;
        while (i < text.size() && text[i] != L'/' && text[i] != L'[' && text[i] != L'#') {
            if (text[i] != L'\\') {
                level.realClass += text[i++];
                continue;
            }
            if (i + 1 >= text.size()) return Error(base + i, L"a \"\\\" ends the path");
            const wchar_t e = text[i + 1];
            if (e == L'x' || e == L'u') {
                const size_t digits = e == L'x' ? 2 : 4;
                uint32_t v = 0;
                for (size_t k = 0; k < digits; ++k) {
                    const int d =
                        i + 2 + k < text.size() ? common::HexDigitValue(text[i + 2 + k]) : -1;
                    if (d < 0) return Error(base + i, L"a bad escape in the path");
                    v = v * 16 + static_cast<uint32_t>(d);
                }
                level.realClass += static_cast<wchar_t>(v);
                i += 2 + digits;
            } else {
                level.realClass += e;
                i += 2;
            }
        }
        if (level.realClass.empty())
            return Error(base + levelAt, L"a level of the path needs a class");
        if (i < text.size() && text[i] == L'[') {
            const size_t close = text.find(L']', i);
            const auto id = close == std::wstring_view::npos
                                ? std::nullopt
                                : ParseInt32(text.substr(i + 1, close - i - 1));
            if (!id) return Error(base + i + 1, L"expected a control ID and \"]\"");
            level.controlId = *id;
            i = close + 1;
        }
        if (i < text.size() && text[i] == L'#') {
            size_t end = i + 1;
            while (end < text.size() && text[end] != L'/') ++end;
            const auto index = ParseInt32(text.substr(i + 1, end - i - 1));
            if (!index || *index < 0) return Error(base + i + 1, L"expected an index from 0");
            level.index = *index;
            i = end;
        }
        parsed.path.push_back(std::move(level));
        if (i >= text.size()) break;
        if (text[i] != L'/') return Error(base + i, L"expected \"/\" between the levels");
        ++i;
    }
    return parsed;
}

}  // namespace capture::selector_parse
