#pragma once
// The storage library's few links to the running program: the application window (set by the
// user-interface layer once it exists), the processing of pending window messages during long
// operations, the program's own executable path, and the error box of the string list.
// The library has no windows of its own; without an application window it still works, with
// null as the owner of its box and the command line as the source of the executable path.
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace storage {

// The program's application window: it owns the error box, and the process that owns it is the
// one whose executable path GetOwnExePath reports. Null (the default) means none.
void SetApplicationWindow(HWND hwnd);
HWND ApplicationWindow();

// Dispatches the calling thread's pending window messages, so the program stays responsive
// while a long storage operation runs. A WM_QUIT is put back for the main loop to see.
void ProcessPendingMessages();

// Calls ProcessPendingMessages from inside a loop at most every 50 ms: looking into the queue
// costs tens of microseconds under some systems, too much for once per line or per exchange.
class MessagePump {
  public:
    void Step();

  private:
    unsigned long long next_ = 0;
};

// The full path of the program's executable: the module of the process that owns the application
// window, else that process's image name turned into a drive path, else the first argument of the
// command line.
std::wstring GetOwnExePath();

// The first argument of a command line: double quotes group characters, two double quotes inside
// a quoted argument stand for one, and a closing quote ends the argument.
std::wstring CommandLineFirstArgument(std::wstring_view commandLine);

// A path in the kernel's device form (\Device\HarddiskVolume1\dir\file) with its device replaced
// by the first drive letter whose device name begins it; empty when no drive matches.
std::wstring DevicePathToDrivePath(std::wstring_view devicePath);

// The caption of the library's message boxes: the ProductName of the executable's version
// resource, or the executable's file name without folder and extension.
std::wstring ProductNameCaption();

// Shows a storage error: brings the active window (or the application window) to the top and
// shows an OK-only box without icon, owned by the application window, with the product name as
// caption. Tests and other front ends may take the message instead (SetErrorBoxHandler).
void ShowStorageError(const std::wstring& message);

using ErrorBoxHandler =
    std::function<void(const std::wstring& message, const std::wstring& caption)>;
// Replaces the box by a handler (an empty handler restores the box); returns the previous one.
ErrorBoxHandler SetErrorBoxHandler(ErrorBoxHandler handler);

}  // namespace storage
