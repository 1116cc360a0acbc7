#pragma once
// A timed routine that runs an action after a delay; the caller starts it on one of its own
// components and it stops with that component's object.

#include "engine/core/Sequence.h"

#include <functional>

namespace OrloSDK {

class DelayToInvoke {
public:
    /// Waits `delay` seconds of game time (at least one frame), then runs `action` once.
    static engine::Sequence DelayToInvokeDo(std::function<void()> action, float delay);
};

}  // namespace OrloSDK
