/*
 * Keeps changes to a key-value store in an append-only file until they have been applied
 * elsewhere. Open locks the file, checks its header, hands back the records numbered above
 * appliedSequence and finds the end of the good data. Append then writes at end_, Read decodes a
 * range back, and Clear cuts the file down to its header once the changes are applied. Checksums
 * and unbroken sequence numbers tell whole records from a torn or damaged tail. end_ and
 * lastSequence_ are atomic and move only after a record is completely written, so they never cover
 * a partial one.
 */
#include "engine/platform/ChangeLog.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::platform {

namespace {

// The file: a header (magic, format version, 4 bytes kept zero), then the records back to back.
// A record: payload length (u32), CRC-32 of the sequence number and payload (u32), sequence
// number (u64), payload: operation (u8), value kind (u8), type tag (i64), key length (u32), key,
// value (8 bytes for a number, u32 length and bytes for a text or blob, nothing for NULL).
// Little-endian throughout.
constexpr char kMagic[8] = {'O', 'R', 'L', 'O', 'C', 'H', 'G', 'S'};
// Length (4), checksum (4) and sequence number (8), the part in front of the payload.
constexpr std::size_t kFrameBytes = 16;
// No store value comes near this; a larger length is a damaged record.
constexpr std::uint32_t kMaxPayloadBytes = 64u << 20;

// These numbers and the value kinds below are stored in the file, so changing one changes the
// meaning of existing logs. DecodeRecord also relies on kRemove being the highest operation.
enum : std::uint8_t { kPut = 0, kRemove = 1 };
enum : std::uint8_t { kNull = 0, kInteger = 1, kReal = 2, kText = 3, kBlob = 4 };

// Built at compile time: the remainder of each possible byte for the reflected CRC-32 polynomial.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}();

// Standard CRC-32, with all bits set at the start and inverted at the end. The cast to an unsigned
// byte keeps characters above 127 from being sign-extended into the table index.
std::uint32_t Crc32(const char* data, std::size_t size) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = kCrcTable[(c ^ static_cast<std::uint8_t>(data[i])) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

template <typename T>
void Put(std::string& out, T value) {
    // Shifting yields the low byte first on a machine of any byte order: the u32 0x0102 is stored
    // as 02 01 00 00.
    for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<char>(static_cast<std::uint64_t>(value) >> (8 * i)));
}

// The reverse of Put. It reads sizeof(T) bytes without a check, so the caller must know that they
// are there.
template <typename T>
T Get(const char* data) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) value |= std::uint64_t{static_cast<std::uint8_t>(data[i])} << (8 * i);
    return static_cast<T>(value);
}

void PutBytes(std::string& out, std::string_view bytes) {
    Put(out, static_cast<std::uint32_t>(bytes.size()));
    out.append(bytes);
}

// Incomplete means that the data ends before the record does, as after an interrupted append; Bad
// means that the bytes contradict themselves. Open reports the two differently.
enum class Decoded { Ok, Incomplete, Bad };

