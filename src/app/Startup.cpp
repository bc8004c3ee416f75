#include "app/Startup.h"

#include "app/AdFolderFiles.h"
#include "app/Help.h"
#include "app/HelpViewer.h"
#include "app/Program.h"
#include "browser/Unit2.h"
#include "wizard/Unit1.h"

namespace app {

int RunPricory(toolkit::Application& application, const platform::ProfileFiles& profiles) {
    try {
        application.Initialize();
        application.SetTitle(ProgramTitle);
        HelpViewer helpViewer{application};
        InstallHelpViewer(application, helpViewer);
        SystemAdFolderFiles adFolderFiles;
        wizard::TForm1 form1{application, profiles, adFolderFiles};
        browser::TFormOptions formOptions{application, profiles};
        form1.FormOptions = &formOptions;
        application.Run();
    } catch (const std::exception& error) {
        application.ShowException(error);
    }
    return 0;
}

} // namespace app
