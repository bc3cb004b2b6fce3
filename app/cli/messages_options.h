#pragma once
// The command line of the message log (`Kelvo --messages ...`): what it asks for, read from the
// program's arguments, and the usage text that explains it.
#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "capture/messages/message_names.h"
#include "common/geometry.h"

namespace app {

enum class MessagesFormat { Text, Json };

struct MessagesOptions {
    bool help = false;
    // Which window: exactly one of these.
    std::optional<HWND> hwnd;
    std::optional<common::Point> at;    // the window under the screen point
    std::optional<std::wstring> title;  // the first visible top-level window whose title has it
    bool children = false;
    std::array<bool, capture::kMessageGroupCount> hidden{};  // by capture::MessageGroup
    std::optional<double> durationSeconds;
    std::optional<uint64_t> count;
    MessagesFormat format = MessagesFormat::Text;
};

struct MessagesArguments {
    std::optional<MessagesOptions> options;  // none when the arguments are bad
    std::wstring error;                      // one line saying what is wrong
};

// Whether the arguments ask for the message log: one of them is "--messages".
bool IsMessagesRequest(const std::vector<std::wstring>& args);

// Reads the arguments after the program name, in the manner of the tree's: values as the next
// argument or after "=", each option once.
MessagesArguments ParseMessagesArguments(const std::vector<std::wstring>& args);

// The usage text, lines ending with CR LF.
std::wstring MessagesUsage();

}  // namespace app
