/*
 * Converts a memo's text between its own bytes and the UTF-16 units the widget counts in. The
 * constructor decodes the text once and records a byte offset for each unit; Between only looks
 * offsets up in that table. FromShown uses no table and rebuilds UTF-8 from the widget's
 * characters alone.
 */
#include "toolkit/qt/MemoText.h"

#include "text/Text.h"

#include <algorithm>

namespace toolkit::qt {

MemoText::MemoText(std::string_view text) : text_(text) {
    shown_.reserve(static_cast<qsizetype>(text.size()));
    starts_.reserve(text.size() + 1);
    std::size_t i = 0;
    while (i < text.size()) {
        starts_.push_back(i);
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                lineEnd_ = "\r\n";
                i += 2;
            } else {
                ++i;
            }
            shown_.append(QChar(u'\n'));
            continue;
        }
        const text::Utf8Char next = text::DecodeUtf8(text.substr(i));
        // One replacement for each stray byte, so every unit of the shown
        // text maps back to bytes of its own.
        if (!next.valid) {
            shown_.append(QChar(QChar::ReplacementCharacter));
            ++i;
            continue;
        }
        if (QChar::requiresSurrogates(next.codePoint)) {
            shown_.append(QChar(QChar::highSurrogate(next.codePoint)));
            // Both halves get the same offset, so a range ending between them leaves the character
            // out and one starting there takes it whole.
            starts_.push_back(i);
            shown_.append(QChar(QChar::lowSurrogate(next.codePoint)));
        } else {
            shown_.append(QChar(static_cast<char16_t>(next.codePoint)));
        }
        i += next.length;
    }
    starts_.push_back(text.size());
}

std::string MemoText::Between(int from, int to) const {
    const auto last = static_cast<int>(starts_.size()) - 1;
    from = std::clamp(from, 0, last);
    to = std::clamp(to, 0, last);
    if (to <= from)
        return {};
    // For "a\r\nb" the offsets are 0, 1, 3 and 4, so positions 1 to 2 give back both bytes of the
    // CR LF.
    const std::size_t begin = starts_[static_cast<std::size_t>(from)];
    return text_.substr(begin, starts_[static_cast<std::size_t>(to)] - begin);
}

std::string FromShown(const QString& shown, std::string_view lineEnd) {
    std::string result;
    qsizetype start = 0;
    // Goes one step past the last character so that the final line is written too, without a line
    // end.
    for (qsizetype i = 0; i <= shown.size(); ++i) {
        if (i == shown.size() || shown[i] == QChar::ParagraphSeparator || shown[i] == u'\n') {
            result += shown.mid(start, i - start).toStdString();
            if (i < shown.size())
                result += lineEnd;
            start = i + 1;
        }
    }
    return result;
}

} // namespace toolkit::qt
