#include "sdk/common/MyTools.h"

#include "engine/core/Log.h"
#include "engine/platform/WebRequest.h"
#include "sdk/root/BuildConfig.h"

#include <atomic>
#include <cmath>
#include <exception>

namespace OrloSDK {

engine::Sequence MyTools::DelayToDo(std::function<void()> action, float delaySeconds) {
    co_await engine::Wait(delaySeconds);
    if (action) action();
}

bool MyTools::CheckForInternetConnection() {
    const BuildConfig& config = BuildConfig::Current();
    if (config.probeAddress.empty()) {
        static std::atomic<bool> warned{false};
        if (!warned.exchange(true)) engine::log::Warn("no connectivity probe address is configured; reading as offline");
        return false;
    }
    try {
        return engine::WebRequest::ProbeBlocking(config.probeAddress, config.probeTimeout);
    } catch (const std::exception& e) {
        engine::log::Warn("connectivity probe failed: {}", e.what());
        return false;
    }
}

float MyTools::Round(float f) {
    // A float such as 0.29f is stored a hair below 0.29; cutting it bare would show 0.28. The
    // tolerance (far below a hundredth) keeps the cut where the number was meant to be.
    const double whole = std::trunc(static_cast<double>(f));
    const double frac = (static_cast<double>(f) - whole) * 100.0;
    const double hundredths = std::trunc(frac + std::copysign(1e-4, frac));
    return static_cast<float>(whole + hundredths / 100.0);
}

}  // namespace OrloSDK
