/*
 * Keeps one checked file per kind of generated asset, so that a launch can read back what an
 * earlier one made. Store fills the header space that Writer left free and writes the whole
 * buffer; Load accepts a file only after its header, key, size and checksum agree. When Load
 * returns nothing, the caller generates the asset instead. Of the cache's own members only the
 * atomic counters change in Load and Store, so calls may overlap once the folder is set.
 */
#include "engine/content/AssetCache.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

constexpr char kMagic[8] = {'O', 'R', 'L', 'O', 'A', 'S', 'E', 'T'};
constexpr uint32_t kFileVersion = 1;

// Laid out without padding; written in the machine's byte order (the cache never leaves it).
struct FileHeader {
    char magic[8];
    uint32_t version;
    uint32_t headerBytes;
    uint64_t key;
    uint64_t payloadBytes;
    uint64_t payloadChecksum;
};
// 8 + 4 + 4 + 8 + 8 + 8 bytes make 40, the room Writer reserves; a larger header would overwrite
// the start of the payload.
static_assert(std::is_trivially_copyable_v<FileHeader> && sizeof(FileHeader) == AssetCache::kHeaderBytes);

// Sounds run to megabytes and are read at every launch: four independent lanes of eight bytes,
// so that the multiplications overlap.
uint64_t Checksum(std::string_view bytes) {
    constexpr uint64_t kPrime = 0x100000001B3ull;
    uint64_t lane[4] = {0x9E3779B97F4A7C15ull ^ bytes.size(), 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                        0x27D4EB2F165667C5ull};
    const char* p = bytes.data();
    size_t left = bytes.size();
    for (; left >= 32; p += 32, left -= 32) {
        for (int k = 0; k < 4; ++k) {
            uint64_t word;
            std::memcpy(&word, p + 8 * k, 8);
            lane[k] = (lane[k] ^ word) * kPrime;
            lane[k] ^= lane[k] >> 29;
        }
    }
    uint64_t h = lane[0] ^ (lane[1] * 3) ^ (lane[2] * 5) ^ (lane[3] * 7);
    // Bytes that fill no block of 32 go in singly: 70 bytes take two rounds above and six here.
    for (; left > 0; ++p, --left) h = (h ^ uint8_t(*p)) * kPrime;
    return h ^ (h >> 32);
}

// The kind becomes a file name, so '/' and '.' are refused: "../x" fails at its first character.
bool ValidKind(std::string_view kind) {
    if (kind.empty()) return false;
    for (char c : kind) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    }
    return true;
}

}  // namespace

AssetCache& AssetCache::Main() {
    static AssetCache cache;
    return cache;
}

StateHash AssetCache::Key(uint32_t generatorVersion) {
    StateHash hash;
    hash.Add(kFileVersion).Add(generatorVersion);
    return hash;
}

std::filesystem::path AssetCache::FileFor(std::string_view kind) const {
    return folder_ / (std::string(kind) + ".bin");
}

// The whole file in one read: sounds run to megabytes.
static std::optional<std::string> ReadWhole(const std::filesystem::path& file, std::string& why) {
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer; the type is then checked
    // on the open descriptor, so it describes the very file that is read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // An empty reason marks a file that does not exist, which Load passes over without a
        // warning.
        why = errno == ENOENT ? "" : std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    std::optional<std::string> bytes;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "not a regular file";
    } else if (uint64_t(info.st_size) > AssetCache::kMaxFileBytes) {
        why = "larger than " + std::to_string(AssetCache::kMaxFileBytes) + " bytes";
    } else {
        bytes.emplace(size_t(info.st_size), '\0');
        size_t done = 0;
        while (done < bytes->size()) {
            const ssize_t n = ::read(fd, bytes->data() + done, bytes->size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += size_t(n);
        }
        bytes->resize(done);  // a file cut short while read shows as truncated
    }
    ::close(fd);
    return bytes;
}

std::optional<AssetCache::Blob> AssetCache::Load(std::string_view kind, uint64_t key) const {
    if (!QX_ASSERT(ValidKind(kind), "asset kinds are lower-case letters, digits and '-'") || folder_.empty())
        return std::nullopt;
    const std::filesystem::path file = FileFor(kind);
    const auto reject = [&](std::string_view why) -> std::optional<Blob> {
        log::Warn("asset cache: {} is unusable ({}); making the {} again", file.string(), why, kind);
        return std::nullopt;
    };
    std::string why;
    std::optional<std::string> bytes = ReadWhole(file, why);
    if (!bytes) return why.empty() ? std::nullopt : reject(why);
    if (bytes->size() < sizeof(FileHeader)) return reject("shorter than its header");
    FileHeader h;
    std::memcpy(&h, bytes->data(), sizeof h);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) return reject("not an asset cache file");
    if (h.version != kFileVersion || h.headerBytes != sizeof(FileHeader)) return reject("other file version");
    // A different key is the normal result of edited recipes, so it is logged as information, and
    // before the checksum to spare hashing an outdated payload.
    if (h.key != key) {
        log::Info("asset cache: the {} recipes or their generator changed; making them again", kind);
        return std::nullopt;
    }
    // The length check above keeps this subtraction from wrapping; a file of 1040 bytes must
    // declare a payload of 1000.
    if (h.payloadBytes != bytes->size() - sizeof(FileHeader)) return reject("truncated or padded");
    // The buffer is moved, not copied, with the header still in front; h is a separate copy and
    // stays usable.
    Blob blob{std::move(*bytes), sizeof(FileHeader)};
    if (Checksum(blob.payload()) != h.payloadChecksum) return reject("checksum mismatch");
    ++loads_;
    return blob;
}

bool AssetCache::Store(std::string_view kind, uint64_t key, Writer& payload) const {
    if (!QX_ASSERT(ValidKind(kind), "asset kinds are lower-case letters, digits and '-'") || folder_.empty())
        return false;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        log::Warn("asset cache: cannot create {}: {}; the {} are made again next launch", folder_.string(), ec.message(),
                  kind);
        return false;
    }
    FileHeader h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kFileVersion;
    h.headerBytes = sizeof(FileHeader);
    h.key = key;
    h.payloadBytes = payload.payload().size();
    h.payloadChecksum = Checksum(payload.payload());
    // The checksum covers the payload alone, so the header can go in last, over the zero bytes
    // Writer put there.
    std::memcpy(payload.bytes_.data(), &h, sizeof h);
    if (!platform::AtomicFile::WriteUnsynced(FileFor(kind), payload.bytes_)) return false;
    ++stores_;
    return true;
}

AssetCache::Writer& AssetCache::Writer::Put(std::string_view text) {
    // The length goes first as eight bytes, so "abc" takes 11.
    Put(uint64_t(text.size()));
    bytes_.append(text);
    return *this;
}

bool AssetCache::Reader::Get(std::string& text, size_t maxLength) {
    uint64_t length = 0;
    // Subtracting at_ rather than adding length keeps a huge stored length from overflowing the
    // test; text is untouched on failure.
    if (!Get(length) || length > maxLength || bytes_.size() - at_ < length) return ok_ = false;
    text.assign(bytes_.data() + at_, size_t(length));
    at_ += size_t(length);
    return true;
}

}  // namespace engine
