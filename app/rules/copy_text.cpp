#include "app/rules/copy_text.h"

#include <algorithm>

#include "app/rules/grid_rules.h"
#include "common/text.h"

namespace app {
namespace {

std::optional<std::wstring> ValueText(const std::wstring& header,
                                      const capture::WindowRecord& record, bool hexadecimal) {
    int32_t value;
    if (header == kHeaderHandle) {
        value = HandleValue(record.hwnd);
    } else if (header == kHeaderControlID) {
        value = record.controlId;
    } else {
        return std::nullopt;
    }
    return hexadecimal ? common::FormatW(L"%.8X", static_cast<uint32_t>(value))
                       : common::FormatW(L"%d", value);
}

}  // namespace

std::optional<std::wstring> CopyCellText(const std::wstring& header, const std::wstring& cell,
                                         const capture::WindowRecord* record, bool shiftDown) {
    if (header == kHeaderHandle || header == kHeaderControlID) {
        if (!record) return std::nullopt;
        return ValueText(header, *record, shiftDown);
    }
    if (header == kHeaderClassName) return std::wstring(common::TrimControls(cell));
    return cell;
}

std::optional<std::wstring> CopyHandleText(const std::wstring& header,
                                           const capture::WindowRecord* record, bool hexadecimal) {
    if (!record) return std::nullopt;
    return ValueText(header, *record, hexadecimal);
}

std::wstring CopyTreeText(int32_t dataRows, const std::vector<Kind>& shownKinds,
                          const std::function<capture::RowMarks(int32_t row)>& marks,
                          const std::function<std::wstring(int32_t col, int32_t row)>& cell) {
    int64_t maxIndent = 0;
    for (int32_t r = 1; r <= dataRows; ++r)
        maxIndent = std::max<int64_t>(maxIndent, marks(r).indent);
    const int rowWidth = static_cast<int>(std::to_wstring(dataRows).size());
    const int depthWidth = static_cast<int>(std::to_wstring(maxIndent).size());

    std::wstring text;
    for (int32_t r = 1; r <= dataRows; ++r) {
        std::wstring line;
        int32_t c = 1;
        for (Kind kind : shownKinds) {
            const std::wstring t = cell(c, r);
            switch (kind) {
                case Kind::ClassName: {
                    const capture::RowMarks m = marks(r);
                    const int32_t depth = IndentBlankCount(m.indent);
                    const wchar_t mark = m.invisible ? L'-' : m.frontmost ? L'*' : L' ';
                    const std::wstring piece =
                        mark + std::wstring(static_cast<size_t>(depth), L' ') + t;
                    line = common::FormatW(L"%*d %*d %ls", rowWidth, r, depthWidth, depth,
                                           piece.c_str());
                    break;
                }
                case Kind::Text:
                    line += L" \"" + t + L"\"";
                    break;
                case Kind::WindowSize:
                case Kind::ClientSize:
                case Kind::ClientOrigin:
                case Kind::Rect:
                    line += L" (" + t + L")";
                    break;
                default:
                    line += L" " + t;
                    break;
            }
            ++c;
        }
        text += line + L"\r\n";
    }
    return text;
}

}  // namespace app
