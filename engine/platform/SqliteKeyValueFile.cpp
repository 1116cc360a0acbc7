/*
 * Keeps key-value rows in one SQLite connection. Open drives TryOpen, which checks the file,
 * prepares the put and delete statements and hands the rows back once, so later reads are the
 * caller's own business. Put and Remove rely on SQLite committing a lone statement by itself,
 * while Apply opens an explicit transaction around many changes and a sequence number. The
 * prepared statements are shared by these writers, so each use has to end in StepOnce, which
 * resets them. CloseHandles releases the connection, both between opening attempts and at
 * destruction.
 */
#include "engine/platform/SqliteKeyValueFile.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/StoreWriteFailures.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace engine::platform {

namespace fs = std::filesystem;

namespace {

// Codes that mean "this file is not a database we can use", as opposed to a busy lock, a full
// disk or a permission problem, where the file itself is fine and must be left alone.
bool MeansUnusableFile(int code) {
    // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267
    // & 0xff gives 11, SQLITE_CORRUPT. TryOpen turns extended codes on, so comparing without the
    // mask would miss them.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_ERROR ||
           primary == SQLITE_MISMATCH || primary == SQLITE_SCHEMA || primary == SQLITE_FORMAT;
}

// SQLite creates files with the process umask; make the file ourselves so it starts owner-only
// (the journal files copy the database file's permissions).
bool EnsureOwnerOnlyFile(const fs::path& file, std::string& why) {
    // The mode applies only when the call creates the file; an existing one keeps its permissions.
    // A new file is left empty, which SQLite accepts as an empty database.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    ::close(fd);
    return true;
}

// Runs one prepared statement to its end and leaves it ready for the next use.
int StepOnce(sqlite3_stmt* stmt) {
    // The result is taken from the step, before the reset. Clearing the bindings releases the
    // copied key and value and keeps them from leaking into the next use.
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

}  // namespace

std::unique_ptr<SqliteKeyValueFile> SqliteKeyValueFile::Open(const fs::path& file,
                                                             std::vector<Row>& rows,
                                                             Durability durability) {
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<SqliteKeyValueFile> store{new SqliteKeyValueFile(file, durability)};
    // The second attempt exists for the fresh file that replaces an unusable one. If that one is
    // unusable too, the loop gives up rather than move files aside again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // An attempt can fail halfway through reading, so its rows must not mix with those of the
        // next.
        rows.clear();
        std::string why;
        const OpenResult result = store->TryOpen(rows, why);
        if (result == OpenResult::Ok) return store;
        // The connection has to be closed before the file is renamed, or SQLite would still hold
        // the old file under its new name. It also nulls the handles that the next TryOpen fills.
        store->CloseHandles();
        if (result == OpenResult::Failed || attempt == 1) {
            log::Error("cannot open {} ({}); nothing is saved to it while it cannot be opened",
                       file.string(), why);
            break;
        }
        // The write-ahead log belongs to the damaged file: replaying it into a fresh database
        // would mix old pages into it, so it goes aside with the file.
        AtomicFile::MoveAside(file, why);
        for (const char* suffix : {"-wal", "-shm"}) {
            fs::path sibling = file;
            // Appending with += extends the file name itself, so "a.db" becomes "a.db-wal"; the /
            // operator would name a child of it instead.
            sibling += suffix;
            AtomicFile::MoveAside(sibling, why);
        }
    }
    rows.clear();
    return nullptr;
}

