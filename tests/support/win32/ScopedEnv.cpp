#include "support/TempDir.h"

#include <cstdlib>
#include <utility>

namespace testsupport {

// _putenv_s changes both the C library's copy of the environment, which
// std::getenv reads, and the process's own, which started programs inherit;
// an empty value removes the variable.
ScopedEnv::ScopedEnv(std::string name, const char* value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) {
        had_ = true;
        old_ = old;
    }
    _putenv_s(name_.c_str(), value ? value : "");
}

ScopedEnv::~ScopedEnv() {
    _putenv_s(name_.c_str(), had_ ? old_.c_str() : "");
}

} // namespace testsupport
