// `Kelvo --messages`: the arguments, and the real Kelvo.com logging the fixture's window into a
// pipe (JSON Lines, --count, the window's end).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/cli/messages_options.h"
#include "capture/messages/message_session.h"
#include "common/handles.h"
#include "common/text.h"
#include "hook/ring_format.h"
#include "tests/support/test_windows.h"

namespace {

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

// Kelvo.com started with its standard output on a pipe; everything it wrote and its exit code.
struct KelvoRun {
    std::string output;
    DWORD exitCode = 0;
};

KelvoRun RunKelvo(const std::wstring& args, const std::function<void()>& whileRunning) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    EXPECT_TRUE(CreatePipe(&readEnd, &writeEnd, &sa, 0));
    common::UniqueKernelHandle read(readEnd), write(writeEnd);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{sizeof si};
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = writeEnd;
    si.hStdInput = nullptr;
    std::wstring command =
        L"\"" + testing_support::BuiltProgramPath(L"..\\app\\Kelvo.com") + L"\" " + args;
    PROCESS_INFORMATION pi{};
    KelvoRun run;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &si, &pi)) {
        ADD_FAILURE() << "Kelvo.com did not start";
        return run;
    }
    common::UniqueKernelHandle process(pi.hProcess), thread(pi.hThread);
    write.reset();
    std::thread reader([&] {
        char buffer[4096];
        DWORD n = 0;
        while (ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n > 0)
            run.output.append(buffer, n);
    });
    whileRunning();
    if (WaitForSingleObject(process.get(), 60000) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "Kelvo.com did not end";
        TerminateProcess(process.get(), 1);
    }
    reader.join();
    GetExitCodeProcess(process.get(), &run.exitCode);
    return run;
}

std::vector<nlohmann::json> JsonLines(const std::string& output) {
    std::vector<nlohmann::json> lines;
    size_t start = 0;
    while (start < output.size()) {
        const size_t end = output.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
        if (end == std::string::npos) break;
        lines.push_back(nlohmann::json::parse(output.substr(start, end - start)));
        start = end + 2;
    }
    return lines;
}

TEST(MessagesCommand, LogsTheFixtureAsJsonLinesUntilTheCountThenUntilTheWindowIsGone) {
    testing_support::ChildProcess fixture(
        L"\"" + testing_support::BuiltProgramPath(L"fixture\\kelvo_fixture.exe") +
        L"\" --message-target KelvoCliTarget");
    const HWND top =
        testing_support::WaitForWindow(L"KelvoMessageTarget", L"KelvoCliTarget", 10000);
    ASSERT_NE(top, nullptr);
    const std::wstring handle = std::to_wstring(reinterpret_cast<UINT_PTR>(top));
    // Keeps sending WM_USER+5 until the log has taken three of them.
    auto sendUntil = [top](const HANDLE* stop) {
        for (int i = 0; i < 400; ++i) {
            PostMessageW(top, WM_USER + 5, static_cast<WPARAM>(i), 2);
            Sleep(25);
            if (stop && WaitForSingleObject(*stop, 0) == WAIT_OBJECT_0) return;
        }
    };
    KelvoRun counted =
        RunKelvo(L"--messages --hwnd " + handle +
                     L" --hide mousemove,paint,window,keyboard,other --count 3 --format json",
                 [&] { sendUntil(nullptr); });
    EXPECT_EQ(counted.exitCode, 0u) << counted.output;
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

    // The window closes while it is logged: a last line says so, and the exit code is 0.
    KelvoRun gone = RunKelvo(L"--messages --hwnd " + handle + L" --format json", [&] {
        // Once the log has hooked the window's thread.
        wchar_t directory[hook::kNameChars];
        hook::DirectoryName(directory, GetWindowThreadProcessId(top, nullptr));
        common::UniqueKernelHandle mapping;
        for (int i = 0; i < 400 && !mapping; ++i, Sleep(50))
            mapping.reset(OpenFileMappingW(FILE_MAP_READ, FALSE, directory));
        EXPECT_TRUE(mapping);
        PostMessageW(top, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(gone.exitCode, 0u) << gone.output;
    const std::vector<nlohmann::json> goneLines = JsonLines(gone.output);
    ASSERT_FALSE(goneLines.empty());
    EXPECT_EQ(goneLines.back()["event"], "gone") << gone.output;
    bool sawClose = false;
    for (const nlohmann::json& line : goneLines)
        sawClose = sawClose || line.value("msg", 0) == WM_CLOSE;
    EXPECT_TRUE(sawClose);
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
    EXPECT_EQ(run.exitCode, 1u) << run.output;
    EXPECT_LT(GetTickCount64() - start, 10000u) << "the log ran on instead of ending";
    EXPECT_EQ(run.output,
              common::WideToUtf8(std::wstring(L"Kelvo: ") + capture::kLogNoThreadSlot + L"\r\n"));
    all.Stop();
}

}  // namespace
