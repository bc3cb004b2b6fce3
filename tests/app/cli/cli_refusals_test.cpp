// What the command line refuses to answer rather than answer wrong: a tree at a made-up point
// when the cursor cannot be read, the highlight frame of a running copy of the tool as the tree
// under a point, and a console companion that would start itself.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/cli/tree_command.h"
#include "capture/window_facts.h"
#include "common/text.h"
#include "tests/app/cli/dump_util.h"
#include "winsys/fake_winsys.h"

namespace {

using namespace dump_testing;

std::wstring TempFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD n = ::GetTempPathW(MAX_PATH, path);
    return std::wstring(path, n);
}

// A locked workstation, another desktop: neither cursor query answers. Every command line that
// looks at the cursor fails with one line; one that names its point does not need the cursor.
TEST(CommandLineRefusals, ACursorThatCannotBeReadIsAFailureNotThePointZeroZero) {
    capture::Options().fastText = true;
    winsys::FakeWindowSystem fake;
    winsys::ScopedWindowSystem guard(fake);
    HWND top =
        fake.Add({.className = L"AtOrigin", .text = L"At Origin", .rect = {-10, -10, 99, 99}});
    fake.SetCursor({5, 5});
    fake.physicalCursorFails = fake.cursorFails = true;
    const std::string message =
        "Kelvo: the mouse cursor's position cannot be read (error 5); give a point with --at "
        "X,Y\r\n";
    for (const std::vector<std::wstring>& args :
         std::vector<std::vector<std::wstring>>{{L"--tree"},
                                                {L"--tree", L"--format", L"json"},
                                                {L"--tree", L"--hwnd", Decimal(top)},
                                                {L"--tree", L"--title", L"At Origin"}}) {
        const DumpRun run = RunArgs(args);
        EXPECT_EQ(run.exitCode, 1) << common::WideToUtf8(args.back());
        EXPECT_EQ(run.err, message);
        EXPECT_EQ(run.out, "");
    }
    DumpRun run = RunArgs({L"--tree", L"--at", L"5,5"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("AtOrigin"), std::string::npos) << run.out;
    // The physical query alone failing: the logical cursor stands in.
    fake.cursorFails = false;
    run = RunArgs({L"--tree"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("AtOrigin"), std::string::npos) << run.out;
}

// A running copy of the tool shows its highlight frame (here the fixture's window of the frame's
// class, in another process) on the top edge of a window: a point on that edge gives the tree of
// the window beneath, as without the frame.
TEST(CommandLineRefusals, HighlightFrameOfAnotherProcessIsPassedOver) {
    capture::Options().fastText = true;
    DumpWindows windows;
    const DumpRun without = RunArgs({L"--tree", L"--at", L"300,201"});
    ASSERT_EQ(without.exitCode, 0) << without.err;
    testing_support::ChildProcess fixture(
        L"\"" + testing_support::BuiltProgramPath(L"fixture\\kelvo_fixture.exe") +
        L"\" --frame \"200 200 560 203\"");
    const HWND frame =
        testing_support::WaitForWindow(capture::kHighlightFrameClass, L"Fixture Frame", 10000);
    ASSERT_NE(frame, nullptr);
    testing_support::PumpFor(200);
    RECT rc{};
    ASSERT_TRUE(GetWindowRect(frame, &rc));
    ASSERT_TRUE(IsWindowVisible(frame));
    ASSERT_TRUE(PtInRect(&rc, POINT{300, 201})) << "the point is on the frame";

    const DumpRun run = RunArgs({L"--tree", L"--at", L"300,201"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<TreeLine> lines = ParseTree(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].cls, "KelvoTestPlain") << run.out;
    long long handle = 0;
    std::string text;
    ASSERT_TRUE(HandleAndText(lines[0].rest, handle, text)) << lines[0].rest;
    EXPECT_EQ(handle, std::stoll(Decimal(windows.top())));
    EXPECT_EQ(run.out, without.out);
}

// Which files the console companion may start as the main program.
TEST(CompanionStart, OnlyAnotherWindowProgramIsStarted) {
    const std::wstring exe = testing_support::BuiltProgramPath(L"..\\app\\Kelvo.exe");
    const std::wstring com = testing_support::BuiltProgramPath(L"..\\app\\Kelvo.com");
    ASSERT_NE(GetFileAttributesW(com.c_str()), INVALID_FILE_ATTRIBUTES) << "build Kelvo_com";
    const std::wstring folder = TempFolder() + L"kelvo_companion_check\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring twin = folder + L"Twin.exe";
    ASSERT_TRUE(CopyFileW(com.c_str(), twin.c_str(), FALSE));
    const std::wstring text = folder + L"Text.exe";
    const std::wstring cut = folder + L"Cut.exe";
    {
        common::UniqueFile h(CreateFileW(text.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        WriteFile(h.get(), "MZ no program", 13, &written, nullptr);
        common::UniqueFile in(CreateFileW(exe.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        char head[150] = {};  // the PE header begins beyond, at 0x80: cut short
        DWORD read = 0;
        ReadFile(in.get(), head, sizeof head, &read, nullptr);
        common::UniqueFile out(CreateFileW(cut.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
        WriteFile(out.get(), head, read, &written, nullptr);
    }
    const struct {
        std::wstring file;
        std::wstring refusal;  // the end of the message; empty: started
    } cases[] = {
        {exe, L""},
        {com, L" is this program itself: it is not started again"},
        {twin,
         L" is a console program, not the window program (a copy of the console companion "
         L"would start itself again): it is not started"},
        {text, L" is no Windows program: it is not started"},
        {cut, L" is no Windows program: it is not started"},
        {folder + L"Missing.exe", L" cannot be read (error 2)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::CheckMainProgram(c.file, com), c.refusal.empty() ? L"" : c.file + c.refusal)
            << common::WideToUtf8(c.file);
    }
    for (const std::wstring& f : {twin, text, cut}) DeleteFileW(f.c_str());
    RemoveDirectoryW(folder.c_str());
}

// A renamed copy of the companion beside another copy of itself named as the main program: it
// refuses at once with one line, and starts nothing (before, each copy started the next).
TEST(CompanionStart, ARenamedCopyBesideACopyOfItselfRefusesToStartIt) {
    const std::wstring com = testing_support::BuiltProgramPath(L"..\\app\\Kelvo.com");
    const std::wstring folder = TempFolder() + L"kelvo_companion_twins\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring twinCom = folder + L"Twin.com";
    const std::wstring twinExe = folder + L"Twin.exe";
    const std::wstring errFile = folder + L"err.txt";
    ASSERT_TRUE(CopyFileW(com.c_str(), twinCom.c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(com.c_str(), twinExe.c_str(), FALSE));

    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    common::UniqueFile err(CreateFileW(errFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(err);
    STARTUPINFOW si{sizeof si};
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdError = err.get();
    si.hStdOutput = err.get();
    std::wstring commandLine = L"\"" + twinCom + L"\"";
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(twinCom.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                               CREATE_NO_WINDOW, nullptr, folder.c_str(), &si, &pi));
    common::UniqueProcess process(pi.hProcess);
    common::UniqueKernelHandle thread(pi.hThread);
    ASSERT_EQ(WaitForSingleObject(process.get(), 20000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    err.reset();
    EXPECT_EQ(code, 1u) << "refused: before, it started Twin.exe and ended with 0";
    // Under Wine the line does not reach this file (the companion's standard error given through
    // STARTF_USESTDHANDLES comes back empty); the message itself is checked above, and in full
    // here where the platform passes it on.
    std::string said;
    {
        common::UniqueFile in(CreateFileW(errFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        char buffer[1024] = {};
        DWORD read = 0;
        ReadFile(in.get(), buffer, sizeof buffer, &read, nullptr);
        said.assign(buffer, read);
    }
    if (!said.empty()) {
        EXPECT_EQ(said, "Kelvo: " + common::WideToUtf8(twinExe) +
                            " is a console program, not the window program (a copy of the "
                            "console companion would start itself again): it is not started\r\n");
    }
    for (const std::wstring& f : {twinCom, twinExe, errFile}) DeleteFileW(f.c_str());
    RemoveDirectoryW(folder.c_str());
}

}  // namespace
