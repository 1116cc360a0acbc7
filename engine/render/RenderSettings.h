#pragma once
// The look of a scene's air and sky: fog, ambient light and sky colours. One object of each
// map carries it; when several are enabled the one enabled last holds. With none, neutral
// defaults apply (no fog, grey ambient, blue sky).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

template <>
struct EnumNames<FogMode> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {
        {"Linear", 0}, {"Exponential", 1}, {"ExponentialSquared", 2}};
};

/// The values a frame is drawn with (RenderSettings' fields, or the defaults).
struct RenderEnvironment {
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.72f, 0.78f, 0.84f, 1.0f};
    float fogDensity = 0.01f;
    float fogStartDistance = 20.0f;
    float fogEndDistance = 300.0f;
    Color ambientSkyColor{0.40f, 0.42f, 0.46f, 1.0f};
    Color ambientGroundColor{0.22f, 0.21f, 0.20f, 1.0f};
    Color skyColor{0.33f, 0.55f, 0.85f, 1.0f};
    Color skyHorizonColor{0.72f, 0.80f, 0.90f, 1.0f};
    float ambientIntensity = 1.0f;
};

/// The environment of a scene without RenderSettings; also the fields' defaults.
inline const RenderEnvironment kDefaultEnvironment{};

class RenderSettings final : public Component {
    ORLO_COMPONENT(RenderSettings)
public:
    /// Whether distant things fade into fogColor.
    bool fog = kDefaultEnvironment.fog;
    /// Linear between the start and end distances, or exponential by density.
    FogMode fogMode = kDefaultEnvironment.fogMode;
    /// Colour of the fog (RGB 0..1). The sky's horizon blends into it while fog is on.
    Color fogColor = kDefaultEnvironment.fogColor;
    /// Exponential fog density per metre. [Limit: 0..1]
    float fogDensity = kDefaultEnvironment.fogDensity;
    /// Linear fog: distance where fog begins, metres. [Limit: >= 0]
    float fogStartDistance = kDefaultEnvironment.fogStartDistance;
    /// Linear fog: distance where everything is fog colour, metres. [Limit: > fogStartDistance]
    float fogEndDistance = kDefaultEnvironment.fogEndDistance;
    /// Ambient light from above (RGB 0..1).
    Color ambientSkyColor = kDefaultEnvironment.ambientSkyColor;
    /// Ambient light from below (RGB 0..1).
    Color ambientGroundColor = kDefaultEnvironment.ambientGroundColor;
    /// Multiplier of both ambient colours. [Limit: 0..4]
    float ambientIntensity = kDefaultEnvironment.ambientIntensity;
    /// Sky colour overhead (RGB 0..1).
    Color skyColor = kDefaultEnvironment.skyColor;
    /// Sky colour at the horizon (RGB 0..1; the fog colour replaces it while fog is on).
    Color skyHorizonColor = kDefaultEnvironment.skyHorizonColor;

    /// The environment to draw with now: the last enabled RenderSettings, or the defaults.
    static RenderEnvironment Current();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static constexpr auto Fields = FieldList{
        Field{"fog", &RenderSettings::fog},
        Field{"fogMode", &RenderSettings::fogMode},
        Field{"fogColor", &RenderSettings::fogColor},
        Field{"fogDensity", &RenderSettings::fogDensity, Min{0.0f}, Max{1.0f}},
        Field{"fogStartDistance", &RenderSettings::fogStartDistance, Min{0.0f}},
        Field{"fogEndDistance", &RenderSettings::fogEndDistance, Min{0.01f}},
        Field{"ambientSkyColor", &RenderSettings::ambientSkyColor},
        Field{"ambientGroundColor", &RenderSettings::ambientGroundColor},
        Field{"ambientIntensity", &RenderSettings::ambientIntensity, Min{0.0f}, Max{4.0f}},
        Field{"skyColor", &RenderSettings::skyColor},
        Field{"skyHorizonColor", &RenderSettings::skyHorizonColor},
    };

private:
    int renderSlot_ = -1;
    uint64_t enableSerial_ = 0;
};

}  // namespace engine
