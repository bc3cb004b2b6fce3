#include "storage/ansi_code_page.h"

#include <windows.h>

#include <atomic>
#include <climits>

namespace storage {
namespace {

std::atomic<uint32_t> g_testCodePage{0};

// The length of the block without a double-byte character that the end cuts in two.
size_t WithoutCutCharacter(uint32_t codePage, const uint8_t* bytes, size_t count) {
    CPINFO info{};
    if (!GetCPInfo(codePage, &info) || info.MaxCharSize < 2) return count;
    size_t i = 0;
    while (i < count) {
        const bool lead = IsDBCSLeadByteEx(codePage, bytes[i]) != FALSE;
        if (lead && i + 1 == count) return i;
        i += lead ? 2 : 1;
    }
    return count;
}

}  // namespace

uint32_t AnsiCodePage() noexcept {
    const uint32_t test = g_testCodePage.load();
    return test != 0 ? test : GetACP();
}

uint32_t SetAnsiCodePageForTests(uint32_t codePage) noexcept {
    return g_testCodePage.exchange(codePage);
}

bool AnsiIsJapanese() noexcept {
    return AnsiCodePage() == 932;
}

bool DecodesStrictly(uint32_t codePage, const uint8_t* bytes, size_t count, bool cutAllowed) {
    if (cutAllowed && bytes) count = WithoutCutCharacter(codePage, bytes, count);
    if (!bytes || count == 0) return true;
    if (count > INT_MAX) return false;
    return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(bytes),
                               static_cast<int>(count), nullptr, 0) > 0;
}

bool HasBinaryControls(const uint8_t* bytes, size_t count) noexcept {
    if (!bytes) return false;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t b = bytes[i];
        if (b == 0x7F) return true;
        if (b < 0x20 && b != 0x09 && b != 0x0A && b != 0x0C && b != 0x0D && b != 0x1A &&
            b != 0x1B) {
            return true;
        }
    }
    return false;
}

}  // namespace storage
