/*
 * Checks the platform file functions on real files, folders, links, FIFOs, sockets and devices,
 * with a TempDir in the tests that touch the disk. Plain tests set up a path, make the call and
 * compare the result with what is on disk afterwards. The parameterised test takes its input from
 * NoRegularFileCases: a case's make function builds the object, the calls run on a second thread
 * under FinishesInTime, and the results are compared once that thread has ended. Paths of FIFOs
 * travel along in a list, so that a call stuck on one can be released.
 */
#include "platform/Files.h"

#include "FinishesInTime.h"
#include "platform/AdFolder.h"
#include "support/TempDir.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using platform::FileRead;
using testsupport::Exists;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

TEST(Files, MakeFolderCreatesOnlyTheLastLevel) {
    TempDir dir;
    EXPECT_TRUE(platform::MakeFolder(dir / "shopad"));
    EXPECT_FALSE(platform::MakeFolder(dir / "shopad")) << "it exists already";
    // The parent is absent, so a function that made parents as well would succeed here and leave
    // "missing" behind for the next check.
    EXPECT_FALSE(platform::MakeFolder(dir / "missing/shopad"));
    EXPECT_FALSE(Exists(dir / "missing"));
}

TEST(Files, CopyReplacesTheDestinationWhole) {
    TempDir dir;
    // Long enough to need several passes through a usual buffer: with 64 KiB a copy takes four.
    // Content is compared whole, so a copy that stopped early or appended to the 13 old bytes
    // would show.
    const std::string big(200000, 'x');
    WriteFile(dir / "sa.dat", big);
    WriteFile(dir / "old.htm", "an older copy");
    ASSERT_TRUE(platform::CopyFileReplacing(dir / "sa.dat", dir / "old.htm"));
    EXPECT_EQ(ReadFile(dir / "old.htm"), big);
}

TEST(Files, AFailedCopyLeavesTheOldFile) {
    TempDir dir;
    WriteFile(dir / "old.htm", "an older copy");
    EXPECT_FALSE(platform::CopyFileReplacing(dir / "missing.dat", dir / "old.htm"));
    EXPECT_EQ(ReadFile(dir / "old.htm"), "an older copy");
    // On Linux a folder can be opened for reading and only the read fails. A copy that emptied its
    // destination between the two would pass the missing-file check above and lose the old file
    // here.
    std::filesystem::create_directory(dir / "folder.dat");
    EXPECT_FALSE(platform::CopyFileReplacing(dir / "folder.dat", dir / "old.htm"));
    EXPECT_EQ(ReadFile(dir / "old.htm"), "an older copy");
    WriteFile(dir / "sa.dat", "new");
    EXPECT_FALSE(platform::CopyFileReplacing(dir / "sa.dat", dir / "no-folder/x.htm"));
}

TEST(Files, WhatIsThereIsToldWithLinksFollowed) {
    TempDir dir;
    WriteFile(dir / "sa.dat", "x");
    std::filesystem::create_directory(dir / "shopad");
    std::filesystem::create_symlink(dir / "shopad", dir / "to-folder");
    std::filesystem::create_symlink(dir / "sa.dat", dir / "to-file");
    std::filesystem::create_symlink(dir / "missing", dir / "dangling");
    struct Case {
        const char* name;
        bool exists;
        bool folder;
    };
    // A link counts as what it leads to, so a dangling one does not exist although its own entry
    // is in the folder. "sa.dat/x" goes through a regular file, which the system reports as "not a
    // directory" rather than "no such file"; both have to come out as absent.
    for (const Case& c :
         {Case{"sa.dat", true, false}, Case{"shopad", true, true}, Case{"to-folder", true, true},
          Case{"to-file", true, false}, Case{"dangling", false, false},
          Case{"missing", false, false}, Case{"sa.dat/x", false, false}}) {
        EXPECT_EQ(platform::PathExists(dir / c.name), c.exists) << c.name;
        EXPECT_EQ(platform::IsFolder(dir / c.name), c.folder) << c.name;
    }
    EXPECT_FALSE(platform::PathExists(""));
}

// A folder deeper than any first guess at a buffer, and one named with
// what a file address must keep: no cut, no change.
TEST(Files, TheCurrentFolderIsToldWhole) {
    TempDir dir;
    // Six levels of 101 bytes and a last one of 6 add 612 bytes to the path. The length has to
    // come from depth, since common file systems limit one name to 255 bytes.
    std::string deep = dir.path();
    for (int level = 0; level < 6; ++level)
        deep += "/" + std::string(100, static_cast<char>('a' + level));
    // A backslash is an ordinary character in a POSIX name; turning it into a slash would name
    // another folder.
    deep += "/a\\b c";
    std::filesystem::create_directories(deep);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(deep);
    const std::string current = platform::CurrentFolder();
    // The working folder belongs to the whole process, so it is put back before the check and
    // before later tests run.
    std::filesystem::current_path(before);
    // The system reports the current folder with links resolved, so the expected path is resolved
    // too; otherwise a temporary folder reached through a link would fail the test.
    EXPECT_EQ(current, std::filesystem::canonical(deep).string());
}

