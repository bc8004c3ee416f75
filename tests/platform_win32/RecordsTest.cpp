// The records the tests' fake programs leave for them, through the system's
// own file functions: what the reader meets while a writer is at work.
#include "support/win32/Records.h"

#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <windows.h>

namespace {

using testsupport::WaitForRecord;
using testsupport::WriteRecord;

TEST(Records, AWriteReplacesTheRecordAndLeavesNothingElse) {
    const testsupport::TempDir dir;
    const std::string record = dir.path() + "\\record.txt";
    ASSERT_TRUE(WriteRecord(record, "first\nrun"));
    ASSERT_TRUE(WriteRecord(record, "second\nrun"));
    EXPECT_EQ(WaitForRecord(record, 1000), "second\nrun");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename(), "record.txt");
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// The system's move keeps the final name open for a moment after the rename,
// with the right to delete it: a reader that does not share that right is
// refused then.
TEST(Records, ARecordHeldOpenByTheMoveThatMadeItIsRead) {
    const testsupport::TempDir dir;
    const std::string record = dir.path() + "\\record.txt";
    ASSERT_TRUE(WriteRecord(record, "command line\nshow"));
    const HANDLE held = ::CreateFileA(record.c_str(), DELETE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(WaitForRecord(record, 2000), "command line\nshow");
    ::CloseHandle(held);
}

TEST(Records, ARecordThatNeverCameIsNothingAfterTheWait) {
    const testsupport::TempDir dir;
    EXPECT_EQ(WaitForRecord(dir.path() + "\\record.txt", 300), std::nullopt);
}

} // namespace
