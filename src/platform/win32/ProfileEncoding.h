#pragma once

#include <optional>
#include <string>
#include <string_view>

// How a settings file's bytes are text on Windows. A file that starts with
// the UTF-8 byte-order mark is UTF-8; any other is in the ANSI code page, as
// the earlier releases, the system's own profile functions and other
// programs wrote it. What Pricory writes reads back exactly: a file that is
// all ASCII stays plain, one that comes to hold anything else is UTF-8 with
// the mark.
namespace platform::win32 {

inline constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

// The file's text as UTF-8, the mark kept where it was (the profile rules
// read past it).
[[nodiscard]] std::string ProfileTextAsUtf8(std::string_view bytes);

// The file's bytes with key set to value in section, every other byte
// meaning what it meant. Nothing when a name or the value is not UTF-8 or
// would forge or hide a line.
[[nodiscard]] std::optional<std::string> ProfileBytesWithValue(std::string_view bytes,
                                                               std::string_view section,
                                                               std::string_view key,
                                                               std::string_view value);

} // namespace platform::win32
