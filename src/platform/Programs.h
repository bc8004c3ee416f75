#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The full path of the program that the desktop's file-type association opens
// filePath with. Empty when the file does not exist, nothing is associated with
// its type, or the associated program cannot be found.
[[nodiscard]] std::string FindAssociatedProgram(const std::string& filePath);

// Whether programPath is the program the desktop opens http: addresses with.
// Both are compared as the file system names them: links are followed, and
// on Windows a short form and letter case make no difference, so another
// name for the browser counts as the browser.
[[nodiscard]] bool IsDefaultHttpHandler(const std::string& programPath);

// The short (8.3) form of an existing path, where the system has one; nothing
// where it has none, and the long path is to be used.
[[nodiscard]] std::optional<std::string> ShortPathName(const std::string& longPath);

// Starts program with exactly args as its arguments (nothing is split, joined
// or quoted) and returns at once. program is found by the rules of a command
// line's first word, below. No shell is involved. The program runs detached, in
// a session of its own, and is never waited for; the caller may exit right after
// and the program lives on. False when nothing was started: program not found
// or not runnable, or a word holding a zero byte, which could not reach the
// program whole.
[[nodiscard]] bool StartProgram(const std::string& program, const std::vector<std::string>& args);

// How a started program's first window is to be shown, where the system
// passes that on (Windows' SW_ values); elsewhere it is not passed on.
enum class ShowState {
    Hidden,    // SW_HIDE
    Normal,    // SW_SHOWNORMAL
    Maximized, // SW_SHOWMAXIMIZED
};

// Starts the program named by the first word of a Windows command line (split
// by SplitCommandLine), with the other words as its arguments, and returns at
// once; no shell is involved. On Windows that is WinExec. Elsewhere it is
// StartProgram's start: the program is looked for in the folder of the
// running program, then through PATH; a name ending in ".exe" that is not
// found is looked for again without it; "start" is the desktop's opener.
// True when it was started.
bool StartCommandLine(const std::string& commandLine, ShowState show);

// Opens a file with the program the desktop associates with it, as a user's
// double click would, and returns at once. On Windows the system's "open"
// operation, shown normally; elsewhere the desktop's opener, started by the
// command line "start" and the quoted path. True when something was started.
bool OpenWithAssociatedProgram(const std::string& path);

// Whether a word carrying a path on a command line for StartCommandLine must
// be quoted (QuoteCommandLineWord) where splitting would change it. True where
// paths have no short form and a name can hold anything but "/" (blanks in a
// row, tabs, quotes, backslashes); false where the short forms on those lines
// never hold such characters, and the lines stay plain.
[[nodiscard]] bool CommandLinePathsNeedQuoting();

} // namespace platform