// Reads the record at data (size bytes left in the file) into record; sets used to its length.
Decoded DecodeRecord(const char* data, std::size_t size, ChangeLog::Record& record, std::size_t& used) {
    if (size < kFrameBytes) return Decoded::Incomplete;
    const auto length = Get<std::uint32_t>(data);
    // Tested before the length is compared with the bytes left, so that an absurd length counts as
    // damage and not as a record cut short.
    if (length > kMaxPayloadBytes) return Decoded::Bad;
    // The subtraction cannot wrap, because size is at least kFrameBytes here.
    if (size - kFrameBytes < length) return Decoded::Incomplete;
    // The checksum starts at byte 8 and covers the sequence number and the payload. A damaged
    // length is caught too, as it changes the range that is summed.
    if (Get<std::uint32_t>(data + 4) != Crc32(data + 8, 8 + std::size_t{length})) return Decoded::Bad;
    record.sequence = Get<std::uint64_t>(data + 8);
    const char* p = data + kFrameBytes;
    const char* const end = p + length;
    // Compares with the count of bytes left instead of computing p + n, which could point past the
    // buffer for a large n.
    auto take = [&](std::size_t n) { return static_cast<std::size_t>(end - p) >= n; };
    auto bytes = [&](std::string& into) {
        if (!take(4)) return false;
        const auto n = Get<std::uint32_t>(p);
        p += 4;
        if (!take(n)) return false;
        into.assign(p, n);
        p += n;
        return true;
    };
    if (!take(2 + 8)) return Decoded::Bad;
    const std::uint8_t operation = static_cast<std::uint8_t>(p[0]);
    const std::uint8_t kind = static_cast<std::uint8_t>(p[1]);
    record.change.type = Get<std::int64_t>(p + 2);
    p += 10;
    if (operation > kRemove || !bytes(record.change.key)) return Decoded::Bad;
    record.change.remove = operation == kRemove;
    switch (kind) {
        case kNull: record.change.value = std::monostate{}; break;
        case kInteger:
        case kReal: {
            if (!take(8)) return Decoded::Bad;
            const auto raw = Get<std::uint64_t>(p);
            p += 8;
            if (kind == kInteger) {
                record.change.value = static_cast<std::int64_t>(raw);
            } else {
                double real = 0.0;
                // Copies the bit pattern, so a real comes back exactly as it was, including
                // infinities and NaN.
                std::memcpy(&real, &raw, sizeof real);
                record.change.value = real;
            }
            break;
        }
        case kText:
        case kBlob: {
            std::string text;
            if (!bytes(text)) return Decoded::Bad;
            if (kind == kText) record.change.value = std::move(text);
            else record.change.value = SqliteKeyValueFile::Blob{std::move(text)};
            break;
        }
        default: return Decoded::Bad;
    }
    // The fields must use up the payload exactly; leftover bytes mean that the length and the
    // content disagree.
    if (p != end) return Decoded::Bad;
    // An integer stored under the key "hp" has a payload of 1 + 1 + 8 + 4 + 2 + 8 = 24 bytes, so
    // used is 40.
    used = kFrameBytes + length;
    return Decoded::Ok;
}

