#include "startup/Startup.h"

#include "adfolder/AdFolderFiles.h"
#include "help/Help.h"
#include "help/HelpViewer.h"
#include "settings/Program.h"
#include "wizard/WizardWindow.h"

namespace startup {
namespace {

// The viewer lives here while the application, and its windows with F1 in
// them, live on after: the help requests go nowhere once it is gone.
class InstalledHelpViewer {
public:
    InstalledHelpViewer(toolkit::Application& application, help::HelpViewer& viewer)
        : application_(application) {
        help::InstallHelpViewer(application_, viewer);
    }
    ~InstalledHelpViewer() { application_.SetHelpHandler(nullptr); }
    InstalledHelpViewer(const InstalledHelpViewer&) = delete;
    InstalledHelpViewer& operator=(const InstalledHelpViewer&) = delete;

private:
    toolkit::Application& application_;
};

} // namespace

int RunPricory(toolkit::Application& application, const platform::ProfileFiles& profiles) {
    try {
        application.SetTitle(settings::ProgramTitle);
        help::HelpViewer helpViewer{application};
        const InstalledHelpViewer installed{application, helpViewer};
        adfolder::SystemAdFolderFiles adFolderFiles;
        wizard::WizardWindow mainWindow{application, profiles, adFolderFiles};
        application.Run();
    } catch (const std::exception& error) {
        application.ShowException(error);
    }
    return 0;
}

} // namespace startup
