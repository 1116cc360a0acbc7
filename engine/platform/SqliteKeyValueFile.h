#pragma once
// One SQLite file holding a single key -> (type tag, value) table, shared by the preference
// stores. Opening checks the file; an unusable file is set aside and a fresh one started.
// Every write is its own transaction and is in the file when the call returns.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::platform {

/// A key-value table in a SQLite file (WAL journal, prepared statements).
class SqliteKeyValueFile {
public:
    /// What a returned write survives.
    enum class Durability {
        /// A power loss or an operating-system crash: every commit waits for the disk.
        PowerLoss,
        /// The process being killed at any moment: a commit reaches the operating system before
        /// the call returns, and the disk is synced at checkpoints only. A power loss may roll
        /// back the last writes, never corrupt the file. Keeps the disk's latency out of callers
        /// that write in the middle of a frame.
        ProcessCrash,
    };

    /// Raw bytes stored as a BLOB.
    struct Blob {
        std::string bytes;
    };
    /// What a value column can hold (monostate is NULL).
    using Value = std::variant<std::monostate, std::int64_t, double, std::string, Blob>;
    /// One stored entry as read at open.
    struct Row {
        std::string key;
        std::int64_t type = 0;
        Value value;
    };
    /// One change to the table: a row put (inserted or replaced) or, with remove set, deleted.
    struct Change {
        bool remove = false;
        std::string key;
        std::int64_t type = 0;
        Value value;
    };

    /// Opens (creating if absent, owner-only permissions) the file and reads every row into
    /// rows. A damaged or foreign file is moved aside (logged) and a fresh one is started.
    /// Null (logged) when no usable file can be had at all, for example in an unwritable folder.
    static std::unique_ptr<SqliteKeyValueFile> Open(const std::filesystem::path& file,
                                                    std::vector<Row>& rows,
                                                    Durability durability = Durability::PowerLoss);

    ~SqliteKeyValueFile();
    SqliteKeyValueFile(const SqliteKeyValueFile&) = delete;
    SqliteKeyValueFile& operator=(const SqliteKeyValueFile&) = delete;

    /// Inserts or replaces one entry in its own transaction. False (logged) on failure.
    bool Put(std::string_view key, std::int64_t type, const Value& value);
    /// Removes one entry in its own transaction. False (logged) on failure.
    bool Remove(std::string_view key);

    /// Applies changes in order, in one transaction that also records `sequence` as the last
    /// change applied (see AppliedSequence). All or nothing; false (logged) on failure.
    bool Apply(const Change* changes, std::size_t count, std::uint64_t sequence);
    /// The sequence number the last Apply recorded, 0 when none did. False (logged) when the
    /// file cannot say.
    bool AppliedSequence(std::uint64_t& sequence);

    const std::filesystem::path& Path() const { return path_; }

private:
    enum class OpenResult { Ok, Unusable, Failed };

    SqliteKeyValueFile(std::filesystem::path path, Durability durability)
        : path_(std::move(path)), durability_(durability) {}
    OpenResult TryOpen(std::vector<Row>& rows, std::string& why);
    void CloseHandles();
    static void Bind(sqlite3_stmt* stmt, std::string_view key, std::int64_t type, const Value& value);
    bool Exec(const char* sql);

    std::filesystem::path path_;
    Durability durability_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* setApplied_ = nullptr;  // prepared by the first AppliedSequence
};

}  // namespace engine::platform
