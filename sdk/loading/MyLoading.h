#pragma once
// The start-up loading screen, shown the first time the home scene is entered in a process. It
// starts the ad services, runs a fixed-length progress bar (2 s, 4 s in the China variant) and
// then reveals the home screen and its banner ad. An age-rating notice may be opened from it;
// while the notice is up the screen stays when the bar is full, and closing the notice then
// finishes at once. The bar is a timer; it measures no load.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine::ui {
class Button;
class Slider;
}  // namespace engine::ui

namespace OrloSDK {

class MyLoading final : public engine::Component {
    ORLO_COMPONENT(MyLoading)
public:
    engine::Ref<engine::ui::Button> ageTipsBtn;         ///< Opens the age-rating notice.
    engine::Ref<engine::GameObject> ageTipsUI;          ///< The age-rating notice.
    engine::Ref<engine::ui::Button> closeAgeTipsUIBtn;  ///< Closes the notice.
    engine::Ref<engine::ui::Slider> loadingSlider;      ///< The progress bar, 0 to 1.
    bool shouldEnterGame = true;                        ///< False while the notice holds the screen open.
    float loadingTime = 2.0f;  ///< Seconds of the bar: 4 in the China variant, else 2 (set when the bar starts).

    /// Seconds between two steps of the bar.
    static constexpr float kStepSeconds = 0.02f;

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"ageTipsBtn", &MyLoading::ageTipsBtn},
        engine::Field{"ageTipsUI", &MyLoading::ageTipsUI},
        engine::Field{"closeAgeTipsUIBtn", &MyLoading::closeAgeTipsUIBtn},
        engine::Field{"loadingSlider", &MyLoading::loadingSlider},
    };

    /// Starts the ad services of the live services root once per process: the first ad
    /// network, the second, then remote configuration and analytics. The loading screen calls
    /// it; so does a battle entered straight from the command line, which shows no loading
    /// screen. False when no root is live.
    static bool StartServices();

    /// The timed bar (started each time the screen becomes active).
    engine::Sequence WaitLoadingStart();

    void Awake() override;
    void OnEnable() override;

private:
    void Finish();
};

}  // namespace OrloSDK
