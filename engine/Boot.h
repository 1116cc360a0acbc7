#pragma once
// The start-up of every program: the game, the content check, the benchmarks and the test
// fixtures make one Boot and keep it for as long as they run. In this order it
//   1. points the engine at the content folder: layer names, animator controllers, the
//      localization package and the synthesized sound clips,
//   2. runs the install step of each listed layer (engine first, dependants after it),
//   3. opens the stores in the data folder,
// and undoes all of it in reverse order when it is destroyed. Each part is skipped when its
// BootDef entry is empty, so a test program may boot its layers once in main() and each test
// fixture boot the content and stores it uses.
//
//     engine::BootDef def;
//     def.content = "content";
//     def.layers = {engine::kEngineLayer, framework::kFrameworkLayer};
//     engine::Boot boot(def);

#include "engine/core/LayerInstall.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// What a Boot sets up; every default is written here.
struct BootDef {
    std::filesystem::path content{};            ///< Content folder; empty: no content is set up.
    std::vector<LayerStep> layers{};            ///< Install steps, run in this order (dependencies first).
    std::filesystem::path dataFolder{};         ///< Folder the stores open in (it must exist); empty: none opened.
    std::string localization = "Localization";  ///< Package of content/localization/ to load; empty: none.
    bool synthesizeAudio = true;                ///< Make the clips of content/audio/ (once per process and folder).
    bool audioInBackground = false;             ///< Make their samples on a worker thread; the clips are named and timed at once.
    std::filesystem::path assetCacheFolder{};   ///< Where generated textures, sprites and sounds are kept between launches; empty: made every launch.
};

class Boot {
public:
    /// Sets up everything `def` asks for; see ok() for whether it all worked.
    explicit Boot(BootDef def);
    /// Undoes the set-up, newest first: stores, layers, content.
    ~Boot();
    Boot(const Boot&) = delete;
    Boot& operator=(const Boot&) = delete;

    /// True when every part asked for was set up (the folders exist, files read, stores open).
    bool ok() const { return contentOk_ && layersFileOk_ && storesOk_; }
    /// False when the content folder was asked for and does not exist (nothing of it set up).
    bool contentOk() const { return contentOk_; }
    /// False when config/layers.json of the content could not be read (built-in names in use).
    bool layersFileOk() const { return layersFileOk_; }
    /// False when the stores were asked for and could not open (in-memory stores in use).
    bool storesOk() const { return storesOk_; }
    /// What the boot was made from.
    const BootDef& def() const { return def_; }

private:
    BootDef def_;
    std::filesystem::path previousContent_;
    std::vector<std::unique_ptr<LayerInstall>> installs_;
    std::filesystem::path previousAssetCache_;
    bool contentSet_ = false;
    bool localizationLoaded_ = false;
    bool storesOpen_ = false;
    bool contentOk_ = true;
    bool layersFileOk_ = true;
    bool storesOk_ = true;
};

}  // namespace engine
