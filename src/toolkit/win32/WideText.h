#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// UTF-8 and the UTF-16 of the system's wide functions, converted by the text
// library rather than by the system so that each position in a window's text
// maps back to the bytes it came from.
namespace toolkit::win32 {

// The UTF-16 of a UTF-8 text, as text::Utf16FromUtf8 makes it: what is not
// UTF-8 (a stray or cut byte, an overlong form, a surrogate, a value past
// U+10FFFF) becomes U+FFFD, one for each maximal ill-formed part.
// unitStarts, where given, gets for each unit the offset of the byte its
// character starts at, and one more entry: the text's size.
[[nodiscard]] std::wstring WideFromUtf8(std::string_view text,
                                        std::vector<std::size_t>* unitStarts = nullptr);
// The UTF-8 of a UTF-16 text; a surrogate without its pair becomes U+FFFD.
[[nodiscard]] std::string Utf8FromWide(std::wstring_view text);

// The other form of text, converted by the system: UTF-16 from the ANSI code
// page, or the ANSI code page from UTF-16 (where a character has no place
// in it, the system's default character: that form is for programs that
// cannot read more).
[[nodiscard]] std::wstring WideFromAnsi(std::string_view text);
[[nodiscard]] std::string AnsiFromWide(std::wstring_view wide);

} // namespace toolkit::win32
