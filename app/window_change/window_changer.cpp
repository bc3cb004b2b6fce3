#include "app/window_change/window_changer.h"

#include <cwchar>

#include "app/dialogs/input_box.h"
#include "app/dialogs/message_dialog.h"
#include "capture/properties/style_names.h"
#include "capture/properties/window_properties.h"
#include "capture/window_change/style_edit.h"
#include "common/text.h"

namespace app {
namespace {

[[noreturn]] void Refuse(const std::wstring& what, const std::wstring& why) {
    throw ChangeRefused(common::WideToUtf8(L"変更できません: " + what + L"\n" + why));
}

std::wstring Target(HWND hwnd) {
    return hwnd ? capture::WindowTitleText(hwnd) : std::wstring(L"(ウィンドウなし)");
}

// "10, 20, 300, 200": four integers separated by commas (spaces allowed).
bool ParseBoundsText(const std::wstring& text, capture::WindowChange& change) {
    int values[4] = {};
    wchar_t rest = 0;
    if (std::swscanf(text.c_str(), L" %d , %d , %d , %d %lc", &values[0], &values[1], &values[2],
                     &values[3], &rest) != 4)
        return false;
    if (values[2] < 0 || values[3] < 0) return false;
    change.x = values[0];
    change.y = values[1];
    change.width = values[2];
    change.height = values[3];
    return true;
}

DWORD CurrentStyle(HWND hwnd, capture::ChangeKind kind) {
    if (kind == capture::ChangeKind::ClassStyle)
        return static_cast<DWORD>(::GetClassLongPtrW(hwnd, GCL_STYLE));
    return static_cast<DWORD>(
        ::GetWindowLongPtrW(hwnd, kind == capture::ChangeKind::Style ? GWL_STYLE : GWL_EXSTYLE));
}

}  // namespace

void WindowChanger::Tell(const std::wstring& note) {
    if (OnChanged) OnChanged(note);
}

void WindowChanger::Apply(HWND hwnd, const capture::WindowChange& change) {
    const std::wstring what = capture::ChangeName(change) + L" - " + Target(hwnd);
    const capture::ChangeResult result = capture::ApplyWindowChange(hwnd, change);
    if (!result.done) Refuse(what, result.refusal);
    history_.Record(hwnd, result);
    Tell(result.description);
}

void WindowChanger::Undo() {
    const capture::ChangeResult result = history_.Undo();
    if (result.done) {
        Tell(result.description);
        return;
    }
    if (result.refusal == capture::kNothingToUndo) {
        Tell(result.refusal);
        return;
    }
    Refuse(L"元に戻す", result.refusal);
}

void WindowChanger::AskText(HWND owner, HWND hwnd) {
    capture::WindowChange change;
    change.kind = capture::ChangeKind::Text;
    const std::wstring what = L"テキスト - " + Target(hwnd);
    if (!hwnd || !::IsWindow(hwnd)) Refuse(what, capture::kGoneRefusal);
    if (capture::IsOwnWindow(hwnd)) Refuse(what, capture::kOwnWindowRefusal);
    const std::optional<std::wstring> old = capture::ReadTextBounded(hwnd);
    if (!old) Refuse(what, capture::kNoAnswerRefusal);
    const std::optional<std::wstring> text =
        app::AskText(owner, L"テキストを設定", Target(hwnd) + L" のテキスト:", *old);
    if (!text) return;
    change.text = *text;
    Apply(hwnd, change);
}

void WindowChanger::AskBounds(HWND owner, HWND hwnd) {
    capture::WindowChange change;
    change.kind = capture::ChangeKind::Bounds;
    const std::wstring what = L"位置とサイズ - " + Target(hwnd);
    if (!hwnd || !capture::ReadBounds(hwnd, change)) Refuse(what, capture::kGoneRefusal);
    if (capture::IsOwnWindow(hwnd)) Refuse(what, capture::kOwnWindowRefusal);
    std::wstring initial =
        common::FormatW(L"%d, %d, %d, %d", change.x, change.y, change.width, change.height);
    for (;;) {
        const std::optional<std::wstring> text =
            app::AskText(owner, L"位置とサイズ", Target(hwnd) + L" の左, 上, 幅, 高さ:", initial);
        if (!text) return;
        if (ParseBoundsText(*text, change)) break;
        ShowErrorMessage(L"左, 上, 幅, 高さを整数で入力してください (幅と高さは 0 以上)", L"");
        initial = *text;
    }
    Apply(hwnd, change);
}

void WindowChanger::ConfirmClose(HWND owner, HWND hwnd) {
    (void)owner;
    capture::WindowChange change;
    change.kind = capture::ChangeKind::Close;
    const std::wstring what = L"閉じる - " + Target(hwnd);
    if (!hwnd || !::IsWindow(hwnd)) Refuse(what, capture::kGoneRefusal);
    if (capture::IsOwnWindow(hwnd)) Refuse(what, capture::kOwnWindowRefusal);
    std::wstring title;
    if (const std::optional<std::wstring> text = capture::ReadTextBounded(hwnd)) title = *text;
    const std::wstring question = Target(hwnd) +
                                  (title.empty() ? L"" : L" \"" + common::OneLine(title) + L"\"") +
                                  L" に WM_CLOSE を送って閉じますか?";
    if (ShowMessageDialog(question, L"", {DialogButton::OK, DialogButton::Cancel},
                          DialogButton::Cancel) != IDOK)
        return;
    Apply(hwnd, change);
}

void WindowChanger::AskStyleValue(HWND owner, HWND hwnd, capture::ChangeKind kind) {
    const wchar_t* name = kind == capture::ChangeKind::Style     ? L"GWL_STYLE"
                          : kind == capture::ChangeKind::ExStyle ? L"GWL_EXSTYLE"
                                                                 : L"GCL_STYLE";
    const std::wstring what = std::wstring(name) + L" - " + Target(hwnd);
    if (!hwnd || !::IsWindow(hwnd)) Refuse(what, capture::kGoneRefusal);
    if (capture::IsOwnWindow(hwnd)) Refuse(what, capture::kOwnWindowRefusal);
    std::wstring initial = capture::Hex8(CurrentStyle(hwnd, kind));
    DWORD value = 0;
    for (;;) {
        const std::optional<std::wstring> text = app::AskText(
            owner, std::wstring(name), Target(hwnd) + L" の " + name + L" (16進):", initial);
        if (!text) return;
        if (capture::ParseStyleHex(common::TrimControls(*text), value)) break;
        ShowErrorMessage(L"8 桁までの 16 進数を入力してください (0x50010000)", L"");
        initial = *text;
    }
    capture::WindowChange change;
    change.kind = kind;
    change.setBits = value;
    change.clearBits = ~value;
    Apply(hwnd, change);
}

}  // namespace app
