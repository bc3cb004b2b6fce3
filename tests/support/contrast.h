#pragma once
// The WCAG 2 contrast ratio of two colours, worked out by the tests themselves from the pixels
// they read: 1 (the same) to 21 (black on white); 4.5 and more reads as body text.
#include <windows.h>

#include <algorithm>
#include <cmath>

namespace testing_support {

inline double RelativeLuminance(COLORREF c) {
    const auto linear = [](BYTE channel) {
        const double v = channel / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(GetRValue(c)) + 0.7152 * linear(GetGValue(c)) +
           0.0722 * linear(GetBValue(c));
}

inline double ContrastRatio(COLORREF a, COLORREF b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Dark: a colour whose luminance is that of a grey of about 0x50 or less.
inline bool IsDark(COLORREF c) {
    return RelativeLuminance(c) < 0.08;
}

}  // namespace testing_support
