// Profile text: reading never fails on any bytes, and a write changes exactly
// the line it names (or adds exactly the lines it needs, ending as the line
// before them does) and reads back. Lines end in CR LF, LF or a lone CR; a
// byte-order mark in front is kept and changes nothing else.

#include "FuzzCheck.h"
#include "platform/ProfileText.h"

#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

namespace {

// The blanks a reader trims from names and values.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// A UTF-8 byte-order mark at the very start, which is not part of any line.
constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

// Each line with its line end (CR LF, LF or a lone CR); only the last may
// lack one.
std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t brk = text.find_first_of("\r\n");
        std::size_t length = brk == std::string_view::npos ? text.size() : brk + 1;
        if (brk != std::string_view::npos && text[brk] == '\r' && length < text.size() &&
            text[length] == '\n')
            ++length;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

std::string_view TerminatorOf(std::string_view line) {
    if (line.ends_with("\r\n"))
        return "\r\n";
    if (line.ends_with('\n'))
        return "\n";
    if (line.ends_with('\r'))
        return "\r";
    return "";
}

bool IsBlankLine(std::string_view line) {
    for (const char c : line) {
        if (c != '\n' && !IsBlank(c))
            return false;
    }
    return true;
}

bool IsSectionHeader(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && IsBlank(line[i]))
        ++i;
    return i < line.size() && line[i] == '[' && line.find(']', i) != std::string_view::npos;
}

// The first line's line end, or CR LF in a text without one.
std::string_view FirstLineEnd(const std::vector<std::string_view>& lines) {
    const std::string_view end = lines.empty() ? "" : TerminatorOf(lines.front());
    return end.empty() ? "\r\n" : end;
}

// A value is written as it is, or in a pair of double quotes that a reader
// removes.
bool IsWrittenValue(std::string_view written, std::string_view value) {
    return written == value || (written.size() == value.size() + 2 && written.front() == '"' &&
                                written.back() == '"' && written.substr(1, value.size()) == value);
}

bool IsNewKeyLine(std::string_view line, std::string_view key, std::string_view value,
                  std::string_view eol) {
    if (!line.starts_with(key) || line.size() < key.size() + 1 + eol.size() ||
        line[key.size()] != '=' || !line.ends_with(eol))
        return false;
    const std::size_t start = key.size() + 1;
    return IsWrittenValue(line.substr(start, line.size() - start - eol.size()), value);
}

// In place: the text up to and including the line's first "=" and its line end
// stay, and only the value between them is new.
void CheckReplacedLine(std::string_view before, std::string_view after, std::string_view value) {
    const std::string_view end = TerminatorOf(before);
    const std::string_view content = before.substr(0, before.size() - end.size());
    const std::size_t eq = content.find('=');
    FUZZ_CHECK(eq != std::string_view::npos);
    const std::string_view head = content.substr(0, eq + 1);
    FUZZ_CHECK(after.size() >= head.size() + end.size());
    FUZZ_CHECK(after.starts_with(head));
    FUZZ_CHECK(after.ends_with(end));
    FUZZ_CHECK(
        IsWrittenValue(after.substr(head.size(), after.size() - head.size() - end.size()), value));
}

void CheckWrite(std::string_view text, std::string_view section, std::string_view key,
                std::string_view value, const std::optional<std::string>& old,
                std::string_view written) {
    const std::vector<std::string_view> before = LinesOf(text);
    const std::vector<std::string_view> after = LinesOf(written);
    const std::string_view first = FirstLineEnd(before);

    if (old) {
        FUZZ_CHECK(after.size() == before.size());
        std::size_t changed = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (after[i] != before[i]) {
                ++changed;
                CheckReplacedLine(before[i], after[i], value);
            }
        }
        FUZZ_CHECK(changed <= 1);
        return;
    }

    FUZZ_CHECK(after.size() > before.size());
    const std::size_t added = after.size() - before.size();
    std::size_t same = 0;
    while (same < before.size() && after[same] == before[same])
        ++same;
    // A last line without its line end gets the first line's when something
    // follows it.
    const bool lastGotLineEnd = same + 1 == before.size() && TerminatorOf(before[same]).empty() &&
                                after[same] == std::string(before[same]).append(first);
    const std::size_t insertAt = lastGotLineEnd ? same + 1 : same;
    // New lines end as the line they follow does.
    const std::string_view eol =
        lastGotLineEnd || insertAt == 0 ? first : TerminatorOf(before[insertAt - 1]);

    if (added == 1) {
        // A key added at the end of its section: after its last line that is
        // not blank, with only blank lines between it and the next section.
        FUZZ_CHECK(insertAt > 0);
        FUZZ_CHECK(!IsBlankLine(after[insertAt - 1]));
        FUZZ_CHECK(IsNewKeyLine(after[insertAt], key, value, eol));
        for (std::size_t i = insertAt; i < before.size(); ++i)
            FUZZ_CHECK(after[i + 1] == before[i]);
        for (std::size_t i = insertAt; i < before.size() && !IsSectionHeader(before[i]); ++i)
            FUZZ_CHECK(IsBlankLine(before[i]));
        return;
    }

    // A new section at the end, after a blank line unless the text ends in one.
    FUZZ_CHECK(insertAt == before.size());
    const std::size_t separators = before.empty() || IsBlankLine(before.back()) ? 0 : 1;
    FUZZ_CHECK(added == 2 + separators);
    std::size_t n = insertAt;
    if (separators)
        FUZZ_CHECK(after[n++] == eol);
    FUZZ_CHECK(after[n++] == std::string("[").append(section).append("]").append(eol));
    FUZZ_CHECK(IsNewKeyLine(after[n], key, value, eol));
}

