#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How the system treats the bytes a program exchanges with the outside.
namespace platform {

// Standard output takes the program's bytes as they are from here on. On
// Windows the C run-time's text mode would turn each LF into CR LF, and a
// text that already ends its lines in CR LF would come out with CR CR LF.
// Call it before anything is written.
void WriteStandardOutputAsBytes();

// Standard error, for messages in UTF-8 that may carry any name: on
// Windows a console is written its own characters (through the bytes of a
// code page, a name outside it would be lost), and anything else, a file or
// a pipe, gets the UTF-8 bytes. Elsewhere std::cerr.
[[nodiscard]] std::ostream& StandardErrorText();

// A path or text in the system's own encoding as UTF-8, which a file address
// is percent-encoded in. On Windows the wide functions give UTF-8 already;
// elsewhere names are bytes and are kept as they are.
[[nodiscard]] std::string SystemTextToUtf8(std::string_view text);

// text, UTF-8, in the system's own encoding for its functions; nothing
// when it cannot name anything there (on Windows, a text that is not UTF-8,
// which the wide functions cannot be handed). Elsewhere the bytes stay as
// they are.
[[nodiscard]] std::optional<std::string> Utf8ToSystemText(std::string_view text);

// The arguments the program was started with, its own name left out, as
// UTF-8. On Windows they are taken from the wide command line, split by the
// C run-time's rules (SplitCommandLine), so that no character outside the
// ANSI code page is lost; a lone surrogate there, which no UTF-8 can carry,
// is kept in the three bytes of its generalized form, which are no UTF-8,
// for the caller to refuse. Elsewhere argv's bytes as they are, whatever
// they are.
[[nodiscard]] std::vector<std::string> ProgramArguments(int argc, char** argv);

// Whether a command-line argument is the system's own way of asking a program
// for its help: "/?" on Windows. Elsewhere there is none ("/?" names a file
// there).
[[nodiscard]] bool AsksForHelp(std::string_view arg);

} // namespace platform
