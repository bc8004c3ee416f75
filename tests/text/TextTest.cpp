/*
 * Checks the text helpers for ASCII-only case folding, trimming, and conversion between UTF-8 and
 * UTF-16. Mostly each test walks a table of inputs and expected results, and passes the case's
 * name or texts to the failure message, so one bad row is identified while the rest still run. The
 * UTF-16 table serves twice: once for the conversion with its byte offsets, and again for the
 * round trip back to UTF-8. The decoder and both conversions are held to the same view of
 * ill-formed input, so a change to that rule touches several tables.
 */
#include "text/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct CompareCase {
    std::string_view a;
    std::string_view b;
    bool equal;
};

// Only A to Z fold: the neighbours of the letters in the code table and the
// bytes above 127 (a letter in some code page, half a UTF-8 character in
// another) compare as they are.
constexpr CompareCase Compares[] = {
    {"navrun.exe", "NAVRUN.EXE", true},
    {"Main Dir", "mAIN dIR", true},
    {"", "", true},
    {"@[`{", "@[`{", true},
    {"@", "`", false},
    {"[", "{", false},
    {"\xC9", "\xE9", false},
    {"ab", "abc", false},
};

// The unequal pairs "@" and "`", "[" and "{", and C9 and E9 differ by 0x20, just as "A" and "a"
// do. A fold that only sets that bit, without checking for a letter first, would fail here.
TEST(TextTest, EqualsIgnoringAsciiCaseFoldsOnlyAToZ) {
    for (const auto& c : Compares) {
        EXPECT_EQ(text::EqualsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        // Swapping the arguments catches a comparison that folds one side only, or that stops at
        // the end of the shorter text: "ab" must differ from "abc" both ways.
        EXPECT_EQ(text::EqualsIgnoringAsciiCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
    EXPECT_EQ(text::LowerAscii("C:\\PROGRAM FILES\\\xC9"
                               "X@[.EXE"),
              "c:\\program files\\\xC9"
              "x@[.exe");
}

TEST(TextTest, PrefixesAndSuffixesIgnoreCaseAndMayBeTheWholeText) {
    EXPECT_TRUE(text::StartsWithIgnoringAsciiCase("FILE:///C|/x", "file:///"));
    EXPECT_TRUE(text::StartsWithIgnoringAsciiCase("file:///", "FILE:///"));
    // The text is one character shorter than the prefix, so the length has to be checked before
    // the characters are compared.
    EXPECT_FALSE(text::StartsWithIgnoringAsciiCase("file://", "file:///"));
    EXPECT_FALSE(text::StartsWithIgnoringAsciiCase("xfile:///", "file:///"));
    EXPECT_TRUE(text::EndsWithIgnoringAsciiCase("NAVRUN.EXE", ".exe"));
    EXPECT_TRUE(text::EndsWithIgnoringAsciiCase(".exe", ".EXE"));
    EXPECT_FALSE(text::EndsWithIgnoringAsciiCase("exe", ".exe"));
    EXPECT_FALSE(text::EndsWithIgnoringAsciiCase("navrun.exe ", ".exe"));
}

TEST(TextTest, TrimRemovesOnlyTheGivenBlanksAtTheEnds) {
    EXPECT_EQ(text::Trim(" \t a b \t "), "a b");
    EXPECT_EQ(text::Trim(" \t "), "");
    EXPECT_EQ(text::Trim(""), "");
    EXPECT_EQ(text::Trim("\r a \r"), "\r a \r") << "the default blanks are blank and tab";
    // The second argument replaces the default set, which is why it lists blank and tab again.
    EXPECT_EQ(text::Trim("\r\v a\f", " \t\r\v\f"), "a");
    // The explicit size 3 keeps the NULs: a view built from the pointer alone would end at the
    // first one and be empty. NUL is not a blank, so nothing is trimmed.
    EXPECT_EQ(text::Trim(std::string_view("\0a\0", 3)), std::string_view("\0a\0", 3));
}

struct DecodeCase {
    const char* name;
    // A std::string, so that the NUL case keeps its length of one.
    std::string bytes;
    bool valid;
    // E2 82 gives 2, since 82 may follow E2 and only the third byte is lacking; E0 80 AF gives 1,
    // since 80 may not follow E0.
    std::size_t length;
    char32_t codePoint;
};

// The ill-formed cases give the length of the maximal ill-formed part, which
// one replacement character stands for.
const DecodeCase Decodes[] = {
    {"ascii", "a\xC3", true, 1, U'a'},
    {"two bytes", "\xC3\xA9x", true, 2, U'\u00E9'},
    {"three bytes", "\xE2\x82\xAC", true, 3, U'\u20AC'},
    {"four bytes", "\xF0\x9F\x98\x80", true, 4, U'\U0001F600'},
    {"largest", "\xF4\x8F\xBF\xBF", true, 4, U'\U0010FFFF'},
    {"nul", std::string(1, '\0'), true, 1, 0},
    {"stray continuation", "\x80\x80", false, 1, 0},
    {"overlong two-byte lead", "\xC0\xAF", false, 1, 0},
    {"overlong three bytes", "\xE0\x80\xAF", false, 1, 0},
    {"surrogate", "\xED\xA0\x80", false, 1, 0},
    {"past U+10FFFF", "\xF4\x90\x80\x80", false, 1, 0},
    {"lead past F4", "\xF5\x80\x80\x80", false, 1, 0},
    {"cut short at the end", "\xE2\x82", false, 2, 0},
    {"cut short by ASCII", "\xF0\x9F\x98x", false, 3, 0},
    {"lead alone", "\xC3", false, 1, 0},
};

TEST(TextTest, DecodeUtf8TakesOneCharacterOrItsMaximalIllFormedPart) {
    for (const auto& c : Decodes) {
        const text::Utf8Char got = text::DecodeUtf8(c.bytes);
        EXPECT_EQ(got.valid, c.valid) << c.name;
        EXPECT_EQ(got.length, c.length) << c.name;
        // Ill-formed rows hold 0 merely as a filler, so their code point is not compared.
        if (c.valid) {
            EXPECT_EQ(got.codePoint, c.codePoint) << c.name;
        }
    }
}

// The offsets hold one entry more than there are units. For "a" and a four-byte character they are
// 0, 1, 1, 5: both surrogates point at byte 1, and 5 is the size.
struct Utf16Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
    // For each unit, the byte its character starts at; then the size.
    std::vector<std::size_t> unitStarts;
};

// Each maximal ill-formed part is one U+FFFD, as DecodeUtf8 finds them.
const Utf16Case Utf16s[] = {
    {"empty", "", u"", {0}},
    {"ascii", "ab", u"ab", {0, 1, 2}},
    {"two and three bytes", "\xC3\xA9\xE2\x80\x94", u"\u00E9\u2014", {0, 2, 5}},
    {"four bytes, a surrogate pair", "a\xF0\x9F\x98\x80", u"a\U0001F600", {0, 1, 1, 5}},
    {"largest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF", {0, 0, 4}},
    {"nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3), {0, 1, 2, 3}},
    {"stray byte",
     "a\xFF"
     "b",
     u"a\uFFFDb",
     {0, 1, 2, 3}},
    {"stray continuations", "\x80\x80", u"\uFFFD\uFFFD", {0, 1, 2}},
    {"cut at the end", "a\xE2\x80", u"a\uFFFD", {0, 1, 3}},
    {"cut by ASCII", "\xF0\x9F\x98x", u"\uFFFDx", {0, 3, 4}},
    {"overlong two bytes", "\xC0\xAF", u"\uFFFD\uFFFD", {0, 1, 2}},
    {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", {0, 1, 2, 3}},
    {"surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", {0, 1, 2, 3}},
    {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", {0, 1, 2, 3, 4}},
};

TEST(TextTest, Utf16FromUtf8ReplacesEachMaximalIllFormedPartAndMapsUnitsToBytes) {
    for (const auto& c : Utf16s) {
        // The leftover 99 proves that the call replaces the vector's contents instead of appending
        // to them.
        std::vector<std::size_t> starts{99};
        EXPECT_EQ(text::Utf16FromUtf8(c.utf8, &starts), c.utf16) << c.name;
        EXPECT_EQ(starts, c.unitStarts) << c.name;
        EXPECT_EQ(text::Utf16FromUtf8(c.utf8), c.utf16) << c.name << ", without the starts";
    }
}

TEST(TextTest, Utf8FromUtf16WritesPairsWholeAndALoneSurrogateAsAsked) {
    using text::LoneSurrogate;
    const struct {
        const char* name;
        std::u16string utf16;
        std::string replaced;
        // A lone surrogate written in the three-byte pattern, D800 as ED A0 80, which DecodeUtf8
        // rejects as ill-formed.
        std::string generalized;
    } cases[] = {
        {"empty", u"", "", ""},
        {"one to four bytes", u"a\u00E9\u2014\U0001F600\U0010FFFF",
         "a\xC3\xA9\xE2\x80\x94\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF",
         "a\xC3\xA9\xE2\x80\x94\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
        {"nul", std::u16string(u"a\0b", 3), std::string("a\0b", 3), std::string("a\0b", 3)},
        {"lone high", std::u16string{u'a', char16_t(0xD800), u'b'},
         "a\xEF\xBF\xBD"
         "b",
         "a\xED\xA0\x80"
         "b"},
        {"lone low", std::u16string{char16_t(0xDFFF)}, "\xEF\xBF\xBD", "\xED\xBF\xBF"},
        {"high at the end", std::u16string{u'a', char16_t(0xDBFF)}, "a\xEF\xBF\xBD",
         "a\xED\xAF\xBF"},
        {"low before high", std::u16string{char16_t(0xDC00), char16_t(0xD800)},
         "\xEF\xBF\xBD\xEF\xBF\xBD", "\xED\xB0\x80\xED\xA0\x80"},
    };
    for (const auto& c : cases) {
        // Without a second argument the result must be the same as with Replace.
        EXPECT_EQ(text::Utf8FromUtf16(c.utf16), c.replaced) << c.name;
        EXPECT_EQ(text::Utf8FromUtf16(c.utf16, LoneSurrogate::Replace), c.replaced) << c.name;
        EXPECT_EQ(text::Utf8FromUtf16(c.utf16, LoneSurrogate::Generalize), c.generalized) << c.name;
    }
}

TEST(TextTest, WellFormedTextGoesToUtf16AndBackUnchanged) {
    for (const auto& c : Utf16s) {
        // A replaced byte cannot be recovered, so rows with U+FFFD are left out. This relies on no
        // well-formed row containing that character itself; such a row would be skipped unnoticed.
        const bool wellFormed = c.utf16.find(u'\uFFFD') == std::u16string::npos;
        if (wellFormed) {
            EXPECT_EQ(text::Utf8FromUtf16(text::Utf16FromUtf8(c.utf8)), c.utf8) << c.name;
        }
    }
}

} // namespace
