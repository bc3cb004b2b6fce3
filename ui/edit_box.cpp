#include "ui/edit_box.h"

#include <commctrl.h>

namespace ui {

void EditBox::Create(HWND parent, const RECT& bounds) {
    CreateControl(L"EDIT", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, bounds,
                  parent);
}

void EditBox::SetCueBanner(const std::wstring& text) {
    ::SendMessageW(Hwnd(), EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

bool EditBox::OnReflected(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
    if (msg == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
        if (OnChange) OnChange(*this);
        result = 0;
        return true;
    }
    return false;
}

bool EditBox::OnControlMessage(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
    if (msg != WM_KEYDOWN || !OnNavigationKey) return false;
    switch (wParam) {
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
            if (!OnNavigationKey(*this, static_cast<UINT>(wParam))) return false;
            result = 0;
            return true;
        default:
            return false;
    }
}

}  // namespace ui
