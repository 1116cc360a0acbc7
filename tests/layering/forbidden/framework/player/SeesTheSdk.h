// Fixture of the layer check: the framework sees neither the game nor the SDK.
#include "engine/core/World.h"
#include "sdk/ads/Ads.h"
