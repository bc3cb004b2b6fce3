#include "app/main_window/font_metrics.h"
#include "common/errors.h"

#include <windows.h>

#include <stdexcept>

#include "common/handles.h"

namespace app {
namespace {

SIZE MeasureText(const ui::Font& font, const std::wstring& text, int extra) {
    common::UniqueMemoryDC dc(::CreateCompatibleDC(nullptr));
    common::UniqueBitmap bitmap(dc ? ::CreateCompatibleBitmap(dc.get(), 1, 1) : nullptr);
    common::ThrowLastErrorIf(!bitmap, "文字の大きさを測れません");
    common::ScopedSelectObject selectBitmap(dc.get(), bitmap.get());
    common::ScopedSelectObject selectFont(dc.get(), font.Handle());
    ::SetTextCharacterExtra(dc.get(), extra);
    SIZE size{};
    ::GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

}  // namespace

int GetFontTextHeight(const ui::Font& font, const std::wstring& text, int extra) {
    return MeasureText(font, text, extra).cy;
}

int GetFontTextWidth(const ui::Font& font, const std::wstring& text) {
    return MeasureText(font, text, 0).cx;
}

}  // namespace app
