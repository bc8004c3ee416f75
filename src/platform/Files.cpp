#include "platform/Files.h"

#include <cstdint>

namespace platform {

std::optional<std::string> ReadWholeFile(const std::string& path) {
    FileRead read = ReadRegularFile(path, SIZE_MAX);
    if (read.result != FileRead::Result::Read)
        return std::nullopt;
    return std::move(read.text);
}

} // namespace platform
