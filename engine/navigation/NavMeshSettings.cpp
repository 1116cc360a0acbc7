/*
 * Checks a copy of the navigation settings against their ranges, leaving the original untouched. A
 * float that is not finite takes its default, a finite one goes to the nearest limit, and each
 * change is logged. The order matters in one place, where a limit is derived from a field checked
 * earlier.
 */
#include "engine/navigation/NavMeshSettings.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

void Limit(float& value, float lo, float hi, float fallback, const char* name) {
    float fixed = value;
    // Tested first because clamp would hand a NaN straight back.
    if (!std::isfinite(value)) {
        fixed = fallback;
    } else {
        fixed = std::clamp(value, lo, hi);
    }
    // NaN is unequal to everything, itself included, so a replaced NaN also gets logged and
    // stored.
    if (fixed != value) {
        log::Warn("navigation settings: {} = {} is outside [{}, {}]; using {}", name, value, lo, hi, fixed);
        value = fixed;
    }
}

}  // namespace

NavMeshSettings NavMeshSettings::Validated() const {
    const NavMeshSettings d{};
    NavMeshSettings s = *this;
    constexpr float kBig = 1.0e6f;
    Limit(s.cellSize, 0.05f, 2.0f, d.cellSize, "cellSize");
    // Has to come before agentHeight, whose lower limit is three of these cells: a cellHeight of 5
    // is cut to 1, which then raises an agentHeight of 1.8 to 3.
    Limit(s.cellHeight, 0.02f, 1.0f, d.cellHeight, "cellHeight");
    Limit(s.agentRadius, 0.0f, 50.0f, d.agentRadius, "agentRadius");
    // Recast needs at least three voxels of head room to tell a floor from a ceiling.
    Limit(s.agentHeight, 3.0f * s.cellHeight, 100.0f, d.agentHeight, "agentHeight");
    Limit(s.agentMaxClimb, 0.0f, 100.0f, d.agentMaxClimb, "agentMaxClimb");
    Limit(s.agentMaxSlope, 0.0f, 89.0f, d.agentMaxSlope, "agentMaxSlope");
    Limit(s.minRegionArea, 0.0f, kBig, d.minRegionArea, "minRegionArea");
    Limit(s.mergeRegionArea, 0.0f, kBig, d.mergeRegionArea, "mergeRegionArea");
    Limit(s.maxEdgeLength, 0.0f, kBig, d.maxEdgeLength, "maxEdgeLength");
    Limit(s.maxEdgeError, 0.0f, kBig, d.maxEdgeError, "maxEdgeError");
    Limit(s.detailSampleDistance, 0.0f, kBig, d.detailSampleDistance, "detailSampleDistance");
    Limit(s.detailSampleMaxError, 0.0f, kBig, d.detailSampleMaxError, "detailSampleMaxError");
    if (s.maxVertsPerPoly < 3 || s.maxVertsPerPoly > 6) {
        const int fixed = std::clamp(s.maxVertsPerPoly, 3, 6);
        log::Warn("navigation settings: maxVertsPerPoly = {} is outside [3, 6]; using {}", s.maxVertsPerPoly, fixed);
        s.maxVertsPerPoly = fixed;
    }
    return s;
}

}  // namespace engine
