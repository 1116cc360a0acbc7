#include "engine/platform/SecureStore.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/SqliteKeyValueFile.h"
#include "engine/platform/StoreWriteFailures.h"

#include <sodium.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <algorithm>
#include <optional>
#include <vector>

namespace engine::platform {

namespace fs = std::filesystem;

namespace {

// File-format constants: changing one makes every saved value unreadable.
constexpr std::int64_t kRowTagSealed = 100;        // row type tag in secure.db
constexpr unsigned char kSealVersionPlain = 1;     // first byte of a sealed blob: value only
constexpr unsigned char kSealVersion = 2;          // first byte of a sealed blob: generation, value
constexpr std::string_view kKeyFileMagic = "OSK1"; // start of the key file, then the key bytes
constexpr std::string_view kAssociatedPrefix{"orlo-secure-v1\0", 15};
// The name the sealed copy of the whole store is sealed under (no value key can hold a NUL).
constexpr std::string_view kMirrorName{"\0mirror", 7};

// Type tags inside the sealed plaintext, so an int can never be read back as a string.
constexpr unsigned char kValueInt = 1;
constexpr unsigned char kValueBool = 2;
constexpr unsigned char kValueString = 3;

// 24 bytes of nonce and 16 of authentication tag, so with the version byte a blob is 41 bytes
// longer than its plaintext.
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == 32);

// The key name is authenticated with the value, so a blob copied to another key fails to open.
std::string AssociatedData(std::string_view keyName) {
    std::string ad{kAssociatedPrefix};
    ad.append(keyName);
    return ad;
}

std::string Seal(const std::array<unsigned char, 32>& key, std::string_view keyName,
                 std::string_view plain, unsigned char version = kSealVersion) {
    const std::string ad = AssociatedData(keyName);
    std::string blob(1 + kNonceBytes + plain.size() + kTagBytes, '\0');
    auto* out = reinterpret_cast<unsigned char*>(blob.data());
    out[0] = version;
    unsigned char* nonce = out + 1;
    randombytes_buf(nonce, kNonceBytes);
    unsigned long long sealedBytes = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        nonce + kNonceBytes, &sealedBytes, reinterpret_cast<const unsigned char*>(plain.data()),
        plain.size(), reinterpret_cast<const unsigned char*>(ad.data()), ad.size(), nullptr, nonce,
        key.data());
    blob.resize(1 + kNonceBytes + static_cast<std::size_t>(sealedBytes));
    return blob;
}

std::optional<std::string> Unseal(const std::array<unsigned char, 32>& key,
                                  std::string_view keyName, std::string_view blob) {
    if (blob.size() < 1 + kNonceBytes + kTagBytes) return std::nullopt;
    const auto* in = reinterpret_cast<const unsigned char*>(blob.data());
    if (in[0] != kSealVersion && in[0] != kSealVersionPlain) return std::nullopt;
    const std::string ad = AssociatedData(keyName);
    const unsigned char* nonce = in + 1;
    const std::size_t sealedBytes = blob.size() - 1 - kNonceBytes;
    std::string plain(sealedBytes - kTagBytes, '\0');
    unsigned long long plainBytes = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(plain.data()), &plainBytes, nullptr,
            nonce + kNonceBytes, sealedBytes, reinterpret_cast<const unsigned char*>(ad.data()),
            ad.size(), nonce, key.data()) != 0) {
        return std::nullopt;
    }
    plain.resize(static_cast<std::size_t>(plainBytes));
    return plain;
}

// Writes one type byte and then the payload. Ints go low byte first whatever the machine's own
// order, so 258 becomes 2, 1, 0, 0; the unsigned copy keeps the shifts well defined for negative
// numbers.
std::string Encode(const std::variant<int, bool, std::string>& value) {
    std::string plain;
    if (const int* i = std::get_if<int>(&value)) {
        const auto u = static_cast<std::uint32_t>(*i);
        plain = {static_cast<char>(kValueInt), static_cast<char>(u & 0xff),
                 static_cast<char>((u >> 8) & 0xff), static_cast<char>((u >> 16) & 0xff),
                 static_cast<char>((u >> 24) & 0xff)};
    } else if (const bool* b = std::get_if<bool>(&value)) {
        plain = {static_cast<char>(kValueBool), static_cast<char>(*b ? 1 : 0)};
    } else {
        plain.push_back(static_cast<char>(kValueString));
        plain.append(std::get<std::string>(value));
    }
    return plain;
}

