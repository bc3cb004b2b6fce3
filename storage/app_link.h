#pragma once
// The storage library's links to the running program that are facts, not user interface: the
// application window (set by the program once it exists), the program's own executable path and
// its product name. Without an application window the command line gives the executable path.
// What the program installs into the library (idle handler, error and notice sinks) is in
// storage/program_hooks.h.
#include <windows.h>

#include <string>
#include <string_view>

namespace storage {

// The program's application window: the process that owns it is the one whose executable path
// GetOwnExePath reports. Null (the default) means none.
void SetApplicationWindow(HWND hwnd);
HWND ApplicationWindow();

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

// The program's product name, the caption of the library's error reports: the ProductName of the
// executable's version resource, or the executable's file name without folder and extension.
std::wstring ProductNameCaption();

}  // namespace storage
