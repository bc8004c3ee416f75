#include "platform/SystemText.h"

#include "platform/CommandLine.h"
#include "text/Text.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <limits>
#include <windows.h>

namespace platform {

void WriteStandardOutputAsBytes() {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
}

std::string SystemTextToUtf8(std::string_view text) {
    // Past int's range the functions take no length; no path or address
    // comes near it.
    if (text.empty() || text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return std::string{text};
    const int size = static_cast<int>(text.size());
    const int wideLength = ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    if (wideLength <= 0)
        return std::string{text};
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), wideLength);
    const int utf8Length =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (utf8Length <= 0)
        return std::string{text};
    std::string utf8(static_cast<std::size_t>(utf8Length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, utf8.data(), utf8Length, nullptr,
                          nullptr);
    return utf8;
}

std::optional<std::string> Utf8ToSystemText(std::string_view text) {
    if (text.empty())
        return std::string{};
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    const int size = static_cast<int>(text.size());
    const int wideLength =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (wideLength <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(),
                          wideLength);
    // Where the code page is UTF-8 itself, the system takes no question of
    // lost characters.
    if (::GetACP() == CP_UTF8)
        return std::string{text};
    BOOL lost = FALSE;
    const int ansiLength = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(),
                                                 wideLength, nullptr, 0, nullptr, &lost);
    if (ansiLength <= 0 || lost)
        return std::nullopt;
    std::string ansi(static_cast<std::size_t>(ansiLength), '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, ansi.data(),
                          ansiLength, nullptr, &lost);
    return ansi;
}

namespace {

// UTF-16 as UTF-8, a lone surrogate in the three bytes of its generalized
// form. Done here: the system's conversion gives a lone surrogate as U+FFFD,
// which would make an argument that was never typed.
std::string GeneralizedUtf8(std::wstring_view wide) {
    static_assert(sizeof(wchar_t) == sizeof(char16_t), "the system's wide characters are UTF-16");
    const std::u16string utf16(wide.begin(), wide.end());
    return text::Utf8FromUtf16(utf16, text::LoneSurrogate::Generalize);
}

} // namespace

// argv is the C run-time's, made from the ANSI command line: a character
// outside the code page is a "?" there already.
std::vector<std::string> ProgramArguments(int, char**) {
    const wchar_t* line = ::GetCommandLineW();
    std::vector<std::string> words = SplitCommandLine(GeneralizedUtf8(line ? line : L""));
    if (!words.empty())
        words.erase(words.begin());
    return words;
}

bool AsksForHelp(std::string_view arg) {
    return arg == "/?";
}

} // namespace platform
