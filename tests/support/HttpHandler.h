#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <windows.h>

// What opens web addresses on Windows, as a browser installed today sets it:
// the command of the "http" class in the registry's classes, and a browser
// where today's browsers are installed. Both are the prefix's, shared by
// every test, so each is put back as it was found.
namespace testsupport {

// The command that opens http: addresses, naming program, for the object's
// life; the command found is put back afterwards.
class HttpHandler {
public:
    explicit HttpHandler(const std::string& program) {
        HKEY key = nullptr;
        if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, "http", 0, KEY_READ, &key) == ERROR_SUCCESS) {
            classExisted_ = true;
            ::RegCloseKey(key);
        }
        if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, CommandKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
            DWORD size = 0;
            DWORD type = 0;
            if (::RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
                (type == REG_SZ || type == REG_EXPAND_SZ)) {
                std::string value(size, '\0');
                if (::RegQueryValueExA(key, nullptr, nullptr, &type,
                                       reinterpret_cast<BYTE*>(value.data()),
                                       &size) == ERROR_SUCCESS) {
                    value.resize(value.find('\0') == std::string::npos ? size : value.find('\0'));
                    saved_ = value;
                    savedType_ = type;
                }
            }
            ::RegCloseKey(key);
        }
        ok_ = Write("\"" + program + "\" -- \"%1\"", REG_SZ);
    }
    HttpHandler(const HttpHandler&) = delete;
    HttpHandler& operator=(const HttpHandler&) = delete;
    ~HttpHandler() {
        if (saved_)
            (void)Write(*saved_, savedType_);
        else if (classExisted_)
            ::RegDeleteTreeA(HKEY_CLASSES_ROOT, CommandKey);
        else
            ::RegDeleteTreeA(HKEY_CLASSES_ROOT, "http");
    }
    [[nodiscard]] bool Taken() const { return ok_; }

private:
    static constexpr const char* CommandKey = "http\\shell\\open\\command";
    static bool Write(const std::string& command, DWORD type) {
        HKEY key = nullptr;
        if (::RegCreateKeyExA(HKEY_CLASSES_ROOT, CommandKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                              &key, nullptr) != ERROR_SUCCESS)
            return false;
        const bool set =
            ::RegSetValueExA(key, nullptr, 0, type, reinterpret_cast<const BYTE*>(command.c_str()),
                             static_cast<DWORD>(command.size() + 1)) == ERROR_SUCCESS;
        ::RegCloseKey(key);
        return set;
    }
    bool classExisted_ = false;
    std::optional<std::string> saved_;
    DWORD savedType_ = REG_SZ;
    bool ok_ = false;
};

// A copy of program where today's browsers install their own, removed with
// the folders made for it when the object goes.
class InstalledChrome {
public:
    explicit InstalledChrome(const std::string& program) {
        std::error_code ec;
        madeTop_ = !std::filesystem::exists(Top, ec);
        std::filesystem::create_directories(Folder, ec);
        ok_ = std::filesystem::copy_file(program, path,
                                         std::filesystem::copy_options::overwrite_existing, ec);
    }
    InstalledChrome(const InstalledChrome&) = delete;
    InstalledChrome& operator=(const InstalledChrome&) = delete;
    // A copy that was started may still be ending, and its file in use.
    ~InstalledChrome() {
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::error_code ec;
            if (madeTop_)
                std::filesystem::remove_all(Top, ec);
            else
                std::filesystem::remove(path, ec);
            if (!ec)
                return;
            ::Sleep(50);
        }
    }
    [[nodiscard]] bool Made() const { return ok_; }

    static constexpr const char* Top = "C:\\Program Files\\Google";
    static constexpr const char* Folder = "C:\\Program Files\\Google\\Chrome\\Application";
    const std::string path = std::string{Folder} + "\\chrome.exe";

private:
    bool madeTop_ = false;
    bool ok_ = false;
};

} // namespace testsupport
