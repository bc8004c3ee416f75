/*
 * Passes records between processes on Windows through files. WriteRecord fills a temporary file
 * and then renames it onto the record's name, so a reader does not meet a half-written one.
 * WaitForRecord tries that name again and again until a read succeeds or the time is up.
 */
#include "support/win32/Records.h"

#include <algorithm>
#include <chrono>
#include <windows.h>

namespace testsupport {
namespace {

bool WriteAll(HANDLE file, std::string_view text) {
    while (!text.empty()) {
        // At most 1 MiB a call, which keeps the size within a DWORD: 2.5 MiB takes three full
        // writes.
        const DWORD size = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 20));
        DWORD written = 0;
        // A write that succeeds with nothing written counts as failed, or the loop would not end.
        if (!::WriteFile(file, text.data(), size, &written, nullptr) || written == 0)
            return false;
        text.remove_prefix(written);
    }
    return true;
}

// Shared for deleting too: the rename that made the record opened it so.
std::optional<std::string> ReadWhole(const std::string& path) {
    const HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::optional<std::string> text;
    LARGE_INTEGER size{};
    // Below 1 GiB the size fits the DWORD that ReadFile takes.
    if (::GetFileSizeEx(file, &size) && size.QuadPart < (1 << 30)) {
        std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
        DWORD read = 0;
        // An empty file is a whole record with empty text; a short read gives nothing.
        if (bytes.empty() ||
            (::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
             read == bytes.size()))
            text = std::move(bytes);
    }
    ::CloseHandle(file);
    return text;
}

} // namespace

bool WriteRecord(const std::string& path, std::string_view text) {
    // Of this process alone: two writers of one record never share a
    // temporary file.
    const std::string temp = path + "." + std::to_string(::GetCurrentProcessId()) + ".part";
    const HANDLE file =
        ::CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool written = WriteAll(file, text);
    // Closed before the rename: the file was opened without sharing, so an open handle would block
    // the move.
    const bool closed = ::CloseHandle(file) != 0;
    if (written && closed && ::MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    ::DeleteFileA(temp.c_str());
    return false;
}

std::optional<std::string> WaitForRecord(const std::string& path, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            if (auto text = ReadWhole(path))
                return text;
        // Checked after a try, so even a timeout of 0 reads once.
        if (std::chrono::steady_clock::now() > end)
            return std::nullopt;
        ::Sleep(10);
    }
}

} // namespace testsupport
