#include "platform/win32/ProfileEncoding.h"

#include "platform/ProfileText.h"
#include "platform/win32/WideText.h"

namespace platform::win32 {
namespace {

bool IsMarked(std::string_view bytes) {
    return bytes.starts_with(Utf8Mark);
}

bool IsUtf8(std::string_view text) {
    return WideFromUtf8(text).has_value();
}

} // namespace

std::string ProfileTextAsUtf8(std::string_view bytes) {
    if (IsMarked(bytes) || IsAscii(bytes))
        return std::string{bytes};
    return Utf8FromAnsi(bytes);
}

std::optional<std::string> ProfileBytesWithValue(std::string_view bytes, std::string_view section,
                                                 std::string_view key, std::string_view value) {
    // A name or value that is not UTF-8 would be read back as another one.
    if (!IsUtf8(section) || !IsUtf8(key) || !IsUtf8(value))
        return std::nullopt;
    if (IsMarked(bytes))
        return SetProfileValue(bytes, section, key, value);
    std::optional<std::string> text =
        SetProfileValue(ProfileTextAsUtf8(bytes), section, key, value);
    // Plain ASCII reads the same in every code page and in UTF-8 alike; any
    // other text is marked, or the next read would take it for ANSI.
    if (!text || IsAscii(*text))
        return text;
    return std::string{Utf8Mark} + *text;
}

} // namespace platform::win32
