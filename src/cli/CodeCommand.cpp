#include "cli/CodeCommand.h"

#include "app/Settings.h"
#include "platform/Files.h"
#include "shopcode/ComposeShopCode.h"

#include <optional>
#include <string>

#ifndef PRICORY_VERSION
#define PRICORY_VERSION "unknown"
#endif

namespace cli {
namespace {

constexpr std::string_view Program = "pricory-code";

// The wizard's first page starts with these texts, so a bare --custom gives
// the same answer as pressing Next at once.
constexpr std::string_view InitialTitle = "MYSITE Comparison Shopper";
constexpr std::string_view InitialUrl = "http://";

constexpr std::string_view Usage =
    "Usage: pricory-code [OPTION]...\n"
    "Print the shopper code, the HTML search form to paste into your website.\n"
    "\n"
    "  --compact        one-row category list (default: the full 16-row list)\n"
    "  --custom         a custom comparison shopper with your title, home page and logo;\n"
    "                   also fills the ad folder \"shopad\" in the install folder\n"
    "  --title TEXT     title of a custom shopper (default: \"MYSITE Comparison Shopper\")\n"
    "  --home URL       your home page address, at least 13 characters (default: \"http://\")\n"
    "  --logo URL       address of your logo; ignored when shorter than 8 characters\n"
    "                   (default: \"http://\")\n"
    "  --main-dir DIR   install folder holding sa.dat and b.dat (default: \"main dir\" in\n"
    "                   pricory.ini)\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "The code goes to standard output byte for byte, with CR LF line ends.\n"
    "Exit status: 0 done, 1 the code could not be made or written, 2 a wrong command line.\n";

struct Options {
    shopcode::ShopEntries entries{false, false, std::string{InitialTitle}, std::string{InitialUrl},
                                  std::string{InitialUrl}};
    std::optional<std::string> mainDir;
    bool help = false;
    bool version = false;
};

int BadUsage(std::ostream& err, std::string_view what, std::string_view arg) {
    err << Program << ": " << what << " '" << arg << "'; try '" << Program << " --help'\n";
    return 2;
}

std::optional<std::string*> ValueOption(Options& options, std::string_view name) {
    if (name == "--title")
        return &options.entries.title;
    if (name == "--home")
        return &options.entries.homeUrl;
    if (name == "--logo")
        return &options.entries.logoUrl;
    if (name == "--main-dir")
        return nullptr; // handled by the caller: it is optional
    return std::nullopt;
}

} // namespace

int RunCodeCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                   const platform::ProfileFiles& profiles) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg == "--compact") {
            options.entries.compact = true;
        } else if (arg == "--custom") {
            options.entries.wantCustom = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg.starts_with("--")) {
            std::string_view name = arg;
            std::optional<std::string_view> value;
            if (const std::size_t eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
            }
            const auto target = ValueOption(options, name);
            if (!target) {
                const bool isFlag = name == "--compact" || name == "--custom" || name == "--help" ||
                                    name == "--version";
                return BadUsage(err, isFlag ? "no value is taken by option" : "unknown option",
                                name);
            }
            if (!value) {
                if (i + 1 >= args.size())
                    return BadUsage(err, "missing value for option", name);
                value = args[++i];
            }
            if (*target)
                **target = std::string{*value};
            else
                options.mainDir = std::string{*value};
        } else {
            return BadUsage(err, "unexpected argument", arg);
        }
    }

    if (options.help) {
        out << Usage;
        return out.flush() ? 0 : 1;
    }
    if (options.version) {
        out << Program << ' ' << PRICORY_VERSION << '\n';
        return out.flush() ? 0 : 1;
    }

    std::string mainDir;
    if (options.mainDir) {
        mainDir = *options.mainDir;
        // On the command line a folder is named as a folder; the setting is
        // a prefix that already ends with the separator.
        if (!mainDir.empty() && mainDir.back() != platform::PathSeparator())
            mainDir += platform::PathSeparator();
    } else {
        mainDir = app::ReadMainDir(profiles);
    }

    app::SystemAdFolderFiles files;
    const auto result = shopcode::ComposeShopCode(options.entries, mainDir, files);
    if (std::holds_alternative<shopcode::HomeUrlTooShort>(result)) {
        err << "You must enter your home page URL.\n";
        return 1;
    }
    out << std::get<std::string>(result);
    if (!out.flush()) {
        err << Program << ": cannot write the shopper code to standard output\n";
        return 1;
    }
    return 0;
}

} // namespace cli
