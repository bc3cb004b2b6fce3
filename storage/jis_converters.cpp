#include "storage/jis_converters.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace storage::jis {
namespace {

constexpr UINT kShiftJis = 932;
constexpr wchar_t kReplacement = 0xFFFD;

bool IsSjisLead(uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
bool IsJisByte(uint8_t b) {
    return b >= 0x21 && b <= 0x7E;
}
bool IsEucByte(uint8_t b) {
    return b >= 0xA1 && b <= 0xFE;
}
bool IsHalfWidthKanaByte(uint8_t b) {
    return b >= 0xA1 && b <= 0xDF;
}

// Collects Shift-JIS bytes and converts them in runs; a byte that no code can explain becomes
// U+FFFD between two runs.
class SjisSink {
  public:
    void Byte(uint8_t b) { pending_.push_back(static_cast<char>(b)); }
    void Pair(uint16_t code) {
        pending_.push_back(static_cast<char>(code >> 8));
        pending_.push_back(static_cast<char>(code & 0xFF));
    }
    void Replacement() {
        Flush();
        text_.push_back(kReplacement);
    }
    std::wstring Finish() {
        Flush();
        return std::move(text_);
    }

  private:
    void Flush() {
        if (pending_.empty()) return;
        const size_t at = text_.size();
        // Shift-JIS never yields more UTF-16 units than bytes.
        text_.resize(at + pending_.size());
        const int n =
            MultiByteToWideChar(kShiftJis, 0, pending_.data(), static_cast<int>(pending_.size()),
                                text_.data() + at, static_cast<int>(pending_.size()));
        text_.resize(at + static_cast<size_t>(std::max(n, 0)));
        pending_.clear();
    }

    std::string pending_;
    std::wstring text_;
};

// Shift-JIS codes of the IBM extensions (lead FA-FC) mapped to their NEC-selected twins (lead
// ED-EE), read from the platform's own table once: both decode to the same character, and the
// platform encodes that character with the IBM code, which has no JIS X 0208 code.
const std::vector<std::pair<uint16_t, uint16_t>>& IbmToNecSelected() {
    static const std::vector<std::pair<uint16_t, uint16_t>> table = [] {
        std::vector<std::pair<uint16_t, uint16_t>> map;
        for (int lead = 0xED; lead <= 0xEE; ++lead) {
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F) continue;
                const char nec[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                wchar_t ch = 0;
                if (MultiByteToWideChar(kShiftJis, MB_ERR_INVALID_CHARS, nec, 2, &ch, 1) != 1) {
                    continue;
                }
                char ibm[4] = {};
                BOOL usedDefault = FALSE;
                const int n =
                    WideCharToMultiByte(kShiftJis, 0, &ch, 1, ibm, 4, nullptr, &usedDefault);
                if (n != 2 || usedDefault || static_cast<uint8_t>(ibm[0]) < 0xF0) continue;
                const auto ibmCode = static_cast<uint16_t>(static_cast<uint8_t>(ibm[0]) << 8 |
                                                           static_cast<uint8_t>(ibm[1]));
                map.emplace_back(ibmCode, static_cast<uint16_t>(lead << 8 | trail));
            }
        }
        std::sort(map.begin(), map.end());
        return map;
    }();
    return table;
}

// The JIS X 0208 code of a Shift-JIS pair, the IBM extensions included; 0 when there is none.
uint16_t PairToJis(uint16_t sjis) {
    if ((sjis >> 8) >= 0xF0) {
        const auto& table = IbmToNecSelected();
        auto it = std::lower_bound(table.begin(), table.end(), std::make_pair(sjis, uint16_t{0}));
        if (it == table.end() || it->first != sjis) return 0;
        sjis = it->second;
    }
    return SjisToJis(sjis);
}

// UTF-16 to Shift-JIS with the platform's table.
bool TextToSjis(std::wstring_view text, std::string& out) {
    out.clear();
    if (text.empty()) return true;
    if (text.size() > INT_MAX / 2) return false;
    const int inLen = static_cast<int>(text.size());
    // At most two bytes per UTF-16 unit.
    out.resize(text.size() * 2);
    const int n = WideCharToMultiByte(kShiftJis, 0, text.data(), inLen, out.data(),
                                      static_cast<int>(out.size()), nullptr, nullptr);
    if (n <= 0) {
        out.clear();
        return false;
    }
    out.resize(static_cast<size_t>(n));
    return true;
}

// Half-width katakana become full-width ones (a voiced mark joins its letter), as the platform's
// ISO-2022-JP encoder does: the 7-bit code has no half-width kana in its common form.
std::wstring WidenHalfWidthKana(std::wstring_view text) {
    auto isHalfKana = [](wchar_t c) { return c >= 0xFF61 && c <= 0xFF9F; };
    if (std::none_of(text.begin(), text.end(), isHalfKana)) return std::wstring(text);
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (!isHalfKana(text[i])) {
            out.push_back(text[i++]);
            continue;
        }
        size_t j = i;
        while (j < text.size() && isHalfKana(text[j])) ++j;
        // Full-width forms never take more units than their half-width sources.
        const int len = static_cast<int>(std::min<size_t>(j - i, INT_MAX / 2));
        j = i + static_cast<size_t>(len);
        std::wstring wide(static_cast<size_t>(len), L'\0');
        const int n = LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_FULLWIDTH, text.data() + i, len,
                                   wide.data(), len);
        if (n > 0) {
            out.append(wide.data(), static_cast<size_t>(n));
        } else {
            out.append(text.substr(i, j - i));
        }
        i = j;
    }
    return out;
}

}  // namespace

