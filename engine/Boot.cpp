#include "engine/Boot.h"

#include "engine/animation/AnimatorControllers.h"
#include "engine/audio/AudioClips.h"
#include "engine/content/AssetCache.h"
#include "engine/content/Content.h"
#include "engine/content/Templates.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Stores.h"

#include <system_error>

namespace engine {

Boot::Boot(BootDef def) : def_(std::move(def)) {
    std::error_code ec;
    previousAssetCache_ = AssetCache::Main().folder();
    if (!def_.assetCacheFolder.empty()) AssetCache::Main().SetFolder(def_.assetCacheFolder);
    if (!def_.content.empty()) {
        if (!std::filesystem::is_directory(def_.content, ec)) {
            log::Error("content folder '{}' not found", def_.content.string());
            contentOk_ = false;
        } else {
            previousContent_ = Content::Root();
            Content::SetRoot(def_.content);
            contentSet_ = true;
            layersFileOk_ = Layers::Load(Content::Path("config/layers.json"));
            AnimatorControllers::SetFolder(Content::Path("animators"));
            if (!def_.localization.empty()) {
                Localization::SetFolder(Content::Path("localization"));
                Localization::Load(def_.localization);
                localizationLoaded_ = true;
            }
            // Every sound is synthesized from its recipe before the first scene refers to it by name
            // (in the background: the clips are there at once, and their samples follow).
            if (def_.synthesizeAudio && std::filesystem::is_directory(Content::Path("audio"), ec)) {
                if (def_.audioInBackground) AudioClips::Main().LoadFolderOnceInBackground(Content::Path("audio"));
                else AudioClips::Main().LoadFolderOnce(Content::Path("audio"));
            }
        }
    }
    const std::filesystem::path content = contentSet_ ? def_.content : std::filesystem::path{};
    for (const LayerStep& step : def_.layers) {
        if (step.install == nullptr) continue;
        auto install = std::make_unique<LayerInstall>(step.name, content);
        step.install(*install);
        installs_.push_back(std::move(install));
    }
    if (!def_.dataFolder.empty()) {
        storesOpen_ = platform::Stores::Open(def_.dataFolder);
        storesOk_ = storesOpen_;
    }
}

Boot::~Boot() {
    // A sound worker still running uses the asset cache folder set here: it finishes (and keeps
    // its samples for the next launch) before the folder goes back.
    AudioClips::Main().FinishBackgroundLoad();
    if (storesOpen_) platform::Stores::Close();
    while (!installs_.empty()) installs_.pop_back();
    if (contentSet_) {
        Templates::Clear();
        if (localizationLoaded_) Localization::Reset();
        AnimatorControllers::Clear();
        Layers::Reset();
        Content::SetRoot(previousContent_);
    }
    AssetCache::Main().SetFolder(previousAssetCache_);
}

}  // namespace engine
