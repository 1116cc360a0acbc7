#pragma once
// What one layer of the program offers the others, registered in one explicit install step per
// layer (engine::Install, framework::Install, OrloSDK::Install, game::Install) that the boot
// runs at start-up: its component classes, so that content finds them by name, the hooks it
// sets in the layers below it, and the services it offers. Everything is undone, newest first,
// when the record goes at shutdown.
//
//     void Install(engine::LayerInstall& in) {
//         in.Components<GameUI, EnemyManager>();
//         framework::WeaponShooter::SetEmptyWeaponHook(...);
//         in.OnUninstall([] { framework::WeaponShooter::SetEmptyWeaponHook({}); });
//     }

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct ComponentType;

class LayerInstall {
public:
    /// A record for the layer called `layer`; `content` is the boot's content folder (empty
    /// when the boot sets up none).
    LayerInstall(std::string layer, std::filesystem::path content);
    /// Undoes every registration, newest first.
    ~LayerInstall();
    LayerInstall(const LayerInstall&) = delete;
    LayerInstall& operator=(const LayerInstall&) = delete;

    /// Registers component classes (each declared with ORLO_COMPONENT and defined with
    /// ORLO_DEFINE_COMPONENT) under their class names.
    template <typename... T>
    void Components() {
        (AddComponentType(T::StaticType()), ...);
    }
    /// Runs `undo` at shutdown, before what was registered earlier is undone: the pair of a hook
    /// or service the install step set.
    void OnUninstall(std::function<void()> undo);

    /// The layer's name, for log lines.
    const std::string& layer() const { return layer_; }
    /// The content folder of the boot, or empty.
    const std::filesystem::path& content() const { return content_; }
    /// Component classes registered so far.
    size_t componentCount() const { return componentCount_; }

private:
    void AddComponentType(const ComponentType& type);

    std::string layer_;
    std::filesystem::path content_;
    std::vector<std::function<void()>> undo_;
    size_t componentCount_ = 0;
};

/// One layer's install step, as a boot lists it.
struct LayerStep {
    const char* name = "";
    void (*install)(LayerInstall&) = nullptr;
};

}  // namespace engine
