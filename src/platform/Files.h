#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The separator between a folder and a name in it.
[[nodiscard]] char PathSeparator();

// Whether two names differing only in letter case name different files.
[[nodiscard]] bool FileNamesAreCaseSensitive();

// Whether something is at path, a link followed to what it names.
[[nodiscard]] bool PathExists(const std::string& path);

// Whether path names a folder, or a link to one.
[[nodiscard]] bool IsFolder(const std::string& path);

// The current folder, its separators written "/" (as in a file address);
// empty when the system cannot say.
[[nodiscard]] std::string CurrentFolder();

// Creates the last level of path. False when it could not (it exists, or its
// parent is missing).
bool MakeFolder(const std::string& path);

// The folders from the outermost one below the root (a drive, a share) down
// to folder itself, each the beginning of folder: the ones to make, in
// order, for folder to be there.
[[nodiscard]] std::vector<std::string> FolderAndItsParents(std::string_view folder);

// FolderAndItsParents for a folder whose first root characters name its root
// (nothing to make) and whose names end at any of separators; folder itself
// when it is a root.
[[nodiscard]] std::vector<std::string> FolderLevelsAfter(std::string_view folder, std::size_t root,
                                                         std::string_view separators);

// Creates path with every missing folder above it. True when it is a folder
// afterwards, also when it already was.
bool MakeFolders(const std::string& path);

// Copies from to to, replacing an existing to. On Linux the copy replaces it
// as a whole, so one that fails half-way leaves an older file as it was; on
// Windows it is the system's own copy (CopyFileW), which does that itself.
// Only a regular file (or a link to one) is copied: a folder, a FIFO, a
// device or a pipe in from's place is refused at once, never waited on, and
// why is left for LastFileErrorText.
bool CopyFileReplacing(const std::string& from, const std::string& to);

// Writes contents to path through a temporary file beside it, so readers see
// the old file or the new one, never a mix. Keeps an existing file's mode. A
// link stays a link: the file at the end of its chain is written, created
// when the link dangles. False, and nothing changed, when that is not a
// regular file.
bool WriteFileAtomically(const std::string& path, std::string_view contents);

// What reading a file that may or may not be there found.
struct FileRead {
    enum class Result {
        Read,     // text holds the whole file
        Missing,  // nothing there (a dangling link included)
        Unusable, // there, but not a regular file, too large or not readable
    };
    Result result = Result::Missing;
    std::string text;
};

// Reads path when it is (or links to) a regular file of at most maxSize
// bytes. Never waits on a FIFO, a device or a pipe.
[[nodiscard]] FileRead ReadRegularFile(const std::string& path, std::size_t maxSize);

// Whether path names a file that is there (or a link to one): not a folder,
// not nothing.
[[nodiscard]] bool IsExistingFile(const std::string& path);

// Whether something is at path (a link followed) that is not a regular file:
// a folder, a FIFO, a device, a pipe. Found without reading from it, so
// without waiting; false for a regular file and for nothing there.
[[nodiscard]] bool IsThereButNoRegularFile(const std::string& path);

// The whole content of a regular file; nothing when it cannot be read.
[[nodiscard]] std::optional<std::string> ReadWholeFile(const std::string& path);

// A folder named by a setting made into a prefix that a name is appended to
// directly: where the system needs it, the final separator is added (an empty
// value stays empty, a bare name for the current folder).
[[nodiscard]] std::string FolderSettingAsPrefix(std::string folder);

// The install folder as a prefix when no setting names one. On Windows the
// data files are installed beside the programs, so it is the running
// program's folder with its separator; elsewhere they are not, and it is
// empty (names relative to the current folder).
[[nodiscard]] std::string InstallFolderWhenUnset();

// The folder of the running program, without a trailing separator.
[[nodiscard]] std::string ExecutableDir();

} // namespace platform
