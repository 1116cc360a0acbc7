// The change log a store's writes are handed to: what an open reads back from a log a killed,
// older, newer or damaged process left, and what the database ends up holding.
#include "engine/platform/ChangeLog.h"
#include "engine/platform/LoggedKeyValueFile.h"

#include "engine/core/Log.h"
#include "support/RefusingDisk.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace engine::platform {
namespace {

namespace fs = std::filesystem;
using Value = SqliteKeyValueFile::Value;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

int CountAside(const fs::path& folder, const std::string& name) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(name + ".corrupt-")) ++n;
    }
    return n;
}

class ChangeLogTest : public ::testing::Test {
protected:
    fs::path File() const { return dir.Path() / "changes"; }
    std::unique_ptr<ChangeLog> Open(std::uint64_t applied = 0) {
        pending.clear();
        return ChangeLog::Open(File(), applied, pending);
    }
    // Three changes of every kind of value; returns the log's size after each.
    std::vector<std::uint64_t> AppendThree(ChangeLog& log) {
        std::vector<std::uint64_t> ends;
        EXPECT_TRUE(log.Append(false, "kills", 1, Value{std::int64_t{41}}));
        ends.push_back(log.End());
        EXPECT_TRUE(log.Append(false, "name", 3, Value{std::string("Ana\0Bo", 6)}));
        ends.push_back(log.End());
        EXPECT_TRUE(log.Append(true, "kills", 0, Value{}));
        ends.push_back(log.End());
        return ends;
    }

    testsupport::TempDir dir;
    std::vector<ChangeLog::Record> pending;
};

TEST_F(ChangeLogTest, ChangesReadBackInOrderPastTheAppliedNumber) {
    {
        auto log = Open();
        ASSERT_NE(log, nullptr);
        AppendThree(*log);
        EXPECT_EQ(log->LastSequence(), 3u);
    }
    auto log = Open(1);
    ASSERT_NE(log, nullptr);
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].sequence, 2u);
    EXPECT_EQ(pending[0].change.key, "name");
    EXPECT_EQ(pending[0].change.type, 3);
    EXPECT_EQ(std::get<std::string>(pending[0].change.value), std::string("Ana\0Bo", 6));
    EXPECT_TRUE(pending[1].change.remove);
    EXPECT_EQ(pending[1].change.key, "kills");
    // Numbering goes on after the last record, whatever the database had applied.
    ASSERT_TRUE(log->Append(false, "deaths", 1, Value{std::int64_t{2}}));
    EXPECT_EQ(log->LastSequence(), 4u);
    std::vector<ChangeLog::Record> back;
    ASSERT_TRUE(log->Read(pending.back().next, log->End(), back));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].sequence, 4u);
    EXPECT_EQ(std::get<std::int64_t>(back[0].change.value), 2);
}

// A kill in the middle of an append, at any byte of the last record: the records before it are
// read, the torn one is not, and the next append lands where it can be read back.
TEST_F(ChangeLogTest, ATornLastRecordIsDroppedAndTheNextAppendIsReadBack) {
    std::vector<std::uint64_t> ends;
    {
        auto log = Open();
        ends = AppendThree(*log);
    }
    const std::string whole = ReadBytes(File());
    const std::uint64_t lastStart = ends[1];
    for (std::uint64_t cut : {lastStart + 1, lastStart + 8, lastStart + 17, ends[2] - 1}) {
        SCOPED_TRACE(testing::Message() << "cut at byte " << cut << " of " << ends[2]);
        WriteBytes(File(), whole.substr(0, cut));
        log::Capture capture;
        auto log = Open();
        ASSERT_NE(log, nullptr);
        ASSERT_EQ(pending.size(), 2u);
        EXPECT_EQ(pending[1].change.key, "name");
        EXPECT_EQ(log->End(), lastStart);
        EXPECT_TRUE(capture.Contains("unfinished last change"));
        EXPECT_FALSE(capture.Contains("[warning]"));
        ASSERT_TRUE(log->Append(false, "after", 1, Value{std::int64_t{7}}));
        log.reset();
        ASSERT_NE(Open(), nullptr);
        ASSERT_EQ(pending.size(), 3u);
        EXPECT_EQ(pending[2].change.key, "after");
        EXPECT_EQ(pending[2].sequence, 3u);
    }
}

