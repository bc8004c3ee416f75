#include "platform/Files.h"

#include "platform/NoRegularFile.h"
#include "platform/win32/WideText.h"

#include <algorithm>
#include <atomic>
#include <string_view>
#include <windows.h>

namespace platform {
namespace {

// Closes on every path out, so a failure half-way leaks no handle.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (valid())
            ::CloseHandle(handle_);
    }
    [[nodiscard]] bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    [[nodiscard]] HANDLE get() const { return handle_; }
    [[nodiscard]] bool Close() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return ::CloseHandle(handle) != 0;
    }

private:
    HANDLE handle_;
};

bool WriteAll(HANDLE file, std::string_view data) {
    while (!data.empty()) {
        const DWORD chunk = data.size() > 0x10000000 ? 0x10000000 : static_cast<DWORD>(data.size());
        DWORD written = 0;
        if (!::WriteFile(file, data.data(), chunk, &written, nullptr) || written == 0)
            return false;
        data.remove_prefix(written);
    }
    return true;
}

std::size_t LastSeparator(const std::string& path) {
    return path.find_last_of("\\/");
}

// A name for the wide functions; a path that is not UTF-8 names no file, and
// an empty result stands for that (no function takes an empty name).
std::wstring WidePath(const std::string& path) {
    return win32::WideFromUtf8(path).value_or(std::wstring{});
}

DWORD AttributesOf(const std::string& path) {
    const std::wstring wide = WidePath(path);
    return wide.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(wide.c_str());
}

// Whether the file opened is a file on a disk; if not, why is left as the
// last error for the caller who tells it. A name such as "NUL" or
// "CON" opens a device, and "\\.\pipe\..." a pipe, which a read waits on
// until its other end writes.
bool IsDiskFile(HANDLE file) {
    switch (::GetFileType(file)) {
    case FILE_TYPE_DISK:
        return true;
    case FILE_TYPE_PIPE:
        ::SetLastError(NoRegularFileCode(NoRegularFile::Pipe));
        return false;
    default:
        ::SetLastError(NoRegularFileCode(NoRegularFile::Device));
        return false;
    }
}

} // namespace

char PathSeparator() {
    return '\\';
}

bool FileNamesAreCaseSensitive() {
    return false;
}

