// The texts only Qt's multi-line box is given: UTF-8 beyond ASCII.
#include "toolkit/MemoTexts.h"

namespace toolkittest {

std::vector<MemoText> BackendMemoTexts() {
    return {{"non-ASCII and a non-breaking space",
             "d\xC3\xA9j\xC3\xA0 vu\xC2\xA0!\r\n\xF0\x9F\x98\x80",
             "d\xC3\xA9j\xC3\xA0 vu\xC2\xA0!\n\xF0\x9F\x98\x80"}};
}

} // namespace toolkittest