// The inverse of Encode. Int and bool payloads must have their exact length, and a bool must be 0
// or 1; anything else gives no value.
std::optional<std::variant<int, bool, std::string>> Decode(std::string_view plain) {
    if (plain.empty()) return std::nullopt;
    const auto tag = static_cast<unsigned char>(plain[0]);
    const std::string_view payload = plain.substr(1);
    if (tag == kValueInt && payload.size() == 4) {
        std::uint32_t u = 0;
        // Starts at the high byte, undoing Encode's order: 2, 1, 0, 0 builds up as 0, 0, 1, then 1
        // * 256 + 2 = 258.
        for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(payload[static_cast<std::size_t>(i)]);
        return static_cast<int>(u);
    }
    if (tag == kValueBool && payload.size() == 1 && static_cast<unsigned char>(payload[0]) <= 1) {
        return payload[0] == 1;
    }
    // An empty payload is valid here: the type byte alone stands for the empty string.
    if (tag == kValueString) return std::string{payload};
    return std::nullopt;
}

void PutU64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

std::optional<std::uint64_t> TakeU64(std::string_view& in) {
    if (in.size() < 8) return std::nullopt;
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in[static_cast<std::size_t>(i)]);
    in.remove_prefix(8);
    return v;
}

// A sealed blob's plaintext: the store generation it was written at, then the value. Blobs
// from before generations were kept hold the value only and count as generation 0.
struct Opened {
    std::uint64_t generation = 0;
    std::variant<int, bool, std::string> value;
};

std::optional<Opened> OpenSealed(const std::array<unsigned char, 32>& key, std::string_view keyName,
                                 std::string_view blob) {
    std::optional<std::string> plain = Unseal(key, keyName, blob);
    if (!plain) return std::nullopt;
    std::string_view rest = *plain;
    std::uint64_t generation = 0;
    if (static_cast<unsigned char>(blob[0]) == kSealVersion) {
        const auto g = TakeU64(rest);
        if (!g) return std::nullopt;
        generation = *g;
    }
    auto value = Decode(rest);
    sodium_memzero(plain->data(), plain->size());
    if (!value) return std::nullopt;
    return Opened{generation, std::move(*value)};
}

// Ok promises that key is filled and also present on disk; on Unavailable the caller must not seal
// anything with it.
enum class KeyLoad { Ok, Unavailable };

// Reads the install key, or makes one when there is none. A file that is not a key file is
// kept aside and replaced; a key file that exists but cannot be read is left alone and the
// store runs in memory, so that values sealed under it are not lost to a new key.
KeyLoad LoadOrCreateKey(const fs::path& file, std::array<unsigned char, 32>& key) {
    std::error_code ec;
    if (fs::exists(file, ec)) {
        const auto bytes = AtomicFile::Read(file, 4096);
        if (!bytes) return KeyLoad::Unavailable;  // logged by Read
        // A key file is exactly 4 + 32 = 36 bytes, so one with the right start but another length
        // is set aside as well.
        if (bytes->size() == kKeyFileMagic.size() + key.size() && bytes->starts_with(kKeyFileMagic)) {
            std::memcpy(key.data(), bytes->data() + kKeyFileMagic.size(), key.size());
            struct stat info {};
            // The mask 077 picks the group and other permission bits: mode 0644 leaves 044 and is
            // tightened, 0600 leaves 0 and passes.
            if (::stat(file.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
                log::Warn("{} was readable by others; made owner-only", file.string());
                ::chmod(file.c_str(), S_IRUSR | S_IWUSR);
            }
            return KeyLoad::Ok;
        }
        AtomicFile::MoveAside(file, "not a key file");
    }
    crypto_aead_xchacha20poly1305_ietf_keygen(key.data());
    std::string contents{kKeyFileMagic};
    contents.append(reinterpret_cast<const char*>(key.data()), key.size());
    const bool written = AtomicFile::Write(file, contents);
    // Wipes the second copy of the key before the result is checked, so the failure path is
    // covered too. Unlike a plain memset, sodium_memzero is not optimized away.
    sodium_memzero(contents.data(), contents.size());
    // A key that did not reach the disk would be gone at the next start, along with everything
    // sealed under it, so it is not used at all.
    if (!written) return KeyLoad::Unavailable;
    log::Info("created a new key file {}", file.string());
    return KeyLoad::Ok;
}

}  // namespace

