/*
 * Checks that ProfileFiles reads settings from the user's folder first and the defaults folder
 * second, and that it writes to the user's side without harming what is there. The fixture keeps
 * both folders under one temporary root, and the tests lay files, links or other objects in them
 * before calling ReadString or WriteString. After a write they look at the exact bytes, the file
 * mode, the links and the number of folder entries, so that a replaced link or a leftover
 * temporary file is noticed. A parameterised part repeats one read and one write for things that
 * are no usable settings file, under FinishesInTime because a FIFO could block them.
 */
#include "platform/ProfileFiles.h"

#include "FinishesInTime.h"
#include "platform/Files.h"
#include "support/TempDir.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

using platform::MaxProfileFileSize;
using platform::ProfileFiles;
using testsupport::FinishesInTime;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

class ProfileFilesTest : public ::testing::Test {
protected:
    // The order of these members matters: they are initialised from top to bottom, user and
    // defaults are built from root, and profiles is built from both.
    TempDir root;
    std::string user = root / "config/pricory";
    std::string defaults = root / "share/pricory";
    ProfileFiles profiles{{user, defaults}};

    // Runs after the members are constructed, so ProfileFiles is given two folders that do not
    // exist yet.
    void SetUp() override {
        std::filesystem::create_directories(user);
        std::filesystem::create_directories(defaults);
    }
    // "(default)" stands for "found nowhere", which keeps a missing key distinct from an empty
    // value. Without a capacity the value is expected uncut.
    std::string Read(const char* key, std::optional<std::size_t> capacity = std::nullopt) const {
        return profiles.ReadString("Settings", key, "(default)", capacity, "pricory.ini");
    }
};

TEST_F(ProfileFilesTest, MissingFilesGiveTheDefault) {
    EXPECT_EQ(Read("main dir"), "(default)");
    EXPECT_FALSE(testsupport::Exists(user + "/pricory.ini")) << "reading creates nothing";
}

TEST_F(ProfileFilesTest, UserFileComesFirstAndTheDefaultsFileFillsItsGaps) {
    WriteFile(defaults + "/pricory.ini", "[Settings]\nmain dir=/usr/share/pricory/\nbrowser=/d\n");
    EXPECT_EQ(Read("main dir"), "/usr/share/pricory/");
    // Holds one of the two keys, so the fallback has to work key by key: a user's file that exists
    // must not hide the rest of the defaults.
    WriteFile(user + "/pricory.ini", "[Settings]\r\nbrowser=/usr/bin/b\r\n");
    EXPECT_EQ(Read("browser"), "/usr/bin/b");
    EXPECT_EQ(Read("main dir"), "/usr/share/pricory/") << "key missing in the user's file";
    // The key is present but under another section; returning /wrong/ would mean that the section
    // name was ignored.
    WriteFile(user + "/pricory.ini", "[Other]\r\nmain dir=/wrong/\r\n");
    EXPECT_EQ(Read("main dir"), "/usr/share/pricory/") << "section missing in the user's file";
    EXPECT_EQ(Read("nothing"), "(default)");
}

TEST_F(ProfileFilesTest, CapacityCutsTheValue) {
    WriteFile(user + "/pricory.ini", "[Settings]\nmain dir=" + std::string(300, 'd') + "\n");
    // The capacity counts a closing NUL, as for a C buffer, so 256 leaves 255 of the 300
    // characters.
    EXPECT_EQ(Read("main dir", 256), std::string(255, 'd'));
    EXPECT_EQ(Read("main dir"), std::string(300, 'd'));
}

TEST_F(ProfileFilesTest, WriteCreatesFolderFileAndSection) {
    // Removes two levels, "config" and "config/pricory", so the write has to make the parent
    // folder as well.
    std::filesystem::remove_all(root / "config");
    ASSERT_TRUE(profiles.WriteString("Settings", "browser", "/usr/bin/b", "pricory.ini"));
    EXPECT_EQ(ReadFile(user + "/pricory.ini"), "[Settings]\r\nbrowser=/usr/bin/b\r\n");
    // Two writes to a second file: the first creates its section, and the next must add to that
    // section instead of opening another of the same name.
    ASSERT_TRUE(profiles.WriteString("WWW-BROWSER", "PATH", "/usr/bin/b", "navrun.ini"));
    ASSERT_TRUE(profiles.WriteString("WWW-BROWSER", "USER SET", "Y", "navrun.ini"));
    EXPECT_EQ(ReadFile(user + "/navrun.ini"), "[WWW-BROWSER]\r\nPATH=/usr/bin/b\r\nUSER SET=Y\r\n");
}

