#pragma once
// Short notices that remove themselves after a second: no video ready, not enough coins or
// diamonds, progress that could not be saved, and a notice with any text. Each is a template created under the services root.

#include "engine/core/Component.h"

#include <string_view>

namespace OrloSDK {

class MyTips final : public engine::Component {
    ORLO_COMPONENT(MyTips)
public:
    /// How long a notice stays, seconds of game time.
    static constexpr float kNoticeSeconds = 1.0f;

    /// "VideoNotReadyUI".
    void ShowVideoNotReadyTips();
    /// "NotEnoughCoinsUI".
    void ShowNotEnoughCoinsTips();
    /// "NotEnoughDiamondsUI".
    void ShowNotEnoughDiamondsTips();
    /// "CouldNotSaveUI": a write to the device's storage failed (the game tries again).
    void ShowCouldNotSaveTips();
    /// "CustomTipsUI" with `text` in its first text label.
    void ShowCustomTips(std::string_view text);

private:
    engine::GameObject* ShowNotice(const char* templateName);
};

}  // namespace OrloSDK
