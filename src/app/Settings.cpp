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

void SystemAdFolderFiles::MakeFolder(std::string_view path) {
    // An existing folder is the usual case from the second custom shopper on.
    (void)platform::MakeFolder(std::string{path});
}

void SystemAdFolderFiles::CopyReplacing(std::string_view from, std::string_view to) {
    // A missing data file must not keep the owner from getting the code.
    (void)platform::CopyFileReplacing(std::string{from}, std::string{to});
}

char SystemAdFolderFiles::Separator() const {
    return platform::PathSeparator();
}

} // namespace app
