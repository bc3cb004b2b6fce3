#pragma once
// The command line of the comparison (`Kelvo --diff FILE [options]`): what it asks for, read
// from the program's arguments, and the usage text that explains it.
#include <string>
#include <vector>

#include "app/cli/option_scan.h"
#include "capture/changes/tree_changes.h"

namespace app {

// Which tree: the window target's (TargetRule::PointBesideWindow); and the saved tree's file,
// how the two are compared and printed.
struct DiffOptions : WindowTarget {
    bool help = false;
    std::wstring file;
    bool slowText = false;
    bool json = false;
    capture::CellSet ignored;  // the cells left out of the comparison
};

using DiffArguments = ParsedArguments<DiffOptions>;

// Reads the arguments after the program name, in the manner of the tree's.
DiffArguments ParseDiffArguments(const std::vector<std::wstring>& args);

// The usage text of --diff, lines ending with CR LF.
std::wstring DiffUsage();

}  // namespace app
