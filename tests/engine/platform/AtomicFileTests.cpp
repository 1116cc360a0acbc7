/*
 * Tests whole-file writes, size-limited reads, setting a damaged file aside and clearing leftover
 * temporaries. Each test works in its own temporary folder, and the sorted folder listing is
 * compared where a stray file would matter. Log lines are captured and checked where a failure or
 * a move has to be reported.
 */
#include "engine/platform/AtomicFile.h"

#include "engine/core/Log.h"
#include "engine/platform/FakeClock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace engine::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so sorting is what lets callers compare against a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicFile, WriteReplacesTheWholeFileAndLeavesNoTemporary) {
    testsupport::TempDir dir;
    const fs::path file = dir.Path() / "data.json";
    // The first text is longer than the second, so an overwrite without truncation would leave its
    // tail behind.
    ASSERT_TRUE(AtomicFile::Write(file, "first version, rather long"));
    ASSERT_TRUE(AtomicFile::Write(file, "second"));
    EXPECT_EQ(AtomicFile::Read(file).value_or(""), "second");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"data.json"});
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits; what remains must be read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(AtomicFile, AFailedWriteKeepsTheOldFile) {
    testsupport::TempDir dir;
    const fs::path file = dir.Path() / "data.json";
    ASSERT_TRUE(AtomicFile::Write(file, "good"));
    // A folder in the way of the rename: the write fails after the temporary file was made.
    const fs::path blocked = dir.Path() / "blocked";
    fs::create_directories(blocked / "inside");
    log::Capture capture;
    EXPECT_FALSE(AtomicFile::Write(blocked, "new"));
    // Here the parent folder is absent, so the write has no folder to put the file in.
    EXPECT_FALSE(AtomicFile::Write(dir.Path() / "missing-folder" / "x", "new"));
    EXPECT_EQ(capture.Count("cannot write"), 2);
    EXPECT_EQ(AtomicFile::Read(file).value_or(""), "good");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"blocked", "data.json"}));
}

TEST(AtomicFile, ReadRefusesAbsentAndOversizedFiles) {
    testsupport::TempDir dir;
    const fs::path file = dir.Path() / "big";
    EXPECT_FALSE(AtomicFile::Read(file).has_value());
    ASSERT_TRUE(AtomicFile::Write(file, std::string(100, 'x')));
    // The limit is inclusive: 100 bytes pass a limit of 100 and fail one of 99.
    EXPECT_TRUE(AtomicFile::Read(file, 100).has_value());
    log::Capture capture;
    EXPECT_FALSE(AtomicFile::Read(file, 99).has_value());
    EXPECT_TRUE(capture.Contains("larger than 99 bytes"));
}

TEST(AtomicFile, MoveAsideKeepsTheBytesUnderATimeStampedName) {
    testsupport::TempDir dir;
    FakeClock clock{Clock::TimePoint{1709295307s}};
    // Installs the fixed clock, whose seconds fall at 12:15:07 UTC, the time part of the name
    // expected below. Nothing advances it, so the second move meets the same stamp.
    ScopedClock useClock{clock};
    const fs::path file = dir.Path() / "save.json";
    ASSERT_TRUE(AtomicFile::Write(file, "broken"));
    log::Capture capture;
    const auto first = AtomicFile::MoveAside(file, "test");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->filename(), "save.json.corrupt-20240301T121507Z");
    EXPECT_TRUE(capture.Contains("kept as save.json.corrupt-20240301T121507Z"));
    EXPECT_FALSE(fs::exists(file));
    // A second file set aside in the same second does not overwrite the first.
    ASSERT_TRUE(AtomicFile::Write(file, "broken again"));
    const auto second = AtomicFile::MoveAside(file, "test");
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(*first, *second);
    EXPECT_EQ(AtomicFile::Read(*first).value_or(""), "broken");
    EXPECT_EQ(AtomicFile::Read(*second).value_or(""), "broken again");
    // The second move took the file away again, so nothing is left to set aside.
    EXPECT_FALSE(AtomicFile::MoveAside(file, "gone").has_value());
}

TEST(AtomicFile, StaleTemporariesOfOnlyThatFileAreRemoved) {
    testsupport::TempDir dir;
    // Each unnamed stream closes at the end of its statement, so the files are complete before the
    // clean-up runs.
    std::ofstream(dir.Path() / ".save.json.tmp-abc123") << "half";
    std::ofstream(dir.Path() / ".other.json.tmp-abc123") << "half";
    std::ofstream(dir.Path() / "save.json") << "{}";
    AtomicFile::RemoveStaleTemporaries(dir.Path() / "save.json");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{".other.json.tmp-abc123", "save.json"}));
}

}  // namespace
}  // namespace engine::platform
