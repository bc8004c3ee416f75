#pragma once

#include <string>
#include <string_view>

namespace toolkit::win32 {

// The system chooser's list of file types for a filter text of pairs of a
// label and a pattern separated by "|" ("Programs|*.exe|All|*.*"): the same
// pairs, each ended by a NUL, the list ended by a second NUL. A label without
// its pattern ("*.exe" alone) is itself the pattern, so such a list shows what
// its label names; and the list ends with all files, unless one of its
// entries shows them already, so that a program with another extension can
// still be picked.
[[nodiscard]] std::string ChooserFilter(std::string_view filter);

} // namespace toolkit::win32
