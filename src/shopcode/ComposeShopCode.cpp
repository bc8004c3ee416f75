#include "shopcode/ComposeShopCode.h"

#include "shopcode/ServiceSettings.h"
#include "shopcode/ShopTemplate.h"

#include <stdexcept>

namespace shopcode {
namespace {

constexpr std::string_view Placeholder = "%s";
constexpr std::string_view StandardTitle = "Gleanix";
constexpr int HeaderLines = 4;

void AppendAttributeText(std::string& out, std::string_view value) {
    for (const char c : value) {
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

std::size_t EndOfHeader(std::string_view shopTemplate) {
    std::size_t pos = 0;
    for (int line = 0; line < HeaderLines; ++line) {
        pos = shopTemplate.find('\n', pos);
        if (pos == std::string_view::npos)
            throw std::invalid_argument("shopper template is shorter than its header");
        ++pos;
    }
    return pos;
}

// Every step is tried whatever became of the one before, so that whatever
// can be copied is; only the folders below one that could not be made are
// not tried, as they cannot be made either.
std::vector<std::string> FillAdFolder(std::string_view mainDir,
                                      std::span<const std::string> adFolder, AdFolderFiles& files) {
    std::vector<std::string> failures;
    for (const std::string& folder : adFolder) {
        if (const FileFailure why = files.MakeFolder(folder)) {
            failures.push_back("cannot make the folder " + folder + ": " + *why);
            break;
        }
    }
    const std::string into = adFolder.back() + files.Separator();
    const struct {
        std::string_view from;
        std::string_view to;
    } copies[] = {{"sa.dat", "shopperad.htm"}, {"b.dat", "banner.gif"}};
    for (const auto& copy : copies) {
        const std::string from = std::string{mainDir}.append(copy.from);
        const std::string to = into + std::string{copy.to};
        if (const FileFailure why = files.CopyReplacing(from, to))
            failures.push_back("cannot copy " + from + " to " + to + ": " + *why);
    }
    return failures;
}

} // namespace

std::string FillShopTemplate(std::string_view shopTemplate, std::string_view logo,
                             std::string_view home, std::string_view title) {
    std::size_t pos = EndOfHeader(shopTemplate);
    std::string out{shopTemplate.substr(0, pos)};
    out.reserve(shopTemplate.size() + logo.size() + home.size() + title.size());
    for (const std::string_view value : {logo, home, title}) {
        const std::size_t at = shopTemplate.find(Placeholder, pos);
        if (at == std::string_view::npos)
            throw std::invalid_argument("shopper template lacks a placeholder");
        out.append(shopTemplate.substr(pos, at - pos));
        AppendAttributeText(out, value);
        pos = at + Placeholder.size();
    }
    out.append(shopTemplate.substr(pos));
    return out;
}

ShopCodeResult ComposeShopCode(const ShopEntries& entries, std::string_view mainDir,
                               std::span<const std::string> adFolder, AdFolderFiles& files) {
    if (entries.wantCustom && entries.homeUrl.size() < MinHomeUrlLength)
        return HomeUrlTooShort{};

    const std::string_view shopTemplate = entries.compact ? ShopTemplateCompact : ShopTemplateFull;

    if (!entries.wantCustom)
        return ShopCode{FillShopTemplate(shopTemplate, "", ServiceHomeUrl, StandardTitle), {}};

    if (adFolder.empty())
        throw std::invalid_argument("a custom shopper needs a folder for its ad");
    const std::string_view logo =
        entries.logoUrl.size() < MinLogoUrlLength ? std::string_view{} : entries.logoUrl;
    ShopCode code{FillShopTemplate(shopTemplate, logo, entries.homeUrl, entries.title), {}};
    // Only once the code is complete, so a failure above touches nothing.
    code.adFolderFailures = FillAdFolder(mainDir, adFolder, files);
    return code;
}

} // namespace shopcode
