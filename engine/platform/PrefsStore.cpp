#include "engine/platform/PrefsStore.h"

#include "engine/core/Log.h"
#include "engine/platform/LoggedKeyValueFile.h"
#include "engine/platform/StoreWriteFailures.h"

#include <limits>

namespace engine::platform {

namespace {

// Type tags of the stored rows. Numbers are part of the file format: never reuse one.
constexpr std::int64_t kTagInt = 1;
constexpr std::int64_t kTagFloat = 2;
constexpr std::int64_t kTagString = 3;

}  // namespace

// Both are defined here because the header only forward-declares SqliteKeyValueFile, and
// destroying the unique_ptr member needs the complete type.
PrefsStore::PrefsStore() = default;
PrefsStore::~PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
    return std::unique_ptr<PrefsStore>{new PrefsStore()};
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& file) {
    std::unique_ptr<PrefsStore> store{new PrefsStore()};
    store->path_ = file;
    store->OpenFile();
    return store;
}

bool PrefsStore::OpenFile() {
    std::vector<SqliteKeyValueFile::Row> rows;
    // Preferences are written mid-battle (the lifetime counters at every kill): a killed process
    // loses none of them, and the frame waits neither for the disk nor for SQLite's commit.
    file_ = LoggedKeyValueFile::Open(path_, rows);
    if (!file_) return false;
    values_.clear();
    for (auto& row : rows) {
        const auto* integer = std::get_if<std::int64_t>(&row.value);
        const auto* real = std::get_if<double>(&row.value);
        auto* text = std::get_if<std::string>(&row.value);
        if (row.type == kTagInt && integer != nullptr && *integer >= std::numeric_limits<int>::min() &&
            *integer <= std::numeric_limits<int>::max()) {
            values_.emplace(std::move(row.key), static_cast<int>(*integer));
        } else if (row.type == kTagFloat && (real != nullptr || integer != nullptr || std::holds_alternative<std::monostate>(row.value))) {
            // SQLite keeps a NaN as NULL.
            const double value = real != nullptr      ? *real
                                 : integer != nullptr ? static_cast<double>(*integer)
                                                      : std::numeric_limits<double>::quiet_NaN();
            values_.emplace(std::move(row.key), static_cast<float>(value));
        } else if (row.type == kTagString && text != nullptr) {
            values_.emplace(std::move(row.key), std::move(*text));
        } else {
            // Left in the file untouched: a later Set of the key replaces it.
            log::Warn("{}: key \"{}\" holds an unreadable value; it reads as absent", path_.string(),
                      row.key);
        }
    }
    return true;
}

bool PrefsStore::EnsureFile() {
    if (file_ || path_.empty()) return true;
    // The file could not be opened at start (or at the last write): nothing written since is on
    // disk, so nothing is taken until the file opens.
    if (OpenFile()) {
        log::Info("{} opened; values are saved again", path_.string());
        return true;
    }
    log::Error("{}: not saved, the file cannot be opened; the next write tries again", path_.string());
    StoreWriteFailures::Report(path_);
    return false;
}

// The three getters match the stored type exactly and never convert: after SetFloat("x", 5.0f),
// GetInt("x", 1) answers 1.
int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string{defaultValue};
    const std::string* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string{defaultValue};
}

bool PrefsStore::SetInt(std::string_view key, int value) { return Put(key, value); }
bool PrefsStore::SetFloat(std::string_view key, float value) { return Put(key, value); }
bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    return Put(key, std::string{value});
}

bool PrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

bool PrefsStore::DeleteKey(std::string_view key) {
    // Also clears a row that could not be read and so was never in memory.
    if (!EnsureFile()) return false;
    if (file_ && !file_->Remove(key)) return false;
    if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
    return true;
}

bool PrefsStore::Put(std::string_view key, Value value) {
    // A value that did not reach the disk is not taken: memory keeps what the disk holds, so
    // nothing is shown that the next launch would not see. The next write tries again.
    if (!EnsureFile()) return false;
    if (file_) {
        bool written = false;
        if (const int* i = std::get_if<int>(&value)) {
            written = file_->Put(key, kTagInt, std::int64_t{*i});
        } else if (const float* f = std::get_if<float>(&value)) {
            written = file_->Put(key, kTagFloat, static_cast<double>(*f));
        } else {
            written = file_->Put(key, kTagString, std::get<std::string>(value));
        }
        if (!written) return false;
    }
    const auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = std::move(value);
    } else {
        values_.emplace(std::string{key}, std::move(value));
    }
    return true;
}

}  // namespace engine::platform
