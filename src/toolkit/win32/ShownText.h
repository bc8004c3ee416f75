#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit::win32 {

// A multi-line box's text exactly as it was given, and the form the system's
// box can show: it breaks lines only at CR LF and stops at a NUL, so a lone
// LF or CR is shown as CR LF and a NUL as a blank. A position in the box is
// mapped back to the bytes of the text, so that a selection gives the text's
// own bytes.
class ShownText {
public:
    ShownText() = default;
    explicit ShownText(std::string_view text);

    [[nodiscard]] const std::string& Text() const { return text_; }
    [[nodiscard]] const std::string& Shown() const { return shown_; }
    // The bytes of Text() between two positions of Shown(), clamped to it; a
    // position inside a line end that was widened counts as its start.
    [[nodiscard]] std::string Between(std::size_t from, std::size_t to) const;

private:
    std::string text_;
    std::string shown_;
    // For each byte of shown_, where it comes from in text_; one more entry
    // for the end.
    std::vector<std::size_t> origins_;
};

} // namespace toolkit::win32
