#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text of a profile (INI) file, read and edited by the conventions of the
// Windows profile functions, so that files written on either system mean the
// same. Only the lines a write names ever change. A line ends in CR LF, LF or
// a lone CR; a UTF-8 byte-order mark at the start is not part of the first
// line.
namespace platform {

// The value of key in the first section named section (names compare without
// regard to ASCII case and surrounding blanks), with surrounding blanks and one
// pair of enclosing quotes removed; nothing when the section or key is missing.
[[nodiscard]] std::optional<std::string>
FindProfileValue(std::string_view text, std::string_view section, std::string_view key);

// The text with key set to value: replaced in place when present, else added
// at the end of the section, else a new section at the end. Every other byte
// stays. Nothing when a name or the value could forge or hide a line
// (CanWriteProfileValue).
[[nodiscard]] std::optional<std::string> SetProfileValue(std::string_view text,
                                                         std::string_view section,
                                                         std::string_view key,
                                                         std::string_view value);

// Whether a write of value to key in section keeps the file's lines what they
// were: false for line breaks anywhere, "=" in a key or a key that starts
// with "[", "]" in a section, and empty or blank-edged names.
[[nodiscard]] bool CanWriteProfileValue(std::string_view section, std::string_view key,
                                        std::string_view value);

// Cuts value to what a buffer of capacity bytes, its terminating zero
// included, holds; a character cut in two is dropped whole.
[[nodiscard]] std::string CutToCapacity(std::string value, std::size_t capacity);

} // namespace platform
