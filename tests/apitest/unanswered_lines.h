#pragma once
// The lines every test gives for a window that answers no message: empty lines for the
// combo-box and list-box entries, zeros for the trackbar and text-length entries, and the
// minimum texts of the tick queries (position, minimum and maximum all read as 0).
#include <vector>

namespace apitest_testing {

struct UnansweredLine {
    const wchar_t* test;
    int choice;
    const wchar_t* line;
};

inline const std::vector<UnansweredLine>& UnansweredLines() {
    static const wchar_t* const atMinimum = L"現在位置がトラックバーの最小値の場合は無効です。(0)";
    static const std::vector<UnansweredLine> lines = {
        {L"CB_GETCOUNT", 0, L""},
        {L"CB_GETCURSEL", 0, L""},
        {L"CB_GETLBTEXT", 0, L""},
        {L"CB_GETLBTEXT", 1, L""},
        {L"CB_GETLBTEXTLEN", 0, L""},
        {L"LB_GETCOUNT", 0, L""},
        {L"LB_GETCURSEL", 0, L""},
        {L"LB_GETTEXT", 0, L""},
        {L"LB_GETTEXT", 1, L""},
        {L"LB_GETTEXTLEN", 0, L""},
        {L"TBM_GETNUMTICS", 0, L"0"},
        {L"TBM_GETPOS", 0, L"0"},
        {L"TBM_GETRANGEMAX", 0, L"0"},
        {L"TBM_GETRANGEMIN", 0, L"0"},
        {L"TBM_GETTHUMBLENGTH", 0, L"0"},
        {L"TBM_GETTIC", 0, atMinimum},
        {L"TBM_GETTICPOS", 0, atMinimum},
        {L"WM_GETTEXT", 0, L""},
        {L"WM_GETTEXT", 1, L"0"},
        {L"WM_GETTEXTLENGTH", 0, L"0"},
        // The two calls that ask a control of another thread by an unbounded message are
        // counted as failed when it does not answer a bounded WM_NULL first.
        {L"GetListBoxInfo", 0, L"0"},
        {L"GetComboBoxInfo", 6, L"False"},
    };
    return lines;
}

}  // namespace apitest_testing
