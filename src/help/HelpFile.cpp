/*
 * Reads help text into topics and turns a topic back into the text a window shows. Lines cuts the
 * text up, ParseTopicStart tells which lines begin a topic, and TopicBuilder joins the others into
 * paragraphs. ParseHelpFile and FindHelpTopic both work through these three, so a change to a rule
 * there reaches both. Lines and TopicStart hold views into the caller's text, which must stay
 * alive while they are in use.
 */
#include "help/HelpFile.h"

#include "platform/Files.h"
#include "text/Text.h"

#include <charconv>
#include <set>
#include <utility>

namespace help {
namespace {

constexpr std::string_view TopicKeyword = "@topic";
constexpr std::string_view Replacement = "\xEF\xBF\xBD"; // U+FFFD
constexpr std::string_view Bom = "\xEF\xBB\xBF";
constexpr std::string_view LineEnd = "\r\n";

constexpr std::string_view Blanks = " \t";

bool IsBlank(char c) {
    return Blanks.find(c) != std::string_view::npos;
}

std::string_view TrimBlanks(std::string_view s) {
    return text::Trim(s, Blanks);
}

// Hands out the file's lines one by one, without their LF or CR LF.
class Lines {
public:
    explicit Lines(std::string_view text) : rest_(text) {
        // Left in place, the mark would push an "@topic" on the first line out of column 1.
        if (rest_.starts_with(Bom))
            rest_.remove_prefix(Bom.size());
    }
    bool Next(std::string_view& line) {
        if (done_)
            return false;
        const auto end = rest_.find('\n');
        if (end == std::string_view::npos) {
            // The last line is handed out even without a line end: "a\nb" gives "a" and "b".
            line = rest_;
            done_ = true;
            // A file ending in a line end has no line after it.
            if (line.empty())
                return false;
        } else {
            line = rest_.substr(0, end);
            rest_.remove_prefix(end + 1);
        }
        // Only one CR is cut; a further one stays in the line and is shown as U+FFFD.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        return true;
    }

private:
    std::string_view rest_;
    bool done_ = false;
};

struct TopicStart {
    int number;
    std::string_view title;
};

// For "@topic 12  Prices" the keyword is cut off, the rest trimmed to "12  Prices", two digits are
// counted, and the result is 12 with the title "Prices".
std::optional<TopicStart> ParseTopicStart(std::string_view line) {
    if (!line.starts_with(TopicKeyword))
        return std::nullopt;
    line.remove_prefix(TopicKeyword.size());
    if (line.empty() || !IsBlank(line.front()))
        return std::nullopt;
    line = TrimBlanks(line);
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
        ++digits;
    if (digits == 0 || (digits < line.size() && !IsBlank(line[digits])))
        return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + digits, number);
    // A number too large for int is reported as an error, which makes the line plain text. As only
    // digits get this far, the second test catches zero; "007" passes as 7.
    if (error != std::errc{} || number <= 0)
        return std::nullopt;
    return TopicStart{number, TrimBlanks(line.substr(digits))};
}

// Gathers a topic's lines into paragraphs.
class TopicBuilder {
public:
    TopicBuilder(int number, std::string_view title) {
        topic_.number = number;
        topic_.title = ToDisplayableUtf8(title);
    }
    void Add(std::string_view line) {
        line = TrimBlanks(line);
        // A blank line only closes the paragraph, and the next line with text opens a new one, so
        // several blank lines in a row leave no empty paragraph.
        if (line.empty()) {
            inParagraph_ = false;
            return;
        }
        if (inParagraph_) {
            topic_.paragraphs.back() += ' ';
        } else {
            topic_.paragraphs.emplace_back();
            inParagraph_ = true;
        }
        topic_.paragraphs.back() += ToDisplayableUtf8(line);
    }
    // Moves the topic out, so the builder must be given a new value before it gathers again.
    [[nodiscard]] HelpTopic Take() { return std::move(topic_); }

private:
    HelpTopic topic_;
    bool inParagraph_ = false;
};

} // namespace

std::string ToDisplayableUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const text::Utf8Char next = text::DecodeUtf8(text);
        const bool control = next.valid && ((next.codePoint < 0x20 && next.codePoint != '\t') ||
                                            next.codePoint == 0x7F);
        if (!next.valid || control)
            out += Replacement;
        else
            out.append(text.substr(0, next.length));
        // An invalid sequence must have a length of at least 1 too, or this loop would not end.
        text.remove_prefix(next.length);
    }
    return out;
}

std::vector<HelpTopic> ParseHelpFile(std::string_view text) {
    std::vector<HelpTopic> topics;
    std::set<int> seen;
    // Closed in the comment before the first topic and in a duplicate. A flag
    // beside a builder, not an optional one: GCC 12 warns falsely that the
    // optional's vector may be destroyed uninitialised.
    TopicBuilder current{0, {}};
    bool open = false;
    const auto finish = [&] {
        if (open)
            topics.push_back(current.Take());
        open = false;
    };
    Lines lines{text};
    std::string_view line;
    while (lines.Next(line)) {
        if (const auto start = ParseTopicStart(line)) {
            finish();
            // For a number already seen, open stays false after finish, so the lines that follow
            // are dropped until the next topic start.
            if (seen.insert(start->number).second) {
                current = TopicBuilder{start->number, start->title};
                open = true;
            }
        } else if (open) {
            current.Add(line);
        }
    }
    // The last topic has no start line after it to close it.
    finish();
    return topics;
}

std::optional<HelpTopic> FindHelpTopic(std::string_view text, int number) {
    std::optional<TopicBuilder> found;
    Lines lines{text};
    std::string_view line;
    while (lines.Next(line)) {
        const auto start = ParseTopicStart(line);
        if (found) {
            // The next topic start ends the search, whatever its number, so the first match wins
            // and the rest of the text is not read.
            if (start)
                break;
            found->Add(line);
        } else if (start && start->number == number) {
            found.emplace(start->number, start->title);
        }
    }
    if (!found)
        return std::nullopt;
    return found->Take();
}

std::string HelpTopicText(const HelpTopic& topic) {
    std::string text = topic.title;
    for (const auto& paragraph : topic.paragraphs) {
        // A topic without a title starts straight with its first paragraph, not with blank lines.
        if (!text.empty()) {
            text += LineEnd;
            text += LineEnd;
        }
        text += paragraph;
    }
    return text;
}

// "shop.txt>side" gives the path shop.txt and the window side; "shop.txt>" gives the window main.
HelpFileName SplitHelpFileName(std::string_view name) {
    const auto mark = name.rfind('>');
    if (mark == std::string_view::npos)
        return {std::string{name}, std::string{DefaultHelpWindow}};
    const auto window = name.substr(mark + 1);
    return {std::string{name.substr(0, mark)},
            std::string{window.empty() ? DefaultHelpWindow : window}};
}

// The checks run in order, so each result also says that the earlier steps succeeded: TopicMissing
// means the file was named and read.
HelpLookup LookUpHelpTopic(const std::string& path, int number) {
    if (path.empty())
        return {HelpLookup::Result::NoFileNamed, {}};
    const auto text = platform::ReadWholeFile(path);
    if (!text)
        return {HelpLookup::Result::FileUnreadable, {}};
    auto topic = FindHelpTopic(*text, number);
    if (!topic)
        return {HelpLookup::Result::TopicMissing, {}};
    return {HelpLookup::Result::Found, std::move(*topic)};
}

} // namespace help
