/*
 * Works out where an application's data lives and creates that folder. Resolve only computes a
 * path, from the first source that applies: the override, an absolute XDG_DATA_HOME, then
 * .local/share under the home folder. Create makes the folder on disk and confirms that it is a
 * directory.
 */
#include "engine/platform/DataFolder.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::platform {

namespace fs = std::filesystem;

namespace {

// The id becomes a single path component. A slash is refused because appending an absolute "/x" to
// a path replaces that path, and ".." would step out of the parent folder.
bool IsPlainFolderName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    for (const char c : name) {
        if (c == '/' || c == '\0') return false;
    }
    return true;
}

std::optional<fs::path> HomeFolder() {
    // A HOME that is unset or relative is passed over, and the user database is asked instead.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return fs::path{home};
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr &&
                                                       entry->pw_dir[0] == '/') {
        return fs::path{entry->pw_dir};
    }
    return std::nullopt;
}

}  // namespace

std::optional<fs::path> DataFolder::Resolve(std::string_view appId, const fs::path& overridePath) {
    // An override bypasses the id check and is tidied without touching the disk: "/tmp/a/../b"
    // becomes "/tmp/b".
    if (!overridePath.empty()) return fs::absolute(overridePath).lexically_normal();
    if (!IsPlainFolderName(appId)) {
        log::Error("application id \"{}\" cannot name a data folder", appId);
        return std::nullopt;
    }
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return fs::path{xdg} / appId;
    }
    if (const auto home = HomeFolder()) return *home / ".local" / "share" / appId;
    log::Error("no home folder is known; set XDG_DATA_HOME or give a data folder");
    return std::nullopt;
}

bool DataFolder::Create(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    const fs::path parent = folder.parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        fs::create_directories(parent, ec);
        if (ec) {
            log::Error("cannot create data folder {} ({})", folder.string(), ec.message());
            return false;
        }
    }
    // Only this last folder is made owner-only; parents created above get default permissions.
    // EEXIST passes because another process may have created the folder meanwhile, and the check
    // below settles what it is.
    if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
        log::Error("cannot create data folder {} ({})", folder.string(), std::strerror(errno));
        return false;
    }
    if (!fs::is_directory(folder, ec)) {
        log::Error("data folder {} exists but is not a folder", folder.string());
        return false;
    }
    return true;
}

}  // namespace engine::platform