// Returns Unusable when the file should be replaced and Failed when it must stay where it is.
// Early returns leave db_ and the prepared members as they are, because Open calls CloseHandles
// after any result but Ok.
SqliteKeyValueFile::OpenResult SqliteKeyValueFile::TryOpen(std::vector<Row>& rows,
                                                           std::string& why) {
    if (!EnsureOwnerOnlyFile(path_, why)) return OpenResult::Failed;
    // There is no SQLITE_OPEN_CREATE, so the file has to exist by now. SQLITE_OPEN_NOMUTEX leaves
    // the connection without a lock of its own: two threads must not use this object at the same
    // time.
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and it holds the
        // message; the pointer is null only when none could be allocated.
        why = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return MeansUnusableFile(rc) ? OpenResult::Unusable : OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    // A lock held by another connection is waited for up to 2000 ms. After that SQLITE_BUSY counts
    // as Failed, so a file in use is not moved aside.
    sqlite3_busy_timeout(db_, 2000);

    // Reads the connection's latest message, so it has to run before another call on db_ replaces
    // it.
    auto failed = [&](int code) {
        why = sqlite3_errmsg(db_);
        return MeansUnusableFile(code) ? OpenResult::Unusable : OpenResult::Failed;
    };

    // Each statement below reads the file; a foreign or damaged file fails here.
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    const bool wal = rc == SQLITE_ROW &&
                     std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal") == 0;
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) return failed(rc);
    if (!wal) log::Warn("{}: write-ahead journal unavailable; using the default journal", path_.string());

    // FULL: a committed write is synced before the call returns, so it survives a power loss.
    // NORMAL (in WAL mode): a commit is written to the log, which the operating system keeps
    // through a killed process; the log is synced when it is checkpointed into the file.
    const char* sync = durability_ == Durability::PowerLoss || !wal ? "PRAGMA synchronous=FULL"
                                                                     : "PRAGMA synchronous=NORMAL";
    // Without WAL even ProcessCrash gets FULL, because what NORMAL promises above holds in WAL
    // mode only.
    rc = sqlite3_exec(db_, sync, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc);

    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr);
    std::string check;
    // A failed prepare skips the loop, and an error in a step ends it. A sound file yields the
    // single row "ok"; otherwise the rows describe problems and are joined, as in "first; second".
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            if (!check.empty()) check += "; ";
            check += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return failed(rc);
    if (check != "ok") {
        why = "integrity check: " + check.substr(0, 200);
        return OpenResult::Unusable;
    }

    // The value column has no declared type, so SQLite keeps what Bind gave it: the text "12"
    // stays text and is not turned into a number. The type switch in the reading loop below
    // depends on that.
    rc = sqlite3_exec(db_,
                      "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, "
                      "type INTEGER NOT NULL, value) WITHOUT ROWID",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc);

    // A table of the same name from someone else's schema fails these with SQLITE_ERROR.
    rc = sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)",
                            -1, SQLITE_PREPARE_PERSISTENT, &put_, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    rc = sqlite3_prepare_v3(db_, "DELETE FROM kv WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                            &remove_, nullptr);
    if (rc != SQLITE_OK) return failed(rc);

    rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM kv", -1, &stmt, nullptr);
    // Only a failed prepare ends the loop through its condition; after a step, the break does.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW) break;
        Row row;
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // The length is asked for after the text, so it counts the bytes of that same UTF-8 form,
        // and a key with a zero byte inside keeps its full length.
        row.key.assign(key != nullptr ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        row.type = sqlite3_column_int64(stmt, 1);
        switch (sqlite3_column_type(stmt, 2)) {
            case SQLITE_INTEGER: row.value = sqlite3_column_int64(stmt, 2); break;
            case SQLITE_FLOAT: row.value = sqlite3_column_double(stmt, 2); break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
                row.value = std::string(text != nullptr ? text : "",
                                        static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
                break;
            }
            case SQLITE_BLOB: {
                // SQLite returns a null pointer for a blob of zero length, so an empty string
                // stands in and the row still holds a Blob, not NULL.
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, 2));
                row.value = Blob{std::string(bytes != nullptr ? bytes : "",
                                             static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)))};
                break;
            }
            default: row.value = std::monostate{}; break;
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    // Anything but SQLITE_DONE means the read stopped early, and a partial set of rows must not
    // pass for the whole table.
    if (rc != SQLITE_DONE) return failed(rc);
    return OpenResult::Ok;
}

SqliteKeyValueFile::~SqliteKeyValueFile() { CloseHandles(); }

// Statements go first because sqlite3_close refuses to close a connection that still has some.
// Finalizing null does nothing, so this works after a partial TryOpen and when called twice.
void SqliteKeyValueFile::CloseHandles() {
    sqlite3_finalize(put_);
    sqlite3_finalize(remove_);
    sqlite3_finalize(setApplied_);
    put_ = nullptr;
    remove_ = nullptr;
    setApplied_ = nullptr;
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
}

