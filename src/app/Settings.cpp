#include "app/Settings.h"

#include "platform/Files.h"

namespace app {

std::string MainDir;

std::string ReadMainDir(const platform::ProfileFiles& profiles) {
    // The value names a folder; a hand-edited file may leave out the final
    // separator, which would glue every data file name to the folder's own.
    return platform::FolderSettingAsPrefix(
        profiles.ReadString(SettingsSection, MainDirKey, "", MainDirCapacity, SettingsFile));
}

} // namespace app
