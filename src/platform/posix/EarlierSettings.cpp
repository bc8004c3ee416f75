#include "platform/EarlierSettings.h"

namespace platform {

// Every version kept the user's settings in the user's own folder.
std::vector<std::string> EarlierSettingsFolders() {
    return {};
}

} // namespace platform
