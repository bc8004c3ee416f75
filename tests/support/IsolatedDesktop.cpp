/*
 * Builds a throwaway desktop in a temporary folder and reads back how programs were started in it.
 * The constructor lays out the folders, writes the desktop entries and default applications, then
 * points the process's environment at them, so programs started afterwards inherit it. A script
 * written into the bin folder is found first on PATH. If it is the recorder, it leaves a text
 * record under its own file name, which WaitForRecord turns into fields and ClearRecords removes
 * between starts.
 */
#include "support/IsolatedDesktop.h"

#include "support/posix/Records.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace testsupport {

// Programs may be started many times at once under one name: each start
// writes aside under a name of its own, so that none renames another's
// half-written record into place, and the last to finish leaves the record.
const char* const RecorderScript = R"sh(#!/bin/sh
out="$PRICORY_TEST_RECORDS/${0##*/}"
part="$out.$$.part"
{
    printf 'self=%s\n' "$0"
    for a in "$@"; do printf 'arg=%s\n' "$a"; done
    printf 'stdin=%s\n' "$(readlink /proc/$$/fd/0)"
    for f in /proc/$$/fd/*; do printf 'fd=%s\n' "$(readlink "$f")"; done
    read -r stat < /proc/$$/stat
    printf 'stat=%s\n' "$stat"
    while read -r key value; do
        case "$key" in SigBlk:|SigIgn:) printf '%s%s\n' "$key" "$value";; esac
    done < /proc/$$/status
} > "$part"
mv "$part" "$out"
)sh";

void WriteProgram(const std::string& path, std::string_view script) {
    WriteFile(path, script);
    // Replaces the file's mode with 0750 rather than adding to it; without the execute bits the
    // script could not be started by name.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec);
}

IsolatedDesktop::IsolatedDesktop(const std::vector<DesktopApp>& apps,
                                 const std::vector<std::pair<std::string, std::string>>& defaults)
    : bin(root / "bin"), records(root / "records"), files(root / "files"),
      oldPath(std::getenv("PATH") ? std::getenv("PATH") : "") {
    // Parents stand before their children: create_directory makes one level only, so "data" must
    // precede "data/applications".
    for (const char* folder : {"home", "config", "config-dirs", "data", "data/applications",
                               "data-dirs", "cache", "bin", "records", "files"}) {
        std::filesystem::create_directory(root / folder);
    }
    // XDG_DATA_DIRS will name only data-dirs, which would hide the system's MIME database; the
    // link keeps file types recognisable.
    std::filesystem::create_directory_symlink("/usr/share/mime", root / "data-dirs/mime");

    std::string list = "[Default Applications]\n";
    // The pair text/plain and editor gives "text/plain=editor.desktop", so an id must match the id
    // of one of apps to lead to an entry written below.
    for (const auto& [type, id] : defaults)
        list += type + "=" + id + ".desktop\n";
    WriteFile(root / "config/mimeapps.list", list);
    for (const DesktopApp& app : apps) {
        std::string exec = app.exec;
        // Only the first @ROOT@ is replaced, 6 being its length: with the root at /tmp/t,
        // "@ROOT@/bin/view %f" becomes "/tmp/t/bin/view %f".
        if (const std::size_t at = exec.find("@ROOT@"); at != std::string::npos)
            exec.replace(at, 6, root.path());
        WriteFile(root / ("data/applications/" + app.id + ".desktop"),
                  "[Desktop Entry]\nType=Application\nName=Test program\nExec=" + exec +
                      "\nMimeType=" + app.mimeTypes + "\n");
    }

    ::setenv("HOME", (root / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (root / "config-dirs").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (root / "data-dirs").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    ::unsetenv("XDG_CURRENT_DESKTOP");
    ::setenv("PRICORY_TEST_RECORDS", records.c_str(), 1);
    ::setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
}

std::optional<Record> WaitForRecord(const std::string& records, const std::string& name) {
    // Started programs run on their own; a generous bound makes a fault fail
    // rather than hang.
    const std::optional<std::string> text =
        WaitForRecordFile(records + "/" + name, std::chrono::seconds(60));
    if (!text)
        return std::nullopt;
    Record record;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        // Leaves into untouched when the prefix does not match, so the calls can be chained until
        // one takes the line.
        const auto take = [&](std::string_view prefix, std::string& into) {
            if (!line.starts_with(prefix))
                return false;
            into = line.substr(prefix.size());
            return true;
        };
        std::string value;
        if (take("arg=", value)) {
            record.args.push_back(value);
        } else if (take("fd=", value)) {
            record.fdTargets.push_back(value);
        } else if (!take("self=", record.self) && !take("stdin=", record.stdinTarget) &&
                   !take("stat=", record.stat) && !take("SigBlk:", record.blockedSignals)) {
            take("SigIgn:", record.ignoredSignals);
        }
    }
    return record;
}

// Call it once started programs have finished: one still running can lose its part file, or leave
// its record after the clearing.
void ClearRecords(const std::string& records) {
    for (const auto& entry : std::filesystem::directory_iterator(records))
        std::filesystem::remove(entry.path());
}

} // namespace testsupport
