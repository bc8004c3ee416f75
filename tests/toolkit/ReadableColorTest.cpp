/*
 * Checks the colour arithmetic first and then what is built on it. Luminance and contrast are
 * compared with the published formula, ReadableOn is checked for moving a designed colour just far
 * enough from its background, and ChosenColors is run over a table of colour schemes.
 * ContrastRatio, RelativeLuminance and Order serve as the measures in the later tests, so when an
 * early test fails, the later results mean little.
 */
#include "toolkit/ReadableColor.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace toolkit {
// Readable failures: #rrggbb.
void PrintTo(const Rgb& c, std::ostream* os) {
    // GoogleTest finds this function by argument-dependent lookup, which is why it stands in the
    // namespace of Rgb. Each channel gives its high digit by division and its low one by
    // remainder: 128 is 8 and 0, so maroon prints as #800000.
    const char* digits = "0123456789abcdef";
    *os << '#';
    for (const int v : {c.red, c.green, c.blue})
        *os << digits[v / 16] << digits[v % 16];
}
} // namespace toolkit

namespace {

using toolkit::ContrastRatio;
using toolkit::FixedRgb;
using toolkit::ReadableOn;
using toolkit::Rgb;

constexpr Rgb White{255, 255, 255};
constexpr Rgb Black{0, 0, 0};
// Written out here rather than taken from FixedRgb, which is itself tested against these values.
constexpr Rgb Maroon{0x80, 0, 0};
constexpr Rgb Navy{0, 0, 0x80};

// Which of red, green and blue is largest and which smallest: what keeps a
// colour's hue while its lightness changes.
int Order(Rgb c) {
    // A channel's rank is the number of channels larger than it, so equal channels share a rank
    // and no rank exceeds 2. Each rank thus fits one decimal digit: maroon gives 0, 1, 1 and so
    // 11, navy gives 1, 1, 0 and so 110, and any grey gives 0.
    const auto rank = [&](int v) {
        return (v > c.red) + (v > c.green) + (v > c.blue);
    };
    return rank(c.red) * 100 + rank(c.green) * 10 + rank(c.blue);
}

TEST(ReadableColorTest, ContrastIsMeasuredAsTheAccessibilityGuidelinesDo) {
    // The ratio is (lighter + 0.05) / (darker + 0.05) in luminance, so white on black gives 1.05 /
    // 0.05 = 21, the largest there is, and a colour on itself gives 1, the smallest.
    EXPECT_DOUBLE_EQ(ContrastRatio(White, Black), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(Black, White), 21.0) << "the order does not matter";
    EXPECT_DOUBLE_EQ(ContrastRatio(Navy, Navy), 1.0);
    // Values the guidelines' own calculator gives.
    EXPECT_NEAR(ContrastRatio(Maroon, White), 10.9, 0.05);
    EXPECT_NEAR(ContrastRatio(Navy, White), 16.0, 0.05);
    // This grey falls just short of 4.5:1. The narrower tolerance keeps the expected value on the
    // failing side, where 0.05 would reach across.
    EXPECT_NEAR(ContrastRatio({0x77, 0x77, 0x77}, White), 4.48, 0.01);
}

TEST(ReadableColorTest, EveryChannelValueGivesTheGuidelinesLuminance) {
    for (int v = 0; v < 256; ++v) {
        const double c = v / 255.0;
        // The curve is a straight line near black and a power above it. Of the channel values, 0
        // to 10 lie on the line (10 / 255 is about 0.039) and 11 is the first on the power.
        const double linear = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        const auto value = static_cast<std::uint8_t>(v);
        // The three weights add up to 1, so a grey's luminance is its linear value. With red and
        // blue then checked alone, the weight of green is settled too.
        EXPECT_NEAR(toolkit::RelativeLuminance({value, value, value}), linear, 1e-12) << v;
        EXPECT_NEAR(toolkit::RelativeLuminance({value, 0, 0}), 0.2126 * linear, 1e-12) << v;
        EXPECT_NEAR(toolkit::RelativeLuminance({0, 0, value}), 0.0722 * linear, 1e-12) << v;
    }
}

TEST(ReadableColorTest, TheDesignersColoursAreTheClassicOnes) {
    EXPECT_EQ(FixedRgb(toolkit::Color::Maroon), Maroon);
    EXPECT_EQ(FixedRgb(toolkit::Color::Navy), Navy);
    EXPECT_EQ(FixedRgb(toolkit::Color::Black), Black);
    EXPECT_FALSE(FixedRgb(toolkit::Color::WindowText)) << "the desktop's, not fixed";
    EXPECT_FALSE(FixedRgb(toolkit::Color::Inherit));
}

TEST(ReadableColorTest, OnLightWindowsTheDesignedColourStays) {
    // The tightest pair is maroon, the lightest of the designed colours, on the darkest
    // background, c0c0c0: about 6.0:1. Every pair is therefore readable as designed and must come
    // back exactly unchanged.
    for (const Rgb background : {White, Rgb{0xef, 0xef, 0xef}, Rgb{0xd4, 0xd0, 0xc8},
                                 Rgb{0xfd, 0xf6, 0xe3}, Rgb{0xc0, 0xc0, 0xc0}})
        for (const Rgb designed : {Maroon, Navy, Black})
            EXPECT_EQ(ReadableOn(designed, background), designed);
}

TEST(ReadableColorTest, OnDarkWindowsALighterColourOfTheSameHueIsJustReadable) {
    // Even on the lightest of these, 5a5a5a, black reaches only about 3.0:1 while white reaches
    // about 6.9:1, so going lighter is the only way out. Navy also meets its own colour here,
    // where it starts from a contrast of 1.
    const Rgb backgrounds[] = {Black,
                               {0x35, 0x35, 0x35},
                               {0x42, 0x42, 0x42},
                               {0x1b, 0x28, 0x38},
                               {0x00, 0x00, 0x80},
                               {0x5a, 0x5a, 0x5a},
                               {0x30, 0x0a, 0x0a}};
    for (const Rgb background : backgrounds) {
        for (const Rgb designed : {Maroon, Navy, Black}) {
            SCOPED_TRACE(::testing::PrintToString(designed) + " on " +
                         ::testing::PrintToString(background));
            const Rgb readable = ReadableOn(designed, background);
            EXPECT_GE(ContrastRatio(readable, background), toolkit::MinimumTextContrast);
            EXPECT_GT(toolkit::RelativeLuminance(readable), toolkit::RelativeLuminance(designed))
                << "lighter";
            // Black has no hue to keep, so the lighter colour must not gain one.
            if (designed == Black) {
                EXPECT_TRUE(readable.red == readable.green && readable.green == readable.blue)
                    << "a grey";
            } else {
                EXPECT_EQ(Order(readable), Order(designed)) << "the same hue";
            }
            // No lighter than it needs to be: a step darker fails.
            const auto darker = [](std::uint8_t v) {
                // Stops at 0, since a smaller value would wrap round in the unsigned byte: 5 - 12
                // would become 249, a much lighter channel. The step of 12 leaves ReadableOn some
                // room to overshoot the minimum, but less than one such step.
                return static_cast<std::uint8_t>(v > 12 ? v - 12 : 0);
            };
            const Rgb step{darker(readable.red), darker(readable.green), darker(readable.blue)};
            EXPECT_LT(ContrastRatio(step, background), toolkit::MinimumTextContrast);
        }
    }
}

TEST(ReadableColorTest, ALightColourOnALightWindowIsDarkened) {
    // On white this pink has a contrast of only about 1.55:1, and nothing is lighter than white,
    // so the colour can only go darker.
    const Rgb pale{0xff, 0xc0, 0xc0};
    const Rgb readable = ReadableOn(pale, White);
    EXPECT_GE(ContrastRatio(readable, White), toolkit::MinimumTextContrast);
    EXPECT_LT(toolkit::RelativeLuminance(readable), toolkit::RelativeLuminance(pale));
    EXPECT_EQ(Order(readable), Order(pale));
}

TEST(ReadableColorTest, OnAMidGreyWindowTheWayThatStandsOutMoreIsTaken) {
    // Black stands out a little more than white on this grey.
    const Rgb mid{0x76, 0x76, 0x76};
    // Both ways would do here, black with about 4.6:1 and white with about 4.5:1, so the direction
    // is a real choice. The pale blue below is lighter than the grey and must still cross to the
    // dark side.
    ASSERT_GT(ContrastRatio(Black, mid), ContrastRatio(White, mid));
    const Rgb pale{0xc0, 0xc0, 0xff};
    const Rgb readable = ReadableOn(pale, mid);
    EXPECT_GE(ContrastRatio(readable, mid), toolkit::MinimumTextContrast);
    EXPECT_LT(toolkit::RelativeLuminance(readable), toolkit::RelativeLuminance(pale));
    EXPECT_EQ(Order(readable), Order(pale));
}

// Schemes as the system's colour settings give them: window, window text,
// button face, button text.
constexpr toolkit::SchemeColors DefaultScheme{White, Black, {0xf0, 0xf0, 0xf0}, Black};
// In the high contrast schemes the window and the button face have the same two colours, so a
// mix-up of the two would go unnoticed there. Mixed has four different colours and shows which
// pair was taken.
constexpr toolkit::SchemeColors HighContrastBlack{Black, White, Black, White};
constexpr toolkit::SchemeColors HighContrastWhite{White, Black, White, Black};
// Text boxes and faces of colours of their own, as a hand-made scheme has.
constexpr toolkit::SchemeColors Mixed{
    {0x00, 0x00, 0x40}, {0xff, 0xff, 0x00}, {0x00, 0x00, 0x80}, {0x00, 0xff, 0xff}};

// One row of the table: a designed colour and a place to put text, under one scheme. The name
// becomes part of the test's name, so it has to be unique and made of letters and digits only.
struct ChoiceCase {
    const char* name;
    toolkit::SchemeColors scheme;
    toolkit::Color designed;
    toolkit::TextPlace place;
    // Nothing where the designed colour must be made readable: then it is
    // a colour of the designed hue with at least the contrast asked for.
    std::optional<toolkit::TextColors> expected;
};

// Without this GoogleTest would describe a failing row by its raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

// Inherit takes the scheme's own pair for the place: window colours in a text box, button colours
// on a face or a button. A designed colour counts only on a face, where it stays if it is readable
// there and is adjusted if not. In Mixed, for example, navy on a button gives the scheme's 00ffff
// on 000080, while navy on the face is navy on navy and has to change.
const ChoiceCase ChoiceCases[] = {
    {"DefaultSchemeLabel", DefaultScheme, toolkit::Color::Inherit, toolkit::TextPlace::Face,
     toolkit::TextColors{Black, {0xf0, 0xf0, 0xf0}}},
    {"DefaultSchemeTextBox", DefaultScheme, toolkit::Color::Inherit, toolkit::TextPlace::TextBox,
     toolkit::TextColors{Black, White}},
    {"DefaultSchemeKeepsTheDesignersMaroon", DefaultScheme, toolkit::Color::Maroon,
     toolkit::TextPlace::Face, toolkit::TextColors{Maroon, {0xf0, 0xf0, 0xf0}}},
    {"DefaultSchemeKeepsTheDesignersNavy", DefaultScheme, toolkit::Color::Navy,
     toolkit::TextPlace::Face, toolkit::TextColors{Navy, {0xf0, 0xf0, 0xf0}}},
    {"HighContrastBlackLabel", HighContrastBlack, toolkit::Color::Inherit, toolkit::TextPlace::Face,
     toolkit::TextColors{White, Black}},
    {"HighContrastBlackTextBox", HighContrastBlack, toolkit::Color::Inherit,
     toolkit::TextPlace::TextBox, toolkit::TextColors{White, Black}},
    {"HighContrastBlackDesktopTextColour", HighContrastBlack, toolkit::Color::WindowText,
     toolkit::TextPlace::Face, toolkit::TextColors{White, Black}},
    {"HighContrastWhiteLabel", HighContrastWhite, toolkit::Color::Inherit, toolkit::TextPlace::Face,
     toolkit::TextColors{Black, White}},
    {"HighContrastWhiteTextBox", HighContrastWhite, toolkit::Color::Inherit,
     toolkit::TextPlace::TextBox, toolkit::TextColors{Black, White}},
    {"HighContrastWhiteKeepsTheDesignersNavy", HighContrastWhite, toolkit::Color::Navy,
     toolkit::TextPlace::Face, toolkit::TextColors{Navy, White}},
    {"FaceAndTextBoxEachTheirOwn", Mixed, toolkit::Color::Inherit, toolkit::TextPlace::Face,
     toolkit::TextColors{{0x00, 0xff, 0xff}, {0x00, 0x00, 0x80}}},
    {"TextBoxAndFaceEachTheirOwn", Mixed, toolkit::Color::Inherit, toolkit::TextPlace::TextBox,
     toolkit::TextColors{{0xff, 0xff, 0x00}, {0x00, 0x00, 0x40}}},
    // Buttons and text boxes keep the scheme's colours, whatever their
    // container's designed colour.
    {"TextBoxInABlackGroupOnHighContrastBlack", HighContrastBlack, toolkit::Color::Black,
     toolkit::TextPlace::TextBox, toolkit::TextColors{White, Black}},
    {"ButtonInANavyPanel", Mixed, toolkit::Color::Navy, toolkit::TextPlace::Button,
     toolkit::TextColors{{0x00, 0xff, 0xff}, {0x00, 0x00, 0x80}}},
    {"ButtonOnHighContrastWhite", HighContrastWhite, toolkit::Color::Maroon,
     toolkit::TextPlace::Button, toolkit::TextColors{Black, White}},
    // Below 4.5:1 as designed.
    {"MaroonOnHighContrastBlack", HighContrastBlack, toolkit::Color::Maroon,
     toolkit::TextPlace::Face, std::nullopt},
    {"NavyOnHighContrastBlack", HighContrastBlack, toolkit::Color::Navy, toolkit::TextPlace::Face,
     std::nullopt},
    {"NavyOnANavyFace", Mixed, toolkit::Color::Navy, toolkit::TextPlace::Face, std::nullopt},
    {"BlackOnHighContrastBlack", HighContrastBlack, toolkit::Color::Black, toolkit::TextPlace::Face,
     std::nullopt},
};

class ColorChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ColorChoiceTest, TheTextStandsInTheSchemesColoursOrReadablyInTheDesignersOwn) {
    const ChoiceCase& c = GetParam();
    const toolkit::TextColors chosen = toolkit::ChosenColors(c.designed, c.place, c.scheme);
    // A row with expected colours is compared exactly. The others are judged by their properties,
    // so that the exact shade is left to ReadableOn.
    if (c.expected) {
        EXPECT_EQ(chosen.text, c.expected->text);
        EXPECT_EQ(chosen.background, c.expected->background);
        return;
    }
    // A row without expected colours must name a colour with a fixed value: for Inherit or
    // WindowText the optional is empty and may not be dereferenced. It must also be a row for the
    // face, as the background check assumes.
    const Rgb designed = *FixedRgb(c.designed);
    EXPECT_EQ(chosen.background, c.scheme.buttonFace) << "on the window's face";
    ASSERT_LT(ContrastRatio(designed, chosen.background), toolkit::MinimumTextContrast)
        << "the case is one the designed colour fails";
    EXPECT_GE(ContrastRatio(chosen.text, chosen.background), toolkit::MinimumTextContrast);
    // For black this means a grey, whose order is 0 like that of black itself.
    EXPECT_EQ(Order(chosen.text), Order(designed)) << "the designed hue";
}

// The row's name replaces the running number GoogleTest would give, so a failure names its case
// and a single case can be picked by a filter.
INSTANTIATE_TEST_SUITE_P(Schemes, ColorChoiceTest, ::testing::ValuesIn(ChoiceCases),
                         [](const auto& info) { return std::string{info.param.name}; });

} // namespace
