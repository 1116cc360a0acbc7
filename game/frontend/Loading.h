#pragma once
// The stand-alone loading screen: loads the battle scene of the selected map asynchronously
// (the engine switches to it the moment it is loaded) while a bar climbs one step per frame,
// never ahead of the load, to full in 110 frames, with its percentage beside it. Once the bar
// has run its 115 frames on a finished load, the target figure may be shot: it falls, and two
// seconds later the loaded scene may come in. The back key leaves for "Home" at once.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Animator;
class SceneLoadOperation;
namespace ui {
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class SoundManager;

class Loading final : public engine::Component {
    ORLO_COMPONENT(Loading)
public:
    /// Steps of the bar, one per frame, and the step that fills it.
    static constexpr int kSteps = 115;
    static constexpr int kFullStep = 110;
    /// Seconds of game time from the hit on the target to letting the scene come in.
    static constexpr float kPlayDelay = 2.0f;

    std::shared_ptr<engine::SceneLoadOperation> async;  ///< The load in progress.
    std::string loadName;                               ///< Scene loaded.
    engine::Ref<engine::ui::Slider> LoadingBar;         ///< 0 to 1.
    engine::Ref<engine::ui::Text> loadingValueText;     ///< The bar as a percentage ("52%").
    float EndProgress = 0.0f;                           ///< The load's progress, whole percent. [0-100]
    int progress = 0;                                   ///< Not read.
    engine::Ref<engine::GameObject> Enemy_;             ///< The target figure.
    bool canShoot_b = false;                            ///< Set once the bar ran its course on a finished load.
    engine::Ref<engine::Animator> EnemyAni;             ///< The target's animator ("StandDie").
    engine::Ref<SoundManager> myQX_SoundManager;        ///< Found when the screen is made.
    engine::AudioClipPtr ShootSound;                    ///< Played when the target is hit.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"LoadingBar", &Loading::LoadingBar},
        engine::Field{"loadingValueText", &Loading::loadingValueText},
        engine::Field{"Enemy_", &Loading::Enemy_},
        engine::Field{"EnemyAni", &Loading::EnemyAni},
        engine::Field{"ShootSound", &Loading::ShootSound},
    };

    /// The battle scene of a loading-screen map value (QX_Data::MyMap); "" for the others.
    static std::string SceneOf(int map);
    /// Cuts toward zero to two decimals (0.567 gives 0.56).
    static float Truncate2(float x);
    /// The percentage shown for a bar value: truncated to two decimals, times 100, "%" ("51%").
    static std::string Percent(float barValue);

    /// Lets the loaded scene come in.
    void Play();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Sequence LoadScene();
    engine::Sequence MyLoadScene();
};

}  // namespace game
