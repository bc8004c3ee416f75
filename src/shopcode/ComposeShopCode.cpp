/*
 * Checks the owner's entries, picks one of two templates and fills its placeholders with escaped
 * text; for a custom shopper it then makes the ad folders and copies two data files into the last
 * of them. Checking and filling come before any file is touched, so a refused entry or a bad
 * template leaves the disk as it was. A file step that fails afterwards is only reported beside
 * the finished code. Counting and escaping read text through the same helper, so both agree on
 * what one character is.
 */
#include "shopcode/ComposeShopCode.h"

#include "shopcode/ServiceSettings.h"
#include "shopcode/ShopTemplate.h"
#include "text/Text.h"

#include <stdexcept>
#include <string>

namespace shopcode {
namespace {

constexpr std::string_view Placeholder = "%s";
constexpr std::string_view StandardTitle = "Gleanix";
constexpr int HeaderLines = 4;
constexpr char32_t ReplacementCharacter = 0xFFFD;

// The character at the front of text and the bytes it takes: a byte that
// starts no well-formed sequence is one character of its own, unknown.
text::Utf8Char NextCharacter(std::string_view text) {
    text::Utf8Char next = text::DecodeUtf8(text);
    // DecodeUtf8 may give a cut sequence a length of two or three bytes; it is set back to 1 here
    // so that every bad byte counts by itself. The bytes E2 82 alone make two unknown characters,
    // not one.
    if (!next.valid)
        next = {false, 1, ReplacementCharacter};
    return next;
}

void AppendAttributeText(std::string& out, std::string_view value) {
    for (std::size_t at = 0; at < value.size();) {
        const text::Utf8Char next = NextCharacter(value.substr(at));
        at += next.length;
        switch (next.codePoint) {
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
            if (next.codePoint < 0x80)
                out += static_cast<char>(next.codePoint);
            else
                out.append("&#")
                    .append(std::to_string(static_cast<unsigned long>(next.codePoint)))
                    .append(";");
        }
    }
}

// The offset just past the fourth line feed, where the search for placeholders may begin.
std::size_t EndOfHeader(std::string_view shopTemplate) {
    std::size_t pos = 0;
    for (int line = 0; line < HeaderLines; ++line) {
        pos = shopTemplate.find('\n', pos);
        if (pos == std::string_view::npos)
            throw std::invalid_argument("shopper template is shorter than its header");
        // Without this step the next search would find the same line feed again.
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
    // back() needs at least one folder; ComposeShopCode refuses an empty list before it comes
    // here.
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

std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    // Steps by the bytes each character takes: C3 A9 is one step of two bytes and counts once.
    for (std::size_t at = 0; at < text.size(); at += NextCharacter(text.substr(at)).length)
        ++count;
    return count;
}

std::string FillShopTemplate(std::string_view shopTemplate, std::string_view logo,
                             std::string_view home, std::string_view title) {
    std::size_t pos = EndOfHeader(shopTemplate);
    std::string out{shopTemplate.substr(0, pos)};
    out.reserve(shopTemplate.size() + logo.size() + home.size() + title.size());
    for (const std::string_view value : {logo, home, title}) {
        // The search goes through the template, not the output, so a "%s" typed into the logo or
        // title is copied as text and never filled in turn.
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
    // 12 characters are refused and 13 accepted. The standard shopper skips the check, as it uses
    // none of the owner's addresses.
    if (entries.wantCustom && CharacterCount(entries.homeUrl) < MinHomeUrlLength)
        return HomeUrlTooShort{};

    const std::string_view shopTemplate = entries.compact ? ShopTemplateCompact : ShopTemplateFull;

    if (!entries.wantCustom)
        return ShopCode{FillShopTemplate(shopTemplate, "", ServiceHomeUrl, StandardTitle), {}};

    // Tested before the filling, as FillAdFolder takes the last folder without looking.
    if (adFolder.empty())
        throw std::invalid_argument("a custom shopper needs a folder for its ad");
    const std::string_view logo =
        CharacterCount(entries.logoUrl) < MinLogoUrlLength ? std::string_view{} : entries.logoUrl;
    ShopCode code{FillShopTemplate(shopTemplate, logo, entries.homeUrl, entries.title), {}};
    // Only once the code is complete, so a failure above touches nothing.
    code.adFolderFailures = FillAdFolder(mainDir, adFolder, files);
    return code;
}

} // namespace shopcode
