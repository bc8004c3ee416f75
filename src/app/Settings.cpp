#include "app/Settings.h"

namespace app {

std::string MainDir;

std::string ReadMainDir(const platform::ProfileFiles& profiles) {
    return profiles.ReadString(SettingsSection, MainDirKey, "", MainDirCapacity, SettingsFile);
}

} // namespace app