bool PathExists(const std::string& path) {
    return AttributesOf(path) != INVALID_FILE_ATTRIBUTES;
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string CurrentFolder() {
    std::wstring wide;
    for (;;) {
        // With too small a buffer the size needed, its zero included.
        const DWORD needed = ::GetCurrentDirectoryW(0, nullptr);
        if (needed == 0)
            return {};
        wide.assign(needed, L'\0');
        const DWORD n = ::GetCurrentDirectoryW(needed, wide.data());
        if (n == 0)
            return {};
        // Changed meanwhile to a longer one: ask again.
        if (n < needed) {
            wide.resize(n);
            break;
        }
    }
    std::string folder = win32::Utf8FromWide(wide).value_or(std::string{});
    std::replace(folder.begin(), folder.end(), '\\', '/');
    return folder;
}

bool MakeFolder(const std::string& path) {
    const std::wstring wide = WidePath(path);
    return !wide.empty() && ::CreateDirectoryW(wide.c_str(), nullptr) != 0;
}

bool MakeFolders(const std::string& path) {
    if (IsFolder(path))
        return true;
    const std::size_t separator = LastSeparator(path);
    // Nothing above a drive ("C:") or the top of a network share to make.
    if (separator != std::string::npos && separator > 0 && path[separator - 1] != ':' &&
        path[separator - 1] != '\\' && !MakeFolders(path.substr(0, separator)))
        return false;
    return MakeFolder(path) || IsFolder(path);
}

std::vector<std::string> FolderAndItsParents(std::string_view folder) {
    constexpr std::string_view Separators = "\\/";
    std::size_t root = 0;
    if (folder.size() >= 2 && folder[1] == ':') {
        root = 2;
    } else if (folder.size() >= 2 && Separators.find(folder[0]) != std::string_view::npos &&
               Separators.find(folder[1]) != std::string_view::npos) {
        // A network path: the server and the share cannot be made.
        const std::size_t server = folder.find_first_of(Separators, 2);
        const std::size_t share = folder.find_first_not_of(Separators, server);
        root = share == std::string_view::npos
                   ? folder.size()
                   : std::min(folder.find_first_of(Separators, share), folder.size());
    }
    return FolderLevelsAfter(folder, root, Separators);
}

bool CopyFileReplacing(const std::string& from, const std::string& to) {
    const std::wstring source = WidePath(from);
    const std::wstring target = WidePath(to);
    if (source.empty() || target.empty())
        return false;
    // CopyFileW copies whatever the name opens: from a pipe whose other end
    // never writes it waits for ever, and "NUL" gives an empty file. The
    // source is opened first and copied only when it is a file on a disk,
    // held meanwhile without sharing its writing or its deletion, so that
    // nothing else takes its name before CopyFileW opens it. A folder is told
    // as CopyFileW tells it.
    const DWORD attributes = ::GetFileAttributesW(source.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    const Handle held{::CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (!held.valid() || !IsDiskFile(held.get()))
        return false;
    return ::CopyFileW(source.c_str(), target.c_str(), FALSE) != 0;
}

bool WriteFileAtomically(const std::string& path, std::string_view contents) {
    const std::wstring target = WidePath(path);
    if (target.empty())
        return false;
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    // A read-only file is one its owner wants left as it is. Windows refuses
    // to write into it, and to replace it; not every system a Windows
    // program runs on refuses the replacing (Wine lets an administrator do
    // it), so the refusal is made here, the same everywhere.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring temp = target + L".tmp" + std::to_wstring(::GetCurrentProcessId()) +
                                  L"-" + std::to_wstring(counter++);
        Handle file{::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr)};
        if (!file.valid()) {
            if (::GetLastError() == ERROR_FILE_EXISTS)
                continue;
            return false;
        }
        // The file keeps what its attributes say of it: hidden stays hidden.
        constexpr DWORD Kept =
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
        const bool written = WriteAll(file.get(), contents) && ::FlushFileBuffers(file.get()) &&
                             file.Close() &&
                             (attributes == INVALID_FILE_ATTRIBUTES || (attributes & Kept) == 0 ||
                              ::SetFileAttributesW(temp.c_str(), attributes & Kept));
        if (!written || !::MoveFileExW(temp.c_str(), target.c_str(),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            // The caller reports why the write failed, not how the cleanup went.
            const DWORD why = ::GetLastError();
            ::SetFileAttributesW(temp.c_str(), FILE_ATTRIBUTE_NORMAL);
            ::DeleteFileW(temp.c_str());
            ::SetLastError(why);
            return false;
        }
        return true;
    }
    return false;
}

FileRead ReadRegularFile(const std::string& path, std::size_t maxSize) {
    // Others may read, write or replace the file meanwhile, as they may on
    // Linux; a folder cannot be opened this way at all.
    const std::wstring wide = WidePath(path);
    if (wide.empty())
        return {FileRead::Result::Missing, {}};
    Handle in{::CreateFileW(wide.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (!in.valid()) {
        const DWORD error = ::GetLastError();
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return {missing ? FileRead::Result::Missing : FileRead::Result::Unusable, {}};
    }
    // A device name ("CON", "NUL", a pipe) opens too, and would never end.
    LARGE_INTEGER size{};
    if (!IsDiskFile(in.get()) || !::GetFileSizeEx(in.get(), &size) || size.QuadPart < 0 ||
        static_cast<unsigned long long>(size.QuadPart) > maxSize)
        return {FileRead::Result::Unusable, {}};
    std::string contents;
    contents.reserve(static_cast<std::size_t>(size.QuadPart));
    constexpr DWORD Chunk = 65536;
    for (;;) {
        // A file that grows while it is read is held to the same bound.
        if (contents.size() > maxSize)
            return {FileRead::Result::Unusable, {}};
        const std::size_t old = contents.size();
        contents.resize(old + Chunk);
        DWORD got = 0;
        if (!::ReadFile(in.get(), contents.data() + old, Chunk, &got, nullptr))
            return {FileRead::Result::Unusable, {}};
        contents.resize(old + got);
        if (got == 0)
            break;
    }
    if (contents.size() > maxSize)
        return {FileRead::Result::Unusable, {}};
    return {FileRead::Result::Read, std::move(contents)};
}

// The installer writes "main dir" with its backslash, and the program uses
// it as a plain prefix: the names built on it must be taken as they stand.
bool IsExistingFile(const std::string& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsThereButNoRegularFile(const std::string& path) {
    const std::wstring wide = WidePath(path);
    if (wide.empty())
        return false;
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return true;
    // Opened to ask what it is, not to read it: a device or a pipe says so
    // only once opened (a pipe may have no attributes to ask for). What
    // cannot be opened is missing, or may still be a file.
    const Handle opened{::CreateFileW(wide.c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    return opened.valid() && ::GetFileType(opened.get()) != FILE_TYPE_DISK;
}

std::string FolderSettingAsPrefix(std::string folder) {
    return folder;
}

std::string InstallFolderWhenUnset() {
    return ExecutableDir() + '\\';
}

std::string ExecutableDir() {
    std::wstring wide(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, wide.data(), static_cast<DWORD>(wide.size()));
        if (n == 0)
            return ".";
        // A cut name fills the buffer exactly: grow it and ask again.
        if (n < wide.size()) {
            wide.resize(n);
            break;
        }
        wide.resize(wide.size() * 2);
    }
    const std::optional<std::string> path = win32::Utf8FromWide(wide);
    if (!path)
        return ".";
    const std::size_t separator = LastSeparator(*path);
    return separator == std::string::npos ? "." : path->substr(0, separator);
}

} // namespace platform
