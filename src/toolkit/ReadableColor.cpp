#include "toolkit/ReadableColor.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace toolkit {
namespace {

struct Hsl {
    double hue = 0;        // 0 to 6, in sixths of the colour wheel
    double saturation = 0; // 0 to 1
    double lightness = 0;  // 0 to 1
};

Hsl ToHsl(Rgb color) {
    const double r = color.red / 255.0;
    const double g = color.green / 255.0;
    const double b = color.blue / 255.0;
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    Hsl hsl;
    hsl.lightness = (high + low) / 2;
    const double chroma = high - low;
    if (chroma == 0)
        return hsl;
    hsl.saturation = chroma / (1 - std::abs(2 * hsl.lightness - 1));
    if (high == r)
        hsl.hue = std::fmod((g - b) / chroma + 6, 6);
    else if (high == g)
        hsl.hue = (b - r) / chroma + 2;
    else
        hsl.hue = (r - g) / chroma + 4;
    return hsl;
}

std::uint8_t Channel(double value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

Rgb ToRgb(Hsl hsl) {
    const double chroma = (1 - std::abs(2 * hsl.lightness - 1)) * hsl.saturation;
    const double second = chroma * (1 - std::abs(std::fmod(hsl.hue, 2) - 1));
    // Around the wheel, one channel is at its highest, one at its lowest and
    // the third in between, in this order.
    const double sectors[6][3] = {{chroma, second, 0}, {second, chroma, 0}, {0, chroma, second},
                                  {0, second, chroma}, {second, 0, chroma}, {chroma, 0, second}};
    const double* rgb = sectors[static_cast<int>(hsl.hue) % 6];
    const double grey = hsl.lightness - chroma / 2;
    return {Channel(rgb[0] + grey), Channel(rgb[1] + grey), Channel(rgb[2] + grey)};
}

// x to the power 2.4, as x squared times the fifth root of x squared, the
// root found by Newton's steps from above, where they only go down.
constexpr double PowerOf2Point4(double x) {
    const double square = x * x;
    double root = 1;
    for (int i = 0; i < 100; ++i) {
        const double fourth = root * root * root * root;
        const double next = root - (fourth * root - square) / (5 * fourth);
        if (next >= root)
            break;
        root = next;
    }
    return square * root;
}

// The light each of the 256 values of a channel gives, worked out while
// compiling: the first std::pow of a process costs it some hundred
// kilobytes of memory, which the start-up cannot spare.
constexpr std::array<double, 256> LinearChannels = [] {
    std::array<double, 256> linear{};
    for (int v = 0; v < 256; ++v) {
        const double c = v / 255.0;
        linear[v] = c <= 0.04045 ? c / 12.92 : PowerOf2Point4((c + 0.055) / 1.055);
    }
    return linear;
}();

double Linear(std::uint8_t channel) {
    return LinearChannels[channel];
}

} // namespace

std::optional<Rgb> FixedRgb(Color color) {
    switch (color) {
    case Color::Black:
        return Rgb{0, 0, 0};
    case Color::Maroon:
        return Rgb{0x80, 0, 0};
    case Color::Navy:
        return Rgb{0, 0, 0x80};
    case Color::WindowText:
    case Color::Inherit:
        break;
    }
    return std::nullopt;
}

double RelativeLuminance(Rgb color) {
    return 0.2126 * Linear(color.red) + 0.7152 * Linear(color.green) + 0.0722 * Linear(color.blue);
}

double ContrastRatio(Rgb a, Rgb b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb ReadableOn(Rgb designed, Rgb background) {
    const auto readable = [&](Rgb c) {
        return ContrastRatio(c, background) >= MinimumTextContrast;
    };
    if (readable(designed))
        return designed;
    // Whichever of white and black stands out more shows the way to go; on
    // any background one of them reaches at least 4.58:1, so the way ends in
    // a readable colour.
    const bool lighter =
        ContrastRatio({255, 255, 255}, background) >= ContrastRatio({0, 0, 0}, background);
    Hsl hsl = ToHsl(designed);
    // Each channel follows the lightness, so the contrast does along the
    // way: halve the distance between the last lightness that fails and
    // the first that passes.
    double fails = hsl.lightness;
    double passes = lighter ? 1.0 : 0.0;
    for (int i = 0; i < 24; ++i) {
        hsl.lightness = (fails + passes) / 2;
        if (readable(ToRgb(hsl)))
            passes = hsl.lightness;
        else
            fails = hsl.lightness;
    }
    hsl.lightness = passes;
    return ToRgb(hsl);
}

TextColors ChosenColors(Color designed, TextPlace place, const SchemeColors& scheme) {
    switch (place) {
    case TextPlace::TextBox:
        return {scheme.windowText, scheme.window};
    case TextPlace::Button:
        return {scheme.buttonText, scheme.buttonFace};
    case TextPlace::Face:
        break;
    }
    const std::optional<Rgb> fixed = FixedRgb(designed);
    return {fixed ? ReadableOn(*fixed, scheme.buttonFace) : scheme.buttonText, scheme.buttonFace};
}

} // namespace toolkit
