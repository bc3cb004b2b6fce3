// Reading and writing whole text files against real files in a temporary folder. Shift-JIS
// expectations assume the ANSI code page 932 (tools/wine-run sets LC_ALL=ja_JP.UTF-8).
#include <windows.h>

#include <gtest/gtest.h>

#include <string_view>
#include <thread>

#include "common/handles.h"
#include "storage/program_hooks.h"
#include "storage/text_file.h"
#include "storage/wstrings.h"
#include "tests/storage/test_support.h"

using namespace storage;
using storage_test::Narrow;
using storage_test::ReadBytes;
using storage_test::TempFolder;
using storage_test::WriteBytes;

namespace {

std::wstring Read(const std::wstring& file, Encoding& code) {
    return ReadTextFile(file, code);
}

TEST(ReadTextFile, MarksAndExplicitCodes) {
    TempFolder dir;
    const struct {
        std::string bytes;
        Encoding entry;
        std::wstring text;
        Encoding used;
        const char* what;
    } cases[] = {
        {"\xEF\xBB\xBF", Encoding::Detect, L"", Encoding::Utf8Bom, "the UTF-8 mark alone"},
        {"\xFF\xFE", Encoding::Detect, L"", Encoding::Utf16LeBom, "the UTF-16LE mark alone"},
        {"\xFE\xFF", Encoding::Detect, L"", Encoding::Utf16BeBom, "the UTF-16BE mark alone"},
        {"\xEF\xBB\xBF"
         "abc",
         Encoding::Utf8,
         L"\uFEFF"
         L"abc",
         Encoding::Utf8, "an explicit code keeps the mark"},
        {std::string("\xFF\xFE"
                     "a\0",
                     4),
         Encoding::Utf16Le,
         L"\uFEFF"
         L"a",
         Encoding::Utf16Le, "explicit UTF-16LE keeps the mark"},
        {"abc\r\n", Encoding::Detect, L"abc\r\n", Encoding::Ansi, "ASCII"},
        {"abc", static_cast<Encoding>(200), L"abc", Encoding::Ansi, "a code above 11 detects"},
        {"\x82\xA0\x82\xA2", Encoding::Detect, L"あい", Encoding::Ansi, "Shift-JIS"},
        {std::string("ab\0cd", 5), Encoding::Ansi, L"ab", Encoding::Ansi,
         "the text ends at a zero byte"},
        {std::string("a\0b\0c", 5), Encoding::Utf16Le, L"abc", Encoding::Utf16Le,
         "an odd last byte pairs with the terminating zero"},
        {std::string("\xFE\xFF\0a\0b", 6), Encoding::Detect, L"ab", Encoding::Utf16BeBom,
         "UTF-16BE with mark"},
        {"\x01\x02\xFF", Encoding::Detect,
         L"01 02 ff" + std::wstring(42, L' ') + L"\t..." + std::wstring(13, L' ') + L"\r",
         Encoding::HexDump, "binary becomes a dump"},
    };
    for (const auto& c : cases) {
        const std::wstring file = dir.File(L"case.txt");
        WriteBytes(file, c.bytes);
        Encoding code = c.entry;
        EXPECT_EQ(Read(file, code), c.text) << c.what;
        EXPECT_EQ(code, c.used) << c.what;
    }
}

TEST(ReadTextFile, EmptyFileKeepsTheCode) {
    TempFolder dir;
    WriteBytes(dir.File(L"empty.txt"), "");
    Encoding code = Encoding::EucJp;
    EXPECT_EQ(Read(dir.File(L"empty.txt"), code), L"");
    EXPECT_EQ(code, Encoding::EucJp);
}

TEST(ReadTextFile, OnlyTheFirst1024BytesDecide) {
    TempFolder dir;
    // ASCII up to the limit, then EUC-JP: the file is taken as ANSI and decoded whole as ANSI.
    const std::string eucTail = "\xC6\xFC\xCB\xDC";  // 日本 in EUC-JP
    const std::string bytes = std::string(1024, 'a') + eucTail;
    WriteBytes(dir.File(L"late.txt"), bytes);
    Encoding code = Encoding::Detect;
    const std::wstring text = Read(dir.File(L"late.txt"), code);
    EXPECT_EQ(code, Encoding::Ansi);
    EXPECT_EQ(text, DecodeCodePage(CP_ACP, bytes.data(), bytes.size()));
    // Four bytes less of ASCII put the EUC-JP characters into the window: the whole file is
    // then EUC-JP.
    const std::string earlier = std::string(1020, 'a') + eucTail;
    WriteBytes(dir.File(L"early.txt"), earlier);
    code = Encoding::Detect;
    EXPECT_EQ(Read(dir.File(L"early.txt"), code), std::wstring(1020, L'a') + L"日本");
    EXPECT_EQ(code, Encoding::EucJp);
}

// A pure ASCII window says nothing about the rest: a file that is valid UTF-8 with non-ASCII
// characters further on is read as UTF-8, so that a save does not garble those characters.
TEST(ReadTextFile, AnAsciiWindowLetsTheWholeFileShowUtf8) {
    TempFolder dir;
    const std::string ascii(1024, 'a');
    const std::string utf8 = "\xE6\x96\x87\xE6\x9B\xB8";  // 文書
    const struct {
        std::string bytes;
        Encoding code;
        const char* what;
    } cases[] = {
        {ascii + utf8, Encoding::Utf8, "UTF-8 right after the window"},
        {ascii + std::string(5000, 'b') + utf8 + "\r\nend", Encoding::Utf8, "UTF-8 far behind"},
        {ascii + "\x95\xB6\x8F\x91", Encoding::Ansi, "Shift-JIS after the window"},
        {ascii + utf8 + "\x95\xB6", Encoding::Ansi, "UTF-8, then a byte that UTF-8 has not"},
        {ascii + utf8 + "\xE6\x96", Encoding::Ansi, "a UTF-8 sequence cut by the end of the file"},
        {ascii + std::string("\0", 1) + utf8, Encoding::Ansi,
         "UTF-8 only after the zero byte that ends"},
        {"\x95\xB6" + std::string(1022, 'a') + utf8, Encoding::Ansi, "a window that is not ASCII"},
        {ascii + "\x1B$BJ8=q\x1B(B", Encoding::Ansi, "7-bit ISO-2022-JP after the window"},
    };
    for (const auto& c : cases) {
        const std::wstring file = dir.File(L"tail.txt");
        WriteBytes(file, c.bytes);
        Encoding code = Encoding::Detect;
        const std::wstring text = Read(file, code);
        EXPECT_EQ(int(code), int(c.code)) << c.what;
        const uint32_t codePage = c.code == Encoding::Utf8 ? CP_UTF8 : CP_ACP;
        const std::string decoded = c.bytes.substr(0, c.bytes.find('\0'));
        // Compared whole but not printed: the texts are long.
        EXPECT_TRUE(text == DecodeCodePage(codePage, decoded.data(), decoded.size())) << c.what;
    }
}

TEST(ReadTextFile, ByteCountLimitsTheRead) {
    TempFolder dir;
    WriteBytes(dir.File(L"f.txt"), "abcdef");
    Encoding code = Encoding::Detect;
    EXPECT_EQ(ReadTextFile(dir.File(L"f.txt"), code, 3), L"abc");
    code = Encoding::Detect;
    EXPECT_EQ(ReadTextFile(dir.File(L"f.txt"), code, 0), L"");
    code = Encoding::Detect;
    // A count beyond the file is no problem; the allocation follows the file.
    EXPECT_EQ(ReadTextFile(dir.File(L"f.txt"), code, kMaxTextFileBytes), L"abcdef");
}

// A file that is not there is no file: it gives the empty text at once, without the retries
// that a file held by another program gets, and reports "no file" to the settings.
TEST(ReadTextFile, MissingFileGivesEmptyTextAtOnce) {
    TempFolder dir;
    Encoding code = Encoding::EucJp;
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(ReadTextFile(dir.File(L"missing.txt"), code, 100), L"");
    EXPECT_LT(GetTickCount64() - start, 200u) << "waited for a file that is not there";
    EXPECT_EQ(code, Encoding::EucJp);
    ReadStatus status = ReadStatus::Whole;
    EXPECT_EQ(ReadWholeTextFile(dir.File(L"missing.txt"), code, status), L"");
    EXPECT_EQ(status, ReadStatus::NoFile);
}

// The file, written with the bytes, held open without sharing as another program would hold it.
common::UniqueFile HeldFile(const std::wstring& file, std::string_view bytes) {
    WriteBytes(file, bytes);
    common::UniqueFile lock(CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_TRUE(lock);
    return lock;
}

TEST(ReadTextFile, RetriesUntilTheFileIsFree) {
    TempFolder dir;
    const std::wstring file = dir.File(L"locked.txt");
    common::UniqueFile lock = HeldFile(file, "free at last");
    std::thread release([&lock] {
        Sleep(100);  // freed before the second attempt, well before the fourth
        lock.reset();
    });
    std::wstring text;
    storage_test::NoticeCapture notices;
    {
        storage_test::IdleCount idle;
        Encoding code = Encoding::Detect;
        text = Read(file, code);
        EXPECT_GE(idle.calls, 1);  // between the attempts
    }
    release.join();
    EXPECT_EQ(text, L"free at last");
    EXPECT_TRUE(notices.notices.empty());
}

// A file held by another program through every attempt gives the empty text and one notice (the
// program beeps), with the idle handler run between the four attempts.
TEST(ReadTextFile, HeldForGoodGivesOneNotice) {
    TempFolder dir;
    const std::wstring file = dir.File(L"held.txt");
    const common::UniqueFile lock = HeldFile(file, "never free");
    for (const bool whole : {false, true}) {
        storage_test::IdleCount idle;
        storage_test::NoticeCapture notices;
        Encoding code = Encoding::Detect;
        EXPECT_EQ(whole ? Read(file, code) : ReadTextFile(file, code, 100), L"") << whole;
        EXPECT_EQ(idle.calls, 3) << whole;
        EXPECT_EQ(notices.notices, std::vector<Notice>{Notice::ReadFailed}) << whole;
    }
}

TEST(ReadTextFile, RefusesFilesBeyondTheSignedSizeLimit) {
    TempFolder dir;
    const std::wstring file = dir.File(L"huge.bin");
    {
        common::UniqueFile h(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(h);
        // 4 GiB + 16 bytes, sparse: its low 32 bits alone would read as 16 bytes.
        LARGE_INTEGER size{};
        size.QuadPart = (int64_t{1} << 32) + 16;
        ASSERT_TRUE(SetFilePointerEx(h.get(), size, nullptr, FILE_BEGIN));
        if (!SetEndOfFile(h.get())) GTEST_SKIP() << "the file system cannot hold the file";
    }
    EXPECT_EQ(GetFileSizeByName(file), (int64_t{1} << 32) + 16);
    storage_test::NoticeCapture notices;
    Encoding code = Encoding::Detect;
    EXPECT_EQ(Read(file, code), L"");
    EXPECT_EQ(code, Encoding::Detect);
    code = Encoding::Detect;
    EXPECT_EQ(ReadTextFile(file, code, kMaxTextFileBytes + 1), L"");
    EXPECT_EQ(notices.notices, (std::vector<Notice>{Notice::ReadFailed, Notice::ReadFailed}));
}

// The dump of a binary file takes 68 characters for every 16 bytes, and the platform converts at
// most INT32_MAX characters at once: a larger binary file is refused as a failed read (empty text,
// the code as it was, a notice that the program beeps for) instead of giving an empty text that
// claims to be its dump.
TEST(ReadTextFile, RefusesABinaryFileWhoseDumpWouldNotFit) {
    static_assert(HexDumpLength(kMaxHexDumpBytes) <= INT32_MAX);
    static_assert(HexDumpLength(kMaxHexDumpBytes + 1) > INT32_MAX);
    const std::string seventeen(17, '\x01');
    EXPECT_EQ(HexDumpText(reinterpret_cast<const uint8_t*>(seventeen.data()), 17).size(),
              HexDumpLength(17));

    TempFolder dir;
    const std::wstring file = dir.File(L"big.bin");
    {
        common::UniqueFile h(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(h);
        // Bytes that only binary data has, then zeros up to one byte beyond the limit (sparse).
        DWORD put = 0;
        ASSERT_TRUE(WriteFile(h.get(), "\x01\x02\xFF\xFE", 4, &put, nullptr));
        LARGE_INTEGER size{};
        size.QuadPart = static_cast<int64_t>(kMaxHexDumpBytes) + 1;
        ASSERT_TRUE(SetFilePointerEx(h.get(), size, nullptr, FILE_BEGIN));
        if (!SetEndOfFile(h.get())) GTEST_SKIP() << "the file system cannot hold the file";
    }
    for (Encoding entry : {Encoding::Detect, Encoding::HexDump}) {
        storage_test::NoticeCapture notices;
        Encoding code = entry;
        EXPECT_EQ(Read(file, code), L"") << int(entry);
        EXPECT_EQ(int(code), int(entry));
        EXPECT_EQ(notices.notices, std::vector<Notice>{Notice::ReadFailed}) << int(entry);
    }
}

TEST(GetFileSizeByName, SkipsFoldersAndAnswersZeroForNothing) {
    TempFolder dir;
    CreateDirectoryW(dir.File(L"a_folder").c_str(), nullptr);
    WriteBytes(dir.File(L"a_file.txt"), "12345");
    EXPECT_EQ(GetFileSizeByName(dir.File(L"a_file.txt")), 5);
    EXPECT_EQ(GetFileSizeByName(dir.File(L"a_*")), 5);
    EXPECT_EQ(GetFileSizeByName(dir.File(L"a_folder")), 0);
    EXPECT_EQ(GetFileSizeByName(dir.File(L"none")), 0);
}

TEST(WriteTextFile, BytesOfEveryCode) {
    TempFolder dir;
    const struct {
        std::wstring text;
        Encoding code;
        std::string bytes;
        const char* what;
    } cases[] = {
        {L"abcあ", Encoding::Detect, "abc\x82\xA0", "cdAuto without loss: ANSI, no mark"},
        {L"a\U0001F600", Encoding::Detect,
         "\xEF\xBB\xBF"
         "a\xF0\x9F\x98\x80",
         "cdAuto with loss: UTF-8"},
        {L"\uFEFF"
         L"a",
         Encoding::Utf16LeBom,
         std::string("\xFF\xFE"
                     "a\0",
                     4),
         "one mark only"},
        {L"a", Encoding::Utf16Le, std::string("a\0", 2), "UTF-16LE"},
        {L"a", Encoding::Utf16BeBom, std::string("\xFE\xFF\0a", 4), "UTF-16BE with mark"},
        {L"\uFEFF"
         L"a",
         Encoding::Utf16Be, std::string("\0a", 2), "UTF-16BE drops U+FEFF"},
        {L"\uFEFF"
         L"a",
         Encoding::Utf8Bom,
         "\xEF\xBB\xBF"
         "a",
         "UTF-8 writes the mark once"},
        {L"\uFEFF"
         L"abc",
         Encoding::Utf8, "abc", "UTF-8N drops U+FEFF"},
        {L"あ", Encoding::Utf7, "+MEI-", "UTF-7"},
        {L"日本", Encoding::Iso2022Jp, "\x1B$BF|K\\\x1B(B", "ISO-2022-JP"},
        {L"日本ｱ", Encoding::EucJp, "\xC6\xFC\xCB\xDC\x8E\xB1", "EUC-JP"},
        {L"あ", Encoding::HexDump, "\x82\xA0", "a dump is written as ANSI"},
        {L"あ", static_cast<Encoding>(99), "\x82\xA0", "unknown codes write ANSI"},
        {L"", Encoding::Utf8Bom, "\xEF\xBB\xBF", "an empty text with mark"},
        {L"", Encoding::Detect, "", "an empty text"},
    };
    for (const auto& c : cases) {
        const std::wstring file = dir.File(L"out.txt");
        ASSERT_TRUE(WriteTextFile(file, c.text, c.code)) << c.what;
        EXPECT_EQ(ReadBytes(file), c.bytes) << c.what;
    }
    EXPECT_EQ(dir.Entries(), std::vector<std::wstring>{L"out.txt"}) << "no temporary file left";
}

TEST(WriteTextFile, FailuresLeaveTheOldFileIntact) {
    TempFolder dir;
    EXPECT_FALSE(WriteTextFile(dir.File(L"no_such_folder\\x.txt"), L"x", Encoding::Detect));
    EXPECT_FALSE(WriteTextFile(L"", L"x", Encoding::Detect));
    CreateDirectoryW(dir.File(L"folder").c_str(), nullptr);
    EXPECT_FALSE(WriteTextFile(dir.File(L"folder"), L"x", Encoding::Detect));

    const std::wstring readOnly = dir.File(L"readonly.txt");
    WriteBytes(readOnly, "old contents");
    SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(WriteTextFile(readOnly, L"new", Encoding::Detect));
    EXPECT_EQ(ReadBytes(readOnly), "old contents");
    SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);

    // Only the two files and the folder: the temporary files are gone.
    auto entries = dir.Entries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::wstring>{L"folder", L"readonly.txt"}));
}

TEST(WriteTextFile, ReplacesALongerFileExactly) {
    TempFolder dir;
    const std::wstring file = dir.File(L"f.txt");
    WriteBytes(file, std::string(5000, 'x'));
    ASSERT_TRUE(WriteTextFile(file, L"short", Encoding::Utf8));
    EXPECT_EQ(ReadBytes(file), "short");
    // Hidden files stay hidden.
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(WriteTextFile(file, L"again", Encoding::Utf8));
    EXPECT_EQ(ReadBytes(file), "again");
    EXPECT_TRUE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

// ---- Round trips through the string list ----

std::wstring RandomLine(storage_test::Random& rng, bool unicode, bool halfWidthKana) {
    static const std::wstring kanji = L"日本語漢字東京大阪設定表示情報窓枠一覧";
    static const std::wstring symbols = L"、。「」ー・！？";
    static const std::wstring wide = L"éßΩЖ€한😀𝄞";
    std::wstring line;
    const uint32_t length = rng.Below(40);
    for (uint32_t i = 0; i < length; ++i) {
        switch (rng.Below(unicode ? 7 : 6)) {
            case 0:
            case 1:
                line += static_cast<wchar_t>(0x20 + rng.Below(0x5F));
                break;
            case 2:
                line += static_cast<wchar_t>(0x3041 + rng.Below(0x53));
                break;
            case 3:
                line += static_cast<wchar_t>(0x30A1 + rng.Below(0x56));
                break;
            case 4:
                line += kanji[rng.Below(static_cast<uint32_t>(kanji.size()))];
                break;
            case 5:
                if (halfWidthKana) {
                    line += static_cast<wchar_t>(0xFF71 + rng.Below(0x2D));
                } else {
                    line += symbols[rng.Below(static_cast<uint32_t>(symbols.size()))];
                }
                break;
            default: {
                // A whole character, surrogate pairs included.
                size_t at = rng.Below(static_cast<uint32_t>(wide.size()));
                if (at > 0 && IS_LOW_SURROGATE(wide[at])) --at;
                line += wide[at];
                if (IS_HIGH_SURROGATE(wide[at])) line += wide[at + 1];
            }
        }
    }
    // A leading U+FEFF is never written and a trailing blank would be fine, so no special cases.
    return line;
}

TEST(TextFileRoundTrip, EveryCodeAndNewLine) {
    TempFolder dir;
    storage_test::Random rng(20240611);
    const Encoding codes[] = {Encoding::Detect,    Encoding::Ansi,       Encoding::Utf16LeBom,
                              Encoding::Utf16Le,   Encoding::Utf16BeBom, Encoding::Utf16Be,
                              Encoding::Utf8Bom,   Encoding::Utf8,       Encoding::Utf7,
                              Encoding::Iso2022Jp, Encoding::EucJp};
    const LineBreak newLines[] = {LineBreak::CrLf, LineBreak::Cr, LineBreak::Lf};
    for (int round = 0; round < 12; ++round) {
        for (Encoding code : codes) {
            const bool unicode =
                code != Encoding::Ansi && code != Encoding::Iso2022Jp && code != Encoding::EucJp;
            // ISO-2022-JP writes half-width katakana full-width; the others keep them.
            const bool halfWidth =
                code != Encoding::Iso2022Jp && !(code == Encoding::Detect && round % 2);
            for (LineBreak newLine : newLines) {
                StringList list;
                const uint32_t lines = rng.Below(8);
                for (uint32_t i = 0; i < lines; ++i) list.Add(RandomLine(rng, unicode, halfWidth));
                const std::wstring file = dir.File(L"round.txt");
                ASSERT_TRUE(list.SaveToFile(file, code, newLine));
                // Codes with a mark are read by detection; the others with their own code.
                Encoding readCode = code;
                const std::string bytes = ReadBytes(file);
                if (code == Encoding::Utf8Bom || code == Encoding::Utf16LeBom ||
                    code == Encoding::Utf16BeBom) {
                    readCode = Encoding::Detect;
                } else if (code == Encoding::Detect) {
                    readCode =
                        bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? Encoding::Detect : Encoding::Ansi;
                }
                StringList back;
                back.LoadFromFile(file, readCode);
                ASSERT_EQ(back.Count(), list.Count())
                    << "code " << int(code) << " nl " << int(newLine);
                for (int i = 0; i < list.Count(); ++i) {
                    ASSERT_EQ(back.Get(i), list.Get(i))
                        << "code " << int(code) << " line " << i << ": " << Narrow(list.Get(i));
                }
                if (list.Count() > 0) {
                    EXPECT_EQ(back.NewLine(), newLine);
                }
            }
        }
    }
}

TEST(TextFileRoundTrip, DetectionFindsTheCodeWritten) {
    TempFolder dir;
    const std::wstring text =
        L"[設定]\r\nタイトル=ウィンドウ情報の一覧表示\r\n説明="
        L"ひらがなとカタカナと漢字の混じった文\r\n";
    const struct {
        Encoding written;
        Encoding detected;
    } cases[] = {
        {Encoding::Ansi, Encoding::Ansi},       {Encoding::Utf8Bom, Encoding::Utf8Bom},
        {Encoding::Utf8, Encoding::Utf8},       {Encoding::Utf16LeBom, Encoding::Utf16LeBom},
        {Encoding::Utf16Le, Encoding::Utf16Le}, {Encoding::Utf16BeBom, Encoding::Utf16BeBom},
        {Encoding::Utf16Be, Encoding::Utf16Be}, {Encoding::Iso2022Jp, Encoding::Iso2022Jp},
        {Encoding::EucJp, Encoding::EucJp}};
    for (const auto& c : cases) {
        const std::wstring file = dir.File(L"detect.txt");
        ASSERT_TRUE(WriteTextFile(file, text, c.written));
        Encoding code = Encoding::Detect;
        EXPECT_EQ(Read(file, code), text) << int(c.written);
        EXPECT_EQ(code, c.detected) << int(c.written);
    }
}

TEST(TextFileRoundTrip, OwnJapaneseConvertersThroughFiles) {
    TempFolder dir;
    const bool previous = ForceOwnJapaneseConverters(true);
    const std::wstring text = L"行1 日本語\r\n行2 ｶﾀｶﾅ 髙\r\n";
    for (Encoding code : {Encoding::Iso2022Jp, Encoding::EucJp}) {
        const std::wstring file = dir.File(L"own.txt");
        ASSERT_TRUE(WriteTextFile(file, text, code));
        Encoding read = Encoding::Detect;
        const std::wstring back = Read(file, read);
        EXPECT_EQ(read, code);
        EXPECT_EQ(back, code == Encoding::Iso2022Jp ? L"行1 日本語\r\n行2 カタカナ 髙\r\n" : text);
    }
    ForceOwnJapaneseConverters(previous);
}

}  // namespace
