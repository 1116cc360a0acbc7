#pragma once
// Small utilities of the services SDK.

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"

#include <functional>

namespace OrloSDK {

class MyTools {
public:
    /// A sequence for the caller to start on one of its components: waits `delaySeconds` of
    /// game time, then runs `action` once.
    static engine::Sequence DelayToDo(std::function<void()> action, float delaySeconds);
    /// Opens the configured public address with a plain GET and closes it as soon as the
    /// response starts: true when it opened, false on any failure. Blocks the calling thread
    /// for at most the configured probe time.
    static bool CheckForInternetConnection();
    /// Cuts toward zero to two decimals: 1.239 gives 1.23, -1.239 gives -1.23.
    static float Round(float f);
    /// A reward burst: `count` copies of `fromObj` under `objParents` jump to a random offset
    /// (up to `range` each way) over 0.2 s, then after 0.3 s fly to `toPos` over 0.5 s, where
    /// `endSound` plays (when given) and the copy goes.
    static void BombIcon(engine::Transform& objParents, const engine::GameObject& fromObj, const engine::Transform& toPos,
                         int count, int range, const engine::AudioClipPtr& endSound);
    /// A pop: scales `shakeObj` to 1.5 over 0.2 s and back to 1 over 0.3 s, then runs `action`.
    static void ShakeObjDoAction(engine::Transform& shakeObj, std::function<void()> action);
};

}  // namespace OrloSDK
