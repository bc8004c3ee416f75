#include "platform/SystemText.h"

#include <iostream>

namespace platform {

// Nothing changes line ends on a POSIX stream.
void WriteStandardOutputAsBytes() {}

// A terminal takes the bytes and shows them in its own encoding.
std::ostream& StandardErrorText() {
    return std::cerr;
}

// A Linux file name is a string of bytes with no encoding of its own; the
// desktop takes them as UTF-8, which is also what a file address means.
std::string SystemTextToUtf8(std::string_view text) {
    return std::string{text};
}

std::optional<std::string> Utf8ToSystemText(std::string_view text) {
    return std::string{text};
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

bool AsksForHelp(std::string_view) {
    return false;
}

} // namespace platform
