/*
 * Parses a plain-text help file into topics and looks up single ones. Lines cuts the text into
 * lines, ParseTopicStart recognises those that open a topic, and TopicBuilder joins the lines
 * after them into paragraphs, passing title and text through ToDisplayableUtf8. ParseHelpFile and
 * FindHelpTopic both run on these three pieces, and both let the first topic with a given number
 * win. The views used while parsing point into the caller's text, which must stay alive until the
 * call returns.
 */
#include "app/HelpFile.h"

#include "platform/Files.h"

#include <charconv>
#include <set>
#include <utility>

namespace app {
namespace {

constexpr std::string_view TopicKeyword = "@topic";
constexpr std::string_view Replacement = "\xEF\xBF\xBD"; // U+FFFD
constexpr std::string_view Bom = "\xEF\xBB\xBF";
constexpr std::string_view LineEnd = "\r\n";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Hands out the file's lines one by one, without their LF or CR LF.
class Lines {
public:
    explicit Lines(std::string_view text) : rest_(text) {
        // A byte order mark left in place would keep an @topic on the first line from being
        // recognised.
        if (rest_.starts_with(Bom))
            rest_.remove_prefix(Bom.size());
    }
    // The text "a\r\n\nb" yields "a", an empty line and "b"; the empty line is handed out too,
    // because it separates paragraphs.
    bool Next(std::string_view& line) {
        if (done_)
            return false;
        const auto end = rest_.find('\n');
        if (end == std::string_view::npos) {
            line = rest_;
            done_ = true;
            // A file ending in a line end has no line after it.
            if (line.empty())
                return false;
        } else {
            line = rest_.substr(0, end);
            rest_.remove_prefix(end + 1);
        }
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

// Reads "@topic 12 Setup" as number 12 with the title "Setup", and accepts an empty title.
// "@topics 12", "@topic 12a", "@topic 0" and an indented "@topic 12" give nothing, so callers
// treat them as ordinary text.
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
    // A number too large for int comes back as an error, not as a wrapped value.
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
    // Consecutive lines join with one blank. A blank line only closes the paragraph, so several in
    // a row add no empty paragraphs.
    void Add(std::string_view line) {
        line = TrimBlanks(line);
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
    [[nodiscard]] HelpTopic Take() { return std::move(topic_); }

private:
    HelpTopic topic_;
    bool inParagraph_ = false;
};

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at the start of s, or 0 with
// invalidLength set to the bytes of its maximal invalid part (at least 1).
std::size_t ValidSequenceLength(std::string_view s, std::size_t& invalidLength) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    std::size_t length = 0;
    unsigned char low = 0x80; // the range allowed for the second byte
    unsigned char high = 0xBF;
    if (b0 < 0x80) {
        return 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0)
            low = 0xA0; // overlong
        if (b0 == 0xED)
            high = 0x9F; // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0)
            low = 0x90; // overlong
        if (b0 == 0xF4)
            high = 0x8F; // beyond U+10FFFF
    } else {
        invalidLength = 1;
        return 0;
    }
    // E2 82 41 stops at i = 2, since 41 does not continue a sequence: the two bytes before it
    // count as invalid and 41 is examined afresh. A sequence cut off by the end of the text stops
    // likewise.
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
        const bool fits = i == 1 ? b >= low && b <= high : IsContinuation(b);
        if (i >= s.size() || !fits) {
            invalidLength = i;
            return 0;
        }
    }
    return length;
}

} // namespace

std::string ToDisplayableUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        std::size_t invalid = 0;
        const std::size_t valid = ValidSequenceLength(text, invalid);
        if (valid == 1) {
            const auto c = static_cast<unsigned char>(text[0]);
            // Control characters are valid UTF-8 but get the replacement too; only the tab stays.
            if ((c < 0x20 && c != '\t') || c == 0x7F)
                out += Replacement;
            else
                out += text[0];
        } else if (valid > 1) {
            out.append(text.substr(0, valid));
        } else {
            out += Replacement;
        }
        // One of the two lengths is at least 1 here, so the loop moves on and ends.
        text.remove_prefix(valid > 0 ? valid : invalid);
    }
    return out;
}

std::vector<HelpTopic> ParseHelpFile(std::string_view text) {
    std::vector<HelpTopic> topics;
    std::set<int> seen;
    std::optional<TopicBuilder> current; // nothing in the comment and in a duplicate
    const auto finish = [&] {
        if (current)
            topics.push_back(current->Take());
        current.reset();
    };
    Lines lines{text};
    std::string_view line;
    while (lines.Next(line)) {
        if (const auto start = ParseTopicStart(line)) {
            // The open topic is closed first, so that even a duplicate's start line ends it. The
            // duplicate then leaves current empty, and its lines are dropped.
            finish();
            if (seen.insert(start->number).second)
                current.emplace(start->number, start->title);
        } else if (current) {
            current->Add(line);
        }
    }
    // The last topic has no start line after it that would close it.
    finish();
    return topics;
}

// Builds just the wanted topic and stops reading at the next start line, even one that repeats the
// number.
std::optional<HelpTopic> FindHelpTopic(std::string_view text, int number) {
    std::optional<TopicBuilder> found;
    Lines lines{text};
    std::string_view line;
    while (lines.Next(line)) {
        const auto start = ParseTopicStart(line);
        if (found) {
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
        // With an empty title the first paragraph gets no line ends before it.
        if (!text.empty()) {
            text += LineEnd;
            text += LineEnd;
        }
        text += paragraph;
    }
    return text;
}

// Splits at the last '>': "a.hlp>main" gives "a.hlp" and "main", while "a.hlp" and "a.hlp>" both
// get the default window.
HelpFileName SplitHelpFileName(std::string_view name) {
    const auto mark = name.rfind('>');
    if (mark == std::string_view::npos)
        return {std::string{name}, std::string{DefaultHelpWindow}};
    const auto window = name.substr(mark + 1);
    return {std::string{name.substr(0, mark)},
            std::string{window.empty() ? DefaultHelpWindow : window}};
}

// The result tells which step failed; the topic is filled only with Found.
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

} // namespace app
