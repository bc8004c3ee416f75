#pragma once

#include <QString>
#include <string>
#include <string_view>

// The neutral layer's texts are UTF-8 bytes; Qt's are UTF-16. Every crossing
// goes through these two, so a text cannot be converted two ways.
namespace toolkit::qt {

[[nodiscard]] inline QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

[[nodiscard]] inline std::string ToUtf8(const QString& text) {
    return text.toStdString();
}

} // namespace toolkit::qt
