/*
 * Checks the text side of the settings files, with strings in and strings out and no file
 * involved. Two tables drive most of it: ReadCases gives a text and the value FindProfileValue
 * should find, and WriteCases gives a text before and after SetProfileValue. The write test feeds
 * its result back into FindProfileValue, so the two functions are also held to agree with each
 * other. Separate tests cover input that must be refused and the cutting of a value to a capacity.
 */
#include "platform/ProfileText.h"

#include <gtest/gtest.h>

using platform::CutToCapacity;
using platform::FindProfileValue;
using platform::SetProfileValue;

namespace {

struct ReadCase {
    const char* what;
    // A C string, so a text with a NUL inside cannot stand in the table; the test handles that
    // case by itself.
    const char* text;
    const char* section;
    const char* key;
    // nullopt means that no such key was found, while an empty string is the value of a key with
    // nothing after its "=".
    std::optional<std::string> expected;
};

// Blanks outside the quotes are trimmed first, then one matching pair of quotes goes, and what was
// inside stays as it is: k=" /x/ " gives /x/ with a blank at both ends, and k=""a"" gives "a"
// still in quotes. The search stays in the first section of the name: in [S] a=1 [S] k=2 the key k
// is not found. LF, CR LF and a lone CR each end a line, so CR CR LF is two line ends.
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
    {"byte-order mark before the first section", "\xEF\xBB\xBF[Settings]\r\nmain dir=/opt/p/\r\n",
     "Settings", "main dir", "/opt/p/"},
    {"byte-order mark in an LF file", "\xEF\xBB\xBF[S]\nk=1\n", "S", "k", "1"},
    {"only one mark is skipped", "\xEF\xBB\xBF\xEF\xBB\xBF[S]\nk=1\n", "S", "k", std::nullopt},
    {"a mark inside the file is part of its line", "[S]\n\xEF\xBB\xBFk=1\n", "S", "k",
     std::nullopt},
    {"lone CR line ends", "[Settings]\rbrowser=/b\rmain dir=/opt/p/\r", "Settings", "main dir",
     "/opt/p/"},
    {"lone CR line ends, last line without one", "[S]\ra=1\rk=v", "S", "k", "v"},
    {"byte-order mark and lone CR line ends", "\xEF\xBB\xBF[Settings]\rmain dir=/opt/p/\r",
     "Settings", "main dir", "/opt/p/"},
    {"a lone CR ends the value", "[S]\nk=a\rb=c\n", "S", "k", "a"},
    {"the line after a lone CR is a line", "[S]\nk=a\rb=c\n", "S", "b", "c"},
    {"lone CR before CR LF is an empty line", "[S]\r\r\nk=v\r", "S", "k", "v"},
    {"section opened after a lone CR", "[A]\ra=1\r[S]\rk=2\r", "S", "k", "2"},
};

TEST(ProfileText, ReadsByTheWindowsConventions) {
    for (const ReadCase& c : ReadCases) {
        EXPECT_EQ(FindProfileValue(c.text, c.section, c.key), c.expected) << c.what;
    }
    // Ten bytes, counted explicitly because a plain literal would end at the NUL. The value has to
    // come back as all three bytes, a, NUL and b.
    const std::string withNul("[S]\nk=a\0b\n", 10);
    EXPECT_EQ(FindProfileValue(withNul, "S", "k"), std::string("a\0b", 3));
}

struct WriteCase {
    const char* what;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    // The entire text, not just the changed line, so an edit anywhere else fails the case.
    const char* after;
};

