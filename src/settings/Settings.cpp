#include "settings/Settings.h"

#include "platform/Files.h"

namespace settings {

std::string MainDir;

std::string ReadMainDir(const platform::ProfileFiles& profiles) {
    std::string folder =
        profiles.ReadString(SettingsSection, MainDirKey, "", MainDirCapacity, SettingsFile);
    if (folder.empty())
        return platform::InstallFolderWhenUnset();
    // The value names a folder; a hand-edited file may leave out the final
    // separator, which would glue every data file name to the folder's own.
    return platform::FolderSettingAsPrefix(std::move(folder));
}

} // namespace settings
