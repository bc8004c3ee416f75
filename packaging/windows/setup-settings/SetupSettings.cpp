// setup-settings.exe: the installer's and the uninstaller's hand on the
// settings files of the Windows folder and on the files an earlier version
// left. The profile functions cannot do it: they narrow a value to the ANSI
// code page, and they know nothing of a file that is UTF-8 with a mark,
// which is how a value outside ASCII is kept.
//
//   setup-settings set-main-dir FILE FOLDER     "main dir" in "Settings" is FOLDER and
//                                               a backslash
//   setup-settings forget-main-dir FILE FOLDER  "main dir" goes where it is that;
//                                               the file goes when nothing but what
//                                               Pricory wrote is left in it
//   setup-settings forget-launcher FILE         the launcher's file goes when it is
//                                               just what Pricory wrote
//   setup-settings same FILE FILE               exit status 0 when both hold the same bytes
//
// Exit status 0 when done (or, for same, when the same), 1 when not, 2 for a
// wrong command line. A file is replaced whole, or not at all. FOLDER comes
// without the backslash "main dir" ends with: before a closing quote it
// would escape the quote.
#include "platform/win32/ProfileEncoding.h"
#include "text/Text.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace {

constexpr std::string_view Mark = "\xEF\xBB\xBF";
constexpr std::string_view SettingsSection = "Settings";
constexpr std::string_view MainDirKey = "main dir";
constexpr std::string_view BrowserKey = "browser";
constexpr std::string_view LauncherSection = "WWW-BROWSER";
constexpr std::string_view LauncherPathKey = "PATH";
constexpr std::string_view LauncherUserSetKey = "USER SET";
// Far more than any settings file of Pricory's; a larger one is not ours.
constexpr DWORD MaxFileSize = DWORD{16} << 20;

std::string Utf8(std::wstring_view wide) {
    return text::Utf8FromUtf16(
        std::u16string_view{reinterpret_cast<const char16_t*>(wide.data()), wide.size()});
}

enum class Read { Missing, Read, Unusable };

Read ReadWhole(const std::wstring& path, std::string& bytes) {
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Read::Missing
                                                                              : Read::Unusable;
    }
    Read result = Read::Unusable;
    LARGE_INTEGER size{};
    if (::GetFileType(file) == FILE_TYPE_DISK && ::GetFileSizeEx(file, &size) &&
        size.QuadPart <= MaxFileSize) {
        bytes.assign(static_cast<std::size_t>(size.QuadPart), '\0');
        DWORD done = 0;
        if (bytes.empty() ||
            (::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
             done == bytes.size()))
            result = Read::Read;
    }
    ::CloseHandle(file);
    return result;
}

// Through a new file beside it, so that a failure leaves the old one whole.
bool ReplaceWhole(const std::wstring& path, std::string_view bytes) {
    const std::wstring temporary = path + L".pricory-new";
    const HANDLE file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD done = 0;
    const bool written =
        (bytes.empty() ||
         (::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
          done == bytes.size())) &&
        ::FlushFileBuffers(file);
    ::CloseHandle(file);
    if (written && ::MoveFileExW(temporary.c_str(), path.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    ::DeleteFileW(temporary.c_str());
    return false;
}

bool IsAscii(std::string_view bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// The text of a file in the ANSI code page as UTF-8; nothing when a byte
// means no character there, rather than a guess.
std::optional<std::string> Utf8FromAnsi(std::string_view bytes) {
    if (bytes.empty())
        return std::string{};
    const int n = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(),
                                        static_cast<int>(bytes.size()), nullptr, 0);
    if (n <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(),
                          static_cast<int>(bytes.size()), wide.data(), n);
    return Utf8(wide);
}

struct Line {
    std::string text; // without its line end
    std::string end;  // "\r\n", "\n" or "" for a last line without one
};

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        std::string end = lf == std::string_view::npos ? "" : "\n";
        if (!line.empty() && line.back() == '\r' && !end.empty()) {
            line.remove_suffix(1);
            end = "\r\n";
        }
        lines.push_back({std::string{line}, std::move(end)});
        text = lf == std::string_view::npos ? std::string_view{} : text.substr(lf + 1);
    }
    return lines;
}

std::string JoinLines(const std::vector<Line>& lines) {
    std::string text;
    for (const Line& line : lines)
        text += line.text + line.end;
    return text;
}

// The section a line opens, or nothing when it opens none.
std::optional<std::string_view> SectionOf(std::string_view line) {
    const std::string_view trimmed = text::Trim(line);
    if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']')
        return std::nullopt;
    return text::Trim(trimmed.substr(1, trimmed.size() - 2));
}

std::optional<std::string_view> KeyOf(std::string_view line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return text::Trim(line.substr(0, equals));
}

std::string_view ValueOf(std::string_view line) {
    return text::Trim(line.substr(line.find('=') + 1));
}

bool IsBlank(std::string_view line) {
    return text::Trim(line).empty();
}

// The decoded text of a settings file: UTF-8 after a mark, else the ANSI
// code page.
struct SettingsText {
    bool marked = false;
    std::string utf8;
};

