// The engine's catalogue and its two-mode protocol, and the texts each test publishes.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "apitest/api_test.h"
#include "tests/apitest/api_test_util.h"
#include "tests/support/test_windows.h"

namespace {

using apitest_testing::HandleText;
using apitest_testing::InvalidHandleText;
using apitest_testing::Lines;
using apitest_testing::U8;
using testing_support::CreateTestWindow;

const std::vector<std::wstring> kCatalogue = {L"DwmGetWindowAttribute",
                                              L"GetAncestor",
                                              L"GetComboBoxInfo",
                                              L"GetLayeredWindowAttributes",
                                              L"GetListBoxInfo",
                                              L"GetNextWindow",
                                              L"GetParent",
                                              L"GetTopWindow",
                                              L"GetWindow",
                                              L"GetWindowPlacement",
                                              L"GetWindowText",
                                              L"GetWindowTextLength",
                                              L"CB_GETCOUNT",
                                              L"CB_GETCURSEL",
                                              L"CB_GETLBTEXT",
                                              L"CB_GETLBTEXTLEN",
                                              L"LB_GETCOUNT",
                                              L"LB_GETCURSEL",
                                              L"LB_GETTEXT",
                                              L"LB_GETTEXTLEN",
                                              L"TBM_GETNUMTICS",
                                              L"TBM_GETPOS",
                                              L"TBM_GETRANGEMAX",
                                              L"TBM_GETRANGEMIN",
                                              L"TBM_GETTHUMBLENGTH",
                                              L"TBM_GETTIC",
                                              L"TBM_GETTICPOS",
                                              L"WM_GETTEXT",
                                              L"WM_GETTEXTLENGTH"};

std::vector<std::wstring> Hints(apitest::Engine& engine) {
    std::vector<std::wstring> hints;
    const int32_t keep = engine.Index();
    for (size_t i = 0; i < engine.Params().size(); ++i) {
        engine.SetIndex(static_cast<int32_t>(i));
        hints.push_back(engine.ParamHint());
    }
    engine.SetIndex(keep);
    return hints;
}

TEST(ApiEngine, CatalogueInRegistrationOrderAndNothingDescribed) {
    apitest::Engine engine;
    std::vector<std::wstring> names;
    for (const apitest::TestItem& item : engine.Items()) {
        EXPECT_EQ(item.text, item.test->Name());
        names.push_back(item.text);
    }
    EXPECT_EQ(names, kCatalogue);
    EXPECT_EQ(engine.Name(), L"");
    EXPECT_EQ(engine.Declaration(), L"");
    EXPECT_EQ(engine.Description(), L"");
    EXPECT_EQ(engine.ParamHint(), L"");
    EXPECT_TRUE(engine.Params().empty());
    EXPECT_EQ(engine.Index(), 0);
    EXPECT_FALSE(engine.IsCurrentDeclaration(L""));
}

TEST(ApiEngine, NamingATestDescribesIt) {
    apitest::Engine engine;
    engine.SetName(L"GetParent");
    engine.SetIndex(2);
    engine.SetName(L"GetAncestor");
    EXPECT_EQ(engine.Name(), L"GetAncestor");
    EXPECT_EQ(engine.Index(), 0);
    EXPECT_EQ(engine.Declaration(), L"HWND GetAncestor(HWND hwnd, UINT gaFlags)");
    EXPECT_TRUE(engine.IsCurrentDeclaration(L"HWND GetAncestor(HWND hwnd, UINT gaFlags)"));
    EXPECT_FALSE(engine.IsCurrentDeclaration(L"hwnd GetAncestor(HWND hwnd, UINT gaFlags)"));
    EXPECT_EQ(engine.Params(),
              (std::vector<std::wstring>{L"gaFlags: GA_PARENT", L"gaFlags: GA_ROOT",
                                         L"gaFlags: GA_ROOTOWNER"}));
    EXPECT_EQ(
        Hints(engine),
        (std::vector<std::wstring>{
            L"gaFlagsにGA_PARENTを指定した時の戻り値。\r\n"
            L"親ウィンドウを取得します。GetParent関数と違いオーナーウィンドウは取得しません。",
            L"gaFlagsにGA_ROOTを指定した時の戻り値。\r\n"
            L"親ウィンドウのチェーンをたどってルートウィンドウを取得します。",
            L"gaFlagsにGA_ROOTOWNERを指定した時の戻り値。\r\n"
            L"GetParent関数が返す親ウィンドウのチェーンをたどって所有されているルートウィンドウ"
            L"を取得します。"}));
    engine.SetIndex(3);
    EXPECT_EQ(engine.ParamHint(), L"");
    engine.SetIndex(-1);
    EXPECT_EQ(engine.ParamHint(), L"");
}

TEST(ApiEngine, UnknownOrEmptyNameChangesOnlyTheName) {
    apitest::Engine engine;
    engine.SetName(L"GetAncestor");
    engine.SetIndex(2);
    const std::wstring description = engine.Description();
    for (const wchar_t* name : {L"", L"getancestor", L"NoSuchTest", L"GetAncestor "}) {
        engine.SetName(name);
        EXPECT_EQ(engine.Name(), name);
        EXPECT_EQ(engine.Declaration(), L"HWND GetAncestor(HWND hwnd, UINT gaFlags)");
        EXPECT_EQ(engine.Description(), description);
        EXPECT_EQ(engine.Params().size(), 3u);
        EXPECT_EQ(engine.Index(), 2);
    }
}

TEST(ApiEngine, ExecuteOfAnotherTestDescribesItAndReturnsTheEmptyLineOnce) {
    common::UniqueWindow owner =
        CreateTestWindow({.rect = {0, 0, 100, 100}, .text = L"Owner", .style = 0});
    common::UniqueWindow child =
        CreateTestWindow({.parent = owner.get(), .rect = {0, 0, 10, 10}, .text = L"Child"});
    apitest::Engine engine;
    EXPECT_EQ(engine.Execute(L"NoSuchTest", child.get(), {}, 0), L"");
    engine.SetName(L"GetAncestor");
    EXPECT_EQ(engine.Execute(L"GetParent", child.get(), {}, 0), L"");
    EXPECT_EQ(engine.Declaration(), L"HWND GetParent(HWND hWnd);");
    EXPECT_EQ(engine.Params(), std::vector<std::wstring>{L"戻り値"});
    const std::wstring ownerLine = HandleText(owner.get(), L"KelvoTestPlain", L"Owner");
    EXPECT_EQ(engine.Execute(L"GetParent", child.get(), {}, 0), ownerLine);
    EXPECT_EQ(engine.Execute(L"GetParent", child.get(), {}, 0), ownerLine);
    EXPECT_EQ(engine.Execute(L"NoSuchTest", child.get(), {}, 0), L"");
    EXPECT_EQ(engine.Declaration(), L"HWND GetParent(HWND hWnd);");
}

// The declaration can be written from outside: the test whose declaration it then holds is the
// described one, recognised by its text.
TEST(ApiEngine, WrittenDeclarationDecidesTheRunningTest) {
    common::UniqueWindow owner =
        CreateTestWindow({.rect = {0, 0, 100, 100}, .text = L"Owner", .style = 0});
    common::UniqueWindow child =
        CreateTestWindow({.parent = owner.get(), .rect = {0, 0, 10, 10}, .text = L"Child"});
    apitest::Engine engine;
    engine.SetName(L"GetParent");
    engine.SetDeclaration(L"HWND GetAncestor(HWND hwnd, UINT gaFlags)");
    EXPECT_TRUE(engine.IsCurrentDeclaration(L"HWND GetAncestor(HWND hwnd, UINT gaFlags)"));
    EXPECT_FALSE(engine.IsCurrentDeclaration(L"HWND GetParent(HWND hWnd);"));
    EXPECT_EQ(engine.Execute(L"GetAncestor", child.get(), {}, 0),
              HandleText(owner.get(), L"KelvoTestPlain", L"Owner"));
    EXPECT_EQ(engine.Execute(L"GetParent", child.get(), {}, 0), L"");
    EXPECT_EQ(engine.Declaration(), L"HWND GetParent(HWND hWnd);");
}

// A choice outside the test's choices (-1 included) empties the line of a test with several
// choices; a test with one choice ignores the index.
TEST(ApiEngine, ChoiceOutsideTheChoices) {
    common::UniqueWindow top =
        CreateTestWindow({.rect = {0, 0, 200, 200}, .text = L"Top", .style = 0});
    common::UniqueWindow list = CreateTestWindow({.parent = top.get(),
                                                  .rect = {0, 0, 100, 100},
                                                  .style = WS_VISIBLE,
                                                  .className = L"LISTBOX"});
    SendMessageW(list.get(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"item"));
    apitest::Engine engine;
    size_t single = 0;
    for (const std::wstring& name : kCatalogue) {
        engine.SetName(name);
        const auto count = static_cast<int32_t>(engine.Params().size());
        ASSERT_GE(count, 1) << U8(name);
        const std::wstring first = engine.Execute(name, list.get(), {}, 0);
        for (int32_t outside : {-1, count, 1000}) {
            const std::wstring line = engine.Execute(name, list.get(), {}, outside);
            if (count == 1) {
                EXPECT_EQ(line, first) << U8(name) << " " << outside;
                EXPECT_NE(line, L"") << U8(name);
            } else {
                EXPECT_EQ(line, L"") << U8(name) << " " << outside;
            }
        }
        single += count == 1;
    }
    EXPECT_EQ(single, 18u);  // entries 5, 7, 8, 12, 13, 14, 16, 17, 18, 20 to 27 and 29
}

// Every test publishes a declaration, a description and one hint per choice; the messages are
// declared by their own names.
TEST(ApiEngine, EveryTestDescribesItself) {
    apitest::Engine engine;
    for (size_t i = 0; i < kCatalogue.size(); ++i) {
        const std::wstring& name = kCatalogue[i];
        engine.SetName(name);
        EXPECT_NE(engine.Declaration(), L"") << U8(name);
        EXPECT_TRUE(engine.IsCurrentDeclaration(engine.Declaration()));
        if (i >= 12) {
            EXPECT_EQ(engine.Declaration(), name);
        }
        EXPECT_NE(engine.Description().find(L"\r\n"), std::wstring::npos) << U8(name);
        EXPECT_NE(engine.Description().substr(engine.Description().size() - 2), L"\r\n");
        for (const std::wstring& hint : Hints(engine)) EXPECT_NE(hint, L"") << U8(name);
    }
}

TEST(ApiEngine, DescriptionsGivenInFull) {
    apitest::Engine engine;
    struct Case {
        const wchar_t* name;
        std::vector<std::wstring> lines;
    };
    const Case cases[] = {
        {L"GetAncestor",
         {L"指定されたウィンドウの祖先のハンドルを返します。",
          L"hwnd    調べたいウィンドウのハンドルを指定します。",
          L"gaFlags 取得する祖先を指定する以下の値を指定します。",
          L" GA_PARENT    親ウィンドウを取得します。",
          L" GA_ROOT      親ウィンドウのチェーンをたどってルートウィンドウを取得します。",
          L" GA_ROOTOWNER "
          L"親ウィンドウのチェーンをたどって所有されているルートウィンドウを取得します。",
          L"戻り値 指定の祖先のウィンドウのハンドルが返ります。"}},
        {L"GetListBoxInfo",
         {L"指定されたリストボックスに関する情報を取得します。",
          L"hwnd   調べたいリストボックスのハンドルを指定します。",
          L"戻り値 リストボックス内の項目数が返ります。"}},
        {L"LB_GETCOUNT",
         {L"リストボックスのアイテム数を取得します。", L"wParam 使用しません。",
          L"lParam 使用しません。", L"戻り値 リストボックスのアイテム数が返ります。"}},
        {L"CB_GETCURSEL",
         {L"コンボボックスの選択アイテムのインデックスを取得します。", L"wParam 使用しません。",
          L"lParam 使用しません。", L"戻り値 選択アイテムの0ベースのインデックスが返ります。"}},
        {L"CB_GETLBTEXT",
         {L"コンボボックスのアイテムの文字列を取得します。",
          L"wParam アイテムのインデックスを指定。このテストでは選択行を指定。",
          L"lParam 文字列を受け取るバッファのアドレスを指定。",
          L"戻り値 取得したアイテムの文字数が返ります。"}},
        {L"LB_GETTEXTLEN",
         {L"リストボックスのアイテムの文字数を取得します。",
          L"wParam アイテムのインデックスを指定。このテストでは選択行を指定。",
          L"lParam 使用しません。", L"戻り値 アイテムの文字数が返ります。"}},
        {L"TBM_GETTICPOS",
         {L"トラックバーの目盛りの位置を取得します。",
          L"wParam 調べたい目盛りの位置を0ベースで指定。このテストではスライダーの現在位置を指定。",
          L"lParam 使用しません。",
          L"戻り値 トラックバーの目盛りの位置がクライアント座標で返ります。"}},
        {L"WM_GETTEXT",
         {L"指定されたウィンドウのテキストを取得します。",
          L"wParam 取得するテキストの長さ(文字数)を指定します。",
          L"lParam 文字列を受け取るバッファのアドレスを指定します。",
          L"戻り値 取得したテキストの長さ(文字数)が返ります。"}},
    };
    for (const Case& c : cases) {
        engine.SetName(c.name);
        EXPECT_EQ(Lines(engine.Description()), c.lines) << U8(c.name);
    }
    engine.SetName(L"GetComboBoxInfo");
    const auto lines = Lines(engine.Description());
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(
        lines[3],
        L"戻り値 関数が成功すると0以外の値(True)が返ります。関数が失敗すると0(False)が返ります。");
    EXPECT_EQ(lines[4], L"");
    EXPECT_EQ(lines[13], L"} COMBOBOXINFO, *PCOMBOBOXINFO, *LPCOMBOBOXINFO;");
    EXPECT_EQ(lines[17], L"STATE_SYSTEM_PRESSED   (0x00000008)ボタンは存在し押されている。");
}

TEST(ApiEngine, MessageHints) {
    apitest::Engine engine;
    struct Case {
        const wchar_t* name;
        std::vector<std::wstring> hints;
    };
    const Case cases[] = {
        // The hint as it should read, "トラックバー" whole.
        {L"TBM_GETRANGEMAX", {L"トラックバーの最大値が返ります。"}},
        {L"TBM_GETTHUMBLENGTH",
         {L"スライダーの高さがピクセル数で返ります。\r\n"
          L"トラックバーが縦長の場合はスライダーの幅になります。"}},
        {L"LB_GETCOUNT", {L"リストボックスのアイテム数が返ります。"}},
        {L"CB_GETCURSEL", {L"選択アイテムの0ベースのインデックスが返ります。"}},
        {L"LB_GETTEXT",
         {L"lParamに指定したバッファにアイテムの文字列がコピーされます。",
          L"取得したアイテムの文字数が返ります。終端のNULL文字分は含みません。\r\n"
          L"wParamに範囲外のインデックスを指定した場合はエラーが返ります。"}},
        {L"WM_GETTEXTLENGTH",
         {L"ウィンドウのテキストの長さが返ります(終端のNULL文字分は含められません)。"}},
    };
    for (const Case& c : cases) {
        engine.SetName(c.name);
        EXPECT_EQ(Hints(engine), c.hints) << U8(c.name);
    }
}

// Display width in a fixed-pitch font: full-width characters take two columns.
size_t Columns(std::wstring_view s) {
    size_t n = 0;
    for (wchar_t c : s) n += c >= 0x2E80 ? 2 : 1;
    return n;
}

// The descriptions written for this tool follow the layout of the given ones: the summary, then
// one line per parameter (hwnd first, 戻り値 last) whose explanations begin in one column, with
// constants indented by one space, and a blank line before a structure listing.
TEST(ApiEngine, WrittenDescriptionsAlignTheirParameters) {
    struct Case {
        const wchar_t* name;
        const wchar_t* summary;
        std::vector<std::wstring> params;
    };
    const Case cases[] = {
        {L"DwmGetWindowAttribute",
         L"指定されたウィンドウのデスクトップウィンドウマネージャーの属性を調べます。",
         {L"hwnd", L"dwAttribute", L"pvAttribute", L"cbAttribute", L"戻り値"}},
        {L"GetLayeredWindowAttributes",
         L"レイヤードウィンドウの透明度および透明にするカラーキーを取得します。",
         {L"hwnd", L"pcrKey", L"pbAlpha", L"pdwFlags", L"戻り値"}},
        {L"GetNextWindow",
         L"指定されたウィンドウの次または一つ前の兄弟ウィンドウのハンドルを返します。",
         {L"hWnd", L"wCmd", L"戻り値"}},
        {L"GetParent",
         L"指定されたウィンドウの親ウィンドウまたはオーナーウィンドウのハンドルを返します。",
         {L"hWnd", L"戻り値"}},
        {L"GetTopWindow",
         L"指定されたウィンドウが持つ子ウィンドウのうちのZオーダーが一番上のウィンドウのハンドルを"
         L"返"
         L"します。",
         {L"hWnd", L"戻り値"}},
        {L"GetWindow",
         L"指定されたウィンドウと指定された関係にあるウィンドウのハンドルを返します。",
         {L"hWnd", L"uCmd", L"戻り値"}},
        {L"GetWindowPlacement",
         L"指定されたウィンドウの表示状態、および通常表示のとき、最小化されたとき、最大化されたとき"
         L"の位置をセットします。",
         {L"hWnd", L"lpwndpl", L"戻り値"}},
        {L"GetWindowText",
         L"指定されたウィンドウのテキストをバッファへコピーします。他のアプリケーションのエディット"
         L"コ"
         L"ントロールのテキストやリストボックス及びコンボボックスのテキストをこの関数で取得すること"
         L"は"
         L"できません。",
         {L"hWnd", L"lpString", L"nMaxCount", L"戻り値"}},
        {L"GetWindowTextLength",
         L"指定されたウィンドウのテキストの長さを返します。他のアプリケーションのエディットコントロ"
         L"ー"
         L"ルのテキストやリストボックス及びコンボボックスのテキストの長さをこの関数で取得することは"
         L"で"
         L"きません。",
         {L"hWnd", L"戻り値"}},
    };
    apitest::Engine engine;
    for (const Case& c : cases) {
        engine.SetName(c.name);
        const auto lines = Lines(engine.Description());
        ASSERT_GE(lines.size(), 1 + c.params.size()) << U8(c.name);
        EXPECT_EQ(lines[0], c.summary) << U8(c.name);
        std::vector<std::wstring> params;
        size_t column = 0;
        size_t i = 1;
        for (; i < lines.size() && !lines[i].empty(); ++i) {
            const std::wstring& line = lines[i];
            if (line[0] == L' ') {
                EXPECT_NE(line[1], L' ') << "constants are indented by one space: " << U8(line);
                continue;
            }
            const size_t nameEnd = line.find(L' ');
            ASSERT_NE(nameEnd, std::wstring::npos) << U8(line);
            const size_t textStart = line.find_first_not_of(L' ', nameEnd);
            params.push_back(line.substr(0, nameEnd));
            const size_t col = Columns(std::wstring_view(line).substr(0, textStart));
            if (column == 0) column = col;
            EXPECT_EQ(col, column) << U8(c.name) << ": " << U8(line);
        }
        EXPECT_EQ(params, c.params) << U8(c.name);
        if (i < lines.size()) {
            ASSERT_LT(i + 1, lines.size()) << U8(c.name);
            EXPECT_EQ(lines[i + 1].rfind(L"typedef struct", 0), 0u) << U8(c.name);
        }
    }
}

}  // namespace
