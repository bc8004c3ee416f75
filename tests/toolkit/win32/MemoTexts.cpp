// The texts only the Win32 multi-line box is given: the code page's bytes, a NUL.
#include "toolkit/MemoTexts.h"

namespace toolkittest {

std::vector<MemoText> BackendMemoTexts() {
    return {{"bytes of the code page", "caf\xE9 \xA0\x80\x9F\r\nna\xEFve",
             "caf\xE9 \xA0\x80\x9F\nna\xEFve"},
            {"a NUL", std::string("a\0b", 3), "a b"}};
}

} // namespace toolkittest
