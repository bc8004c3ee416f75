#include "shopcode/ComposeShopCode.h"

#include "shopcode/ServiceSettings.h"
#include "shopcode/ShopTemplate.h"

#include <array>
#include <stdexcept>

namespace shopcode {
namespace {

constexpr std::string_view Placeholder = "%s";
constexpr std::string_view StandardTitle = "Gleanix";

void AppendAttributeText(std::string& out, std::string_view value) {
    for (char c : value) {
        switch (c) {
        case '"':
            out += "&quot;";
            break;
        case '\r':
            out += "&#13;";
            break;
        case '\n':
            out += "&#10;";
            break;
        default:
            out += c;
        }
    }
}

std::size_t EscapedLength(std::string_view value) {
    std::size_t n = value.size();
    for (char c : value) {
        if (c == '"')
            n += 5;
        else if (c == '\r' || c == '\n')
            n += 4;
    }
    return n;
}

// The endpoint on line 4 may hold a "%" of its own, so placeholders are only
// looked for after it.
std::size_t PlaceholderSearchStart(std::string_view shopTemplate) {
    std::size_t pos = 0;
    for (int line = 0; line < 4; ++line) {
        pos = shopTemplate.find('\n', pos);
        if (pos == std::string_view::npos)
            throw std::logic_error("shopper template is shorter than its header");
        ++pos;
    }
    return pos;
}

} // namespace

std::string FillShopTemplate(std::string_view shopTemplate, std::string_view logo,
                             std::string_view home, std::string_view title) {
    const std::array<std::string_view, 3> values{logo, home, title};
    std::string out;
    out.reserve(shopTemplate.size() + EscapedLength(logo) + EscapedLength(home) +
                EscapedLength(title));
    std::size_t copied = 0;
    std::size_t searchFrom = PlaceholderSearchStart(shopTemplate);
    for (std::string_view value : values) {
        const std::size_t at = shopTemplate.find(Placeholder, searchFrom);
        if (at == std::string_view::npos)
            throw std::logic_error("shopper template lacks a placeholder");
        out.append(shopTemplate.substr(copied, at - copied));
        AppendAttributeText(out, value);
        copied = at + Placeholder.size();
        searchFrom = copied;
    }
    out.append(shopTemplate.substr(copied));
    return out;
}

ShopCodeResult ComposeShopCode(const ShopEntries& entries, std::string_view mainDir,
                               AdFolderFiles& files) {
    if (entries.wantCustom && entries.homeUrl.size() < MinHomeUrlLength)
        return HomeUrlTooShort{};

    const std::string_view shopTemplate = entries.compact ? ShopTemplateCompact : ShopTemplateFull;

    if (!entries.wantCustom)
        return FillShopTemplate(shopTemplate, "", ServiceHomeUrl, StandardTitle);

    const std::string_view logo =
        entries.logoUrl.size() < MinLogoUrlLength ? std::string_view{} : entries.logoUrl;
    std::string code = FillShopTemplate(shopTemplate, logo, entries.homeUrl, entries.title);

    // Only once the code is complete, so a failure above touches nothing.
    const std::string main{mainDir};
    const std::string folder = main + "shopad";
    files.MakeFolder(folder);
    files.CopyReplacing(main + "sa.dat", folder + files.Separator() + "shopperad.htm");
    files.CopyReplacing(main + "b.dat", folder + files.Separator() + "banner.gif");
    return code;
}

} // namespace shopcode
