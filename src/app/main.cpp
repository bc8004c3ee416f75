#include "app/Startup.h"
#include "toolkit/Toolkit.h"

int main(int argc, char** argv) {
    const auto application = toolkit::CreateApplication(argc, argv);
    return app::RunPricory(*application, platform::ProfileFiles{});
}
