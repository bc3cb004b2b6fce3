#pragma once
// Changes to one window: show or hide it, enable or disable it, pin it on top, bring it to the
// front, minimise, maximise or restore it, set its text, move and size it, close it, and set
// bits of its window, extended or class style. Each change is one call that takes the window
// and the change and returns whether it was done, why not, and the change that puts the old
// value back (its undo).
//
// Every change first asks the window's thread for an answer with the usual bound
// (SendMessageTimeoutW, SMTO_ABORTIFHUNG, 500 ms): a thread that does not answer is never made
// to wait for, and the change is refused as "応答なし". The program's own windows (of this
// process, or of the tool's registered classes in any process) are refused too.
#include <windows.h>

#include <optional>
#include <string>

namespace capture {

enum class ChangeKind {
    Show,
    Hide,
    Enable,
    Disable,
    Topmost,
    NoTopmost,
    Front,
    Minimize,
    Maximize,
    Restore,
    Close,
    Text,
    Bounds,
    Style,
    ExStyle,
    ClassStyle,
    // The undo of Front: back below the window that was above it.
    PlaceBelow,
};

struct WindowChange {
    ChangeKind kind = ChangeKind::Show;
    std::wstring text;                        // Text
    int x = 0, y = 0, width = 0, height = 0;  // Bounds: in the parent's client area for a child
    DWORD setBits = 0;  // Style, ExStyle, ClassStyle: new = (old & ~clearBits) | setBits
    DWORD clearBits = 0;
    HWND below = nullptr;  // PlaceBelow
};

struct ChangeResult {
    bool done = false;
    // Why it was not done, in words ("応答なし", "アクセスが拒否されました (エラー 5: ...)").
    std::wstring refusal;
    DWORD error = 0;
    // The change that puts back the old value; none for a change that cannot be undone (close).
    std::optional<WindowChange> undo;
    // What was done, for a caption or a status line: "非表示 - Edit 000100F0".
    std::wstring description;
};

// The refusals' words.
inline constexpr const wchar_t* kOwnWindowRefusal =
    L"ウィンドウ情報自身のウィンドウは変更できません";
inline constexpr const wchar_t* kNoAnswerRefusal = L"応答なし";
inline constexpr const wchar_t* kGoneRefusal = L"ウィンドウがありません";
inline constexpr const wchar_t* kAccessDeniedRefusal = L"アクセスが拒否されました";

// The window's current place for a Bounds change: its window rectangle, in its parent's client
// area for a child window and on the screen otherwise; false when it cannot be read.
bool ReadBounds(HWND hwnd, WindowChange& bounds);
// The window's text, read with bounded messages; none when it does not answer.
std::optional<std::wstring> ReadTextBounded(HWND hwnd);

// Whether the window is one of the program's own: of this process, or of a top-level window of
// one of the tool's registered classes.
bool IsOwnWindow(HWND hwnd);

ChangeResult ApplyWindowChange(HWND hwnd, const WindowChange& change);

// The change's name in words: "非表示", "テキスト \"abc\"", "位置とサイズ 10, 20, 300, 200".
std::wstring ChangeName(const WindowChange& change);

}  // namespace capture
