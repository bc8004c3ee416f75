/*
 * Checks how a shopper's entries become the 35 lines of HTML code, and which folders and files are
 * made on the way for a custom shopper. The rows of Cases run through one parameterized test,
 * which finds either a refusal or a code with its text and its ad folder failures. The other tests
 * take what a row cannot show: byte coverage, both styles side by side, folder paths, refused file
 * steps and very long values. ComposeShopCode is handed a recorder that lists folder and copy
 * calls as text, so their order can be compared. The last test fills the templates directly.
 */
#include "shopcode/ComposeShopCode.h"

#include "ShopCodeText.h"
#include "shopcode/ServiceSettings.h"
#include "shopcode/ShopTemplate.h"
#include "support/RecordingAdFolderFiles.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

using shopcode::ComposeShopCode;
using shopcode::HomeUrlTooShort;
using shopcode::ShopEntries;
using testsupport::CrLfLines;

namespace {

using RecordingFiles = testsupport::RecordingAdFolderFiles;

// Where the wizard puts the ad on Windows: one folder in the install folder.
const std::vector<std::string> InstallAdFolder{"/opt/pricory/shopad"};
// A relative folder, for the tests that pass an empty main dir.
const std::vector<std::string> Shopad{"shopad"};

std::string Line(const std::string& code, int number) {
    const auto lines = CrLfLines(code);
    return lines.size() == 35 ? lines[static_cast<std::size_t>(number - 1)] : "(not 35 lines)";
}

// The value goes in as it is given, without escaping, so a caller passes it in the form it must
// have in the code: a quote as &quot;, for example.
std::string Hidden(std::string_view name, std::string_view value) {
    return "<input type=\"hidden\" name=\"" + std::string{name} + "\" value=\"" +
           std::string{value} + "\">";
}

// The order matters: the folder has to be there before the two files are copied into it.
const std::vector<std::string> AdFolderCalls = {
    "mkdir /opt/pricory/shopad",
    "copy /opt/pricory/sa.dat -> /opt/pricory/shopad/shopperad.htm",
    "copy /opt/pricory/b.dat -> /opt/pricory/shopad/banner.gif",
};

struct Case {
    const char* what;
    // Written as custom, compact, title, home, logo.
    ShopEntries entries;
    // True when the entries must be refused; the three expected values are then not read.
    bool tooShort;
    // Expected values of the hidden fields when composed, as they stand in the text.
    const char* logo;
    const char* home;
    const char* title;
};

// The standard rows keep only the pointer from c_str(), so this string must stay alive and
// unchanged. It stands above Cases because objects of one source file are initialised in the order
// they are written.
const std::string ServiceHome{shopcode::ServiceHomeUrl};

const Case Cases[] = {
    {"initial home page box",
     {true, false, "MYSITE Comparison Shopper", "http://", "http://"},
     true,
     "",
     "",
     ""},
    {"home of 12 characters", {true, false, "T", "http://a.com", ""}, true, "", "", ""},
    {"empty home", {true, true, "T", "", "http://logo.example/x.gif"}, true, "", "", ""},
    {"home of 13 characters",
     {true, false, "T", "http://ab.com", ""},
     false,
     "",
     "http://ab.com",
     "T"},
    {"12 characters and a blank",
     {true, false, "T", "http://a.com ", ""},
     false,
     "",
     "http://a.com ",
     "T"},
    {"home as entered: page, capitals, blanks",
     {true, false, "T", "HTTP://Example.COM/Index.html  ", ""},
     false,
     "",
     "HTTP://Example.COM/Index.html  ",
     "T"},
    {"initial logo box gives an empty logo",
     {true, false, "T", "http://www.example.com/", "http://"},
     false,
     "",
     "http://www.example.com/",
     "T"},
    {"logo of 8 characters used whole",
     {true, false, "T", "http://www.example.com/", "http://x"},
     false,
     "http://x",
     "http://www.example.com/",
     "T"},
    {"empty title",
     {true, false, "", "http://www.example.com/", ""},
     false,
     "",
     "http://www.example.com/",
     ""},
    {"title with a placeholder stays as typed",
     {true, false, "100%s off %d", "http://www.example.com/", "%s%s%s%s"},
     false,
     "%s%s%s%s",
     "http://www.example.com/",
     "100%s off %d"},
    {"quotes become references, the rest stays",
     {true, false, "Joe's \"Best\" <Shop> & Co", "http://x.com/?a=\"1\"&b", ""},
     false,
     "",
     "http://x.com/?a=&quot;1&quot;&b",
     "Joe's &quot;Best&quot; <Shop> & Co"},
    {"line breaks cannot split the code",
     {true, false, "two\r\nlines\n", "http://www.example.com/", ""},
     false,
     "",
     "http://www.example.com/",
     "two&#13;&#10;lines&#10;"},
    {"characters outside ASCII become decimal references",
     {true, false,
      "\xC5\x81\xC3\xB3"
      "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC Caf\xC3\xA9",
      "http://www.example.com/\xC3\xA9t\xC3\xA9", "http://x/\xE2\x82\xAC.gif"},
     false,
     "http://x/&#8364;.gif",
     "http://www.example.com/&#233;t&#233;",
     "&#321;&#243;d&#378; &#26085;&#26412; Caf&#233;"},
    {"a character beyond the basic plane is one reference",
     {true, false, "\xF0\x9F\x98\x80!", "http://www.example.com/", ""},
     false,
     "",
     "http://www.example.com/",
     "&#128512;!"},
    {"references for quotes, line breaks and letters side by side",
     {true, false, "\"\xC3\xA9\"\r\n\xC2\xA0<&>", "http://www.example.com/", ""},
     false,
     "",
     "http://www.example.com/",
     "&quot;&#233;&quot;&#13;&#10;&#160;<&>"},
    {"a reference typed as text stays as typed",
     {true, false, "&#233; &amp;", "http://www.example.com/", ""},
     false,
     "",
     "http://www.example.com/",
     "&#233; &amp;"},
    {"home of 13 characters in 14 bytes",
     {true, false, "T", "http://\xC3\xA9.com/", ""},
     false,
     "",
     "http://&#233;.com/",
     "T"},
    {"home of 12 characters in 13 bytes",
     {true, false, "T", "http://\xC3\xA9.com", ""},
     true,
     "",
     "",
     ""},
    {"home of 12 characters in 36 bytes",
     {true, false, "T",
      "\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5"
      "\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5"
      "\xE6\x97\xA5\xE6\x97\xA5",
      ""},
     true,
     "",
     "",
     ""},
    {"logo of 8 characters in 9 bytes used whole",
     {true, false, "T", "http://www.example.com/", "http://\xC3\xA9"},
     false,
     "http://&#233;",
     "http://www.example.com/",
     "T"},
    {"logo of 7 characters in 8 bytes left out",
     {true, false, "T", "http://www.example.com/", "http:/\xC3\xA9"},
     false,
     "",
     "http://www.example.com/",
     "T"},
    {"each byte that is no UTF-8 stands for one unknown character",
     {true, false,
      "caf\xE9 cut \xE2\x82 overlong \xC0\xAF surrogate \xED\xA0\x80 big \xF4\x90\x80\x80",
      "http://x.co\xE9\xE9", "\xFF\xFE\xFD\xFC\xFB\xFA\xF9\xF8"},
     false,
     "&#65533;&#65533;&#65533;&#65533;&#65533;&#65533;&#65533;&#65533;",
     "http://x.co&#65533;&#65533;",
     "caf&#65533; cut &#65533;&#65533; overlong &#65533;&#65533; surrogate "
     "&#65533;&#65533;&#65533; big &#65533;&#65533;&#65533;&#65533;"},
    {"invalid bytes count one each towards 13",
     {true, false, "T", "http://x.c\xE9\xE9", ""},
     true,
     "",
     "",
     ""},
    {"standard ignores all three boxes",
     {false, false, "My \"title\"", "short", "http://www.example.com/logo.gif"},
     false,
     "",
     ServiceHome.c_str(),
     "Gleanix"},
    {"standard with an empty home page box",
     {false, true, "", "", ""},
     false,
     "",
     ServiceHome.c_str(),
     "Gleanix"},
};

// A row is reported by what it is, not by its bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

// A row's name in the report is its description in the letters and digits a
// test's name may hold: "initial home page box" is InitialHomePageBox.
std::string RowName(std::string_view what) {
    std::string name;
    // True from the start, so that the first letter of the name becomes a capital as well.
    bool wordStarts = true;
    for (const char c : what) {
        // The functions of <cctype> accept only EOF and values that fit an unsigned char, while a
        // plain char may be negative.
        const auto letter = static_cast<unsigned char>(c);
        if (!std::isalnum(letter)) {
            // A run of blanks and signs is dropped whole and leaves one mark for the next letter:
            // "page, capitals" becomes PageCapitals. Two descriptions that differ only in such
            // signs would give the same name, which GoogleTest does not accept.
            wordStarts = true;
            continue;
        }
        name += static_cast<char>(wordStarts ? std::toupper(letter) : letter);
        wordStarts = false;
    }
    return name;
}

// Holds no state of its own; it only ties the test below to the rows of the table.
class ComposeCases : public ::testing::TestWithParam<Case> {};

TEST_P(ComposeCases, FillsTheThreeFieldsOrRefuses) {
    const Case& c = GetParam();
    SCOPED_TRACE(c.what);
    RecordingFiles files;
    const auto result = ComposeShopCode(c.entries, "/opt/pricory/", InstallAdFolder, files);
    // A refused row ends here, since there is no code to read and std::get would throw. The empty
    // call list shows that a refusal comes before any folder is made.
    if (c.tooShort) {
        EXPECT_TRUE(std::holds_alternative<HomeUrlTooShort>(result));
        EXPECT_THAT(files.calls, ::testing::IsEmpty()) << "nothing may be touched";
        return;
    }
    ASSERT_TRUE(std::holds_alternative<shopcode::ShopCode>(result));
    const std::string& code = std::get<shopcode::ShopCode>(result).text;
    // The recorder was told to refuse nothing, so no step may be reported as failed.
    EXPECT_THAT(std::get<shopcode::ShopCode>(result).adFolderFailures, ::testing::IsEmpty());
    EXPECT_EQ(Line(code, 5), Hidden("logo", c.logo));
    EXPECT_EQ(Line(code, 6), Hidden("home", c.home));
    EXPECT_EQ(Line(code, 7), Hidden("title", c.title));
    EXPECT_EQ(Line(code, 9), c.entries.compact ? "<select name=\"category\" size=\"1\">"
                                               : "<select name=\"category\" size=\"16\">");
    // The length of the template without the endpoint and the three placeholders of two bytes:
    // 1801 - 6 = 1795, and one less for compact, where "1" stands in place of "16". The values are
    // added in their escaped form, so &quot; counts six. The sum also catches a byte lost or added
    // on a line that is not compared above.
    const std::size_t fixed = c.entries.compact ? 1794 : 1795;
    EXPECT_EQ(code.size(), fixed + shopcode::ShopSearchEndpoint.size() + std::strlen(c.logo) +
                               std::strlen(c.home) + std::strlen(c.title));
    // A standard shopper is handed the same folder list but must touch nothing.
    EXPECT_EQ(files.calls, c.entries.wantCustom ? AdFolderCalls : std::vector<std::string>{});
}

// The readable names let a single row be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Entries, ComposeCases, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return RowName(info.param.what); });

TEST(ComposeShopCode, CountsCharactersNotBytes) {
    // Bytes that form no valid UTF-8 count one each, so the last row is one whole character and
    // two stray bytes, 3 in all. The literal with the b is written in two pieces because b would
    // otherwise be read as a further digit of the hex escape.
    const struct {
        std::string_view text;
        std::size_t characters;
    } cases[] = {
        {"", 0},
        {"http://", 7},
        {"\xC3\xA9", 1},
        {"\xE6\x97\xA5\xE6\x9C\xAC", 2},
        {"\xF0\x9F\x98\x80", 1},
        {"a\xE9"
         "b",
         3},
        {"\xE2\x82", 2},
        {"\xED\xA0\x80", 3},
        {"\xE2\x82\xAC\xE2\x82", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shopcode::CharacterCount(c.text), c.characters) << c.text;
}

TEST(ComposeShopCode, WhateverBytesAreTypedTheCodeIsAscii) {
    // Begins with each byte except 0, in rising order. Continuation bytes thus come before the
    // lead bytes, so no byte from 0x80 up joins a valid sequence and each has to be handled alone.
    std::string every;
    for (int b = 1; b <= 255; ++b)
        every += static_cast<char>(b);
    // And every character of the first plane and beyond, as UTF-8, in steps.
    for (char32_t c = 0x80; c <= 0x10FFFF; c += 0x3F1) {
        // Surrogates have no valid UTF-8 form.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        if (c < 0x800) {
            // Two bytes up to 0x7FF: 0x80 becomes C2 80. The shift binds tighter than the bitwise
            // or, so it needs no parentheses.
            every += static_cast<char>(0xC0 | c >> 6);
        } else if (c < 0x10000) {
            // Three bytes up to 0xFFFF: 0x862 becomes E0 A1 A2.
            every += static_cast<char>(0xE0 | c >> 12);
            every += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        } else {
            every += static_cast<char>(0xF0 | c >> 18);
            every += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            every += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        }
        // The last byte holds the lowest six bits whatever the length, so all three branches share
        // it.
        every += static_cast<char>(0x80 | (c & 0x3F));
    }
    RecordingFiles files;
    // All three entries carry the whole mix, quotes and line breaks included. The plain beginnings
    // of home and logo already pass their limits, so neither is refused or left out.
    const auto result = ComposeShopCode(
        {true, false, every, "http://www.example.com/" + every, "http://x/" + every}, "", Shopad,
        files);
    ASSERT_TRUE(std::holds_alternative<shopcode::ShopCode>(result));
    const std::string& code = std::get<shopcode::ShopCode>(result).text;
    ASSERT_EQ(CrLfLines(code).size(), 35u);
    // The cast matters: where char is signed, a byte such as 0xE9 is negative and would never
    // compare as 0x80 or more.
    const auto outside = std::find_if(code.begin(), code.end(),
                                      [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    EXPECT_EQ(outside, code.end()) << "a byte outside ASCII at " << (outside - code.begin());
}

TEST(ComposeShopCode, SameEntriesInBothStylesDifferInLine9Alone) {
    RecordingFiles files;
    ShopEntries entries{true, false, "My Shop", "http://www.example.com/", "http://x.com/l.gif"};
    const auto full =
        CrLfLines(std::get<shopcode::ShopCode>(ComposeShopCode(entries, "", Shopad, files)).text);
    // Only the style changes between the two calls.
    entries.compact = true;
    const auto compact =
        CrLfLines(std::get<shopcode::ShopCode>(ComposeShopCode(entries, "", Shopad, files)).text);
    ASSERT_EQ(full.size(), 35u);
    ASSERT_EQ(compact.size(), 35u);
    for (std::size_t i = 0; i < 35; ++i)
        EXPECT_EQ(full[i] == compact[i], i + 1 != 9) << "line " << i + 1;
}

TEST(ComposeShopCode, EmptyMainDirGivesNamesRelativeToTheCurrentFolder) {
    RecordingFiles files;
    const auto result =
        ComposeShopCode({true, false, "T", "http://www.example.com/", ""}, "", Shopad, files);
    ASSERT_TRUE(std::holds_alternative<shopcode::ShopCode>(result));
    // Nothing is put in front of the names, not even a slash: sa.dat, not /sa.dat.
    EXPECT_EQ(files.calls,
              (std::vector<std::string>{"mkdir shopad", "copy sa.dat -> shopad/shopperad.htm",
                                        "copy b.dat -> shopad/banner.gif"}));
}

// Its home page has 23 characters, well over the limit, so the tests below turn on the folders
// alone.
const ShopEntries Custom{true, false, "T", "http://www.example.com/", ""};

// The data files stay in the install folder; the ad goes where the caller
// says, its folders made outermost first.
const std::vector<std::string> UserAdFolder{"/home/u/.local/share", "/home/u/.local/share/pricory",
                                            "/home/u/.local/share/pricory/shopad"};

TEST(ComposeShopCode, FillsTheAdFolderItIsGivenFromTheInstallFolder) {
    RecordingFiles files;
    const auto result = ComposeShopCode(Custom, "/usr/share/pricory/", UserAdFolder, files);
    ASSERT_TRUE(std::holds_alternative<shopcode::ShopCode>(result));
    // The sources come from the main dir and the targets lie in the last folder of the list; the
    // folders before it are only made.
    EXPECT_EQ(files.calls,
              (std::vector<std::string>{
                  "mkdir /home/u/.local/share",
                  "mkdir /home/u/.local/share/pricory",
                  "mkdir /home/u/.local/share/pricory/shopad",
                  "copy /usr/share/pricory/sa.dat -> "
                  "/home/u/.local/share/pricory/shopad/shopperad.htm",
                  "copy /usr/share/pricory/b.dat -> /home/u/.local/share/pricory/shopad/banner.gif",
              }));
}

TEST(ComposeShopCode, EachFailedStepIsToldAndTheCodeIsGivenAllTheSame) {
    const std::string shopad = UserAdFolder.back();
    const struct {
        const char* what;
        // Maps the path of a step to the reason it fails with: a folder by its own path, a copy by
        // its target.
        std::map<std::string, std::string, std::less<>> refused;
        std::vector<std::string> failures;
        // A refused call is listed too. When the second of three folders fails, that makes two
        // folder calls and two copies, 4; otherwise three and two, 5.
        std::size_t calls;
    } cases[] = {
        {"a folder that cannot be made: the ones below it are not tried, the copies are",
         {{UserAdFolder[1], "Permission denied"}},
         {"cannot make the folder /home/u/.local/share/pricory: Permission denied"},
         4},
        {"one copy failing leaves the other",
         {{shopad + "/shopperad.htm", "No such file or directory"}},
         {"cannot copy /usr/share/pricory/sa.dat to " + shopad +
          "/shopperad.htm: No such file or directory"},
         5},
        {"both copies failing",
         {{shopad + "/shopperad.htm", "No space left on device"},
          {shopad + "/banner.gif", "No space left on device"}},
         {"cannot copy /usr/share/pricory/sa.dat to " + shopad +
              "/shopperad.htm: No space left on device",
          "cannot copy /usr/share/pricory/b.dat to " + shopad +
              "/banner.gif: No space left on device"},
         5},
    };
    // The run in which nothing fails supplies the text that the failing runs must still give.
    RecordingFiles fine;
    const auto expected = ComposeShopCode(Custom, "/usr/share/pricory/", UserAdFolder, fine);
    for (const auto& c : cases) {
        RecordingFiles files;
        // Has to be set before the call, which performs the steps at once.
        files.refused = c.refused;
        const auto result = ComposeShopCode(Custom, "/usr/share/pricory/", UserAdFolder, files);
        ASSERT_TRUE(std::holds_alternative<shopcode::ShopCode>(result)) << c.what;
        const auto& code = std::get<shopcode::ShopCode>(result);
        EXPECT_EQ(code.text, std::get<shopcode::ShopCode>(expected).text) << c.what;
        EXPECT_EQ(code.adFolderFailures, c.failures) << c.what;
        EXPECT_EQ(files.calls.size(), c.calls) << c.what;
    }
}

TEST(ComposeShopCode, ACustomShopperWithNowhereForItsAdIsACallersMistake) {
    RecordingFiles files;
    // An empty folder list throws before the first file call, as the empty record shows.
    EXPECT_THROW((void)ComposeShopCode(Custom, "", {}, files), std::invalid_argument);
    EXPECT_THAT(files.calls, ::testing::IsEmpty());
    // The standard shopper has no ad.
    EXPECT_TRUE(std::holds_alternative<shopcode::ShopCode>(
        ComposeShopCode({false, false, "", "", ""}, "", {}, files)));
}

TEST(ComposeShopCode, LongValuesAreNeverCut) {
    RecordingFiles files;
    const std::string title(40000, 't');
    const std::string home = "http://www.example.com/" + std::string(1000, 'h');
    const std::string logo = "http://x/" + std::string(1000, 'l');
    const auto result = ComposeShopCode({true, false, title, home, logo}, "", Shopad, files);
    // Throws if the entries were refused, which fails the test as well.
    const std::string& code = std::get<shopcode::ShopCode>(result).text;
    EXPECT_EQ(Line(code, 5), Hidden("logo", logo));
    EXPECT_EQ(Line(code, 6), Hidden("home", home));
    EXPECT_EQ(Line(code, 7), Hidden("title", title));
}

} // namespace

namespace {

// A view of a built-in template is a template of its own: what it holds is
// filled, and nothing outside it is read or written.
TEST(FillShopTemplate, AnyViewOfABuiltInTemplateIsFilledByWhatItHolds) {
    for (const std::string_view builtIn :
         {shopcode::ShopTemplateFull, shopcode::ShopTemplateCompact}) {
        const std::size_t first = builtIn.find("%s");
        // Each search starts two bytes after the placeholder before it, just past its "%s".
        const std::size_t third = builtIn.find("%s", builtIn.find("%s", first + 2) + 2);
        ASSERT_NE(third, std::string_view::npos);
        // The views end right before the third placeholder, between its % and its s, and between
        // those of the first. A lone % at the end must not be taken for a placeholder by looking
        // at the byte behind the view.
        for (const std::size_t size : {third, third + 1, first + 1}) {
            EXPECT_THROW((void)shopcode::FillShopTemplate(builtIn.substr(0, size), "l", "h", "t"),
                         std::invalid_argument)
                << "a view of " << size << " bytes lacks the third placeholder";
        }
        // Cut right after the third placeholder: all three are there, and
        // nothing of the template behind the view may follow them.
        const std::string whole = shopcode::FillShopTemplate(builtIn, "l", "h", "\"t\"");
        // The title was given with quotes so that its escaped form can be found in the filled
        // text; a bare t would match far earlier.
        const std::string_view title = "&quot;t&quot;";
        // The expected text is the full result up to and including the title.
        EXPECT_EQ(shopcode::FillShopTemplate(builtIn.substr(0, third + 2), "l", "h", "\"t\""),
                  whole.substr(0, whole.find(title) + title.size()));
    }
}

} // namespace
