// `Kelvo --messages`: the arguments, and the real Kelvo.com logging the fixture's window into
// pipes (JSON Lines and text, --count, hidden groups, the window's end, lost messages, refusals).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/cli/messages_command.h"
#include "app/cli/messages_options.h"
#include "capture/messages/message_session.h"
#include "common/handles.h"
#include "common/text.h"
#include "hook/ring_format.h"
#include "tests/support/kelvo_run.h"
#include "tests/support/message_log_ring.h"
#include "tests/support/test_windows.h"

namespace {

using testing_support::KelvoRun;
using testing_support::RunKelvo;

using app::MessagesFormat;
using app::ParseMessagesArguments;

std::vector<std::wstring> Split(const std::wstring& line) {
    std::vector<std::wstring> args;
    size_t start = 0;
    while (start < line.size()) {
        size_t end = line.find(L' ', start);
        if (end == std::wstring::npos) end = line.size();
        if (end > start) args.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

TEST(MessagesOptions, GoodArguments) {
    const auto parsed = ParseMessagesArguments(
        Split(L"--messages --hwnd 0x1A2B --children --hide mousemove,Paint --duration 2.5 "
              L"--count 7 --format=json"));
    ASSERT_TRUE(parsed.options) << testing::PrintToString(parsed.error);
    const app::MessagesOptions& o = *parsed.options;
    EXPECT_EQ(o.hwnd, reinterpret_cast<HWND>(0x1A2B));
    EXPECT_TRUE(o.children);
    EXPECT_TRUE(o.hidden[static_cast<size_t>(capture::MessageGroup::MouseMove)]);
    EXPECT_TRUE(o.hidden[static_cast<size_t>(capture::MessageGroup::Paint)]);
    EXPECT_FALSE(o.hidden[static_cast<size_t>(capture::MessageGroup::Keyboard)]);
    EXPECT_DOUBLE_EQ(*o.durationSeconds, 2.5);
    EXPECT_EQ(*o.count, 7u);
    EXPECT_EQ(o.format, MessagesFormat::Json);

    const auto at = ParseMessagesArguments(Split(L"--messages --at -5,20"));
    ASSERT_TRUE(at.options);
    EXPECT_EQ(at.options->at->x, -5);
    EXPECT_EQ(at.options->format, MessagesFormat::Text);
    EXPECT_FALSE(at.options->durationSeconds);

    // An option's value is never help: "-h" is the title searched for; help where an option
    // stands.
    const auto title = ParseMessagesArguments(Split(L"--messages --title -h"));
    ASSERT_TRUE(title.options) << testing::PrintToString(title.error);
    EXPECT_FALSE(title.options->help);
    EXPECT_EQ(*title.options->title, L"-h");
    const auto help = ParseMessagesArguments(Split(L"--messages --title x -h"));
    ASSERT_TRUE(help.options);
    EXPECT_TRUE(help.options->help);
}

TEST(MessagesOptions, BadArgumentsSayWhatIsWrong) {
    const struct {
        const wchar_t* args;
        const wchar_t* error;
    } cases[] = {
        {L"--messages", L"the window is missing"},
        {L"--messages --hwnd 1 --title x", L"cannot be combined"},
        {L"--messages --title x --hide nosuch", L"unknown group for --hide: \"nosuch\""},
        {L"--messages --title x --hide ,", L"--hide needs at least one group"},
        {L"--messages --title x --duration 0", L"malformed duration"},
        {L"--messages --title x --duration -1", L"malformed duration"},
        {L"--messages --title x --duration 1.", L"malformed duration"},
        {L"--messages --title x --count 0", L"malformed count"},
        {L"--messages --title x --count 1.5", L"malformed count"},
        {L"--messages --title x --format xml", L"unknown format"},
        {L"--messages --title x --children=1", L"--children takes no value"},
        {L"--messages --title x --title y", L"--title is given twice"},
        {L"--messages --hwnd zz", L"malformed window handle"},
        {L"--messages --title x --tree", L"unknown option: --tree"},
        {L"--messages --title", L"--title needs a value"},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseMessagesArguments(Split(c.args));
        EXPECT_FALSE(parsed.options) << testing::PrintToString(std::wstring(c.args));
        EXPECT_THAT(parsed.error, testing::HasSubstr(c.error))
            << testing::PrintToString(std::wstring(c.args));
    }
    EXPECT_EQ(app::ReadCommandRequest(Split(L"--title x --messages")).command,
              app::Command::Messages);
    EXPECT_EQ(app::ReadCommandRequest(Split(L"--tree --messagesx")).command, app::Command::Tree);
}

std::vector<std::string> Lines(const std::string& output) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < output.size()) {
        const size_t end = output.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
        if (end == std::string::npos) break;
        lines.push_back(output.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::vector<nlohmann::json> JsonLines(const std::string& output) {
    std::vector<nlohmann::json> lines;
    for (const std::string& line : Lines(output)) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(hwnd, msg, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result);
    return static_cast<LRESULT>(result);
}

struct Fixture {
    explicit Fixture(const wchar_t* title)
        : process(L"\"" + testing_support::BuiltProgramPath(L"fixture\\kelvo_fixture.exe") +
                  L"\" --message-target " + title),
          top(testing_support::WaitForWindow(L"KelvoMessageTarget", title, 10000)) {
        const ULONGLONG start = GetTickCount64();
        while (top && !GetDlgItem(top, 202) && GetTickCount64() - start < 5000) Sleep(20);
    }
    std::wstring Handle() const { return std::to_wstring(reinterpret_cast<UINT_PTR>(top)); }
    testing_support::ChildProcess process;
    HWND top;
};

TEST(MessagesCommand, LogsTheFixtureAsJsonLinesUntilTheCount) {
    Fixture fixture(L"KelvoCliTarget");
    const HWND top = fixture.top;
    ASSERT_NE(top, nullptr);
    // Five markers once the log has hooked the target; every group but the user group is
    // hidden, so that the markers are the only lines.
    auto postMarkers = [top] {
        ASSERT_FALSE(testing_support::LogRing(top).Name().empty()) << "the log did not hook it";
        for (int i = 0; i < 5; ++i) PostMessageW(top, WM_USER + 5, static_cast<WPARAM>(i), 2);
    };
    KelvoRun counted = RunKelvo(L"--messages --hwnd " + fixture.Handle() +
                                    L" --hide mousemove,paint,window,keyboard,other,timer,mouse,"
                                    L"control --count 3 --format json",
                                postMarkers);
    EXPECT_EQ(counted.exitCode, 0u) << counted.output << counted.errors;
    const std::vector<nlohmann::json> lines = JsonLines(counted.output);
    ASSERT_EQ(lines.size(), 3u) << counted.output;
    for (const nlohmann::json& line : lines) {
        EXPECT_EQ(line["msg"], WM_USER + 5) << line.dump();
        EXPECT_EQ(line["message"], "WM_USER+5");
        EXPECT_EQ(line["kind"], "posted");
        EXPECT_EQ(line["class"], "KelvoMessageTarget");
        EXPECT_EQ(line["lParam"], 2);
        EXPECT_EQ(line["hwnd"], static_cast<int32_t>(reinterpret_cast<UINT_PTR>(top)));
        EXPECT_FALSE(line.contains("result"));
    }
    EXPECT_LT(lines[0]["wParam"], lines[1]["wParam"]);
    EXPECT_LE(lines[0]["time"], lines[1]["time"]);
}

// Five groups hidden, the target and its children get messages of every group: the hidden ones
// take no room in the ring and print no line, the others are all there. LB_ADDSTRING sent to the
// target itself is an "other" message there, though a list's control message: the ring keeps its
// number for the list box, and only the printing side can leave it out.
TEST(MessagesCommand, HiddenGroupsTakeNoRoomInTheRingAndPrintNoLineUntilTheWindowIsGone) {
    using capture::MessageGroup;
    Fixture fixture(L"KelvoCliGroups");
    const HWND top = fixture.top;
    ASSERT_NE(top, nullptr);
    const HWND list = GetDlgItem(top, 201);
    int64_t hiddenRecords = -1;
    KelvoRun run = RunKelvo(
        L"--messages --hwnd " + fixture.Handle() +
            L" --children --hide mousemove,paint,window,keyboard,other --format json",
        [&] {
            const testing_support::LogRing ring(top);
            ASSERT_FALSE(ring.Name().empty()) << "the log did not hook the target";
            // Sent, so that each has passed the hooks when the call returns: 200 records if
            // the ring took them.
            const int64_t before = ring.Claimed();
            for (int i = 0; i < 20; ++i) {
                Send(top, WM_NCHITTEST, 0, MAKELPARAM(30, 130));  // mousemove
                Send(top, WM_PAINT);                              // paint
                Send(top, WM_MOVE, 0, MAKELPARAM(20, 120));       // window
                Send(top, WM_GETDLGCODE);                         // keyboard
                Send(top, WM_NULL);                               // other
            }
            hiddenRecords = ring.Claimed() - before;
            // The other groups, and hidden ones as the system makes them.
            PostMessageW(top, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
            PostMessageW(top, WM_KEYDOWN, 'A', 0x1E0001);
            PostMessageW(top, WM_CHAR, 'a', 0x1E0001);
            RedrawWindow(top, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
            SetWindowPos(top, nullptr, 0, 0, 310, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            Send(top, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"not a list"));
            Send(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"項目"));   // control
            PostMessageW(top, WM_TIMER, 77, 0);                               // timer
            PostMessageW(top, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));  // mouse
            PostMessageW(top, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
            PostMessageW(top, WM_USER + 5, 7, 2);  // user
            Sleep(500);
            PostMessageW(top, WM_CLOSE, 0, 0);
        });
    EXPECT_EQ(run.exitCode, 0u) << run.errors;
    EXPECT_GE(hiddenRecords, 0);
    EXPECT_LT(hiddenRecords, 20) << "hidden messages took room in the ring";
    const std::vector<nlohmann::json> lines = JsonLines(run.output);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["event"], "gone") << run.output;
    const int32_t topValue = static_cast<int32_t>(reinterpret_cast<UINT_PTR>(top));
    const int32_t listValue = static_cast<int32_t>(reinterpret_cast<UINT_PTR>(list));
    const std::array<MessageGroup, 5> hidden = {MessageGroup::MouseMove, MessageGroup::Paint,
                                                MessageGroup::WindowState, MessageGroup::Keyboard,
                                                MessageGroup::Other};
    for (const nlohmann::json& line : lines) {
        if (line.contains("event")) continue;
        const MessageGroup group = capture::GroupOf(
            line["msg"].get<uint32_t>(), common::Utf8ToWide(line["class"].get<std::string>()));
        EXPECT_EQ(std::count(hidden.begin(), hidden.end(), group), 0) << line.dump();
    }
    const struct {
        int32_t hwnd;
        UINT msg;
        const char* kind;
    } shown[] = {
        {listValue, LB_ADDSTRING, "sentOtherThread"},
        {listValue, LB_ADDSTRING, "returned"},
        {topValue, WM_TIMER, "posted"},
        {topValue, WM_LBUTTONDOWN, "posted"},
        {topValue, WM_LBUTTONUP, "posted"},
        {topValue, WM_USER + 5, "posted"},
    };
    for (const auto& s : shown) {
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const nlohmann::json& l) {
            return l.value("hwnd", 0) == s.hwnd && l.value("msg", 0u) == s.msg &&
                   l.value("kind", "") == s.kind;
        });
        EXPECT_TRUE(found) << std::hex << s.msg << " " << s.kind << "\n" << run.output;
    }
}

// The text form: a returned message's "= result" (and the text a WM_GETTEXT answered), the
// window's end as its last line; records written into the ring faster than the log drains are
// counted lost on standard error.
TEST(MessagesCommand, TheTextFormGivesResultsAndTheEndAndCountsLostMessagesOnStandardError) {
    Fixture fixture(L"KelvoCliText");
    const HWND top = fixture.top;
    ASSERT_NE(top, nullptr);
    constexpr int kFlood = 200000;
    int written = -1;
    KelvoRun run =
        RunKelvo(L"--messages --hwnd " + fixture.Handle() + L" --hide mousemove,paint,user", [&] {
            const testing_support::LogRing ring(top);
            ASSERT_FALSE(ring.Name().empty()) << "the log did not hook the target";
            EXPECT_EQ(Send(top, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"KelvoCliText")), TRUE);
            EXPECT_EQ(Send(top, WM_APP + 27), 12);  // the target reads its own text
            written = testing_support::FloodRing(ring.Name(), kFlood);
            // Once there is room again: a full ring drops the target's messages too.
            EXPECT_TRUE(ring.WaitUntilRead());
            PostMessageW(top, WM_CLOSE, 0, 0);
        });
    EXPECT_EQ(run.exitCode, 0u) << run.errors;
    const std::vector<std::string> lines = Lines(run.output);
    ASSERT_FALSE(lines.empty());
    const std::string handle = common::WideToUtf8(
        common::FormatW(L"%08X", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(top))));
    auto find = [&](const std::string& part) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find("\t" + handle + "\tKelvoMessageTarget\t" + part) != std::string::npos;
        });
    };
    EXPECT_TRUE(find("returned\tWM_SETTEXT\t0\t")) << run.output.substr(0, 4000);
    const auto getText = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find("\t" + handle + "\tKelvoMessageTarget\treturned\tWM_GETTEXT\t40\t") !=
               std::string::npos;
    });
    ASSERT_NE(getText, lines.end()) << run.output.substr(0, 4000);
    EXPECT_THAT(*getText, testing::HasSubstr("KelvoCliText"));
    EXPECT_EQ(getText->substr(getText->size() - 5), "\t= 12") << *getText;
    EXPECT_TRUE(find("posted\tWM_CLOSE\t0\t0\t")) << run.output.substr(0, 4000);
    const std::string& last = lines.back();
    EXPECT_EQ(last.substr(last.find('\t')),
              "\t" + handle + "\t\tgone\t" + common::WideToUtf8(capture::kLogWindowGone));

    ASSERT_GT(written, 0);
    EXPECT_LT(written, kFlood) << "the ring never filled";
    const std::string lost = " messages were lost: the log could not keep up\r\n";
    ASSERT_THAT(run.errors, testing::StartsWith("Kelvo: "));
    ASSERT_THAT(run.errors, testing::HasSubstr(lost));
    EXPECT_GE(std::stoll(run.errors.substr(7)), kFlood - written) << run.errors;
}

