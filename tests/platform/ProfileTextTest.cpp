#include "platform/ProfileText.h"

#include <gtest/gtest.h>

using platform::CutToCapacity;
using platform::FindProfileValue;
using platform::SetProfileValue;

namespace {

struct ReadCase {
    const char* what;
    const char* text;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

const ReadCase ReadCases[] = {
    {"plain", "[Settings]\r\nmain dir=/opt/p/\r\n", "Settings", "main dir", "/opt/p/"},
    {"LF file", "[Settings]\nmain dir=/opt/p/\n", "Settings", "main dir", "/opt/p/"},
    {"names in capitals", "[SETTINGS]\r\nMAIN DIR=/x/\r\n", "settings", "Main Dir", "/x/"},
    {"blanks around names and value", "  [ Settings ]  \n  main dir  =  \t/x y/ \t\n", "Settings",
     "main dir", "/x y/"},
    {"one pair of double quotes removed", "[S]\nk=\" /x/ \"\n", "S", "k", " /x/ "},
    {"one pair of single quotes removed", "[S]\nk='a'\n", "S", "k", "a"},
    {"only one pair removed", "[S]\nk=\"\"a\"\"\n", "S", "k", "\"a\""},
    {"unmatched quotes stay", "[S]\nk=\"a'\n", "S", "k", "\"a'"},
    {"lone quote stays", "[S]\nk=\"\n", "S", "k", "\""},
    {"empty value", "[S]\nk=\n", "S", "k", ""},
    {"value holding =", "[S]\nk=a=b\n", "S", "k", "a=b"},
    {"last line without line end", "[S]\nk=v", "S", "k", "v"},
    {"first of two keys", "[S]\nk=1\nk=2\n", "S", "k", "1"},
    {"only the first section of a name", "[S]\na=1\n[S]\nk=2\n", "S", "k", std::nullopt},
    {"key in another section", "[A]\nk=1\n[S]\nj=2\n", "S", "k", std::nullopt},
    {"key before any section", "k=1\n[S]\n", "S", "k", std::nullopt},
    {"commented key", "[S]\n;k=1\n", "S", "k", std::nullopt},
    {"missing section", "[T]\nk=1\n", "S", "k", std::nullopt},
    {"empty text", "", "S", "k", std::nullopt},
    {"header without closing bracket is no section", "[S\nk=1\n", "S", "k", std::nullopt},
};

TEST(ProfileText, ReadsByTheWindowsConventions) {
    for (const ReadCase& c : ReadCases) {
        EXPECT_EQ(FindProfileValue(c.text, c.section, c.key), c.expected) << c.what;
    }
    const std::string withNul("[S]\nk=a\0b\n", 10);
    EXPECT_EQ(FindProfileValue(withNul, "S", "k"), std::string("a\0b", 3));
}

struct WriteCase {
    const char* what;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

const WriteCase WriteCases[] = {
    {"new file is CR LF", "", "Settings", "browser", "/usr/bin/b",
     "[Settings]\r\nbrowser=/usr/bin/b\r\n"},
    {"replace in place keeps everything else",
     "; my settings\r\n\r\n[Settings]\r\nmain dir=/x/\r\nBrowser = old ; c\r\nz=1\r\n[Other]\r\n",
     "settings", "browser", "/new",
     "; my settings\r\n\r\n[Settings]\r\nmain dir=/x/\r\nBrowser =/new\r\nz=1\r\n[Other]\r\n"},
    {"LF file stays LF", "[S]\nk=1\n", "S", "j", "2", "[S]\nk=1\nj=2\n"},
    {"new key goes after the section's last line, before blank lines",
     "[S]\r\nk=1\r\n\r\n[T]\r\nx=1\r\n", "S", "j", "2", "[S]\r\nk=1\r\nj=2\r\n\r\n[T]\r\nx=1\r\n"},
    {"new key into an empty section", "[S]\n[T]\n", "S", "k", "v", "[S]\nk=v\n[T]\n"},
    {"new key when the last line has no line end", "[S]\nk=1", "S", "j", "2", "[S]\nk=1\nj=2\n"},
    // A lone CR at the very end is a line end cut short: it gets its LF, or
    // the new line would run on from it and not be read back.
    {"new key after a header ending in a lone CR", "[S]\r", "S", "k", "v", "[S]\r\nk=v\r\n"},
    {"new key after a last line ending in a lone CR", "[S]\na=1\r", "S", "k", "v",
     "[S]\na=1\r\nk=v\n"},
    {"new section after a file ending in a lone CR", "[A]\r\na=1\r", "S", "k", "v",
     "[A]\r\na=1\r\n\r\n[S]\r\nk=v\r\n"},
    {"new section at the end after a blank line", "[A]\r\na=1\r\n", "WWW-BROWSER", "PATH", "/b",
     "[A]\r\na=1\r\n\r\n[WWW-BROWSER]\r\nPATH=/b\r\n"},
    {"new section after a file without final line end", "[A]\na=1", "S", "k", "v",
     "[A]\na=1\n\n[S]\nk=v\n"},
    {"value with blanks at its ends is quoted to read back", "", "S", "k", " a b ",
     "[S]\r\nk=\" a b \"\r\n"},
    {"quoted value keeps its quotes", "", "S", "k", "\"q\"", "[S]\r\nk=\"\"q\"\"\r\n"},
    {"empty value", "[S]\nk=1\n", "S", "k", "", "[S]\nk=\n"},
    {"only the first key of a name changes", "[S]\nk=1\nk=2\n", "S", "K", "3", "[S]\nk=3\nk=2\n"},
    {"junk lines survive", "garbage\n[S\n=\n[S]\nno equals\nk=1\n\x01\xff\n", "S", "k", "2",
     "garbage\n[S\n=\n[S]\nno equals\nk=2\n\x01\xff\n"},
};

TEST(ProfileText, WritesChangeOnlyTheNamedKey) {
    for (const WriteCase& c : WriteCases) {
        const auto after = SetProfileValue(c.before, c.section, c.key, c.value);
        ASSERT_TRUE(after.has_value()) << c.what;
        EXPECT_EQ(*after, c.after) << c.what;
        EXPECT_EQ(FindProfileValue(*after, c.section, c.key), std::string{c.value}) << c.what;
    }
}

TEST(ProfileText, RefusesWhatWouldForgeOrHideLines) {
    const struct {
        const char* what;
        const char* section;
        const char* key;
        const char* value;
    } refused[] = {
        {"LF in value", "S", "k", "a\n[Evil]\nx=1"},
        {"CR in value", "S", "k", "a\rb"},
        {"LF in key", "S", "k\nx", "v"},
        {"CR in section", "S\r", "k", "v"},
        {"= in key", "S", "a=b", "v"},
        {"] in section", "S]x", "k", "v"},
        {"key that reads as a section", "S", "[T]", "v"},
        {"empty key", "S", "", "v"},
        {"empty section", "", "k", "v"},
        {"blank-edged key", "S", " k", "v"},
    };
    for (const auto& r : refused)
        EXPECT_EQ(SetProfileValue("[S]\nk=1\n", r.section, r.key, r.value), std::nullopt) << r.what;
}

TEST(ProfileText, CutsToCapacityWithoutBreakingACharacter) {
    EXPECT_EQ(CutToCapacity(std::string(255, 'a'), 256), std::string(255, 'a'));
    EXPECT_EQ(CutToCapacity(std::string(300, 'a'), 256), std::string(255, 'a'));
    EXPECT_EQ(CutToCapacity("abc", 1), "");
    EXPECT_EQ(CutToCapacity("abc", 0), "");
    // "é" is two bytes; cutting after its first byte drops it whole.
    EXPECT_EQ(CutToCapacity(std::string(254, 'a') + "\xc3\xa9", 256), std::string(254, 'a'));
    EXPECT_EQ(CutToCapacity(std::string(253, 'a') + "\xc3\xa9" + "z", 256),
              std::string(253, 'a') + "\xc3\xa9");
    // A three-byte character cut after its second byte.
    EXPECT_EQ(CutToCapacity(std::string(254, 'a') + "\xe2\x82\xac", 256), std::string(254, 'a'));
}

} // namespace
