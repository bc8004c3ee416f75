#include "platform/win32/WideText.h"

#include <limits>
#include <windows.h>

namespace platform::win32 {
namespace {

// Past int's range the functions take no length; no name comes near it.
bool FitsTheFunctions(std::size_t size) {
    return size <= static_cast<std::size_t>(std::numeric_limits<int>::max());
}

std::optional<std::wstring> WideFrom(UINT codePage, DWORD flags, std::string_view text) {
    if (text.empty())
        return std::wstring{};
    if (!FitsTheFunctions(text.size()))
        return std::nullopt;
    const int size = static_cast<int>(text.size());
    const int units = ::MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
    if (units <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    if (::MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), units) != units)
        return std::nullopt;
    return wide;
}

std::optional<std::string> Utf8From(std::wstring_view wide) {
    if (wide.empty())
        return std::string{};
    if (!FitsTheFunctions(wide.size()))
        return std::nullopt;
    const int size = static_cast<int>(wide.size());
    const int bytes = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size,
                                            nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return std::nullopt;
    std::string text(static_cast<std::size_t>(bytes), '\0');
    if (::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size, text.data(), bytes,
                              nullptr, nullptr) != bytes)
        return std::nullopt;
    return text;
}

} // namespace

std::optional<std::wstring> WideFromUtf8(std::string_view text) {
    if (text.find('\0') != std::string_view::npos)
        return std::nullopt;
    return WideFrom(CP_UTF8, MB_ERR_INVALID_CHARS, text);
}

std::optional<std::string> Utf8FromWide(std::wstring_view text) {
    return Utf8From(text);
}

std::string Utf8FromAnsi(std::string_view text) {
    // Every byte has a meaning in the single-byte code pages; in the others
    // a byte that starts no character is the system's default character,
    // as the system's own readers of the file would show it.
    const std::optional<std::wstring> wide = WideFrom(CP_ACP, 0, text);
    if (!wide)
        return {};
    const std::optional<std::string> utf8 = Utf8From(*wide);
    return utf8 ? *utf8 : std::string{};
}

bool IsAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace platform::win32
