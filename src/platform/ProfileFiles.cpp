/*
 * Stores the profile folders at construction, the default constructor delegating to the other.
 */
#include "platform/ProfileFiles.h"

namespace platform {

ProfileFiles::ProfileFiles() : ProfileFiles(DefaultProfileLocations()) {}

ProfileFiles::ProfileFiles(ProfileLocations locations) : locations_(std::move(locations)) {}

} // namespace platform
