/*
 * Chooses the fog, ambient light and sky colours a frame is drawn with. Enabling an object stamps
 * it with the next serial number and registers it; Current scans the registered objects and copies
 * the values of the one with the highest serial. Enabling an object again therefore puts it back
 * in front.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/ComponentType.h"
#include "engine/render/RenderRegistry.h"

#include <algorithm>

namespace engine {

ORLO_DEFINE_COMPONENT(RenderSettings)

namespace {
uint64_t g_enableCounter = 0;
}

RenderEnvironment RenderSettings::Current() {
    const RenderSettings* latest = nullptr;
    for (const RenderSettings* s : render::RenderRegistry::Main().renderSettings.items()) {
        if (!latest || s->enableSerial_ > latest->enableSerial_) latest = s;
    }
    RenderEnvironment env;
    if (!latest) return env;
    env.fog = latest->fog;
    env.fogMode = latest->fogMode;
    env.fogColor = latest->fogColor;
    env.fogDensity = latest->fogDensity;
    env.fogStartDistance = latest->fogStartDistance;
    // Keeps the fog range longer than zero: a start of 50 with an end of 20 gives an end of 50.01.
    env.fogEndDistance = std::max(latest->fogEndDistance, latest->fogStartDistance + 0.01f);
    env.ambientSkyColor = latest->ambientSkyColor;
    env.ambientGroundColor = latest->ambientGroundColor;
    env.ambientIntensity = latest->ambientIntensity;
    env.skyColor = latest->skyColor;
    env.skyHorizonColor = latest->fog ? latest->fogColor : latest->skyHorizonColor;
    return env;
}

void RenderSettings::OnEnable() {
    enableSerial_ = ++g_enableCounter;
    render::RenderRegistry::Main().renderSettings.Add(this, renderSlot_);
}
void RenderSettings::OnDisable() { render::RenderRegistry::Main().renderSettings.Remove(renderSlot_); }
void RenderSettings::OnDestroy() { render::RenderRegistry::Main().renderSettings.Remove(renderSlot_); }

}  // namespace engine