uint16_t JisToSjis(uint16_t jis) {
    const unsigned j1 = jis >> 8;
    const unsigned j2 = jis & 0xFF;
    const unsigned s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
    unsigned s2;
    if (j1 & 1) {
        s2 = j2 + (j2 <= 0x5F ? 0x1F : 0x20);  // the trail byte skips 7F
    } else {
        s2 = j2 + 0x7E;
    }
    return static_cast<uint16_t>(s1 << 8 | s2);
}

uint16_t SjisToJis(uint16_t sjis) {
    const unsigned s1 = sjis >> 8;
    const unsigned s2 = sjis & 0xFF;
    if (!((s1 >= 0x81 && s1 <= 0x9F) || (s1 >= 0xE0 && s1 <= 0xEF))) return 0;
    if (s2 < 0x40 || s2 > 0xFC || s2 == 0x7F) return 0;
    const unsigned even = (s1 <= 0x9F ? s1 - 0x70 : s1 - 0xB0) * 2;
    unsigned j1, j2;
    if (s2 < 0x9F) {
        j1 = even - 1;
        j2 = s2 - (s2 >= 0x80 ? 0x20 : 0x1F);
    } else {
        j1 = even;
        j2 = s2 - 0x7E;
    }
    return static_cast<uint16_t>(j1 << 8 | j2);
}

std::wstring Iso2022JpToWide(const char* data, size_t count) {
    enum class Mode { Ascii, Kanji, Kana, Jisx0212 };
    const auto* b = reinterpret_cast<const uint8_t*>(data);
    SjisSink sink;
    Mode mode = Mode::Ascii;
    bool shiftOut = false;  // SO ... SI: half-width katakana in 7 bits
    size_t i = 0;
    while (i < count) {
        const uint8_t c = b[i];
        if (c == 0x1B) {
            auto at = [&](size_t k) -> int { return i + k < count ? b[i + k] : -1; };
            if (at(1) == '$' && (at(2) == '@' || at(2) == 'B')) {
                mode = Mode::Kanji;
                i += 3;
                continue;
            }
            if (at(1) == '$' && at(2) == '(' && (at(3) == '@' || at(3) == 'B' || at(3) == 'D')) {
                mode = at(3) == 'D' ? Mode::Jisx0212 : Mode::Kanji;
                i += 4;
                continue;
            }
            if (at(1) == '(' && (at(2) == 'B' || at(2) == 'J' || at(2) == 'I')) {
                mode = at(2) == 'I' ? Mode::Kana : Mode::Ascii;
                i += 3;
                continue;
            }
            // An escape of another code passes through as a control character.
            sink.Byte(c);
            ++i;
            continue;
        }
        if (c == 0x0E || c == 0x0F) {
            shiftOut = c == 0x0E;
            ++i;
            continue;
        }
        if (c >= 0x80) {
            // 8-bit half-width katakana appear in some mail; anything else is no ISO-2022-JP.
            if (IsHalfWidthKanaByte(c)) {
                sink.Byte(c);
            } else {
                sink.Replacement();
            }
            ++i;
            continue;
        }
        if (c < 0x21 || c == 0x7F) {
            sink.Byte(c);  // controls and blanks keep their meaning in every mode
            ++i;
            continue;
        }
        if (shiftOut || mode == Mode::Kana) {
            if (c <= 0x5F) {
                sink.Byte(static_cast<uint8_t>(c + 0x80));
            } else {
                sink.Replacement();
            }
            ++i;
            continue;
        }
        if (mode == Mode::Kanji || mode == Mode::Jisx0212) {
            if (i + 1 < count && IsJisByte(b[i + 1])) {
                if (mode == Mode::Kanji) {
                    sink.Pair(JisToSjis(static_cast<uint16_t>(c << 8 | b[i + 1])));
                } else {
                    sink.Replacement();
                }
                i += 2;
            } else {
                sink.Replacement();
                ++i;
            }
            continue;
        }
        sink.Byte(c);
        ++i;
    }
    return sink.Finish();
}

