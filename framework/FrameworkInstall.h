#pragma once
// The shooter framework's install step: its component classes.

#include "engine/core/LayerInstall.h"

namespace framework {

/// Registers what the layer offers (see the .cpp for the list); the boot calls it at start-up.
void Install(engine::LayerInstall& in);

/// The layer's install step, for engine::BootDef::layers.
inline constexpr engine::LayerStep kFrameworkLayer{"framework", &Install};

}  // namespace framework
