#include "toolkit/qt/FileFilter.h"

#include "toolkit/qt/QtText.h"

#include <QString>

namespace toolkit::qt {

QStringList ChooserNameFilters(std::string_view filter) {
    QStringList entries;
    if (filter.empty())
        return entries;
    const QStringList parts = FromUtf8(filter).split(u'|');
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        // An empty label at the very end is what a trailing bar leaves.
        if (i == parts.size() - 1 && i > 0 && parts[i].isEmpty())
            break;
        // The pattern in parentheses is what the chooser matches; the label
        // before it is what it shows (details hidden).
        entries.append(parts[i] + QStringLiteral(" (*)"));
    }
    return entries;
}

} // namespace toolkit::qt
