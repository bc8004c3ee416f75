#include "app/Startup.h"

#include "app/AdFolderFiles.h"
#include "app/Help.h"
#include "app/HelpViewer.h"
#include "app/Program.h"
#include "wizard/Unit1.h"

namespace app {
namespace {

// The viewer lives here while the application, and its windows with F1 in
// them, live on after: the help requests go nowhere once it is gone.
class InstalledHelpViewer {
public:
    InstalledHelpViewer(toolkit::Application& application, HelpViewer& viewer)
        : application_(application) {
        InstallHelpViewer(application_, viewer);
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
        application.SetTitle(ProgramTitle);
        HelpViewer helpViewer{application};
        const InstalledHelpViewer installed{application, helpViewer};
        SystemAdFolderFiles adFolderFiles;
        wizard::TForm1 form1{application, profiles, adFolderFiles};
        application.Run();
    } catch (const std::exception& error) {
        application.ShowException(error);
    }
    return 0;
}

} // namespace app
