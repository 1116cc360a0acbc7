/*
 * Drives a flash from one shared number, the alpha of myColor: Show raises it, and Update lowers
 * it and derives the light and the material tint from it.
 */
#include "game/enemies/QX_MuzzleFlash.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/state/GameData.h"

#include <algorithm>

namespace game {

ORLO_DEFINE_COMPONENT(QX_MuzzleFlash)

void QX_MuzzleFlash::Awake() {
    myTransform = &transform();
    myLight = GetComponent<engine::Light>();
    if (myLight) {
        // Saved before the light is zeroed, because Show and the fade scale from it.
        myLightIntensity = myLight->intensity;
        myLight->intensity = 0.0f;
    }
    myRenderer = GetComponent<engine::MeshRenderer>();
    if (myRenderer) {
        myMaterial = &myRenderer->material;
        myColor = myMaterial->color;
        myColor.a = 0.0f;
    }
}

void QX_MuzzleFlash::Show() {
    if (GameData::ReduceEffects != 0) return;  // the player asked for fewer flashes
    myColor.a = 0.8f;
    myTransform->Rotate(engine::Vec3(0.0f, 0.0f, static_cast<float>(engine::Random::Range(0, 360))), true);
    if (myRenderer) myRenderer->SetEnabled(true);
    if (myLight) {
        myLight->SetEnabled(true);
        myLight->intensity = myLightIntensity;
    }
}

void QX_MuzzleFlash::Update() {
    if (myColor.a > 0.0f) {
        myColor.a -= fadeSpeed * 60.0f * engine::Time::deltaTime();
        // With a base of 2, an alpha of 0.725 gives 2.9; the light drops below its base once alpha
        // is under 0.5. The lower clamp matters on the last step, which can take alpha below zero.
        if (myLight) myLight->intensity = std::clamp(myLightIntensity * myColor.a * 2.0f, 0.0f, 8.0f);
    }
    // Also true before the first Show, so an unused flash switches itself off.
    if (myColor.a < 0.01f) {
        if (myRenderer) myRenderer->SetEnabled(false);
        if (myLight) myLight->SetEnabled(false);
    }
    if (myMaterial) myMaterial->color = myColor;
}

}  // namespace game
