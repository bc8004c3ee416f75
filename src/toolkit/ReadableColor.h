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

// The system's colours a control's text can stand on: a text box's, and the
// face of the window, its buttons and the labels on it.
struct SchemeColors {
    Rgb window;
    Rgb windowText;
    Rgb buttonFace;
    Rgb buttonText;
};

// The colours a text is drawn in and on.
struct TextColors {
    Rgb text;
    Rgb background;
    friend bool operator==(const TextColors&, const TextColors&) = default;
};

// Where a text stands: on the window's face (a label, a group box's caption,
// a check box's or a radio button's text), on a push button, or in a text
// box.
enum class TextPlace { Face, Button, TextBox };

// The colours a text is drawn in. Buttons and text boxes keep the system's
// own colours, and so does a text on the face without a colour of the
// designer's, so that any scheme, a high-contrast one included, shows it as
// the user chose; a designed colour is made readable on the face it is
// really drawn on.
[[nodiscard]] TextColors ChosenColors(Color designed, TextPlace place, const SchemeColors& scheme);

} // namespace toolkit
