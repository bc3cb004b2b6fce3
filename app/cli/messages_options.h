#pragma once
// The command line of the message log (`Kelvo --messages ...`): what it asks for, read from the
// program's arguments, and the usage text that explains it.
#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/option_scan.h"
#include "capture/messages/message_names.h"

namespace app {

enum class MessagesFormat { Text, Json };

// Which window: exactly one of the target's (TargetRule::ExactlyOne): `hwnd`, the window under
// the screen point `at`, or the first visible top-level window whose title contains `title`.
struct MessagesOptions : WindowTarget {
    bool help = false;
    bool children = false;
    std::array<bool, capture::kMessageGroupCount> hidden{};  // by capture::MessageGroup
    std::optional<double> durationSeconds;
    std::optional<uint64_t> count;
    MessagesFormat format = MessagesFormat::Text;
};

using MessagesArguments = ParsedArguments<MessagesOptions>;

// Reads the arguments after the program name, in the manner of the tree's: values as the next
// argument or after "=", each option once.
MessagesArguments ParseMessagesArguments(const std::vector<std::wstring>& args);

// The usage text, lines ending with CR LF.
std::wstring MessagesUsage();

}  // namespace app
