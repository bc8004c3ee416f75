#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Small text jobs that both systems and several layers need, done one way:
// names compared as Windows compares them, blanks trimmed, UTF-8 taken apart
// and turned into UTF-16 and back.
// Plain standard C++, so any layer may use it.
namespace text {

// Whether a and b are equal when the letters A to Z count as a to z; every
// other byte must be equal as it is.
[[nodiscard]] bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);
[[nodiscard]] bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix);
[[nodiscard]] bool EndsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix);

// text with A to Z made a to z; every other byte stays.
[[nodiscard]] std::string LowerAscii(std::string text);

// s without the bytes of blanks at either end.
[[nodiscard]] std::string_view Trim(std::string_view s, std::string_view blanks = " \t");

// One character taken from the front of a UTF-8 text.
struct Utf8Char {
    // Well-formed: the shortest form of a code point up to U+10FFFF that is
    // no surrogate.
    bool valid = false;
    // The bytes of the character; when not valid, the bytes of the maximal
    // ill-formed part (at least 1), which a replacement character stands for
    // by the Unicode recommendation.
    std::size_t length = 0;
    char32_t codePoint = 0; // when valid
};

// The character at the start of text, which must not be empty.
[[nodiscard]] Utf8Char DecodeUtf8(std::string_view text);

// The UTF-16 of a UTF-8 text: each ill-formed part that DecodeUtf8 finds
// becomes one U+FFFD. unitStarts, where given, gets for each unit the offset
// of the byte its character (or ill-formed part) starts at, and one more
// entry: the text's size. So a position in the UTF-16 maps back to the bytes.
[[nodiscard]] std::u16string Utf16FromUtf8(std::string_view text,
                                           std::vector<std::size_t>* unitStarts = nullptr);

// What becomes of a surrogate without its pair, which no UTF-8 can write.
enum class LoneSurrogate {
    Replace,    // U+FFFD, for a text to be shown
    Generalize, // the three bytes of its generalized form, which no UTF-8
                // reader takes: for a caller that must refuse it rather than
                // read a character that was never there
};

// The UTF-8 of a UTF-16 text.
[[nodiscard]] std::string Utf8FromUtf16(std::u16string_view text,
                                        LoneSurrogate lone = LoneSurrogate::Replace);

} // namespace text
