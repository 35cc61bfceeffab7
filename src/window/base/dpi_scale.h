// Pixel sizes designed at 96 dots per inch, scaled to the resolution a window is shown at.
#pragma once

inline constexpr int kDefaultDpi = 96;

// A resolution that makes no sense (none known, zero, negative) counts as the design one.
constexpr int EffectiveDpi(int dpi) {
    return dpi > 0 ? dpi : kDefaultDpi;
}

// value * dpi / 96, rounded half away from zero, so that -3 and 3 scale alike.
constexpr int ScaleForDpi(int value, int dpi) {
    const long long scaled = static_cast<long long>(value) * EffectiveDpi(dpi);
    const long long half = kDefaultDpi / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / kDefaultDpi
                                        : -((-scaled + half) / kDefaultDpi));
}

// A line or border stays at least one pixel wide whatever the resolution.
constexpr int ScaleLineForDpi(int width, int dpi) {
    const int scaled = ScaleForDpi(width, dpi);
    return width > 0 && scaled < 1 ? 1 : scaled;
}

// Font height in pixels (negative: character height) for a size in points.
constexpr int FontHeightForPoints(int points, int dpi) {
    const long long scaled = static_cast<long long>(points) * EffectiveDpi(dpi);
    return -static_cast<int>((scaled + 36) / 72);
}
