#pragma once
// The grid's column model: the twelve kinds of data, each with its column-menu item, header,
// width sample and settings key, the text of every cell, and the layout of the shown columns.
#include <windows.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "capture/window_facts.h"

namespace app {

enum class Kind {
    ClassName = 1,
    Handle,
    Text,
    WindowSize,
    ClientSize,
    ClientOrigin,
    Rect,
    ControlID,
    Unicode,
    Visible,
    Enabled,
    ApiTest,
};

inline constexpr int kKindCount = 12;

struct KindInfo {
    Kind kind;
    const wchar_t* menuItemName;  // the column-menu item
    const wchar_t* caption;
    const wchar_t* hint;
    bool checkedAtStart;
    const wchar_t* header;  // for the API test, replaced by the API-test title
    // Measured in the window font, plus 4, for the default width: the widest value of its kind
    // in a typical tree (Notepad's at 96 DPI), so that the default cuts none of them.
    const wchar_t* widthSample;
    const wchar_t* settingsKey;  // key in the "Visible" and "Width" sections
};

// In column order.
extern const std::array<KindInfo, kKindCount> kKinds;

inline const KindInfo& InfoOf(Kind kind) {
    return kKinds[static_cast<size_t>(kind) - 1];
}

// Header texts by which the copy commands recognise their columns.
inline constexpr const wchar_t* kHeaderClassName = L"クラス名";
inline constexpr const wchar_t* kHeaderHandle = L"ハンドル";
inline constexpr const wchar_t* kHeaderControlID = L"ID";
inline constexpr const wchar_t* kApiTestTitle = L"API Test";

// The handle's 32-bit value as 8 upper-case hexadecimal digits, a blank and signed decimal.
std::wstring HandleCellText(HWND hwnd);
// The 32-bit value of a handle as the grid and the clipboard show it.
int32_t HandleValue(HWND hwnd);

std::wstring CellText(Kind kind, const capture::WindowRecord& record);
// The same text written into `out`, whose storage is reused.
void WriteCellText(Kind kind, const capture::WindowRecord& record, std::wstring& out);

// The column menu's state: which kinds are shown and each kind's column width (its item's Tag).
struct ColumnState {
    std::array<bool, kKindCount> checked{};
    std::array<int32_t, kKindCount> width{};

    bool Shown(Kind k) const { return checked[static_cast<size_t>(k) - 1]; }
    int32_t& WidthOf(Kind k) { return width[static_cast<size_t>(k) - 1]; }
    // The shown kinds in column order (column 1 first).
    std::vector<Kind> ShownKinds() const;
};

ColumnState DefaultColumnState();

struct ColumnLayout {
    std::vector<std::wstring> headers;  // per grid column; column 0's is empty
    std::vector<int32_t> widths;        // per grid column; column 0's is 0
    std::vector<Kind> kinds;            // per data column, column 1 first
};

ColumnLayout BuildColumnLayout(const ColumnState& state, const std::wstring& apiTestTitle);

// The text of a row's cell as a view shows it: a record without a handle (no window under
// the cursor) gives an empty row.
std::wstring RowCellText(Kind kind, const capture::WindowRecord& record);
// The same text written into `out`, whose storage is reused.
void WriteRowCellText(Kind kind, const capture::WindowRecord& record, std::wstring& out);

// The header that the copy commands recognise a kind's column by (the API test's is its
// title, whatever the API-test window names).
const wchar_t* HeaderOf(Kind kind);

// "API Test", or "API Test <function>/<parameter>" once the API-test window exists.
std::wstring ApiTestCaption(bool apiWindowExists, const std::wstring& function,
                            const std::wstring& parameter);

}  // namespace app
