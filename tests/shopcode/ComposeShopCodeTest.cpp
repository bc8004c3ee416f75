#include "shopcode/ComposeShopCode.h"

#include "ShopCodeText.h"
#include "shopcode/ServiceSettings.h"

#include <cstring>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using shopcode::ComposeShopCode;
using shopcode::HomeUrlTooShort;
using shopcode::ShopEntries;
using testsupport::CrLfLines;

namespace {

// Records the ad folder operations in the order they were asked for.
class RecordingFiles final : public shopcode::AdFolderFiles {
public:
    std::vector<std::string> calls;
    void MakeFolder(std::string_view path) override {
        calls.push_back("mkdir " + std::string{path});
    }
    void CopyReplacing(std::string_view from, std::string_view to) override {
        calls.push_back("copy " + std::string{from} + " -> " + std::string{to});
    }
    [[nodiscard]] char Separator() const override { return '/'; }
};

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
    const auto result = ComposeShopCode(c.entries, "/opt/pricory/", files);
    if (c.tooShort) {
        EXPECT_TRUE(std::holds_alternative<HomeUrlTooShort>(result));
        EXPECT_THAT(files.calls, ::testing::IsEmpty()) << "nothing may be touched";
        return;
    }
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    const std::string& code = std::get<std::string>(result);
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
    const auto full = CrLfLines(std::get<std::string>(ComposeShopCode(entries, "", files)));
    entries.compact = true;
    const auto compact = CrLfLines(std::get<std::string>(ComposeShopCode(entries, "", files)));
    ASSERT_EQ(full.size(), 35u);
    ASSERT_EQ(compact.size(), 35u);
    for (std::size_t i = 0; i < 35; ++i)
        EXPECT_EQ(full[i] == compact[i], i + 1 != 9) << "line " << i + 1;
}

TEST(ComposeShopCode, EmptyMainDirGivesNamesRelativeToTheCurrentFolder) {
    RecordingFiles files;
    const auto result =
        ComposeShopCode({true, false, "T", "http://www.example.com/", ""}, "", files);
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_EQ(files.calls,
              (std::vector<std::string>{"mkdir shopad", "copy sa.dat -> shopad/shopperad.htm",
                                        "copy b.dat -> shopad/banner.gif"}));
}

TEST(ComposeShopCode, LongValuesAreNeverCut) {
    RecordingFiles files;
    const std::string title(40000, 't');
    const std::string home = "http://www.example.com/" + std::string(1000, 'h');
    const std::string logo = "http://x/" + std::string(1000, 'l');
    const auto result = ComposeShopCode({true, false, title, home, logo}, "", files);
    const std::string& code = std::get<std::string>(result);
    EXPECT_EQ(Line(code, 5), Hidden("logo", logo));
    EXPECT_EQ(Line(code, 6), Hidden("home", home));
    EXPECT_EQ(Line(code, 7), Hidden("title", title));
}

} // namespace
