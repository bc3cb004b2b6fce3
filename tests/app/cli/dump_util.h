#pragma once
// Running the command line inside a test: its standard streams as strings, its tree lines
// taken apart, and a small tree of real windows to dump.
#include <gtest/gtest.h>

#include <windows.h>

#include <regex>
#include <string>
#include <vector>

#include "app/cli/tree_command.h"
#include "common/handles.h"
#include "tests/support/test_windows.h"

namespace dump_testing {

class StringSink final : public app::TextSink {
  public:
    bool Write(std::string_view utf8) override {
        text.append(utf8);
        return true;
    }
    std::string text;
};

struct DumpRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline DumpRun RunArgs(const std::vector<std::wstring>& args) {
    StringSink out, err;
    DumpRun run;
    run.exitCode = app::RunCommandLine(args, out, err);
    run.out = out.text;
    run.err = err.text;
    return run;
}

// One line of the copied tree: row, depth, mark, blanks before the class, class, the rest.
struct TreeLine {
    int row = 0;
    int depth = 0;
    char mark = ' ';
    size_t indent = 0;
    std::string cls;
    std::string rest;
};

// The lines of a tree text; every line must end with CR LF.
inline std::vector<TreeLine> ParseTree(const std::string& text) {
    static const std::regex line(R"(^ *(\d+) +(\d+) ([ *-])( *)(\S+)(.*)$)");
    std::vector<TreeLine> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string l = text.substr(start, end - start);
        std::smatch m;
        EXPECT_TRUE(std::regex_match(l, m, line)) << l;
        if (m.empty()) continue;
        lines.push_back({std::stoi(m[1]), std::stoi(m[2]), m[3].str()[0],
                         static_cast<size_t>(m[4].length()), m[5], m[6]});
    }
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return lines;
}

// The handle's decimal and the quoted text of a line with the default columns.
inline bool HandleAndText(const std::string& rest, long long& handle, std::string& text) {
    static const std::regex cells(R"re(^ [0-9A-F]{8} (-?\d+) "(.*)" \(.*$)re");
    std::smatch m;
    if (!std::regex_match(rest, m, cells)) return false;
    handle = std::stoll(m[1]);
    text = m[2];
    return true;
}

// A topmost tree at (200, 200) of 360 x 280 (a popup without border: client = window):
//   top "Dump Fixture ツリー" > list box 101 (items, "beta" selected),
//   branch 102 at (360, 210) > leaf 103 at (370, 220) of 100 x 50 with a quoted text,
//   an invisible child 104 at (210, 350) of 90 x 50.
class DumpWindows {
  public:
    static constexpr POINT kLeaf{400, 240};
    static constexpr POINT kHidden{250, 370};

    DumpWindows() {
        using testing_support::CreateTestWindow;
        top_ = CreateTestWindow({.rect = {200, 200, 560, 480},
                                 .text = L"Dump Fixture ツリー",
                                 .exStyle = WS_EX_TOPMOST});
        list_ = CreateTestWindow({.parent = top_.get(),
                                  .rect = {10, 10, 150, 100},
                                  .style = WS_VISIBLE | WS_BORDER,
                                  .className = L"LISTBOX",
                                  .id = 101});
        for (const wchar_t* s : {L"alpha", L"beta", L"gamma"})
            SendMessageW(list_.get(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        SendMessageW(list_.get(), LB_SETCURSEL, 1, 0);
        branch_ = CreateTestWindow(
            {.parent = top_.get(), .rect = {160, 10, 340, 200}, .text = L"Branch", .id = 102});
        leaf_ = CreateTestWindow({.parent = branch_.get(),
                                  .rect = {10, 10, 110, 60},
                                  .text = L"Leaf \"quoted\"",
                                  .id = 103});
        hidden_ = CreateTestWindow({.parent = top_.get(),
                                    .rect = {10, 150, 100, 200},
                                    .text = L"Hidden",
                                    .style = 0,
                                    .id = 104});
        testing_support::PumpMessages();
    }
    HWND top() const { return top_.get(); }
    HWND list() const { return list_.get(); }
    HWND branch() const { return branch_.get(); }
    HWND leaf() const { return leaf_.get(); }

  private:
    common::UniqueWindow top_, list_, branch_, leaf_, hidden_;
};

inline std::wstring Decimal(HWND hwnd) {
    return std::to_wstring(static_cast<int32_t>(reinterpret_cast<uintptr_t>(hwnd)));
}

inline std::wstring PointText(POINT pt) {
    return std::to_wstring(pt.x) + L"," + std::to_wstring(pt.y);
}

}  // namespace dump_testing
