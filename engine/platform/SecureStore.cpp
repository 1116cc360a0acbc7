#include "engine/platform/SecureStore.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/SqliteKeyValueFile.h"

#include <sodium.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <optional>

namespace engine::platform {

namespace fs = std::filesystem;

namespace {

// File-format constants: changing one makes every saved value unreadable.
constexpr std::int64_t kRowTagSealed = 100;        // row type tag in secure.db
constexpr unsigned char kSealVersion = 1;          // first byte of every sealed blob
constexpr std::string_view kKeyFileMagic = "OSK1"; // start of the key file, then the key bytes
constexpr std::string_view kAssociatedPrefix{"orlo-secure-v1\0", 15};

// Type tags inside the sealed plaintext, so an int can never be read back as a string.
constexpr unsigned char kValueInt = 1;
constexpr unsigned char kValueBool = 2;
constexpr unsigned char kValueString = 3;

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
                 std::string_view plain) {
    const std::string ad = AssociatedData(keyName);
    std::string blob(1 + kNonceBytes + plain.size() + kTagBytes, '\0');
    auto* out = reinterpret_cast<unsigned char*>(blob.data());
    out[0] = kSealVersion;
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
    if (in[0] != kSealVersion) return std::nullopt;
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

std::optional<std::variant<int, bool, std::string>> Decode(std::string_view plain) {
    if (plain.empty()) return std::nullopt;
    const auto tag = static_cast<unsigned char>(plain[0]);
    const std::string_view payload = plain.substr(1);
    if (tag == kValueInt && payload.size() == 4) {
        std::uint32_t u = 0;
        for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(payload[static_cast<std::size_t>(i)]);
        return static_cast<int>(u);
    }
    if (tag == kValueBool && payload.size() == 1 && static_cast<unsigned char>(payload[0]) <= 1) {
        return payload[0] == 1;
    }
    if (tag == kValueString) return std::string{payload};
    return std::nullopt;
}

enum class KeyLoad { Ok, Unavailable };

// Reads the install key, or makes one when there is none. A file that is not a key file is
// kept aside and replaced; a key file that exists but cannot be read is left alone and the
// store runs in memory, so that values sealed under it are not lost to a new key.
KeyLoad LoadOrCreateKey(const fs::path& file, std::array<unsigned char, 32>& key) {
    std::error_code ec;
    if (fs::exists(file, ec)) {
        const auto bytes = AtomicFile::Read(file, 4096);
        if (!bytes) return KeyLoad::Unavailable;  // logged by Read
        if (bytes->size() == kKeyFileMagic.size() + key.size() && bytes->starts_with(kKeyFileMagic)) {
            std::memcpy(key.data(), bytes->data() + kKeyFileMagic.size(), key.size());
            struct stat info {};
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
    sodium_memzero(contents.data(), contents.size());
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
    if (sodium_init() < 0) {
        log::Error("libsodium failed to start; secure values live in memory only this run");
        return store;
    }
    const fs::path keyFile = dataFolder / kKeyFileName;
    AtomicFile::RemoveStaleTemporaries(keyFile);
    if (LoadOrCreateKey(keyFile, store->key_) != KeyLoad::Ok) {
        log::Error("no usable key in {}; secure values live in memory only this run",
                   keyFile.string());
        return store;
    }
    std::vector<SqliteKeyValueFile::Row> rows;
    store->file_ = SqliteKeyValueFile::Open(dataFolder / kFileName, rows);
    for (auto& row : rows) {
        const auto* blob = std::get_if<SqliteKeyValueFile::Blob>(&row.value);
        std::optional<std::string> plain;
        if (row.type == kRowTagSealed && blob != nullptr) plain = Unseal(store->key_, row.key, blob->bytes);
        auto value = plain ? Decode(*plain) : std::nullopt;
        if (plain) sodium_memzero(plain->data(), plain->size());
        if (!value) {
            // The row stays in the file: a later Set replaces it, nothing else touches it.
            store->WarnOnce(row.key, "its sealed value does not open (edited, moved or damaged)");
            continue;
        }
        store->values_.emplace(std::move(row.key), std::move(*value));
    }
    return store;
}

void SecureStore::WarnOnce(std::string_view key, std::string_view why) const {
    if (warned_.find(key) != warned_.end()) return;
    warned_.emplace(key);
    log::Warn("secure store: key \"{}\" reads as absent: {}", key, why);
}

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

bool SecureStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

bool SecureStore::DeleteKey(std::string_view key) {
    // Also clears a row that did not open and so was never in memory.
    if (file_ && !file_->Remove(key)) return false;
    if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
    return true;
}

bool SecureStore::Put(std::string_view key, Value value) {
    // A value that did not reach the disk is not taken (a coin balance shown but never saved
    // would be lost at the next launch): memory keeps what the disk holds, and the next write
    // tries again.
    if (file_) {
        std::string plain = Encode(value);
        const bool written = file_->Put(key, kRowTagSealed, SqliteKeyValueFile::Blob{Seal(key_, key, plain)});
        sodium_memzero(plain.data(), plain.size());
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
