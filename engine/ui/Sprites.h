#pragma once
// Sprite names known to the UI and their size in pixels. Images name their sprite; whoever
// makes the sprite's pixels (the renderer's procedural textures, a downloaded icon) registers
// its size here, which Image::SetNativeSize and background fitting read. Main thread only.

#include "engine/core/Math.h"

#include <optional>
#include <string_view>

namespace engine::ui {

class Sprites {
public:
    /// Records (or replaces) the pixel size of a sprite. Sizes must be positive.
    static void Register(std::string_view name, Vec2 pixelSize);
    /// Forgets a sprite.
    static void Unregister(std::string_view name);
    /// The pixel size of a sprite, or nothing when the name is not registered.
    static std::optional<Vec2> Size(std::string_view name);
    /// Forgets every sprite.
    static void Clear();
};

}  // namespace engine::ui
