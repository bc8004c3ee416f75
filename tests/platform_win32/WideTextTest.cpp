// The conversions at the edge with the system's wide functions, and the rule
// by which a settings file's bytes are text.
#include "platform/win32/WideText.h"

#include "platform/win32/ProfileEncoding.h"

#include <gtest/gtest.h>
#include <string>
#include <windows.h>

using platform::win32::ProfileBytesWithValue;
using platform::win32::ProfileTextAsUtf8;
using platform::win32::Utf8FromAnsi;
using platform::win32::Utf8FromWide;
using platform::win32::Utf8Mark;
using platform::win32::WideFromUtf8;

namespace {

TEST(WideText, UnicodeTextGoesBothWaysUnchanged) {
    // The d in the Polish row is written \x64 because a plain d after \xB3 would be read as a
    // further hex digit of that escape.
    const struct {
        const char* name;
        std::string utf8;
        std::wstring wide;
    } cases[] = {
        {"empty", "", L""},
        {"ASCII", "C:\\Tools\\Pricory", L"C:\\Tools\\Pricory"},
        {"Polish", "\xC5\x81\xC3\xB3\x64\xC5\xBA", L"\u0141\u00F3d\u017A"},
        {"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC", L"\u65E5\u672C"},
        {"outside the basic plane, a surrogate pair", "\xF0\x9F\x98\x80", L"\xD83D\xDE00"},
    };
    // Each row is checked in both directions, so a loss in one conversion cannot be hidden by the
    // same loss in the other.
    for (const auto& c : cases) {
        EXPECT_EQ(WideFromUtf8(c.utf8), c.wide) << c.name;
        EXPECT_EQ(Utf8FromWide(c.wide), c.utf8) << c.name;
    }
}

TEST(WideText, WhatIsNotUtf8IsRefusedNotReplaced) {
    // Some rows would decode to a plausible value if the bits were merely put together: \xC0\xAF
    // gives 0x2F, the slash, and \xF4\x90\x80\x80 gives 0x110000, one past the last code point.
    // The zero byte needs the explicit length, as the string would otherwise end before it.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"a Latin-1 byte", "Lodz \xF3"},
        {"a cut character", "\xC5"},
        {"a stray continuation byte", "a\x80z"},
        {"an overlong slash", "\xC0\xAF"},
        {"an encoded surrogate", "\xED\xA0\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80"},
        {"a zero byte, which would end the name", std::string("a\0b", 3)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(WideFromUtf8(c.text)) << c.name;
}

TEST(WideText, ASurrogateWithoutItsPairIsRefused) {
    EXPECT_FALSE(Utf8FromWide(std::wstring(1, L'\xD800')));
    EXPECT_FALSE(Utf8FromWide(L"a" + std::wstring(1, L'\xDC00') + L"b"));
    // Both halves are present here but in the wrong order, so counting them is not enough.
    EXPECT_FALSE(Utf8FromWide(std::wstring(1, L'\xDE00') + std::wstring(1, L'\xD83D')));
}

TEST(WideText, AnsiTextIsReadInTheCodePage) {
    // The tests' prefix is Western: 0xE9 is "é", 0x80 the euro sign.
    ASSERT_EQ(::GetACP(), 1252u);
    // One ANSI byte can grow to several: \xE9 becomes two bytes of UTF-8 and \x80, the euro sign,
    // three.
    EXPECT_EQ(Utf8FromAnsi("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(Utf8FromAnsi(""), "");
}

// ---- Settings files' bytes -------------------------------------------------

const std::string Mark{Utf8Mark};

// The mark alone decides, not the look of the bytes. Without it \xC3\xA9 is read as two Western
// characters, which become the four bytes \xC3\x83\xC2\xA9. With it the bytes pass unchanged and
// the mark stays in front.
TEST(ProfileEncoding, ReadingTakesAMarkedFileAsUtf8AndAnyOtherAsAnsi) {
    ASSERT_EQ(::GetACP(), 1252u);
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"ASCII stays as it is", "[Settings]\r\nmain dir=C:\\P\\\r\n",
         "[Settings]\r\nmain dir=C:\\P\\\r\n"},
        {"an ANSI file's \xC3\xA9", "[S]\r\nk=caf\xE9\r\n", "[S]\r\nk=caf\xC3\xA9\r\n"},
        {"ANSI bytes that happen to be UTF-8 are still ANSI", "k=\xC3\xA9", "k=\xC3\x83\xC2\xA9"},
        {"a marked file is UTF-8", Mark + "[S]\r\nk=\xC5\x81\r\n", Mark + "[S]\r\nk=\xC5\x81\r\n"},
        {"empty", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProfileTextAsUtf8(c.bytes), c.text) << c.name;
}

TEST(ProfileEncoding, AWriteKeepsWhatEveryOtherByteMeant) {
    ASSERT_EQ(::GetACP(), 1252u);
    const std::string lodz = "C:\\Program Files\\\xC5\x81\xC3\xB3\x64\xC5\xBA\\browser.exe";
    // The result is marked if the file was marked before or if it now holds more than ASCII. An
    // old \xE9 is therefore rewritten as \xC3\xA9 even when the new value is plain, since the mark
    // changes how the whole file is read. An existing key is replaced where it stands; a new one
    // goes to the end of its section with the line ending the file already uses.
    const struct {
        const char* name;
        std::string before;
        std::string value;
        std::string after;
    } cases[] = {
        {"an ASCII file stays plain", "[Settings]\r\nmain dir=C:\\P\\\r\n", "C:\\B.exe",
         "[Settings]\r\nmain dir=C:\\P\\\r\nbrowser=C:\\B.exe\r\n"},
        {"a new file of ASCII is plain", "", "C:\\B.exe", "[Settings]\r\nbrowser=C:\\B.exe\r\n"},
        {"a new file of more than ASCII is marked", "", lodz,
         Mark + "[Settings]\r\nbrowser=" + lodz + "\r\n"},
        {"non-ASCII into an ANSI file converts and marks it", "[Settings]\r\nname=caf\xE9\r\n",
         lodz, Mark + "[Settings]\r\nname=caf\xC3\xA9\r\nbrowser=" + lodz + "\r\n"},
        {"ASCII into an ANSI file of more than ASCII converts it too", "[Settings]\nname=caf\xE9\n",
         "C:\\B.exe", Mark + "[Settings]\nname=caf\xC3\xA9\nbrowser=C:\\B.exe\n"},
        {"a marked file stays marked, its other bytes as they were",
         Mark + "; \xE6\x97\xA5\r\n[Settings]\r\nbrowser=old\r\nx=1\r\n", "C:\\B.exe",
         Mark + "; \xE6\x97\xA5\r\n[Settings]\r\nbrowser=C:\\B.exe\r\nx=1\r\n"},
        {"a marked file of ASCII stays marked", Mark + "[Settings]\r\n", "C:\\B.exe",
         Mark + "[Settings]\r\nbrowser=C:\\B.exe\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProfileBytesWithValue(c.before, "Settings", "browser", c.value), c.after)
            << c.name;
}

// The value, the key and the section name are each tried with bytes that are not UTF-8, because
// any of them would end up in the file.
TEST(ProfileEncoding, AValueOrNameThatIsNotUtf8IsNotWritten) {
    EXPECT_FALSE(ProfileBytesWithValue("", "Settings", "browser", "C:\\\xF3.exe"));
    EXPECT_FALSE(ProfileBytesWithValue("", "Settings", "br\xC5", "x"));
    EXPECT_FALSE(ProfileBytesWithValue("", "S\xFF", "browser", "x"));
    // Valid UTF-8, but the line break would make "b=c" a setting of its own.
    EXPECT_FALSE(ProfileBytesWithValue("", "Settings", "browser", "a\r\nb=c"));
}

} // namespace
