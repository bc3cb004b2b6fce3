#pragma once
// The colours of every window of the program, one palette per scheme: light (the system's
// colours and the program's own fixed ones, as they have always been), dark, and high contrast
// (the system's colours throughout). Windows draw with roles; the scheme in use is the
// program's one current scheme, and a colour is looked up when it is drawn, so that a change of
// scheme shows with the next paint.
#include <windows.h>

#include <cstdint>

namespace ui {

enum class Scheme { Light, Dark, HighContrast };

enum class PaletteRole : uint8_t {
    Window,  // data cells, edits, lists
    WindowText,
    Face,  // headers, labels, forms, panels
    FaceText,
    FaceShadow,  // rules in dialogs
    Highlight,   // a selected cell or item
    HighlightText,
    InfoBackground,  // the paused grid
    InfoText,
    GrayText,     // a disabled label
    GridLine,     // the lines between data cells
    FixedLine,    // the lines between header cells
    PlainText,    // text that is black in the light scheme whatever the system says
    AddedMark,    // the background of a row that appeared
    ChangedMark,  // of a cell that changed
    RemovedMark,  // of a row that vanished
    MarkText,     // the text on the three marks
    Count
};

// The one palette: the colour of a role in a scheme. Light and high contrast read the system's
// colours where they stand for one (high contrast for every role); dark has fixed values.
COLORREF PaletteColor(Scheme scheme, PaletteRole role);
// The role a system colour index (COLOR_WINDOW ...) plays; Count for one the palette has no role
// for, which every scheme but dark leaves to the system.
PaletteRole RoleOfSystemColor(int index);
// A system colour index in a scheme: its role's colour, else the system's own.
COLORREF SchemeSystemColor(Scheme scheme, int index);

// The program's current scheme (light until set).
Scheme CurrentScheme();
void SetCurrentScheme(Scheme scheme);
inline COLORREF CurrentColor(PaletteRole role) {
    return PaletteColor(CurrentScheme(), role);
}
inline COLORREF CurrentSystemColor(int index) {
    return SchemeSystemColor(CurrentScheme(), index);
}
// The brush of a system colour index in the current scheme: the system's own in the light scheme.
HBRUSH CurrentSystemBrush(int index);
// A solid brush of a colour, made once and kept for the program's life (a WM_CTLCOLOR... answer
// must outlive the message).
HBRUSH SolidBrushOf(COLORREF color);

}  // namespace ui
