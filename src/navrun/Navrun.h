#pragma once

#include "platform/ProfileFiles.h"

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace navrun {

// What the address is worked out against: which paths exist, and the folder
// a relative path is taken from. The program uses the disk and its current
// folder (DiskView); tests give their own.
struct FileSystemView {
    std::function<bool(const std::string& path)> exists;
    std::string currentDir; // "/"-separated, no trailing separator; empty when unknown
};

[[nodiscard]] FileSystemView DiskView();

// The launcher is started without quotes, so a path with blanks arrives as
// several words; one blank between them gives the path back.
[[nodiscard]] std::string JoinArguments(const std::vector<std::string_view>& args);

// The file's path from the text that followed "file:///": the first colon,
// turned into "|" by the caller, becomes a colon again. Empty when the text
// names no file.
[[nodiscard]] std::string RestoreFilePath(std::string_view carried, const FileSystemView& files);

// The file address of a path, percent-encoded so that the browser opens exactly
// that file.
[[nodiscard]] std::string FileAddressOf(std::string_view path);

struct Address {
    std::string address; // for a browser, which reads its escapes as UTF-8; empty when refused
    // For the system's opener, which reads them in the system's own encoding
    // (on Windows the ANSI code page); where that is UTF-8 or bytes, the same.
    std::string systemAddress;
    std::string error; // for the user, without the program's name, when refused
};

// The address to show, from the joined command line ">file:///PATH".
[[nodiscard]] Address AddressFromCommandText(std::string_view text, const FileSystemView& files);

// Shows the file that args name in the browser set in navrun.ini, or else with
// the system's opener. 0 when one was started, 1 when neither could be, 2 for a
// command line that names no file; a one-line message on err when not 0.
[[nodiscard]] int RunNavrun(const std::vector<std::string_view>& args, std::ostream& err,
                            const platform::ProfileFiles& profiles);

} // namespace navrun
