#pragma once
// The security of the message log's shared memory (the ring and the threads' directories): who
// may open it, read from the tokens of the tool and of the logged process. Never the default
// security of the tool's token (an elevated tool's default lets only Administrators and SYSTEM
// write) and never a NULL DACL.
#include <windows.h>

#include <vector>

namespace capture {

// What a process's token says, for the descriptor and for the refusals before any hook is set.
struct TokenFacts {
    std::vector<BYTE> user;  // the user's SID
    DWORD integrity = SECURITY_MANDATORY_MEDIUM_RID;
    bool elevated = false;
    bool appContainer = false;
};

// The facts of `process` (opened with PROCESS_QUERY_LIMITED_INFORMATION at least); 0 or the
// error code of the call that failed (ERROR_ACCESS_DENIED for a token the caller may not read).
[[nodiscard]] DWORD ReadTokenFacts(HANDLE process, TokenFacts& facts);

// What the library in the target needs: map the ring and the directory for reading and writing.
inline constexpr DWORD kHookMappingRights = FILE_MAP_READ | FILE_MAP_WRITE;

// The mappings' descriptor (self-relative) for a target of `target`'s user and level, made by a
// tool of `tool`'s: a DACL that allows the tool's user every right (SECTION_ALL_ACCESS) and
// the target's user kHookMappingRights (one entry when they are the same user), and a
// mandatory label at the lower of the two levels with no-write-up and no-read-up, so that the
// target may write (a Low target needs a Low label) and no process below it may read the
// messages. Throws common::Win32Error when a SID is not valid.
[[nodiscard]] std::vector<BYTE> BuildMappingSecurity(const TokenFacts& tool,
                                                     const TokenFacts& target);

}  // namespace capture
