/*
 * Builds a tween from the component's fields and steers it through the handle in tween_. Play goes
 * through Make, which creates the tween only when none is active, so later calls resume the same
 * one. Fields are read at that moment alone, and a changed field takes effect only after Kill and
 * a new Play.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine {

ORLO_DEFINE_COMPONENT(TweenAnimation)

namespace {
TweenProperty PropertyOf(TweenKind kind) {
    switch (kind) {
        case TweenKind::Scale: return TweenProperty::LocalScale;
        case TweenKind::Move: return TweenProperty::Position;
        case TweenKind::LocalMove: return TweenProperty::LocalPosition;
        case TweenKind::LocalMoveX: return TweenProperty::LocalPositionX;
        case TweenKind::LocalMoveY: return TweenProperty::LocalPositionY;
        case TweenKind::LocalMoveZ: return TweenProperty::LocalPositionZ;
        case TweenKind::Rotate: return TweenProperty::Rotation;
        case TweenKind::LocalRotate: return TweenProperty::LocalRotation;
    }
    // Reached only by a value outside the enum, since the switch covers each named kind.
    return TweenProperty::LocalScale;
}
}  // namespace

bool TweenAnimation::Make() {
    if (tween_.IsActive()) return true;
    TweenManager* manager = TweenManager::Find();
    if (!manager) {
        log::Warn("tween animation on '{}': no tween manager in this world; it does not play", gameObject().name());
        return false;
    }
    tween_ = manager->Add(transform(), PropertyOf(animationType), endValue, duration)
                 .SetDelay(delay)
                 .SetEase(ease)
                 .SetLoops(loops, loopType)
                 .SetRelative(relative)
                 .SetUpdate(unscaledTime)
                 .SetAutoKill(false);
    if (isFrom) tween_.From();
    return true;
}

void TweenAnimation::Play() {
    if (Make()) tween_.Play();
}

void TweenAnimation::Pause() { tween_.Pause(); }

void TweenAnimation::Restart() {
    if (!tween_.IsActive()) {
        Play();
        return;
    }
    tween_.Restart();
}

void TweenAnimation::Rewind() { tween_.Rewind(); }

void TweenAnimation::Complete() { tween_.Complete(); }

void TweenAnimation::Kill() {
    tween_.Kill();
    tween_ = Tween{};
}

void TweenAnimation::OnEnable() {
    if (autoPlay) Play();
}

// OnEnable resumes it only with autoPlay; otherwise it stays paused until code calls Play.
void TweenAnimation::OnDisable() { tween_.Pause(); }

// TweenManager::Update skips paused and finished tweens before it checks their target, so a kept
// tween would hold its record if it were not killed here.
void TweenAnimation::OnDestroy() { Kill(); }

}  // namespace engine
