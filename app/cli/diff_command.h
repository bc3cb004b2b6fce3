#pragma once
// `Kelvo --diff FILE [options]`: captures the tree as `--tree` does and compares it with a tree
// saved before by `Kelvo --tree --format json`, row by row matched by path (real class, control
// ID and index among alike siblings, from the top-level window down). It prints the rows that
// appeared (+), vanished (-) and changed (~) as text lines or one JSON document.
#include <cstdint>
#include <string>
#include <vector>

#include "app/cli/snapshot_rows.h"
#include "app/cli/std_output.h"

namespace app {

// Runs it and returns the exit code: 0 the trees are equal, 3 they differ, 2 a bad argument
// or a file that cannot be read, is larger than `maxSnapshotBytes` or is no saved tree, 1 no
// window matches or the output cannot be written. What it throws is the caller's
// (RunCommandLine's last handler).
int RunDiffCommand(const std::vector<std::wstring>& args, TextSink& out, TextSink& err,
                   uint64_t maxSnapshotBytes = kMaxSnapshotBytes);

}  // namespace app
