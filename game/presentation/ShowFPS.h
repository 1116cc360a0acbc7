#pragma once
// A frame-rate readout for testing on devices: frames per second of real time, measured over
// updateInterval, and the screen's size, in three large green labels at the top left of a
// canvas of its own ("FPS:59.87", "height: 720", "kuang: 1280").

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>

namespace engine::ui {
class Text;
}

namespace game {

class ShowFPS final : public engine::Component {
    ORLO_COMPONENT(ShowFPS)
public:
    /// Font size and colour of the labels.
    static constexpr int kFontSize = 50;

    float updateInterval = 0.5f;  ///< Seconds of real time between readings. [Limit: > 0]
    double lastInterval = 0.0;    ///< Real time of the last reading, seconds.
    std::int32_t frames = 0;      ///< Frames since then.
    float currFPS = 0.0f;         ///< The last reading.

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"updateInterval", &ShowFPS::updateInterval, engine::Min{0.01f}},
    };

    /// The readout's first label: "FPS:" and two decimals.
    static std::string FpsText(float fps);

    void Start() override;
    void Update() override;

private:
    engine::ui::Text& Label(const char* name, float top);
    void Show();

    engine::Ref<engine::ui::Text> fpsLabel_, heightLabel_, widthLabel_;
};

}  // namespace game
