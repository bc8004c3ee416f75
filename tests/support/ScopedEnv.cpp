/*
 * Sets an environment variable, or removes it when given null, for as long as the object lives;
 * the destructor restores the old value or its absence.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <utility>

namespace testsupport {

ScopedEnv::ScopedEnv(std::string name, const char* value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) {
        had_ = true;
        // Copied, because setenv may invalidate the text getenv returned.
        old_ = old;
    }
    if (value)
        ::setenv(name_.c_str(), value, 1);
    else
        ::unsetenv(name_.c_str());
}

ScopedEnv::~ScopedEnv() {
    if (had_)
        ::setenv(name_.c_str(), old_.c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

} // namespace testsupport
