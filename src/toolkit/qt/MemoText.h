#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit::qt {

// A memo's text exactly as it was given, and the form the widget shows. The
// widget knows only one line end, and it also rewrites some characters (and
// cannot hold bytes that are not UTF-8), so the text itself is kept here and
// a selection in the widget is mapped back to its bytes.
class MemoText {
public:
    MemoText() = default;
    explicit MemoText(std::string_view text);

    [[nodiscard]] const std::string& Text() const { return text_; }
    // Line ends (CR LF, LF or a lone CR) as one "\n" each.
    [[nodiscard]] const QString& Shown() const { return shown_; }
    // The bytes of Text() between two positions of Shown(), clamped to it.
    [[nodiscard]] std::string Between(int from, int to) const;
    // "\r\n" when the text uses CR LF, else "\n": what an edit of the text
    // is written back with.
    [[nodiscard]] std::string_view LineEnd() const { return lineEnd_; }

private:
    std::string text_;
    QString shown_;
    // For each UTF-16 unit of shown_, where it starts in text_; one more
    // entry for the end.
    std::vector<std::size_t> starts_;
    std::string_view lineEnd_ = "\n";
};

// Text taken from the widget (a selection or the whole document), with its
// paragraph separators written as lineEnd.
[[nodiscard]] std::string FromShown(const QString& shown, std::string_view lineEnd);

} // namespace toolkit::qt
