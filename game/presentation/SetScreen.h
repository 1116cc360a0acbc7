#pragma once
// Design resolution: on a screen wider or taller than the 960 x 640 design, lowers the drawing
// resolution to the design height (or width) at the screen's own shape, so that a large screen
// draws no more pixels than the interface needs; the UI panel root is hidden meanwhile and shown
// again half a second later. Runs when the scene starts and again when the app resumes.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace game {

class SetScreen final : public engine::Component {
    ORLO_COMPONENT(SetScreen)
public:
    /// The design size and its shape.
    static constexpr int kDesignWidth = 960;
    static constexpr int kDesignHeight = 640;
    /// Seconds of game time before the panel root shows again.
    static constexpr float kShowDelay = 0.5f;

    engine::Ref<engine::GameObject> UICamera;   ///< The object tagged "UI".
    engine::Ref<engine::GameObject> PanelRoot;  ///< Its child "PanelRoot".
    std::int32_t scaleWidth = 0;                ///< Resolution chosen, pixels (0: not yet). [Limit: >= 0]
    std::int32_t scaleHeight = 0;               ///< [Limit: >= 0]

    static constexpr auto Fields = engine::FieldList{
        engine::Field{"scaleWidth", &SetScreen::scaleWidth, engine::Min{0}},
        engine::Field{"scaleHeight", &SetScreen::scaleHeight, engine::Min{0}},
    };

    /// The design-shaped resolution for a screen of `width` x `height` pixels: the design height
    /// at the screen's shape when it is wider than 3:2, the design width when narrower, the
    /// design itself at exactly 3:2. Nothing when that would not be smaller than the screen.
    static std::optional<std::pair<int, int>> Candidate(int width, int height);
    /// Picks (once) and sets the design resolution, then shows the panel root after kShowDelay.
    void SetDesignContentScale();

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnShowUI();
};

}  // namespace game
