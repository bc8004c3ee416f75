#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The words of a Windows command line, as a program built with the Microsoft C
// runtime sees them in argv (the runtime's rules since 2008, which is what the
// programs started on Windows use).
//
// The first word, the program's name, ends at the first blank or tab outside
// double quotes; quotes in it are removed and backslashes are plain characters.
//
// The other words are separated by blanks and tabs. Double quotes group and are
// removed. 2n backslashes before a quote give n backslashes and the quote opens
// or closes a quoted run; 2n+1 backslashes before a quote give n backslashes and
// a literal quote; backslashes before anything else stay as they are. Inside a
// quoted run, two quotes in a row give one literal quote and the run goes on.
// A quoted run left open at the end of the line ends there.
//
// Blanks and tabs before the first word are skipped; a line with nothing else
// has no words. A word may be empty ("" gives one).
[[nodiscard]] std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// word in double quotes, written so that SplitCommandLine gives it back as one
// word, byte for byte, wherever it stands after the program's name: a quote in
// it is escaped, and backslashes are doubled where a quote follows them (the
// closing one included). Any byte string, the empty one too, survives.
[[nodiscard]] std::string QuoteCommandLineWord(std::string_view word);

// Whether text, standing unquoted after the program's name, comes back from
// SplitCommandLine as words that give text again when joined with one blank.
// A quote, a tab, blanks in a row or at either end make it false.
[[nodiscard]] bool SplittingKeepsText(std::string_view text);

} // namespace platform
