#pragma once
// The texts that the copy commands put on the clipboard.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/rules/grid_columns.h"
#include "capture/picture.h"

namespace app {

// Ctrl+C: the handle or control ID alone (decimal, or with Shift 8 hexadecimal digits), the
// class name without surrounding blanks and control characters, any other cell as shown.
// Nothing (nullopt) for the handle and ID columns of a row without a record.
std::optional<std::wstring> CopyCellText(const std::wstring& header, const std::wstring& cell,
                                         const capture::WindowRecord* record, bool shiftDown);

// The two handle commands: the handle or control ID of the selected row, decimal or
// hexadecimal; nothing for any other column or without a record.
std::optional<std::wstring> CopyHandleText(const std::wstring& header,
                                           const capture::WindowRecord* record, bool hexadecimal);

// F2: every data row as one line with row number, depth, mark and indented class name, then the
// other shown columns; each line ends with CR LF. `marks(row)` gives a row's marks and
// `cell(col, row)` the text of its shown column `col` (1 for the first), rows counted from 1.
std::wstring CopyTreeText(int32_t dataRows, const std::vector<Kind>& shownKinds,
                          const std::function<capture::RowMarks(int32_t row)>& marks,
                          const std::function<std::wstring(int32_t col, int32_t row)>& cell);

}  // namespace app
