// The decoded parameters and results of the messages people look at. The fields, by name:
//   mouse buttons, WM_MOUSEMOVE, WM_MOUSEHOVER: x y keys (MK_ bits or "0"); X buttons add button
//   WM_MOUSEWHEEL/HWHEEL: x y delta keys; non-client mouse messages: x y hitTest (and button)
//   WM_NCHITTEST: x y; WM_CONTEXTMENU: window x y
//   WM_SETCURSOR, WM_MOUSEACTIVATE: window hitTest mouseMessage
//   WM_KEYDOWN/UP, WM_SYSKEYDOWN/UP: key repeat scanCode flags (KF_ bits or "0")
//   WM_CHAR, WM_SYSCHAR, WM_DEADCHAR, WM_SYSDEADCHAR: char code repeat scanCode flags
//   WM_IME_CHAR, WM_UNICHAR: char code; WM_HOTKEY: id key
//   WM_SIZE: type width height; WM_MOVE: x y; WM_SHOWWINDOW: show status
//   WM_ACTIVATE: state minimized other; WM_ACTIVATEAPP: active thread; WM_NCACTIVATE: active
//   WM_SETFOCUS, WM_KILLFOCUS, WM_CAPTURECHANGED: other; WM_ENABLE: enabled
//   WM_STYLECHANGING/CHANGED: which, and old new from the payload
//   WM_WINDOWPOSCHANGING/CHANGED (payload): x y width height insertAfter flags
//   WM_TIMER: id (proc); WM_SYSCOMMAND: command x y; WM_SIZING: edge, and rect from the payload
//   WM_MOVING: rect; WM_DPICHANGED: dpiX dpiY (rect); WM_GETMINMAXINFO (payload): maxSize
//   maxPosition minTrackSize maxTrackSize; WM_CREATE, WM_NCCREATE (payload): className text
//   WM_SETTEXT: text; WM_GETTEXT: max text; WM_COMMAND: id code control; WM_NOTIFY: id code from
//   WM_HSCROLL/VSCROLL: request position scrollBar; WM_PARENTNOTIFY: event (id child | x y)
//   WM_DRAWITEM, WM_MEASUREITEM, WM_DELETEITEM, WM_COMPAREITEM: id; WM_CTLCOLOR*: dc control
//   WM_SETICON, WM_GETICON: type; WM_SETFONT: font redraw; WM_NCCALCSIZE: validRects
//   control messages: index, text, start end, check ... (message_decode_controls.cpp)
// A copied text adds "text" to any message.
// Newer message constants (WM_DPICHANGED) are defined only for newer targets: ask for them.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00
#undef WINVER
#define WINVER 0x0A00
#include <windows.h>

#include <cwchar>
#include <iterator>

#include "capture/messages/message_decode_internal.h"
#include "capture/messages/message_names.h"
#include "capture/messages/message_names_internal.h"
#include "capture/messages/message_tables.h"

namespace capture {
namespace {

int SignedLow(uint64_t v) noexcept {
    return static_cast<int16_t>(Low(v));
}
int SignedHigh(uint64_t v) noexcept {
    return static_cast<int16_t>(High(v));
}

std::wstring NameOr(std::span<const NamedValue> table, int32_t value) {
    std::wstring_view name = FindName(table, value);
    return name.empty() ? Decimal(value) : std::wstring(name);
}

std::wstring PointText(int64_t x, int64_t y) {
    return Decimal(x) + L"," + Decimal(y);
}
std::wstring SizeText(int64_t cx, int64_t cy) {
    return Decimal(cx) + L"x" + Decimal(cy);
}

// A character as shown: in quotes, a control as its picture; a lone surrogate has no character.
std::wstring CharText(uint32_t code) {
    if (code >= 0xD800 && code <= 0xDFFF) return L"";
    std::wstring text;
    if (code > 0xFFFF && code <= 0x10FFFF) {
        code -= 0x10000;
        text += static_cast<wchar_t>(0xD800 + (code >> 10));
        text += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
    } else if (code <= 0xFFFF) {
        text += static_cast<wchar_t>(code);
    } else {
        return L"";
    }
    return L"'" + VisibleText(text) + L"'";
}

std::wstring CodePointText(uint32_t code) {
    wchar_t text[16];
    std::swprintf(text, std::size(text), L"U+%04X", code);
    return text;
}

class Decoder {
  public:
    Decoder(const MessageEvent& event, std::wstring_view realClass,
            const WindowClassLookup& classOf)
        : event_(event), realClass_(realClass), classOf_(classOf) {}

