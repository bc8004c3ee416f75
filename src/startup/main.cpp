#include "browser/EarlierBrowser.h"
#include "platform/EarlierSettings.h"
#include "platform/RunningMark.h"
#include "settings/Program.h"
#include "startup/Startup.h"
#include "toolkit/Toolkit.h"

int main(int argc, char** argv) {
    const platform::RunningMark running{settings::RunningMarkName};
    const auto application = toolkit::CreateApplication(argc, argv);
    const platform::ProfileFiles profiles;
    // Before the wizard reads the user's browser: after an upgrade, the one
    // chosen with the earlier version.
    (void)browser::TakeOverEarlierBrowser(profiles, platform::EarlierSettingsFolders());
    return startup::RunPricory(*application, profiles);
}
