#pragma once

#include "support/TempDir.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace testsupport {

// A file that others use too (a settings file of the Windows folder), put
// back as it was found when the object goes: its contents, or its absence.
// It starts out missing, and writable again however a test left it.
class RestoredFile {
public:
    explicit RestoredFile(std::string path) : path_(std::move(path)) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(path_, ec))
            saved_ = ReadFile(path_);
        std::filesystem::remove(path_, ec);
    }
    RestoredFile(const RestoredFile&) = delete;
    RestoredFile& operator=(const RestoredFile&) = delete;
    ~RestoredFile() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ec);
        if (saved_)
            WriteFile(path_, *saved_);
        else
            std::filesystem::remove(path_, ec);
    }
    [[nodiscard]] const std::string& path() const { return path_; }

private:
    std::string path_;
    std::optional<std::string> saved_;
};

} // namespace testsupport