std::optional<SettingsText> Decode(std::string_view bytes) {
    if (bytes.substr(0, Mark.size()) == Mark)
        return SettingsText{.marked = true, .utf8 = std::string{bytes.substr(Mark.size())}};
    std::optional<std::string> utf8 = Utf8FromAnsi(bytes);
    if (!utf8)
        return std::nullopt;
    return SettingsText{.marked = false, .utf8 = std::move(*utf8)};
}

// Plain text while it is ASCII, so that every Windows reads it as before;
// UTF-8 with the mark once anything is not.
std::string Encode(const SettingsText& text) {
    if (!text.marked && IsAscii(text.utf8))
        return text.utf8;
    return std::string{Mark} + text.utf8;
}

// The settings file at path, read and decoded; a missing one is empty.
// Nothing when it cannot be read, or holds a byte its code page has no
// character for.
std::optional<SettingsText> Load(const std::wstring& path, Read& read) {
    std::string bytes;
    read = ReadWhole(path, bytes);
    if (read == Read::Unusable)
        return std::nullopt;
    return Decode(bytes);
}

// By the programs' own rule for their settings files, so that they read back
// exactly what was written.
int SetMainDir(const std::wstring& path, const std::string& folder) {
    std::string bytes;
    if (ReadWhole(path, bytes) == Read::Unusable)
        return 1;
    const std::optional<std::string> written =
        platform::win32::ProfileBytesWithValue(bytes, SettingsSection, MainDirKey, folder + "\\");
    return written && ReplaceWhole(path, *written) ? 0 : 1;
}

// A file holding nothing but one section with keys Pricory writes, each
// once, and blank lines: the profile functions' own form of what it wrote.
bool HoldsOnly(const std::vector<Line>& lines, std::string_view section,
               std::vector<std::string_view> keys,
               bool (*valueIsOurs)(std::string_view key, std::string_view value)) {
    bool sectionSeen = false;
    for (const Line& line : lines) {
        if (IsBlank(line.text))
            continue;
        if (const auto name = SectionOf(line.text)) {
            if (sectionSeen || *name != section || line.text != "[" + std::string{section} + "]")
                return false;
            sectionSeen = true;
            continue;
        }
        const auto key = KeyOf(line.text);
        if (!sectionSeen || !key)
            return false;
        const auto ours = std::find(keys.begin(), keys.end(), *key);
        if (ours == keys.end() || line.text.substr(0, key->size() + 1) != std::string{*key} + "=" ||
            !valueIsOurs(*key, ValueOf(line.text)))
            return false;
        keys.erase(ours);
    }
    return true;
}

bool DeleteIfThere(const std::wstring& path) {
    return ::DeleteFileW(path.c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

int ForgetMainDir(const std::wstring& path, const std::string& folder) {
    Read read = Read::Missing;
    std::optional<SettingsText> text = Load(path, read);
    if (read == Read::Missing)
        return 0;
    if (!text)
        return 1;
    std::vector<Line> lines = SplitLines(text->utf8);
    bool inSection = false;
    bool removed = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto section = SectionOf(lines[i].text)) {
            inSection = text::EqualsIgnoringAsciiCase(*section, SettingsSection);
            continue;
        }
        const auto key = KeyOf(lines[i].text);
        // Another copy's "main dir" is that copy's to remove.
        if (inSection && key && text::EqualsIgnoringAsciiCase(*key, MainDirKey) &&
            text::EqualsIgnoringAsciiCase(ValueOf(lines[i].text), folder + "\\")) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
            break;
        }
    }
    const auto anyValue = [](std::string_view, std::string_view value) {
        return !value.empty();
    };
    if (removed && HoldsOnly(lines, SettingsSection, {BrowserKey}, anyValue))
        return DeleteIfThere(path) ? 0 : 1;
    if (!removed)
        return 0;
    text->utf8 = JoinLines(lines);
    return ReplaceWhole(path, Encode(*text)) ? 0 : 1;
}

int ForgetLauncher(const std::wstring& path) {
    std::string bytes;
    const Read read = ReadWhole(path, bytes);
    if (read == Read::Missing)
        return 0;
    if (read == Read::Unusable)
        return 1;
    const auto ours = [](std::string_view key, std::string_view value) {
        return key == LauncherUserSetKey ? value == "Y" : !value.empty();
    };
    if (bytes.substr(0, Mark.size()) == Mark ||
        !HoldsOnly(SplitLines(bytes), LauncherSection, {LauncherPathKey, LauncherUserSetKey}, ours))
        return 0;
    return DeleteIfThere(path) ? 0 : 1;
}

int Same(const std::wstring& a, const std::wstring& b) {
    std::string first;
    std::string second;
    return ReadWhole(a, first) == Read::Read && ReadWhole(b, second) == Read::Read &&
                   first == second
               ? 0
               : 1;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::vector<std::wstring> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == L"set-main-dir")
        return SetMainDir(args[1], Utf8(args[2]));
    if (args.size() == 3 && args[0] == L"forget-main-dir")
        return ForgetMainDir(args[1], Utf8(args[2]));
    if (args.size() == 2 && args[0] == L"forget-launcher")
        return ForgetLauncher(args[1]);
    if (args.size() == 3 && args[0] == L"same")
        return Same(args[1], args[2]);
    return 2;
}
