#pragma once
// A key-value SQLite file whose writes are handed off: each change is appended to the file's
// change log (ChangeLog) and acknowledged once it is there, a few microseconds; a writer
// thread, which looks for them a few times a second, then applies the changes to the database
// in order, one transaction each, and the log is emptied when the database holds them all. A killed process loses no acknowledged change:
// the next open applies what the log holds past the database's last applied change. For
// stores written in the middle of a frame (the preference store at every kill). A second
// process on the same file writes to the database directly, as before.

#include "engine/platform/SqliteKeyValueFile.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace engine::platform {

class ChangeLog;

/// A SqliteKeyValueFile written through its change log.
class LoggedKeyValueFile {
public:
    using Row = SqliteKeyValueFile::Row;
    using Value = SqliteKeyValueFile::Value;

    /// Name of the change log beside a database file.
    static std::filesystem::path LogPathOf(const std::filesystem::path& file);

    /// Opens the database (as SqliteKeyValueFile::Open does, surviving a killed process) and its
    /// change log, applies the changes the log holds past the database's, and reads every row,
    /// with those changes, into rows. Null (logged) when either file cannot be had.
    static std::unique_ptr<LoggedKeyValueFile> Open(const std::filesystem::path& file, std::vector<Row>& rows);

    /// Applies what is left and empties the log (kept, to be applied at the next open, when the
    /// database refuses the changes).
    ~LoggedKeyValueFile();
    LoggedKeyValueFile(const LoggedKeyValueFile&) = delete;
    LoggedKeyValueFile& operator=(const LoggedKeyValueFile&) = delete;

    /// Inserts or replaces one entry. True once the change is in the log; false (logged,
    /// reported to StoreWriteFailures) when it could not be written there.
    bool Put(std::string_view key, std::int64_t type, const Value& value);
    /// Removes one entry; true and false as for Put.
    bool Remove(std::string_view key);

    /// Waits until the database holds every change acknowledged so far. False when the writer
    /// stopped on a change the database refused (it tries again later).
    bool Flush();

    const std::filesystem::path& Path() const;

private:
    LoggedKeyValueFile(std::unique_ptr<SqliteKeyValueFile> file, std::unique_ptr<ChangeLog> log);
    bool Hand(bool remove, std::string_view key, std::int64_t type, const Value& value);
    void Run();

    std::unique_ptr<SqliteKeyValueFile> file_;  // the writer's alone while it runs
    std::unique_ptr<ChangeLog> log_;  // null while another process has it: writes go to file_

    std::mutex mutex_;  // guards the fields below, and keeps Append and emptying the log apart
    std::condition_variable wake_;
    std::condition_variable caughtUp_;
    std::uint64_t appliedEnd_ = 0;  // the log's changes up to here are in the database
    bool stalled_ = false;         // the database refused the next change; tried again later
    bool stop_ = false;
    std::thread writer_;
};

}  // namespace engine::platform
