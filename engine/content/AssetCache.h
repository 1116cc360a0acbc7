#pragma once
// Assets the game generates from content recipes (surface textures, sprites, synthesized sounds)
// kept on disk between launches, so that the second launch reads what the first one made. One
// file per kind of asset ("<kind>.bin" in the cache folder) holds the key of the inputs it was
// made from: the recipes' text and the generator's version. A missing file, another key, a
// damaged or truncated file is logged (all but the first), made again and replaced atomically;
// a bad file never stops the game and never stands in for a changed recipe.
//
//     const uint64_t key = AssetCache::Key(kGeneratorVersion).Add(recipeText).value();
//     if (auto blob = AssetCache::Main().Load("textures", key)) { ... read blob->payload() ... }
//     else { ... generate ...; AssetCache::Main().Store("textures", key, writer.bytes()); }

#include "engine/core/StateHash.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class AssetCache {
public:
    /// Largest cache file read, in bytes; bigger files count as damaged.
    static constexpr size_t kMaxFileBytes = 64u * 1024u * 1024u;

    /// The process-wide cache the texture, sprite and sound libraries use.
    static AssetCache& Main();

    /// Keeps files in `folder` (created when needed); an empty path keeps nothing on disk. Set it
    /// before anything loads; Load and Store may then run on several threads at once.
    void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    const std::filesystem::path& folder() const { return folder_; }
    /// True when a folder is set.
    bool enabled() const { return !folder_.empty(); }

    /// Starts the key of a kind of asset from its generator's version; add every input after it.
    static StateHash Key(uint32_t generatorVersion);

    /// The file that holds `kind` ("textures", "sounds"; lower-case letters, digits and '-').
    std::filesystem::path FileFor(std::string_view kind) const;
    /// A file read back: its payload follows the header.
    struct Blob {
        std::string file;
        size_t offset = 0;
        std::string_view payload() const { return std::string_view(file).substr(offset); }
    };

    /// The stored bytes of `kind` when they were made from inputs with `key`; empty when there is
    /// no folder or file, or the file is damaged or holds other inputs (logged).
    std::optional<Blob> Load(std::string_view kind, uint64_t key) const;
    class Writer;
    /// Stores the payload of `kind` made from inputs with `key`, atomically (temporary file, then
    /// rename; not synced: a file lost to a power cut is made again); false (logged) when it
    /// could not be written, or when no folder is set.
    bool Store(std::string_view kind, uint64_t key, Writer& payload) const;

    /// Files read and files written since start-up (for tests and the start-up log).
    int loadCount() const { return loads_.load(); }
    int storeCount() const { return stores_.load(); }

    /// Bytes in front of every payload.
    static constexpr size_t kHeaderBytes = 40;

    /// Builds a payload: numbers by their bytes (the cache never leaves the machine), texts and
    /// arrays with their length first. Room for the file's header comes first, so that the
    /// payload is written as it was built.
    class Writer {
    public:
        Writer() : bytes_(kHeaderBytes, '\0') {}
        template <typename T>
            requires std::is_arithmetic_v<T>
        Writer& Put(T value) {
            const size_t at = bytes_.size();
            bytes_.resize(at + sizeof value);
            std::memcpy(bytes_.data() + at, &value, sizeof value);
            return *this;
        }
        Writer& Put(std::string_view text);
        template <typename T>
            requires std::is_arithmetic_v<T>
        Writer& PutArray(const T* values, size_t count) {
            Put(uint64_t(count));
            const size_t at = bytes_.size();
            bytes_.resize(at + count * sizeof(T));
            if (count) std::memcpy(bytes_.data() + at, values, count * sizeof(T));
            return *this;
        }
        template <typename T>
            requires std::is_arithmetic_v<T>
        Writer& PutArray(const std::vector<T>& values) {
            return PutArray(values.data(), values.size());
        }
        /// Makes room for this many more bytes.
        void Reserve(size_t more) { bytes_.reserve(bytes_.size() + more); }
        /// What was put so far.
        std::string_view payload() const { return std::string_view(bytes_).substr(kHeaderBytes); }

    private:
        friend class AssetCache;
        std::string bytes_;
    };

    /// Reads a payload back; every read past the end, or of an array longer than `maxCount`,
    /// fails and leaves ok() false from then on.
    class Reader {
    public:
        explicit Reader(std::string_view bytes) : bytes_(bytes) {}
        template <typename T>
            requires std::is_arithmetic_v<T>
        bool Get(T& value) {
            if (!ok_ || bytes_.size() - at_ < sizeof value) return ok_ = false;
            std::memcpy(&value, bytes_.data() + at_, sizeof value);
            at_ += sizeof value;
            return true;
        }
        bool Get(std::string& text, size_t maxLength = 4096);
        /// Where an array of at most `maxCount` values lies in the bytes, to be copied later (on
        /// another thread); null after a failed read.
        template <typename T>
            requires std::is_arithmetic_v<T>
        const char* SkipArray(size_t& count, size_t maxCount) {
            uint64_t n = 0;
            if (!Get(n) || n > maxCount || (bytes_.size() - at_) / sizeof(T) < n) return ok_ = false, nullptr;
            const char* at = bytes_.data() + at_;
            count = size_t(n);
            at_ += count * sizeof(T);
            return at;
        }
        template <typename T>
            requires std::is_arithmetic_v<T>
        bool GetArray(std::vector<T>& values, size_t maxCount) {
            uint64_t count = 0;
            if (!Get(count) || count > maxCount || (bytes_.size() - at_) / sizeof(T) < count) return ok_ = false;
            values.resize(size_t(count));
            if (count) std::memcpy(values.data(), bytes_.data() + at_, size_t(count) * sizeof(T));
            at_ += size_t(count) * sizeof(T);
            return true;
        }
        bool ok() const { return ok_; }
        /// True when everything was read and nothing is left over.
        bool done() const { return ok_ && at_ == bytes_.size(); }

    private:
        std::string_view bytes_;
        size_t at_ = 0;
        bool ok_ = true;
    };

private:
    std::filesystem::path folder_;
    // Sounds may be made on a worker thread while the renderer makes its textures.
    mutable std::atomic<int> loads_{0};
    mutable std::atomic<int> stores_{0};
};

}  // namespace engine