// A window that cannot be logged exits 1 with one line on standard error and nothing on the
// output: a window that is gone (through Kelvo.com), and the tool's own window (the command run
// in this process, whose window it is).
TEST(MessagesCommand, AGoneWindowAndTheToolsOwnWindowAreRefused) {
    testing_support::RegisterPlainClass();
    HWND gone = nullptr;
    {
        common::UniqueWindow soon = testing_support::CreateTestWindow({});
        gone = soon.get();
    }
    const KelvoRun run =
        RunKelvo(L"--messages --hwnd " + std::to_wstring(reinterpret_cast<UINT_PTR>(gone)), [] {});
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, common::WideToUtf8(common::FormatW(
                              L"Kelvo: no window matches: window %08X is gone\r\n",
                              static_cast<unsigned>(reinterpret_cast<UINT_PTR>(gone)))));

    struct Text final : app::TextSink {
        bool Write(std::string_view utf8) override {
            text += utf8;
            return true;
        }
        std::string text;
    } out, err;
    common::UniqueWindow own = testing_support::CreateTestWindow({});
    EXPECT_EQ(app::RunMessagesCommandLine({L"--messages", L"--hwnd",
                                           std::to_wstring(reinterpret_cast<UINT_PTR>(own.get()))},
                                          out, err),
              1);
    EXPECT_EQ(out.text, "");
    EXPECT_EQ(err.text,
              common::WideToUtf8(std::wstring(L"Kelvo: ") + capture::kLogOwnProcess + L"\r\n"));
}

}  // namespace

