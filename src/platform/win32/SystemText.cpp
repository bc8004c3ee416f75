#include "platform/SystemText.h"

#include "platform/CommandLine.h"
#include "platform/win32/WideText.h"
#include "text/Text.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <iostream>
#include <streambuf>
#include <windows.h>

namespace platform {

void WriteStandardOutputAsBytes() {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
}

namespace {

// Collects a message and writes it whole at each line end and flush: a
// console is written UTF-16, so a character must never be cut between two
// writes.
class StandardErrorBuffer final : public std::streambuf {
public:
    StandardErrorBuffer() : handle_(::GetStdHandle(STD_ERROR_HANDLE)) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        pending_ += traits_type::to_char_type(c);
        if (c == '\n' && sync() != 0)
            return traits_type::eof();
        return c;
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        for (std::streamsize i = 0; i < count; ++i)
            if (traits_type::eq_int_type(overflow(traits_type::to_int_type(text[i])),
                                         traits_type::eof()))
                return i;
        return count;
    }
    int sync() override {
        if (pending_.empty())
            return 0;
        // Line ends as the run-time's text mode wrote them, CR LF.
        std::string text;
        text.reserve(pending_.size() + 8);
        for (const char c : pending_) {
            if (c == '\n')
                text += '\r';
            text += c;
        }
        const bool written = Write(text);
        pending_.clear();
        return written ? 0 : -1;
    }

private:
    bool Write(const std::string& text) const {
        if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE)
            return false;
        DWORD mode = 0;
        if (::GetConsoleMode(handle_, &mode)) {
            // Shown, not read back: a byte that is not UTF-8 is shown as the
            // replacement character.
            const std::u16string wide = text::Utf16FromUtf8(text);
            for (std::size_t done = 0; done < wide.size();) {
                const DWORD chunk =
                    static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
                DWORD got = 0;
                if (!::WriteConsoleW(handle_, wide.data() + done, chunk, &got, nullptr) || got == 0)
                    return false;
                done += got;
            }
            return true;
        }
        for (std::size_t done = 0; done < text.size();) {
            const DWORD chunk =
                static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 65536));
            DWORD got = 0;
            if (!::WriteFile(handle_, text.data() + done, chunk, &got, nullptr) || got == 0)
                return false;
            done += got;
        }
        return true;
    }

    HANDLE handle_;
    std::string pending_;
};

} // namespace

std::ostream& StandardErrorText() {
    static StandardErrorBuffer buffer;
    static std::ostream stream(&buffer);
    return stream;
}

// Every text the program has from the system comes through the wide
// functions, as UTF-8: there is no other encoding to convert from.
std::string SystemTextToUtf8(std::string_view text) {
    return std::string{text};
}

// The wide functions take any UTF-8; only what is not UTF-8 has no name.
std::optional<std::string> Utf8ToSystemText(std::string_view text) {
    if (!win32::WideFromUtf8(text))
        return std::nullopt;
    return std::string{text};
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