    void Add(std::wstring name, std::wstring value, bool quoted = false) {
        out_.fields.push_back({std::move(name), std::move(value), quoted});
    }
    void AddPoint(uint64_t lParam) {
        Add(L"x", Decimal(SignedLow(lParam)));
        Add(L"y", Decimal(SignedHigh(lParam)));
    }
    void AddWindow(const wchar_t* name, uint64_t hwnd) { Add(name, WindowText(hwnd)); }

    static std::wstring WindowText(uint64_t hwnd) { return HandleText(hwnd); }

    std::wstring ClassOf(uint64_t hwnd) const {
        if (!classOf_ || hwnd == 0) return {};
        return classOf_(hwnd);
    }

    const MessageEvent& event_;
    std::wstring_view realClass_;
    const WindowClassLookup& classOf_;
    DecodedMessage out_;
    bool payloadUsed_ = false;
};

// The character, when it is one (half of a surrogate pair is not), and its code.
void DecodeChar(Decoder& d, uint32_t code) {
    std::wstring shown = CharText(code);
    if (!shown.empty()) d.Add(L"char", std::move(shown));
    d.Add(L"code", CodePointText(code));
}

void DecodeKey(Decoder& d, uint64_t lParam) {
    d.Add(L"repeat", Decimal(Low(lParam)));
    d.Add(L"scanCode", HexText((lParam >> 16) & 0xFF, 2));
    d.Add(L"flags", FlagsText(High(lParam) & 0xFF00, tables::KeyFlags()));
}

void DecodeMouseButton(Decoder& d, const MessageEvent& e) {
    d.AddPoint(e.lParam);
    d.Add(L"keys", FlagsText(Low(e.wParam), tables::MouseKeyFlags()));
}

void DecodeXButton(Decoder& d, const MessageEvent& e) {
    d.AddPoint(e.lParam);
    d.Add(L"keys", FlagsText(Low(e.wParam), tables::MouseKeyFlags()));
    uint32_t button = High(e.wParam);
    d.Add(L"button", button == XBUTTON1   ? std::wstring(L"XBUTTON1")
                     : button == XBUTTON2 ? std::wstring(L"XBUTTON2")
                                          : Decimal(button));
}

// The payload's fields, unless the message's own decoder has used them.
void DecodePayload(Decoder& d, const MessageEvent& e) {
    if (d.payloadUsed_) return;
    const auto& v = e.values;
    switch (e.payloadKind) {
        case PayloadKind::None:
            return;
        case PayloadKind::Text:
            d.Add(L"text", VisibleText(e.text) + (e.payloadCut ? L"…" : L""), true);
            return;
        case PayloadKind::CreateStruct:
            d.Add(L"className", VisibleText(e.className), true);
            d.Add(L"text", VisibleText(e.text) + (e.payloadCut ? L"…" : L""), true);
            return;
        case PayloadKind::WindowPos: {
            d.Add(L"x", Decimal(static_cast<int32_t>(v[2])));
            d.Add(L"y", Decimal(static_cast<int32_t>(v[3])));
            d.Add(L"width", Decimal(static_cast<int32_t>(v[4])));
            d.Add(L"height", Decimal(static_cast<int32_t>(v[5])));
            auto after = static_cast<int32_t>(v[1]);
            d.Add(L"insertAfter", after == 0    ? std::wstring(L"HWND_TOP")
                                  : after == 1  ? std::wstring(L"HWND_BOTTOM")
                                  : after == -1 ? std::wstring(L"HWND_TOPMOST")
                                  : after == -2 ? std::wstring(L"HWND_NOTOPMOST")
                                                : Decoder::WindowText(static_cast<uint64_t>(v[1])));
            d.Add(L"flags", FlagsText(static_cast<uint32_t>(v[6]), tables::WindowPosFlags()));
            return;
        }
        case PayloadKind::StyleStruct:
            d.Add(L"old", HexText(static_cast<uint32_t>(v[0]), 8));
            d.Add(L"new", HexText(static_cast<uint32_t>(v[1]), 8));
            return;
        case PayloadKind::NotifyHeader:
            d.Add(L"from", Decoder::WindowText(static_cast<uint64_t>(v[0])));
            d.Add(L"code", Decimal(static_cast<int32_t>(v[2])));
            return;
        case PayloadKind::Rect: {
            auto l = static_cast<int32_t>(v[0]), t = static_cast<int32_t>(v[1]);
            auto r = static_cast<int32_t>(v[2]), b = static_cast<int32_t>(v[3]);
            d.Add(L"rect", L"(" + PointText(l, t) + L")-(" + PointText(r, b) + L") " +
                               SizeText(int64_t{r} - l, int64_t{b} - t));
            return;
        }
        case PayloadKind::MinMaxInfo: {
            auto at = [&](int i) { return static_cast<int32_t>(v[i]); };
            d.Add(L"maxSize", SizeText(at(2), at(3)));
            d.Add(L"maxPosition", PointText(at(4), at(5)));
            d.Add(L"minTrackSize", SizeText(at(6), at(7)));
            d.Add(L"maxTrackSize", SizeText(at(8), at(9)));
            return;
        }
        case PayloadKind::ItemData:
            d.Add(L"itemData", HexText(static_cast<uint64_t>(v[0]), 1));
            return;
    }
}

void DecodeWindowMessage(Decoder& d, const MessageEvent& e) {
    const uint64_t wp = e.wParam, lp = e.lParam;
    switch (e.message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK:
        case WM_MOUSEHOVER:
            DecodeMouseButton(d, e);
            return;
        case WM_XBUTTONDOWN:
        case WM_XBUTTONUP:
        case WM_XBUTTONDBLCLK:
            DecodeXButton(d, e);
            return;
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL:
            d.AddPoint(lp);
            d.Add(L"delta", Decimal(SignedHigh(wp)));
            d.Add(L"keys", FlagsText(Low(wp), tables::MouseKeyFlags()));
            return;
        case WM_NCMOUSEMOVE:
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONUP:
        case WM_NCLBUTTONDBLCLK:
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONUP:
        case WM_NCRBUTTONDBLCLK:
        case WM_NCMBUTTONDOWN:
        case WM_NCMBUTTONUP:
        case WM_NCMBUTTONDBLCLK:
        case WM_NCMOUSEHOVER:
            d.AddPoint(lp);
            d.Add(L"hitTest", NameOr(tables::HitTestCodes(), static_cast<int32_t>(wp)));
            return;
        case WM_NCXBUTTONDOWN:
        case WM_NCXBUTTONUP:
        case WM_NCXBUTTONDBLCLK:
            d.AddPoint(lp);
            d.Add(L"hitTest", NameOr(tables::HitTestCodes(), SignedLow(wp)));
            d.Add(L"button", High(wp) == XBUTTON1   ? std::wstring(L"XBUTTON1")
                             : High(wp) == XBUTTON2 ? std::wstring(L"XBUTTON2")
                                                    : Decimal(High(wp)));
            return;
        case WM_NCHITTEST:
        case WM_CONTEXTMENU:
            if (e.message == WM_CONTEXTMENU) d.AddWindow(L"window", wp);
            d.AddPoint(lp);
            return;
        case WM_SETCURSOR:
        case WM_MOUSEACTIVATE:
            d.AddWindow(L"window", wp);
            d.Add(L"hitTest", NameOr(tables::HitTestCodes(), SignedLow(lp)));
            d.Add(L"mouseMessage",
                  High(lp) == 0 ? std::wstring(L"0") : MessageName(High(lp), L"", nullptr));
            return;
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP: {
            std::wstring_view key =
                FindName(tables::VirtualKeys(), static_cast<int32_t>(wp & 0xFF));
            d.Add(L"key", key.empty() || wp > 0xFF ? HexText(wp, 2) : std::wstring(key));
            DecodeKey(d, lp);
            return;
        }
        case WM_CHAR:
        case WM_SYSCHAR:
        case WM_DEADCHAR:
        case WM_SYSDEADCHAR:
            DecodeChar(d, Low(wp));
            DecodeKey(d, lp);
            return;
        case WM_IME_CHAR:
            DecodeChar(d, Low(wp));
            return;
        case WM_UNICHAR:
            if (wp == UNICODE_NOCHAR) {
                d.Add(L"code", L"UNICODE_NOCHAR");
            } else {
                DecodeChar(d, static_cast<uint32_t>(wp));
            }
            return;
        case WM_HOTKEY:
            d.Add(L"id", Decimal(static_cast<int32_t>(wp)));
            d.Add(L"key", NameOr(tables::VirtualKeys(), static_cast<int32_t>(High(lp))));
            return;
        case WM_SIZE:
            d.Add(L"type", NameOr(tables::SizeTypes(), static_cast<int32_t>(wp)));
            d.Add(L"width", Decimal(Low(lp)));
            d.Add(L"height", Decimal(High(lp)));
            return;
        case WM_MOVE:
            d.AddPoint(lp);
            return;
        case WM_SHOWWINDOW:
            d.Add(L"show", Bool(wp));
            d.Add(L"status", lp == 0
                                 ? std::wstring(L"0")
                                 : NameOr(tables::ShowWindowReasons(), static_cast<int32_t>(lp)));
            return;
        case WM_ACTIVATE:
            d.Add(L"state", NameOr(tables::ActivateStates(), static_cast<int32_t>(Low(wp))));
            d.Add(L"minimized", Bool(High(wp)));
            d.AddWindow(L"other", lp);
            return;
        case WM_ACTIVATEAPP:
            d.Add(L"active", Bool(wp));
            d.Add(L"thread", Decimal(static_cast<uint32_t>(lp)));
            return;
        case WM_NCACTIVATE:
            d.Add(L"active", Bool(wp));
            return;
        case WM_ENABLE:
            d.Add(L"enabled", Bool(wp));
            return;
        case WM_SETREDRAW:
            d.Add(L"redraw", Bool(wp));
            return;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            d.AddWindow(L"other", wp);
            return;
        case WM_CAPTURECHANGED:
            d.AddWindow(L"other", lp);
            return;
        case WM_STYLECHANGING:
        case WM_STYLECHANGED: {
            auto which = static_cast<int32_t>(wp);
            d.Add(L"which", which == GWL_STYLE     ? std::wstring(L"GWL_STYLE")
                            : which == GWL_EXSTYLE ? std::wstring(L"GWL_EXSTYLE")
                                                   : Decimal(which));
            return;
        }
        case WM_TIMER:
        case 0x0118:  // WM_SYSTIMER
            d.Add(L"id", Decimal(static_cast<int64_t>(wp)));
            if (lp != 0) d.Add(L"proc", HexText(lp, 8));
            return;
        case WM_SYSCOMMAND: {
            auto command = static_cast<uint32_t>(wp);
            std::wstring_view name =
                FindName(tables::SystemCommands(), static_cast<int32_t>(command));
            if (name.empty()) {
                name = FindName(tables::SystemCommands(), static_cast<int32_t>(command & 0xFFF0));
                d.Add(L"command", name.empty()
                                      ? HexText(command, 4)
                                      : std::wstring(name) + L"+" + Decimal(command & 0xF));
            } else {
                d.Add(L"command", std::wstring(name));
            }
            d.AddPoint(lp);
            return;
        }
        case WM_SIZING:
            d.Add(L"edge", NameOr(tables::SizingEdges(), static_cast<int32_t>(wp)));
            return;
        case WM_DPICHANGED:
            d.Add(L"dpiX", Decimal(Low(wp)));
            d.Add(L"dpiY", Decimal(High(wp)));
            return;
        case WM_NCCALCSIZE:
            d.Add(L"validRects", Bool(wp));
            return;
        case WM_GETTEXT:
            d.Add(L"max", Decimal(static_cast<int64_t>(wp)));
            return;
        case WM_SETICON:
        case WM_GETICON:
            d.Add(L"type", NameOr(tables::IconTypes(), static_cast<int32_t>(wp)));
            return;
        case WM_SETFONT:
            d.Add(L"font", Decoder::WindowText(wp));
            d.Add(L"redraw", Bool(lp));
            return;
        case WM_HSCROLL:
        case WM_VSCROLL:
            d.Add(L"request", NameOr(tables::ScrollRequests(), static_cast<int32_t>(Low(wp))));
            d.Add(L"position", Decimal(SignedHigh(wp)));
            d.AddWindow(L"scrollBar", lp);
            return;
        case WM_PARENTNOTIFY: {
            uint32_t event = Low(wp);
            d.Add(L"event", MessageName(event, L"", nullptr));
            if (event == WM_CREATE || event == WM_DESTROY) {
                d.Add(L"id", Decimal(High(wp)));
                d.AddWindow(L"child", lp);
            } else {
                d.AddPoint(lp);
            }
            return;
        }
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_DELETEITEM:
        case WM_COMPAREITEM:
            d.Add(L"id", Decimal(static_cast<int64_t>(wp)));
            return;
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            d.Add(L"dc", Decoder::WindowText(wp));
            d.AddWindow(L"control", lp);
            return;
        default:
            return;
    }
}

}  // namespace

DecodedMessage DecodeMessage(const MessageEvent& event, std::wstring_view realClass,
                             const RegisteredNameLookup& lookup) {
    return DecodeMessage(event, realClass, lookup, nullptr);
}

DecodedMessage DecodeMessage(const MessageEvent& event, std::wstring_view realClass,
                             const RegisteredNameLookup& lookup, const WindowClassLookup& classOf) {
    Decoder d(event, realClass, classOf);
    d.out_.name = MessageName(event.message, realClass, lookup);
    if (!ClassMessageName(event.message, realClass).empty()) {
        DecodeControlMessage(d.out_, event, FamilyOfClass(realClass));
    } else if (event.message == WM_COMMAND) {
        DecodeCommand(d.out_, event, d.ClassOf(event.lParam));
    } else if (event.message == WM_NOTIFY) {
        std::wstring senderClass;
        if (event.payloadKind == PayloadKind::NotifyHeader) {
            senderClass = d.ClassOf(static_cast<uint64_t>(event.values[0]));
        }
        DecodeNotify(d.out_, event, senderClass);
        d.payloadUsed_ = true;
    } else {
        DecodeWindowMessage(d, event);
    }
    DecodePayload(d, event);
    if (event.kind == MessageKind::Returned) {
        d.out_.resultText = ResultText(event, realClass);
    }
    std::wstring& summary = d.out_.summary;
    for (const DecodedField& field : d.out_.fields) {
        if (!summary.empty()) summary += L' ';
        summary += field.name;
        summary += field.quoted ? L"=\"" + field.value + L"\"" : L"=" + field.value;
    }
    return d.out_;
}

}  // namespace capture
