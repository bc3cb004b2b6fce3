#include "ui/font_dialog.h"

#include <commdlg.h>

#include "ui/dpi.h"

namespace ui {

bool ChooseFontDialog(HWND owner, Font& font, int dpi) {
    const int system = SystemDpi();
    if (dpi <= 0) dpi = system;
    LOGFONTW lf = ToLogFont(font.Desc());
    lf.lfHeight = ScaleBetween(lf.lfHeight, dpi, system);
    const COLORREF startColor = ColorToRGB(font.GetColor());
    CHOOSEFONTW cf{sizeof cf};
    cf.hwndOwner = owner;
    cf.lpLogFont = &lf;
    cf.Flags =
        CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_FORCEFONTEXIST | CF_EFFECTS | CF_LIMITSIZE;
    cf.nSizeMin = kFontDialogMinSize;
    cf.nSizeMax = kFontDialogMaxSize;
    cf.rgbColors = startColor;
    if (!::ChooseFontW(&cf)) return false;
    // An unchanged colour keeps its form, so that a system colour keeps following the scheme.
    const Color color =
        cf.rgbColors == startColor ? font.GetColor() : static_cast<Color>(cf.rgbColors & 0xFFFFFF);
    lf.lfHeight = ScaleBetween(lf.lfHeight, system, dpi);
    font.Assign(FromLogFont(lf, color));
    return true;
}

}  // namespace ui
