#pragma once
// The source tree's content/ folder, for tests that load the real scenes and templates.

#include <cstdlib>
#include <filesystem>

namespace testsupport {

inline std::filesystem::path ContentDir() {
    if (const char* env = std::getenv("ORLO_CONTENT_DIR")) return env;
#ifdef ORLO_SOURCE_DIR
    return std::filesystem::path(ORLO_SOURCE_DIR) / "content";
#else
    return "content";
#endif
}

}  // namespace testsupport