// Fills out with exactly size bytes or fails with errno set. pread takes its own offset and leaves
// the descriptor's position alone, so reading back does not disturb appends.
bool ReadAt(int fd, std::uint64_t offset, std::size_t size, std::string& out) {
    out.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out.data() + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;  // shorter than it was a moment ago: someone else cut it
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes all the bytes or fails with errno set. After a failure some of them may already be in the
// file, so callers must move their end mark only on success.
bool WriteAt(int fd, std::uint64_t offset, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so one is chosen here for the message the
            // caller logs.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The version comes straight after the 8 magic bytes, which is why Open reads it at byte 8.
std::string Header() {
    std::string header(kMagic, sizeof kMagic);
    Put(header, ChangeLog::kVersion);
    Put(header, std::uint32_t{0});
    return header;
}

}  // namespace

std::unique_ptr<ChangeLog> ChangeLog::Open(const std::filesystem::path& file, std::uint64_t appliedSequence,
                                           std::vector<Record>& pending, bool* inUse) {
    pending.clear();
    if (inUse != nullptr) *inUse = false;
    // The first attempt may find a file that is not a usable log and move it aside; the second
    // then creates a new one under the same name.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            log::Error("cannot open {} ({}); changes are not saved while it cannot be opened", file.string(),
                       std::strerror(errno));
            return nullptr;
        }
        // From here on the object owns fd, so each early return below closes it through the
        // destructor.
        std::unique_ptr<ChangeLog> changes{new ChangeLog(file, fd)};
        // Records are placed at the end this process knows of: a second writer would overwrite
        // them. The lock goes with the process, however it ends.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) {
                if (inUse != nullptr) *inUse = true;
                log::Info("{} is in use by another process", file.string());
            } else {
                log::Error("cannot lock {} ({}); changes are not saved while it cannot be locked", file.string(),
                           std::strerror(errno));
            }
            return nullptr;
        }
        struct stat info {};
        std::string bytes;
        if (::fstat(fd, &info) != 0 || !ReadAt(fd, 0, static_cast<std::size_t>(info.st_size), bytes)) {
            log::Error("cannot read {} ({}); changes are not saved while it cannot be read", file.string(),
                       std::strerror(errno));
            return nullptr;
        }
        const std::string header = Header();
        // A log whose creation was cut short holds part of its header and no change yet.
        if (bytes.size() < kHeaderBytes && header.starts_with(bytes)) {
            if (!bytes.empty()) log::Info("{}: an unfinished header was written again", file.string());
            bytes.clear();
        }
        if (bytes.empty()) {
            if (!WriteAt(fd, 0, header.data(), header.size())) {
                log::Error("cannot start {} ({}); changes are not saved while it cannot be written", file.string(),
                           std::strerror(errno));
                return nullptr;
            }
            // Numbering goes on from what the store already holds: with 41 applied, the first
            // append gets 42.
            changes->lastSequence_ = appliedSequence;
            return changes;
        }

        std::string why;
        if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
            why = "not a change log";
        } else if (const auto version = Get<std::uint32_t>(bytes.data() + 8); version != kVersion) {
            // A later version's records may mean something this one cannot apply: they are kept
            // aside, untouched, rather than misread.
            why = version > kVersion ? fmt::format("written in format {} by a newer version", version)
                                     : fmt::format("unknown format {}", version);
        }
        if (!why.empty()) {
            // Closes the unusable file, which also gives up its lock, before it is renamed and the
            // loop opens a new one.
            changes.reset();
            if (!AtomicFile::MoveAside(file, why)) return nullptr;
            continue;
        }

        std::uint64_t offset = kHeaderBytes;
        // Zero stands for no record read yet, so the first record may carry any number, as it does
        // after Clear has removed earlier ones.
        std::uint64_t last = 0;
        changes->pendingStart_ = 0;
        Decoded decoded = Decoded::Ok;
        while (offset < bytes.size()) {
            Record record;
            std::size_t used = 0;
            decoded = DecodeRecord(bytes.data() + offset, bytes.size() - offset, record, used);
            // Numbers follow one another: a record that does not follow the one before is not ours.
            if (decoded == Decoded::Ok && last != 0 && record.sequence != last + 1) decoded = Decoded::Bad;
            if (decoded != Decoded::Ok) break;
            last = record.sequence;
            record.next = offset + used;
            // Changes the store already holds are stepped over: with 6 applied and 5, 6, 7 in the
            // file, pending gets 7 alone and pendingStart_ is the offset of 7.
            if (record.sequence > appliedSequence) {
                // Zero can mean "none yet" because records begin after the header, never at offset
                // 0.
                if (changes->pendingStart_ == 0) changes->pendingStart_ = offset;
                pending.push_back(std::move(record));
            }
            offset += used;
        }
        // Nothing is pending, so the start of the pending range meets its end.
        if (changes->pendingStart_ == 0) changes->pendingStart_ = offset;
        if (offset < bytes.size()) {
            const std::size_t dropped = bytes.size() - offset;
            // Zeros need their own test: 16 or more of them decode as length 0 with checksum 0,
            // which is Bad because the CRC-32 of eight zero bytes is not 0. Such a tail can remain
            // when a file grew but its data was not written.
            const bool zeros = std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(offset), bytes.end(),
                                           [](char c) { return c == 0; });
            // A kill in the middle of an append leaves its record short; that change was never
            // reported as saved. Anything else is damage.
            if (decoded == Decoded::Incomplete || zeros) {
                log::Info("{}: an unfinished last change ({} bytes) was dropped", file.string(), dropped);
            } else {
                log::Warn("{}: {} damaged bytes after change {} were dropped", file.string(), dropped, last);
            }
            if (::ftruncate(fd, static_cast<off_t>(offset)) != 0) {
                // Appends overwrite the dropped bytes from the good end on: nothing depends on it.
                log::Debug("{}: cannot cut off the dropped bytes ({})", file.string(), std::strerror(errno));
            }
        }
        changes->end_ = offset;
        // A log without records leaves last at 0; the maximum then continues from appliedSequence
        // instead of starting again at 1.
        changes->lastSequence_ = std::max(last, appliedSequence);
        return changes;
    }
    // Reached when the second attempt also had to move a file aside.
    return nullptr;
}

ChangeLog::~ChangeLog() {
    // Closing the descriptor also releases the lock taken in Open.
    if (fd_ >= 0) ::close(fd_);
}

