#pragma once

#include "toolkit/FormDescription.h"

#include <cstdint>
#include <optional>

// Text colours that stay readable whatever colours the desktop gives the
// windows. Both backends draw with these, so a text is as legible on one
// system as on the other.
namespace toolkit {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// What the designer's fixed colours are; nothing for those that come from
// the desktop or the container.
[[nodiscard]] std::optional<Rgb> FixedRgb(Color color);

// The relative luminance of a colour and the contrast ratio of two, as the
// web's accessibility guidelines measure them (1 to 21).
[[nodiscard]] double RelativeLuminance(Rgb color);
[[nodiscard]] double ContrastRatio(Rgb a, Rgb b);

// What the guidelines ask of ordinary text.
inline constexpr double MinimumTextContrast = 4.5;

// The designed colour where it is readable on the background; otherwise the
// nearest colour of the same hue and saturation that is, lighter on a dark
// background and darker on a light one.
[[nodiscard]] Rgb ReadableOn(Rgb designed, Rgb background);

} // namespace toolkit
