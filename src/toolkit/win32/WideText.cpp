#include "toolkit/win32/WideText.h"

#include "text/Text.h"

namespace toolkit::win32 {

// The system's wide characters are UTF-16 units of the same width as the text
// library's: the units are copied across as they are.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "the system's wide characters are UTF-16 units");

std::wstring WideFromUtf8(std::string_view text, std::vector<std::size_t>* unitStarts) {
    const std::u16string utf16 = text::Utf16FromUtf8(text, unitStarts);
    return {utf16.begin(), utf16.end()};
}

std::string Utf8FromWide(std::wstring_view text) {
    const std::u16string utf16(text.begin(), text.end());
    return text::Utf8FromUtf16(utf16, text::LoneSurrogate::Replace);
}

} // namespace toolkit::win32
