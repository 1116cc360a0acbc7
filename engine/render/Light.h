#pragma once
// A light. One directional light (the sun: the brightest enabled one) lights the whole scene
// along its object's forward; point lights (muzzle flashes, explosions) light what lies within
// their range, fading to nothing at its edge. At most kMaxPointLights point lights are used per
// camera and frame: the brightest near the camera.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
/// Accepted for content; the renderer draws no shadow maps (the flat look keeps to ambient and sun).
enum class LightShadows { None, Hard, Soft };

template <>
struct EnumNames<LightType> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {{"Directional", 0}, {"Point", 1}, {"Spot", 2}};
};
template <>
struct EnumNames<LightShadows> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {{"None", 0}, {"Hard", 1}, {"Soft", 2}};
};

class Light final : public Component {
    ORLO_COMPONENT(Light)
public:
    /// Point lights used per camera and frame.
    static constexpr int kMaxPointLights = 8;

    /// Directional or point (spot lights light as points). Content key "lightType" ("type"
    /// names the component).
    LightType type = LightType::Directional;
    /// Colour (RGB 0..1; alpha unused).
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    /// Brightness multiplier. [Limit: 0..8]
    float intensity = 1.0f;
    /// Reach of a point light, metres. [Limit: > 0]
    float range = 10.0f;
    /// Shadow kind (not drawn; see LightShadows).
    LightShadows shadows = LightShadows::None;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static constexpr auto Fields = FieldList{
        Field{"lightType", &Light::type},
        Field{"color", &Light::color},
        Field{"intensity", &Light::intensity, Min{0.0f}, Max{8.0f}},
        Field{"range", &Light::range, Min{0.01f}},
        Field{"shadows", &Light::shadows},
    };

private:
    int renderSlot_ = -1;
};

}  // namespace engine