// In a replaced line everything up to the "=" stays and the rest goes: "Browser = old ; c" becomes
// "Browser =/new", since "; c" belongs to the value. A new key goes behind the section's last line
// that is not blank and copies that line's end. If that line has none, the first line end of the
// text is used for both: [S] CR LF a=1 CR b=2 gets CR LF after b=2 and after j=2. A new section is
// set off by a blank line.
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
    // A lone CR is a line end like any other: a new line after it ends the
    // same way.
    {"new key after a header ending in a lone CR", "[S]\r", "S", "k", "v", "[S]\rk=v\r"},
    {"new key after a last line ending in a lone CR", "[S]\na=1\r", "S", "k", "v",
     "[S]\na=1\rk=v\r"},
    {"new section after a file ending in a lone CR", "[A]\r\na=1\r", "S", "k", "v",
     "[A]\r\na=1\r\r[S]\rk=v\r"},
    {"lone CR file: replace in place", "[S]\rk=1\rz=2\r", "S", "k", "9", "[S]\rk=9\rz=2\r"},
    {"lone CR file: new key before the next section", "[S]\rk=1\r\r[T]\rx=1\r", "S", "j", "2",
     "[S]\rk=1\rj=2\r\r[T]\rx=1\r"},
    {"lone CR file: new section", "[A]\ra=1\r", "S", "k", "v", "[A]\ra=1\r\r[S]\rk=v\r"},
    {"lone CR file: last line without line end", "[S]\rk=1", "S", "j", "2", "[S]\rk=1\rj=2\r"},
    {"byte-order mark kept: new key", "\xEF\xBB\xBF[Settings]\r\nmain dir=/x/\r\n", "Settings",
     "browser", "/b", "\xEF\xBB\xBF[Settings]\r\nmain dir=/x/\r\nbrowser=/b\r\n"},
    {"byte-order mark kept: replace in place", "\xEF\xBB\xBF[S]\nk=1\n", "S", "k", "2",
     "\xEF\xBB\xBF[S]\nk=2\n"},
    {"byte-order mark kept: new section", "\xEF\xBB\xBF[A]\na=1\n", "S", "k", "v",
     "\xEF\xBB\xBF[A]\na=1\n\n[S]\nk=v\n"},
    {"byte-order mark alone", "\xEF\xBB\xBF", "S", "k", "v", "\xEF\xBB\xBF[S]\r\nk=v\r\n"},
    {"byte-order mark and lone CR line ends", "\xEF\xBB\xBF[Settings]\rmain dir=/x/\r", "Settings",
     "browser", "/b", "\xEF\xBB\xBF[Settings]\rmain dir=/x/\rbrowser=/b\r"},
    // Mixed line ends: a new line ends as the line it follows does.
    {"mixed: after a lone CR line", "[S]\na=1\r[T]\n", "S", "j", "2", "[S]\na=1\rj=2\r[T]\n"},
    {"mixed: after an LF line before a blank LF line", "[S]\ra=1\n\n[T]\n", "S", "j", "2",
     "[S]\ra=1\nj=2\n\n[T]\n"},
    {"mixed: last line without end takes the first line end", "[S]\r\na=1\rb=2", "S", "j", "2",
     "[S]\r\na=1\rb=2\r\nj=2\r\n"},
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
        // Stops the test on a refusal, because the lines below read the optional's value.
        ASSERT_TRUE(after.has_value()) << c.what;
        EXPECT_EQ(*after, c.after) << c.what;
        // Shows why " a b " is stored in quotes and "q" gets a second pair: reading removes one
        // pair and trims bare blanks, so the value would otherwise come back changed.
        EXPECT_EQ(FindProfileValue(*after, c.section, c.key), std::string{c.value}) << c.what;
    }
}

TEST(ProfileText, RefusesWhatWouldForgeOrHideLines) {
    // Each of these would break the line structure or read back as something else. A line end in
    // the value starts lines of its own, the key a=b would be read as key a with value b=v, "[T]"
    // would make a header of the line, and " k" would be trimmed to "k" when read.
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
    // One place of the capacity is for the closing NUL: 256 keeps 255 characters, and 1 keeps
    // none.
    EXPECT_EQ(CutToCapacity(std::string(300, 'a'), 256), std::string(255, 'a'));
    EXPECT_EQ(CutToCapacity("abc", 1), "");
    // Zero needs care of its own, since taking one from an unsigned zero wraps round to a huge
    // length and would let the whole text through.
    EXPECT_EQ(CutToCapacity("abc", 0), "");
    // "é" is two bytes; cutting after its first byte drops it whole.
    EXPECT_EQ(CutToCapacity(std::string(254, 'a') + "\xc3\xa9", 256), std::string(254, 'a'));
    // Here the character just fits: 253 bytes and its two make 255, so it stays and only the z is
    // dropped.
    EXPECT_EQ(CutToCapacity(std::string(253, 'a') + "\xc3\xa9" + "z", 256),
              std::string(253, 'a') + "\xc3\xa9");
    // A three-byte character cut after its second byte.
    EXPECT_EQ(CutToCapacity(std::string(254, 'a') + "\xe2\x82\xac", 256), std::string(254, 'a'));
}

} // namespace
