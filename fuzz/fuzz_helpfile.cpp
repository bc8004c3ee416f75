// The help file reader: any bytes give topics of displayable UTF-8, each of
// which a lookup by its number finds again.

#include "FuzzCheck.h"
#include "help/HelpFile.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <set>
#include <string>
#include <vector>

namespace {

// U+FFFD in UTF-8: one control byte in the input becomes these three bytes in the expected text.
constexpr std::string_view Replacement = "\xEF\xBF\xBD";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Tab counts as displayable. The cast matters where char is signed: a byte such as 0xC3 would be
// negative, hence below 0x20, and parts of longer characters would pass for controls.
bool IsControl(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && b != '\t') || b == 0x7F;
}

// Looking at single bytes is enough, since in valid UTF-8 a byte below 0x80 is never part of a
// longer character.
void CheckDisplayable(std::string_view text) {
    FUZZ_CHECK(fuzz::IsValidUtf8(text));
    for (const char c : text)
        FUZZ_CHECK(!IsControl(c));
}

// The test for empty comes first because front and back need at least one character.
void CheckTrimmed(std::string_view text) {
    FUZZ_CHECK(text.empty() || (!IsBlank(text.front()) && !IsBlank(text.back())));
}

// The topic numbers of the file in order, first comers only, read by the
// rule for a topic line: "@topic", blanks, 1 to INT_MAX in digits, then the
// end of the line or a blank.
std::vector<int> TopicNumbers(std::string_view text) {
    // A byte order mark would otherwise keep a topic line at the very start from being recognised.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<int> numbers;
    std::set<int> seen;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // The last line may lack an LF; npos + 1 would wrap to 0, remove nothing and loop forever.
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        // Only one CR belongs to the line end. In "@topic 5" followed by CR CR LF, the CR left
        // after the digit is no blank, so the line is not a topic.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (!line.starts_with("@topic"))
            continue;
        line.remove_prefix(6);
        // Turns down "@topic" alone as well as "@topics" and "@topic7".
        if (line.empty() || !IsBlank(line.front()))
            continue;
        while (!line.empty() && IsBlank(line.front()))
            line.remove_prefix(1);
        std::size_t digits = 0;
        while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
            ++digits;
        // "@topic 12 a" passes with 12, "@topic 12a" does not.
        if (digits == 0 || (digits < line.size() && !IsBlank(line[digits])))
            continue;
        long long number = 0;
        bool tooLarge = false;
        // Stops at the first digit that takes the value past INT_MAX, so however many digits
        // follow, the long long cannot overflow. Leading zeros do no harm: "007" is 7.
        for (std::size_t i = 0; i < digits && !tooLarge; ++i) {
            number = number * 10 + (line[i] - '0');
            tooLarge = number > INT_MAX;
        }
        if (tooLarge || number == 0)
            continue;
        // The set spots repeats while the vector keeps file order: 3, 1, 3 gives 3, 1.
        if (seen.insert(static_cast<int>(number)).second)
            numbers.push_back(static_cast<int>(number));
    }
    return numbers;
}

void CheckTopicText(const help::HelpTopic& topic) {
    const std::string text = help::HelpTopicText(topic);
    FUZZ_CHECK(fuzz::IsValidUtf8(text));
    std::vector<std::string> parts;
    if (!topic.title.empty())
        parts.push_back(topic.title);
    parts.insert(parts.end(), topic.paragraphs.begin(), topic.paragraphs.end());
    std::string expected;
    // The separator goes only between parts, so a topic without a title starts directly with its
    // first paragraph, and one with neither gives an empty text.
    for (std::size_t i = 0; i < parts.size(); ++i)
        expected.append(i > 0 ? "\r\n\r\n" : "").append(parts[i]);
    FUZZ_CHECK(text == expected);
}

void CheckDisplayableConversion(std::string_view text) {
    const std::string shown = help::ToDisplayableUtf8(text);
    CheckDisplayable(shown);
    // The exact result is checked for valid input only; for malformed bytes the check above asks
    // just that the outcome be displayable.
    if (fuzz::IsValidUtf8(text)) {
        // Valid text loses only its control characters.
        std::string expected;
        for (const char c : text) {
            if (IsControl(c))
                expected += Replacement;
            else
                expected += c;
        }
        FUZZ_CHECK(shown == expected);
    }
}

void CheckFileName(std::string_view name) {
    const help::HelpFileName split = help::SplitHelpFileName(name);
    // The last mark splits the name: "a>b>c" is path "a>b" and window "c", while "a>" falls back
    // to the default window.
    const std::size_t mark = name.rfind('>');
    if (mark == std::string_view::npos) {
        FUZZ_CHECK(split.path == name && split.window == help::DefaultHelpWindow);
        return;
    }
    FUZZ_CHECK(split.path == name.substr(0, mark));
    const std::string_view window = name.substr(mark + 1);
    FUZZ_CHECK(split.window == (window.empty() ? help::DefaultHelpWindow : window));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // FuzzedDataProvider takes integers from the end of the data, so the text keeps its beginning
    // and a plain help file works as a seed.
    const int other = input.ConsumeIntegral<int>();
    const std::string text = input.ConsumeRemainingBytesAsString();

    CheckDisplayableConversion(text);
    CheckFileName(std::string_view(text).substr(0, text.find('\n')));

    const std::vector<help::HelpTopic> topics = help::ParseHelpFile(text);
    std::vector<int> numbers;
    for (const help::HelpTopic& topic : topics) {
        numbers.push_back(topic.number);
        CheckDisplayable(topic.title);
        CheckTrimmed(topic.title);
        for (const std::string& paragraph : topic.paragraphs) {
            FUZZ_CHECK(!paragraph.empty());
            CheckDisplayable(paragraph);
            CheckTrimmed(paragraph);
        }
        const std::optional<help::HelpTopic> found = help::FindHelpTopic(text, topic.number);
        // Compares the whole topic, not just its number, so a second topic with the same number
        // but other contents would fail here.
        FUZZ_CHECK(found && *found == topic);
        CheckTopicText(topic);
    }
    // Checks order and count too: a topic skipped, repeated or invented by the parser breaks the
    // equality.
    FUZZ_CHECK(numbers == TopicNumbers(text));

    // An arbitrary number, possibly zero or negative, must find nothing unless the file has it;
    // numbers it does have were looked up in the loop.
    const bool known = std::find(numbers.begin(), numbers.end(), other) != numbers.end();
    if (!known)
        FUZZ_CHECK(!help::FindHelpTopic(text, other));
    return 0;
}
