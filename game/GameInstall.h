#pragma once
// The game's install step: its component classes, the hooks it sets in the framework and the
// SDK, and its publisher settings.

#include "engine/core/LayerInstall.h"

namespace game {

/// Registers what the layer offers (see the .cpp for the list); the boot calls it at start-up.
void Install(engine::LayerInstall& in);

/// The layer's install step, for engine::BootDef::layers.
inline constexpr engine::LayerStep kGameLayer{"game", &Install};

}  // namespace game
