#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The help file: UTF-8 text, written and read by hand. A line
// "@topic NUMBER Title" starts a topic, and the lines up to the next such line
// are its text, paragraphs separated by blank lines; the lines above the first
// topic are a comment.
//
// A line counts as a topic start only when it begins with "@topic" in column 1,
// then blanks, then a number of 1 to the largest int written in decimal digits
// alone, then the end of the line or blanks and the title. Anything else that
// looks like one ("@topic 10x1", "@topic -3", "@topic" alone, "@topics 5") is
// text of the topic it stands in, so that a slip of the pen shows up where the
// writer looks for it instead of silently eating or splitting a topic. When a
// number comes twice the first topic counts; the later one, text and all, is
// never shown. A UTF-8 byte-order mark that an editor put in front is
// skipped, and lines may end in LF or CR LF.
//
// The text handed out is always valid UTF-8: invalid sequences, NUL and the
// other control characters except the tab become U+FFFD, so no window or
// string function down the line stops at a NUL or chokes on a stray byte.
namespace help {

struct HelpTopic {
    int number = 0;
    std::string title; // may be empty
    // Each paragraph's lines joined with one blank; never empty.
    std::vector<std::string> paragraphs;
    friend bool operator==(const HelpTopic&, const HelpTopic&) = default;
};

// Every topic of the file in file order, each number once.
[[nodiscard]] std::vector<HelpTopic> ParseHelpFile(std::string_view text);

// The topic with that number, building only that one.
[[nodiscard]] std::optional<HelpTopic> FindHelpTopic(std::string_view text, int number);

// What the viewer shows for a topic: the title, a blank line, then the
// paragraphs with a blank line between them; lines end in CR LF, as in every
// memo of the program.
[[nodiscard]] std::string HelpTopicText(const HelpTopic& topic);

// The application's help file name is a path, optionally followed by ">" and
// the name of the viewer window.
inline constexpr std::string_view DefaultHelpWindow = "main";
struct HelpFileName {
    std::string path;
    std::string window;
    friend bool operator==(const HelpFileName&, const HelpFileName&) = default;
};
// Splits at the last ">"; without one, or with nothing behind it, the window
// is DefaultHelpWindow.
[[nodiscard]] HelpFileName SplitHelpFileName(std::string_view name);

struct HelpLookup {
    enum class Result { Found, NoFileNamed, FileUnreadable, TopicMissing };
    Result result = Result::FileUnreadable;
    HelpTopic topic; // when Found
};
// Reads the file at path and finds the topic in it.
[[nodiscard]] HelpLookup LookUpHelpTopic(const std::string& path, int number);

// text with every invalid UTF-8 sequence (each maximal invalid part), NUL and
// control character but the tab replaced by U+FFFD.
[[nodiscard]] std::string ToDisplayableUtf8(std::string_view text);

} // namespace help
