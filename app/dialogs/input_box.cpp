#include "app/dialogs/input_box.h"

#include <cstdint>
#include <vector>

namespace app {
namespace {

constexpr int kEditId = 100;

// The template's bytes, WORD-aligned, with DWORD alignment before each item.
class TemplateWriter {
  public:
    void Word(WORD w) { words_.push_back(w); }
    void DWord(DWORD d) {
        Word(LOWORD(d));
        Word(HIWORD(d));
    }
    void Text(const std::wstring& text) {
        for (wchar_t c : text) Word(static_cast<WORD>(c));
        Word(0);
    }
    void AlignDWord() {
        if (words_.size() % 2) Word(0);
    }
    // One control: its style, its place in dialog units, its ID, its class atom and its text.
    void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom,
              const std::wstring& text) {
        AlignDWord();
        DWord(style | WS_CHILD | WS_VISIBLE);
        DWord(0);
        for (short v : {x, y, cx, cy}) Word(static_cast<WORD>(v));
        Word(id);
        Word(0xFFFF);
        Word(atom);
        Text(text);
        Word(0);  // no creation data
    }
    const WORD* Data() const { return words_.data(); }

  private:
    std::vector<WORD> words_;
};

struct BoxState {
    std::wstring initial;
    std::wstring result;
};

INT_PTR CALLBACK BoxProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) noexcept {
    switch (msg) {
        case WM_INITDIALOG: {
            ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            const auto* state = reinterpret_cast<BoxState*>(lParam);
            const HWND edit = ::GetDlgItem(dialog, kEditId);
            ::SetWindowTextW(edit, state->initial.c_str());
            ::SendMessageW(edit, EM_SETSEL, 0, -1);
            ::SetFocus(edit);
            return FALSE;  // the focus is set
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                auto* state = reinterpret_cast<BoxState*>(::GetWindowLongPtrW(dialog, DWLP_USER));
                const HWND edit = ::GetDlgItem(dialog, kEditId);
                const int length = ::GetWindowTextLengthW(edit);
                std::vector<wchar_t> text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
                ::GetWindowTextW(edit, text.data(), static_cast<int>(text.size()));
                try {
                    state->result = text.data();
                } catch (...) {
                    ::EndDialog(dialog, IDCANCEL);
                    return TRUE;
                }
                ::EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                ::EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

std::optional<std::wstring> AskText(HWND owner, const std::wstring& caption,
                                    const std::wstring& prompt, const std::wstring& initial) {
    TemplateWriter t;
    // DLGTEMPLATE: style, extended style, item count, place and size in dialog units.
    t.DWord(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    t.DWord(0);
    t.Word(4);
    for (short v : {0, 0, 240, 66}) t.Word(static_cast<WORD>(v));
    t.Word(0);  // no menu
    t.Word(0);  // the dialog class
    t.Text(caption);
    t.Word(9);
    t.Text(L"MS Shell Dlg");
    t.Item(SS_LEFT | SS_NOPREFIX, 7, 7, 226, 10, 0xFFFF, 0x0082, prompt);
    t.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 20, 226, 13, kEditId, 0x0081, L"");
    t.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 129, 44, 50, 15, IDOK, 0x0080, L"OK");
    t.Item(BS_PUSHBUTTON | WS_TABSTOP, 183, 44, 50, 15, IDCANCEL, 0x0080, L"キャンセル");
    BoxState state{initial, L""};
    const INT_PTR answer = ::DialogBoxIndirectParamW(
        ::GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(t.Data()), owner, BoxProc,
        reinterpret_cast<LPARAM>(&state));
    if (answer != IDOK) return std::nullopt;
    return state.result;
}

}  // namespace app
