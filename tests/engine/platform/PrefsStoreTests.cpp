/*
 * Checks that the key-value store keeps typed values in a database file across restarts, and that
 * it recovers when the file cannot be used. The fixture opens a store on a file in its own
 * temporary folder; tests write through it, close and reopen it, then read back, so that a value
 * held only in memory would be noticed. The damage tests close the store first, spoil the file
 * behind its back, and expect either a copy set aside or a store that still works. The last test
 * opens a store of its own on a path that cannot exist yet.
 */
#include "engine/platform/PrefsStore.h"

#include "engine/core/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <limits>

namespace engine::platform {
namespace {

namespace fs = std::filesystem;

class PrefsStoreTest : public ::testing::Test {
protected:
    fs::path File() const { return dir.Path() / PrefsStore::kFileName; }
    // The reset comes first so the old store is closed before the new one opens. Assigning the
    // result of Open directly would have two stores on one file for a moment.
    void Reopen() {
        store.reset();
        store = PrefsStore::Open(File());
    }
    // Matches by prefix only, because the rest of the name is chosen when the file is set aside.
    int CountAside() const {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(dir.Path())) {
            if (entry.path().filename().string().starts_with("prefs.db.corrupt-")) ++n;
        }
        return n;
    }

    // Must stay above store: members are initialised in declaration order and File() reads dir.
    // Destruction runs the other way, so the store closes while dir still exists.
    testsupport::TempDir dir;
    std::unique_ptr<PrefsStore> store = PrefsStore::Open(File());
};

TEST_F(PrefsStoreTest, ValuesOfEveryTypeSurviveCloseAndReopen) {
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("int", -123456);
    store->SetInt("max", std::numeric_limits<int>::max());
    store->SetFloat("float", 0.567f);
    store->SetString("string", "2024-03-01T20:15:07.0000000+08:00");
    store->SetString("empty", "");
    store->SetString("unicode", "\xe4\xb8\xad\xe6\x96\x87 \xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a");
    // One key written with two types: the second write replaces the type as well as the value.
    // After it GetString finds the text, and GetInt falls back to its default of 7.
    store->SetInt("replaced", 1);
    store->SetString("replaced", "now a string");
    Reopen();
    EXPECT_EQ(store->GetInt("int"), -123456);
    EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(store->GetFloat("float"), 0.567f);
    EXPECT_EQ(store->GetString("string"), "2024-03-01T20:15:07.0000000+08:00");
    EXPECT_TRUE(store->HasKey("empty"));
    // The non-empty default tells a stored empty string from an absent key.
    EXPECT_EQ(store->GetString("empty", "default"), "");
    EXPECT_EQ(store->GetString("unicode"), "\xe4\xb8\xad\xe6\x96\x87 \xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a");
    EXPECT_EQ(store->GetString("replaced"), "now a string");
    EXPECT_EQ(store->GetInt("replaced", 7), 7);
}

TEST_F(PrefsStoreTest, AbsentKeysAndOtherTypesReadAsTheDefault) {
    // Nothing is converted on reading: the text "12" is no int, and the int 12 is neither a float
    // nor a string.
    store->SetString("text", "12");
    store->SetInt("number", 12);
    store->SetFloat("real", 1.5f);
    EXPECT_EQ(store->GetInt("missing", 42), 42);
    EXPECT_EQ(store->GetInt("text", -1), -1);
    EXPECT_EQ(store->GetInt("real", -1), -1);
    EXPECT_EQ(store->GetFloat("number", 0.25f), 0.25f);
    EXPECT_EQ(store->GetString("number", "none"), "none");
    EXPECT_FALSE(store->HasKey("missing"));
}

TEST_F(PrefsStoreTest, DeletedKeysStayDeletedAfterReopen) {
    store->SetInt("gone", 5);
    store->SetInt("kept", 6);
    store->DeleteKey("gone");
    // Deleting a key that was never set must do no harm to the others.
    store->DeleteKey("never there");
    EXPECT_FALSE(store->HasKey("gone"));
    Reopen();
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->GetInt("kept"), 6);
}

TEST_F(PrefsStoreTest, TheFileIsReadableByItsOwnerOnly) {
    store->SetInt("a", 1);
    struct stat info {};
    ASSERT_EQ(::stat(File().c_str(), &info), 0);
    // The mask drops the file type bits, leaving the permissions: read and write for the owner,
    // nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(PrefsStoreTest, AGarbageFileIsSetAsideAndTheStoreStartsEmpty) {
    store->SetInt("a", 1);
    store.reset();
    {
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        out << "this is certainly not a database file, but it is long enough to look like one";
    }
    // Created before Reopen because the message is logged while the store opens.
    log::Capture capture;
    Reopen();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(CountAside(), 1);
    EXPECT_TRUE(capture.Contains("kept as prefs.db.corrupt-"));
    // The fresh file works.
    store->SetInt("b", 2);
    Reopen();
    EXPECT_EQ(store->GetInt("b"), 2);
}

TEST_F(PrefsStoreTest, ADatabaseWithAnotherSchemaIsSetAside) {
    store.reset();
    // Opening the fixture's store may have left a database here; starting from no file makes the
    // table below its only content.
    fs::remove(File());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    // This is a valid SQLite database, so opening it succeeds. Only a check of the table's layout
    // can tell that it is not the store's own.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kv(a, b); INSERT INTO kv VALUES(1, 2);", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    Reopen();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(CountAside(), 1);
    store->SetInt("c", 3);
    Reopen();
    EXPECT_EQ(store->GetInt("c"), 3);
}

TEST_F(PrefsStoreTest, ATruncatedDatabaseIsSetAside) {
    for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'x'));
    store.reset();
    fs::resize_file(File(), fs::file_size(File()) / 2);
    Reopen();
    // Either SQLite still reads what is left, or the file went aside: never a crash, always usable.
    store->SetInt("after", 1);
    Reopen();
    EXPECT_EQ(store->GetInt("after"), 1);
}

TEST_F(PrefsStoreTest, AFolderThatCannotHoldTheFileTakesNoWriteUntilItCan) {
    // A plain file stands where the folder should be, so no file can be opened beneath it,
    // whatever rights the test runs with.
    const fs::path blocker = dir.Path() / "plain-file";
    std::ofstream(blocker) << "x";
    log::Capture capture;
    auto late = PrefsStore::Open(blocker / "prefs.db");
    EXPECT_FALSE(late->IsPersistent());
    // Shown now but gone at the next launch: not taken.
    EXPECT_FALSE(late->SetInt("a", 4));
    // The refused 4 is not kept in memory either, so the read gives the default 0.
    EXPECT_EQ(late->GetInt("a"), 0);
    EXPECT_TRUE(capture.Contains("cannot open"));
    // The folder can hold it now: the next write opens the file and lands.
    fs::remove(blocker);
    fs::create_directory(blocker);
    EXPECT_TRUE(late->SetInt("a", 5));
    EXPECT_TRUE(late->IsPersistent());
    // Closed before the second Open, so the 5 has to come from the file.
    late.reset();
    EXPECT_EQ(PrefsStore::Open(blocker / "prefs.db")->GetInt("a"), 5);
}

}  // namespace
}  // namespace engine::platform
