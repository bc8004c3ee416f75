#include "browser/EarlierBrowser.h"

#include "browser/BrowserPath.h"
#include "platform/Files.h"
#include "settings/Settings.h"

namespace browser {

std::string TakeOverEarlierBrowser(const platform::ProfileFiles& profiles,
                                   const std::vector<std::string>& earlierFolders) {
    const std::string& user = profiles.Locations().userDir;
    const platform::ProfileFiles usersOwn{{user, user}};
    if (!usersOwn
             .ReadString(settings::SettingsSection, settings::BrowserKey, "", std::nullopt,
                         settings::SettingsFile)
             .empty())
        return {};
    for (const std::string& folder : earlierFolders) {
        // That folder's file alone: the installation's defaults are nobody's
        // choice.
        const platform::ProfileFiles earlier{{folder, folder}};
        const std::string browser =
            earlier.ReadString(settings::SettingsSection, settings::BrowserKey, "", std::nullopt,
                               settings::SettingsFile);
        if (browser.empty())
            continue;
        // A browser removed since is no browser; detection finds the one
        // there is.
        if (!platform::IsExistingFile(browser))
            return {};
        // Where it cannot be recorded, this run goes on as without it:
        // Show in Browser detects one, and Ok in Options tells why it fails.
        (void)RecordBrowser(profiles, browser);
        return browser;
    }
    return {};
}

} // namespace browser