bool IsUsableName(std::string_view name) {
    return !name.empty() && !IsBlank(name.front()) && !IsBlank(name.back()) && !HasLineBreak(name);
}

void CheckCut(const std::string& value, std::size_t capacity) {
    const std::string cut = platform::CutToCapacity(value, capacity);
    const std::size_t room = capacity == 0 ? 0 : capacity - 1;
    FUZZ_CHECK(std::string_view(value).starts_with(cut));
    if (value.size() <= room) {
        FUZZ_CHECK(cut == value);
        return;
    }
    // At most the bytes of one character that does not fit whole are dropped.
    FUZZ_CHECK(cut.size() <= room);
    FUZZ_CHECK(cut.size() + 3 >= room);
    if (fuzz::IsValidUtf8(value)) {
        const auto isContinuation = [&](std::size_t i) {
            return (static_cast<unsigned char>(value[i]) & 0xC0) == 0x80;
        };
        FUZZ_CHECK(!isContinuation(cut.size()));
        for (std::size_t i = cut.size() + 1; i <= room; ++i)
            FUZZ_CHECK(isContinuation(i));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string section = input.ConsumeRandomLengthString(64);
    const std::string key = input.ConsumeRandomLengthString(64);
    const std::string value = input.ConsumeRandomLengthString(300);
    const auto capacity = input.ConsumeIntegralInRange<std::size_t>(0, 300);
    const std::string text = input.ConsumeRemainingBytesAsString();

    CheckCut(value, capacity);

    const std::optional<std::string> old = platform::FindProfileValue(text, section, key);
    if (old)
        FUZZ_CHECK(old->find_first_of("\r\n") == std::string::npos);

    const bool refused = !IsUsableName(section) || section.find(']') != std::string::npos ||
                         !IsUsableName(key) || key.find('=') != std::string::npos ||
                         key.front() == '[' || HasLineBreak(value);
    const std::optional<std::string> written = platform::SetProfileValue(text, section, key, value);
    FUZZ_CHECK(written.has_value() == !refused);

    // A byte-order mark in front changes nothing that is read, and a write
    // keeps it in front of what it would write without it.
    if (!std::string_view(text).starts_with(Utf8Mark)) {
        const std::string marked = std::string{Utf8Mark} + text;
        FUZZ_CHECK(platform::FindProfileValue(marked, section, key) == old);
        const std::optional<std::string> markedWritten =
            platform::SetProfileValue(marked, section, key, value);
        FUZZ_CHECK(markedWritten.has_value() == written.has_value());
        if (written)
            FUZZ_CHECK(*markedWritten == std::string{Utf8Mark} + *written);
    }
    if (!written)
        return 0;

    FUZZ_CHECK(platform::FindProfileValue(*written, section, key) == value);
    const std::size_t mark = std::string_view(text).starts_with(Utf8Mark) ? Utf8Mark.size() : 0;
    FUZZ_CHECK(written->compare(0, mark, text, 0, mark) == 0);
    CheckWrite(std::string_view(text).substr(mark), section, key, value, old,
               std::string_view(*written).substr(mark));
    // Writing what is already there changes nothing.
    FUZZ_CHECK(platform::SetProfileValue(*written, section, key, value) == written);
    return 0;
}