// A kill while the log was being created: nothing was appended yet, and nothing is set aside.
TEST_F(ChangeLogTest, AHeaderCutShortIsWrittenAgain) {
    Open().reset();
    const std::string header = ReadBytes(File());
    ASSERT_EQ(header.size(), ChangeLog::kHeaderBytes);
    for (std::size_t cut : {std::size_t{1}, std::size_t{8}, ChangeLog::kHeaderBytes - 1}) {
        SCOPED_TRACE(testing::Message() << "cut at byte " << cut);
        WriteBytes(File(), header.substr(0, cut));
        log::Capture capture;
        auto log = Open(5);
        ASSERT_NE(log, nullptr);
        EXPECT_TRUE(pending.empty());
        EXPECT_FALSE(capture.Contains("kept as"));
        EXPECT_EQ(ReadBytes(File()), header);
        ASSERT_TRUE(log->Append(false, "kills", 1, Value{std::int64_t{1}}));
        EXPECT_EQ(log->LastSequence(), 6u);
    }
}

// What an open finds past the records: space a file system kept (zeros), a damaged record, a
// record that does not follow its number. The good records before are kept, the rest dropped.
TEST_F(ChangeLogTest, BytesPastTheLastGoodRecordAreDropped) {
    std::vector<std::uint64_t> ends;
    {
        auto log = Open();
        ends = AppendThree(*log);
    }
    const std::string whole = ReadBytes(File());
    std::string damaged = whole;
    damaged[ends[0] + 20] ^= 0x40;  // inside the second record's payload
    std::string renumbered = whole.substr(0, ends[1]) + whole.substr(ends[0], ends[1] - ends[0]);
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t kept;
        const char* logged;
    };
    const Case cases[] = {
        {"zeros after the records", whole + std::string(4096, '\0'), 3, "unfinished last change"},
        {"a damaged record", damaged, 1, "damaged bytes after change 1"},
        {"a record out of its order", renumbered, 2, "damaged bytes after change 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(File(), c.bytes);
        log::Capture capture;
        auto log = Open();
        ASSERT_NE(log, nullptr);
        EXPECT_EQ(pending.size(), c.kept);
        EXPECT_EQ(log->End(), ends[c.kept - 1]);
        EXPECT_TRUE(capture.Contains(c.logged));
        EXPECT_EQ(fs::file_size(File()), ends[c.kept - 1]);
    }
}

// A log this version cannot read is kept aside, byte for byte, never misread or overwritten.
TEST_F(ChangeLogTest, ALogOfANewerFormatOrOfNoFormatIsSetAsideAndAFreshOneStarted) {
    {
        auto log = Open();
        AppendThree(*log);
    }
    std::string newer = ReadBytes(File());
    newer[8] = static_cast<char>(ChangeLog::kVersion + 1);
    const std::string cases[] = {newer, "not a log", std::string(40, 'x')};
    int aside = 0;
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.substr(0, 8));
        WriteBytes(File(), bytes);
        log::Capture capture;
        auto log = Open();
        ASSERT_NE(log, nullptr);
        EXPECT_TRUE(pending.empty());
        EXPECT_TRUE(capture.Contains("kept as changes.corrupt-"));
        EXPECT_EQ(CountAside(dir.Path(), "changes"), ++aside);
        ASSERT_TRUE(log->Append(false, "fresh", 1, Value{std::int64_t{1}}));
        EXPECT_EQ(log->LastSequence(), 1u);
    }
    const std::string setAside = [&] {
        for (const auto& entry : fs::directory_iterator(dir.Path())) {
            const std::string text = ReadBytes(entry.path());
            if (text == newer) return text;
        }
        return std::string{};
    }();
    EXPECT_EQ(setAside, newer);
}

TEST_F(ChangeLogTest, AFailedAppendAppendsNothing) {
    auto log = Open();
    ASSERT_TRUE(log->Append(false, "kills", 1, Value{std::int64_t{1}}));
    const std::uint64_t end = log->End();
    {
        log::Capture capture;
        testsupport::RefusingDisk full;
        EXPECT_FALSE(log->Append(false, "kills", 1, Value{std::int64_t{2}}));
        EXPECT_TRUE(capture.Contains("cannot save key \"kills\""));
    }
    EXPECT_EQ(log->End(), end);
    EXPECT_EQ(log->LastSequence(), 1u);
    ASSERT_TRUE(log->Append(false, "kills", 1, Value{std::int64_t{3}}));
    log.reset();
    Open();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[1].sequence, 2u);
    EXPECT_EQ(std::get<std::int64_t>(pending[1].change.value), 3);
}

