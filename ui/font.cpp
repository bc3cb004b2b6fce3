#include "ui/font.h"
#include "common/errors.h"

#include <algorithm>
#include <cwchar>
#include <stdexcept>
#include <utility>

#include "ui/dpi.h"

namespace ui {

int ScreenPixelsPerInch() {
    common::ScopedWindowDC dc(nullptr);
    const int ppi = dc ? ::GetDeviceCaps(dc.get(), LOGPIXELSY) : 0;
    return ppi > 0 ? ppi : 96;
}

int32_t FontSizeFromHeight(int32_t height, int pixelsPerInch) {
    return -::MulDiv(height, 72, pixelsPerInch);
}

int32_t FontHeightFromSize(int32_t size, int pixelsPerInch) {
    return -::MulDiv(size, pixelsPerInch, 72);
}

FontDesc DesignFontDesc(std::wstring name, int32_t designHeight, uint8_t charset, int dpi) {
    FontDesc f;
    f.name = std::move(name);
    f.height = Scale(designHeight, dpi);
    f.charset = charset;
    return f;
}

LOGFONTW ToLogFont(const FontDesc& desc) {
    LOGFONTW lf{};
    lf.lfHeight = desc.height;
    lf.lfWeight = desc.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = desc.italic;
    lf.lfUnderline = desc.underline;
    lf.lfStrikeOut = desc.strikeOut;
    lf.lfCharSet = desc.charset;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH;
    // LOGFONT holds at most 31 characters and the terminating NUL.
    const size_t n = std::min(desc.name.size(), size_t{LF_FACESIZE - 1});
    desc.name.copy(lf.lfFaceName, n);
    lf.lfFaceName[n] = L'\0';
    return lf;
}

FontDesc FromLogFont(const LOGFONTW& lf, Color color) {
    FontDesc d;
    d.name.assign(lf.lfFaceName, wcsnlen(lf.lfFaceName, LF_FACESIZE));
    d.height = lf.lfHeight;
    d.color = color;
    d.bold = lf.lfWeight >= FW_BOLD;
    d.italic = lf.lfItalic != 0;
    d.underline = lf.lfUnderline != 0;
    d.strikeOut = lf.lfStrikeOut != 0;
    d.charset = lf.lfCharSet;
    return d;
}

void Font::Assign(const FontDesc& desc) {
    // Only a change of the GDI font's own parts needs a new GDI font.
    FontDesc oldShape = desc_;
    FontDesc newShape = desc;
    oldShape.color = newShape.color = 0;
    if (!(oldShape == newShape)) handle_.reset();
    desc_ = desc;
}

void Font::SetName(std::wstring name) {
    if (name == desc_.name) return;
    desc_.name = std::move(name);
    handle_.reset();
}

void Font::SetHeight(int32_t height) {
    if (height == desc_.height) return;
    desc_.height = height;
    handle_.reset();
}

void Font::SetStyle(bool bold, bool italic, bool underline, bool strikeOut) {
    if (bold == desc_.bold && italic == desc_.italic && underline == desc_.underline &&
        strikeOut == desc_.strikeOut) {
        return;
    }
    desc_.bold = bold;
    desc_.italic = italic;
    desc_.underline = underline;
    desc_.strikeOut = strikeOut;
    handle_.reset();
}

void Font::SetCharset(uint8_t charset) {
    if (charset == desc_.charset) return;
    desc_.charset = charset;
    handle_.reset();
}

HFONT Font::Handle() const {
    if (!handle_) {
        const LOGFONTW lf = ToLogFont(desc_);
        handle_.reset(::CreateFontIndirectW(&lf));
        common::ThrowLastErrorIf(!handle_, "フォントを作成できません");
    }
    return handle_.get();
}

}  // namespace ui
