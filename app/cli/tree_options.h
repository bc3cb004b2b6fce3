#pragma once
// The command line of the tree dump (`Kelvo --tree [options]`): what it asks for, read from the
// program's arguments, and the usage text that explains it.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/option_scan.h"
#include "app/rules/grid_columns.h"

namespace app {

enum class TreeFilter { All, Under, Visible };
enum class TreeFormat { Text, Json };

// Which tree: the window target's (TargetRule::PointBesideWindow), and how it is printed.
struct TreeOptions : WindowTarget {
    bool help = false;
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

using TreeArguments = ParsedArguments<TreeOptions>;

// Reads the arguments after the program name. Options take their value as the next argument
// or after "=" (--at=10,20). Each option may be given once.
TreeArguments ParseTreeArguments(const std::vector<std::wstring>& args);

// The usage text, lines ending with CR LF.
std::wstring TreeUsage();

}  // namespace app
