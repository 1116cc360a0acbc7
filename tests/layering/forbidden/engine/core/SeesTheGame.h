// Fixture of the layer check: the engine sees no layer above it.
#include "engine/core/World.h"
#include "game/battle/GameUI.h"
