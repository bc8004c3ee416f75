/*
 * Turns a command line into shopper code on standard output. The arguments are first checked to be
 * UTF-8, then parsed into one Options value, and help or version requests are answered before any
 * folder name is converted. The folder names then become the system's own encoding, missing
 * entries get their defaults, and one call of ComposeShopCode yields the code or a refusal. The
 * two checking steps hand back an optional exit status: empty means go on, a value means the
 * message is already on err and the run ends with it.
 */
#include "cli/CodeCommand.h"

#include "adfolder/AdFolderFiles.h"
#include "cli/UsageFolders.h"
#include "platform/AdFolder.h"
#include "platform/Files.h"
#include "platform/SystemText.h"
#include "settings/Settings.h"
#include "shopcode/ComposeShopCode.h"
#include "text/Text.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#ifndef PRICORY_VERSION
// A build that defines no PRICORY_VERSION still compiles and answers --version with "pricory-code
// unknown".
#define PRICORY_VERSION "unknown"
#endif

namespace cli {
namespace {

constexpr std::string_view Program = "pricory-code";

// The wizard's first page starts with these texts, so a bare --custom gives
// the same answer as pressing Next at once.
constexpr std::string_view InitialTitle = "MYSITE Comparison Shopper";
constexpr std::string_view InitialUrl = "http://";

// The help is cut in two because the folder options printed between the halves differ by system.
// This half must end with a line end, or the first folder option would run on behind it.
constexpr std::string_view UsageHead =
    "Usage: pricory-code [OPTION]...\n"
    "Print the shopper code, the HTML search form to paste into your website.\n"
    "\n"
    "  --compact        one-row category list (default: the full 16-row list)\n"
    "  --custom         a custom comparison shopper with your title, home page and logo;\n"
    "                   also fills the ad folder (see --ad-folder)\n"
    "  --title TEXT     title of a custom shopper (default: \"MYSITE Comparison Shopper\")\n"
    "  --home URL       your home page address, at least 13 characters (default: \"http://\")\n"
    "  --logo URL       address of your logo; ignored when shorter than 8 characters\n"
    "                   (default: \"http://\")\n";

constexpr std::string_view UsageTail =
    "  -h, --help       show this help and exit\n"
    "  --version        show the version and exit\n"
    "  --               end of the options\n"
    "\n"
    "The code goes to standard output byte for byte, with CR LF line ends.\n"
    "Exit status: 0 done, 1 the code could not be made or written, 2 a wrong command line,\n"
    "3 the code was printed but the ad folder could not be filled (standard error says\n"
    "which step failed and why).\n";

// What the command line said, before any default is applied. An unset optional means the option
// was not given, which is not the same as empty: "--title=" gives an empty title, no --title at
// all gives InitialTitle.
struct Options {
    bool compact = false;
    bool custom = false;
    bool help = false;
    bool version = false;
    std::optional<std::string> title;
    std::optional<std::string> home;
    std::optional<std::string> logo;
    std::optional<std::string> mainDir;
    std::optional<std::string> adFolder;
};

using FlagMember = bool Options::*;
struct Flag {
    std::string_view name;
    FlagMember flag;
};
// Parse reaches the fields through these member pointers, so a new flag needs a field and a row
// here but no new branch there.
constexpr Flag Flags[] = {
    {"--compact", &Options::compact}, {"--custom", &Options::custom},   {"--help", &Options::help},
    {"-h", &Options::help},           {"--version", &Options::version},
};

using ValueMember = std::optional<std::string> Options::*;
struct ValueOption {
    std::string_view name;
    ValueMember value;
};
constexpr ValueOption ValueOptions[] = {
    {"--title", &Options::title},        {"--home", &Options::home},
    {"--logo", &Options::logo},          {"--main-dir", &Options::mainDir},
    {"--ad-folder", &Options::adFolder},
};

// Returns the status along with telling the mistake, so a caller can report and leave in one
// statement.
int BadUsage(std::ostream& err, std::string_view what, std::string_view arg) {
    err << Program << ": " << what << " '" << arg << "'; try '" << Program << " --help'\n";
    return 2;
}

// The argument with each byte that is no UTF-8 written as \xNN, so the
// message itself is text.
std::string Shown(std::string_view arg) {
    constexpr char Hex[] = "0123456789ABCDEF";
    std::string shown;
    // A valid character moves on by its whole length, an invalid one by a single byte, so decoding
    // starts afresh at the very next byte.
    for (std::size_t at = 0; at < arg.size();) {
        const text::Utf8Char next = text::DecodeUtf8(arg.substr(at));
        if (next.valid) {
            shown.append(arg.substr(at, next.length));
            at += next.length;
            continue;
        }
        // Unsigned, because a plain char may be negative and would then index outside Hex. Byte
        // 0xE9 gives 14 and 9, shown as \xE9.
        const auto byte = static_cast<unsigned char>(arg[at++]);
        shown.append("\\x").append(1, Hex[byte >> 4]).append(1, Hex[byte & 0xF]);
    }
    return shown;
}

bool IsUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const text::Utf8Char next = text::DecodeUtf8(text.substr(at));
        if (!next.valid)
            return false;
        at += next.length;
    }
    return true;
}

// The entries go into the code as the characters they are, so an argument
// whose characters cannot be told is refused rather than guessed at.
std::optional<int> RefuseWhatIsNoUtf8(std::span<const std::string_view> args, std::ostream& err) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!IsUtf8(args[i])) {
            err << Program << ": argument " << i + 1 << " is not UTF-8 text: '" << Shown(args[i])
                << "'\n";
            return 2;
        }
    }
    return std::nullopt;
}

