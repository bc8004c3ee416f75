#include "shopcode/ComposeShopCode.h"

#include "ShopCodeText.h"
#include "shopcode/ServiceSettings.h"
#include "shopcode/ShopTemplate.h"
#include "support/RecordingAdFolderFiles.h"

#include <cstring>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

using shopcode::ComposeShopCode;
using shopcode::HomeUrlTooShort;
using shopcode::ShopEntries;
using testsupport::CrLfLines;

namespace {

using RecordingFiles = testsupport::RecordingAdFolderFiles;

// Where the wizard puts the ad on Windows: one folder in the install folder.
const std::vector<std::string> InstallAdFolder{"/opt/pricory/shopad"};
const std::vector<std::string> Shopad{"shopad"};

std::string Line(const std::string& code, int number) {
    const auto lines = CrLfLines(code);
    return lines.size() == 35 ? lines[static_cast<std::size_t>(number - 1)] : "(not 35 lines)";
}

std::string Hidden(std::string_view name, std::string_view value) {
    return "<input type=\"hidden\" name=\"" + std::string{name} + "\" value=\"" +
           std::string{value} + "\">";
}

const std::vector<std::string> AdFolderCalls = {
    "mkdir /opt/pricory/shopad",
    "copy /opt/pricory/sa.dat -> /opt/pricory/shopad/shopperad.htm",
    "copy /opt/pricory/b.dat -> /opt/pricory/shopad/banner.gif",
};

struct Case {
    const char* what;
    ShopEntries entries;
    bool tooShort;
    // Expected values of the hidden fields when composed, as they stand in the text.
    const char* logo;
    const char* home;
    const char* title;
};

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

class ComposeCases : public ::testing::TestWithParam<Case> {};

TEST_P(ComposeCases, FillsTheThreeFieldsOrRefuses) {
    const Case& c = GetParam();
    RecordingFiles files;
    const auto result = ComposeShopCode(c.entries, "/opt/pricory/", InstallAdFolder, files);
    if (c.tooShort) {
        EXPECT_TRUE(std::holds_alternative<HomeUrlTooShort>(result));
        EXPECT_THAT(files.calls, ::testing::IsEmpty()) << "nothing may be touched";
        return;
    }
    ASSERT_TRUE(std::holds_alternative<shopcode::ShopCode>(result));
    const std::string& code = std::get<shopcode::ShopCode>(result).text;
    EXPECT_THAT(std::get<shopcode::ShopCode>(result).adFolderFailures, ::testing::IsEmpty());
    EXPECT_EQ(Line(code, 5), Hidden("logo", c.logo));
    EXPECT_EQ(Line(code, 6), Hidden("home", c.home));
    EXPECT_EQ(Line(code, 7), Hidden("title", c.title));
    EXPECT_EQ(Line(code, 9), c.entries.compact ? "<select name=\"category\" size=\"1\">"
                                               : "<select name=\"category\" size=\"16\">");
    const std::size_t fixed = c.entries.compact ? 1794 : 1795;
    EXPECT_EQ(code.size(), fixed + shopcode::ShopSearchEndpoint.size() + std::strlen(c.logo) +
                               std::strlen(c.home) + std::strlen(c.title));
    EXPECT_EQ(files.calls, c.entries.wantCustom ? AdFolderCalls : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Entries, ComposeCases, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ComposeShopCode, SameEntriesInBothStylesDifferInLine9Alone) {
    RecordingFiles files;
    ShopEntries entries{true, false, "My Shop", "http://www.example.com/", "http://x.com/l.gif"};
    const auto full =
        CrLfLines(std::get<shopcode::ShopCode>(ComposeShopCode(entries, "", Shopad, files)).text);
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
    EXPECT_EQ(files.calls,
              (std::vector<std::string>{"mkdir shopad", "copy sa.dat -> shopad/shopperad.htm",
                                        "copy b.dat -> shopad/banner.gif"}));
}

const ShopEntries Custom{true, false, "T", "http://www.example.com/", ""};

// The data files stay in the install folder; the ad goes where the caller
// says, its folders made outermost first.
const std::vector<std::string> UserAdFolder{"/home/u/.local/share", "/home/u/.local/share/pricory",
                                            "/home/u/.local/share/pricory/shopad"};

TEST(ComposeShopCode, FillsTheAdFolderItIsGivenFromTheInstallFolder) {
    RecordingFiles files;
    const auto result = ComposeShopCode(Custom, "/usr/share/pricory/", UserAdFolder, files);
    ASSERT_TRUE(std::holds_alternative<shopcode::ShopCode>(result));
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
        std::map<std::string, std::string, std::less<>> refused;
        std::vector<std::string> failures;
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
    RecordingFiles fine;
    const auto expected = ComposeShopCode(Custom, "/usr/share/pricory/", UserAdFolder, fine);
    for (const auto& c : cases) {
        RecordingFiles files;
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
        const std::size_t third = builtIn.find("%s", builtIn.find("%s", first + 2) + 2);
        ASSERT_NE(third, std::string_view::npos);
        for (const std::size_t size : {third, third + 1, first + 1}) {
            EXPECT_THROW((void)shopcode::FillShopTemplate(builtIn.substr(0, size), "l", "h", "t"),
                         std::invalid_argument)
                << "a view of " << size << " bytes lacks the third placeholder";
        }
        // Cut right after the third placeholder: all three are there, and
        // nothing of the template behind the view may follow them.
        const std::string whole = shopcode::FillShopTemplate(builtIn, "l", "h", "\"t\"");
        const std::string_view title = "&quot;t&quot;";
        EXPECT_EQ(shopcode::FillShopTemplate(builtIn.substr(0, third + 2), "l", "h", "\"t\""),
                  whole.substr(0, whole.find(title) + title.size()));
    }
}

} // namespace
