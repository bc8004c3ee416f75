#pragma once

#include <string>
#include <string_view>

// How the system treats the bytes a program exchanges with the outside.
namespace platform {

// Standard output takes the program's bytes as they are from here on. On
// Windows the C run-time's text mode would turn each LF into CR LF, and a
// text that already ends its lines in CR LF would come out with CR CR LF.
// Call it before anything is written.
void WriteStandardOutputAsBytes();

// A path or text in the system's own encoding as UTF-8, which a file address
// is percent-encoded in. On Windows the "A" functions hand out the ANSI code
// page; elsewhere names are bytes and are kept as they are.
[[nodiscard]] std::string SystemTextToUtf8(std::string_view text);

// Whether a command-line argument is the system's own way of asking a program
// for its help: "/?" on Windows. Elsewhere there is none ("/?" names a file
// there).
[[nodiscard]] bool AsksForHelp(std::string_view arg);

} // namespace platform
