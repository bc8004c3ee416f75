#include "text/Text.h"

#include <gtest/gtest.h>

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

TEST(TextTest, EqualsIgnoringAsciiCaseFoldsOnlyAToZ) {
    for (const auto& c : Compares) {
        EXPECT_EQ(text::EqualsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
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
    EXPECT_EQ(text::Trim("\r\v a\f", " \t\r\v\f"), "a");
    EXPECT_EQ(text::Trim(std::string_view("\0a\0", 3)), std::string_view("\0a\0", 3));
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    bool valid;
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
        if (c.valid) {
            EXPECT_EQ(got.codePoint, c.codePoint) << c.name;
        }
    }
}

} // namespace
