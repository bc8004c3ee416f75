#include "browser/BrowserPath.h"

#include "app/Settings.h"
#include "platform/LauncherSettings.h"
#include "platform/Programs.h"

namespace browser {

std::string BrowserPath;

void RecordBrowser(const platform::ProfileFiles& profiles, const std::string& path) {
    (void)profiles.WriteString(app::SettingsSection, "browser", path, app::SettingsFile);
    const std::string shortForm = platform::ShortPathName(path).value_or(path);
    (void)profiles.WriteString(platform::LauncherSection, platform::LauncherBrowserKey, shortForm,
                               platform::LauncherSettingsFile);
    (void)profiles.WriteString(platform::LauncherSection, platform::LauncherUserSetKey, "Y",
                               platform::LauncherSettingsFile);
}

} // namespace browser
