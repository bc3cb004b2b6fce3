// The messages window's lines without a window: the columns of a line, the nesting of sent and
// returned messages, the store with its limit, the search, and the copy, CSV and caption texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/messages_window/message_lines.h"

namespace {

using app::MessageColumn;
using app::MessageLines;
using app::MessageRow;
using capture::MessageEvent;
using capture::MessageKind;

MessageEvent Event(MessageKind kind, uint16_t depth, double timeMs = 1.5) {
    MessageEvent e;
    e.kind = kind;
    e.depth = depth;
    e.timeMs = timeMs;
    e.hwnd = 0x100F0;
    e.message = 0x000C;
    e.wParam = 0x1F;
    e.lParam = 0xFFFFFFFFFFFFFFFEull;
    e.result = -2;
    return e;
}

capture::DecodedMessage Decoded(std::wstring name, std::wstring summary, std::wstring result = {}) {
    capture::DecodedMessage d;
    d.name = std::move(name);
    d.summary = std::move(summary);
    d.resultText = std::move(result);
    return d;
}

// A line whose cells are "<tag>-<column>" with `extra` in the content column.
MessageRow Line(const std::wstring& tag, const std::wstring& content = L"c") {
    MessageRow line;
    line.SetText(tag + L"\t1.000\t000100F0\tEdit\t送信\tWM_" + tag + L"\t0\t0\t" + content + L"\t");
    return line;
}

std::vector<std::wstring> Cells(const MessageRow& line) {
    std::vector<std::wstring> cells;
    for (int c = 0; c < app::kMessageColumnCount; ++c)
        cells.emplace_back(line.Cell(static_cast<MessageColumn>(c)));
    return cells;
}

TEST(MessageRows, EveryColumnHoldsItsValueAndOnlyAReturnedMessageHasAResult) {
    const MessageRow sent = app::BuildMessageRow(Event(MessageKind::Sent, 0), 7, 1000.25, L"Edit",
                                                 Decoded(L"WM_SETTEXT", L"text=\"a\""));
    EXPECT_EQ(Cells(sent), (std::vector<std::wstring>{L"7", L"1001.750", L"000100F0", L"Edit",
                                                      L"送信", L"WM_SETTEXT", L"1F",
                                                      L"FFFFFFFFFFFFFFFE", L"text=\"a\"", L""}));
    EXPECT_EQ(sent.hwnd, 0x100F0u);

    // The result as a number, or as the decoder names it.
    const MessageRow plain = app::BuildMessageRow(Event(MessageKind::Returned, 0), 8, 0, L"Edit",
                                                  Decoded(L"WM_SETTEXT", L""));
    EXPECT_EQ(plain.Cell(MessageColumn::Kind), L"戻り");
    EXPECT_EQ(plain.Cell(MessageColumn::Result), L"-2");
    const MessageRow named = app::BuildMessageRow(Event(MessageKind::Returned, 0), 9, 0, L"Edit",
                                                  Decoded(L"WM_SETTEXT", L"", L"TRUE"));
    EXPECT_EQ(named.Cell(MessageColumn::Result), L"TRUE");

    const struct {
        MessageKind kind;
        const wchar_t* text;
    } kinds[] = {{MessageKind::Sent, L"送信"},
                 {MessageKind::SentOtherThread, L"送信 (他スレッド)"},
                 {MessageKind::Posted, L"ポスト"},
                 {MessageKind::Returned, L"戻り"}};
    for (const auto& k : kinds) {
        EXPECT_EQ(app::BuildMessageRow(Event(k.kind, 0), 1, 0, L"X", Decoded(L"M", L""))
                      .Cell(MessageColumn::Kind),
                  k.text);
    }
}

TEST(MessageRows, TabsAndLineBreaksInATextStayInTheirCell) {
    const MessageRow line = app::BuildMessageRow(Event(MessageKind::Sent, 0), 1, 0, L"My\tClass",
                                                 Decoded(L"WM_SETTEXT", L"text=\"a\tb\r\nc\""));
    const std::vector<std::wstring> cells = Cells(line);
    EXPECT_EQ(cells[3], L"My Class");
    EXPECT_EQ(cells[8], L"text=\"a b↵c\"");
    EXPECT_EQ(cells[9], L"");
    EXPECT_EQ(line.Text().find(L'\n'), std::wstring::npos);
}

// A returned message sits one level under its sent one; a message sent inside another's call
// sits under that call.
TEST(MessageRows, NestingIndentsReturnsUnderTheirSentMessage) {
    const struct {
        MessageKind kind;
        uint16_t depth;
        uint16_t indent;
    } cases[] = {
        {MessageKind::Sent, 0, 0},     {MessageKind::Sent, 1, 1},
        {MessageKind::Returned, 1, 2}, {MessageKind::Returned, 0, 1},
        {MessageKind::Posted, 0, 0},   {MessageKind::SentOtherThread, 3, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            app::BuildMessageRow(Event(c.kind, c.depth), 1, 0, L"X", Decoded(L"M", L"")).indent,
            c.indent)
            << static_cast<int>(c.kind) << " depth " << c.depth;
    }
}

TEST(MessageLinesStore, TheLimitKeepsTheNewestAndCountsWhatWentOut) {
    MessageLines lines(1000);
    for (int i = 1; i <= 1500; ++i)
        EXPECT_EQ(lines.Add(Line(std::to_wstring(i))), i > 1000 ? 1u : 0u);
    EXPECT_EQ(lines.Size(), 1000u);
    EXPECT_EQ(lines.Added(), 1500u);
    EXPECT_EQ(lines.DroppedByLimit(), 500u);
    EXPECT_EQ(lines.At(0).Cell(MessageColumn::Number), L"501");
    EXPECT_EQ(lines.At(999).Cell(MessageColumn::Number), L"1500");

    // A larger limit keeps what is there; a smaller one drops the oldest at once.
    EXPECT_EQ(lines.SetLimit(5000), 0u);
    EXPECT_EQ(lines.SetLimit(1000), 0u);
    lines.SetLimit(2000);
    for (int i = 1501; i <= 2600; ++i) lines.Add(Line(std::to_wstring(i)));
    EXPECT_EQ(lines.Size(), 2000u);
    EXPECT_EQ(lines.SetLimit(1200), 800u);
    EXPECT_EQ(lines.At(0).Cell(MessageColumn::Number), L"1401");
    EXPECT_EQ(lines.DroppedByLimit(), 500u + 100u + 800u);

    lines.Clear();
    EXPECT_TRUE(lines.Empty());
    EXPECT_EQ(lines.Added(), 0u);
    EXPECT_EQ(lines.DroppedByLimit(), 0u);
}

TEST(MessageLinesStore, LimitsOutsideTheRangeAreBroughtIntoIt) {
    const struct {
        int64_t asked;
        size_t kept;
    } cases[] = {{-5, 1000},     {0, 1000},          {999, 1000},        {1000, 1000},
                 {54321, 54321}, {1000000, 1000000}, {1000001, 1000000}, {INT64_MAX, 1000000}};
    for (const auto& c : cases) EXPECT_EQ(MessageLines::ClampLimit(c.asked), c.kept) << c.asked;
    EXPECT_EQ(MessageLines().Limit(), 100000u);
}

TEST(MessageLinesStore, FindLooksInEveryColumnFromTheSelectionRoundThePastTheEnd) {
    MessageLines lines;
    lines.Add(Line(L"A", L"alpha"));    // 0
    lines.Add(Line(L"B", L"Beta"));     // 1
    lines.Add(Line(L"C", L"gamma"));    // 2
    lines.Add(Line(L"D", L"betamax"));  // 3
    const struct {
        const wchar_t* text;
        std::optional<size_t> from;
        bool forward;
        std::optional<size_t> found;
    } cases[] = {
        {L"beta", std::nullopt, true, 1},  // case-insensitive, from the first line
        {L"beta", 1, true, 3},
        {L"beta", 3, true, 1},  // round past the end
        {L"beta", 3, false, 1},
        {L"beta", 1, false, 3},  // round past the start
        {L"beta", std::nullopt, false, 3},
        {L"WM_C", std::nullopt, true, 2},  // the message column
        {L"送信\tWM_D", 0, true, 3},       // across two cells, as the copy gives them
        {L"000100f0", 0, true, 1},         // the handle column
        {L"alpha", 0, true, 0},            // the selected line itself comes last
        {L"omega", 0, true, std::nullopt},
        {L"", 0, true, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lines.Find(c.text, c.from, c.forward), c.found)
            << testing::PrintToString(std::wstring(c.text)) << " from "
            << (c.from ? std::to_string(*c.from) : "none") << (c.forward ? " forward" : " back");
    }
    EXPECT_EQ(MessageLines().Find(L"a", std::nullopt, true), std::nullopt);
}

TEST(MessageLinesText, CopyHasTheHeaderOnlyForSeveralLines) {
    MessageLines lines;
    lines.Add(Line(L"A"));
    lines.Add(Line(L"B"));
    const std::wstring header =
        L"No.\t時刻\tハンドル\tクラス\t種類\tメッセージ\twParam\tlParam\t内容\t戻り値\r\n";
    const std::wstring a = L"A\t1.000\t000100F0\tEdit\t送信\tWM_A\t0\t0\tc\t\r\n";
    const std::wstring b = L"B\t1.000\t000100F0\tEdit\t送信\tWM_B\t0\t0\tc\t\r\n";
    EXPECT_EQ(app::LinesAsText(lines, {1}), b);
    EXPECT_EQ(app::LinesAsText(lines, {0, 1}), header + a + b);
    EXPECT_EQ(app::LinesAsText(lines, {}), L"");
}

TEST(MessageLinesText, CsvQuotesWhatNeedsIt) {
    MessageLines lines;
    lines.Add(Line(L"A", L"x=1, y=2"));
    lines.Add(Line(L"B", L"text=\"q\""));
    lines.Add(Line(L"C", L" padded"));
    const std::wstring csv = app::LinesAsCsv(lines, {0, 1, 2});
    EXPECT_EQ(csv,
              L"No.,時刻,ハンドル,クラス,種類,メッセージ,wParam,lParam,内容,戻り値\r\n"
              L"A,1.000,000100F0,Edit,送信,WM_A,0,0,\"x=1, y=2\",\r\n"
              L"B,1.000,000100F0,Edit,送信,WM_B,0,0,\"text=\"\"q\"\"\",\r\n"
              L"C,1.000,000100F0,Edit,送信,WM_C,0,0,\" padded\",\r\n");
    const struct {
        const wchar_t* path;
        bool csv;
    } names[] = {{L"log.csv", true}, {L"C:\\a\\LOG.CSV", true}, {L"log.txt", false},
                 {L"csv", false},    {L"log.csv.txt", false},   {L".csv", true}};
    for (const auto& n : names)
        EXPECT_EQ(app::IsCsvFileName(n.path), n.csv)
            << testing::PrintToString(std::wstring(n.path));
}

TEST(MessageCaption, NamesTargetStateCountAndLosses) {
    app::MessageCaptionState s;
    s.targetClass = L"Edit";
    s.targetHwnd = 0x100F0;
    s.state = L"記録中";
    s.lines = 12345;
    EXPECT_EQ(app::MessageCaption(s), L"メッセージ - Edit 000100F0 - 記録中 12,345 件");
    s.dropped = 17;
    EXPECT_EQ(app::MessageCaption(s),
              L"メッセージ - Edit 000100F0 - 記録中 12,345 件 (取りこぼし 17 件)");
    s.dropped = 0;
    s.droppedByLimit = 2345;
    s.state = L"停止";
    EXPECT_EQ(app::MessageCaption(s),
              L"メッセージ - Edit 000100F0 - 停止 12,345 件 (古い 2,345 件を削除)");
    const struct {
        uint64_t n;
        const wchar_t* text;
    } numbers[] = {{0, L"0"}, {999, L"999"}, {1000, L"1,000"}, {1234567, L"1,234,567"}};
    for (const auto& n : numbers) EXPECT_EQ(app::GroupedNumber(n.n), n.text);
}

}  // namespace
