// Splitting a command line by the Windows rules: quoting the words again by
// those rules and splitting that gives the same words.

#include "FuzzCheck.h"
#include "platform/CommandLine.h"

#include <string>
#include <vector>

namespace {

bool IsSeparator(char c) {
    return c == ' ' || c == '\t';
}

// The program's name takes no escapes, so quotes around it are all it can
// get; it never holds a quote, since they are all removed from it.
std::string QuoteProgramName(std::string_view name) {
    if (!name.empty() && name.find_first_of(" \t") == std::string_view::npos)
        return std::string(name);
    return "\"" + std::string(name) + "\"";
}

// The usual quoting for the runtime's rules: inside quotes, backslashes are
// doubled only where a quote follows them, and a literal quote is escaped.
std::string QuoteWord(std::string_view word) {
    if (!word.empty() && word.find_first_of(" \t\"") == std::string_view::npos)
        return std::string(word);
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (const char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            out.append(2 * backslashes + 1, '\\');
        } else {
            out.append(backslashes, '\\');
        }
        out += c;
        backslashes = 0;
    }
    out.append(2 * backslashes, '\\');
    out += '"';
    return out;
}

std::vector<std::string> SplitAtSeparators(std::string_view line) {
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (pos < line.size()) {
        if (IsSeparator(line[pos])) {
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        while (pos < line.size() && !IsSeparator(line[pos]))
            ++pos;
        words.emplace_back(line.substr(start, pos - start));
    }
    return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> words = platform::SplitCommandLine(line);

    // Quotes and backslashes are only ever taken away, never added.
    std::size_t total = 0;
    for (const std::string& word : words)
        total += word.size();
    FUZZ_CHECK(total <= line.size());

    const bool hasQuote = line.find('"') != std::string_view::npos;
    if (!hasQuote) {
        // Backslashes escape only quotes: without them, words are what
        // stands between blanks and tabs.
        FUZZ_CHECK(words == SplitAtSeparators(line));
    }
    if (line.find_first_of(" \t") == std::string_view::npos) {
        // Nothing separates: the whole line is the program's name.
        std::string name;
        for (const char c : line) {
            if (c != '"')
                name += c;
        }
        FUZZ_CHECK(line.empty() ? words.empty() : words == std::vector<std::string>{name});
    }

    FUZZ_CHECK(platform::SplitCommandLine(" \t" + std::string(line)) == words);

    if (words.empty()) {
        FUZZ_CHECK(line.find_first_not_of(" \t") == std::string_view::npos);
        return 0;
    }
    FUZZ_CHECK(words.front().find('"') == std::string::npos);
    std::string quoted = QuoteProgramName(words.front());
    for (std::size_t i = 1; i < words.size(); ++i)
        quoted.append(" ").append(QuoteWord(words[i]));
    FUZZ_CHECK(platform::SplitCommandLine(quoted) == words);
    return 0;
}
