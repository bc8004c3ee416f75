#include "shopcode/ShopTemplate.h"

#include "ShopCodeText.h"
#include "shopcode/ComposeShopCode.h"
#include "shopcode/ServiceSettings.h"
#include "support/RecordingAdFolderFiles.h"

#include <algorithm>
#include <gtest/gtest.h>

using shopcode::ShopSearchEndpoint;
using shopcode::ShopTemplateCompact;
using shopcode::ShopTemplateFull;
using testsupport::CrLfLines;

namespace {

// A standard shopper needs no entries and no ad folder, so the empty texts and the empty folder
// list are accepted and the recorder is only there to be passed.
std::string StandardCode(bool compact) {
    testsupport::RecordingAdFolderFiles files;
    const auto result = shopcode::ComposeShopCode({false, compact, "", "", ""}, "", {}, files);
    return std::get<shopcode::ShopCode>(result).text;
}

TEST(ShopTemplate, StandardCodeMatchesGoldenFilesByteForByte) {
    EXPECT_EQ(StandardCode(false), testsupport::GoldenShopCode("standard-full.htm"));
    EXPECT_EQ(StandardCode(true), testsupport::GoldenShopCode("standard-compact.htm"));
}

TEST(ShopTemplate, HasThirtyFiveCrLfLinesOfPlainAscii) {
    for (std::string_view text : {ShopTemplateFull, ShopTemplateCompact}) {
        ASSERT_EQ(CrLfLines(text).size(), 35u) << "every line, the last too, ends with CR LF";
        // As many LF and CR as there are lines leaves no room for a stray one inside a line.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 35);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 35);
        EXPECT_TRUE(std::none_of(text.begin(), text.end(), [](char c) {
            return c == '\t' || static_cast<unsigned char>(c) > 127;
        }));
    }
}

TEST(ShopTemplate, OnlyLine32EndsWithTheBlankBeforeItsLineEnd) {
    const auto lines = CrLfLines(ShopTemplateFull);
    ASSERT_EQ(lines.size(), 35u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The test for empty comes first because back() and front() must not be called on an empty
        // string.
        const bool trailing = !lines[i].empty() && lines[i].back() == ' ';
        const bool leading = !lines[i].empty() && lines[i].front() == ' ';
        EXPECT_EQ(trailing, i + 1 == 32) << "line " << i + 1;
        EXPECT_FALSE(leading) << "line " << i + 1;
    }
    EXPECT_EQ(lines[31], "<input type=\"text\" size=\"18\" name=\"keyword\"> ");
}

TEST(ShopTemplate, StylesDifferInTheSizeOfLine9Alone) {
    const auto full = CrLfLines(ShopTemplateFull);
    const auto compact = CrLfLines(ShopTemplateCompact);
    ASSERT_EQ(full.size(), compact.size());
    for (std::size_t i = 0; i < full.size(); ++i) {
        if (i + 1 != 9) {
            EXPECT_EQ(full[i], compact[i]) << "line " << i + 1;
        }
    }
    EXPECT_EQ(full[8], "<select name=\"category\" size=\"16\">");
    EXPECT_EQ(compact[8], "<select name=\"category\" size=\"1\">");
    EXPECT_EQ(ShopTemplateFull.size(), 1801 + ShopSearchEndpoint.size());
    EXPECT_EQ(ShopTemplateCompact.size(), 1800 + ShopSearchEndpoint.size());
}

TEST(ShopTemplate, ThreePlaceholdersOnLines5To7AndNoOtherPercent) {
    const auto lines = CrLfLines(ShopTemplateFull);
    ASSERT_EQ(lines.size(), 35u);
    const std::string endpointLine =
        "<form method=\"POST\" action=\"" + std::string{ShopSearchEndpoint} + "\">";
    EXPECT_EQ(lines[3], endpointLine);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i + 1 == 4)
            continue; // the endpoint is the builder's, not a placeholder
        // Exactly one percent sign, together with the find of "%s" below, means that this sign is
        // the placeholder itself.
        const auto percents = std::count(lines[i].begin(), lines[i].end(), '%');
        const bool placeholderLine = i + 1 >= 5 && i + 1 <= 7;
        EXPECT_EQ(percents, placeholderLine ? 1 : 0) << "line " << i + 1;
        if (placeholderLine) {
            EXPECT_NE(lines[i].find("%s"), std::string::npos) << "line " << i + 1;
        }
    }
    EXPECT_EQ(lines[4], "<input type=\"hidden\" name=\"logo\" value=\"%s\">");
    EXPECT_EQ(lines[5], "<input type=\"hidden\" name=\"home\" value=\"%s\">");
    EXPECT_EQ(lines[6], "<input type=\"hidden\" name=\"title\" value=\"%s\">");
}

TEST(ShopTemplate, OnlyBooksByKeywordIsSelectedAndHardwareCarriesItsShortValue) {
    const auto lines = CrLfLines(ShopTemplateFull);
    ASSERT_EQ(lines.size(), 35u);
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].find("selected") != std::string::npos, i + 1 == 12) << "line " << i + 1;
    EXPECT_EQ(lines[11], "<option selected value=\"Books by Keyword\">Books by Keyword</option>");
    // The browser shows the text but sends the value, so the short word is what the service
    // receives.
    EXPECT_EQ(lines[15], "<option value=\"Hardware\">Computer Hardware</option>");
    EXPECT_EQ(lines[16], "<option value=\"Software\">Computer Software</option>");
    const auto options = std::count_if(
        lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("<option"); });
    EXPECT_EQ(options, 20);
}

} // namespace