SecureStore::SecureStore() = default;

SecureStore::~SecureStore() { sodium_memzero(key_.data(), key_.size()); }

std::unique_ptr<SecureStore> SecureStore::InMemory() {
    return std::unique_ptr<SecureStore>{new SecureStore()};
}

std::unique_ptr<SecureStore> SecureStore::Open(const fs::path& dataFolder) {
    std::unique_ptr<SecureStore> store{new SecureStore()};
    store->folder_ = dataFolder;
    AtomicFile::RemoveStaleTemporaries(dataFolder / kKeyFileName);
    store->OpenFiles();
    return store;
}

bool SecureStore::OpenFiles() {
    if (sodium_init() < 0) {
        log::Error("libsodium failed to start; secure values cannot be saved");
        return false;
    }
    const fs::path keyFile = folder_ / kKeyFileName;
    if (LoadOrCreateKey(keyFile, key_) != KeyLoad::Ok) {
        log::Error("no usable key in {}; secure values cannot be saved while there is none", keyFile.string());
        return false;
    }
    std::vector<SqliteKeyValueFile::Row> rows;
    file_ = SqliteKeyValueFile::Open(folder_ / kFileName, rows);
    if (!file_) return false;
    values_.clear();
    generation_ = 0;
    for (auto& row : rows) {
        const auto* blob = std::get_if<SqliteKeyValueFile::Blob>(&row.value);
        std::optional<Opened> opened;
        if (row.type == kRowTagSealed && blob != nullptr) opened = OpenSealed(key_, row.key, blob->bytes);
        if (!opened) {
            // The row stays in the file: a later Set replaces it, nothing else touches it.
            WarnOnce(row.key, "its sealed value does not open (edited, moved or damaged)");
            continue;
        }
        generation_ = std::max(generation_, opened->generation);
        values_.emplace(std::move(row.key), std::move(opened->value));
    }
    return true;
}

bool SecureStore::EnsureFiles() {
    if (file_ || folder_.empty()) return true;
    // The key or the file could not be opened at start (or at the last write): nothing written
    // since is on disk, so nothing is taken until both open.
    if (OpenFiles()) {
        log::Info("{} opened; secure values are saved again", (folder_ / kFileName).string());
        return true;
    }
    log::Error("{}: not saved, the store cannot be opened; the next write tries again", (folder_ / kFileName).string());
    StoreWriteFailures::Report(folder_ / kFileName);
    return false;
}

// Remembers keys, not reasons: a key reported while loading stays quiet later, even if it is then
// set and read as the wrong type. Being const, it can be called from the getters.
void SecureStore::WarnOnce(std::string_view key, std::string_view why) const {
    if (warned_.find(key) != warned_.end()) return;
    warned_.emplace(key);
    log::Warn("secure store: key \"{}\" reads as absent: {}", key, why);
}

// Returns a pointer into the map, which the getters copy from at once, since a later Set or
// DeleteKey of the key would invalidate it. An absent key is silent; only a type mismatch is
// logged.
template <typename T>
const T* SecureStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    const T* value = std::get_if<T>(&it->second);
    if (value == nullptr) WarnOnce(key, "it holds another type");
    return value;
}

int SecureStore::GetInt(std::string_view key, int defaultValue) const {
    const int* value = Find<int>(key);
    return value != nullptr ? *value : defaultValue;
}

bool SecureStore::GetBool(std::string_view key, bool defaultValue) const {
    const bool* value = Find<bool>(key);
    return value != nullptr ? *value : defaultValue;
}

std::string SecureStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(key);
    return value != nullptr ? *value : std::string{defaultValue};
}

bool SecureStore::SetInt(std::string_view key, int value) { return Put(key, value); }
bool SecureStore::SetBool(std::string_view key, bool value) { return Put(key, value); }
bool SecureStore::SetString(std::string_view key, std::string_view value) {
    return Put(key, std::string{value});
}

// Looks at the key alone, so it can be true while a getter of another type answers its default. A
// row that did not open counts as absent.
bool SecureStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

