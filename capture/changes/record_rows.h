#pragma once
// The rows that the comparison of two captures reads, made from the records of a capture.
#include <span>
#include <vector>

#include "capture/changes/tree_changes.h"
#include "capture/record_list.h"

namespace capture {

// The depth of a record: 0 for the top-level window (indent 0), its children 1 (indent 2),
// then one more per level.
int32_t RecordDepth(const WindowRecord& record);

// A record's row: its real class (the class name when the real class is unknown), control ID,
// handle and the compared cells as text. Geometry reads "left,top,width,height" (window
// bounds), "width,height" (client size), "x,y" (client origin) and "left,top,right,bottom"
// (rectangle); Booleans "1" or "0".
TreeRow RowFromRecord(const WindowRecord& record);
// Writes into `row`, reusing its strings' storage.
void WriteRowFromRecord(const WindowRecord& record, TreeRow& row);

// Every record of a list, in order; `rows` keeps its storage from the last call.
void RowsFromRecords(const RecordList& list, std::vector<TreeRow>& rows);

}  // namespace capture
