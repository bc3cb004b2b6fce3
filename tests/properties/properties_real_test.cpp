// The properties of real windows: the fixture's windows in another process (a class of known
// styles and extra bytes, string and atom properties, a button, an edit, a list view, a hung
// window, a window destroyed in the middle of the read) and windows of this process, whose
// window procedure can be named.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>

#include "capture/properties/process_reader.h"
#include "capture/properties/window_properties.h"
#include "tests/support/test_windows.h"

namespace {

using capture::FindProperty;
using capture::PropertyList;
using capture::ReadWindowProperties;

std::wstring Value(const PropertyList& list, std::wstring_view section, std::wstring_view name) {
    const std::wstring* value = FindProperty(list, section, name);
    return value ? *value : L"<missing " + std::wstring(name) + L">";
}

bool Contains(const std::wstring& text, std::wstring_view part) {
    return text.find(part) != std::wstring::npos;
}

MATCHER_P(HasText, part, "") {
    return Contains(arg, part);
}

class FixtureProperties : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        fixture_ = new testing_support::ChildProcess(
            L"\"" + testing_support::BuiltProgramPath(L"fixture\\kelvo_fixture.exe") +
            L"\" --properties");
        top_ = testing_support::WaitForWindow(L"KelvoPropsFixture", L"Fixture Properties", 10000);
        hungTop_ =
            testing_support::WaitForWindow(L"KelvoPropsFixture", L"Fixture Properties Hung", 10000);
    }
    static void TearDownTestSuite() {
        delete fixture_;
        fixture_ = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(top_, nullptr);
        ASSERT_NE(hungTop_, nullptr);
    }

    static testing_support::ChildProcess* fixture_;
    static HWND top_;
    static HWND hungTop_;
};

testing_support::ChildProcess* FixtureProperties::fixture_ = nullptr;
HWND FixtureProperties::top_ = nullptr;
HWND FixtureProperties::hungTop_ = nullptr;

TEST_F(FixtureProperties, ClassProcessPropertiesAndScrollBarOfTheTopWindow) {
    const PropertyList list = ReadWindowProperties(top_);
    const std::vector<std::wstring> expectedSections{
        L"Window", L"Styles",     L"Class",      L"Process and thread",
        L"DPI",    L"Properties", L"Scroll bars"};
    std::vector<std::wstring> sections;
    for (const auto& section : list) sections.push_back(section.name);
    EXPECT_EQ(sections, expectedSections);

    EXPECT_EQ(Value(list, L"Window", L"Class name"), L"KelvoPropsFixture");
    EXPECT_EQ(Value(list, L"Window", L"Text"), L"Fixture Properties");
    EXPECT_EQ(Value(list, L"Window", L"Window rectangle"), L"20, 120, 440, 440 (420 × 320)");
    EXPECT_EQ(Value(list, L"Window", L"Visible"), L"True");
    EXPECT_EQ(Value(list, L"Window", L"Owner"), L"なし");
    EXPECT_EQ(Value(list, L"Styles", L"GWL_STYLE"),
              L"0x94A00000 (WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER | WS_VSCROLL)");
    EXPECT_EQ(Value(list, L"Class", L"Class style"),
              L"0x0000000B (CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS)");
    EXPECT_EQ(Value(list, L"Class", L"cbClsExtra"), L"16");
    EXPECT_EQ(Value(list, L"Class", L"cbWndExtra"), L"24");
    EXPECT_THAT(Value(list, L"Class", L"Instance module"), HasText(L"kelvo_fixture.exe"));
    EXPECT_EQ(Value(list, L"Process and thread", L"Process ID"), std::to_wstring(fixture_->Id()));
    DWORD pid = 0;
    const DWORD tid = GetWindowThreadProcessId(top_, &pid);
    EXPECT_EQ(Value(list, L"Process and thread", L"Thread ID"), std::to_wstring(tid));
    EXPECT_THAT(Value(list, L"Process and thread", L"Executable"), HasText(L"\\kelvo_fixture.exe"));
    EXPECT_EQ(Value(list, L"Process and thread", L"Bitness"), L"64 ビット");
    EXPECT_EQ(Value(list, L"Process and thread", L"Hung"), L"False");
    EXPECT_EQ(Value(list, L"Properties", L"KelvoString"), L"0x00001234");
    const ATOM atom = GlobalFindAtomW(L"KelvoAtomProp");
    ASSERT_NE(atom, 0);
    wchar_t atomLine[64];
    swprintf(atomLine, 64, L"#0x%04X KelvoAtomProp", atom);
    // Windows names an atom property by its atom, Wine by the atom's name.
    const std::wstring* atomValue = FindProperty(list, L"Properties", atomLine);
    if (!atomValue) atomValue = FindProperty(list, L"Properties", L"KelvoAtomProp");
    ASSERT_NE(atomValue, nullptr) << testing::PrintToString(capture::PropertiesText(list));
    EXPECT_EQ(*atomValue, L"0x00005678");
    EXPECT_EQ(Value(list, L"Scroll bars", L"Horizontal"), L"なし");
    const std::wstring vertical = Value(list, L"Scroll bars", L"Vertical");
    EXPECT_TRUE(vertical == L"範囲 0–200, ページ 20, 位置 30" ||
                Contains(vertical, L"取得できません"))
        << testing::PrintToString(vertical);
}

