/*
 * Static helpers for delayed actions, a connectivity probe, cutting decimals and two tween
 * effects. The effects chain their stages through OnComplete and hold references that turn null
 * when an object is destroyed, so a later stage checks before touching it. Both ask for a
 * TweenManager first and take a short path when there is none.
 */
#include "sdk/common/MyTools.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "sdk/audio/MySound.h"
#include "engine/platform/WebRequest.h"
#include "sdk/root/BuildConfig.h"

#include <atomic>
#include <cmath>
#include <exception>

namespace OrloSDK {

// The action is taken by value because the coroutine keeps its parameters across the wait; the
// caller's own copy may be gone by then.
engine::Sequence MyTools::DelayToDo(std::function<void()> action, float delaySeconds) {
    co_await engine::Wait(delaySeconds);
    if (action) action();
}

bool MyTools::CheckForInternetConnection() {
    const BuildConfig& config = BuildConfig::Current();
    if (config.probeAddress.empty()) {
        static std::atomic<bool> warned{false};
        // The exchange returns the previous value, so only the first call logs, even when several
        // threads arrive together.
        if (!warned.exchange(true)) engine::log::Warn("no connectivity probe address is configured; reading as offline");
        return false;
    }
    try {
        return engine::WebRequest::ProbeBlocking(config.probeAddress, config.probeTimeout);
    } catch (const std::exception& e) {
        engine::log::Warn("connectivity probe failed: {}", e.what());
        return false;
    }
}

float MyTools::Round(float f) {
    // A float such as 0.29f is stored a hair below 0.29; cutting it bare would show 0.28. The
    // tolerance (far below a hundredth) keeps the cut where the number was meant to be.
    const double whole = std::trunc(static_cast<double>(f));
    const double frac = (static_cast<double>(f) - whole) * 100.0;
    // For 0.29f the fraction is about 28.9999992; adding 0.0001 passes 29 and the cut gives 29.
    // The tolerance takes the fraction's sign, so -0.29f reaches -29 in the same way.
    const double hundredths = std::trunc(frac + std::copysign(1e-4, frac));
    return static_cast<float>(whole + hundredths / 100.0);
}

void MyTools::BombIcon(engine::Transform& objParents, const engine::GameObject& fromObj, const engine::Transform& toPos,
                       int count, int range, const engine::AudioClipPtr& endSound) {
    for (int i = 0; i < count; ++i) {
        engine::GameObject* copy = engine::Instantiate(fromObj, nullptr, nullptr, nullptr, nullptr);
        if (!copy) return;
        copy->transform().SetParent(&objParents, true);
        copy->transform().SetPosition(fromObj.transform().position());
        copy->SetActive(true);
        const engine::Vec3 offset(float(engine::Random::Range(-range, range)), float(engine::Random::Range(-range, range)), 0.0f);
        const engine::Ref<engine::GameObject> ref(copy);
        // The destination is read once per copy, now. The callbacks hold the point and not the
        // transform, so toPos may move or disappear during the flight.
        const engine::Vec3 target = toPos.position();
        // Without tweens no completion callback would ever remove the copy, so it is destroyed
        // right away.
        if (!engine::TweenManager::Find()) {
            engine::Destroy(copy);
            continue;
        }
        engine::TweenMove(copy->transform(), copy->transform().position() + offset, 0.2f).OnComplete([ref, target, endSound] {
            engine::GameObject* o = ref.Get();
            if (!o) return;
            engine::TweenMove(o->transform(), target, 0.5f).SetDelay(0.3f).OnComplete([ref, endSound] {
                // Runs once for each copy that arrives, so a burst of 5 plays the sound 5 times,
                // about 1.0 s after the start (0.2 + 0.3 + 0.5).
                if (endSound) MySound::Play2DSound(endSound);
                if (engine::GameObject* done = ref.Get()) engine::Destroy(done);
            });
        });
    }
}

void MyTools::ShakeObjDoAction(engine::Transform& shakeObj, std::function<void()> action) {
    if (!engine::TweenManager::Find()) {
        // With no tween to wait for, the action runs at once so that the caller's flow still
        // continues.
        if (action) action();
        return;
    }
    engine::Transform* t = &shakeObj;
    const engine::Ref<engine::Transform> ref(t);
    engine::TweenScale(shakeObj, 1.5f, 0.2f).OnComplete([ref, action] {
        engine::Transform* back = ref.Get();
        // If the object is gone after the growing half, the chain ends here and the action does
        // not run.
        if (!back) return;
        // The scale returns to 1, not to the value it had before, so this suits objects that rest
        // at scale 1.
        engine::TweenScale(*back, 1.0f, 0.3f).OnComplete([action] {
            if (action) action();
        });
    });
}

}  // namespace OrloSDK
