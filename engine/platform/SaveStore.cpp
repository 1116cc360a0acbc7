/*
 * Keeps typed values in memory and mirrors them to one JSON file, which Open decodes once and a
 * successful change rewrites whole. Loads read only the map values_. A change is made in the map
 * first, then WriteFile encodes the entire map and writes it; when that fails the caller undoes
 * its change, so a failed save leaves no trace in memory. A store with an empty path_ takes the
 * same route, but its WriteFile succeeds without touching the disk.
 */
#include "engine/platform/SaveStore.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/StoreWriteFailures.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <utility>

namespace engine::platform {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// File format: {"format": "orlo-save", "version": 1, "values": {key: {"type": t, "value": v}}}.
// Date-times are nanoseconds since 1970-01-01 UTC, time spans nanoseconds.
constexpr std::string_view kFormat = "orlo-save";
// Open compares this for equality, so after raising it, files that carry the old number are turned
// away unless Open learns to read them.
constexpr int kVersion = 1;

std::int64_t ToNanoseconds(SaveStore::DateTime t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

SaveStore::DateTime FromNanoseconds(std::int64_t ns) {
    return SaveStore::DateTime{
        std::chrono::duration_cast<SaveStore::DateTime::duration>(std::chrono::nanoseconds{ns})};
}

// The type is stored beside the value because JSON alone cannot tell an int from a time span. The
// last branch takes whatever type is left, so a type added to the variant needs its own branch
// before it.
json EntryToJson(const auto& value) {
    using T = std::decay_t<decltype(value)>;
    if constexpr (std::is_same_v<T, bool>) return {{"type", "bool"}, {"value", value}};
    else if constexpr (std::is_same_v<T, int>) return {{"type", "int"}, {"value", value}};
    else if constexpr (std::is_same_v<T, float>) return {{"type", "float"}, {"value", value}};
    else if constexpr (std::is_same_v<T, std::string>) return {{"type", "string"}, {"value", value}};
    else if constexpr (std::is_same_v<T, SaveStore::DateTime>)
        return {{"type", "datetime"}, {"value", ToNanoseconds(value)}};
    else return {{"type", "timespan"}, {"value", value.count()}};
}

}  // namespace

std::unique_ptr<SaveStore> SaveStore::InMemory() { return std::unique_ptr<SaveStore>{new SaveStore()}; }

std::unique_ptr<SaveStore> SaveStore::Open(const fs::path& file) {
    std::unique_ptr<SaveStore> store{new SaveStore()};
    store->path_ = file;
    AtomicFile::RemoveStaleTemporaries(file);
    std::error_code ec;
    if (!fs::exists(file, ec)) return store;

    // A failed read, bad JSON and a wrong format end alike: the file goes to MoveAside and the
    // caller gets an empty store with path_ set, so later saves can write a new file there.
    const auto text = AtomicFile::Read(file);
    if (!text) {
        AtomicFile::MoveAside(file, "unreadable");
        return store;
    }
    std::string why;
    const std::optional<json> parsed = engine::json::Parse(*text, &why);
    if (!parsed || !parsed->is_object()) {
        AtomicFile::MoveAside(file, parsed ? "not a JSON object" : why);
        return store;
    }
    const json& doc = *parsed;
    const auto format = doc.find("format");
    const auto version = doc.find("version");
    const auto values = doc.find("values");
    // The order matters: each iterator is compared with end() before it is used, and each type is
    // tested before its getter, since get_ref throws on a mismatch.
    const bool ours = format != doc.end() && format->is_string() &&
                      format->get_ref<const std::string&>() == kFormat && version != doc.end() &&
                      version->is_number_integer() && version->get<std::int64_t>() == kVersion &&
                      values != doc.end() && values->is_object();
    if (!ours) {
        AtomicFile::MoveAside(file, "not a save file of this game");
        return store;
    }

    int skipped = 0;
    for (const auto& [key, entry] : values->items()) {
        // contains() comes first because operator[] on a const json must not be given a missing
        // key. Both pointers refer into parsed, which outlives the loop.
        const json* type = entry.is_object() && entry.contains("type") ? &entry["type"] : nullptr;
        const json* value = entry.is_object() && entry.contains("value") ? &entry["value"] : nullptr;
        std::optional<Value> decoded;
        if (type != nullptr && value != nullptr && type->is_string()) {
            const auto& t = type->get_ref<const std::string&>();
            // The parser keeps non-negative integers as unsigned. Without this test
            // 9223372036854775808, one past the int64 maximum, would turn negative in
            // get<std::int64_t>() and pass as a date or time span.
            const bool isInt64 = value->is_number_integer() &&
                                 (value->is_number_unsigned()
                                      ? value->get<std::uint64_t>() <= std::numeric_limits<std::int64_t>::max()
                                      : true);
            // The stored type and the JSON kind must agree, or decoded stays empty. For example,
            // type "int" with 3000000000 passes isInt64 but exceeds 2147483647, so it is refused
            // rather than cut short.
            if (t == "bool" && value->is_boolean()) {
                decoded = value->get<bool>();
            } else if (t == "int" && isInt64 && value->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                       value->get<std::int64_t>() <= std::numeric_limits<int>::max()) {
                decoded = static_cast<int>(value->get<std::int64_t>());
            } else if (t == "float" && value->is_number() &&
                       std::abs(value->get<double>()) <= std::numeric_limits<float>::max()) {
                // Beyond a float's range is no value this store wrote (it writes infinities
                // as null): an unreadable entry, not an infinity that the next save turns
                // into a NaN.
                decoded = static_cast<float>(value->get<double>());
            } else if (t == "float" && value->is_null()) {
                decoded = std::numeric_limits<float>::quiet_NaN();  // JSON has no NaN: written as null
            } else if (t == "string" && value->is_string()) {
                decoded = value->get<std::string>();
            } else if (t == "datetime" && isInt64) {
                decoded = FromNanoseconds(value->get<std::int64_t>());
            } else if (t == "timespan" && isInt64) {
                decoded = TimeSpan{value->get<std::int64_t>()};
            }
        }
        // One bad entry costs only itself; the remaining entries still load.
        if (!decoded) {
            log::Warn("{}: key \"{}\" holds an unreadable value; it reads as absent", file.string(), key);
            ++skipped;
            continue;
        }
        store->values_.emplace(key, std::move(*decoded));
    }
    // The next save rewrites the file without the skipped entries: keep the original bytes.
    if (skipped > 0) AtomicFile::CopyAside(file, "unreadable entries");
    return store;
}

template <typename T>
T SaveStore::Get(std::string_view key, T defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // The match is on the exact type, with no conversion: an int 5 read through LoadFloat gives
    // the default, not 5.0.
    const T* value = std::get_if<T>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

bool SaveStore::LoadBool(std::string_view key, bool d) const { return Get<bool>(key, d); }
int SaveStore::LoadInt(std::string_view key, int d) const { return Get<int>(key, d); }
float SaveStore::LoadFloat(std::string_view key, float d) const { return Get<float>(key, d); }
std::string SaveStore::LoadString(std::string_view key, std::string_view d) const {
    return Get<std::string>(key, std::string{d});
}
SaveStore::DateTime SaveStore::LoadDateTime(std::string_view key, DateTime d) const {
    return Get<DateTime>(key, d);
}
SaveStore::TimeSpan SaveStore::LoadTimeSpan(std::string_view key, TimeSpan d) const {
    return Get<TimeSpan>(key, d);
}

bool SaveStore::SaveBool(std::string_view key, bool value) { return Put(key, value); }
bool SaveStore::SaveInt(std::string_view key, int value) { return Put(key, value); }
bool SaveStore::SaveFloat(std::string_view key, float value) { return Put(key, value); }
bool SaveStore::SaveString(std::string_view key, std::string_view value) { return Put(key, std::string{value}); }
bool SaveStore::SaveDateTime(std::string_view key, DateTime value) { return Put(key, value); }
bool SaveStore::SaveTimeSpan(std::string_view key, TimeSpan value) { return Put(key, value); }

// Says nothing of the type, so a key can exist while a Load of another type returns its default.
// Entries skipped in Open do not count.
bool SaveStore::KeyExists(std::string_view key) const { return values_.find(key) != values_.end(); }

bool SaveStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    // An absent key is already the wanted result, so the file is not rewritten.
    if (it == values_.end()) return true;
    // Moved out before erase destroys the entry, so that it can be put back if the write fails.
    Value old = std::move(it->second);
    values_.erase(it);
    if (WriteFile()) return true;
    values_.emplace(std::string{key}, std::move(old));
    return false;
}

bool SaveStore::Put(std::string_view key, Value value) {
    // The file is written with the new value in place; when that fails the old value goes back,
    // so memory never holds what the disk does not.
    const auto it = values_.find(key);
    if (it != values_.end()) {
        Value old = std::exchange(it->second, std::move(value));
        if (WriteFile()) return true;
        values_.find(key)->second = std::move(old);
        return false;
    }
    // A new key has no old value to restore, so undoing it means erasing it; otherwise KeyExists
    // would report a key that was never saved.
    values_.emplace(std::string{key}, std::move(value));
    if (WriteFile()) return true;
    values_.erase(values_.find(key));
    return false;
}

bool SaveStore::WriteFile() const {
    // True rather than false here, or Put and DeleteKey would roll back each change to a store in
    // memory.
    if (path_.empty()) return true;
    std::string text;
    try {
        // A json object sorts its keys by default, so equal contents give the same text whatever
        // order values_ is walked in.
        json values = json::object();
        for (const auto& [key, value] : values_) {
            values[key] = std::visit([](const auto& v) { return EntryToJson(v); }, value);
        }
        const json doc = {{"format", kFormat}, {"version", kVersion}, {"values", std::move(values)}};
        // Indents by one tab a level and leaves non-ASCII text unescaped. Invalid UTF-8 in a
        // string is written as U+FFFD; the default handler would throw, and one bad string would
        // then block the saving of all the others.
        text = doc.dump(1, '\t', false, json::error_handler_t::replace);
    } catch (const std::exception& e) {
        log::Error("{}: cannot encode the save data ({})", path_.string(), e.what());
        StoreWriteFailures::Report(path_);
        return false;
    }
    text.push_back('\n');
    if (AtomicFile::Write(path_, text)) return true;
    StoreWriteFailures::Report(path_);
    return false;
}

}  // namespace engine::platform
