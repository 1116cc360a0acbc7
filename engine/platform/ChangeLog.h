#pragma once
// An append-only file of key-value changes beside a store's database. A change is in the
// operating system's hands the moment Append returns (one write call into the page cache), so a
// process killed at any point after that loses nothing; the database catches up later. Each
// record carries its length, a checksum and a sequence number: a record cut short by a kill
// fails its check and is dropped at the next open, together with anything after it.

#include "engine/platform/SqliteKeyValueFile.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::platform {

/// The change log of one key-value file.
class ChangeLog {
public:
    using Change = SqliteKeyValueFile::Change;
    using Value = SqliteKeyValueFile::Value;

    /// A change read back from the file, with its number.
    struct Record {
        std::uint64_t sequence = 0;
        Change change;
        std::uint64_t next = 0;  ///< Byte offset where the record after it starts.
    };

    /// Format written in the file's header. A log of a later format is set aside, never read.
    static constexpr std::uint32_t kVersion = 1;
    /// Bytes of the header in front of the first record.
    static constexpr std::uint64_t kHeaderBytes = 16;

    /// Opens (creating if absent, owner-only) the log and reads the records numbered above
    /// `appliedSequence` into pending, in order. A torn or damaged tail is dropped (logged); a
    /// file that is not a log of ours, or of a later format, is moved aside (logged) and a fresh
    /// log started. Null (logged) when no log file can be had, or when another process has the
    /// log open (each log has one writer); inUse then says which.
    static std::unique_ptr<ChangeLog> Open(const std::filesystem::path& file, std::uint64_t appliedSequence,
                                           std::vector<Record>& pending, bool* inUse = nullptr);

    ~ChangeLog();
    ChangeLog(const ChangeLog&) = delete;
    ChangeLog& operator=(const ChangeLog&) = delete;

    /// Appends one change as the next record. True once the record is in the file; false
    /// (logged) when the write failed, and then nothing was appended. One thread appends.
    bool Append(bool remove, std::string_view key, std::int64_t type, const Value& value);

    /// Where the records appended so far end; safe to read from any thread.
    std::uint64_t End() const { return end_.load(std::memory_order_acquire); }
    /// The number the last appended record carries (the applied sequence of an empty log).
    std::uint64_t LastSequence() const { return lastSequence_.load(std::memory_order_acquire); }
    /// Where the first record of `pending` from Open starts.
    std::uint64_t PendingStart() const { return pendingStart_; }

    /// Reads the records between offset and end (from End() earlier), appending them to out.
    /// Safe beside Append on another thread. False (logged) on a read error or a damaged record.
    bool Read(std::uint64_t offset, std::uint64_t end, std::vector<Record>& out) const;

    /// Empties the log (every record is applied). Not beside Append. False (logged) on failure;
    /// the records stay then and are applied again, which leaves the same values.
    bool Clear();

    const std::filesystem::path& Path() const { return path_; }

private:
    ChangeLog(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) { record_.reserve(256); }

    std::filesystem::path path_;
    int fd_ = -1;
    std::uint64_t pendingStart_ = kHeaderBytes;
    std::atomic<std::uint64_t> end_{kHeaderBytes};
    std::atomic<std::uint64_t> lastSequence_{0};
    std::string record_;  // reused by Append, so that an append allocates nothing once warm
};

}  // namespace engine::platform
