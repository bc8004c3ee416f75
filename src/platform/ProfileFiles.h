#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A settings file larger than this is not read (nor replaced by a write), so
// no file can make a program read without bound.
inline constexpr std::size_t MaxProfileFileSize = std::size_t{16} << 20;

// Where the files behind a bare profile name live: the user's own file, and
// the installation's defaults behind it. Where the system keeps profile files
// itself (Windows: in the Windows folder), an empty userDir stands for that
// place and an empty defaultsDir for no defaults file.
struct ProfileLocations {
    std::string userDir;
    std::string defaultsDir;
};

// The system's usual places.
[[nodiscard]] ProfileLocations DefaultProfileLocations();

// Profile files addressed by bare name, as the Windows profile functions do:
// on Windows those functions themselves, elsewhere the same rules applied by
// Pricory to files of its own (ProfileFolders.h).
class ProfileFiles {
public:
    ProfileFiles();
    explicit ProfileFiles(ProfileLocations locations);

    // The value from the user's file, else from the defaults file, else
    // defaultValue; cut to capacity (its terminating zero included) when given.
    // A file that is not a regular file, or is too large, counts as missing.
    [[nodiscard]] std::string ReadString(std::string_view section, std::string_view key,
                                         std::string_view defaultValue,
                                         std::optional<std::size_t> capacity,
                                         std::string_view fileName) const;

    // Sets key in the user's file, creating folder, file and section as needed
    // and replacing the file as a whole; a link to the file stays a link.
    // False when nothing was written, as for a file that is there but cannot
    // be read back whole (not a regular file, too large, unreadable).
    [[nodiscard]] bool WriteString(std::string_view section, std::string_view key,
                                   std::string_view value, std::string_view fileName) const;

    [[nodiscard]] const ProfileLocations& Locations() const { return locations_; }

private:
    ProfileLocations locations_;
};

} // namespace platform