// Builds the whole record in record_ and hands it to WriteAt at end_. The state advances only on
// success, so a failed call can simply be repeated.
bool ChangeLog::Append(bool remove, std::string_view key, std::int64_t type, const Value& value) {
    // The number is not used up until the write succeeds. A failed append therefore leaves no gap,
    // which Open would take for the end of the log.
    const std::uint64_t sequence = lastSequence_.load(std::memory_order_relaxed) + 1;
    record_.clear();
    Put(record_, std::uint32_t{0});  // length and checksum, filled in below
    Put(record_, std::uint32_t{0});
    Put(record_, sequence);
    record_.push_back(static_cast<char>(remove ? kRemove : kPut));
    // The kind sits at byte 17, after the 16 frame bytes and the operation. It starts as kNull and
    // is overwritten once the type of the value is known; a monostate value leaves it as it is and
    // adds no bytes.
    const std::size_t kindAt = record_.size();
    record_.push_back(static_cast<char>(kNull));
    Put(record_, type);
    PutBytes(record_, key);
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        record_[kindAt] = static_cast<char>(kInteger);
        Put(record_, static_cast<std::uint64_t>(*i));
    } else if (const auto* d = std::get_if<double>(&value)) {
        record_[kindAt] = static_cast<char>(kReal);
        std::uint64_t raw = 0;
        std::memcpy(&raw, d, sizeof raw);
        Put(record_, raw);
    } else if (const auto* s = std::get_if<std::string>(&value)) {
        record_[kindAt] = static_cast<char>(kText);
        PutBytes(record_, *s);
    } else if (const auto* b = std::get_if<SqliteKeyValueFile::Blob>(&value)) {
        record_[kindAt] = static_cast<char>(kBlob);
        PutBytes(record_, b->bytes);
    }
    const std::size_t length = record_.size() - kFrameBytes;
    // Refused before it is written, because DecodeRecord takes a longer record for damage and Open
    // would drop it with all that follows. The limit also lets the length fit its 32-bit field.
    if (length > kMaxPayloadBytes) {
        log::Error("{}: cannot save key \"{}\" (a value of {} bytes is past the store's limit)", path_.string(), key,
                   length);
        return false;
    }
    const auto patch = [this](std::size_t at, std::uint32_t v) {
        for (std::size_t i = 0; i < 4; ++i) record_[at + i] = static_cast<char>(v >> (8 * i));
    };
    patch(0, static_cast<std::uint32_t>(length));
    // Computed last, when the sequence number and payload are final, over the same range that
    // DecodeRecord checks.
    patch(4, Crc32(record_.data() + 8, record_.size() - 8));

    const std::uint64_t at = end_.load(std::memory_order_relaxed);
    if (!WriteAt(fd_, at, record_.data(), record_.size())) {
        // Whatever part of it reached the file fails its check and is overwritten by the next.
        log::Error("{}: cannot {} key \"{}\" ({})", path_.string(), remove ? "delete" : "save", key,
                   std::strerror(errno));
        return false;
    }
    // The release stores come after the write, so a thread that loads the new end_ with acquire
    // finds whole records up to it, and lastSequence_ already covers them.
    lastSequence_.store(sequence, std::memory_order_release);
    end_.store(at + record_.size(), std::memory_order_release);
    return true;
}

// Both offsets must lie on record boundaries, such as a record's next. Records are added to out
// without clearing it, and those decoded before a failure stay there.
bool ChangeLog::Read(std::uint64_t offset, std::uint64_t end, std::vector<Record>& out) const {
    if (end <= offset) return true;
    std::string bytes;
    if (!ReadAt(fd_, offset, static_cast<std::size_t>(end - offset), bytes)) {
        log::Error("{}: cannot read changes back ({})", path_.string(), std::strerror(errno));
        return false;
    }
    std::size_t at = 0;
    while (at < bytes.size()) {
        Record record;
        std::size_t used = 0;
        // Unlike in Open, an incomplete record is an error here too, since the range should hold
        // whole records.
        if (DecodeRecord(bytes.data() + at, bytes.size() - at, record, used) != Decoded::Ok) {
            log::Error("{}: the change at byte {} reads back damaged", path_.string(), offset + at);
            return false;
        }
        at += used;
        // An offset in the file, not in the buffer: a record of 40 bytes read from offset 100 gets
        // next = 140, where a later Read can begin.
        record.next = offset + at;
        out.push_back(std::move(record));
    }
    return true;
}

// The records are gone afterwards, so their changes must have been applied first. lastSequence_
// stays as it is, and later appends continue the numbering.
bool ChangeLog::Clear() {
    if (::ftruncate(fd_, static_cast<off_t>(kHeaderBytes)) != 0) {
        log::Warn("{}: cannot empty the applied changes ({}); they are applied again at the next start",
                  path_.string(), std::strerror(errno));
        return false;
    }
    // Moved only after the file was cut: had the cut failed, the old records would still be there
    // and end_ must keep pointing behind them.
    end_.store(kHeaderBytes, std::memory_order_release);
    pendingStart_ = kHeaderBytes;
    return true;
}

}  // namespace engine::platform
