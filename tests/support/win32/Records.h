#pragma once

#include <optional>
#include <string>
#include <string_view>

// Records that one process writes and another reads: what a fake browser or
// a recorder was started with. The reader may look at any moment, so a
// record is never seen half-made.
namespace testsupport {

// Writes text to path under a temporary name beside it, then renames it over
// path: path holds the whole text or is not there. False when either step
// failed (the temporary file is then gone too).
[[nodiscard]] bool WriteRecord(const std::string& path, std::string_view text);

// The whole record at path once it is there and can be read; nothing after
// timeoutMs. The writer's rename may hold the final name open for a moment
// after it appeared: the reader shares it with that and tries again.
[[nodiscard]] std::optional<std::string> WaitForRecord(const std::string& path, int timeoutMs);

} // namespace testsupport
