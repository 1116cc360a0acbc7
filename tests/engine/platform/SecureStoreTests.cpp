/*
 * Checks a store whose values lie sealed in a SQLite file, with the key in a second file beside
 * it. Tests save values, close the store, change rows or files directly, and open it again. A
 * value that does not open under the current key, for its own name and type, reads as absent and
 * the caller gets the default. A damaged key or database file is set aside and replaced, so the
 * store stays usable.
 */
#include "engine/platform/SecureStore.h"

#include "engine/core/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace engine::platform {
namespace {

namespace fs = std::filesystem;

// Direct access to the sealed rows, to play the user who edits the file by hand.
class RawRows {
public:
    // A second connection to the same file. The tests close the store before creating one and
    // leave its scope before opening the store again.
    explicit RawRows(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~RawRows() { sqlite3_close(db_); }

    // Returns the sealed bytes as they are stored, or an empty string if the key has no row.
    std::string Blob(const std::string& key) {
        std::string bytes;
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, "SELECT value FROM kv WHERE key = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            // Copied here because the pointer from SQLite is no longer valid once the statement is
            // finalized.
            bytes.assign(static_cast<const char*>(sqlite3_column_blob(stmt, 0)),
                         static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        }
        sqlite3_finalize(stmt);
        return bytes;
    }
    // Puts the given bytes under the key without sealing them, replacing the row if there is one.
    void Write(const std::string& key, const std::string& blob) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, 100, ?2)", -1,
                           &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // The length is passed explicitly, since sealed bytes may contain zeros.
        sqlite3_bind_blob(stmt, 2, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
        sqlite3_finalize(stmt);
    }

private:
    sqlite3* db_ = nullptr;
};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SecureStoreTest : public ::testing::Test {
protected:
    void Reopen() {
        // Without this the old store would still be open while the new one reads the files.
        store.reset();
        store = SecureStore::Open(dir.Path());
    }
    fs::path DbFile() const { return dir.Path() / SecureStore::kFileName; }

    // Comes before store, which opens inside it, and is destroyed after it.
    testsupport::TempDir dir;
    std::unique_ptr<SecureStore> store = SecureStore::Open(dir.Path());
};

TEST_F(SecureStoreTest, ValuesOfEveryTypeSurviveCloseAndReopen) {
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("HasCoinCount", -250);
    store->SetBool("adsRemoved", true);
    store->SetBool("VideoRemovedAds", false);
    store->SetString("RemoveAdsStartTime", "2024-03-01T20:15:07.0000000+08:00");
    store->SetString("empty", "");
    Reopen();
    EXPECT_EQ(store->GetInt("HasCoinCount"), -250);
    EXPECT_TRUE(store->GetBool("adsRemoved"));
    // The default is true, so only a stored false can give this result.
    EXPECT_FALSE(store->GetBool("VideoRemovedAds", true));
    EXPECT_EQ(store->GetString("RemoveAdsStartTime"), "2024-03-01T20:15:07.0000000+08:00");
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetInt("absent", 9), 9);
}

