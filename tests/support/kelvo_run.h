#pragma once
// The real console companion run by a test: Kelvo.com with its standard output and standard
// error on pipes, and its arguments quoted as CommandLineToArgvW reads them back.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <thread>

#include "common/handles.h"
#include "tests/support/test_windows.h"

namespace testing_support {

// Kelvo.com started with its standard output and its standard error on pipes of their own;
// everything it wrote to each and its exit code.
struct KelvoRun {
    std::string output;
    std::string errors;
    DWORD exitCode = 0;
};

inline KelvoRun RunKelvo(
    const std::wstring& args, const std::function<void()>& whileRunning = [] {}) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE ends[2][2] = {};
    for (auto& end : ends) EXPECT_TRUE(CreatePipe(&end[0], &end[1], &sa, 0));
    common::UniqueKernelHandle outRead(ends[0][0]), outWrite(ends[0][1]);
    common::UniqueKernelHandle errRead(ends[1][0]), errWrite(ends[1][1]);
    SetHandleInformation(outRead.get(), HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead.get(), HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{sizeof si};
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = outWrite.get();
    si.hStdError = errWrite.get();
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
    outWrite.reset();
    errWrite.reset();
    auto reader = [](HANDLE from, std::string& into) {
        return std::thread([from, &into] {
            char buffer[4096];
            DWORD n = 0;
            while (ReadFile(from, buffer, sizeof buffer, &n, nullptr) && n > 0)
                into.append(buffer, n);
        });
    };
    std::thread outReader = reader(outRead.get(), run.output);
    std::thread errReader = reader(errRead.get(), run.errors);
    whileRunning();
    if (WaitForSingleObject(process.get(), 60000) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "Kelvo.com did not end";
        TerminateProcess(process.get(), 1);
    }
    outReader.join();
    errReader.join();
    GetExitCodeProcess(process.get(), &run.exitCode);
    return run;
}

// One argument as the command line carries it: quoted, with its quotes and the backslashes
// before them escaped, so that CommandLineToArgvW gives it back exactly.
inline std::wstring QuoteArgument(const std::wstring& arg) {
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

}  // namespace testing_support
