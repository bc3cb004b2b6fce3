#pragma once
// For the message tables only: the system headers with every definition they have, whatever
// Windows the program targets (the tables name what newer Windows versions send too), and the
// entry that takes its name and value from one header constant. Include before anything else.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00
#undef WINVER
#define WINVER 0x0A00
#undef _WIN32_IE
#define _WIN32_IE 0x0A00
#undef NTDDI_VERSION
#define NTDDI_VERSION 0x0A000000
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include "capture/messages/message_tables.h"

#define KELVO_NAMED(constant)                                                \
    capture::NamedValue {                                                    \
        L"" #constant, static_cast<int32_t>(static_cast<uint32_t>(constant)) \
    }
