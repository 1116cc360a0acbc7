#pragma once

#include "app/AppOptions.h"

namespace app {

/// Sets up the platform, the world and the first scene, runs the frame loop, shuts down.
/// Returns the process exit status.
int Run(const AppOptions& options);

}  // namespace app
