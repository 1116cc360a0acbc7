#include "engine/platform/LoggedKeyValueFile.h"

#include "engine/core/Log.h"
#include "engine/platform/ChangeLog.h"
#include "engine/platform/StoreWriteFailures.h"

#include <algorithm>
#include <chrono>
#include <pthread.h>
#include <sched.h>
#include <unordered_map>

namespace engine::platform {

namespace {

// A log this long that the database has caught up with is emptied while the game runs (it is
// emptied at every open and close too); a kill appends about 40 bytes.
constexpr std::uint64_t kClearAtBytes = 1u << 20;
// How often the writer looks for changes to apply (nobody wakes it; see Hand).
constexpr auto kLookEvery = std::chrono::milliseconds(250);
// After the database refused a change: the first pause before trying again, and the longest.
constexpr auto kFirstRetry = std::chrono::milliseconds(250);
constexpr auto kLongestRetry = std::chrono::seconds(30);

}  // namespace

std::filesystem::path LoggedKeyValueFile::LogPathOf(const std::filesystem::path& file) {
    std::filesystem::path log = file;
    log += "-changes";
    return log;
}

std::unique_ptr<LoggedKeyValueFile> LoggedKeyValueFile::Open(const std::filesystem::path& file,
                                                             std::vector<Row>& rows) {
    auto database = SqliteKeyValueFile::Open(file, rows, SqliteKeyValueFile::Durability::ProcessCrash);
    if (!database) return nullptr;
    std::uint64_t applied = 0;
    std::vector<ChangeLog::Record> pending;
    std::unique_ptr<ChangeLog> log;
    bool inUse = false;
    if (database->AppliedSequence(applied)) log = ChangeLog::Open(LogPathOf(file), applied, pending, &inUse);
    if (inUse) {
        // A second copy of the game on the same folder: it writes to the database itself, as
        // SQLite keeps two writers apart; the owner of the log applies its own changes.
        log::Info("{}: values are written straight to the file while another process has its change log",
                  file.string());
        return std::unique_ptr<LoggedKeyValueFile>{new LoggedKeyValueFile(std::move(database), nullptr)};
    }
    if (!log) {
        rows.clear();
        return nullptr;
    }
    std::unique_ptr<LoggedKeyValueFile> store{new LoggedKeyValueFile(std::move(database), std::move(log))};
    store->appliedEnd_ = store->log_->End();
    if (!pending.empty()) {
        // The changes a killed process had acknowledged: in memory at once, in the file now.
        std::unordered_map<std::string, std::size_t> at;
        for (std::size_t i = 0; i < rows.size(); ++i) at.emplace(rows[i].key, i);
        std::vector<bool> removed(rows.size(), false);
        std::vector<SqliteKeyValueFile::Change> changes;
        changes.reserve(pending.size());
        for (ChangeLog::Record& record : pending) {
            const SqliteKeyValueFile::Change& change = record.change;
            const auto it = at.find(change.key);
            if (it != at.end()) {
                removed[it->second] = change.remove;
                rows[it->second].type = change.type;
                rows[it->second].value = change.value;
            } else if (!change.remove) {
                at.emplace(change.key, rows.size());
                rows.push_back(Row{change.key, change.type, change.value});
                removed.push_back(false);
            }
            changes.push_back(std::move(record.change));
        }
        std::size_t kept = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (removed[i]) continue;
            if (kept != i) rows[kept] = std::move(rows[i]);
            ++kept;
        }
        rows.resize(kept);
        if (store->file_->Apply(changes.data(), changes.size(), pending.back().sequence)) {
            log::Info("{}: {} change(s) saved before the last exit were applied", file.string(), changes.size());
        } else {
            // Still in the log: the writer tries again, and so does the next open.
            store->appliedEnd_ = store->log_->PendingStart();
        }
    }
    if (store->appliedEnd_ == store->log_->End() && store->log_->End() > ChangeLog::kHeaderBytes &&
        store->log_->Clear()) {
        store->appliedEnd_ = store->log_->End();
    }
    store->writer_ = std::thread([raw = store.get()] { raw->Run(); });
    return store;
}