TEST_F(ProfileFilesTest, WriteKeepsEveryOtherByteAndTheFileMode) {
    // Has LF line ends, a comment, a blank line, a section after the changed one and no final line
    // end: a writer that rebuilt the file from parsed values would alter at least one of them.
    const std::string before = "; hand-written\n\n[Settings]\nmain dir=/x/\nbrowser=old\n[Z]\nq=1";
    WriteFile(user + "/pricory.ini", before);
    ::chmod((user + "/pricory.ini").c_str(), 0640);
    ASSERT_TRUE(profiles.WriteString("Settings", "browser", "/new", "pricory.ini"));
    EXPECT_EQ(ReadFile(user + "/pricory.ini"),
              "; hand-written\n\n[Settings]\nmain dir=/x/\nbrowser=/new\n[Z]\nq=1");
    // A file put in place of the old one brings its own mode along, so 0640 survives only if it is
    // carried over on purpose.
    struct stat st = {};
    ASSERT_EQ(::stat((user + "/pricory.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(user),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left behind";
}

// Counts the direct entries; "." and ".." are not among them, and a link is one entry whatever it
// points to.
std::size_t EntriesIn(const std::string& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator()));
}

// Follows links, so for a link it gives the target's mode. The mask keeps the set-user-ID,
// set-group-ID and sticky bits besides the permissions, so one set by mistake fails the
// comparison.
mode_t ModeOf(const std::string& path) {
    struct stat st = {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

TEST_F(ProfileFilesTest, WriteThroughALinkReplacesTheFileItPointsTo) {
    std::filesystem::create_directories(root / "dotfiles");
    WriteFile(root / "dotfiles/real.ini", "[Settings]\nbrowser=old\n");
    ::chmod((root / "dotfiles/real.ini").c_str(), 0640);
    // A relative target counts from the folder that holds the link: from config/pricory, "../../"
    // leads to root and then on to dotfiles/real.ini.
    std::filesystem::create_symlink("../../dotfiles/real.ini", user + "/pricory.ini");
    ASSERT_TRUE(profiles.WriteString("Settings", "browser", "/new", "pricory.ini"));
    // Renaming a new file onto the link's own path would replace the link and leave real.ini with
    // its old text, so the link is checked as well as the content.
    ASSERT_TRUE(std::filesystem::is_symlink(user + "/pricory.ini"));
    EXPECT_EQ(std::filesystem::read_symlink(user + "/pricory.ini"), "../../dotfiles/real.ini");
    EXPECT_EQ(ReadFile(root / "dotfiles/real.ini"), "[Settings]\nbrowser=/new\n");
    EXPECT_EQ(ModeOf(root / "dotfiles/real.ini"), 0640u);
    EXPECT_EQ(EntriesIn(user), 1u);
    EXPECT_EQ(EntriesIn(root / "dotfiles"), 1u) << "no temporary file is left beside the target";
}

TEST_F(ProfileFilesTest, WriteThroughADanglingLinkCreatesTheFileItPointsTo) {
    std::filesystem::create_directories(root / "dotfiles");
    // The target's folder exists and only the file is absent. With no old text to take line ends
    // from, the new file gets CR LF.
    std::filesystem::create_symlink("../../dotfiles/pricory.ini", user + "/pricory.ini");
    ASSERT_TRUE(profiles.WriteString("Settings", "browser", "/new", "pricory.ini"));
    ASSERT_TRUE(std::filesystem::is_symlink(user + "/pricory.ini"));
    EXPECT_EQ(std::filesystem::read_symlink(user + "/pricory.ini"), "../../dotfiles/pricory.ini");
    EXPECT_EQ(ReadFile(root / "dotfiles/pricory.ini"), "[Settings]\r\nbrowser=/new\r\n");
    EXPECT_EQ(Read("browser"), "/new");
    EXPECT_EQ(EntriesIn(user), 1u);
    EXPECT_EQ(EntriesIn(root / "dotfiles"), 1u);
}

TEST_F(ProfileFilesTest, AChainOfLinksIsFollowedEachFromItsOwnFolder) {
    // The second link's relative target counts from its own folder, not
    // from the folder of the first link.
    std::filesystem::create_directories(root / "chain");
    std::filesystem::create_directories(root / "real");
    std::filesystem::create_symlink("../../chain/second", user + "/pricory.ini");
    // Counted from chain, this leads to root's real/pricory.ini. Counted from the first link's
    // folder it would lead to config/real/pricory.ini instead.
    std::filesystem::create_symlink("../real/pricory.ini", root / "chain/second");
    ASSERT_TRUE(profiles.WriteString("Settings", "browser", "/one", "pricory.ini"));
    EXPECT_EQ(ReadFile(root / "real/pricory.ini"), "[Settings]\r\nbrowser=/one\r\n");
    // The first write met a chain ending in nothing; this one meets the same chain ending in a
    // file, so creating and replacing are both covered.
    ASSERT_TRUE(profiles.WriteString("Settings", "main dir", "/d/", "pricory.ini"));
    EXPECT_EQ(ReadFile(root / "real/pricory.ini"),
              "[Settings]\r\nbrowser=/one\r\nmain dir=/d/\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(user + "/pricory.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(root / "chain/second"));
    EXPECT_EQ(EntriesIn(root / "chain"), 1u);
    EXPECT_EQ(EntriesIn(root / "real"), 1u);
}

TEST_F(ProfileFilesTest, ALinkLoopWritesNothing) {
    // The two links name each other, so no target is ever reached. Following them needs a limit,
    // and the write has to report failure rather than replace one of the links by a file.
    std::filesystem::create_symlink("loop.ini", user + "/pricory.ini");
    std::filesystem::create_symlink("pricory.ini", user + "/loop.ini");
    EXPECT_EQ(Read("main dir"), "(default)");
    EXPECT_FALSE(profiles.WriteString("Settings", "browser", "/b", "pricory.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(user + "/pricory.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(user + "/loop.ini"));
    EXPECT_EQ(EntriesIn(user), 2u);
}

TEST_F(ProfileFilesTest, ALinkToAnotherFileSystemIsWrittenThere) {
    // A temporary file beside the link rather than beside its target could
    // not be renamed across file systems.
    struct stat here = {}, shm = {};
    // Two paths are on different file systems when their device numbers differ. Where they are the
    // same, or /dev/shm is absent, a rename between them would prove nothing, so the test is
    // skipped.
    if (::stat(root.path().c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 ||
        here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    std::string other = "/dev/shm/pricory-test-XXXXXX";
    // mkdtemp() writes the chosen name over the X's in the string itself, so from here on other is
    // the real path.
    ASSERT_NE(::mkdtemp(other.data()), nullptr);
    std::filesystem::create_symlink(other + "/pricory.ini", user + "/pricory.ini");
    // The folder lies outside root, so the test removes it itself. Results are kept in variables
    // first, and no check that could leave the test early stands between the write and the
    // removal.
    const bool written = profiles.WriteString("Settings", "browser", "/b", "pricory.ini");
    const bool exists = testsupport::Exists(other + "/pricory.ini");
    const std::string text = exists ? ReadFile(other + "/pricory.ini") : "";
    std::filesystem::remove_all(other);
    EXPECT_TRUE(written);
    EXPECT_EQ(text, "[Settings]\r\nbrowser=/b\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(user + "/pricory.ini"));
    EXPECT_EQ(EntriesIn(user), 1u);
}

// What may stand in a settings file's place besides a regular file; each is
// read as missing and never replaced.
struct NotASettingsFile {
    const char* name;
    // Puts the object at path; root is for cases that need a second object elsewhere. A plain
    // function pointer is enough because the lambdas in the table capture nothing.
    void (*make)(const std::string& path, const std::string& root);
    bool isFifo;
};

// Without this GoogleTest would print the raw bytes of the struct, including pointer values that
// tell the reader nothing.
void PrintTo(const NotASettingsFile& c, std::ostream* os) {
    *os << c.name;
}

void MakeFifo(const std::string& path, const std::string&) {
    // A failed ASSERT returns from this helper only, not from the test that called it; it also
    // requires the function to return void.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
}

// A sparse file over the bound, with a value at its start that a reader of
// the whole file would find.
void MakeOversized(const std::string& path, const std::string&) {
    WriteFile(path, "[Settings]\r\nmain dir=/read/anyway/\r\nbrowser=/b\r\n");
    // One byte over the bound, the counterpart of the later test in which a file of exactly
    // MaxProfileFileSize is read. Extending the file adds zero bytes and leaves the settings at
    // its start intact.
    std::filesystem::resize_file(path, MaxProfileFileSize + 1);
}

const NotASettingsFile NotSettingsFiles[] = {
    {"Fifo", MakeFifo, true},
    {"LinkToAFifo",
     [](const std::string& path, const std::string& root) {
         // The FIFO goes into root and not beside the link, so the user's folder holds just the
         // link when its entries are counted.
         MakeFifo(root + "/fifo", root);
         std::filesystem::create_symlink(root + "/fifo", path);
     },
     true},
    {"Folder",
     [](const std::string& path, const std::string&) {
         std::filesystem::create_directories(path + "/inside");
     },
     false},
    {"OverSixteenMiB", MakeOversized, false},
    {"LinkToDevNull",
     [](const std::string& path, const std::string&) {
         std::filesystem::create_symlink("/dev/null", path);
     },
     false},
};

// The kind, size and link target of what is at path, to see it unchanged.
std::string Describe(const std::string& path) {
    // lstat() looks at the entry itself and stat() at what it leads to, so both a replaced link
    // and a changed target alter the text. A link to /dev/null gives "link to /dev/null device".
    // Content is not compared, only the size of a file.
    struct stat lst = {}, st = {};
    if (::lstat(path.c_str(), &lst) != 0)
        return "missing";
    std::string d = S_ISLNK(lst.st_mode) ? "link to " + std::filesystem::read_symlink(path).string()
                                         : std::string{};
    if (::stat(path.c_str(), &st) != 0)
        return d + " (dangling)";
    d += S_ISFIFO(st.st_mode)  ? " fifo"
         : S_ISDIR(st.st_mode) ? " folder"
         : S_ISCHR(st.st_mode) ? " device"
                               : " file of " + std::to_string(st.st_size) + " bytes";
    return d;
}

// ProfileFilesTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class NotASettingsFileTest : public ProfileFilesTest,
                             public ::testing::WithParamInterface<NotASettingsFile> {};

TEST_P(NotASettingsFileTest, IsReadAsMissingAndNeverReplaced) {
    const NotASettingsFile& c = GetParam();
    const std::string file = user + "/pricory.ini";
    // Gives the read a recognisable second source: /from/defaults/ shows that the user's entry was
    // passed over, where the oversized file would have given /read/anyway/.
    WriteFile(defaults + "/pricory.ini", "[Settings]\nmain dir=/from/defaults/\n");
    c.make(file, root.path());
    // Taken after the object is made and before the first call, so that the comparison at the end
    // covers the read as well as the write.
    const std::string before = Describe(file);
    const std::size_t entries = EntriesIn(user);

    std::string mainDir;
    bool written = true;
    // The list names the settings path even when it is a link, since opening the link for writing
    // reaches the FIFO behind it.
    const std::vector<std::string> fifos{file};
    ASSERT_TRUE(FinishesInTime([&] { mainDir = Read("main dir"); }, fifos)) << "reading waited";
    ASSERT_TRUE(FinishesInTime(
        [&] { written = profiles.WriteString("Settings", "browser", "/new", "pricory.ini"); },
        fifos))
        << "writing waited";

    EXPECT_EQ(mainDir, "/from/defaults/");
    EXPECT_FALSE(written);
    EXPECT_EQ(Describe(file), before);
    EXPECT_EQ(EntriesIn(user), entries) << "no temporary file is left beside it";
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotASettingsFileTest, ::testing::ValuesIn(NotSettingsFiles),
                         [](const auto& info) { return std::string{info.param.name}; });

TEST_F(ProfileFilesTest, AFifoAsTheDefaultsFileGivesTheCallersDefault) {
    const std::string fifo = defaults + "/pricory.ini";
    // The user's file is absent and the defaults file cannot be used, so nothing but the caller's
    // default is left to return.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string value;
    ASSERT_TRUE(FinishesInTime([&] { value = Read("main dir"); }, {fifo}));
    EXPECT_EQ(value, "(default)");
}

TEST_F(ProfileFilesTest, AFileOfExactlySixteenMiBIsStillRead) {
    const std::string file = user + "/pricory.ini";
    WriteFile(file, "[Settings]\r\nmain dir=/big/\r\n");
    // Fills the file up to the bound with zero bytes. They come after the last line end, so the
    // value above them must still be found.
    std::filesystem::resize_file(file, MaxProfileFileSize);
    EXPECT_EQ(Read("main dir"), "/big/");
}

TEST_F(ProfileFilesTest, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
    const std::string before = "[Settings]\r\nmain dir=/x/\r\n";
    WriteFile(user + "/pricory.ini", before);
    // A file size limit makes the kernel refuse the write part of the way
    // through, for root as for anyone.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the limit also sends SIGXFSZ, which ends the process by default. Ignored, it
    // leaves the write to fail with an error that WriteString can report.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Lowers the soft limit alone, so that it can be raised again without privileges. The value of
    // 10000 bytes cannot fit into 4096, so the write breaks off after it has begun.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit holds for the whole process, so it is lifted directly after this call, before any
    // check can write output. The signal handler comes back last, when the limit can no longer
    // trigger it.
    const bool written =
        profiles.WriteString("Settings", "browser", std::string(10000, 'b'), "pricory.ini");
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadFile(user + "/pricory.ini"), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(user),
                            std::filesystem::directory_iterator()),
              1)
        << "the half-written temporary file is removed";
}

TEST_F(ProfileFilesTest, AFolderThatCannotBeMadeWritesNothing) {
    std::filesystem::remove_all(root / "config");
    // A regular file takes the place of the parent folder, so "config/pricory" cannot be created,
    // and the file in the way must not be removed to make room.
    WriteFile(root / "config", "a file where the folder should be");
    EXPECT_FALSE(profiles.WriteString("Settings", "browser", "/b", "pricory.ini"));
    EXPECT_EQ(ReadFile(root / "config"), "a file where the folder should be");
}

TEST_F(ProfileFilesTest, AnUnreadableSettingsFileIsNeitherReadNorReplaced) {
    // The inner folder shows that the contents were left alone too, not just that some folder is
    // still there. With no defaults file, the read ends at the caller's default.
    std::filesystem::create_directories(user + "/pricory.ini/inside");
    EXPECT_EQ(Read("main dir"), "(default)");
    EXPECT_FALSE(profiles.WriteString("Settings", "browser", "/b", "pricory.ini"));
    EXPECT_TRUE(std::filesystem::is_directory(user + "/pricory.ini/inside"));
}

TEST_F(ProfileFilesTest, RefusedValueLeavesTheFileAsItWas) {
    const std::string before = "[Settings]\nbrowser=old\n";
    WriteFile(user + "/pricory.ini", before);
    // Written as it is, this value would end its line, open a second [Settings] and set "main dir"
    // there. The whole write is refused, with no shortened value stored.
    EXPECT_FALSE(profiles.WriteString("Settings", "browser", "a\n[Settings]\nmain dir=/evil/",
                                      "pricory.ini"));
    EXPECT_EQ(ReadFile(user + "/pricory.ini"), before);
}

TEST_F(ProfileFilesTest, OnlyBareNamesAreFiles) {
    // The file exists and holds the key, and "../../outside.ini" reaches it from the user's and
    // the defaults folder alike. An empty result can therefore only come from refusing the name.
    WriteFile(root / "outside.ini", "[Settings]\nmain dir=/x/\n");
    EXPECT_EQ(profiles.ReadString("Settings", "main dir", "", std::nullopt, "../../outside.ini"),
              "");
    // The path would lead into "config", which exists, so the failure is due to the name and not
    // to a missing folder.
    EXPECT_FALSE(profiles.WriteString("Settings", "k", "v", "../x.ini"));
}

TEST(DefaultProfileLocations, FollowTheBaseDirectoryRules) {
    {
        // Sits in a block of its own so that it is destroyed before the next case sets the same
        // variable.
        testsupport::ScopedEnv xdg("XDG_CONFIG_HOME", "/tmp/cfg");
        EXPECT_EQ(platform::DefaultProfileLocations().userDir, "/tmp/cfg/pricory");
    }
    {
        // The base directory rules accept absolute paths only, so a relative value counts as unset
        // and the folder falls back to .config under HOME.
        testsupport::ScopedEnv xdg("XDG_CONFIG_HOME", "relative/ignored");
        testsupport::ScopedEnv home("HOME", "/home/someone");
        EXPECT_EQ(platform::DefaultProfileLocations().userDir, "/home/someone/.config/pricory");
    }
    // The defaults are located from the program's own folder, whatever the environment says. The
    // path is compared as text, with its ".." still in it.
    EXPECT_EQ(platform::DefaultProfileLocations().defaultsDir,
              platform::ExecutableDir() + "/../share/pricory");
}

} // namespace
