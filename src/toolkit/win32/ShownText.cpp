#include "toolkit/win32/ShownText.h"

#include <algorithm>

namespace toolkit::win32 {

ShownText::ShownText(std::string_view text) : text_(text) {
    shown_.reserve(text.size());
    origins_.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            shown_ += "\r\n";
            origins_.push_back(i);
            origins_.push_back(i + 1);
            ++i;
        } else if (c == '\r' || c == '\n') {
            shown_ += "\r\n";
            origins_.push_back(i);
            origins_.push_back(i);
        } else {
            shown_ += c == '\0' ? ' ' : c;
            origins_.push_back(i);
        }
    }
    origins_.push_back(text.size());
}

std::string ShownText::Between(std::size_t from, std::size_t to) const {
    const std::size_t last = shown_.size();
    from = std::min(from, last);
    to = std::min(to, last);
    if (to < from)
        std::swap(from, to);
    // The end of a selection that stops inside a widened line end takes the
    // whole line end: it was selected on the screen.
    std::size_t end = origins_[to];
    if (to > from && to < last && origins_[to] == origins_[to - 1])
        end = origins_[to] + 1;
    return text_.substr(origins_[from], end - origins_[from]);
}

} // namespace toolkit::win32
