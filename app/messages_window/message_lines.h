#pragma once
// The lines of the messages window without any window: one line per logged message with its ten
// columns as shown, the store that keeps the newest lines up to a limit, the search over every
// column, and the texts of the copy and save commands (tab-separated text and CSV).
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/messages/message_event.h"
#include "capture/messages/message_names.h"

namespace app {

enum class MessageColumn : uint8_t {
    Number,
    Time,
    Handle,
    Class,
    Kind,
    Message,
    WParam,
    LParam,
    Content,
    Result,
};
inline constexpr int kMessageColumnCount = 10;

// The column headers, in MessageColumn order.
extern const std::array<const wchar_t*, kMessageColumnCount> kMessageHeaders;

// "送信", "送信 (他スレッド)", "ポスト", "戻り".
const wchar_t* MessageKindText(capture::MessageKind kind) noexcept;

// One line. The ten cells are kept as one UTF-8 text, separated by tabs (no cell holds a tab or
// a line break), which costs a fraction of ten strings: a million lines are held in memory.
struct MessageRow {
    std::string utf8;
    uint64_t hwnd = 0;
    // How far the message column is indented: the nesting of sent messages, one more for a
    // returned message, which so sits under the message it answers.
    uint16_t indent = 0;

    [[nodiscard]] std::wstring Cell(MessageColumn column) const;
    // The cells, separated by tabs.
    [[nodiscard]] std::wstring Text() const;
    void SetText(std::wstring_view text);
};

// The line of a message. `number` is its running number (the No. column), `timeOffsetMs` is
// added to the event's time (a log started again goes on counting from the first start),
// `className` is the window's class as GetClassNameW gives it.
MessageRow BuildMessageRow(const capture::MessageEvent& event, uint64_t number, double timeOffsetMs,
                           std::wstring_view className, const capture::DecodedMessage& decoded);

// The newest lines up to a limit: adding past it drops the oldest.
class MessageLines {
  public:
    static constexpr size_t kDefaultLimit = 100000;
    static constexpr size_t kMinLimit = 1000;
    static constexpr size_t kMaxLimit = 1000000;

    explicit MessageLines(size_t limit = kDefaultLimit) : limit_(ClampLimit(limit)) {}

    // A limit brought into kMinLimit to kMaxLimit.
    [[nodiscard]] static size_t ClampLimit(int64_t limit) noexcept;

    [[nodiscard]] size_t Limit() const noexcept { return limit_; }
    // Drops the oldest lines beyond the new limit; returns how many.
    size_t SetLimit(size_t limit);

    // Appends a line; returns how many old lines it pushed out (0 or 1).
    size_t Add(MessageRow line);
    void Clear() noexcept;

    [[nodiscard]] size_t Size() const noexcept { return lines_.size(); }
    [[nodiscard]] bool Empty() const noexcept { return lines_.empty(); }
    [[nodiscard]] const MessageRow& At(size_t index) const { return lines_.at(index); }
    // Lines added since the last Clear, and of them those the limit dropped.
    [[nodiscard]] uint64_t Added() const noexcept { return added_; }
    [[nodiscard]] uint64_t DroppedByLimit() const noexcept { return droppedByLimit_; }

    // The next line after `from` (before it when not `forward`) with `text` in any of its cells,
    // case-insensitive for the Latin letters A to Z, going round past the end; `from` itself is
    // looked at last. Without a start (nullopt) the search begins at the first line (the last one
    // going back). Nothing for an empty text or when no line holds it.
    [[nodiscard]] std::optional<size_t> Find(std::wstring_view text, std::optional<size_t> from,
                                             bool forward) const;

  private:
    std::deque<MessageRow> lines_;
    size_t limit_;
    uint64_t added_ = 0;
    uint64_t droppedByLimit_ = 0;
};

// The copy format: the lines' cells separated by tabs, each line ending with CR LF, after a line
// of the headers when there is more than one line.
std::wstring LinesAsText(const MessageLines& lines, const std::vector<size_t>& indices);
// CSV (RFC 4180): the header line, then one record per line, each ending with CR LF; a cell
// with a comma, a quote, a blank at either end or a line break is quoted, its quotes doubled.
std::wstring LinesAsCsv(const MessageLines& lines, const std::vector<size_t>& indices);
// The same line by line in UTF-8, for a save that streams them: the header line (CSV or
// tab-separated), and one line's cells (MessageRow::utf8) as a record, each ending with CR LF.
std::string HeaderRecord(bool csv);
void AppendTextRecord(std::string& out, std::string_view cells);
void AppendCsvRecord(std::string& out, std::string_view cells);
// Whether a file name asks for CSV (its extension is .csv in any case).
bool IsCsvFileName(std::wstring_view path) noexcept;

// The caption: "メッセージ - Edit 000100F0 - 記録中 12,345 件", with " (取りこぼし 17 件)" for
// messages the ring had no room for and " (古い 5,000 件を削除)" for lines beyond the limit.
struct MessageCaptionState {
    std::wstring targetClass;  // empty: no target
    uint64_t targetHwnd = 0;
    std::wstring state;  // "記録中", "停止", or why the log stopped
    uint64_t lines = 0;
    int64_t dropped = 0;
    uint64_t droppedByLimit = 0;
};
std::wstring MessageCaption(const MessageCaptionState& state);
// 12345 as "12,345".
std::wstring GroupedNumber(uint64_t value);

}  // namespace app