// The store over its log: what a launch reads is the database with the log's later changes.
class LoggedKeyValueFileTest : public ::testing::Test {
protected:
    fs::path File() const { return dir.Path() / "prefs.db"; }
    std::map<std::string, std::int64_t> Rows() {
        std::vector<SqliteKeyValueFile::Row> rows;
        auto store = LoggedKeyValueFile::Open(File(), rows);
        EXPECT_NE(store, nullptr);
        std::map<std::string, std::int64_t> values;
        for (const auto& row : rows) values[row.key] = std::get<std::int64_t>(row.value);
        return values;
    }

    testsupport::TempDir dir;
};

TEST_F(LoggedKeyValueFileTest, ChangesAppliedBeforeAKillAreNotAppliedTwice) {
    const fs::path log = LoggedKeyValueFile::LogPathOf(File());
    std::string applied;
    {
        std::vector<SqliteKeyValueFile::Row> rows;
        auto store = LoggedKeyValueFile::Open(File(), rows);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->Put("kills", 1, std::int64_t{1}));
        ASSERT_TRUE(store->Put("gone", 1, std::int64_t{9}));
        ASSERT_TRUE(store->Remove("gone"));
        ASSERT_TRUE(store->Flush());
        // The log as a kill would leave it after the database took these, before it was emptied.
        applied = ReadBytes(log);
        ASSERT_TRUE(store->Put("kills", 1, std::int64_t{2}));
    }
    EXPECT_EQ(fs::file_size(log), ChangeLog::kHeaderBytes) << "a clean close empties the log";
    WriteBytes(log, applied);
    const std::map<std::string, std::int64_t> expected = {{"kills", 2}};
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(Rows(), expected) << "and the next launch again";
}

TEST_F(LoggedKeyValueFileTest, ChangesOnlyInTheLogAreReadAndAppliedAtTheNextOpen) {
    const fs::path log = LoggedKeyValueFile::LogPathOf(File());
    ASSERT_TRUE(Rows().empty());
    {
        // Appended as the store appends them, and never applied: a process killed at once.
        std::vector<ChangeLog::Record> pending;
        auto changes = ChangeLog::Open(log, 0, pending);
        ASSERT_TRUE(changes->Append(false, "kills", 1, Value{std::int64_t{5}}));
        ASSERT_TRUE(changes->Append(false, "deaths", 1, Value{std::int64_t{1}}));
        ASSERT_TRUE(changes->Append(false, "kills", 1, Value{std::int64_t{6}}));
    }
    log::Capture capture;
    const std::map<std::string, std::int64_t> expected = {{"deaths", 1}, {"kills", 6}};
    EXPECT_EQ(Rows(), expected);
    EXPECT_TRUE(capture.Contains("3 change(s) saved before the last exit were applied"));
    EXPECT_EQ(fs::file_size(log), ChangeLog::kHeaderBytes);
    fs::remove(log);  // now in the database itself
    EXPECT_EQ(Rows(), expected);
}

// Two copies of the game on one data folder: the second must not append where the first does.
TEST_F(LoggedKeyValueFileTest, ASecondWriterOfTheSameFileWritesStraightToTheDatabase) {
    std::vector<SqliteKeyValueFile::Row> rows;
    auto first = LoggedKeyValueFile::Open(File(), rows);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->Put("kills", 1, std::int64_t{3}));
    {
        log::Capture capture;
        auto second = LoggedKeyValueFile::Open(File(), rows);
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(capture.Contains("written straight to the file"));
        ASSERT_TRUE(second->Put("deaths", 1, std::int64_t{4}));
    }
    ASSERT_TRUE(first->Put("kills", 1, std::int64_t{5}));
    first.reset();
    const std::map<std::string, std::int64_t> expected = {{"deaths", 4}, {"kills", 5}};
    EXPECT_EQ(Rows(), expected);
}

}  // namespace
}  // namespace engine::platform
