/*
 * Reads Linux's /proc/self/exe link and returns the parent of the path it names; the error_code
 * overload turns a failed read into an empty path, not an exception.
 */
#include "engine/platform/ProgramFolder.h"

#include "engine/core/Log.h"

#include <system_error>

namespace engine::platform {

std::filesystem::path ProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || program.empty()) {
        log::Warn("the program's own folder is unknown ({})", error ? error.message() : "no path");
        return {};
    }
    return program.parent_path();
}

}  // namespace engine::platform
