/*
 * Runs one share as a timed sequence: the button starts it, the picture is captured at the end of
 * a frame, and the busy flag drops only after the focus wait.
 */
#include "game/common/QX_Share.h"

#include "engine/core/ComponentType.h"
#include "engine/platform/Stores.h"
#include "sdk/social/ShareClient.h"

namespace game {

ORLO_DEFINE_COMPONENT(QX_Share)

void QX_Share::ShareBtnPress() {
    if (isProcessing) return;
    StartSequence("ShareScreenshot", ShareScreenshot());
}

engine::Sequence QX_Share::ShareScreenshot() {
    isProcessing = true;
    co_await engine::EndOfFrame();
    const auto file = engine::platform::Stores::Folder() / kFileName;
    const bool captured = OrloSDK::ShareClient::CaptureScreen(file);
    co_await engine::WaitRealtime(0.3f);
    OrloSDK::ShareClient::Current().Share("Share your new score", "Can you beat my score?", captured ? file : std::filesystem::path());
    // Straight after Share the focus flag may still be true, which would end the next wait at
    // once.
    co_await engine::WaitRealtime(1.0f);
    co_await engine::WaitUntil([this] { return isFocus; });
    isProcessing = false;
}

}  // namespace game
