#pragma once
// Making tweens. Each call starts a tween in the current world's TweenManager and returns its
// handle; chain the settings of Tween.h. Durations are seconds of game time unless the tween
// is set to real time. A negative duration counts as 0 (the tween ends in its first frame).

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

#include <functional>

namespace engine {

class Object;
class Transform;

/// Scales the transform (local scale) to `to`.
Tween TweenScale(Transform& target, const Vec3& to, float duration);
/// Scales the transform uniformly to `to` on every axis.
Tween TweenScale(Transform& target, float to, float duration);
/// Moves the transform to a world position.
Tween TweenMove(Transform& target, const Vec3& to, float duration);
/// Moves the transform to a position in its parent's space.
Tween TweenLocalMove(Transform& target, const Vec3& to, float duration);
/// Moves one local axis of the transform, leaving the other two to whoever else moves them.
Tween TweenLocalMoveX(Transform& target, float to, float duration);
Tween TweenLocalMoveY(Transform& target, float to, float duration);
Tween TweenLocalMoveZ(Transform& target, float to, float duration);
/// Turns the transform to a world rotation given as Euler degrees.
Tween TweenRotate(Transform& target, const Vec3& toEuler, float duration, RotateMode mode = RotateMode::Fast);
/// Turns the transform to a local rotation given as Euler degrees.
Tween TweenLocalRotate(Transform& target, const Vec3& toEuler, float duration, RotateMode mode = RotateMode::Fast);
/// Moves any float (a UI alpha, a fill amount) through a getter and a setter. The tween ends
/// silently when `target` (may be null) is destroyed; the functions must stay valid till then.
Tween TweenFloat(const Object* target, std::function<float()> getter, std::function<void(float)> setter,
                 float to, float duration);
/// As TweenFloat for a vector (a UI position, a colour's rgb).
Tween TweenVector(const Object* target, std::function<Vec3()> getter, std::function<void(const Vec3&)> setter,
                  const Vec3& to, float duration);

/// Kills every tween of `target` (for a GameObject, those of its transform too); with
/// `complete` they first jump to their end and call their callbacks. Returns how many.
int KillTweens(const Object& target, bool complete = false);

}  // namespace engine
