#pragma once
// The enabled components the renderer draws, kept in flat lists so that a frame never has to
// search the scenes. Each drawable component adds itself in OnEnable and leaves in OnDisable
// (and OnDestroy), so a list holds only live, active, enabled components. Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
class Camera;
class MeshRenderer;
class Light;
class RenderSettings;
class ParticleSystem;
class TrailRenderer;
class Decal;
class Minimap;
class MinimapIcon;
}  // namespace engine

namespace engine::render {

/// An unordered list of live components of one kind with O(1) add and remove.
template <typename T>
class ComponentList {
public:
    /// Adds `c`; `slot` is the component's own index holder (-1 when not listed).
    void Add(T* c, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(items_.size());
        items_.push_back(c);
        slots_.push_back(&slot);
        ++version_;
    }
    /// Removes `c` if listed.
    void Remove(int& slot) {
        if (slot < 0 || slot >= static_cast<int>(items_.size())) {
            slot = -1;
            return;
        }
        const int last = static_cast<int>(items_.size()) - 1;
        items_[slot] = items_[last];
        slots_[slot] = slots_[last];
        *slots_[slot] = slot;
        items_.pop_back();
        slots_.pop_back();
        slot = -1;
        ++version_;
    }
    const std::vector<T*>& items() const { return items_; }
    size_t size() const { return items_.size(); }
    /// Changes whenever the list changes.
    uint64_t version() const { return version_; }

private:
    std::vector<T*> items_;
    std::vector<int*> slots_;
    uint64_t version_ = 0;
};

/// The lists, one per drawable kind.
struct RenderRegistry {
    ComponentList<Camera> cameras;
    ComponentList<MeshRenderer> meshRenderers;
    ComponentList<Light> lights;
    ComponentList<RenderSettings> renderSettings;
    ComponentList<ParticleSystem> particleSystems;
    ComponentList<TrailRenderer> trails;
    ComponentList<Decal> decals;
    ComponentList<Minimap> minimaps;
    ComponentList<MinimapIcon> minimapIcons;

    /// The process-wide registry.
    static RenderRegistry& Main();
};

}  // namespace engine::render
