// The shopper code: whatever the owner types, the code keeps its 35 fixed CR LF
// lines and the typed text only ever lands, escaped, inside the three values.

#include "FuzzCheck.h"
#include "shopcode/ComposeShopCode.h"
#include "shopcode/ServiceSettings.h"
#include "shopcode/ShopTemplate.h"
#include "support/CrLfLines.h"
#include "text/Text.h"

#include <algorithm>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Remembers what the ad folder was asked for, and does nothing; refuses
// every step when told to.
class RecordingFiles final : public shopcode::AdFolderFiles {
public:
    RecordingFiles(char separator, bool refuse) : separator_(separator), refuse_(refuse) {}
    shopcode::FileFailure MakeFolder(std::string_view path) override {
        calls.push_back("mkdir " + std::string(path));
        return Outcome();
    }
    shopcode::FileFailure CopyReplacing(std::string_view from, std::string_view to) override {
        calls.push_back("copy " + std::string(from) + " -> " + std::string(to));
        return Outcome();
    }
    [[nodiscard]] char Separator() const override { return separator_; }
    std::vector<std::string> calls;

private:
    [[nodiscard]] shopcode::FileFailure Outcome() const {
        return refuse_ ? shopcode::FileFailure{"refused"} : std::nullopt;
    }
    char separator_;
    bool refuse_;
};

// The characters of a value: each well-formed UTF-8 sequence one, each
// other byte one of its own that cannot be told (U+FFFD).
std::vector<char32_t> Characters(std::string_view value) {
    std::vector<char32_t> characters;
    for (std::size_t at = 0; at < value.size();) {
        const text::Utf8Char next = text::DecodeUtf8(value.substr(at));
        characters.push_back(next.valid ? next.codePoint : 0xFFFD);
        at += next.valid ? next.length : 1;
    }
    return characters;
}

// The attribute text a value must become, a character at a time.
std::string Escaped(std::string_view value) {
    std::string out;
    for (const char32_t c : Characters(value)) {
        if (c == '"')
            out += "&quot;";
        else if (c == '\r')
            out += "&#13;";
        else if (c == '\n')
            out += "&#10;";
        else if (c < 0x80)
            out += static_cast<char>(c);
        else
            out += "&#" + std::to_string(static_cast<unsigned long>(c)) + ";";
    }
    return out;
}

// The placeholders are the first three "%s" after the four header lines.
std::optional<std::string> ReferenceFill(std::string_view shopTemplate,
                                         const std::string_view (&values)[3]) {
    std::size_t pos = 0;
    for (int line = 0; line < 4; ++line) {
        pos = shopTemplate.find('\n', pos);
        if (pos == std::string_view::npos)
            return std::nullopt;
        ++pos;
    }
    std::string out(shopTemplate.substr(0, pos));
    for (const std::string_view value : values) {
        const std::size_t at = shopTemplate.find("%s", pos);
        if (at == std::string_view::npos)
            return std::nullopt;
        out.append(shopTemplate.substr(pos, at - pos)).append(Escaped(value));
        pos = at + 2;
    }
    out.append(shopTemplate.substr(pos));
    return out;
}

void CheckFill(std::string_view shopTemplate, const std::string_view (&values)[3]) {
    const std::optional<std::string> expected = ReferenceFill(shopTemplate, values);
    try {
        const std::string filled =
            shopcode::FillShopTemplate(shopTemplate, values[0], values[1], values[2]);
        FUZZ_CHECK(expected == filled);
    } catch (const std::invalid_argument&) {
        FUZZ_CHECK(!expected);
    }
}

