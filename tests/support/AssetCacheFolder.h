#pragma once
// Points the process-wide asset cache at a folder for the life of a test, then back.

#include "engine/content/AssetCache.h"

#include <filesystem>

namespace testsupport {

class AssetCacheFolder {
public:
    explicit AssetCacheFolder(const std::filesystem::path& folder) : previous_(engine::AssetCache::Main().folder()) {
        engine::AssetCache::Main().SetFolder(folder);
    }
    ~AssetCacheFolder() { engine::AssetCache::Main().SetFolder(previous_); }
    AssetCacheFolder(const AssetCacheFolder&) = delete;
    AssetCacheFolder& operator=(const AssetCacheFolder&) = delete;

private:
    std::filesystem::path previous_;
};

}  // namespace testsupport
