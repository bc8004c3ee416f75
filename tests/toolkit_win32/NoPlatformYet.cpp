// The few platform operations that the sources compiled into the window
// viewer reach but never call: recording a browser, reading a help file by
// the platform's means. The Win32 platform that really has them is not
// written yet; should one be called after all, it says so rather than doing
// something else.
// TODO: remove, and link pricory::platform's Win32 functions, once
// src/platform/win32 holds them.
#include "platform/Files.h"
#include "platform/ProfileFiles.h"
#include "platform/Programs.h"

#include <stdexcept>

namespace platform {
namespace {

[[noreturn]] void NotInTheViewer(const char* operation) {
    throw std::logic_error(std::string(operation) + " is not available in the window viewer");
}

} // namespace

std::optional<std::string> ReadWholeFile(const std::string&) {
    NotInTheViewer("ReadWholeFile");
}

std::optional<std::string> ShortPathName(const std::string&) {
    NotInTheViewer("ShortPathName");
}

bool ProfileFiles::WriteString(std::string_view, std::string_view, std::string_view,
                               std::string_view) const {
    NotInTheViewer("WriteString");
}

} // namespace platform
