// clang-format off
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// clang-format on

#include "toolkit/win32/WideText.h"

#include "text/Text.h"

#include <climits>

namespace toolkit::win32 {

// The system's wide characters are UTF-16 units of the same width as the text
// library's: the units are copied across as they are.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "the system's wide characters are UTF-16 units");

// The units are copied by range, not up to a terminator: a NUL inside the text is kept, and the
// count of units still matches the offsets written to unitStarts.
std::wstring WideFromUtf8(std::string_view text, std::vector<std::size_t>* unitStarts) {
    const std::u16string utf16 = text::Utf16FromUtf8(text, unitStarts);
    return {utf16.begin(), utf16.end()};
}

std::string Utf8FromWide(std::wstring_view text) {
    const std::u16string utf16(text.begin(), text.end());
    return text::Utf8FromUtf16(utf16, text::LoneSurrogate::Replace);
}

std::wstring WideFromAnsi(std::string_view text) {
    // The system's function takes its length as an int and fails on a length of zero, so an empty
    // text and one too long for an int both give an empty result.
    if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX))
        return {};
    const int size = static_cast<int>(text.size());
    // Called without a buffer it only counts the units. As the length is given, no terminator is
    // counted or written and a NUL is converted like any other character; a failure counts as 0
    // and gives an empty text.
    const int units = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units > 0 ? units : 0), L'\0');
    if (units > 0)
        MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), units);
    return wide;
}

std::string AnsiFromWide(std::wstring_view wide) {
    if (wide.empty() || wide.size() > static_cast<std::size_t>(INT_MAX))
        return {};
    const int size = static_cast<int>(wide.size());
    // The same two passes as in WideFromAnsi: count, then fill.
    const int bytes =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_ACP, 0, wide.data(), size, ansi.data(), bytes, nullptr, nullptr);
    return ansi;
}

} // namespace toolkit::win32
