#include "storage/byte_scans.h"

#include <algorithm>
#include <cstring>

namespace storage {
namespace {

struct ShiftJisScan {
    bool valid = true;
    bool controls = false;  // control characters that text does not hold
};

bool IsTextControl(uint8_t b) {
    return b == 0x09 || b == 0x0A || b == 0x0C || b == 0x0D || b == 0x1A;
}

// The byte heuristic's one pass. With skipZeros a zero byte is passed over (it ends a pending
// lead byte as the end of the block would) instead of making the block invalid.
ShiftJisScan ScanShiftJis(const uint8_t* bytes, size_t count, bool skipZeros) {
    ShiftJisScan r;
    uint8_t lead = 0;  // the lead byte that waits for its trail byte, 0 when none
    for (size_t i = 0; i < count; ++i) {
        const uint8_t b = bytes[i];
        // The last row of the IBM extensions, FC, ends at FC4B.
        if (lead == 0xFC && b > 0x4B) r.valid = false;
        if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF) || (b >= 0xFA && b <= 0xFC)) {
            // A lead byte, or the trail byte of the lead before it.
            lead = lead ? 0 : b;
            continue;
        }
        const bool trailExpected = lead != 0;
        if (b == 0x00) {
            if (!skipZeros) r.valid = false;
        } else if (b <= 0x3F) {
            if (trailExpected) r.valid = false;
            if (b < 0x20 && !IsTextControl(b)) r.controls = true;
        } else if (b == 0x7F || b >= 0xFD) {
            r.valid = false;
        } else if (b == 0x80 || b == 0xA0 || b >= 0xF0) {
            if (!trailExpected) r.valid = false;
        }
        lead = 0;
    }
    return r;
}

// Length of the valid UTF-8 sequence at p (1 to 4), 0 when invalid, -1 when valid so far but cut
// by the end of the block.
int Utf8SequenceLength(const uint8_t* p, size_t left) {
    const uint8_t b = p[0];
    int n;
    uint8_t lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0) lo = 0xA0;  // no overlong forms
        if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    for (int k = 1; k < n; ++k) {
        if (static_cast<size_t>(k) >= left) return -1;
        const uint8_t c = p[k];
        if (k == 1 ? (c < lo || c > hi) : (c < 0x80 || c > 0xBF)) return 0;
    }
    return n;
}

}  // namespace

ZeroBytes CountZeroBytes(const uint8_t* bytes, size_t count) {
    ZeroBytes z;
    if (!bytes) return z;
    z.count = count;
    z.textLength = count;
    while (z.textLength > 0 && bytes[z.textLength - 1] == 0) --z.textLength;
    for (size_t i = 0; i < count; ++i) {
        if (bytes[i] != 0) continue;
        z.any = true;
        ++(i % 2 ? z.odd : z.even);
    }
    return z;
}

bool ZerosOfUtf16(const ZeroBytes& zeros, bool bigEndian) {
    const size_t side = bigEndian ? zeros.even : zeros.odd;
    const size_t other = bigEndian ? zeros.odd : zeros.even;
    const size_t units = zeros.count / 2;
    return side >= 2 && side * 16 >= units && side >= 3 * other;
}

bool NarrowTextWithStrayZeros(const uint8_t* bytes, size_t count, bool japanese) {
    const ZeroBytes zeros = CountZeroBytes(bytes, count);
    if (!zeros.any) return false;
    if (ZerosOfUtf16(zeros, false) || ZerosOfUtf16(zeros, true)) return false;
    const size_t inside = zeros.even + zeros.odd - (count - zeros.textLength);
    if (inside > std::max<size_t>(8, zeros.textLength / 16)) return false;
    const ShiftJisScan scan = ScanShiftJis(bytes, zeros.textLength, true);
    return (scan.valid || !japanese) && !scan.controls;
}

bool ValidShiftJisByHeuristic(const uint8_t* bytes, size_t count) {
    return count == 0 || (bytes && ScanShiftJis(bytes, count, false).valid);
}

bool ValidEucJp(const uint8_t* bytes, size_t count) {
    auto euc = [](uint8_t b) { return b >= 0xA1 && b <= 0xFE; };
    size_t i = 0;
    while (i < count) {
        const uint8_t b = bytes[i];
        size_t need;
        if (b < 0x80) {
            ++i;
            continue;
        }
        if (b == 0x8E) {
            need = 2;
        } else if (b == 0x8F) {
            need = 3;
        } else if (euc(b)) {
            need = 2;
        } else {
            return false;
        }
        if (i + need > count) return true;  // cut by the end of the block
        if (b == 0x8E) {
            if (bytes[i + 1] < 0xA1 || bytes[i + 1] > 0xDF) return false;
        } else {
            for (size_t k = 1; k < need; ++k) {
                if (!euc(bytes[i + k])) return false;
            }
        }
        i += need;
    }
    return true;
}

bool ValidUtf8WithNonAscii(const uint8_t* bytes, size_t count, bool cutAllowed) {
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    bool multiByte = false;
    size_t i = 0;
    while (i < count) {
        // ASCII eight bytes at a time: whole files pass through here.
        uint64_t word;
        while (i + 8 <= count) {
            std::memcpy(&word, bytes + i, sizeof(word));
            if (word & kHighBits) break;
            i += 8;
        }
        if (i >= count) break;
        const int n = Utf8SequenceLength(bytes + i, count - i);
        if (n == 0) return false;
        if (n < 0) return cutAllowed && multiByte;
        if (n > 1) multiByte = true;
        i += static_cast<size_t>(n);
    }
    return multiByte;
}

bool AllAscii(const uint8_t* bytes, size_t count) {
    return std::all_of(bytes, bytes + count, [](uint8_t b) { return b != 0 && b < 0x80; });
}

bool HasIso2022JpEscape(const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i + 2 < count; ++i) {
        if (bytes[i] != 0x1B) continue;
        const uint8_t a = bytes[i + 1];
        const uint8_t b = bytes[i + 2];
        if (a == '$' && (b == '@' || b == 'B' || b == '(')) return true;
        if (a == '(' && b == 'I') return true;
    }
    return false;
}

}  // namespace storage
