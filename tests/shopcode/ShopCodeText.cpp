#include "ShopCodeText.h"

#include "shopcode/ServiceSettings.h"
#include "support/TempDir.h"

namespace testsupport {
namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

std::vector<std::string> CrLfLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos || nl == pos || text[nl - 1] != '\r')
            return {};
        lines.emplace_back(text.substr(pos, nl - 1 - pos));
        pos = nl + 1;
    }
    return lines;
}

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
