#pragma once
// The source tree's content/ folder, for tests that load the real scenes and templates.

#include "engine/Boot.h"

#include <cstdlib>
#include <optional>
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

/// The boot of a fixture that plays on the real content: the stores opened in `dataFolder` when
/// one is given, the texts loaded when `texts` (else labels show their keys). Each test
/// program's main has installed the layers already.
inline engine::BootDef ContentBoot(const std::filesystem::path& dataFolder = {}, bool texts = false) {
    engine::BootDef def;
    def.content = ContentDir();
    def.dataFolder = dataFolder;
    if (!texts) def.localization.clear();
    return def;
}

}  // namespace testsupport
