#pragma once

#include <string_view>

namespace shopcode {

// The shopper code before it is filled in: 35 lines, each ending CR LF, with
// three "%s" placeholders (logo, home, title) on lines 5 to 7. The two styles
// differ only in the size of the category list on line 9.
extern const std::string_view ShopTemplateFull;
extern const std::string_view ShopTemplateCompact;

} // namespace shopcode