TEST_F(FixtureProperties, ButtonEditAndListViewDecodeTheirOwnStyles) {
    const PropertyList button = ReadWindowProperties(GetDlgItem(top_, 201));
    EXPECT_EQ(Value(button, L"Window", L"Real class"), L"Button");
    EXPECT_EQ(Value(button, L"Window", L"Control ID"), L"201 (0xC9)");
    EXPECT_EQ(Value(button, L"Window", L"Text"), L"Radio");
    EXPECT_EQ(Value(button, L"Styles", L"GWL_STYLE"),
              L"0x50010009 (WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON)");
    EXPECT_THAT(Value(button, L"Window", L"Parent"), HasText(L" KelvoPropsFixture"));

    const PropertyList edit = ReadWindowProperties(GetDlgItem(top_, 202));
    const std::wstring editStyle = Value(edit, L"Styles", L"GWL_STYLE");
    EXPECT_THAT(editStyle, HasText(L"ES_MULTILINE"));
    EXPECT_THAT(editStyle, HasText(L"WS_VSCROLL"));
    EXPECT_THAT(editStyle, HasText(L"ES_AUTOVSCROLL"));
    EXPECT_EQ(Value(edit, L"Window", L"Text"), L"line 1↵line 2");
    EXPECT_EQ(FindProperty(edit, L"Styles", L"LVS_EX"), nullptr);

    const PropertyList list = ReadWindowProperties(GetDlgItem(top_, 203));
    EXPECT_EQ(Value(list, L"Window", L"Real class"), L"SysListView32");
    EXPECT_THAT(Value(list, L"Styles", L"GWL_STYLE"), HasText(L"LVS_REPORT | LVS_SINGLESEL"));
    EXPECT_EQ(Value(list, L"Styles", L"LVS_EX"),
              L"0x00000021 (LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT)");
}

TEST_F(FixtureProperties, HungWindowAnswersNotRespondingWithinTheBound) {
    HWND hungList = GetDlgItem(hungTop_, 301);
    ASSERT_NE(hungList, nullptr);
    const DWORD start = GetTickCount();
    const PropertyList list = ReadWindowProperties(hungList);
    const DWORD elapsed = GetTickCount() - start;
    EXPECT_EQ(Value(list, L"Styles", L"LVS_EX"), L"応答なし");
    EXPECT_THAT(Value(list, L"Styles", L"GWL_STYLE"), HasText(L"LVS_REPORT"));
    EXPECT_EQ(Value(list, L"Window", L"Real class"), L"SysListView32");
    EXPECT_EQ(Value(list, L"Window", L"Text"), L"応答なし");
    EXPECT_LT(elapsed, 2000u) << "two bounded messages of 500 ms, the rest needs no answer";
}

TEST_F(FixtureProperties, WindowDestroyedMidReadSaysSoAndKeepsWhatWasRead) {
    HWND doomed = GetDlgItem(top_, 204);
    ASSERT_NE(doomed, nullptr);
    capture::PropertyReadOptions options;
    options.beforeSection = [&](std::wstring_view section) {
        if (section != L"Class") return;
        DWORD_PTR result = 0;
        SendMessageTimeoutW(top_, WM_APP + 2, reinterpret_cast<WPARAM>(doomed), 0, SMTO_ABORTIFHUNG,
                            5000, &result);
    };
    const PropertyList list = ReadWindowProperties(doomed, options);
    ASSERT_FALSE(IsWindow(doomed)) << "the fixture destroyed it";
    EXPECT_EQ(Value(list, L"Window", L"Real class"), L"Static");
    EXPECT_EQ(Value(list, L"Window", L"Text"), L"Doomed");
    EXPECT_THAT(Value(list, L"Styles", L"GWL_STYLE"), HasText(L"SS_LEFT"));
    for (const wchar_t* name : {L"Atom", L"Class style", L"cbClsExtra", L"Window procedure"})
        EXPECT_EQ(Value(list, L"Class", name), L"ウィンドウがありません") << name;
    // Read before the window went: the owner of the handle stays right.
    EXPECT_EQ(Value(list, L"Process and thread", L"Process ID"), std::to_wstring(fixture_->Id()));
    EXPECT_EQ(Value(list, L"Process and thread", L"Hung"), L"ウィンドウがありません");
    EXPECT_EQ(Value(list, L"DPI", L"DPI"), L"ウィンドウがありません");
    EXPECT_EQ(Value(list, L"Properties", L"Entries"), L"ウィンドウがありません");
    for (const auto& section : list) {
        for (const auto& line : section.lines)
            EXPECT_FALSE(line.value.empty()) << testing::PrintToString(line.name);
    }
}

// A window of this process: its window procedure is named by module and offset, and marked
// once it is subclassed.
LRESULT CALLBACK OwnProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}
LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