LoggedKeyValueFile::LoggedKeyValueFile(std::unique_ptr<SqliteKeyValueFile> file, std::unique_ptr<ChangeLog> log)
    : file_(std::move(file)), log_(std::move(log)) {}

LoggedKeyValueFile::~LoggedKeyValueFile() {
    if (!log_) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (writer_.joinable()) writer_.join();
    if (appliedEnd_ == log_->End() && log_->End() > ChangeLog::kHeaderBytes) log_->Clear();
}

const std::filesystem::path& LoggedKeyValueFile::Path() const { return file_->Path(); }

bool LoggedKeyValueFile::Put(std::string_view key, std::int64_t type, const Value& value) {
    return Hand(false, key, type, value);
}

bool LoggedKeyValueFile::Remove(std::string_view key) { return Hand(true, key, 0, Value{}); }

bool LoggedKeyValueFile::Hand(bool remove, std::string_view key, std::int64_t type, const Value& value) {
    if (!log_) return remove ? file_->Remove(key) : file_->Put(key, type, value);
    // The writer is not woken: it looks for new changes by itself. Signalling a condition
    // variable whose waiter was woken but has not run yet (the core is busy with this very
    // frame) makes the signaller wait for it, 70-150 us measured on a kill frame.
    std::lock_guard lock(mutex_);
    if (!log_->Append(remove, key, type, value)) {
        StoreWriteFailures::Report(file_->Path());
        return false;
    }
    return true;
}

bool LoggedKeyValueFile::Flush() {
    if (!log_) return true;
    wake_.notify_one();
    std::unique_lock lock(mutex_);
    caughtUp_.wait(lock, [this] { return appliedEnd_ == log_->End() || stalled_; });
    return appliedEnd_ == log_->End();
}

void LoggedKeyValueFile::Run() {
    pthread_setname_np(pthread_self(), "store-writer");
    // The frame comes first: on a busy core the writer waits for a moment nobody else wants it.
    // Nothing is at risk while it waits, the changes are in the log already.
    sched_param idle{};
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle) != 0) {
        log::Debug("{}: the store writer keeps its scheduling class", file_->Path().string());
    }
    std::vector<ChangeLog::Record> records;
    auto retry = std::chrono::milliseconds(kFirstRetry);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait_for(lock, kLookEvery, [this] { return stop_ || log_->End() > appliedEnd_; });
        const std::uint64_t from = appliedEnd_;
        const std::uint64_t to = log_->End();
        if (from >= to) {
            if (stop_) break;  // stopping, and nothing left
            continue;
        }
        lock.unlock();
        records.clear();
        const bool read = log_->Read(from, to, records);
        // One transaction a change: the database's files see the same calls however the writer
        // keeps pace, and a kill between two leaves a clean point to go on from.
        std::size_t done = 0;
        while (done < records.size() && file_->Apply(&records[done].change, 1, records[done].sequence)) ++done;
        lock.lock();
        if (done > 0) appliedEnd_ = records[done - 1].next;
        if (!read || done < records.size()) {
            stalled_ = true;
            caughtUp_.notify_all();
            if (stop_) break;  // the next open applies the rest
            wake_.wait_for(lock, retry, [this] { return stop_; });
            retry = std::min<std::chrono::milliseconds>(retry * 2, kLongestRetry);
            continue;
        }
        stalled_ = false;
        retry = kFirstRetry;
        if (appliedEnd_ == log_->End()) {
            if (appliedEnd_ >= kClearAtBytes && log_->Clear()) appliedEnd_ = log_->End();
            caughtUp_.notify_all();
        }
    }
    caughtUp_.notify_all();
}

}  // namespace engine::platform
