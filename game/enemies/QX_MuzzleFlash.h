#pragma once
// A muzzle flash that fades out. Show() lights it at 0.8 opacity with a random turn about its
// own axis; each frame it fades by fadeSpeed per 1/60 s (about 11 frames to vanish) together
// with its light, and switches renderer and light off once it is nearly clear.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {
class Light;
class MeshRenderer;
struct Material;
}  // namespace engine

namespace game {

class QX_MuzzleFlash final : public engine::Component {
    ORLO_COMPONENT(QX_MuzzleFlash)
public:
    float fadeSpeed = 0.075f;  ///< Opacity lost per 1/60 s of game time. [Limit: >= 0]
    engine::Color myColor{1.0f, 1.0f, 1.0f, 0.0f};  ///< Tint written to the material; alpha is the fade.
    float myLightIntensity = 2.0f;  ///< Light at full flash; replaced by the light's own intensity. [Limit: 0-8]

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"fadeSpeed", &QX_MuzzleFlash::fadeSpeed, engine::Min{0.0f}},
        engine::Field{"myLightIntensity", &QX_MuzzleFlash::myLightIntensity, engine::Min{0.0f}, engine::Max{8.0f}},
    };

    /// Lights the flash (called each time the soldier fires).
    void Show();
    /// The flash's current opacity (0 when out).
    float alpha() const { return myColor.a; }

    void Awake() override;
    void Update() override;

private:
    engine::Transform* myTransform = nullptr;
    engine::Light* myLight = nullptr;
    engine::MeshRenderer* myRenderer = nullptr;
    engine::Material* myMaterial = nullptr;
};

}  // namespace game
