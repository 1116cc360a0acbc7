/*
 * Turns failed store writes into an on-screen tip, limited by real time.
 */
#include "game/state/SaveFailureNotice.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "sdk/root/Orlo.h"
#include "sdk/tips/MyTips.h"

namespace game {

bool SaveFailureNotice::Due(double now) {
    // After a notice at 10 s, 39 s is refused and 40 s passes.
    if (shown_ && now - lastShown_ < kIntervalSeconds) return false;
    shown_ = true;
    lastShown_ = now;
    return true;
}

void SaveFailureNotice::OnWriteFailed(const std::filesystem::path& file) {
    OrloSDK::Orlo* root = OrloSDK::Orlo::Instance();
    OrloSDK::MyTips* tips = root != nullptr ? root->myTips() : nullptr;
    // Due comes last because it starts the interval, which must not happen when no tip can appear.
    if (tips == nullptr || !Due(engine::Time::realtimeSinceStartup())) return;
    engine::log::Info("told the player that {} could not be saved", file.filename().string());
    tips->ShowCouldNotSaveTips();
}

}  // namespace game