TEST(Files, ReadWholeFileReadsBinaryAndRefusesFolders) {
    TempDir dir;
    // The length is given because the string holds a NUL: without it the constructor would stop
    // there and the test would cover "a" alone.
    const std::string bytes("a\0b\r\n\xff", 6);
    WriteFile(dir / "f", bytes);
    EXPECT_EQ(platform::ReadWholeFile(dir / "f"), bytes);
    EXPECT_EQ(platform::ReadWholeFile(dir.path()), std::nullopt);
    EXPECT_EQ(platform::ReadWholeFile(dir / "missing"), std::nullopt);
}

TEST(Files, ReadRegularFileNeverWaitsAndKeepsToItsBound) {
    TempDir dir;
    const std::string fifo = dir / "fifo";
    // Nobody has the FIFO open for writing, so a plain blocking open() for reading would wait here
    // for good.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    FileRead fromFifo;
    // Starts with a value, so that the nullopt expected below can only come from the call.
    std::optional<std::string> wholeFifo = "not read";
    ASSERT_TRUE(testsupport::FinishesInTime(
        [&] {
            fromFifo = platform::ReadRegularFile(fifo, 100);
            wholeFifo = platform::ReadWholeFile(fifo);
        },
        {fifo}));
    EXPECT_EQ(fromFifo.result, FileRead::Result::Unusable);
    EXPECT_EQ(wholeFifo, std::nullopt);

    WriteFile(dir / "ten", "0123456789");
    // The bound is inclusive, and a longer file is refused rather than cut: ten bytes pass with 10
    // and are Unusable with 9.
    const FileRead atBound = platform::ReadRegularFile(dir / "ten", 10);
    EXPECT_EQ(atBound.result, FileRead::Result::Read);
    EXPECT_EQ(atBound.text, "0123456789");
    EXPECT_EQ(platform::ReadRegularFile(dir / "ten", 9).result, FileRead::Result::Unusable);

    EXPECT_EQ(platform::ReadRegularFile(dir / "missing", 10).result, FileRead::Result::Missing);
    std::filesystem::create_symlink(dir / "gone", dir / "dangling");
    // Missing is decided after following the link, so a link to nothing is told apart from
    // something present but unusable.
    EXPECT_EQ(platform::ReadRegularFile(dir / "dangling", 10).result, FileRead::Result::Missing);
    EXPECT_EQ(platform::ReadRegularFile(dir.path(), 10).result, FileRead::Result::Unusable);
    // Reading this device yields no bytes, which is within any bound; only a check of the kind of
    // file can refuse it.
    EXPECT_EQ(platform::ReadRegularFile("/dev/null", 10).result, FileRead::Result::Unusable);
}

// What may stand where a data file ("sa.dat", "b.dat", "shopper.htm", the
// help file) should be and is no regular file. Each makes it in dir and
// returns its path, with the FIFOs a stuck open() would wait on.
struct NoRegularFileCase {
    const char* name;
    // Adds to fifos the FIFOs it creates, not links to them. The path returned may lie outside
    // dir, as "/dev/zero" does.
    std::function<std::string(const TempDir& dir, std::vector<std::string>& fifos)> make;
    const char* why; // the reason LastFileErrorText gives
};

std::string MakeFifo(const std::string& path, std::vector<std::string>& fifos) {
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
    fifos.push_back(path);
    return path;
}

std::string Linked(const TempDir& dir, const std::string& target) {
    std::filesystem::create_symlink(target, dir / "sa.dat");
    return dir / "sa.dat";
}

// A socket of the test's own, bound to path for as long as the test runs.
std::string MakeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a short fixed array, and a path that just fills it leaves no room for the
    // closing NUL. The zeroed address and the copy of at most one byte less than the array keep
    // that NUL in place.
    EXPECT_LT(path.size(), sizeof address.sun_path) << path;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    // bind() creates the entry in the file system. Closing the descriptor does not remove it, so
    // the path still names a socket when the test uses it.
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    ::close(fd);
    return path;
}

// Named in the test's report by its name, not its bytes.
void PrintTo(const NoRegularFileCase& c, std::ostream* out) {
    *out << c.name;
}

const NoRegularFileCase NoRegularFileCases[] = {
    {"Fifo", [](const TempDir& dir, auto& fifos) { return MakeFifo(dir / "sa.dat", fifos); },
     "Is a FIFO, not a regular file"},
    {"LinkToAFifo",
     [](const TempDir& dir, auto& fifos) { return Linked(dir, MakeFifo(dir / "fifo", fifos)); },
     "Is a FIFO, not a regular file"},
    {"Folder",
     [](const TempDir& dir, auto&) {
         std::filesystem::create_directory(dir / "sa.dat");
         return dir / "sa.dat";
     },
     "Is a directory"},
    {"LinkToAFolder", [](const TempDir& dir, auto&) { return Linked(dir, dir.path()); },
     "Is a directory"},
    // Endless: a copy would fill the disk.
    {"DeviceZero", [](const TempDir&, auto&) { return std::string{"/dev/zero"}; },
     "Is a device, not a regular file"},
    {"LinkToDeviceNull", [](const TempDir& dir, auto&) { return Linked(dir, "/dev/null"); },
     "Is a device, not a regular file"},
    {"Socket", [](const TempDir& dir, auto&) { return MakeSocket(dir / "sa.dat"); },
     "Is a socket, not a regular file"},
};

