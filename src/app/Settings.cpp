#include "app/Settings.h"

#include "platform/Files.h"

namespace app {

std::string MainDir;

std::string ReadMainDir(const platform::ProfileFiles& profiles) {
    return profiles.ReadString(SettingsSection, MainDirKey, "", MainDirCapacity, SettingsFile);
}

void SystemAdFolderFiles::MakeFolder(const std::string& path) {
    // An existing folder is the usual case from the second custom shopper on.
    (void)platform::MakeFolder(path);
}

void SystemAdFolderFiles::CopyReplacing(const std::string& from, const std::string& to) {
    // A missing data file must not keep the owner from getting the code.
    (void)platform::CopyFileReplacing(from, to);
}

char SystemAdFolderFiles::Separator() const { return platform::PathSeparator(); }

} // namespace app