namespace {

// A window whose thread the library cannot attach to (every one of its 64 thread slots in that
// process is held by the threads of another log): --messages exits 1 with the reason, never
// "logging" nothing.
TEST(MessagesCommand, AWindowWhoseHookCannotAttachExitsWithTheReason) {
    testing_support::ChildProcess fixture(
        L"\"" + testing_support::BuiltProgramPath(L"fixture\\kelvo_fixture.exe") +
        L"\" --message-threads KelvoCliThreads");
    const HWND top =
        testing_support::WaitForWindow(L"KelvoMessageTarget", L"KelvoCliThreads", 30000);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(
        testing_support::WaitForWindow(L"KelvoMessageTarget", L"KelvoCliThreads extra", 30000),
        nullptr);
    for (int i = 0; i < 1500 && !GetDlgItem(top, 362); ++i) Sleep(20);
    capture::MessageLogOptions options;
    options.hwnd = top;
    options.children = true;
    options.library = testing_support::BuiltProgramPath(L"..\\app\\KelvoHook.dll");
    capture::MessageSession all;
    ASSERT_TRUE(all.Start(options)) << testing::PrintToString(all.Error());
    std::vector<capture::MessageEvent> events;
    for (int i = 0; i < 1500 && all.AttachedThreadCount() < 64; ++i) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        all.Drain(events);
        Sleep(20);
    }
    ASSERT_EQ(all.AttachedThreadCount(), 64u);

    const ULONGLONG start = GetTickCount64();
    const KelvoRun run =
        RunKelvo(L"--messages --title \"KelvoCliThreads extra\" --duration 20", [] {});
    EXPECT_EQ(run.exitCode, 1u) << run.errors;
    EXPECT_LT(GetTickCount64() - start, 10000u) << "the log ran on instead of ending";
    EXPECT_EQ(run.errors,
              common::WideToUtf8(std::wstring(L"Kelvo: ") + capture::kLogNoThreadSlot + L"\r\n"));
    all.Stop();
}

}  // namespace