TEST(OwnWindowProperties, WindowProcedureByModuleAndOffsetMarkedWhenSubclassed) {
    WNDCLASSEXW wc{sizeof wc};
    wc.lpfnWndProc = OwnProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KelvoPropsOwn";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    common::UniqueWindow window(CreateWindowExW(0, L"KelvoPropsOwn", L"own", WS_POPUP, 0, 0, 10, 10,
                                                nullptr, nullptr, wc.hInstance, nullptr));
    ASSERT_TRUE(window);
    const auto base = reinterpret_cast<uintptr_t>(GetModuleHandleW(nullptr));
    wchar_t expected[64];
    swprintf(expected, 64, L"test_properties_real.exe+0x%llX",
             static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&OwnProc) - base));

    PropertyList list = ReadWindowProperties(window.get());
    EXPECT_THAT(Value(list, L"Class", L"Window procedure"), HasText(expected));
    EXPECT_THAT(Value(list, L"Class", L"Class procedure"), HasText(expected));
    EXPECT_FALSE(Contains(Value(list, L"Class", L"Window procedure"), L"サブクラス化"));

    SetWindowLongPtrW(window.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc));
    list = ReadWindowProperties(window.get());
    EXPECT_THAT(Value(list, L"Class", L"Window procedure"), HasText(L"(サブクラス化)"));
    EXPECT_THAT(Value(list, L"Class", L"Class procedure"), HasText(expected));
}

// A window procedure in generated code, as frameworks subclass through thunks: outside every
// module, it shows as its bare address. Reading the properties again and again (the properties
// window does so up to ten times a second) lists the process's modules once, not per read; an
// address in a module loaded after that listing is named at once, and once the miss is older
// than its hold the thunk's address is listed for again.
TEST(OwnWindowProperties, AProcedureOutsideEveryModuleIsNotListedForOnEveryRead) {
    // mov rax, SubclassProc; jmp rax
    unsigned char code[12] = {0x48, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xE0};
    const auto procedure = reinterpret_cast<uint64_t>(&SubclassProc);
    std::memcpy(code + 2, &procedure, sizeof procedure);
    void* const thunk =
        VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE);
    ASSERT_NE(thunk, nullptr) << GetLastError();
    std::memcpy(thunk, code, sizeof code);
    FlushInstructionCache(GetCurrentProcess(), thunk, sizeof code);
    common::UniqueWindow window(CreateWindowExW(0, L"STATIC", L"thunk", WS_POPUP, 0, 0, 10, 10,
                                                nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(window);
    SetWindowLongPtrW(window.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(thunk));
    wchar_t text[16] = {};
    ASSERT_EQ(SendMessageW(window.get(), WM_GETTEXT, 16, reinterpret_cast<LPARAM>(text)), 5)
        << "the window does not answer through its thunk";

    const std::wstring address = capture::HexAddress(reinterpret_cast<uint64_t>(thunk));
    const uint64_t before = capture::ModuleListings();
    for (int read = 0; read < 10; ++read) {
        const PropertyList list = ReadWindowProperties(window.get());
        EXPECT_EQ(Value(list, L"Class", L"Window procedure"),
                  address + L" " + address + L" (サブクラス化)");
    }
    EXPECT_EQ(capture::ModuleListings() - before, 1u) << "the modules were listed per read";

    HMODULE loaded = nullptr;
    for (const wchar_t* name : {L"msimg32.dll", L"mpr.dll", L"wintrust.dll", L"winmm.dll"}) {
        if (GetModuleHandleW(name)) continue;
        loaded = LoadLibraryW(name);
        if (loaded) break;
    }
    ASSERT_NE(loaded, nullptr) << "no module left to load";
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(loaded, path, MAX_PATH);
    const std::wstring file = wcsrchr(path, L'\\') ? wcsrchr(path, L'\\') + 1 : path;
    capture::ProcessReader reader(GetCurrentProcessId());
    EXPECT_EQ(reader.ModuleAndOffset(reinterpret_cast<uint64_t>(loaded) + 0x10), file + L"+0x10");
    FreeLibrary(loaded);

    Sleep(static_cast<DWORD>(capture::kModuleMissHoldMs) + 100);
    const uint64_t held = capture::ModuleListings();
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(Value(ReadWindowProperties(window.get()), L"Class", L"Window procedure"),
                  address + L" " + address + L" (サブクラス化)");
    }
    EXPECT_EQ(capture::ModuleListings() - held, 1u) << "a miss is held longer than its time";
    SetWindowLongPtrW(window.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc));
    window.reset();
    VirtualFree(thunk, 0, MEM_RELEASE);
}

TEST(OwnWindowProperties, HandleThatIsNoWindow) {
    common::UniqueWindow window(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr,
                                                nullptr, nullptr, nullptr));
    const HWND gone = window.get();
    window.reset();
    const PropertyList list = ReadWindowProperties(gone);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(Value(list, L"Window", L"State"), L"ウィンドウがありません");
}

}  // namespace
