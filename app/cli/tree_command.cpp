#include "app/cli/tree_command.h"

#include <windows.h>
#include <shellapi.h>

#include "app/cli/messages_command.h"
#include "app/cli/messages_options.h"
#include "app/cli/tree_dump.h"
#include "app/cli/tree_options.h"
#include "common/errors.h"
#include "common/handles.h"
#include "common/text.h"

namespace app {
namespace {

std::wstring OwnModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

bool WriteWide(TextSink& sink, const std::wstring& text) {
    return sink.Write(common::WideToUtf8(text));
}

}  // namespace

std::vector<std::wstring> ProgramArguments() {
    std::vector<std::wstring> args;
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (!argv) return args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    ::LocalFree(argv);
    return args;
}

int RunCommandLine(const std::vector<std::wstring>& args, TextSink& out, TextSink& err) {
    if (IsMessagesRequest(args)) return RunMessagesCommandLine(args, out, err);
    const TreeArguments parsed = ParseTreeArguments(args);
    if (!parsed.options) {
        WriteWide(err, L"Kelvo: " + parsed.error + L"\r\n" + TreeUsage());
        return 2;
    }
    if (parsed.options->help) return WriteWide(out, TreeUsage()) ? 0 : 1;

    TreeDump dump;
    try {
        dump = DumpTree(*parsed.options);
    } catch (...) {
        // The program's edge: whatever went wrong is said in one line, never a crash dialog.
        WriteWide(err, L"Kelvo: " + common::CurrentExceptionMessage() + L"\r\n");
        return 1;
    }
    for (const std::wstring& error : dump.errors) WriteWide(err, L"Kelvo: " + error + L"\r\n");
    if (dump.exitCode != 0) return dump.exitCode;
    if (!out.Write(dump.output)) {
        WriteWide(err, L"Kelvo: the output could not be written\r\n");
        return 1;
    }
    return 0;
}

int StartMainProgram(TextSink& err) {
    std::wstring exe = OwnModulePath();
    const size_t name = exe.find_last_of(L"\\/");
    const size_t dot = exe.rfind(L'.');
    if (exe.empty() || dot == std::wstring::npos || (name != std::wstring::npos && dot < name)) {
        WriteWide(err, L"Kelvo: the program's own path is unknown\r\n");
        return 1;
    }
    exe = exe.substr(0, dot) + L".exe";
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW si{sizeof si};
    PROCESS_INFORMATION pi{};
    // Detached: the main program gets neither this console nor its standard handles, so a pipe
    // that reads this program ends with it rather than with the main program.
    if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                          DETACHED_PROCESS, nullptr, nullptr, &si, &pi)) {
        const DWORD error = ::GetLastError();
        WriteWide(err, common::FormatW(L"Kelvo: %ls could not be started (error %lu)\r\n",
                                       exe.c_str(), static_cast<unsigned long>(error)));
        return 1;
    }
    common::UniqueKernelHandle process(pi.hProcess);
    common::UniqueKernelHandle thread(pi.hThread);
    return 0;
}

}  // namespace app
