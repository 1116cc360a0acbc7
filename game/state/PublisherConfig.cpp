/*
 * Keeps the one process-wide publisher configuration and builds others from text or a file. Parse
 * and LoadFile return separate objects; Current does not change until one is passed to Install.
 */
#include "game/state/PublisherConfig.h"

#include "engine/content/ConfigFile.h"

#include <utility>

namespace game {

namespace {

constexpr std::size_t kMaxFileBytes = 64 * 1024;

PublisherConfig& Installed() {
    static PublisherConfig config;
    return config;
}

}  // namespace

PublisherConfig PublisherConfig::Parse(std::string_view text, std::string_view sourceName) {
    PublisherConfig config;
    engine::ConfigFile::Parse(text, config, sourceName);
    return config;
}

PublisherConfig PublisherConfig::LoadFile(const std::filesystem::path& file) {
    PublisherConfig config;
    engine::ConfigFile::Load(file, config, kMaxFileBytes);
    return config;
}

const PublisherConfig& PublisherConfig::Current() { return Installed(); }

// Assigns into the same object, so references obtained from Current stay valid and see the new
// values.
void PublisherConfig::Install(PublisherConfig config) { Installed() = std::move(config); }

}  // namespace game
