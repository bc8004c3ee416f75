#include "browser/BrowserPath.h"

#include "platform/AdFolder.h"
#include "platform/Files.h"
#include "platform/LauncherSettings.h"
#include "platform/ProfileText.h"
#include "platform/Programs.h"
#include "settings/Settings.h"

#include <optional>

namespace browser {
namespace {

// Where a bare settings name is written, as far as the caller can name it:
// where the system keeps the files itself, the bare name is all it says.
std::string FileOf(const platform::ProfileFiles& profiles, std::string_view name) {
    const std::string& folder = profiles.Locations().userDir;
    if (folder.empty())
        return std::string{name};
    return folder + platform::PathSeparator() + std::string{name};
}

// Nothing when the value was written, else why not.
std::optional<std::string> Write(const platform::ProfileFiles& profiles, std::string_view section,
                                 std::string_view key, std::string_view value,
                                 std::string_view file) {
    // A name may hold a line break where the system allows one; the write is
    // refused before it reaches the system, which then has no words for it.
    if (!platform::CanWriteProfileValue(section, key, value))
        return "the path holds a line break, which a settings file cannot keep";
    if (profiles.WriteString(section, key, value, file))
        return std::nullopt;
    return platform::LastFileErrorText();
}

} // namespace

std::string BrowserPath;

BrowserRecord RecordBrowser(const platform::ProfileFiles& profiles, const std::string& path) {
    BrowserRecord record;
    const auto note = [&](std::string_view file, std::optional<std::string> failure) {
        if (!failure || !record.saved)
            return;
        record = {.saved = false, .file = FileOf(profiles, file), .reason = std::move(*failure)};
    };
    note(settings::SettingsFile, Write(profiles, settings::SettingsSection, settings::BrowserKey,
                                       path, settings::SettingsFile));
    const std::string shortForm = platform::ShortPathName(path).value_or(path);
    note(platform::LauncherSettingsFile,
         Write(profiles, platform::LauncherSection, platform::LauncherBrowserKey, shortForm,
               platform::LauncherSettingsFile));
    note(platform::LauncherSettingsFile,
         Write(profiles, platform::LauncherSection, platform::LauncherUserSetKey, "Y",
               platform::LauncherSettingsFile));
    return record;
}

std::string RecordedBrowser(const platform::ProfileFiles& profiles) {
    // The installation's defaults are nobody's choice of browser: the user's
    // own file alone is read, with itself standing behind it.
    const std::string& user = profiles.Locations().userDir;
    const platform::ProfileFiles usersOwn{{user, user}};
    std::string browser = usersOwn.ReadString(settings::SettingsSection, settings::BrowserKey, "",
                                              std::nullopt, settings::SettingsFile);
    // A browser removed since is no browser; detection finds the one there is.
    if (browser.empty() || !platform::IsExistingFile(browser))
        return {};
    return browser;
}

} // namespace browser
