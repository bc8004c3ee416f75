#include "navrun/Navrun.h"

#include "platform/Files.h"
#include "platform/LauncherSettings.h"
#include "platform/Programs.h"
#include "platform/SystemText.h"
#include "text/Text.h"

#include <optional>

namespace navrun {
namespace {

constexpr std::string_view FileScheme = "file:///";
constexpr std::string_view Expected = "expected \">file:///\" followed by the path of a file";

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "C|" or "C:" at the start, alone or before a separator.
bool IsDriveForm(std::string_view path) {
    return path.size() >= 2 && IsLetter(path[0]) && (path[1] == '|' || path[1] == ':') &&
           (path.size() == 2 || path[2] == '/');
}

// The caller turned the first colon of the path into "|" and left every "|"
// the path already had. Where a path's names may hold both (Linux), a "|" is
// not always that colon: "/srv/a|b" and "/srv/a:b" both arrive as "/srv/a|b".
// The colon can only have been a "|" that no colon precedes; of the readings
// that gives, and the text as it came, the one that names an existing file is
// meant. When none does, the first "|" is taken for the colon, which is right
// wherever names cannot hold "|" (Windows).
std::string ChooseReading(const std::string& base, std::string_view carried,
                          const FileSystemView& files) {
    std::vector<std::string> readings;
    const std::size_t firstColon = carried.find(':');
    for (std::size_t bar = carried.find('|'); bar < firstColon && bar != std::string_view::npos;
         bar = carried.find('|', bar + 1)) {
        std::string reading(carried);
        reading[bar] = ':';
        readings.push_back(base + reading);
    }
    readings.push_back(base + std::string(carried));
    if (readings.size() > 1 && files.exists) {
        for (const std::string& reading : readings) {
            if (files.exists(reading)) {
                return reading;
            }
        }
    }
    return readings.front();
}

// RFC 3986 allows these in a path as they are; everything else is written as
// %XX, byte by byte.
bool StaysAsItIs(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
        return true;
    }
    return std::string_view("-._~/:@!$&'()*+,;=").find(char(c)) != std::string_view::npos;
}

} // namespace

FileSystemView DiskView() {
    FileSystemView view;
    view.exists = [](const std::string& path) {
        return platform::PathExists(path);
    };
    view.currentDir = platform::CurrentFolder();
    return view;
}

std::string JoinArguments(const std::vector<std::string_view>& args) {
    std::string joined;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) {
            joined += ' ';
        }
        joined += args[i];
    }
    return joined;
}

std::string RestoreFilePath(std::string_view carried, const FileSystemView& files) {
    if (carried.empty()) {
        return {};
    }
    if (IsDriveForm(carried)) {
        std::string path(carried);
        path[1] = ':';
        return path;
    }
    if (carried.front() == '/') {
        // A POSIX path (or a network path, "//server/share"), already with
        // its leading separator: "file:///" must not give it another.
        return ChooseReading({}, carried, files);
    }
    // A relative path: the caller's folder for its files was empty or
    // relative, which means its current folder, and that is ours too.
    std::string base = files.currentDir;
    if (base.empty() || base.back() != '/') {
        base += '/';
    }
    return ChooseReading(base, carried, files);
}

// Decided: the launcher is given the path as it is, never percent-encoded (the
// caller only swaps the first colon and the separators), so every "%" in it is
// the file's own and is encoded like "#", "?", blanks, control bytes and the
// bytes of non-ASCII letters; otherwise a folder named "50%" or "a#b" would
// send the browser to another file or to a fragment. The encoding comes after
// the drive letter's "|" is back to ":", which stays as it is, so "C|/x" still
// gives "file:///C:/x".
std::string FileAddressOf(std::string_view path) {
    std::string address = path.starts_with('/') ? "file://" : "file:///";
    constexpr char Hex[] = "0123456789ABCDEF";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (StaysAsItIs(byte)) {
            address += c;
        } else {
            address += '%';
            address += Hex[byte >> 4];
            address += Hex[byte & 0x0F];
        }
    }
    return address;
}

Address AddressFromCommandText(std::string_view text, const FileSystemView& files) {
    const std::size_t mark = text.find('>');
    if (mark == std::string_view::npos) {
        return {{}, {}, "no address: " + std::string(Expected)};
    }
    if (text.substr(0, mark).find_first_not_of(' ') != std::string_view::npos) {
        return {{}, {}, "unexpected text before \">\": " + std::string(Expected)};
    }
    const std::string_view address = text.substr(mark + 1);
    // Only a file address: anything else given to a browser or the opener
    // could be taken for an option, or open what the caller never meant to.
    if (!text::StartsWithIgnoringAsciiCase(address, FileScheme)) {
        return {{}, {}, "not a file address: " + std::string(Expected)};
    }
    const std::string path = RestoreFilePath(address.substr(FileScheme.size()), files);
    if (path.empty()) {
        return {{}, {}, "the address names no file: " + std::string(Expected)};
    }
    return {FileAddressOf(platform::SystemTextToUtf8(path)), FileAddressOf(path), {}};
}

int RunNavrun(const std::vector<std::string_view>& args, std::ostream& err,
              const platform::ProfileFiles& profiles) {
    const Address shown = AddressFromCommandText(JoinArguments(args), DiskView());
    if (!shown.error.empty()) {
        err << "navrun: " << shown.error << '\n';
        return 2;
    }
    // A browser that is not set, or that cannot be started (not a runnable
    // file, gone since it was chosen), leaves the page to the system's opener
    // rather than to nothing.
    const std::string browser =
        profiles.ReadString(platform::LauncherSection, platform::LauncherBrowserKey, "",
                            std::nullopt, platform::LauncherSettingsFile);
    if (!browser.empty() && platform::StartProgram(browser, {shown.address})) {
        return 0;
    }
    if (platform::StartProgram("start", {shown.systemAddress})) {
        return 0;
    }
    err << "navrun: cannot open " << shown.address
        << ": neither the browser set in navrun.ini nor the system's opener can be started\n";
    return 1;
}

} // namespace navrun