// Holds no state of its own; it only ties the case type to TEST_P.
class NoRegularFile : public ::testing::TestWithParam<NoRegularFileCase> {};

// Refused at once by the copy and by the reads alike, with the reason told;
// an older copy stays as it was and nothing is left beside it.
TEST_P(NoRegularFile, IsRefusedAtOnceByTheCopyAndTheReads) {
    TempDir dir;
    std::filesystem::create_directory(dir / "shopad");
    const std::string older = dir / "shopad/shopperad.htm";
    WriteFile(older, "an older copy");
    std::vector<std::string> fifos;
    const std::string from = GetParam().make(dir, fifos);

    // The results start at values that the checks below reject, so a call that was skipped cannot
    // pass as a refusal.
    bool copied = true;
    std::string why;
    FileRead read{FileRead::Result::Read, "not read"};
    std::optional<std::string> whole = "not read";
    bool seen = false;
    ASSERT_TRUE(testsupport::FinishesInTime(
        [&] {
            copied = platform::CopyFileReplacing(from, older);
            // Asked directly after the copy, so that the reason compared is the copy's and not
            // that of a later read.
            why = platform::LastFileErrorText();
            // The bound of 1 MiB is not what refuses these: /dev/null would give an empty text
            // well within it, so Unusable must come from the kind of file.
            read = platform::ReadRegularFile(from, 1 << 20);
            whole = platform::ReadWholeFile(from);
            seen = platform::IsThereButNoRegularFile(from);
        },
        fifos))
        << "it waited";
    EXPECT_FALSE(copied);
    EXPECT_EQ(why, GetParam().why);
    EXPECT_EQ(read.result, FileRead::Result::Unusable);
    EXPECT_EQ(read.text, "");
    EXPECT_EQ(whole, std::nullopt);
    EXPECT_TRUE(seen) << "Show in Browser refuses it too";
    EXPECT_EQ(ReadFile(older), "an older copy");
    // Listing the whole folder finds a leftover under any name, so the test need not know how a
    // temporary file would be called.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "shopad"))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"shopperad.htm"}) << "no temporary file is left";
}

// The counterpart of the cases above: a link is judged by its target, and a path with nothing
// behind it is "not there" rather than "there but not regular".
TEST(Files, ARegularFileOrNothingIsNoneOfThose) {
    TempDir dir;
    WriteFile(dir / "shopper.htm", "page");
    std::filesystem::create_symlink(dir / "shopper.htm", dir / "link.htm");
    std::filesystem::create_symlink(dir / "gone", dir / "dangling.htm");
    for (const char* name : {"shopper.htm", "link.htm", "dangling.htm", "missing.htm"})
        EXPECT_FALSE(platform::IsThereButNoRegularFile(dir / name)) << name;
}

// The generator's result becomes the end of the test's name; GoogleTest requires it to be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, NoRegularFile, ::testing::ValuesIn(NoRegularFileCases),
                         [](const auto& info) { return std::string{info.param.name}; });

TEST(Files, AFolderSettingGetsItsFinalSeparator) {
    EXPECT_EQ(platform::FolderSettingAsPrefix("/tmp/x/md"), "/tmp/x/md/");
    EXPECT_EQ(platform::FolderSettingAsPrefix("/tmp/x/md/"), "/tmp/x/md/");
    EXPECT_EQ(platform::FolderSettingAsPrefix("/"), "/");
    EXPECT_EQ(platform::FolderSettingAsPrefix("relative"), "relative/");
    // An empty setting stays empty: adding the separator would turn "not set" into the root
    // folder.
    EXPECT_EQ(platform::FolderSettingAsPrefix(""), "");
}

TEST(Files, AFolderComesWithTheFoldersAboveItOutermostFirst) {
    using Levels = std::vector<std::string>;
    // The levels keep the spelling of the input: "//srv//www/" gives "//srv" and "//srv//www",
    // without an empty level for a doubled slash or the final one. "/" is listed only when it is
    // the whole path. With the outermost first, MakeFolder, which makes one level at a time, can
    // be called on them in order.
    const struct {
        const char* folder;
        Levels levels;
    } cases[] = {
        {"site/ads", {"site", "site/ads"}},
        {"/srv/www/ads", {"/srv", "/srv/www", "/srv/www/ads"}},
        {"//srv//www/", {"//srv", "//srv//www"}},
        {"ads", {"ads"}},
        {"./a", {".", "./a"}},
        {"/", {"/"}},
        {"C:/x", {"C:", "C:/x"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::FolderAndItsParents(c.folder), c.levels) << c.folder;
}

TEST(Files, WithoutASettingTheInstallFolderIsTheCurrentOne) {
    // The current folder is told as an empty prefix: a file name appended to it is simply a
    // relative path.
    EXPECT_EQ(platform::InstallFolderWhenUnset(), "");
}

} // namespace
