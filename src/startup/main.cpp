#include "platform/RunningMark.h"
#include "settings/Program.h"
#include "startup/Startup.h"
#include "toolkit/Toolkit.h"

int main(int argc, char** argv) {
    const platform::RunningMark running{settings::RunningMarkName};
    const auto application = toolkit::CreateApplication(argc, argv);
    return startup::RunPricory(*application, platform::ProfileFiles{});
}
