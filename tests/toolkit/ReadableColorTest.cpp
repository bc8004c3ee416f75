#include "toolkit/ReadableColor.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>

namespace toolkit {
// Readable failures: #rrggbb.
void PrintTo(const Rgb& c, std::ostream* os) {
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
constexpr Rgb Maroon{0x80, 0, 0};
constexpr Rgb Navy{0, 0, 0x80};

// Which of red, green and blue is largest and which smallest: what keeps a
// colour's hue while its lightness changes.
int Order(Rgb c) {
    const auto rank = [&](int v) {
        return (v > c.red) + (v > c.green) + (v > c.blue);
    };
    return rank(c.red) * 100 + rank(c.green) * 10 + rank(c.blue);
}

TEST(ReadableColorTest, ContrastIsMeasuredAsTheAccessibilityGuidelinesDo) {
    EXPECT_DOUBLE_EQ(ContrastRatio(White, Black), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(Black, White), 21.0) << "the order does not matter";
    EXPECT_DOUBLE_EQ(ContrastRatio(Navy, Navy), 1.0);
    // Values the guidelines' own calculator gives.
    EXPECT_NEAR(ContrastRatio(Maroon, White), 10.9, 0.05);
    EXPECT_NEAR(ContrastRatio(Navy, White), 16.0, 0.05);
    EXPECT_NEAR(ContrastRatio({0x77, 0x77, 0x77}, White), 4.48, 0.01);
}

TEST(ReadableColorTest, EveryChannelValueGivesTheGuidelinesLuminance) {
    for (int v = 0; v < 256; ++v) {
        const double c = v / 255.0;
        const double linear = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        const auto value = static_cast<std::uint8_t>(v);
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
    for (const Rgb background : {White, Rgb{0xef, 0xef, 0xef}, Rgb{0xd4, 0xd0, 0xc8},
                                 Rgb{0xfd, 0xf6, 0xe3}, Rgb{0xc0, 0xc0, 0xc0}})
        for (const Rgb designed : {Maroon, Navy, Black})
            EXPECT_EQ(ReadableOn(designed, background), designed);
}

TEST(ReadableColorTest, OnDarkWindowsALighterColourOfTheSameHueIsJustReadable) {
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
            if (designed == Black) {
                EXPECT_TRUE(readable.red == readable.green && readable.green == readable.blue)
                    << "a grey";
            } else {
                EXPECT_EQ(Order(readable), Order(designed)) << "the same hue";
            }
            // No lighter than it needs to be: a step darker fails.
            const auto darker = [](std::uint8_t v) {
                return static_cast<std::uint8_t>(v > 12 ? v - 12 : 0);
            };
            const Rgb step{darker(readable.red), darker(readable.green), darker(readable.blue)};
            EXPECT_LT(ContrastRatio(step, background), toolkit::MinimumTextContrast);
        }
    }
}

TEST(ReadableColorTest, ALightColourOnALightWindowIsDarkened) {
    const Rgb pale{0xff, 0xc0, 0xc0};
    const Rgb readable = ReadableOn(pale, White);
    EXPECT_GE(ContrastRatio(readable, White), toolkit::MinimumTextContrast);
    EXPECT_LT(toolkit::RelativeLuminance(readable), toolkit::RelativeLuminance(pale));
    EXPECT_EQ(Order(readable), Order(pale));
}

TEST(ReadableColorTest, OnAMidGreyWindowTheWayThatStandsOutMoreIsTaken) {
    // Black stands out a little more than white on this grey.
    const Rgb mid{0x76, 0x76, 0x76};
    ASSERT_GT(ContrastRatio(Black, mid), ContrastRatio(White, mid));
    const Rgb pale{0xc0, 0xc0, 0xff};
    const Rgb readable = ReadableOn(pale, mid);
    EXPECT_GE(ContrastRatio(readable, mid), toolkit::MinimumTextContrast);
    EXPECT_LT(toolkit::RelativeLuminance(readable), toolkit::RelativeLuminance(pale));
    EXPECT_EQ(Order(readable), Order(pale));
}

} // namespace
