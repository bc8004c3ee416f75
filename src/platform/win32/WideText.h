#pragma once

#include <optional>
#include <string>
#include <string_view>

// The UTF-16 of the system's wide functions and the UTF-8 every text is
// inside, converted where the two meet. Both ways refuse what the other
// form cannot carry, rather than make another name of it: a file opened by
// a name that was never given would be the wrong file.
namespace platform::win32 {

// The UTF-16 of a UTF-8 text; nothing when the text is not UTF-8 (a stray
// or cut byte, an overlong form, an encoded surrogate) or holds a zero byte,
// which would end the name the system is handed.
[[nodiscard]] std::optional<std::wstring> WideFromUtf8(std::string_view text);

// The UTF-8 of a UTF-16 text; nothing when it holds a surrogate without its
// pair, which no UTF-8 can write.
[[nodiscard]] std::optional<std::string> Utf8FromWide(std::wstring_view text);

// Text in the ANSI code page (the earlier releases' settings, other
// programs' files) as UTF-8.
[[nodiscard]] std::string Utf8FromAnsi(std::string_view text);

// Whether every byte of text is ASCII.
[[nodiscard]] bool IsAscii(std::string_view text);

} // namespace platform::win32
