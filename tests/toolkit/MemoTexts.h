#pragma once

#include <string>
#include <vector>

// The texts the multi-line box is checked with: those every backend keeps
// alike, and those only one backend's box is given (its tests define
// BackendMemoTexts()).
namespace toolkittest {

struct MemoText {
    const char* what;
    std::string text;
    std::string shown; // as the box shows it, its lines joined by "\n"
};

inline std::vector<MemoText> CommonMemoTexts() {
    return {
        {"CR LF line ends", "<form>\r\n  <input>\r\n</form>\r\n", "<form>\n  <input>\n</form>\n"},
        {"LF line ends", "one\ntwo\n", "one\ntwo\n"},
        {"a lone CR", "one\rtwo", "one\ntwo"},
        {"mixed, blank lines", "a\r\n\r\nb\n\nc\r\n", "a\n\nb\n\nc\n"},
        {"no line end", "just one line", "just one line"},
        {"empty", "", ""},
    };
}

// The characters only this backend's box keeps: UTF-8 beyond ASCII for
// Qt, the code page's bytes and a NUL for Win32.
std::vector<MemoText> BackendMemoTexts();

inline std::vector<MemoText> AllMemoTexts() {
    std::vector<MemoText> all = CommonMemoTexts();
    for (MemoText& t : BackendMemoTexts())
        all.push_back(std::move(t));
    return all;
}

} // namespace toolkittest
