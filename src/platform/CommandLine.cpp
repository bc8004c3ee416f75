/*
 * Splits a Windows command line into words and quotes a word so that the splitter gives it back
 * unchanged. The splitter and the quoter mirror each other's backslash rules, so a change to one
 * needs the matching change in the other. SplittingKeepsText runs the splitter itself rather than
 * repeating its rules.
 */
#include "platform/CommandLine.h"

#include <cstddef>

namespace platform {

namespace {

bool IsSeparator(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> words;
    std::size_t pos = 0;
    const std::size_t end = commandLine.size();

    while (pos < end && IsSeparator(commandLine[pos])) {
        ++pos;
    }
    if (pos == end) {
        return words;
    }

    // The program's name: a path on Windows may end in a backslash, so
    // backslashes cannot escape anything here.
    {
        std::string name;
        bool inQuotes = false;
        while (pos < end && (inQuotes || !IsSeparator(commandLine[pos]))) {
            if (commandLine[pos] == '"') {
                inQuotes = !inQuotes;
            } else {
                name += commandLine[pos];
            }
            ++pos;
        }
        words.push_back(std::move(name));
    }

    for (;;) {
        while (pos < end && IsSeparator(commandLine[pos])) {
            ++pos;
        }
        if (pos == end) {
            break;
        }

        // Reaching this point means a word has begun, so it is stored even if it stays empty, as
        // "" does.
        std::string word;
        bool inQuotes = false;
        while (pos < end) {
            std::size_t backslashes = 0;
            while (pos < end && commandLine[pos] == '\\') {
                ++backslashes;
                ++pos;
            }
            if (pos < end && commandLine[pos] == '"') {
                // Half the backslashes are kept, and an odd one left over makes the quote literal:
                // three before a quote give one backslash and a quote.
                word.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    word += '"';
                } else if (inQuotes && pos + 1 < end && commandLine[pos + 1] == '"') {
                    word += '"';
                    // Steps over the first quote of the pair; the shared step below passes the
                    // second, and the run stays open.
                    ++pos;
                } else {
                    inQuotes = !inQuotes;
                }
                ++pos;
                continue;
            }
            word.append(backslashes, '\\');
            // Tested after the backslashes are added, so a word ending in them keeps them.
            if (pos == end || (!inQuotes && IsSeparator(commandLine[pos]))) {
                break;
            }
            word += commandLine[pos];
            ++pos;
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::string QuoteCommandLineWord(std::string_view word) {
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            // Doubles the pending backslashes and adds one for the quote: one backslash before a
            // quote becomes three.
            quoted.append(2 * backslashes + 1, '\\');
        } else {
            quoted.append(backslashes, '\\');
        }
        quoted += c;
        backslashes = 0;
    }
    // Trailing backslashes are doubled, or the closing quote would be read as a literal one.
    quoted.append(2 * backslashes, '\\');
    quoted += '"';
    return quoted;
}

bool SplittingKeepsText(std::string_view text) {
    // Any name will do: it only takes the program's place.
    std::string line = "x ";
    line += text;
    const std::vector<std::string> words = SplitCommandLine(line);
    std::string joined;
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (i > 1) {
            joined += ' ';
        }
        joined += words[i];
    }
    return joined == text;
}

} // namespace platform
