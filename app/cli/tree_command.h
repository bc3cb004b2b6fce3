#pragma once
// The command-line front end shared by Kelvo.exe and its console companion Kelvo.com: the usage
// for --help, the tree dump for --tree, and the companion's start of the main program.
#include <string>
#include <vector>

#include "app/cli/std_output.h"

namespace app {

// The program's arguments after its name.
std::vector<std::wstring> ProgramArguments();

// Runs the command that the arguments ask for (--messages, --diff, else --tree) and returns
// its exit code: for the tree 0 after the usage (--help) or a printed tree, 1 when no window
// matches, the capture fails or the output cannot be written (one line on `err` says which), 2
// for a bad argument (its message and the usage go to `err`). Whatever a command throws, out of
// memory included, ends here with one line on `err` and 1.
int RunCommandLine(const std::vector<std::wstring>& args, TextSink& out, TextSink& err);

// For a process that runs the command line: std::terminate and abort() end it with one line on
// standard error and the exit code 1, never with abort's 3 ("different" for --diff).
void GuardCommandLineExit();

// Says the exception being handled in one line on `err`; never throws.
void ReportUnexpectedFailure(TextSink& err) noexcept;

// Starts the main program, Kelvo.exe beside this executable, by its full path (no search path,
// no shell), without waiting for it. 0 once started; 1 with a message on `err` otherwise, also
// when that file is not a window program (CheckMainProgram): a renamed copy of the companion
// beside a copy of itself would otherwise start itself again and again.
int StartMainProgram(TextSink& err);

// Why the file `exe` must not be started as the main program by the companion at `self`: it is
// the same file, or cannot be read, or is no Windows GUI program (its PE header's subsystem);
// empty when it may be started.
std::wstring CheckMainProgram(const std::wstring& exe, const std::wstring& self);

}  // namespace app
