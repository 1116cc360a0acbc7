/*
 * Serves typed preferences from an in-memory map and mirrors each change into an optional SQLite
 * file. Open fills the map from the file's rows once; after that the getters look only at the map,
 * while the setters go through Put, which writes the row first and the map second. A null file_ is
 * what makes a store memory-only, so Put and DeleteKey test it before touching the disk. A row's
 * type tag must agree with the kind of value beside it, because Open needs both to rebuild the
 * variant.
 */
#include "engine/platform/PrefsStore.h"

#include "engine/core/Log.h"
#include "engine/platform/SqliteKeyValueFile.h"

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
    std::vector<SqliteKeyValueFile::Row> rows;
    store->file_ = SqliteKeyValueFile::Open(file, rows);
    for (auto& row : rows) {
        const auto* integer = std::get_if<std::int64_t>(&row.value);
        const auto* real = std::get_if<double>(&row.value);
        auto* text = std::get_if<std::string>(&row.value);
        // The value must fit an int before the cast: with 32 bits, 2147483648 is one too large and
        // falls through to the warning instead of wrapping to a negative number.
        if (row.type == kTagInt && integer != nullptr && *integer >= std::numeric_limits<int>::min() &&
            *integer <= std::numeric_limits<int>::max()) {
            store->values_.emplace(std::move(row.key), static_cast<int>(*integer));
        } else if (row.type == kTagFloat && (real != nullptr || integer != nullptr || std::holds_alternative<std::monostate>(row.value))) {
            // SQLite keeps a NaN as NULL.
            const double value = real != nullptr      ? *real
                                 : integer != nullptr ? static_cast<double>(*integer)
                                                      : std::numeric_limits<double>::quiet_NaN();
            // Put widened the float to a double, which is exact, so narrowing it here gives the
            // same float back.
            store->values_.emplace(std::move(row.key), static_cast<float>(value));
        } else if (row.type == kTagString && text != nullptr) {
            store->values_.emplace(std::move(row.key), std::move(*text));
        } else {
            // Left in the file untouched: a later Set of the key replaces it.
            log::Warn("{}: key \"{}\" holds an unreadable value; it reads as absent", file.string(),
                      row.key);
        }
    }
    return store;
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

void PrefsStore::SetInt(std::string_view key, int value) { Put(key, value); }
void PrefsStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void PrefsStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string{value});
}

bool PrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefsStore::DeleteKey(std::string_view key) {
    if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
    // Also clears a row that could not be read and so was never in memory.
    if (file_) file_->Remove(key);
}

void PrefsStore::Put(std::string_view key, Value value) {
    // The memory copy changes even when the disk write fails (logged): the next Get sees it.
    if (file_) {
        if (const int* i = std::get_if<int>(&value)) {
            file_->Put(key, kTagInt, std::int64_t{*i});
        } else if (const float* f = std::get_if<float>(&value)) {
            file_->Put(key, kTagFloat, static_cast<double>(*f));
        } else {
            file_->Put(key, kTagString, std::get<std::string>(value));
        }
    }
    // The map comes last because the moves below empty value, which the file branch still had to
    // read. Assigning may also change the variant's type, so an int key can become a string.
    const auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = std::move(value);
    } else {
        values_.emplace(std::string{key}, std::move(value));
    }
}

}  // namespace engine::platform
