#include "app/cli/tree_command.h"

#include <windows.h>
#include <shellapi.h>

#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "app/cli/diff_command.h"
#include "app/cli/find_command.h"
#include "app/cli/list_command.h"
#include "app/cli/messages_command.h"
#include "app/cli/messages_options.h"
#include "app/cli/set_command.h"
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

common::UniqueFile OpenForReading(const std::wstring& path) {
    return common::UniqueFile(::CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool ReadAt(HANDLE file, LONGLONG offset, void* buffer, DWORD size) {
    LARGE_INTEGER at{};
    at.QuadPart = offset;
    DWORD read = 0;
    return ::SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
           ::ReadFile(file, buffer, size, &read, nullptr) && read == size;
}

// The subsystem field of a PE image's optional header (the same place in PE32 and PE32+);
// false when the file is no PE image.
bool ReadSubsystem(HANDLE file, WORD& subsystem) {
    IMAGE_DOS_HEADER dos{};
    if (!ReadAt(file, 0, &dos, sizeof dos) || dos.e_magic != IMAGE_DOS_SIGNATURE ||
        dos.e_lfanew < static_cast<LONG>(sizeof dos) || dos.e_lfanew > (1 << 20))
        return false;
    struct {
        DWORD signature;
        IMAGE_FILE_HEADER file;
        BYTE optional[offsetof(IMAGE_OPTIONAL_HEADER32, Subsystem) + sizeof(WORD)];
    } headers{};
    static_assert(offsetof(IMAGE_OPTIONAL_HEADER32, Subsystem) ==
                  offsetof(IMAGE_OPTIONAL_HEADER64, Subsystem));
    if (!ReadAt(file, dos.e_lfanew, &headers, sizeof headers) ||
        headers.signature != IMAGE_NT_SIGNATURE ||
        headers.file.SizeOfOptionalHeader < sizeof headers.optional)
        return false;
    std::memcpy(&subsystem, headers.optional + offsetof(IMAGE_OPTIONAL_HEADER32, Subsystem),
                sizeof subsystem);
    return true;
}

bool SameFile(HANDLE a, HANDLE b) {
    BY_HANDLE_FILE_INFORMATION x{}, y{};
    return ::GetFileInformationByHandle(a, &x) && ::GetFileInformationByHandle(b, &y) &&
           x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
           x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
}

}  // namespace

std::wstring CheckMainProgram(const std::wstring& exe, const std::wstring& self) {
    const common::UniqueFile file = OpenForReading(exe);
    if (!file) {
        return common::FormatW(L"%ls cannot be read (error %lu)", exe.c_str(),
                               static_cast<unsigned long>(::GetLastError()));
    }
    const common::UniqueFile own = OpenForReading(self);
    if (own && SameFile(file.get(), own.get()))
        return exe + L" is this program itself: it is not started again";
    WORD subsystem = 0;
    if (!ReadSubsystem(file.get(), subsystem))
        return exe + L" is no Windows program: it is not started";
    if (subsystem != IMAGE_SUBSYSTEM_WINDOWS_GUI) {
        return exe +
               L" is a console program, not the window program (a copy of the console companion "
               L"would start itself again): it is not started";
    }
    return {};
}

std::vector<std::wstring> ProgramArguments() {
    std::vector<std::wstring> args;
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (!argv) return args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    ::LocalFree(argv);
    return args;
}

namespace {

int RunTreeCommand(const std::vector<std::wstring>& args, TextSink& out, TextSink& err) {
    const TreeArguments parsed = ParseTreeArguments(args);
    if (!parsed.options) {
        WriteWide(err, L"Kelvo: " + parsed.error + L"\r\n" + TreeUsage());
        return 2;
    }
    if (parsed.options->help) return WriteWide(out, TreeUsage()) ? 0 : 1;
    const TreeDump dump = DumpTree(*parsed.options);
    for (const std::wstring& error : dump.errors) WriteWide(err, L"Kelvo: " + error + L"\r\n");
    if (dump.exitCode != 0) return dump.exitCode;
    if (!out.Write(dump.output)) {
        WriteWide(err, L"Kelvo: the output could not be written\r\n");
        return 1;
    }
    return 0;
}

}  // namespace

void ReportUnexpectedFailure(TextSink& err) noexcept {
    try {
        std::wstring message = common::CurrentExceptionMessage();
        for (wchar_t& c : message) {
            if (c == L'\r' || c == L'\n') c = L' ';
        }
        WriteWide(err, L"Kelvo: " + message + L"\r\n");
        return;
    } catch (...) {
    }
    try {
        err.Write("Kelvo: an unexpected failure (out of memory)\r\n");
    } catch (...) {
    }
}

void GuardCommandLineExit() {
    // MinGW's abort() says so in a dialog or on standard error and exits with 3, which --diff
    // gives for "different": a command line that ends this way exits with 1 instead.
    static const auto end = [] {
        StdSink err(StdStream::Error);
        err.Write("Kelvo: an unexpected failure ended the program\r\n");
        ::TerminateProcess(::GetCurrentProcess(), 1);
    };
    std::set_terminate([] { end(); });
    std::signal(SIGABRT, [](int) { end(); });
}

int RunCommandLine(const std::vector<std::wstring>& args, TextSink& out, TextSink& err) {
    // The program's edge: whatever goes wrong (out of memory included) is said in one line and
    // ends with 1, never with a crash dialog or abort's 3, which --diff gives for "different".
    try {
        switch (ReadCommandRequest(args).command) {
            case Command::Messages:
                return RunMessagesCommandLine(args, out, err);
            case Command::Diff:
                return RunDiffCommand(args, out, err);
            case Command::List:
                return RunListCommand(args, out, err);
            case Command::Tree:
                return RunTreeCommand(args, out, err);
            case Command::Find:
                return RunFindCommand(args, out, err);
            case Command::Set:
                return RunSetCommand(args, out, err);
        }
        return 1;
    } catch (...) {
        ReportUnexpectedFailure(err);
        return 1;
    }
}

int StartMainProgram(TextSink& err) {
    std::wstring exe = OwnModulePath();
    const size_t name = exe.find_last_of(L"\\/");
    const size_t dot = exe.rfind(L'.');
    if (exe.empty() || dot == std::wstring::npos || (name != std::wstring::npos && dot < name)) {
        WriteWide(err, L"Kelvo: the program's own path is unknown\r\n");
        return 1;
    }
    const std::wstring self = exe;
    exe = exe.substr(0, dot) + L".exe";
    if (const std::wstring refusal = CheckMainProgram(exe, self); !refusal.empty()) {
        WriteWide(err, L"Kelvo: " + refusal + L"\r\n");
        return 1;
    }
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
