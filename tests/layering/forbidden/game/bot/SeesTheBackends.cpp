// Fixture of the layer check: the game reaches the SDK through its public headers only.
#include "sdk/ads/Ads.h"
#include "framework/weapons/Weapon.h"
#include "sdk/backends/AdOverlay.h"
