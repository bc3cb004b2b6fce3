// Random and truncated byte blocks through detection, decoding, dumping and file reading: no
// crash, no hang, and results of bounded size. The generator is deterministic so a failure can
// be replayed.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "storage/char_codes.h"
#include "storage/text_file.h"
#include "tests/storage/test_support.h"

using namespace storage;
using storage_test::Random;

namespace {

const uint8_t* U(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

// Blocks biased towards the bytes the decoders care about: zeros, escapes, lead and trail bytes,
// marks, UTF-8 prefixes.
std::string RandomBlock(Random& rng, size_t maxSize) {
    static const std::string special[] = {std::string(1, '\0'),
                                          "\x1B$B",
                                          "\x1B(I",
                                          "\x1B(B",
                                          "\x1B$(D",
                                          "\x0E",
                                          "\x0F",
                                          "\x8E",
                                          "\x8F",
                                          "\xEF\xBB\xBF",
                                          "\xFF\xFE",
                                          "\xFE\xFF",
                                          "\xE3\x81",
                                          "\xF0\x9F",
                                          "\x82",
                                          "\xA0",
                                          "\xFD",
                                          "\r\n",
                                          "+",
                                          "-"};
    std::string block;
    const size_t size = rng.Below(static_cast<uint32_t>(maxSize + 1));
    const uint32_t mode = rng.Below(4);
    while (block.size() < size) {
        const uint32_t pick = rng.Below(10);
        if (pick == 0) {
            block += special[rng.Below(std::size(special))];
        } else if (mode == 0) {
            block += static_cast<char>(rng.Below(256));
        } else if (mode == 1) {
            block += static_cast<char>(0x80 + rng.Below(128));
        } else if (mode == 2) {
            block += static_cast<char>(0x21 + rng.Below(0x5E));
        } else {
            block += static_cast<char>(rng.Below(4) == 0 ? 0 : rng.Below(256));
        }
    }
    block.resize(size);
    return block;
}

void CheckDump(const std::string& block) {
    const std::wstring dump = HexDumpText(U(block), block.size());
    const size_t lines = (block.size() + 15) / 16;
    // One CR per line, whatever the bytes are.
    size_t crs = 0;
    for (wchar_t c : dump) crs += c == L'\r';
    ASSERT_EQ(crs, lines);
    ASSERT_LE(dump.size(), lines * 68);
}

TEST(BadInput, RandomBlocksThroughDetectionAndDecoding) {
    Random rng(0xC0FFEE);
    const Encoding codes[] = {Encoding::Detect,         Encoding::Ansi,       Encoding::Utf16LeBom,
                              Encoding::Utf16Le,        Encoding::Utf16BeBom, Encoding::Utf16Be,
                              Encoding::Utf8Bom,        Encoding::Utf8,       Encoding::Utf7,
                              Encoding::Iso2022Jp,      Encoding::EucJp,      Encoding::HexDump,
                              static_cast<Encoding>(77)};
    for (int i = 0; i < 3000; ++i) {
        const std::string block = RandomBlock(rng, i % 10 == 0 ? 4096 : 300);
        const Encoding detected = DetectCharCode(U(block), std::min<size_t>(block.size(), 1024));
        ASSERT_LE(detected, Encoding::HexDump);
        const uint32_t page = DetectCodePageOwn(U(block), block.size());
        ASSERT_NE(page, 0u);
        GuessCharCodeByBytes(U(block), block.size());
        for (Encoding code : codes) {
            const std::wstring text = BytesToText(U(block), 0, block.size(), code);
            ASSERT_EQ(text.find(L'\0'), std::wstring::npos);
            if (code != Encoding::HexDump) {
                ASSERT_LE(text.size(), block.size());
            }
        }
        Encoding code = Encoding::Detect;
        const std::wstring text = FileBytesToText(U(block), block.size(), code);
        ASSERT_LE(code, Encoding::HexDump);
        if (code != Encoding::HexDump) {
            ASSERT_LE(text.size(), block.size());
        }
        if (i % 20 == 0) CheckDump(block);
    }
}

TEST(BadInput, OwnJapaneseDecodersOnRandomAndTruncatedInput) {
    const bool previous = ForceOwnJapaneseConverters(true);
    Random rng(42);
    for (int i = 0; i < 2000; ++i) {
        const std::string block = RandomBlock(rng, 200);
        for (uint32_t page : {50220u, 20932u}) {
            const std::wstring text = DecodeCodePage(page, block.data(), block.size());
            ASSERT_LE(text.size(), block.size() + 1);
        }
    }
    // Every prefix of valid text decodes without failure and without losing the complete part.
    const std::wstring sample = L"設定 ｶﾅ ABC 日本語\r\n髙";
    for (uint32_t page : {50220u, 20932u}) {
        std::string bytes;
        ASSERT_TRUE(EncodeCodePage(page, 0, sample, bytes));
        for (size_t cut = 0; cut <= bytes.size(); ++cut) {
            const std::wstring text = DecodeCodePage(page, bytes.data(), cut);
            ASSERT_LE(text.size(), cut + 1);
        }
    }
    ForceOwnJapaneseConverters(previous);
}

TEST(BadInput, TruncatedValidText) {
    const std::wstring sample = L"ひらがな カタカナ 漢字 ASCII ｶﾅ 😀";
    const Encoding codes[] = {Encoding::Ansi,    Encoding::Utf16LeBom, Encoding::Utf16BeBom,
                              Encoding::Utf8Bom, Encoding::Utf7,       Encoding::Iso2022Jp,
                              Encoding::EucJp};
    for (Encoding code : codes) {
        std::string bytes;
        const uint32_t page = code == Encoding::Ansi        ? CP_ACP
                              : code == Encoding::Utf8Bom   ? CP_UTF8
                              : code == Encoding::Utf7      ? CP_UTF7
                              : code == Encoding::Iso2022Jp ? 50220
                                                            : 20932;
        if (code == Encoding::Utf16LeBom || code == Encoding::Utf16BeBom) {
            const std::wstring marked = L"\uFEFF" + sample;
            bytes.assign(reinterpret_cast<const char*>(marked.data()), marked.size() * 2);
            if (code == Encoding::Utf16BeBom) {
                for (size_t k = 0; k + 1 < bytes.size(); k += 2) std::swap(bytes[k], bytes[k + 1]);
            }
        } else {
            ASSERT_TRUE(EncodeCodePage(page, 0, sample, bytes));
        }
        for (size_t cut = 0; cut <= bytes.size(); ++cut) {
            Encoding read = Encoding::Detect;
            const std::wstring text = FileBytesToText(U(bytes), cut, read);
            if (read != Encoding::HexDump) {
                ASSERT_LE(text.size(), cut);
            }
        }
    }
}

TEST(BadInput, RandomFilesThroughReadTextFile) {
    storage_test::TempFolder dir;
    Random rng(7);
    for (int i = 0; i < 150; ++i) {
        const std::string block = RandomBlock(rng, 5000);
        const std::wstring file = dir.File(L"random.bin");
        storage_test::WriteBytes(file, block);
        Encoding code = static_cast<Encoding>(rng.Below(14));
        const std::wstring text = ReadTextFile(file, code);
        ASSERT_LE(code, Encoding::HexDump);
        if (code != Encoding::HexDump) {
            ASSERT_LE(text.size(), block.size());
        }
    }
}

}  // namespace
