/*
 * Replaces, reads and sets aside whole files through POSIX calls. Write and WriteUnsynced both run
 * through Replace, which fills a temporary file beside the target and renames it into place, so a
 * reader sees either the old content or the new. MoveAside and CopyAside share AsideName for the
 * name of the kept file, and CopyAside is built from Read and Write. RemoveStaleTemporaries finds
 * leftovers by the same prefix that Replace gives its temporary files, so the two must keep using
 * TempPrefix.
 */
#include "engine/platform/AtomicFile.h"

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempMarker = ".tmp-";

std::string ErrnoText(int error) { return std::strerror(error); }

// A bare name such as "save.db" has an empty parent path, which cannot be opened as a folder, so
// it becomes ".".
fs::path FolderOf(const fs::path& file) {
    fs::path folder = file.parent_path();
    return folder.empty() ? fs::path{"."} : folder;
}

// Temporary files start with a dot so that a folder listing by name never mistakes one for data.
std::string TempPrefix(const fs::path& file) {
    // For "save.db" this gives ".save.db.tmp-"; Replace adds a random ending to it.
    return "." + file.filename().string() + std::string{kTempMarker};
}

// A single write may take fewer bytes than it was given, so the loop goes on from where the last
// one stopped. On false, errno still holds the cause for the caller's message.
bool WriteAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// A free name "<name>.corrupt-<UTC stamp>[-n]" beside the file.
fs::path AsideName(const fs::path& file) {
    const auto now = CurrentClock().Now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = file.filename().string() + ".corrupt-" + stamp;
    fs::path candidate = FolderOf(file) / base;
    std::error_code ec;
    // The plain stamped name is tried first, then "-1", "-2" and so on, so that two files set
    // aside within the same second get different names.
    for (int n = 1; fs::exists(candidate, ec) && n < 1000; ++n) {
        candidate = FolderOf(file) / (base + "-" + std::to_string(n));
    }
    return candidate;
}

}  // namespace

// A rename changes the folder, not the file, so it needs an fsync of the folder itself to be
// durable.
bool AtomicFile::SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool AtomicFile::Write(const fs::path& file, std::string_view bytes, fs::perms permissions) {
    return Replace(file, bytes, permissions, true);
}

bool AtomicFile::WriteUnsynced(const fs::path& file, std::string_view bytes) {
    return Replace(file, bytes, fs::perms::owner_read | fs::perms::owner_write, false);
}

bool AtomicFile::Replace(const fs::path& file, std::string_view bytes, fs::perms permissions, bool sync) {
    const fs::path folder = FolderOf(file);
    // The temporary file sits in the target's own folder because a rename is atomic only within
    // one file system. mkostemp overwrites the six X characters in place, so from then on this
    // string holds the real name.
    std::string temp = (folder / (TempPrefix(file) + "XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        log::Error("cannot write {}: cannot create a temporary file ({})", file.string(),
                   ErrnoText(errno));
        return false;
    }
    // For failures while fd is still open. errno is saved first because close and unlink may
    // change it before it is logged.
    auto fail = [&](std::string_view step) {
        const int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        log::Error("cannot write {}: {} failed ({})", file.string(), step, ErrnoText(error));
        return false;
    };
    // mkostemp creates the file for the owner alone. The permissions are set before the rename, so
    // the target never appears with others, and fchmod is not subject to the umask.
    if (::fchmod(fd, static_cast<mode_t>(permissions)) != 0) return fail("setting permissions");
    if (!WriteAll(fd, bytes)) return fail("writing");
    // The data must be on disk before the rename; otherwise a power loss could leave the target's
    // name on a file whose content never arrived.
    if (sync && ::fsync(fd) != 0) return fail("syncing");
    // Closing can report a write error that was held back until now. This path cleans up by itself
    // because fail would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        log::Error("cannot write {}: closing failed ({})", file.string(), ErrnoText(error));
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        log::Error("cannot write {}: renaming failed ({})", file.string(), ErrnoText(error));
        return false;
    }
    // The new file is in place; a failed folder sync only weakens the power-loss guarantee.
    if (sync && !SyncFolder(folder)) {
        log::Warn("wrote {} but could not sync its folder ({})", file.string(), ErrnoText(errno));
    }
    return true;
}

std::optional<std::string> AtomicFile::Read(const fs::path& file, std::size_t maxBytes,
                                            std::chrono::milliseconds timeLimit) {
    // Opened without blocking and checked before the first read: a FIFO or a device named as a
    // data file would otherwise wait for a writer forever.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // A missing file is an ordinary answer, for instance on a first start, so it is not
        // logged.
        if (errno != ENOENT) {
            log::Error("cannot read {} ({})", file.string(), ErrnoText(errno));
        }
        return std::nullopt;
    }
    struct stat info {};
    // The open descriptor is examined, not the path, so the file checked is the very one that is
    // read below.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        log::Error("cannot read {}: not a regular file", file.string());
        ::close(fd);
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        log::Error("cannot read {}: larger than {} bytes", file.string(), maxBytes);
        ::close(fd);
        return std::nullopt;
    }
    // The steady clock keeps a change of the system time from stretching or cutting the limit.
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16 * 1024];
    for (;;) {
        if (std::chrono::steady_clock::now() > deadline) {
            log::Error("cannot read {}: took longer than {} ms", file.string(), timeLimit.count());
            ::close(fd);
            return std::nullopt;
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            log::Error("cannot read {} ({})", file.string(), ErrnoText(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        // The size is checked again while reading: the file may grow after the check above.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            log::Error("cannot read {}: larger than {} bytes", file.string(), maxBytes);
            ::close(fd);
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

// The rename stays within the folder, so no bytes are copied. The folder sync that follows does
// not affect the result, since the file has already moved.
std::optional<fs::path> AtomicFile::MoveAside(const fs::path& file, std::string_view reason) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return std::nullopt;
    const fs::path aside = AsideName(file);
    if (::rename(file.c_str(), aside.c_str()) != 0) {
        log::Error("{} is unusable ({}) and could not be moved aside ({})", file.string(), reason,
                   ErrnoText(errno));
        return std::nullopt;
    }
    SyncFolder(FolderOf(file));
    log::Warn("{} is unusable ({}); kept as {}", file.string(), reason, aside.filename().string());
    return aside;
}

// The copy goes through Read and Write with their defaults: a file over kDefaultMaxReadBytes gets
// no copy, and the copy is readable and writable by its owner alone, whatever the original allows.
std::optional<fs::path> AtomicFile::CopyAside(const fs::path& file, std::string_view reason) {
    const auto bytes = Read(file);
    if (!bytes) return std::nullopt;
    const fs::path aside = AsideName(file);
    if (!Write(aside, *bytes)) return std::nullopt;
    log::Warn("{} is partly unusable ({}); a copy is kept as {}", file.string(), reason,
              aside.filename().string());
    return aside;
}

void AtomicFile::RemoveStaleTemporaries(const fs::path& file) {
    const std::string prefix = TempPrefix(file);
    std::error_code ec;
    for (fs::directory_iterator it{FolderOf(file), ec}, end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Something must follow the prefix, as it does in the names from Replace. A file that
        // cannot be removed is skipped, and an error while listing ends the loop quietly.
        if (name.size() > prefix.size() && name.starts_with(prefix)) {
            std::error_code removeError;
            fs::remove(it->path(), removeError);
        }
    }
}

}  // namespace engine::platform
