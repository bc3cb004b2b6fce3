#pragma once
// The pieces of the tree's JSON form that other documents of the command line reuse: one row's
// object and the document's dump.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/cli/tree_json.h"

namespace app {

// Keys stay in the order written: a reader sees row, depth and marks before the facts.
using Json = nlohmann::ordered_json;

// One row as the tree's document writes it: `row` (its number), depth, the three marks, class,
// `match`, the facts of the shown columns and, when given, the details.
Json TreeRowJson(const TreeJsonRow& item, int32_t number, const std::vector<Kind>& shownKinds);

// The document in UTF-8, indented by two blanks, ending with a line feed; texts that are not
// valid UTF-16 come out with U+FFFD, and the controls a terminal may act on are escaped.
std::string DumpJsonDocument(const Json& doc);

}  // namespace app