// The ad folder in the install folder, as on Windows, or in a folder of its
// own one level down, as in a data home.
void CheckCode(const shopcode::ShopEntries& entries, std::string_view mainDir, char separator,
               bool nested, bool refuse) {
    const std::string dir(mainDir);
    std::vector<std::string> adFolder{dir + "shopad"};
    if (nested)
        adFolder = {dir + "pricory", dir + "pricory" + separator + "shopad"};
    RecordingFiles files(separator, refuse);
    const shopcode::ShopCodeResult result =
        shopcode::ComposeShopCode(entries, mainDir, adFolder, files);

    const bool tooShort = entries.wantCustom && Characters(entries.homeUrl).size() < 13;
    FUZZ_CHECK(std::holds_alternative<shopcode::HomeUrlTooShort>(result) == tooShort);
    if (tooShort) {
        FUZZ_CHECK(files.calls.empty());
        return;
    }

    const shopcode::ShopCode& shopCode = std::get<shopcode::ShopCode>(result);
    const std::string& code = shopCode.text;
    const auto lines = testsupport::CrLfLines(code);
    FUZZ_CHECK(lines.size() == 35);
    const auto templateLines = testsupport::CrLfLines(
        entries.compact ? shopcode::ShopTemplateCompact : shopcode::ShopTemplateFull);
    FUZZ_CHECK(templateLines.size() == 35);
    for (std::size_t i = 0; i < 35; ++i) {
        if (i < 4 || i > 6)
            FUZZ_CHECK(lines[i] == templateLines[i]);
    }

    const std::string_view standard[3] = {"", shopcode::ServiceHomeUrl, "Gleanix"};
    const std::string_view custom[3] = {Characters(entries.logoUrl).size() < 8
                                            ? std::string_view{}
                                            : std::string_view{entries.logoUrl},
                                        entries.homeUrl, entries.title};
    const char* const names[3] = {"logo", "home", "title"};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string_view line = lines[4 + i];
        const std::string head =
            std::string("<input type=\"hidden\" name=\"") + names[i] + "\" value=\"";
        FUZZ_CHECK(line.starts_with(head) && line.ends_with("\">"));
        const std::string_view value = line.substr(head.size(), line.size() - head.size() - 2);
        FUZZ_CHECK(value.find_first_of("\"\r\n") == std::string_view::npos);
        FUZZ_CHECK(std::ranges::all_of(value, [](char c) { return (c & 0x80) == 0; }));
        FUZZ_CHECK(value == Escaped(entries.wantCustom ? custom[i] : standard[i]));
    }

    if (!entries.wantCustom) {
        FUZZ_CHECK(files.calls.empty() && shopCode.adFolderFailures.empty());
        return;
    }
    const std::string folder = adFolder.back() + separator;
    std::vector<std::string> expectedCalls;
    for (const std::string& level : adFolder) {
        expectedCalls.push_back("mkdir " + level);
        // Below a folder that could not be made, none can be.
        if (refuse)
            break;
    }
    expectedCalls.push_back("copy " + dir + "sa.dat -> " + folder + "shopperad.htm");
    expectedCalls.push_back("copy " + dir + "b.dat -> " + folder + "banner.gif");
    FUZZ_CHECK(files.calls == expectedCalls);
    // One line for each refused step, naming the folder or the copy.
    FUZZ_CHECK(shopCode.adFolderFailures.size() == (refuse ? 3u : 0u));
    if (refuse) {
        FUZZ_CHECK(shopCode.adFolderFailures[0] ==
                   "cannot make the folder " + adFolder[0] + ": refused");
        FUZZ_CHECK(shopCode.adFolderFailures[2] ==
                   "cannot copy " + dir + "b.dat to " + folder + "banner.gif: refused");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto flags = input.ConsumeIntegral<std::uint8_t>();
    if (flags & 0x80) {
        // Any template: filled like the reference, or refused as malformed.
        const std::string logo = input.ConsumeRandomLengthString();
        const std::string home = input.ConsumeRandomLengthString();
        const std::string title = input.ConsumeRandomLengthString();
        const std::string shopTemplate = input.ConsumeRemainingBytesAsString();
        CheckFill(shopTemplate, {logo, home, title});
        return 0;
    }
    shopcode::ShopEntries entries;
    entries.wantCustom = flags & 1;
    entries.compact = flags & 2;
    const char separator = (flags & 4) ? '\\' : '/';
    entries.title = input.ConsumeRandomLengthString();
    entries.homeUrl = input.ConsumeRandomLengthString();
    entries.logoUrl = input.ConsumeRandomLengthString();
    const std::string mainDir = input.ConsumeRemainingBytesAsString();
    CheckCode(entries, mainDir, separator, flags & 8, flags & 16);
    return 0;
}
