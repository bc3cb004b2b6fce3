#pragma once
// The command line of the tree dump (`Kelvo --tree [options]`): what it asks for, read from the
// program's arguments, and the usage text that explains it.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/rules/grid_columns.h"
#include "common/geometry.h"

namespace app {

enum class TreeFilter { All, Under, Visible };
enum class TreeFormat { Text, Json };

struct TreeOptions {
    bool help = false;
    // Which tree: the top-level window under `at`, or the one containing `hwnd`, or the first
    // visible top-level window whose title contains `title`; none of them: under the cursor.
    // With `hwnd` or `title`, `at` (when given) is the point the marks and filters look at.
    std::optional<common::Point> at;
    std::optional<HWND> hwnd;
    std::optional<std::wstring> title;
    TreeFilter filter = TreeFilter::All;
    bool slowText = false;
    // The API test whose result every row gets, with its parameter choice; empty for none.
    std::wstring apiName;
    int32_t apiChoice = 0;
    // The shown columns, in the grid's fixed order whatever the order of the list.
    ColumnState columns = DefaultColumnState();
    TreeFormat format = TreeFormat::Text;
    // The properties of every row (JSON), or of the marked window (text: after the tree).
    bool details = false;
};

struct TreeArguments {
    std::optional<TreeOptions> options;  // none when the arguments are bad
    std::wstring error;                  // one line saying what is wrong
};

// Whether the arguments ask for the command line rather than the main window: any argument
// that begins with "--", or "-h", "-?" or "/?". Other arguments never started anything before,
// so the main window still ignores them.
bool IsCommandLineRequest(const std::vector<std::wstring>& args);

// Reads the arguments after the program name. Options take their value as the next argument
// or after "=" (--at=10,20). Each option may be given once.
TreeArguments ParseTreeArguments(const std::vector<std::wstring>& args);

// The usage text, lines ending with CR LF.
std::wstring TreeUsage();

// "X,Y" as two signed 32-bit decimals; false for anything else.
bool ParsePoint(const std::wstring& text, common::Point& point);
// A window handle as decimal (the grid's signed 32-bit value) or hexadecimal after "0x"; the
// 32-bit value is sign-extended as the system does for handles. False for anything else.
bool ParseHandle(const std::wstring& text, HWND& hwnd);

}  // namespace app
