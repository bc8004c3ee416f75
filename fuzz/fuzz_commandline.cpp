// Splitting a command line by the Windows rules: quoting the words again by
// those rules and splitting that gives the same words; any text, quoted, comes
// back as one word; and whether splitting keeps a text unquoted is known from
// its quotes, tabs and blanks.

#include "FuzzCheck.h"
#include "platform/CommandLine.h"

#include <cstddef>
#include <cstdint>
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

    const std::string lineQuoted = platform::QuoteCommandLineWord(line);
    FUZZ_CHECK(platform::SplitCommandLine("p " + lineQuoted) ==
               (std::vector<std::string>{"p", std::string(line)}));
    FUZZ_CHECK(platform::SplitCommandLine("p " + lineQuoted + "\t" + lineQuoted) ==
               (std::vector<std::string>{"p", std::string(line), std::string(line)}));

    // Every quote takes away at least one byte, which no blank between words
    // can give back; without quotes, the words are what stands between blanks
    // and tabs, and only single blanks inside come back by joining.
    bool kept = !hasQuote;
    if (kept) {
        std::string joined;
        for (const std::string& word : SplitAtSeparators(line))
            joined.append(joined.empty() ? "" : " ").append(word);
        kept = joined == line;
    }
    FUZZ_CHECK(platform::SplittingKeepsText(line) == kept);

    if (words.empty()) {
        FUZZ_CHECK(line.find_first_not_of(" \t") == std::string_view::npos);
        return 0;
    }
    FUZZ_CHECK(words.front().find('"') == std::string::npos);
    std::string quoted = QuoteProgramName(words.front());
    for (std::size_t i = 1; i < words.size(); ++i)
        quoted.append(" ").append(platform::QuoteCommandLineWord(words[i]));
    FUZZ_CHECK(platform::SplitCommandLine(quoted) == words);
    return 0;
}
