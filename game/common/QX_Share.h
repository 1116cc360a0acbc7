#pragma once
// The share-your-score button: a picture of the screen as "screenshot.png" in the data folder
// and the text "Can you beat my score?" go to the share sheet; one share at a time, free
// again once the app has its focus back.

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace game {

class QX_Share final : public engine::Component {
    ORLO_COMPONENT(QX_Share)
public:
    static constexpr const char* kFileName = "screenshot.png";

    /// A share is under way.
    bool isProcessing = false;
    /// The app has the focus.
    bool isFocus = true;

    /// The button's handler; ignored while a share is under way.
    void ShareBtnPress();
    void OnApplicationFocus(bool hasFocus) override { isFocus = hasFocus; }

private:
    engine::Sequence ShareScreenshot();
};

}  // namespace game
