#pragma once
// Small utilities of the services SDK.

#include "engine/core/Sequence.h"

#include <functional>

namespace OrloSDK {

class MyTools {
public:
    /// A sequence for the caller to start on one of its components: waits `delaySeconds` of
    /// game time, then runs `action` once.
    static engine::Sequence DelayToDo(std::function<void()> action, float delaySeconds);
    /// Opens the configured public address with a plain GET and closes it as soon as the
    /// response starts: true when it opened, false on any failure. Blocks the calling thread
    /// for at most the configured probe time.
    static bool CheckForInternetConnection();
    /// Cuts toward zero to two decimals: 1.239 gives 1.23, -1.239 gives -1.23.
    static float Round(float f);
};

}  // namespace OrloSDK
