#pragma once
// The save-data store: typed values by key with a key-exists query. Kept as one JSON file in
// the data folder, rewritten atomically (and synced) on every save.

#include "engine/platform/PrefsStore.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine::platform {

/// Save-data store of bools, ints, floats, strings, date-times and time spans (store S).
class SaveStore {
public:
    /// A moment in UTC, kept to the nanosecond.
    using DateTime = std::chrono::system_clock::time_point;
    /// A signed length of time, kept to the nanosecond (range about +-292 years).
    using TimeSpan = std::chrono::nanoseconds;

    /// Name of the store's file inside the data folder.
    static constexpr std::string_view kFileName = "save.json";

    /// Opens the store file. A file that cannot be parsed is set aside (logged) and the store
    /// starts empty; single entries that cannot be read are skipped (logged, original copied aside).
    static std::unique_ptr<SaveStore> Open(const std::filesystem::path& file);
    /// A store that lives in memory only (nothing is saved).
    static std::unique_ptr<SaveStore> InMemory();

    // Loads give the value under the key, or the default when absent or of another type.

    /// The bool under the key.
    bool LoadBool(std::string_view key, bool defaultValue = false) const;
    /// The int under the key.
    int LoadInt(std::string_view key, int defaultValue = 0) const;
    /// The float under the key.
    float LoadFloat(std::string_view key, float defaultValue = 0.0f) const;
    /// The string under the key.
    std::string LoadString(std::string_view key, std::string_view defaultValue = {}) const;
    /// The date-time under the key.
    DateTime LoadDateTime(std::string_view key, DateTime defaultValue = {}) const;
    /// The time span under the key.
    TimeSpan LoadTimeSpan(std::string_view key, TimeSpan defaultValue = {}) const;

    // Saves replace any value of any type under the key and are on disk when they return true;
    // a save that could not be written returns false and the store keeps what the disk holds.

    /// Saves a bool.
    bool SaveBool(std::string_view key, bool value);
    /// Saves an int.
    bool SaveInt(std::string_view key, int value);
    /// Saves a float (a NaN comes back as NaN, infinities as NaN).
    bool SaveFloat(std::string_view key, float value);
    /// Saves UTF-8 text; invalid sequences are saved as U+FFFD.
    bool SaveString(std::string_view key, std::string_view value);
    /// Saves a date-time to the nanosecond.
    bool SaveDateTime(std::string_view key, DateTime value);
    /// Saves a time span to the nanosecond.
    bool SaveTimeSpan(std::string_view key, TimeSpan value);

    /// True when the key holds a value of any type.
    bool KeyExists(std::string_view key) const;
    /// Removes the key and its value; nothing happens when it is absent. False when the file
    /// could not be rewritten (the value stays).
    bool DeleteKey(std::string_view key);

    /// True when values are written to a file (false for InMemory).
    bool IsPersistent() const { return !path_.empty(); }

private:
    using Value = std::variant<bool, int, float, std::string, DateTime, TimeSpan>;

    SaveStore() = default;
    bool Put(std::string_view key, Value value);
    bool WriteFile() const;
    template <typename T>
    T Get(std::string_view key, T defaultValue) const;

    std::filesystem::path path_;
    std::unordered_map<std::string, Value, StringKeyHash, std::equal_to<>> values_;
};

}  // namespace engine::platform
