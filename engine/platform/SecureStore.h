#pragma once
// The tamper-resistant preference store: ints, bools and strings by key, each value sealed
// (authenticated encryption) under a random per-install key kept in the data folder. A value
// whose seal does not open - edited by hand, copied from another key, or sealed under another
// install's key - reads as absent. Plain values exist only in this process's memory.

#include "engine/platform/PrefsStore.h"

#include <array>
#include <cstdint>
#include <functional>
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
    /// Never fails: without a usable key or file, writes fail (logged) until both open, which
    /// each write tries again.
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

    /// True when values are written to a file (false for InMemory, or while the key or the file
    /// cannot be opened).
    bool IsPersistent() const { return file_ != nullptr; }

    // Rollback detection. Every write seals the store's generation (one more than the last) with
    // the value, and after each write a sealed copy of the whole store goes to the mirror (the
    // other stores keep it). A store file put back from an older copy then has a lower generation
    // than its mirror: CatchUp finds that, logs it, and writes the newer copy's values back.
    // This stops putting back one old file; it cannot stop someone who puts back every store,
    // or who reads the key file beside them and seals values of their own.

    /// The generation of the last write (0 for a new store).
    std::uint64_t Generation() const { return generation_; }
    /// A sealed copy of every value and the generation, as text for another store.
    std::string SealedCopy() const;
    /// Called with SealedCopy() after each acknowledged write.
    void SetMirror(std::function<void(const std::string&)> mirror) { mirror_ = std::move(mirror); }
    /// Takes a copy kept in another store (`where` names it in the log): when it opens and is of a
    /// later generation than this store, the store was rolled back; the copy's values and
    /// generation replace the store's (on disk). True when that happened.
    bool CatchUp(std::string_view copy, std::string_view where);

private:
    using Value = std::variant<int, bool, std::string>;
    using Key = std::array<unsigned char, 32>;

    SecureStore();
    bool Put(std::string_view key, Value value);
    /// Reads or makes the key, then opens the file and reads its values. False when either fails.
    bool OpenFiles();
    /// True when writes can go on: the files are open (opened now if they were not), or the store
    /// is in memory by design. False (logged, reported) while they cannot be opened.
    bool EnsureFiles();
    /// Seals and writes one value at the given generation. True when on disk (or in memory only).
    bool Write(std::string_view key, const Value& value, std::uint64_t generation);
    /// Logs once per key that its value is treated as absent.
    void WarnOnce(std::string_view key, std::string_view why) const;
    template <typename T>
    const T* Find(std::string_view key) const;

    std::filesystem::path folder_;  // empty for a store in memory by design
    std::unique_ptr<SqliteKeyValueFile> file_;
    Key key_{};
    std::uint64_t generation_ = 0;
    std::function<void(const std::string&)> mirror_;
    std::unordered_map<std::string, Value, StringKeyHash, std::equal_to<>> values_;
    mutable std::unordered_set<std::string, StringKeyHash, std::equal_to<>> warned_;
};

}  // namespace engine::platform