bool WideToIso2022Jp(std::wstring_view text, std::string& out) {
    out.clear();
    std::string sjis;
    if (!TextToSjis(WidenHalfWidthKana(text), sjis)) return false;
    enum class Mode { Ascii, Kanji, Kana };
    Mode mode = Mode::Ascii;
    auto enter = [&](Mode m) {
        if (mode == m) return;
        mode = m;
        out += m == Mode::Ascii ? "\x1B(B" : m == Mode::Kanji ? "\x1B$B" : "\x1B(I";
    };
    out.reserve(sjis.size() + sjis.size() / 4 + 8);
    const auto* b = reinterpret_cast<const uint8_t*>(sjis.data());
    for (size_t i = 0; i < sjis.size(); ++i) {
        const uint8_t c = b[i];
        if (c < 0x80) {
            enter(Mode::Ascii);
            out.push_back(static_cast<char>(c));
        } else if (IsHalfWidthKanaByte(c)) {
            enter(Mode::Kana);
            out.push_back(static_cast<char>(c - 0x80));
        } else if (IsSjisLead(c) && i + 1 < sjis.size()) {
            const uint16_t jis = PairToJis(static_cast<uint16_t>(c << 8 | b[i + 1]));
            ++i;
            if (jis == 0) {
                enter(Mode::Ascii);
                out.push_back('?');
            } else {
                enter(Mode::Kanji);
                out.push_back(static_cast<char>(jis >> 8));
                out.push_back(static_cast<char>(jis & 0xFF));
            }
        } else {
            enter(Mode::Ascii);
            out.push_back('?');
        }
    }
    enter(Mode::Ascii);
    return true;
}

std::wstring EucJpToWide(const char* data, size_t count) {
    const auto* b = reinterpret_cast<const uint8_t*>(data);
    SjisSink sink;
    size_t i = 0;
    while (i < count) {
        const uint8_t c = b[i];
        if (c < 0x80) {
            sink.Byte(c);
            ++i;
        } else if (c == 0x8E && i + 1 < count && IsHalfWidthKanaByte(b[i + 1])) {
            sink.Byte(b[i + 1]);
            i += 2;
        } else if (c == 0x8F && i + 2 < count && IsEucByte(b[i + 1]) && IsEucByte(b[i + 2])) {
            sink.Replacement();  // JIS X 0212 has no Shift-JIS code
            i += 3;
        } else if (IsEucByte(c) && i + 1 < count && IsEucByte(b[i + 1])) {
            sink.Pair(JisToSjis(static_cast<uint16_t>((c - 0x80) << 8 | (b[i + 1] - 0x80))));
            i += 2;
        } else {
            sink.Replacement();
            ++i;
        }
    }
    return sink.Finish();
}

bool WideToEucJp(std::wstring_view text, std::string& out) {
    out.clear();
    std::string sjis;
    if (!TextToSjis(text, sjis)) return false;
    out.reserve(sjis.size() + sjis.size() / 4);
    const auto* b = reinterpret_cast<const uint8_t*>(sjis.data());
    for (size_t i = 0; i < sjis.size(); ++i) {
        const uint8_t c = b[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (IsHalfWidthKanaByte(c)) {
            out.push_back(static_cast<char>(0x8E));
            out.push_back(static_cast<char>(c));
        } else if (IsSjisLead(c) && i + 1 < sjis.size()) {
            const uint16_t jis = PairToJis(static_cast<uint16_t>(c << 8 | b[i + 1]));
            ++i;
            if (jis == 0) {
                out.push_back('?');
            } else {
                out.push_back(static_cast<char>((jis >> 8) | 0x80));
                out.push_back(static_cast<char>((jis & 0xFF) | 0x80));
            }
        } else {
            out.push_back('?');
        }
    }
    return true;
}

}  // namespace storage::jis
