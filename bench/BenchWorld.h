#pragma once
// What the game benchmarks set up the same way: the boot with every layer over the content
// folder and a fresh data folder, the battle chosen as the home menu would choose it, and a
// headless world with the services a battle scene expects.

#include "engine/Boot.h"
#include "engine/EngineInstall.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/JsonSceneLoader.h"
#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"
#include "engine/platform/Input.h"
#include "engine/tween/TweenManager.h"
#include "framework/FrameworkInstall.h"
#include "game/GameInstall.h"
#include "game/state/GameData.h"
#include "sdk/SdkInstall.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace bench {

/// A new folder under the system's temporary folder named after `prefix`; empty when none can
/// be made.
inline std::optional<std::filesystem::path> MakeDataFolder(std::string_view prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    const char* made = mkdtemp(pattern.data());
    if (!made) return std::nullopt;
    return std::filesystem::path(made);
}

/// The boot of every layer over $ORLO_CONTENT_DIR (else ./content) with its stores in `dataFolder`.
inline std::unique_ptr<engine::Boot> BootGame(const std::filesystem::path& dataFolder) {
    const char* contentEnv = std::getenv("ORLO_CONTENT_DIR");
    engine::BootDef def;
    def.content = contentEnv ? contentEnv : std::filesystem::absolute("content");
    def.layers = {engine::kEngineLayer, framework::kFrameworkLayer, OrloSDK::kSdkLayer, game::kGameLayer};
    def.dataFolder = dataFolder;
    return std::make_unique<engine::Boot>(def);
}

/// Puts the battle into the game state, as the home menu would.
inline void SelectBattle(std::string_view map, game::GameMode mode, int level) {
    using game::GameData;
    GameData::CurrentMapId = map == "IceWorld" ? game::MapId::IceWorld
                             : map == "Awp"    ? game::MapId::Awp
                                               : game::MapId::Dust2;
    GameData::CurrentGameMode = mode;
    GameData::CurrentSelectLevelCount = level;
}

/// Gives a headless world its input, tweens, audio (no device), navigation cached in the data
/// folder and the JSON scene loader.
inline void ReadyHeadlessWorld(engine::World& world, engine::JsonSceneLoader& loader,
                               const std::filesystem::path& dataFolder) {
    engine::Input::Reset();
    engine::Input::Attach(world);
    world.AddService<engine::TweenManager>(world);
    engine::AudioSystemOptions audioOptions;
    audioOptions.headless = true;
    world.AddService<engine::AudioSystem>(audioOptions);
    engine::NavigationOptions navOptions;
    navOptions.cacheFolder = dataFolder / "navcache";
    engine::Navigation::Get().Configure(navOptions);
    world.scenes().SetLoader(&loader);
}

}  // namespace bench
