// The tables of style names (values from the Windows SDK headers).
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <string>

#include "capture/properties/style_names.h"

namespace capture {
namespace {

// A flag: mask and value the same bits.
constexpr StyleName Flag(DWORD bits, const wchar_t* name, DWORD requireMask = 0,
                         DWORD requireValue = 0) {
    return {bits, bits, name, requireMask, requireValue};
}
// One member of an enumerated field.
constexpr StyleName Field(DWORD mask, DWORD value, const wchar_t* name, DWORD requireMask = 0,
                          DWORD requireValue = 0) {
    return {mask, value, name, requireMask, requireValue};
}

constexpr DWORD kChild = 0x40000000;

constexpr StyleName kWindow[] = {
    // Composites first, so that they claim their parts.
    // Overlapped: neither WS_POPUP nor WS_CHILD.
    Field(0xC0CF0000, 0x00CF0000, L"WS_OVERLAPPEDWINDOW"),
    Flag(0x00C00000, L"WS_CAPTION"),
    Flag(0x80880000, L"WS_POPUPWINDOW"),
    Field(0xC0000000, 0, L"WS_OVERLAPPED"),
    Flag(0x80000000, L"WS_POPUP"),
    Flag(0x40000000, L"WS_CHILD"),
    Flag(0x20000000, L"WS_MINIMIZE"),
    Flag(0x10000000, L"WS_VISIBLE"),
    Flag(0x08000000, L"WS_DISABLED"),
    Flag(0x04000000, L"WS_CLIPSIBLINGS"),
    Flag(0x02000000, L"WS_CLIPCHILDREN"),
    Flag(0x01000000, L"WS_MAXIMIZE"),
    Flag(0x00800000, L"WS_BORDER"),
    Flag(0x00400000, L"WS_DLGFRAME"),
    Flag(0x00200000, L"WS_VSCROLL"),
    Flag(0x00100000, L"WS_HSCROLL"),
    Flag(0x00080000, L"WS_SYSMENU"),
    Flag(0x00040000, L"WS_THICKFRAME"),
    Flag(0x00020000, L"WS_GROUP", kChild, kChild),
    Flag(0x00010000, L"WS_TABSTOP", kChild, kChild),
    Flag(0x00020000, L"WS_MINIMIZEBOX", kChild, 0),
    Flag(0x00010000, L"WS_MAXIMIZEBOX", kChild, 0),
};

constexpr StyleName kExtended[] = {
    Flag(0x00000188, L"WS_EX_PALETTEWINDOW"),
    Flag(0x00000300, L"WS_EX_OVERLAPPEDWINDOW"),
    Flag(0x00000001, L"WS_EX_DLGMODALFRAME"),
    Flag(0x00000004, L"WS_EX_NOPARENTNOTIFY"),
    Flag(0x00000008, L"WS_EX_TOPMOST"),
    Flag(0x00000010, L"WS_EX_ACCEPTFILES"),
    Flag(0x00000020, L"WS_EX_TRANSPARENT"),
    Flag(0x00000040, L"WS_EX_MDICHILD"),
    Flag(0x00000080, L"WS_EX_TOOLWINDOW"),
    Flag(0x00000100, L"WS_EX_WINDOWEDGE"),
    Flag(0x00000200, L"WS_EX_CLIENTEDGE"),
    Flag(0x00000400, L"WS_EX_CONTEXTHELP"),
    Flag(0x00001000, L"WS_EX_RIGHT"),
    Flag(0x00002000, L"WS_EX_RTLREADING"),
    Flag(0x00004000, L"WS_EX_LEFTSCROLLBAR"),
    Flag(0x00010000, L"WS_EX_CONTROLPARENT"),
    Flag(0x00020000, L"WS_EX_STATICEDGE"),
    Flag(0x00040000, L"WS_EX_APPWINDOW"),
    Flag(0x00080000, L"WS_EX_LAYERED"),
    Flag(0x00100000, L"WS_EX_NOINHERITLAYOUT"),
    Flag(0x00200000, L"WS_EX_NOREDIRECTIONBITMAP"),
    Flag(0x00400000, L"WS_EX_LAYOUTRTL"),
    Flag(0x02000000, L"WS_EX_COMPOSITED"),
    Flag(0x08000000, L"WS_EX_NOACTIVATE"),
};

constexpr StyleName kButton[] = {
    Field(0xF, 0x0, L"BS_PUSHBUTTON"),
    Field(0xF, 0x1, L"BS_DEFPUSHBUTTON"),
    Field(0xF, 0x2, L"BS_CHECKBOX"),
    Field(0xF, 0x3, L"BS_AUTOCHECKBOX"),
    Field(0xF, 0x4, L"BS_RADIOBUTTON"),
    Field(0xF, 0x5, L"BS_3STATE"),
    Field(0xF, 0x6, L"BS_AUTO3STATE"),
    Field(0xF, 0x7, L"BS_GROUPBOX"),
    Field(0xF, 0x8, L"BS_USERBUTTON"),
    Field(0xF, 0x9, L"BS_AUTORADIOBUTTON"),
    Field(0xF, 0xA, L"BS_PUSHBOX"),
    Field(0xF, 0xB, L"BS_OWNERDRAW"),
    Field(0xF, 0xC, L"BS_SPLITBUTTON"),
    Field(0xF, 0xD, L"BS_DEFSPLITBUTTON"),
    Field(0xF, 0xE, L"BS_COMMANDLINK"),
    Field(0xF, 0xF, L"BS_DEFCOMMANDLINK"),
    Flag(0x0020, L"BS_LEFTTEXT"),
    Flag(0x0040, L"BS_ICON"),
    Flag(0x0080, L"BS_BITMAP"),
    Field(0x0300, 0x0100, L"BS_LEFT"),
    Field(0x0300, 0x0200, L"BS_RIGHT"),
    Field(0x0300, 0x0300, L"BS_CENTER"),
    Field(0x0C00, 0x0400, L"BS_TOP"),
    Field(0x0C00, 0x0800, L"BS_BOTTOM"),
    Field(0x0C00, 0x0C00, L"BS_VCENTER"),
    Flag(0x1000, L"BS_PUSHLIKE"),
    Flag(0x2000, L"BS_MULTILINE"),
    Flag(0x4000, L"BS_NOTIFY"),
    Flag(0x8000, L"BS_FLAT"),
};

constexpr StyleName kEdit[] = {
    Field(0x3, 0x0, L"ES_LEFT"),     Field(0x3, 0x1, L"ES_CENTER"),
    Field(0x3, 0x2, L"ES_RIGHT"),    Flag(0x0004, L"ES_MULTILINE"),
    Flag(0x0008, L"ES_UPPERCASE"),   Flag(0x0010, L"ES_LOWERCASE"),
    Flag(0x0020, L"ES_PASSWORD"),    Flag(0x0040, L"ES_AUTOVSCROLL"),
    Flag(0x0080, L"ES_AUTOHSCROLL"), Flag(0x0100, L"ES_NOHIDESEL"),
    Flag(0x0400, L"ES_OEMCONVERT"),  Flag(0x0800, L"ES_READONLY"),
    Flag(0x1000, L"ES_WANTRETURN"),  Flag(0x2000, L"ES_NUMBER"),
};

constexpr StyleName kRichEdit[] = {
    Field(0x3, 0x0, L"ES_LEFT"),       Field(0x3, 0x1, L"ES_CENTER"),
    Field(0x3, 0x2, L"ES_RIGHT"),      Flag(0x0004, L"ES_MULTILINE"),
    Flag(0x0008, L"ES_NOOLEDRAGDROP"), Flag(0x0020, L"ES_PASSWORD"),
    Flag(0x0040, L"ES_AUTOVSCROLL"),   Flag(0x0080, L"ES_AUTOHSCROLL"),
    Flag(0x0100, L"ES_NOHIDESEL"),     Flag(0x0800, L"ES_READONLY"),
    Flag(0x1000, L"ES_WANTRETURN"),    Flag(0x2000, L"ES_DISABLENOSCROLL"),
    Flag(0x4000, L"ES_SUNKEN"),        Flag(0x8000, L"ES_SAVESEL"),
};

constexpr StyleName kStatic[] = {
    Field(0x1F, 0x00, L"SS_LEFT"),
    Field(0x1F, 0x01, L"SS_CENTER"),
    Field(0x1F, 0x02, L"SS_RIGHT"),
    Field(0x1F, 0x03, L"SS_ICON"),
    Field(0x1F, 0x04, L"SS_BLACKRECT"),
    Field(0x1F, 0x05, L"SS_GRAYRECT"),
    Field(0x1F, 0x06, L"SS_WHITERECT"),
    Field(0x1F, 0x07, L"SS_BLACKFRAME"),
    Field(0x1F, 0x08, L"SS_GRAYFRAME"),
    Field(0x1F, 0x09, L"SS_WHITEFRAME"),
    Field(0x1F, 0x0A, L"SS_USERITEM"),
    Field(0x1F, 0x0B, L"SS_SIMPLE"),
    Field(0x1F, 0x0C, L"SS_LEFTNOWORDWRAP"),
    Field(0x1F, 0x0D, L"SS_OWNERDRAW"),
    Field(0x1F, 0x0E, L"SS_BITMAP"),
    Field(0x1F, 0x0F, L"SS_ENHMETAFILE"),
    Field(0x1F, 0x10, L"SS_ETCHEDHORZ"),
    Field(0x1F, 0x11, L"SS_ETCHEDVERT"),
    Field(0x1F, 0x12, L"SS_ETCHEDFRAME"),
    Flag(0x0040, L"SS_REALSIZECONTROL"),
    Flag(0x0080, L"SS_NOPREFIX"),
    Flag(0x0100, L"SS_NOTIFY"),
    Flag(0x0200, L"SS_CENTERIMAGE"),
    Flag(0x0400, L"SS_RIGHTJUST"),
    Flag(0x0800, L"SS_REALSIZEIMAGE"),
    Flag(0x1000, L"SS_SUNKEN"),
    Flag(0x2000, L"SS_EDITCONTROL"),
    Field(0xC000, 0x4000, L"SS_ENDELLIPSIS"),
    Field(0xC000, 0x8000, L"SS_PATHELLIPSIS"),
    Field(0xC000, 0xC000, L"SS_WORDELLIPSIS"),
};

constexpr StyleName kListBox[] = {
    Flag(0x0001, L"LBS_NOTIFY"),
    Flag(0x0002, L"LBS_SORT"),
    Flag(0x0004, L"LBS_NOREDRAW"),
    Flag(0x0008, L"LBS_MULTIPLESEL"),
    Flag(0x0010, L"LBS_OWNERDRAWFIXED"),
    Flag(0x0020, L"LBS_OWNERDRAWVARIABLE"),
    Flag(0x0040, L"LBS_HASSTRINGS"),
    Flag(0x0080, L"LBS_USETABSTOPS"),
    Flag(0x0100, L"LBS_NOINTEGRALHEIGHT"),
    Flag(0x0200, L"LBS_MULTICOLUMN"),
    Flag(0x0400, L"LBS_WANTKEYBOARDINPUT"),
    Flag(0x0800, L"LBS_EXTENDEDSEL"),
    Flag(0x1000, L"LBS_DISABLENOSCROLL"),
    Flag(0x2000, L"LBS_NODATA"),
    Flag(0x4000, L"LBS_NOSEL"),
    Flag(0x8000, L"LBS_COMBOBOX"),
};

constexpr StyleName kComboBox[] = {
    Field(0x3, 0x1, L"CBS_SIMPLE"),         Field(0x3, 0x2, L"CBS_DROPDOWN"),
    Field(0x3, 0x3, L"CBS_DROPDOWNLIST"),   Flag(0x0010, L"CBS_OWNERDRAWFIXED"),
    Flag(0x0020, L"CBS_OWNERDRAWVARIABLE"), Flag(0x0040, L"CBS_AUTOHSCROLL"),
    Flag(0x0080, L"CBS_OEMCONVERT"),        Flag(0x0100, L"CBS_SORT"),
    Flag(0x0200, L"CBS_HASSTRINGS"),        Flag(0x0400, L"CBS_NOINTEGRALHEIGHT"),
    Flag(0x0800, L"CBS_DISABLENOSCROLL"),   Flag(0x2000, L"CBS_UPPERCASE"),
    Flag(0x4000, L"CBS_LOWERCASE"),
};

constexpr StyleName kScrollBar[] = {
    Flag(0x0008, L"SBS_SIZEBOX"),
    Flag(0x0010, L"SBS_SIZEGRIP"),
    Field(0x1, 0x0, L"SBS_HORZ"),
    Field(0x1, 0x1, L"SBS_VERT"),
    Flag(0x0002, L"SBS_SIZEBOXTOPLEFTALIGN", 0x18, 0x08),
    Flag(0x0004, L"SBS_SIZEBOXBOTTOMRIGHTALIGN", 0x18, 0x08),
    Flag(0x0002, L"SBS_TOPALIGN", 0x1, 0x0),
    Flag(0x0004, L"SBS_BOTTOMALIGN", 0x1, 0x0),
    Flag(0x0002, L"SBS_LEFTALIGN", 0x1, 0x1),
    Flag(0x0004, L"SBS_RIGHTALIGN", 0x1, 0x1),
};

constexpr StyleName kDialog[] = {
    Flag(0x0048, L"DS_SHELLFONT"),     Flag(0x0001, L"DS_ABSALIGN"),
    Flag(0x0002, L"DS_SYSMODAL"),      Flag(0x0004, L"DS_3DLOOK"),
    Flag(0x0008, L"DS_FIXEDSYS"),      Flag(0x0010, L"DS_NOFAILCREATE"),
    Flag(0x0020, L"DS_LOCALEDIT"),     Flag(0x0040, L"DS_SETFONT"),
    Flag(0x0080, L"DS_MODALFRAME"),    Flag(0x0100, L"DS_NOIDLEMSG"),
    Flag(0x0200, L"DS_SETFOREGROUND"), Flag(0x0400, L"DS_CONTROL"),
    Flag(0x0800, L"DS_CENTER"),        Flag(0x1000, L"DS_CENTERMOUSE"),
    Flag(0x2000, L"DS_CONTEXTHELP"),
};

constexpr StyleName kListView[] = {
    Field(0x3, 0x0, L"LVS_ICON"),         Field(0x3, 0x1, L"LVS_REPORT"),
    Field(0x3, 0x2, L"LVS_SMALLICON"),    Field(0x3, 0x3, L"LVS_LIST"),
    Flag(0x0004, L"LVS_SINGLESEL"),       Flag(0x0008, L"LVS_SHOWSELALWAYS"),
    Flag(0x0010, L"LVS_SORTASCENDING"),   Flag(0x0020, L"LVS_SORTDESCENDING"),
    Flag(0x0040, L"LVS_SHAREIMAGELISTS"), Flag(0x0080, L"LVS_NOLABELWRAP"),
    Flag(0x0100, L"LVS_AUTOARRANGE"),     Flag(0x0200, L"LVS_EDITLABELS"),
    Flag(0x0400, L"LVS_OWNERDRAWFIXED"),  Flag(0x0800, L"LVS_ALIGNLEFT"),
    Flag(0x1000, L"LVS_OWNERDATA"),       Flag(0x2000, L"LVS_NOSCROLL"),
    Flag(0x4000, L"LVS_NOCOLUMNHEADER"),  Flag(0x8000, L"LVS_NOSORTHEADER"),
};

constexpr StyleName kTreeView[] = {
    Flag(0x0001, L"TVS_HASBUTTONS"),      Flag(0x0002, L"TVS_HASLINES"),
    Flag(0x0004, L"TVS_LINESATROOT"),     Flag(0x0008, L"TVS_EDITLABELS"),
    Flag(0x0010, L"TVS_DISABLEDRAGDROP"), Flag(0x0020, L"TVS_SHOWSELALWAYS"),
    Flag(0x0040, L"TVS_RTLREADING"),      Flag(0x0080, L"TVS_NOTOOLTIPS"),
    Flag(0x0100, L"TVS_CHECKBOXES"),      Flag(0x0200, L"TVS_TRACKSELECT"),
    Flag(0x0400, L"TVS_SINGLEEXPAND"),    Flag(0x0800, L"TVS_INFOTIP"),
    Flag(0x1000, L"TVS_FULLROWSELECT"),   Flag(0x2000, L"TVS_NOSCROLL"),
    Flag(0x4000, L"TVS_NONEVENHEIGHT"),   Flag(0x8000, L"TVS_NOHSCROLL"),
};

constexpr StyleName kTab[] = {
    Flag(0x0001, L"TCS_SCROLLOPPOSITE"),
    Flag(0x0002, L"TCS_RIGHT", 0x0080, 0x0080),
    Flag(0x0002, L"TCS_BOTTOM", 0x0080, 0x0000),
    Flag(0x0004, L"TCS_MULTISELECT"),
    Flag(0x0008, L"TCS_FLATBUTTONS"),
    Flag(0x0010, L"TCS_FORCEICONLEFT"),
    Flag(0x0020, L"TCS_FORCELABELLEFT"),
    Flag(0x0040, L"TCS_HOTTRACK"),
    Flag(0x0080, L"TCS_VERTICAL"),
    Flag(0x0100, L"TCS_BUTTONS"),
    Flag(0x0200, L"TCS_MULTILINE"),
    Flag(0x0400, L"TCS_FIXEDWIDTH"),
    Flag(0x0800, L"TCS_RAGGEDRIGHT"),
    Flag(0x1000, L"TCS_FOCUSONBUTTONDOWN"),
    Flag(0x2000, L"TCS_OWNERDRAWFIXED"),
    Flag(0x4000, L"TCS_TOOLTIPS"),
    Flag(0x8000, L"TCS_FOCUSNEVER"),
};

constexpr StyleName kCommonControl[] = {
    Field(0x3, 0x1, L"CCS_TOP"),        Field(0x3, 0x2, L"CCS_NOMOVEY"),
    Field(0x3, 0x3, L"CCS_BOTTOM"),     Flag(0x0004, L"CCS_NORESIZE"),
    Flag(0x0008, L"CCS_NOPARENTALIGN"), Flag(0x0020, L"CCS_ADJUSTABLE"),
    Flag(0x0040, L"CCS_NODIVIDER"),     Flag(0x0080, L"CCS_VERT"),
};

constexpr StyleName kToolbar[] = {
    Flag(0x0100, L"TBSTYLE_TOOLTIPS"),     Flag(0x0200, L"TBSTYLE_WRAPABLE"),
    Flag(0x0400, L"TBSTYLE_ALTDRAG"),      Flag(0x0800, L"TBSTYLE_FLAT"),
    Flag(0x1000, L"TBSTYLE_LIST"),         Flag(0x2000, L"TBSTYLE_CUSTOMERASE"),
    Flag(0x4000, L"TBSTYLE_REGISTERDROP"), Flag(0x8000, L"TBSTYLE_TRANSPARENT"),
};

constexpr StyleName kStatusBar[] = {
    Flag(0x0100, L"SBARS_SIZEGRIP"),
    Flag(0x0800, L"SBARS_TOOLTIPS"),
};

constexpr StyleName kProgress[] = {
    Flag(0x0001, L"PBS_SMOOTH"),
    Flag(0x0004, L"PBS_VERTICAL"),
    Flag(0x0008, L"PBS_MARQUEE"),
    Flag(0x0010, L"PBS_SMOOTHREVERSE"),
};

constexpr StyleName kTrackbar[] = {
    Flag(0x0001, L"TBS_AUTOTICKS"),
    Field(0x0002, 0x0000, L"TBS_HORZ"),
    Field(0x0002, 0x0002, L"TBS_VERT"),
    Flag(0x0004, L"TBS_LEFT", 0x0002, 0x0002),
    Flag(0x0004, L"TBS_TOP", 0x0002, 0x0000),
    Flag(0x0008, L"TBS_BOTH"),
    Flag(0x0010, L"TBS_NOTICKS"),
    Flag(0x0020, L"TBS_ENABLESELRANGE"),
    Flag(0x0040, L"TBS_FIXEDLENGTH"),
    Flag(0x0080, L"TBS_NOTHUMB"),
    Flag(0x0100, L"TBS_TOOLTIPS"),
    Flag(0x0200, L"TBS_REVERSED"),
    Flag(0x0400, L"TBS_DOWNISLEFT"),
    Flag(0x0800, L"TBS_NOTIFYBEFOREMOVE"),
    Flag(0x1000, L"TBS_TRANSPARENTBKGND"),
};

constexpr StyleName kUpDown[] = {
    Flag(0x0001, L"UDS_WRAP"),       Flag(0x0002, L"UDS_SETBUDDYINT"),
    Flag(0x0004, L"UDS_ALIGNRIGHT"), Flag(0x0008, L"UDS_ALIGNLEFT"),
    Flag(0x0010, L"UDS_AUTOBUDDY"),  Flag(0x0020, L"UDS_ARROWKEYS"),
    Flag(0x0040, L"UDS_HORZ"),       Flag(0x0080, L"UDS_NOTHOUSANDS"),
    Flag(0x0100, L"UDS_HOTTRACK"),
};

constexpr StyleName kHeader[] = {
    Flag(0x0002, L"HDS_BUTTONS"),  Flag(0x0004, L"HDS_HOTTRACK"),   Flag(0x0008, L"HDS_HIDDEN"),
    Flag(0x0040, L"HDS_DRAGDROP"), Flag(0x0080, L"HDS_FULLDRAG"),   Flag(0x0100, L"HDS_FILTERBAR"),
    Flag(0x0200, L"HDS_FLAT"),     Flag(0x0400, L"HDS_CHECKBOXES"), Flag(0x0800, L"HDS_NOSIZING"),
    Flag(0x1000, L"HDS_OVERFLOW"),
};

constexpr StyleName kRebar[] = {
    Flag(0x0100, L"RBS_TOOLTIPS"),        Flag(0x0200, L"RBS_VARHEIGHT"),
    Flag(0x0400, L"RBS_BANDBORDERS"),     Flag(0x0800, L"RBS_FIXEDORDER"),
    Flag(0x1000, L"RBS_REGISTERDROP"),    Flag(0x2000, L"RBS_AUTOSIZE"),
    Flag(0x4000, L"RBS_VERTICALGRIPPER"), Flag(0x8000, L"RBS_DBLCLKTOGGLE"),
};

constexpr StyleName kDateTime[] = {
    Field(0x000D, 0x0009, L"DTS_TIMEFORMAT"),
    Field(0x000C, 0x000C, L"DTS_SHORTDATECENTURYFORMAT"),
    Field(0x000C, 0x0004, L"DTS_LONGDATEFORMAT"),
    Field(0x000C, 0x0000, L"DTS_SHORTDATEFORMAT"),
    Flag(0x0001, L"DTS_UPDOWN"),
    Flag(0x0002, L"DTS_SHOWNONE"),
    Flag(0x0010, L"DTS_APPCANPARSE"),
    Flag(0x0020, L"DTS_RIGHTALIGN"),
};

constexpr StyleName kMonthCal[] = {
    Flag(0x0001, L"MCS_DAYSTATE"),        Flag(0x0002, L"MCS_MULTISELECT"),
    Flag(0x0004, L"MCS_WEEKNUMBERS"),     Flag(0x0008, L"MCS_NOTODAYCIRCLE"),
    Flag(0x0010, L"MCS_NOTODAY"),         Flag(0x0040, L"MCS_NOTRAILINGDATES"),
    Flag(0x0080, L"MCS_SHORTDAYSOFWEEK"), Flag(0x0100, L"MCS_NOSELCHANGEONNAV"),
};

constexpr StyleName kToolTip[] = {
    Flag(0x0001, L"TTS_ALWAYSTIP"),      Flag(0x0002, L"TTS_NOPREFIX"),
    Flag(0x0010, L"TTS_NOANIMATE"),      Flag(0x0020, L"TTS_NOFADE"),
    Flag(0x0040, L"TTS_BALLOON"),        Flag(0x0080, L"TTS_CLOSE"),
    Flag(0x0100, L"TTS_USEVISUALSTYLE"),
};

constexpr StyleName kAnimate[] = {
    Flag(0x0001, L"ACS_CENTER"),
    Flag(0x0002, L"ACS_TRANSPARENT"),
    Flag(0x0004, L"ACS_AUTOPLAY"),
    Flag(0x0008, L"ACS_TIMER"),
};

constexpr StyleName kListViewExtended[] = {
    Flag(0x00000001, L"LVS_EX_GRIDLINES"),        Flag(0x00000002, L"LVS_EX_SUBITEMIMAGES"),
    Flag(0x00000004, L"LVS_EX_CHECKBOXES"),       Flag(0x00000008, L"LVS_EX_TRACKSELECT"),
    Flag(0x00000010, L"LVS_EX_HEADERDRAGDROP"),   Flag(0x00000020, L"LVS_EX_FULLROWSELECT"),
    Flag(0x00000040, L"LVS_EX_ONECLICKACTIVATE"), Flag(0x00000080, L"LVS_EX_TWOCLICKACTIVATE"),
    Flag(0x00000100, L"LVS_EX_FLATSB"),           Flag(0x00000200, L"LVS_EX_REGIONAL"),
    Flag(0x00000400, L"LVS_EX_INFOTIP"),          Flag(0x00000800, L"LVS_EX_UNDERLINEHOT"),
    Flag(0x00001000, L"LVS_EX_UNDERLINECOLD"),    Flag(0x00002000, L"LVS_EX_MULTIWORKAREAS"),
    Flag(0x00004000, L"LVS_EX_LABELTIP"),         Flag(0x00008000, L"LVS_EX_BORDERSELECT"),
    Flag(0x00010000, L"LVS_EX_DOUBLEBUFFER"),     Flag(0x00020000, L"LVS_EX_HIDELABELS"),
    Flag(0x00040000, L"LVS_EX_SINGLEROW"),        Flag(0x00080000, L"LVS_EX_SNAPTOGRID"),
    Flag(0x00100000, L"LVS_EX_SIMPLESELECT"),     Flag(0x00200000, L"LVS_EX_JUSTIFYCOLUMNS"),
    Flag(0x00400000, L"LVS_EX_TRANSPARENTBKGND"), Flag(0x00800000, L"LVS_EX_TRANSPARENTSHADOWTEXT"),
    Flag(0x01000000, L"LVS_EX_AUTOAUTOARRANGE"),  Flag(0x02000000, L"LVS_EX_HEADERINALLVIEWS"),
    Flag(0x08000000, L"LVS_EX_AUTOCHECKSELECT"),  Flag(0x10000000, L"LVS_EX_AUTOSIZECOLUMNS"),
    Flag(0x40000000, L"LVS_EX_COLUMNSNAPPOINTS"), Flag(0x80000000, L"LVS_EX_COLUMNOVERFLOW"),
};

constexpr StyleName kClassStyle[] = {
    Flag(0x00000001, L"CS_VREDRAW"),         Flag(0x00000002, L"CS_HREDRAW"),
    Flag(0x00000008, L"CS_DBLCLKS"),         Flag(0x00000020, L"CS_OWNDC"),
    Flag(0x00000040, L"CS_CLASSDC"),         Flag(0x00000080, L"CS_PARENTDC"),
    Flag(0x00000200, L"CS_NOCLOSE"),         Flag(0x00000800, L"CS_SAVEBITS"),
    Flag(0x00001000, L"CS_BYTEALIGNCLIENT"), Flag(0x00002000, L"CS_BYTEALIGNWINDOW"),
    Flag(0x00004000, L"CS_GLOBALCLASS"),     Flag(0x00010000, L"CS_IME"),
    Flag(0x00020000, L"CS_DROPSHADOW"),
};

struct ClassTables {
    const wchar_t* name;
    bool prefix;  // the name starts with it (RichEdit20W, RICHEDIT50W)
    StyleTable own;
    StyleTable common;  // CCS_ for the bars
};

const ClassTables kClasses[] = {
    {L"Button", false, kButton, {}},
    {L"Edit", false, kEdit, {}},
    {L"RichEdit", true, kRichEdit, {}},
    {L"Static", false, kStatic, {}},
    {L"ListBox", false, kListBox, {}},
    {L"ComboLBox", false, kListBox, {}},
    {L"ComboBox", false, kComboBox, {}},
    {L"ScrollBar", false, kScrollBar, {}},
    {L"#32770", false, kDialog, {}},
    {L"SysListView32", false, kListView, {}},
    {L"SysTreeView32", false, kTreeView, {}},
    {L"SysTabControl32", false, kTab, {}},
    {L"ToolbarWindow32", false, kToolbar, kCommonControl},
    {L"msctls_statusbar32", false, kStatusBar, kCommonControl},
    {L"msctls_progress32", false, kProgress, {}},
    {L"msctls_trackbar32", false, kTrackbar, {}},
    {L"msctls_updown32", false, kUpDown, {}},
    {L"SysHeader32", false, kHeader, {}},
    {L"ReBarWindow32", false, kRebar, kCommonControl},
    {L"SysDateTimePick32", false, kDateTime, {}},
    {L"SysMonthCal32", false, kMonthCal, {}},
    {L"tooltips_class32", false, kToolTip, {}},
    {L"SysAnimate32", false, kAnimate, {}},
};

bool SameText(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

}  // namespace

StyleTable WindowStyleTable() {
    return kWindow;
}
StyleTable ExtendedStyleTable() {
    return kExtended;
}
StyleTable ListViewExtendedStyleTable() {
    return kListViewExtended;
}
StyleTable ClassStyleTable() {
    return kClassStyle;
}

bool StyleClassMatches(const StyleClass& styleClass, std::wstring_view realClass) {
    const std::wstring_view name(styleClass.name);
    return styleClass.prefix
               ? realClass.size() >= name.size() && SameText(realClass.substr(0, name.size()), name)
               : SameText(realClass, name);
}

std::vector<StyleTable> ClassStyleTables(std::wstring_view realClass) {
    for (const ClassTables& entry : kClasses) {
        if (!StyleClassMatches({entry.name, entry.prefix}, realClass)) continue;
        std::vector<StyleTable> tables{entry.own};
        if (!entry.common.empty()) tables.push_back(entry.common);
        return tables;
    }
    return {};
}

namespace {

bool SameEntry(const StyleName& a, const StyleName& b) {
    return a.mask == b.mask && a.value == b.value && a.requireMask == b.requireMask &&
           a.requireValue == b.requireValue;
}

// Adds one meaning of the name, or the class to the same meaning found in another table.
void AddUse(std::vector<StyleNameUse>& uses, const StyleName& entry, bool extended,
            const StyleClass* styleClass) {
    for (StyleNameUse& use : uses) {
        if (use.extended != extended || !SameEntry(use.entry, entry)) continue;
        if (styleClass && !use.classes.empty()) use.classes.push_back(*styleClass);
        if (!styleClass) use.classes.clear();  // a name of every window
        return;
    }
    StyleNameUse use{entry, extended, {}};
    if (styleClass) use.classes.push_back(*styleClass);
    uses.push_back(std::move(use));
}

void FindIn(std::vector<StyleNameUse>& uses, StyleTable table, std::wstring_view name,
            bool extended, const StyleClass* styleClass) {
    for (const StyleName& entry : table) {
        if (SameText(entry.name, name)) AddUse(uses, entry, extended, styleClass);
    }
}

}  // namespace

std::vector<StyleNameUse> FindStyleName(std::wstring_view name) {
    std::vector<StyleNameUse> uses;
    FindIn(uses, kWindow, name, false, nullptr);
    FindIn(uses, kExtended, name, true, nullptr);
    for (const ClassTables& entry : kClasses) {
        const StyleClass styleClass{entry.name, entry.prefix};
        FindIn(uses, entry.own, name, false, &styleClass);
        FindIn(uses, entry.common, name, false, &styleClass);
    }
    return uses;
}

bool StyleNameHolds(const StyleNameUse& use, DWORD style, DWORD exStyle,
                    std::wstring_view realClass) {
    const DWORD bits = use.extended ? exStyle : style;
    if ((bits & use.entry.requireMask) != use.entry.requireValue) return false;
    if ((bits & use.entry.mask) != use.entry.value) return false;
    if (use.classes.empty()) return true;
    for (const StyleClass& styleClass : use.classes) {
        if (StyleClassMatches(styleClass, realClass)) return true;
    }
    return false;
}

}  // namespace capture