// Fits the three parameters of put_: key, type, value. SQLITE_TRANSIENT makes SQLite copy the
// bytes, so the caller's buffers may go away before the step. Whatever matches none of the four
// alternatives is monostate and is stored as NULL.
void SqliteKeyValueFile::Bind(sqlite3_stmt* stmt, std::string_view key, std::int64_t type, const Value& value) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(stmt, 2, type);
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        sqlite3_bind_int64(stmt, 3, *i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        sqlite3_bind_double(stmt, 3, *d);
    } else if (const auto* s = std::get_if<std::string>(&value)) {
        sqlite3_bind_text(stmt, 3, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    } else if (const auto* b = std::get_if<Blob>(&value)) {
        sqlite3_bind_blob(stmt, 3, b->bytes.data(), static_cast<int>(b->bytes.size()), SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_null(stmt, 3);
    }
}

bool SqliteKeyValueFile::Put(std::string_view key, std::int64_t type, const Value& value) {
    // SQLite refuses to bind to a statement that is still running; after StepOnce this reset has
    // nothing left to do.
    sqlite3_reset(put_);
    Bind(put_, key, type, value);
    if (StepOnce(put_) != SQLITE_DONE) {
        log::Error("{}: cannot save key \"{}\" ({})", path_.string(), key, sqlite3_errmsg(db_));
        StoreWriteFailures::Report(path_);
        return false;
    }
    return true;
}

// Deleting a key that is not there also ends in SQLITE_DONE, so it returns true.
bool SqliteKeyValueFile::Remove(std::string_view key) {
    sqlite3_reset(remove_);
    sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (StepOnce(remove_) != SQLITE_DONE) {
        log::Error("{}: cannot delete key \"{}\" ({})", path_.string(), key, sqlite3_errmsg(db_));
        StoreWriteFailures::Report(path_);
        return false;
    }
    return true;
}

bool SqliteKeyValueFile::Exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    log::Error("{}: {} failed ({})", path_.string(), sql, sqlite3_errmsg(db_));
    return false;
}

// Leaves sequence at 0 both on failure and when nothing was recorded; only the return value tells
// the two apart.
bool SqliteKeyValueFile::AppliedSequence(std::uint64_t& sequence) {
    sequence = 0;
    // A prepared setApplied_ doubles as the sign that the table exists. The table has to be
    // created first, since preparing against a missing table fails.
    if (setApplied_ == nullptr) {
        // A table of its own: the kv table holds only values, as older versions read it.
        if (!Exec("CREATE TABLE IF NOT EXISTS kv_applied(id INTEGER PRIMARY KEY CHECK(id = 1), "
                  "sequence INTEGER NOT NULL)")) {
            return false;
        }
        // With id fixed at 1, each insert replaces the single row.
        if (sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO kv_applied(id, sequence) VALUES(1, ?1)", -1,
                               SQLITE_PREPARE_PERSISTENT, &setApplied_, nullptr) != SQLITE_OK) {
            log::Error("{}: cannot prepare the applied-changes record ({})", path_.string(), sqlite3_errmsg(db_));
            setApplied_ = nullptr;
            return false;
        }
    }
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT sequence FROM kv_applied WHERE id = 1", -1, &stmt, nullptr);
    // No row gives SQLITE_DONE directly, and a found row is mapped to it below, so any other code
    // is an error. A stored negative number reads as 0.
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        sequence = static_cast<std::uint64_t>(std::max<sqlite3_int64>(0, sqlite3_column_int64(stmt, 0)));
        rc = SQLITE_DONE;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        log::Error("{}: cannot read the applied-changes record ({})", path_.string(), sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

bool SqliteKeyValueFile::Apply(const Change* changes, std::size_t count, std::uint64_t sequence) {
    // Done before BEGIN so that creating the table stays outside the transaction and setApplied_
    // is ready when the sequence is bound.
    if (setApplied_ == nullptr) {
        std::uint64_t ignored = 0;
        if (!AppliedSequence(ignored)) return false;
    }
    // IMMEDIATE takes the write lock at once, so a busy file is noticed before any change is made.
    if (!Exec("BEGIN IMMEDIATE")) return false;
    const char* failed = nullptr;
    // Stops at the first failure. Order matters for a repeated key: put then remove leaves
    // nothing, remove then put leaves the row.
    for (std::size_t i = 0; i < count && failed == nullptr; ++i) {
        const Change& change = changes[i];
        if (change.remove) {
            sqlite3_bind_text(remove_, 1, change.key.data(), static_cast<int>(change.key.size()), SQLITE_TRANSIENT);
            if (StepOnce(remove_) != SQLITE_DONE) failed = "delete";
        } else {
            Bind(put_, change.key, change.type, change.value);
            if (StepOnce(put_) != SQLITE_DONE) failed = "save";
        }
    }
    if (failed == nullptr) {
        // Shares the transaction with the changes, so the number and the rows cannot disagree
        // after a crash. With a count of 0 only the number is written. SQLite integers are signed,
        // so the sequence must not exceed 2^63 - 1.
        sqlite3_bind_int64(setApplied_, 1, static_cast<sqlite3_int64>(sequence));
        if (StepOnce(setApplied_) != SQLITE_DONE) failed = "record";
    }
    if (failed == nullptr && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    // Logged before ROLLBACK, which would replace the error message.
    log::Error("{}: cannot apply {} change(s) up to number {} ({}: {})", path_.string(), count, sequence,
               failed != nullptr ? failed : "commit", sqlite3_errmsg(db_));
    // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail. Some
    // errors have already rolled back by themselves; ROLLBACK then fails too, which is why its
    // result is ignored.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

}  // namespace engine::platform
