#include "engine/core/FixedStep.h"

#include <algorithm>
#include <cmath>

namespace engine {

int FixedStep::Advance(double seconds) {
    if (!(seconds > 0.0)) return 0;  // also NaN
    constexpr double tick = 1.0 / 60.0;
    // A hair of slack so that a frame of exactly one tick (on a 60 Hz display) is not read as
    // 0.99999 of one and carried over.
    const double total = carried_ + seconds;
    const double due = std::floor(total / tick + 1e-6);
    carried_ = std::max(0.0, total - due * tick);
    if (due > kMaxTicksPerFrame) {
        dropped_ += static_cast<uint64_t>(due) - kMaxTicksPerFrame;
        carried_ = 0.0;
        return kMaxTicksPerFrame;
    }
    return static_cast<int>(due);
}

}  // namespace engine
