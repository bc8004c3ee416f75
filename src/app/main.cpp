/*
 * Creates the application and hands it to RunPricory; the running mark is declared first, so it is
 * destroyed last.
 */
#include "app/Program.h"
#include "app/Startup.h"
#include "platform/RunningMark.h"
#include "toolkit/Toolkit.h"

int main(int argc, char** argv) {
    const platform::RunningMark running{app::RunningMarkName};
    const auto application = toolkit::CreateApplication(argc, argv);
    return app::RunPricory(*application, platform::ProfileFiles{});
}
