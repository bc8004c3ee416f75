/*
 * Compares and trims byte text and converts between UTF-8 and UTF-16 without calling the system.
 * Case folding changes ASCII letters alone, so the bytes of longer UTF-8 sequences pass untouched.
 * DecodeUtf8 judges one sequence and tells how far to step; Utf16FromUtf8 walks a whole text with
 * it and puts U+FFFD where it finds an invalid one. The way back joins surrogate pairs and lets
 * the caller choose what becomes of a lone surrogate.
 */
#include "text/Text.h"

#include <algorithm>

namespace text {
namespace {

char LowerAsciiChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

constexpr char32_t Replacement = 0xFFFD;

bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// c in one to four bytes; a surrogate, written alone, in its three.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 gives C3 A9: its top bits, 3, go into the lead and its low six, 0x29, into the
        // second byte.
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAsciiChar(x) == LowerAsciiChar(y);
           });
}

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           EqualsIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix);
}

std::string LowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), LowerAsciiChar);
    return text;
}

std::string_view Trim(std::string_view s, std::string_view blanks) {
    const std::size_t first = s.find_first_not_of(blanks);
    // Nothing but blanks, or nothing at all: the result is an empty view at the end of s, still
    // pointing into it.
    if (first == std::string_view::npos)
        return s.substr(s.size());
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// Text must not be empty. For an invalid sequence the length covers the bytes that fitted, at
// least one, so a caller's loop moves on: E2 82 41 gives length 2, and 41 is read afresh.
Utf8Char DecodeUtf8(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t value = 0;
    // The range allowed for the second byte: narrower after some leads, which
    // keeps out overlong forms, surrogates and values past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return {true, 1, lead};
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        // E0 9F BF would be U+07FF, which fits in two bytes.
        if (lead == 0xE0)
            low = 0xA0;
        // ED A0 80 would be the surrogate U+D800.
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        // F4 90 80 80 would be U+110000.
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        // A continuation byte without a lead, C0, C1, or F5 and above.
        return {false, 1, 0};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= text.size())
            return {false, i, 0};
        const auto b = static_cast<unsigned char>(text[i]);
        const bool fits = i == 1 ? b >= low && b <= high : IsContinuation(b);
        if (!fits)
            return {false, i, 0};
        value = (value << 6) | (b & 0x3F);
    }
    return {true, length, value};
}

// unitStarts, when given, gets the byte offset behind each UTF-16 unit and, last, the text's size.
// For "a" followed by U+1F600 it holds 0, 1, 1, 5: both halves of the pair point to the same first
// byte.
std::u16string Utf16FromUtf8(std::string_view text, std::vector<std::size_t>* unitStarts) {
    std::u16string utf16;
    utf16.reserve(text.size());
    if (unitStarts) {
        unitStarts->clear();
        unitStarts->reserve(text.size() + 1);
    }
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Char next = DecodeUtf8(text.substr(at));
        const char32_t c = next.valid ? next.codePoint : Replacement;
        std::size_t units = 1;
        if (c >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600; the upper ten bits give D83D, the lower ten DE00.
            utf16.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            utf16.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            units = 2;
        } else {
            utf16.push_back(static_cast<char16_t>(c));
        }
        if (unitStarts)
            unitStarts->insert(unitStarts->end(), units, at);
        at += next.length;
    }
    if (unitStarts)
        unitStarts->push_back(text.size());
    return utf16;
}

std::string Utf8FromUtf16(std::u16string_view text, LoneSurrogate lone) {
    std::string utf8;
    utf8.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if ((IsHighSurrogate(c) || IsLowSurrogate(c)) && lone == LoneSurrogate::Replace) {
            // Under any other choice the surrogate is written in three bytes, which DecodeUtf8
            // would refuse.
            c = Replacement;
        }
        AppendUtf8(utf8, c);
    }
    return utf8;
}

} // namespace text