TEST_F(SecureStoreTest, TheKeyFileIsOwnerOnly) {
    struct stat info {};
    ASSERT_EQ(::stat((dir.Path() / SecureStore::kKeyFileName).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(DbFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SecureStoreTest, NoFileHoldsAPlainValue) {
    // A number and a text, both rare enough that finding them in a file could not be chance.
    store->SetInt("HasCoinCount", 7654321);
    store->SetString("RemoveAdsStartTime", "plain-text-marker-2024");
    // 7654321 is 0x74CBB1, lowest byte first. The explicit length of 4 keeps the final zero byte
    // in the string.
    const std::string little{"\xb1\xcb\x74\x00", 4};  // 7654321 as four little-endian bytes
    // The store is still open, so files SQLite keeps beside the database are searched as well.
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        const std::string bytes = ReadAll(entry.path());
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(bytes.find("7654321"), std::string::npos);
        EXPECT_EQ(bytes.find(little), std::string::npos);
        EXPECT_EQ(bytes.find("plain-text-marker"), std::string::npos);
    }
}

TEST_F(SecureStoreTest, ValuesThatDoNotOpenReadAsAbsentWithOneWarningEach) {
    store->SetInt("edited", 500);
    store->SetInt("source", 9999);
    store->SetInt("target", 1);
    store->SetInt("kept", 77);
    store.reset();
    {
        RawRows rows(DbFile());
        std::string edited = rows.Blob("edited");
        ASSERT_FALSE(edited.empty());
        // One flipped bit in the middle is enough: the value must be refused, not read as a
        // slightly different number.
        edited[edited.size() / 2] ^= 0x01;
        rows.Write("edited", edited);
        // The bytes are intact and sealed under the right key, but for another name. A value is
        // tied to the name it was saved under, so it must not open here.
        rows.Write("target", rows.Blob("source"));  // a bigger balance moved onto another key
    }
    log::Capture capture;
    Reopen();
    // Three rounds of reads, so that a warning for each read would show up as a higher count.
    for (int read = 0; read < 3; ++read) {
        EXPECT_EQ(store->GetInt("edited", -1), -1);
        EXPECT_EQ(store->GetInt("target", -1), -1);
        EXPECT_FALSE(store->HasKey("edited"));
    }
    EXPECT_EQ(store->GetInt("source"), 9999);
    EXPECT_EQ(store->GetInt("kept"), 77);
    EXPECT_EQ(capture.Count("\"edited\" reads as absent"), 1);
    EXPECT_EQ(capture.Count("\"target\" reads as absent"), 1);
    // The total shows that the untouched keys caused no warning.
    EXPECT_EQ(capture.Count("reads as absent"), 2);
    // Setting the key again replaces the bad value for good.
    store->SetInt("edited", 3);
    Reopen();
    EXPECT_EQ(store->GetInt("edited"), 3);
}

TEST_F(SecureStoreTest, AValueReadAsAnotherTypeIsAbsent) {
    store->SetInt("number", 5);
    store->SetString("text", "1");
    log::Capture capture;
    EXPECT_EQ(store->GetString("number", "default"), "default");
    EXPECT_FALSE(store->GetBool("number", false));
    // The text "1" is not parsed as a number.
    EXPECT_EQ(store->GetInt("text", -1), -1);
    EXPECT_EQ(store->GetInt("number"), 5);
    // Three mismatched reads but two warnings, one for each key. The read in between shows that a
    // failed read leaves the stored value usable.
    EXPECT_EQ(capture.Count("reads as absent"), 2);
}

TEST_F(SecureStoreTest, ValuesSealedUnderAnotherInstallsKeyDoNotOpen) {
    store->SetInt("HasCoinCount", 100);
    testsupport::TempDir other;
    {
        // The inner scope closes the other store before its file is copied, so SQLite has finished
        // writing to it.
        auto otherStore = SecureStore::Open(other.Path());
        otherStore->SetInt("HasCoinCount", 1000000);
    }
    store.reset();
    fs::copy_file(other.Path() / SecureStore::kFileName, DbFile(), fs::copy_options::overwrite_existing);
    // A write-ahead log left from the old database must not be applied to the copied one. Removing
    // a file that is not there is no error.
    fs::remove(dir.Path() / "secure.db-wal");
    fs::remove(dir.Path() / "secure.db-shm");
    Reopen();
    // Only the database was copied, not the key file, so the million sealed under the other key
    // cannot be opened and the default comes back.
    EXPECT_EQ(store->GetInt("HasCoinCount", 0), 0);
}

TEST_F(SecureStoreTest, AnUnusableKeyFileIsSetAsideAndReplaced) {
    store->SetInt("coins", 10);
    store.reset();
    // Too short to be a key. The unnamed stream closes at once, so the store sees these bytes when
    // it opens.
    std::ofstream(dir.Path() / SecureStore::kKeyFileName, std::ios::trunc) << "short";
    Reopen();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("coins", -1), -1);  // sealed under the lost key
    bool aside = false;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        aside |= entry.path().filename().string().starts_with("secure.key.corrupt-");
    }
    EXPECT_TRUE(aside);
    // Saved under the new key, which has to be kept on disk for the value to open after the next
    // start.
    store->SetInt("coins", 11);
    Reopen();
    EXPECT_EQ(store->GetInt("coins"), 11);
}

TEST_F(SecureStoreTest, AGarbageValueFileIsSetAsideAndTheStoreStartsEmpty) {
    store->SetInt("coins", 10);
    store.reset();
    // A full 4096 bytes, but without the header that marks a SQLite file.
    std::ofstream(DbFile(), std::ios::binary | std::ios::trunc) << std::string(4096, '\x5a');
    log::Capture capture;
    Reopen();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasKey("coins"));
    EXPECT_TRUE(capture.Contains("kept as secure.db.corrupt-"));
    store->SetInt("coins", 12);
    Reopen();
    EXPECT_EQ(store->GetInt("coins"), 12);
}

TEST_F(SecureStoreTest, DeletingRemovesTheValueForGood) {
    store->SetBool("adsRemoved", true);
    store->DeleteKey("adsRemoved");
    EXPECT_FALSE(store->HasKey("adsRemoved"));
    // Reading again after a reopen shows that the delete reached the file and not just the values
    // in memory.
    Reopen();
    EXPECT_FALSE(store->GetBool("adsRemoved"));
}

}  // namespace
}  // namespace engine::platform
