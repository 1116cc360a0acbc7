#pragma once
// The tamper-resistant preference store: ints, bools and strings by key, each value sealed
// (authenticated encryption) under a random per-install key kept in the data folder. A value
// whose seal does not open - edited by hand, copied from another key, or sealed under another
// install's key - reads as absent. Plain values exist only in this process's memory.

#include "engine/platform/PrefsStore.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace engine::platform {

class SqliteKeyValueFile;

/// Sealed preference store of ints, bools and strings (store T).
class SecureStore {
public:
    /// Name of the file of sealed values inside the data folder.
    static constexpr std::string_view kFileName = "secure.db";
    /// Name of the install's key file inside the data folder (owner read/write only).
    static constexpr std::string_view kKeyFileName = "secure.key";

    /// Opens the store in the data folder: reads or creates the key file, then the sealed values.
    /// Never fails: without a usable key or file the store keeps values in memory only (logged).
    static std::unique_ptr<SecureStore> Open(const std::filesystem::path& dataFolder);
    /// A store that lives in memory only (nothing is saved).
    static std::unique_ptr<SecureStore> InMemory();

    ~SecureStore();
    SecureStore(const SecureStore&) = delete;
    SecureStore& operator=(const SecureStore&) = delete;

    /// The int under the key, or the default when absent, unopenable or not an int.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// The bool under the key, or the default when absent, unopenable or not a bool.
    bool GetBool(std::string_view key, bool defaultValue = false) const;
    /// The string under the key, or the default when absent, unopenable or not a string.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    /// Seals and stores an int; on disk when the call returns true. False (logged) when the
    /// write failed: the store then keeps the value the disk holds.
    bool SetInt(std::string_view key, int value);
    /// Seals and stores a bool; on disk when the call returns true (see SetInt).
    bool SetBool(std::string_view key, bool value);
    /// Seals and stores a string; on disk when the call returns true (see SetInt).
    bool SetString(std::string_view key, std::string_view value);

    /// True when the key holds a value that opened (of any type).
    bool HasKey(std::string_view key) const;
    /// Removes the key and its value; nothing happens when it is absent. False when the disk
    /// could not be changed (the value stays).
    bool DeleteKey(std::string_view key);

    /// True when values are written to a file (false for InMemory or without a usable key).
    bool IsPersistent() const { return file_ != nullptr; }

private:
    using Value = std::variant<int, bool, std::string>;
    using Key = std::array<unsigned char, 32>;

    SecureStore();
    bool Put(std::string_view key, Value value);
    /// Logs once per key that its value is treated as absent.
    void WarnOnce(std::string_view key, std::string_view why) const;
    template <typename T>
    const T* Find(std::string_view key) const;

    std::unique_ptr<SqliteKeyValueFile> file_;
    Key key_{};
    std::unordered_map<std::string, Value, StringKeyHash, std::equal_to<>> values_;
    mutable std::unordered_set<std::string, StringKeyHash, std::equal_to<>> warned_;
};

}  // namespace engine::platform
