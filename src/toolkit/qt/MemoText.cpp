#include "toolkit/qt/MemoText.h"

#include <algorithm>

namespace toolkit::qt {
namespace {

// Length of the well-formed UTF-8 sequence at text[i], or 0 when there is
// none (a stray byte, an overlong form, a surrogate or a value past U+10FFFF).
std::size_t SequenceAt(std::string_view text, std::size_t i, char32_t& codePoint) {
    const auto byte = [&](std::size_t k) {
        return static_cast<unsigned char>(text[k]);
    };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    codePoint = value;
    return length;
}

} // namespace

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
        char32_t codePoint = 0;
        const std::size_t length = SequenceAt(text, i, codePoint);
        if (length == 0) {
            shown_.append(QChar(QChar::ReplacementCharacter));
            ++i;
            continue;
        }
        if (QChar::requiresSurrogates(codePoint)) {
            shown_.append(QChar(QChar::highSurrogate(codePoint)));
            starts_.push_back(i);
            shown_.append(QChar(QChar::lowSurrogate(codePoint)));
        } else {
            shown_.append(QChar(static_cast<char16_t>(codePoint)));
        }
        i += length;
    }
    starts_.push_back(text.size());
}

std::string MemoText::Between(int from, int to) const {
    const auto last = static_cast<int>(starts_.size()) - 1;
    from = std::clamp(from, 0, last);
    to = std::clamp(to, 0, last);
    if (to <= from)
        return {};
    const std::size_t begin = starts_[static_cast<std::size_t>(from)];
    return text_.substr(begin, starts_[static_cast<std::size_t>(to)] - begin);
}

std::string FromShown(const QString& shown, std::string_view lineEnd) {
    std::string result;
    qsizetype start = 0;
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
