#pragma once

#include "support/Processes.h"
#include "support/TempDir.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

// A script that writes down how it was started (its path, arguments, input,
// open files, process status) under its own name in $PRICORY_TEST_RECORDS,
// and appears there whole (written aside, then renamed).
extern const char* const RecorderScript;

void WriteProgram(const std::string& path, std::string_view script);

struct DesktopApp {
    std::string id;   // NAME of NAME.desktop
    std::string exec; // the Exec= line; "@ROOT@" stands for the desktop's folder
    std::string mimeTypes;
};

// A desktop of a test's own, so that what GIO answers depends on nothing of
// the machine's but its MIME database. GIO reads these variables once, at its
// first use, so this must be made before anything uses GIO: in main(), before
// the tests run.
class IsolatedDesktop {
public:
    // defaults: MIME type or x-scheme-handler/SCHEME, and the app id for it.
    IsolatedDesktop(const std::vector<DesktopApp>& apps,
                    const std::vector<std::pair<std::string, std::string>>& defaults);

    const TempDir root;
    const std::string bin;     // first on PATH
    const std::string records; // where recorders write
    const std::string files;   // for pages and other files of the test's own
    const std::string oldPath;
};

// What a recorder wrote down about its start.
struct Record {
    std::string self;
    std::vector<std::string> args;
    std::string stdinTarget;
    std::vector<std::string> fdTargets;
    std::string stat;
    std::string blockedSignals;
    std::string ignoredSignals;
};

// Waits (bounded) for the record of the program called name.
[[nodiscard]] std::optional<Record> WaitForRecord(const std::string& records,
                                                  const std::string& name);

// Removes every record, before a test starts programs.
void ClearRecords(const std::string& records);

} // namespace testsupport
