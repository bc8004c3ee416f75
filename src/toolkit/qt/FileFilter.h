#pragma once

#include <QStringList>
#include <string_view>

namespace toolkit::qt {

// The chooser's list of file types for a filter text in the Windows form,
// pairs of a label and a pattern separated by "|" ("Programs|*.exe|All|*.*";
// a text without a bar is one label with no pattern). Each entry keeps its
// label and matches every file: a pattern there names Windows extensions,
// and the files it means (programs, above all) carry no extension here, so
// honouring it would list nothing the user is looking for.
[[nodiscard]] QStringList ChooserNameFilters(std::string_view filter);

} // namespace toolkit::qt
