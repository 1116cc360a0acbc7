#pragma once
// The platform preference store: integers, floats and strings by key. Reads come from memory;
// every Set is handed to the store file's change log before it returns, and a writer thread
// applies it to the SQLite file in the data folder (LoggedKeyValueFile).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine::platform {

class LoggedKeyValueFile;

/// Hash that lets string maps be searched with a string_view without building a string.
struct StringKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

/// Preference store of ints, floats and strings (store P).
class PrefsStore {
public:
    /// Name of the store's file inside the data folder.
    static constexpr std::string_view kFileName = "prefs.db";

    /// Opens the store file, creating it if needed. An unusable file is set aside (logged) and the
    /// store starts empty. When no file can be opened at all, writes fail (logged) until one
    /// opens: each write tries again.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file);
    /// A store that lives in memory only (nothing is saved).
    static std::unique_ptr<PrefsStore> InMemory();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// The int under the key, or the default when absent or not an int.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// The float under the key, or the default when absent or not a float.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    /// The string under the key, or the default when absent or not a string.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    /// Stores an int (replacing any value of any type under the key). False, with the old value
    /// kept, when it could not be written to disk.
    bool SetInt(std::string_view key, int value);
    /// Stores a float (replacing any value of any type under the key). False, with the old value
    /// kept, when it could not be written to disk.
    bool SetFloat(std::string_view key, float value);
    /// Stores a string (replacing any value of any type under the key). False, with the old
    /// value kept, when it could not be written to disk.
    bool SetString(std::string_view key, std::string_view value);

    /// True when the key holds a value of any type.
    bool HasKey(std::string_view key) const;
    /// Removes the key and its value; nothing happens when it is absent. False when the disk
    /// could not be changed (the value stays).
    bool DeleteKey(std::string_view key);

    /// True when values are written to a file (false for InMemory, or while the file cannot be
    /// opened).
    bool IsPersistent() const { return file_ != nullptr; }

private:
    using Value = std::variant<int, float, std::string>;

    PrefsStore();
    bool Put(std::string_view key, Value value);
    /// Opens the file at path_ and reads its values. False when it cannot be opened.
    bool OpenFile();
    /// True when writes can go on: the file is open (opened now if it was not), or the store is
    /// in memory by design. False (logged, reported) while the file cannot be opened.
    bool EnsureFile();

    std::filesystem::path path_;  // empty for a store in memory by design
    std::unique_ptr<LoggedKeyValueFile> file_;
    std::unordered_map<std::string, Value, StringKeyHash, std::equal_to<>> values_;
};

}  // namespace engine::platform
