// Fixture of the layer check: the SDK serves several apps and sees none of their code.
#include "sdk/backends/AdOverlay.h"
  #  include "framework/timers/Timers.h"