bool SecureStore::DeleteKey(std::string_view key) {
    // Also clears a row that did not open and so was never in memory.
    if (!EnsureFiles()) return false;
    if (file_ && !file_->Remove(key)) return false;
    if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
    if (mirror_) mirror_(SealedCopy());
    return true;
}

bool SecureStore::Write(std::string_view key, const Value& value, std::uint64_t generation) {
    if (!file_) return true;
    std::string plain;
    PutU64(plain, generation);
    plain += Encode(value);
    const bool written = file_->Put(key, kRowTagSealed, SqliteKeyValueFile::Blob{Seal(key_, key, plain)});
    sodium_memzero(plain.data(), plain.size());
    return written;
}

bool SecureStore::Put(std::string_view key, Value value) {
    // A value that did not reach the disk is not taken (a coin balance shown but never saved
    // would be lost at the next launch): memory keeps what the disk holds, and the next write
    // tries again.
    if (!EnsureFiles() || !Write(key, value, generation_ + 1)) return false;
    ++generation_;
    const auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = std::move(value);
    } else {
        values_.emplace(std::string{key}, std::move(value));
    }
    if (mirror_) mirror_(SealedCopy());
    return true;
}

std::string SecureStore::SealedCopy() const {
    // generation, then per value: name length, name, value length, value.
    std::string plain;
    PutU64(plain, generation_);
    for (const auto& [name, value] : values_) {
        const std::string encoded = Encode(value);
        PutU64(plain, name.size());
        plain += name;
        PutU64(plain, encoded.size());
        plain += encoded;
    }
    const std::string blob = Seal(key_, kMirrorName, plain);
    sodium_memzero(plain.data(), plain.size());
    std::string text(sodium_base64_encoded_len(blob.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(blob.data()), blob.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(std::strlen(text.c_str()));
    return text;
}

bool SecureStore::CatchUp(std::string_view copy, std::string_view where) {
    if (!file_ || copy.empty()) return false;
    std::string blob(copy.size(), '\0');
    size_t blobBytes = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(blob.data()), blob.size(), copy.data(), copy.size(),
                          nullptr, &blobBytes, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
        log::Warn("secure store: the copy in {} is not readable; ignored", where);
        return false;
    }
    blob.resize(blobBytes);
    std::optional<std::string> plain = Unseal(key_, kMirrorName, blob);
    if (!plain) {
        log::Warn("secure store: the copy in {} does not open (edited, or sealed under another key); ignored", where);
        return false;
    }
    std::string_view rest = *plain;
    const auto generation = TakeU64(rest);
    std::vector<std::pair<std::string, Value>> values;
    bool whole = generation.has_value();
    while (whole && !rest.empty()) {
        const auto nameBytes = TakeU64(rest);
        if (!nameBytes || *nameBytes > rest.size()) { whole = false; break; }
        std::string name{rest.substr(0, *nameBytes)};
        rest.remove_prefix(*nameBytes);
        const auto valueBytes = TakeU64(rest);
        if (!valueBytes || *valueBytes > rest.size()) { whole = false; break; }
        auto value = Decode(rest.substr(0, *valueBytes));
        rest.remove_prefix(*valueBytes);
        if (!value) { whole = false; break; }
        values.emplace_back(std::move(name), std::move(*value));
    }
    sodium_memzero(plain->data(), plain->size());
    if (!whole) {
        log::Warn("secure store: the copy in {} is damaged; ignored", where);
        return false;
    }
    if (*generation <= generation_) return false;
    log::Error("secure store: {} was rolled back (generation {}, but {} holds generation {}); the newer values are put back",
               file_->Path().string(), generation_, where, *generation);
    // The newer copy wins whole: its values are written back under its generation, and values it
    // does not know are removed, so the store is as it was at that write.
    for (const auto& [name, value] : values) {
        if (!Write(name, value, *generation)) return false;
    }
    std::vector<std::string> stale;
    for (const auto& [name, value] : values_) {
        if (std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == name; }) == values.end()) {
            stale.push_back(name);
        }
    }
    for (const std::string& name : stale) {
        if (!file_->Remove(name)) return false;
    }
    values_.clear();
    for (auto& [name, value] : values) values_.emplace(std::move(name), std::move(value));
    generation_ = *generation;
    return true;
}

}  // namespace engine::platform