// Nothing when the command line is right; else the exit status of a wrong
// one, which is told on err.
std::optional<int> Parse(std::span<const std::string_view> args, Options& options,
                         std::ostream& err) {
    // Options are taken from left to right and a later value replaces an earlier one: "--title A
    // --title B" leaves B.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--") {
            // The tool takes no operands, so whatever follows is wrong.
            if (i + 1 < args.size())
                return BadUsage(err, "unexpected argument", args[i + 1]);
            break;
        }
        if (platform::AsksForHelp(arg)) {
            options.help = true;
            continue;
        }
        const std::size_t eq = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
        const std::string_view name = arg.substr(0, eq);
        if (const auto flag = std::ranges::find(Flags, name, &Flag::name);
            flag != std::end(Flags)) {
            // Even an empty value is refused here, as in "--compact=".
            if (eq != std::string_view::npos)
                return BadUsage(err, "no value is taken by option", name);
            options.*flag->flag = true;
            continue;
        }
        const auto option = std::ranges::find(ValueOptions, name, &ValueOption::name);
        // A lone "-" has size 1 and so counts as an unexpected argument, not as an unknown option.
        if (option == std::end(ValueOptions))
            return BadUsage(err,
                            arg.size() > 1 && arg.starts_with("-") ? "unknown option"
                                                                   : "unexpected argument",
                            name);
        std::string_view value;
        if (eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like: "--title --compact" sets the
            // title to "--compact" and leaves compact off. Moving i on keeps the loop from reading
            // the value as an option.
            value = args[++i];
        } else {
            return BadUsage(err, "missing value for option", name);
        }
        options.*option->value = std::string{value};
    }
    return std::nullopt;
}

// On the command line a folder is named as a folder; "main dir" is a prefix
// that already ends with the separator.
std::string AsPrefix(std::string folder) {
    // An empty name stays empty, since a separator alone would name the root folder.
    if (!folder.empty() && folder.back() != platform::PathSeparator())
        folder += platform::PathSeparator();
    return folder;
}

// The separator is put back between the folder and each file's name.
std::string WithoutTrailingSeparators(std::string folder) {
    // The size check keeps a lone separator, the root folder, from shrinking to nothing;
    // "/srv/ad//" becomes "/srv/ad".
    while (folder.size() > 1 && folder.back() == platform::PathSeparator())
        folder.pop_back();
    return folder;
}

} // namespace

int RunCodeCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                   const platform::ProfileFiles& profiles) {
    if (const auto status = RefuseWhatIsNoUtf8(args, err))
        return *status;
    Options options;
    if (const auto status = Parse(args, options, err))
        return *status;

    // Parse has read every argument by now, so a wrong option beside --help still ends in status
    // 2. Help goes before version when both are asked for.
    if (options.help) {
        out << UsageHead << FolderOptionsUsage() << UsageTail << '\n' << SettingsFilesUsage();
        // Buffered text may fail only when it is really written, so the flush decides the status.
        return out.flush() ? 0 : 1;
    }
    if (options.version) {
        out << Program << ' ' << PRICORY_VERSION << '\n';
        return out.flush() ? 0 : 1;
    }
    // An empty name would put the two files into the root folder.
    if (options.adFolder && options.adFolder->empty())
        return BadUsage(err, "an empty folder name for option", "--ad-folder");
    // Pointers to the fields, so that the converted name replaces the one in options. The title
    // and the addresses are not file names and stay UTF-8.
    for (auto [name, folder] :
         {std::pair{"--main-dir", &options.mainDir}, std::pair{"--ad-folder", &options.adFolder}}) {
        if (!*folder)
            continue;
        std::optional<std::string> own = platform::Utf8ToSystemText(**folder);
        if (!own)
            return BadUsage(err, "a folder name this system cannot use in option", name);
        *folder = std::move(own);
    }

    // value_or fills in only what was not given: "--logo=" passes on an empty address, not
    // InitialUrl.
    const shopcode::ShopEntries entries{options.custom, options.compact,
                                        options.title.value_or(std::string{InitialTitle}),
                                        options.home.value_or(std::string{InitialUrl}),
                                        options.logo.value_or(std::string{InitialUrl})};
    // A folder given as /opt/shop goes on as /opt/shop/. The settings are read only when
    // --main-dir is absent.
    const std::string mainDir =
        options.mainDir ? AsPrefix(*options.mainDir) : settings::ReadMainDir(profiles);
    // Like mkdir -p: a site's folder named before it is there gets made.
    const std::vector<std::string> adFolder =
        options.adFolder
            ? platform::FolderAndItsParents(WithoutTrailingSeparators(*options.adFolder))
            : platform::AdFolderLevels(mainDir);

    adfolder::SystemAdFolderFiles files;
    const auto result = shopcode::ComposeShopCode(entries, mainDir, adFolder, files);
    // This result holds no code, so it must be dealt with before std::get, which throws when the
    // variant holds another type.
    if (std::holds_alternative<shopcode::HomeUrlTooShort>(result)) {
        err << "You must enter your home page URL.\n";
        return 1;
    }
    const shopcode::ShopCode& code = std::get<shopcode::ShopCode>(result);
    out << code.text;
    // The outcome is kept rather than acted on at once, so the ad folder's failures are told even
    // when the output failed.
    const bool written = static_cast<bool>(out.flush());
    for (const std::string& failure : code.adFolderFailures)
        err << Program << ": " << failure << '\n';
    // A failed write outranks a failed ad folder: with both, the status is 1, not 3.
    if (!written) {
        err << Program << ": cannot write the shopper code to standard output\n";
        return 1;
    }
    return code.adFolderFailures.empty() ? 0 : 3;
}

} // namespace cli
