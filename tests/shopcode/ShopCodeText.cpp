/*
 * Loads a golden file and fits it to the configured service addresses, so that the comparison
 * holds for any build.
 */
#include "ShopCodeText.h"

#include "shopcode/ServiceSettings.h"
#include "support/TempDir.h"

namespace testsupport {
namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so a replacement that itself contains the
    // searched text is not replaced again without end.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

std::string GoldenShopCode(std::string_view name) {
    std::string text = ReadFile(std::string{PRICORY_GOLDEN_DIR} + "/" + std::string{name});
    // The endpoint first: the default home page is a prefix of it.
    ReplaceAll(text, "action=\"http://www.gleanix.com/cgi-bin/shop2.cgi\"",
               "action=\"" + std::string{shopcode::ShopSearchEndpoint} + "\"");
    ReplaceAll(text, "value=\"http://www.gleanix.com/\"",
               "value=\"" + std::string{shopcode::ServiceHomeUrl} + "\"");
    return text;
}

} // namespace testsupport
