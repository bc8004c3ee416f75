#include "platform/ProfileText.h"

#include "text/Text.h"

#include <vector>

namespace platform {
namespace {

// What the Windows reader takes for blanks around names and values.
constexpr std::string_view Blanks = " \t\r\v\f";

bool IsBlank(char c) {
    return Blanks.find(c) != std::string_view::npos;
}

std::string_view TrimBlanks(std::string_view s) {
    return text::Trim(s, Blanks);
}

bool SameName(std::string_view a, std::string_view b) {
    return text::EqualsIgnoringAsciiCase(TrimBlanks(a), TrimBlanks(b));
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

bool IsEnclosedInQuotes(std::string_view s) {
    return s.size() >= 2 && IsQuote(s.front()) && s.back() == s.front();
}

// One line of the file: [begin, contentEnd) is its text without the line
// end, [begin, end) includes the line end.
struct Line {
    std::size_t begin;
    std::size_t contentEnd;
    std::size_t end;
};

// A UTF-8 byte-order mark, which some editors put at the start of a file: it
// is not part of the first line, and a write keeps it.
constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

// CR LF, LF and a lone CR each end a line, as the Windows reader takes them.
std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t pos = text.starts_with(Utf8Mark) ? Utf8Mark.size() : 0;
    while (pos < text.size()) {
        const std::size_t brk = text.find_first_of("\r\n", pos);
        if (brk == std::string_view::npos) {
            lines.push_back({pos, text.size(), text.size()});
            break;
        }
        std::size_t end = brk + 1;
        if (text[brk] == '\r' && end < text.size() && text[end] == '\n')
            ++end;
        lines.push_back({pos, brk, end});
        pos = end;
    }
    return lines;
}

std::string_view Content(std::string_view text, const Line& line) {
    return text.substr(line.begin, line.contentEnd - line.begin);
}

// The name of a section header line, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view content) {
    const std::string_view t = TrimBlanks(content);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    const std::size_t close = t.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return TrimBlanks(t.substr(1, close - 1));
}

// Where a key's value starts in a line (just past "="), when the line sets key.
std::optional<std::size_t> ValueOffset(std::string_view content, std::string_view key) {
    const std::size_t eq = content.find('=');
    if (eq == std::string_view::npos || !SameName(content.substr(0, eq), key))
        return std::nullopt;
    return eq + 1;
}

struct KeyLocation {
    std::size_t sectionLine; // index of the header
    std::size_t lastLine;    // last line of the section's own content (header if none)
    std::optional<std::size_t> keyLine;
    std::size_t valueOffset = 0;
};

std::optional<KeyLocation> Locate(std::string_view text, const std::vector<Line>& lines,
                                  std::string_view section, std::string_view key) {
    std::optional<KeyLocation> found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view content = Content(text, lines[i]);
        const auto name = SectionName(content);
        if (!found) {
            if (name && SameName(*name, section))
                found = KeyLocation{i, i, std::nullopt};
            continue;
        }
        // Only the first section of that name counts, as on Windows.
        if (name)
            break;
        if (!TrimBlanks(content).empty())
            found->lastLine = i;
        if (!found->keyLine) {
            if (const auto offset = ValueOffset(content, key)) {
                found->keyLine = i;
                found->valueOffset = *offset;
            }
        }
    }
    return found;
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

bool IsUsableName(std::string_view name) {
    return !name.empty() && TrimBlanks(name) == name && !HasLineBreak(name);
}

// Written so that reading gives back exactly value: a reader trims blanks and
// drops one pair of enclosing quotes, so such values get a pair of their own.
std::string EncodeValue(std::string_view value) {
    const bool needsQuotes = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) ||
                                                IsEnclosedInQuotes(value));
    if (!needsQuotes)
        return std::string{value};
    std::string out;
    out.reserve(value.size() + 2);
    out += '"';
    out += value;
    out += '"';
    return out;
}

std::string_view LineEnd(std::string_view text, const Line& line) {
    return text.substr(line.contentEnd, line.end - line.contentEnd);
}

// A new line takes the line end of the line it follows, so a file keeps its
// own; in a file of mixed line ends that also never puts a lone CR before an
// LF, which would join them into one line end and swallow a line. After a
// last line that has none: the file's first line end, or CR LF as on Windows.
std::string_view LineEndAfter(std::string_view text, const std::vector<Line>& lines,
                              const Line& line) {
    if (line.end > line.contentEnd)
        return LineEnd(text, line);
    if (!lines.empty() && lines.front().end > lines.front().contentEnd)
        return LineEnd(text, lines.front());
    return "\r\n";
}

} // namespace

std::optional<std::string> FindProfileValue(std::string_view text, std::string_view section,
                                            std::string_view key) {
    const std::vector<Line> lines = SplitLines(text);
    const auto where = Locate(text, lines, section, key);
    if (!where || !where->keyLine)
        return std::nullopt;
    const std::string_view content = Content(text, lines[*where->keyLine]);
    std::string_view value = TrimBlanks(content.substr(where->valueOffset));
    if (IsEnclosedInQuotes(value))
        value = value.substr(1, value.size() - 2);
    return std::string{value};
}

bool CanWriteProfileValue(std::string_view section, std::string_view key, std::string_view value) {
    return IsUsableName(section) && section.find(']') == std::string_view::npos &&
           IsUsableName(key) && key.find('=') == std::string_view::npos && key.front() != '[' &&
           !HasLineBreak(value);
}

std::optional<std::string> SetProfileValue(std::string_view text, std::string_view section,
                                           std::string_view key, std::string_view value) {
    if (!CanWriteProfileValue(section, key, value))
        return std::nullopt;

    const std::string encoded = EncodeValue(value);
    const std::vector<Line> lines = SplitLines(text);
    const auto where = Locate(text, lines, section, key);
    std::string out;
    out.reserve(text.size() + section.size() + key.size() + encoded.size() + 8);

    if (where && where->keyLine) {
        const Line& line = lines[*where->keyLine];
        const std::size_t valueStart = line.begin + where->valueOffset;
        out.append(text.substr(0, valueStart));
        out.append(encoded);
        out.append(text.substr(line.contentEnd));
        return out;
    }

    if (where) {
        const Line& last = lines[where->lastLine];
        const std::string_view eol = LineEndAfter(text, lines, last);
        out.append(text.substr(0, last.end));
        if (last.end == last.contentEnd)
            out.append(eol);
        out.append(key).append("=").append(encoded).append(eol);
        out.append(text.substr(last.end));
        return out;
    }

    out.append(text);
    std::string_view eol = "\r\n";
    if (!lines.empty()) {
        const Line& last = lines.back();
        eol = LineEndAfter(text, lines, last);
        if (last.end == last.contentEnd)
            out.append(eol);
        if (!TrimBlanks(Content(text, last)).empty())
            out.append(eol);
    }
    out.append("[").append(section).append("]").append(eol);
    out.append(key).append("=").append(encoded).append(eol);
    return out;
}

std::string CutToCapacity(std::string value, std::size_t capacity) {
    const std::size_t room = capacity == 0 ? 0 : capacity - 1;
    if (value.size() <= room)
        return value;
    std::size_t cut = room;
    // A value cut inside a UTF-8 character would end in a broken byte
    // sequence; the character that does not fit whole is dropped instead.
    std::size_t start = cut;
    while (start > 0 && (static_cast<unsigned char>(value[start]) & 0xC0) == 0x80 &&
           room - start < 3)
        --start;
    if (start < cut && (static_cast<unsigned char>(value[start]) & 0xC0) == 0xC0)
        cut = start;
    value.resize(cut);
    return value;
}

} // namespace platform
