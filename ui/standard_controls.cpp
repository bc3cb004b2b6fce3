#include "ui/standard_controls.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/paint.h"
#include "ui/palette.h"

namespace ui {

// ---- Button ----

void Button::Create(HWND parent, const RECT& bounds, const std::wstring& caption) {
    CreateControl(L"BUTTON", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, bounds, parent,
                  caption.c_str());
}

void Button::SetDefault(bool isDefault) {
    if (Hwnd()) {
        ::SendMessageW(Hwnd(), BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

void Button::Click() {
    if (OnClick) {
        const auto handler = OnClick;
        handler(*this);
    }
    if (modalResult_ != 0 && Hwnd()) {
        if (Form* form = Application::Instance().FormOf(Hwnd())) form->SetModalResult(modalResult_);
    }
}

bool Button::OnReflected(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
    if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        Click();
        result = 0;
        return true;
    }
    return false;
}

// ---- ComboBox ----

void ComboBox::Create(HWND parent, const RECT& bounds, int dropDownCount) {
    const int count = std::max(1, dropDownCount);
    // Before the common controls 6 the height given at creation is the dropped-down height; the
    // control then keeps the closed height for its window, and a later resize to that height
    // (by a layout) leaves the list's height alone.
    RECT rc = bounds;
    rc.bottom = rc.top + (bounds.bottom - bounds.top) + itemHeight_ * count + 2;
    CreateControl(L"COMBOBOX",
                  WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
                      CBS_HASSTRINGS,
                  0, rc, parent);
    ::SendMessageW(Hwnd(), CB_SETMINVISIBLE, static_cast<WPARAM>(count), 0);
}

void ComboBox::SetItemHeight(int height) {
    itemHeight_ = std::max(1, height);
    if (!Hwnd()) return;
    // The selection field (-1) and the list's items.
    ::SendMessageW(Hwnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), itemHeight_);
    ::SendMessageW(Hwnd(), CB_SETITEMHEIGHT, 0, itemHeight_);
}

void ComboBox::SetItems(const std::vector<std::wstring>& items) {
    if (!Hwnd()) return;
    ::SendMessageW(Hwnd(), WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(Hwnd(), CB_RESETCONTENT, 0, 0);
    for (const std::wstring& item : items) {
        ::SendMessageW(Hwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    ::SendMessageW(Hwnd(), WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(Hwnd(), nullptr, TRUE);
}

namespace {

std::wstring ItemText(HWND combo, int index) {
    const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR || length <= 0) return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT copied = ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                          reinterpret_cast<LPARAM>(buffer.data()));
    if (copied == CB_ERR) return {};
    return std::wstring(buffer.data(), static_cast<size_t>(std::clamp<LRESULT>(copied, 0, length)));
}

}  // namespace

std::vector<std::wstring> ComboBox::Items() const {
    std::vector<std::wstring> items;
    const int n = Count();
    for (int i = 0; i < n; ++i) items.push_back(ItemText(Hwnd(), i));
    return items;
}

int ComboBox::Count() const {
    if (!Hwnd()) return 0;
    const LRESULT n = ::SendMessageW(Hwnd(), CB_GETCOUNT, 0, 0);
    return n == CB_ERR ? 0 : static_cast<int>(n);
}

int ComboBox::ItemIndex() const {
    if (!Hwnd()) return -1;
    const LRESULT index = ::SendMessageW(Hwnd(), CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : static_cast<int>(index);
}

void ComboBox::SetItemIndex(int index) {
    if (!Hwnd()) return;
    if (index < 0 || index >= Count()) index = -1;
    ::SendMessageW(Hwnd(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::wstring ComboBox::Text() const {
    const int index = ItemIndex();
    return index < 0 ? std::wstring() : ItemText(Hwnd(), index);
}

bool ComboBox::OnReflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
        case WM_COMMAND:
            if (HIWORD(wParam) == CBN_SELCHANGE && OnSelect) {
                const auto handler = OnSelect;
                handler(*this);
            }
            result = 0;
            return true;
        case WM_MEASUREITEM:
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight =
                static_cast<UINT>(itemHeight_);
            result = TRUE;
            return true;
        case WM_DRAWITEM:
            DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            result = TRUE;
            return true;
        default:
            return false;
    }
}

void ComboBox::DrawItem(const DRAWITEMSTRUCT& dis) {
    const bool selected = (dis.itemState & ODS_SELECTED) != 0;
    const COLORREF back = CurrentSystemColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    const COLORREF fore =
        selected ? CurrentSystemColor(COLOR_HIGHLIGHTTEXT) : ColorToRGB(GetFont().GetColor());
    FillSolidRect(dis.hDC, dis.rcItem, back);
    if (dis.itemID != static_cast<UINT>(-1)) {
        const std::wstring text = ItemText(dis.hwndItem, static_cast<int>(dis.itemID));
        const int savedDC = ::SaveDC(dis.hDC);
        ::SelectObject(dis.hDC, GetFont().Handle());
        ::SetTextColor(dis.hDC, fore);
        ::SetBkMode(dis.hDC, TRANSPARENT);
        RECT rc = dis.rcItem;
        ::ExtTextOutW(dis.hDC, rc.left + textMargin_, rc.top, ETO_CLIPPED, &rc, text.c_str(),
                      static_cast<UINT>(text.size()), nullptr);
        ::RestoreDC(dis.hDC, savedDC);
    }
    if ((dis.itemState & ODS_FOCUS) && !(dis.itemState & ODS_NOFOCUSRECT)) {
        ::DrawFocusRect(dis.hDC, &dis.rcItem);
    }
}

// ---- Memo ----

void Memo::Create(HWND parent, const RECT& bounds, bool readOnly) {
    DWORD style = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL;
    if (readOnly) style |= ES_READONLY;
    CreateControl(L"EDIT", style, WS_EX_CLIENTEDGE, bounds, parent);
}

void Memo::SetText(const std::wstring& text) {
    std::wstring normalized;
    normalized.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\r') {
            normalized += L"\r\n";
            if (i + 1 < text.size() && text[i + 1] == L'\n') ++i;
        } else if (c == L'\n') {
            normalized += L"\r\n";
        } else {
            normalized += c;
        }
    }
    NativeControl::SetText(normalized);
}

bool Memo::OnReflected(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
    // A read-only edit asks with WM_CTLCOLORSTATIC and would get the dialog colour.
    if (msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLOREDIT) {
        HDC dc = reinterpret_cast<HDC>(wParam);
        ::SetTextColor(dc, ColorToRGB(GetFont().GetColor()));
        ::SetBkColor(dc, CurrentSystemColor(COLOR_WINDOW));
        result = reinterpret_cast<LRESULT>(CurrentSystemBrush(COLOR_WINDOW));
        return true;
    }
    return false;
}

}  // namespace ui
