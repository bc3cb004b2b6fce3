#include "app/messages_window/message_lines.h"

#include <windows.h>

#include <algorithm>

#include "common/text.h"

namespace app {

const std::array<const wchar_t*, kMessageColumnCount> kMessageHeaders = {
    L"No.",        L"時刻",   L"ハンドル", L"クラス", L"種類",
    L"メッセージ", L"wParam", L"lParam",   L"内容",   L"戻り値",
};

const wchar_t* MessageKindText(capture::MessageKind kind) noexcept {
    switch (kind) {
        case capture::MessageKind::Sent:
            return L"送信";
        case capture::MessageKind::SentOtherThread:
            return L"送信 (他スレッド)";
        case capture::MessageKind::Posted:
            return L"ポスト";
        case capture::MessageKind::Returned:
            return L"戻り";
    }
    return L"?";
}

std::wstring MessageRow::Cell(MessageColumn column) const {
    std::string_view rest = utf8;
    for (int i = 0; i < static_cast<int>(column); ++i) {
        const size_t tab = rest.find('\t');
        if (tab == std::string_view::npos) return {};
        rest.remove_prefix(tab + 1);
    }
    return common::Utf8ToWide(rest.substr(0, rest.find('\t')));
}

std::wstring MessageRow::Text() const {
    return common::Utf8ToWide(utf8);
}

void MessageRow::SetText(std::wstring_view text) {
    utf8 = common::WideToUtf8(text);
    utf8.shrink_to_fit();
}

namespace {

// A cell keeps to its line and its column: line breaks and controls become visible marks
// (common::OneLine), a tab a blank.
void AppendCell(std::wstring& cells, std::wstring text) {
    cells += L'\t';
    text = common::OneLine(std::move(text));
    std::replace(text.begin(), text.end(), L'\t', L' ');
    cells += text;
}

}  // namespace

MessageRow BuildMessageRow(const capture::MessageEvent& event, uint64_t number, double timeOffsetMs,
                           std::wstring_view className, const capture::DecodedMessage& decoded) {
    MessageRow line;
    line.hwnd = event.hwnd;
    const bool returned = event.kind == capture::MessageKind::Returned;
    line.indent = static_cast<uint16_t>(event.depth + (returned ? 1 : 0));
    std::wstring cells;
    cells.reserve(96);
    cells = std::to_wstring(number);
    cells += common::FormatW(L"\t%.3f\t%08llX", event.timeMs + timeOffsetMs,
                             static_cast<unsigned long long>(event.hwnd));
    AppendCell(cells, std::wstring(className));
    AppendCell(cells, MessageKindText(event.kind));
    AppendCell(cells, decoded.name);
    cells += common::FormatW(L"\t%llX\t%llX", static_cast<unsigned long long>(event.wParam),
                             static_cast<unsigned long long>(event.lParam));
    AppendCell(cells, decoded.summary);
    std::wstring result;
    if (returned) {
        result = decoded.resultText.empty()
                     ? common::FormatW(L"%lld", static_cast<long long>(event.result))
                     : decoded.resultText;
    }
    AppendCell(cells, std::move(result));
    line.SetText(cells);
    return line;
}

size_t MessageLines::ClampLimit(int64_t limit) noexcept {
    return static_cast<size_t>(std::clamp<int64_t>(limit, static_cast<int64_t>(kMinLimit),
                                                   static_cast<int64_t>(kMaxLimit)));
}

size_t MessageLines::SetLimit(size_t limit) {
    limit_ = ClampLimit(static_cast<int64_t>(std::min<size_t>(limit, kMaxLimit)));
    size_t dropped = 0;
    while (lines_.size() > limit_) {
        lines_.pop_front();
        ++dropped;
    }
    droppedByLimit_ += dropped;
    return dropped;
}

size_t MessageLines::Add(MessageRow line) {
    lines_.push_back(std::move(line));
    ++added_;
    if (lines_.size() <= limit_) return 0;
    lines_.pop_front();
    ++droppedByLimit_;
    return 1;
}

void MessageLines::Clear() noexcept {
    lines_.clear();
    lines_.shrink_to_fit();
    added_ = 0;
    droppedByLimit_ = 0;
}

std::optional<size_t> MessageLines::Find(std::wstring_view text, std::optional<size_t> from,
                                         bool forward) const {
    const size_t n = lines_.size();
    if (text.empty() || n == 0) return std::nullopt;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    auto same = [&](char a, char b) { return lower(a) == lower(b); };
    const std::string needle = common::WideToUtf8(text);
    auto holds = [&](size_t i) {
        const std::string& cells = lines_[i].utf8;
        return std::search(cells.begin(), cells.end(), needle.begin(), needle.end(), same) !=
               cells.end();
    };
    // Without a start the first step lands on the first line (the last going back).
    size_t at = from && *from < n ? *from : (forward ? n - 1 : 0);
    for (size_t step = 0; step < n; ++step) {
        at = forward ? (at + 1) % n : (at + n - 1) % n;
        if (holds(at)) return at;
    }
    return std::nullopt;
}

namespace {

bool NeedsQuotes(std::string_view cell) {
    if (cell.empty()) return false;
    return cell.find_first_of(",\"\r\n") != std::string_view::npos || cell.front() == ' ' ||
           cell.back() == ' ';
}

}  // namespace

std::string HeaderRecord(bool csv) {
    std::string line;
    for (const wchar_t* header : kMessageHeaders) {
        if (!line.empty()) line += csv ? ',' : '\t';
        line += common::WideToUtf8(header);
    }
    return line + "\r\n";
}

void AppendTextRecord(std::string& out, std::string_view cells) {
    out += cells;
    out += "\r\n";
}

// The separators and quotes are ASCII, which no byte of a longer UTF-8 sequence is: the cells
// are quoted byte by byte as their characters would be.
void AppendCsvRecord(std::string& out, std::string_view cells) {
    for (int c = 0; c < kMessageColumnCount; ++c) {
        const size_t tab = cells.find('\t');
        const std::string_view cell = cells.substr(0, tab);
        cells = tab == std::string_view::npos ? std::string_view() : cells.substr(tab + 1);
        if (c > 0) out += ',';
        if (!NeedsQuotes(cell)) {
            out += cell;
            continue;
        }
        out += '"';
        for (char ch : cell) {
            if (ch == '"') out += '"';
            out += ch;
        }
        out += '"';
    }
    out += "\r\n";
}

std::wstring LinesAsText(const MessageLines& lines, const std::vector<size_t>& indices) {
    std::string text;
    if (indices.size() > 1) text = HeaderRecord(false);
    for (size_t i : indices) {
        if (i < lines.Size()) AppendTextRecord(text, lines.At(i).utf8);
    }
    return common::Utf8ToWide(text);
}

std::wstring LinesAsCsv(const MessageLines& lines, const std::vector<size_t>& indices) {
    std::string text = HeaderRecord(true);
    for (size_t i : indices) {
        if (i < lines.Size()) AppendCsvRecord(text, lines.At(i).utf8);
    }
    return common::Utf8ToWide(text);
}

bool IsCsvFileName(std::wstring_view path) noexcept {
    if (path.size() < 4) return false;
    const std::wstring_view ext = path.substr(path.size() - 4);
    return ::CompareStringOrdinal(ext.data(), 4, L".csv", 4, TRUE) == CSTR_EQUAL;
}

std::wstring GroupedNumber(uint64_t value) {
    std::wstring digits = std::to_wstring(value);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<size_t>(i), 1, L',');
    return digits;
}

std::wstring MessageCaption(const MessageCaptionState& state) {
    std::wstring caption = L"メッセージ";
    if (!state.targetClass.empty() || state.targetHwnd) {
        caption += L" - " + state.targetClass +
                   common::FormatW(L" %08llX", static_cast<unsigned long long>(state.targetHwnd));
    }
    caption += L" - " + state.state + L" " + GroupedNumber(state.lines) + L" 件";
    if (state.dropped > 0)
        caption += L" (取りこぼし " + GroupedNumber(static_cast<uint64_t>(state.dropped)) + L" 件)";
    if (state.droppedByLimit > 0)
        caption += L" (古い " + GroupedNumber(state.droppedByLimit) + L" 件を削除)";
    return caption;
}

}  // namespace app
