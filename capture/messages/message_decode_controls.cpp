// The decoded parameters of control messages, the codes of WM_COMMAND and WM_NOTIFY, and the
// results of returned messages.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00
#undef WINVER
#define WINVER 0x0A00
#undef _WIN32_IE
#define _WIN32_IE 0x0A00
#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "capture/messages/message_decode_internal.h"
#include "capture/messages/message_names_internal.h"

namespace capture {
namespace {

std::wstring Signed(uint64_t v) {
    return Decimal(static_cast<int32_t>(static_cast<uint32_t>(v)));
}
std::wstring Window(uint64_t hwnd) {
    return HandleText(hwnd);
}

void Add(DecodedMessage& out, std::wstring name, std::wstring value) {
    out.fields.push_back({std::move(name), std::move(value), false});
}

void DecodeListBox(DecodedMessage& out, const MessageEvent& e) {
    switch (e.message) {
        case LB_GETTEXT:
        case LB_GETTEXTLEN:
        case LB_SETCURSEL:
        case LB_DELETESTRING:
        case LB_INSERTSTRING:
        case LB_GETITEMDATA:
        case LB_SETITEMDATA:
        case LB_SETTOPINDEX:
        case LB_GETSEL:
        case LB_SETCARETINDEX:
        case LB_SETANCHORINDEX:
        case LB_GETITEMRECT:
        case LB_GETITEMHEIGHT:
        case LB_FINDSTRING:
        case LB_FINDSTRINGEXACT:
        case LB_SELECTSTRING:
            Add(out, L"index", Signed(e.wParam));
            return;
        case LB_SETSEL:
            Add(out, L"select", Bool(e.wParam));
            Add(out, L"index", Signed(e.lParam));
            return;
        default:
            return;
    }
}

void DecodeComboBox(DecodedMessage& out, const MessageEvent& e) {
    switch (e.message) {
        case CB_GETLBTEXT:
        case CB_GETLBTEXTLEN:
        case CB_SETCURSEL:
        case CB_DELETESTRING:
        case CB_INSERTSTRING:
        case CB_GETITEMDATA:
        case CB_SETITEMDATA:
        case CB_SETTOPINDEX:
        case CB_GETITEMHEIGHT:
        case CB_SETITEMHEIGHT:
        case CB_FINDSTRING:
        case CB_FINDSTRINGEXACT:
        case CB_SELECTSTRING:
            Add(out, L"index", Signed(e.wParam));
            return;
        case CB_SHOWDROPDOWN:
            Add(out, L"show", Bool(e.wParam));
            return;
        case CB_LIMITTEXT:
            Add(out, L"max", Signed(e.wParam));
            return;
        case CB_SETEDITSEL:
            Add(out, L"start", Decimal(static_cast<int16_t>(Low(e.lParam))));
            Add(out, L"end", Decimal(static_cast<int16_t>(High(e.lParam))));
            return;
        default:
            return;
    }
}

void DecodeEdit(DecodedMessage& out, const MessageEvent& e) {
    switch (e.message) {
        case EM_SETSEL:
            Add(out, L"start", Signed(e.wParam));
            Add(out, L"end", Signed(e.lParam));
            return;
        case EM_REPLACESEL:
            Add(out, L"canUndo", Bool(e.wParam));
            return;
        case EM_LIMITTEXT:
            Add(out, L"max", Signed(e.wParam));
            return;
        case EM_SETREADONLY:
            Add(out, L"readOnly", Bool(e.wParam));
            return;
        case EM_SETMODIFY:
            Add(out, L"modified", Bool(e.wParam));
            return;
        case EM_LINEINDEX:
        case EM_GETLINE:
            Add(out, L"line", Signed(e.wParam));
            return;
        case EM_LINELENGTH:
        case EM_LINEFROMCHAR:
            Add(out, L"char", Signed(e.wParam));
            return;
        case EM_SCROLL:
            Add(out, L"request", [&] {
                std::wstring_view name =
                    FindName(tables::ScrollRequests(), static_cast<int32_t>(e.wParam));
                return name.empty() ? Signed(e.wParam) : std::wstring(name);
            }());
            return;
        default:
            return;
    }
}

void DecodeCommonControl(DecodedMessage& out, const MessageEvent& e, ControlFamily family) {
    const uint32_t m = e.message;
    switch (family) {
        case ControlFamily::ListView:
            if (m == LVM_DELETEITEM || m == LVM_ENSUREVISIBLE || m == LVM_GETITEMTEXTW ||
                m == LVM_GETITEMTEXTA || m == LVM_SETITEMSTATE || m == LVM_GETITEMSTATE ||
                m == LVM_REDRAWITEMS || m == LVM_SETITEMTEXTW || m == LVM_SETITEMTEXTA) {
                Add(out, L"index", Signed(e.wParam));
            } else if (m == LVM_GETNEXTITEM) {
                Add(out, L"start", Signed(e.wParam));
                Add(out, L"flags", HexText(Low(e.lParam), 4));
            } else if (m == LVM_SETITEMCOUNT) {
                Add(out, L"count", Signed(e.wParam));
            }
            return;
        case ControlFamily::Tab:
            if (m == TCM_SETCURSEL || m == TCM_DELETEITEM || m == TCM_SETCURFOCUS ||
                m == TCM_GETITEMW || m == TCM_GETITEMA || m == TCM_SETITEMW || m == TCM_SETITEMA ||
                m == TCM_INSERTITEMW || m == TCM_INSERTITEMA) {
                Add(out, L"index", Signed(e.wParam));
            }
            return;
        case ControlFamily::Progress:
            if (m == PBM_SETPOS) Add(out, L"position", Signed(e.wParam));
            if (m == PBM_DELTAPOS) Add(out, L"delta", Signed(e.wParam));
            if (m == PBM_SETRANGE32) {
                Add(out, L"min", Signed(e.wParam));
                Add(out, L"max", Signed(e.lParam));
            }
            if (m == PBM_SETRANGE) {
                Add(out, L"min", Decimal(Low(e.lParam)));
                Add(out, L"max", Decimal(High(e.lParam)));
            }
            return;
        case ControlFamily::Trackbar:
            if (m == TBM_SETPOS) {
                Add(out, L"redraw", Bool(e.wParam));
                Add(out, L"position", Signed(e.lParam));
            }
            if (m == TBM_SETRANGEMIN) Add(out, L"min", Signed(e.lParam));
            if (m == TBM_SETRANGEMAX) Add(out, L"max", Signed(e.lParam));
            return;
        case ControlFamily::UpDown:
            if (m == UDM_SETPOS32) Add(out, L"position", Signed(e.lParam));
            if (m == UDM_SETRANGE32) {
                Add(out, L"min", Signed(e.wParam));
                Add(out, L"max", Signed(e.lParam));
            }
            return;
        case ControlFamily::Toolbar:
            if (m == TB_ENABLEBUTTON || m == TB_CHECKBUTTON || m == TB_PRESSBUTTON ||
                m == TB_HIDEBUTTON || m == TB_INDETERMINATE || m == TB_MARKBUTTON) {
                Add(out, L"id", Signed(e.wParam));
                Add(out, L"on", Bool(Low(e.lParam)));
            } else if (m == TB_ISBUTTONENABLED || m == TB_ISBUTTONCHECKED ||
                       m == TB_ISBUTTONPRESSED || m == TB_ISBUTTONHIDDEN ||
                       m == TB_COMMANDTOINDEX || m == TB_GETSTATE) {
                Add(out, L"id", Signed(e.wParam));
            }
            return;
        case ControlFamily::StatusBar:
            if (m == SB_SETTEXTW || m == SB_SETTEXTA || m == SB_GETTEXTW || m == SB_GETTEXTA ||
                m == SB_GETTEXTLENGTHW || m == SB_GETTEXTLENGTHA) {
                Add(out, L"part", Decimal(Low(e.wParam) & 0xFF));
            }
            return;
        default:
            return;
    }
}

// The tables of WM_COMMAND codes, by the control's family.
std::span<const NamedValue> CommandTable(ControlFamily family) noexcept {
    switch (family) {
        case ControlFamily::Button:
            return tables::ButtonCommands();
        case ControlFamily::Edit:
        case ControlFamily::RichEdit:
            return tables::EditCommands();
        case ControlFamily::ListBox:
            return tables::ListBoxCommands();
        case ControlFamily::ComboBox:
        case ControlFamily::ComboBoxEx:
            return tables::ComboBoxCommands();
        case ControlFamily::Static:
            return tables::StaticCommands();
        default:
            return {};
    }
}

std::span<const NamedValue> NotifyTable(ControlFamily family) noexcept {
    switch (family) {
        case ControlFamily::ListView:
            return tables::ListViewNotifications();
        case ControlFamily::TreeView:
            return tables::TreeViewNotifications();
        case ControlFamily::Tab:
            return tables::TabNotifications();
        case ControlFamily::Header:
            return tables::HeaderNotifications();
        case ControlFamily::Toolbar:
            return tables::ToolbarNotifications();
        case ControlFamily::Tooltip:
            return tables::TooltipNotifications();
        case ControlFamily::UpDown:
            return tables::UpDownNotifications();
        case ControlFamily::DateTime:
            return tables::DateTimeNotifications();
        case ControlFamily::MonthCalendar:
            return tables::MonthCalendarNotifications();
        case ControlFamily::Rebar:
            return tables::RebarNotifications();
        case ControlFamily::ComboBoxEx:
            return tables::ComboBoxExNotifications();
        case ControlFamily::RichEdit:
            return tables::RichEditNotifications();
        default:
            return {};
    }
}

// Every name a code has in the tables, joined by "/"; empty for none.
std::wstring AllNames(std::initializer_list<std::span<const NamedValue>> all, int32_t code) {
    std::wstring names;
    for (std::span<const NamedValue> table : all) {
        std::wstring_view name = FindName(table, code);
        if (name.empty()) continue;
        if (!names.empty()) names += L'/';
        names += name;
    }
    return names;
}

std::wstring CommandCode(uint32_t code, std::wstring_view controlClass) {
    std::wstring_view name =
        FindName(CommandTable(FamilyOfClass(controlClass)), static_cast<int32_t>(code));
    if (!name.empty()) return std::wstring(name);
    using namespace tables;
    std::wstring names = AllNames(
        {ButtonCommands(), EditCommands(), ListBoxCommands(), ComboBoxCommands(), StaticCommands()},
        static_cast<int32_t>(code));
    if (controlClass.empty() && !names.empty()) return names;
    return HexText(code, 4);
}

std::wstring NotifyCode(int32_t code, std::wstring_view senderClass) {
    ControlFamily family = FamilyOfClass(senderClass);
    std::wstring_view name = FindName(NotifyTable(family), code);
    if (name.empty()) name = FindName(tables::CommonNotifications(), code);
    if (!name.empty()) return std::wstring(name);
    using namespace tables;
    std::wstring names =
        AllNames({ListViewNotifications(), TreeViewNotifications(), TabNotifications(),
                  HeaderNotifications(), ToolbarNotifications(), TooltipNotifications(),
                  UpDownNotifications(), DateTimeNotifications(), MonthCalendarNotifications(),
                  RebarNotifications(), ComboBoxExNotifications(), RichEditNotifications()},
                 code);
    return names.empty() ? Decimal(code) : names;
}

std::wstring ListResult(int64_t result, bool comboBox) {
    if (result == -1) return comboBox ? L"CB_ERR" : L"LB_ERR";
    if (result == -2) return comboBox ? L"CB_ERRSPACE" : L"LB_ERRSPACE";
    return Decimal(result);
}

std::wstring ControlResult(const MessageEvent& e, ControlFamily family) {
    const uint32_t m = e.message;
    const int64_t r = e.result;
    switch (family) {
        case ControlFamily::ListBox:
            if (m == LB_GETITEMDATA || m == LB_SETITEMDATA || m == LB_GETITEMRECT ||
                m == LB_GETHORIZONTALEXTENT || m == LB_GETLOCALE || m == LB_SETLOCALE ||
                m == LB_ITEMFROMPOINT || m == LB_GETLISTBOXINFO) {
                return {};
            }
            return ListResult(r, false);
        case ControlFamily::ComboBox:
        case ControlFamily::ComboBoxEx:
            if (m == CB_GETDROPPEDSTATE || m == CB_GETEXTENDEDUI || m == CB_SHOWDROPDOWN) {
                return Bool(r);
            }
            if (m == CB_ADDSTRING || m == CB_INSERTSTRING || m == CB_DELETESTRING ||
                m == CB_GETCURSEL || m == CB_SETCURSEL || m == CB_GETCOUNT || m == CB_GETLBTEXT ||
                m == CB_GETLBTEXTLEN || m == CB_FINDSTRING || m == CB_FINDSTRINGEXACT ||
                m == CB_SELECTSTRING || m == CB_GETTOPINDEX || m == CB_SETTOPINDEX || m == CB_DIR ||
                m == CB_GETITEMHEIGHT || m == CB_SETITEMHEIGHT || m == CB_INITSTORAGE) {
                return ListResult(r, true);
            }
            return {};
        case ControlFamily::Button:
            if (m == BM_GETCHECK) {
                std::wstring_view name =
                    FindName(tables::ButtonCheckStates(), static_cast<int32_t>(r));
                return name.empty() ? Decimal(r) : std::wstring(name);
            }
            if (m == BM_GETSTATE) return HexText(static_cast<uint64_t>(r) & 0xFFFFFFFF, 4);
            return {};
        case ControlFamily::Edit:
        case ControlFamily::RichEdit:
            if (m == EM_GETSEL) {
                return Decimal(Low(static_cast<uint64_t>(r))) + L"," +
                       Decimal(High(static_cast<uint64_t>(r)));
            }
            if (m == EM_GETLINECOUNT || m == EM_LINEINDEX || m == EM_LINELENGTH ||
                m == EM_LINEFROMCHAR || m == EM_GETFIRSTVISIBLELINE || m == EM_GETLIMITTEXT ||
                m == EM_GETLINE) {
                return Decimal(static_cast<int32_t>(r));
            }
            if (m == EM_CANUNDO || m == EM_GETMODIFY || m == EM_SETREADONLY || m == EM_UNDO) {
                return Bool(r);
            }
            return {};
        case ControlFamily::ListView:
            if (m == LVM_GETITEMCOUNT || m == LVM_GETNEXTITEM || m == LVM_GETSELECTEDCOUNT ||
                m == LVM_INSERTITEMW || m == LVM_INSERTITEMA || m == LVM_GETTOPINDEX ||
                m == LVM_GETCOUNTPERPAGE || m == LVM_HITTEST || m == LVM_SUBITEMHITTEST ||
                m == LVM_GETSELECTIONMARK || m == LVM_GETHOTITEM || m == LVM_INSERTCOLUMNW ||
                m == LVM_INSERTCOLUMNA || m == LVM_FINDITEMW || m == LVM_FINDITEMA ||
                m == LVM_GETITEMTEXTW || m == LVM_GETITEMTEXTA) {
                return Decimal(static_cast<int32_t>(r));
            }
            if (m == LVM_DELETEITEM || m == LVM_DELETEALLITEMS || m == LVM_SETITEMSTATE ||
                m == LVM_ENSUREVISIBLE || m == LVM_SETITEMW || m == LVM_SETITEMA ||
                m == LVM_SETITEMTEXTW || m == LVM_SETITEMTEXTA || m == LVM_DELETECOLUMN) {
                return Bool(r);
            }
            return {};
        case ControlFamily::Tab:
            if (m == TCM_GETCURSEL || m == TCM_SETCURSEL || m == TCM_GETITEMCOUNT ||
                m == TCM_INSERTITEMW || m == TCM_INSERTITEMA || m == TCM_GETCURFOCUS ||
                m == TCM_HITTEST || m == TCM_GETROWCOUNT) {
                return Decimal(static_cast<int32_t>(r));
            }
            return {};
        case ControlFamily::Toolbar:
            if (m == TB_BUTTONCOUNT || m == TB_COMMANDTOINDEX || m == TB_HITTEST ||
                m == TB_GETHOTITEM) {
                return Decimal(static_cast<int32_t>(r));
            }
            if (m == TB_ISBUTTONENABLED || m == TB_ISBUTTONCHECKED || m == TB_ISBUTTONPRESSED ||
                m == TB_ISBUTTONHIDDEN || m == TB_ISBUTTONINDETERMINATE) {
                return Bool(r);
            }
            return {};
        case ControlFamily::Header:
            if (m == HDM_GETITEMCOUNT || m == HDM_INSERTITEMW || m == HDM_INSERTITEMA ||
                m == HDM_HITTEST) {
                return Decimal(static_cast<int32_t>(r));
            }
            return {};
        case ControlFamily::TreeView:
            if (m == TVM_GETCOUNT || m == TVM_GETVISIBLECOUNT)
                return Decimal(static_cast<int32_t>(r));
            return {};
        case ControlFamily::Progress:
            if (m == PBM_GETPOS || m == PBM_SETPOS || m == PBM_DELTAPOS || m == PBM_STEPIT) {
                return Decimal(static_cast<int32_t>(r));
            }
            return {};
        case ControlFamily::Trackbar:
            if (m == TBM_GETPOS || m == TBM_GETRANGEMIN || m == TBM_GETRANGEMAX) {
                return Decimal(static_cast<int32_t>(r));
            }
            return {};
        case ControlFamily::UpDown:
            if (m == UDM_GETPOS32) return Decimal(static_cast<int32_t>(r));
            return {};
        case ControlFamily::Rebar:
            if (m == RB_GETBANDCOUNT || m == RB_IDTOINDEX || m == RB_HITTEST ||
                m == RB_GETROWCOUNT) {
                return Decimal(static_cast<int32_t>(r));
            }
            return {};
        case ControlFamily::Tooltip:
            if (m == TTM_GETTOOLCOUNT) return Decimal(static_cast<int32_t>(r));
            return {};
        case ControlFamily::StatusBar:
            if (m == SB_GETPARTS) return Decimal(static_cast<int32_t>(r));
            return {};
        default:
            return {};
    }
}

std::wstring WindowResult(const MessageEvent& e) {
    const int64_t r = e.result;
    auto boolOrNumber = [r] { return r == 0 || r == 1 ? Bool(r) : Decimal(r); };
    switch (e.message) {
        case WM_NCHITTEST: {
            std::wstring_view name = FindName(tables::HitTestCodes(), static_cast<int32_t>(r));
            return name.empty() ? Decimal(r) : std::wstring(name);
        }
        case WM_MOUSEACTIVATE: {
            std::wstring_view name =
                FindName(tables::MouseActivateResults(), static_cast<int32_t>(r));
            return name.empty() ? Decimal(r) : std::wstring(name);
        }
        case WM_GETDLGCODE:
            return FlagsText(static_cast<uint64_t>(r) & 0xFFFFFFFF, tables::DialogCodes());
        case WM_SETCURSOR:
        case WM_ERASEBKGND:
        case WM_NCACTIVATE:
        case WM_NCCREATE:
        case WM_QUERYENDSESSION:
        case WM_QUERYOPEN:
        case WM_SETTEXT:
        case WM_COPYDATA:
        case WM_QUERYNEWPALETTE:
        case WM_HELP:
        case WM_APPCOMMAND:
            return boolOrNumber();
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
        case WM_CREATE:
            return Decimal(r);
        case WM_NOTIFYFORMAT:
            return r == NFR_ANSI      ? std::wstring(L"NFR_ANSI")
                   : r == NFR_UNICODE ? std::wstring(L"NFR_UNICODE")
                                      : Decimal(r);
        case WM_GETFONT:
        case WM_GETICON:
        case WM_SETICON:
        case WM_QUERYDRAGICON:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            return Window(static_cast<uint64_t>(r));
        default:
            return {};
    }
}

}  // namespace

void DecodeControlMessage(DecodedMessage& out, const MessageEvent& event, ControlFamily family) {
    switch (family) {
        case ControlFamily::ListBox:
            DecodeListBox(out, event);
            return;
        case ControlFamily::ComboBox:
        case ControlFamily::ComboBoxEx:
            DecodeComboBox(out, event);
            return;
        case ControlFamily::Edit:
        case ControlFamily::RichEdit:
            DecodeEdit(out, event);
            return;
        case ControlFamily::Button:
            if (event.message == BM_SETCHECK) {
                std::wstring_view name =
                    FindName(tables::ButtonCheckStates(), static_cast<int32_t>(event.wParam));
                Add(out, L"check", name.empty() ? Signed(event.wParam) : std::wstring(name));
            } else if (event.message == BM_SETSTATE) {
                Add(out, L"highlight", Bool(event.wParam));
            }
            return;
        default:
            DecodeCommonControl(out, event, family);
            return;
    }
}

void DecodeCommand(DecodedMessage& out, const MessageEvent& event, std::wstring_view controlClass) {
    Add(out, L"id", Decimal(Low(event.wParam)));
    uint32_t code = High(event.wParam);
    if (event.lParam == 0) {
        Add(out, L"code",
            code == 0   ? std::wstring(L"menu")
            : code == 1 ? std::wstring(L"accelerator")
                        : HexText(code, 4));
    } else {
        Add(out, L"code", CommandCode(code, controlClass));
    }
    Add(out, L"control", Window(event.lParam));
}

void DecodeNotify(DecodedMessage& out, const MessageEvent& event, std::wstring_view senderClass) {
    Add(out, L"id", Decimal(static_cast<int64_t>(event.wParam)));
    if (event.payloadKind != PayloadKind::NotifyHeader) return;
    auto code = static_cast<int32_t>(static_cast<uint32_t>(event.values[2]));
    Add(out, L"code", NotifyCode(code, senderClass));
    Add(out, L"from", Window(static_cast<uint64_t>(event.values[0])));
}

std::wstring ResultText(const MessageEvent& event, std::wstring_view realClass) {
    if (!ClassMessageName(event.message, realClass).empty()) {
        return ControlResult(event, FamilyOfClass(realClass));
    }
    if (event.message < WM_USER) return WindowResult(event);
    return {};
}

}  // namespace capture
