/*
 * Turns each request into one call on the TweenManager that Find returns. Transform tweens pass
 * through Make, while the tweens through functions call the manager themselves. With no manager,
 * making a tween trips an assertion and, if execution goes on, yields an empty handle.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Assert.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Can still return null after the assertion, so callers test the result.
TweenManager* Manager() {
    TweenManager* m = TweenManager::Find();
    QX_ASSERT(m != nullptr, "no TweenManager: make one after the World (the app does at start-up)");
    return m;
}

Tween Make(Transform& target, TweenProperty property, const Vec3& to, float duration,
           RotateMode mode = RotateMode::Fast) {
    TweenManager* m = Manager();
    return m ? m->Add(target, property, to, duration, mode) : Tween{};
}

}  // namespace

Tween TweenScale(Transform& target, const Vec3& to, float duration) {
    return Make(target, TweenProperty::LocalScale, to, duration);
}
Tween TweenScale(Transform& target, float to, float duration) {
    return Make(target, TweenProperty::LocalScale, Vec3(to), duration);
}
Tween TweenMove(Transform& target, const Vec3& to, float duration) {
    return Make(target, TweenProperty::Position, to, duration);
}
Tween TweenLocalMove(Transform& target, const Vec3& to, float duration) {
    return Make(target, TweenProperty::LocalPosition, to, duration);
}
Tween TweenLocalMoveX(Transform& target, float to, float duration) {
    // The zeros do not move y or z: Startup replaces them with the current position's values.
    return Make(target, TweenProperty::LocalPositionX, Vec3(to, 0.0f, 0.0f), duration);
}
Tween TweenLocalMoveY(Transform& target, float to, float duration) {
    return Make(target, TweenProperty::LocalPositionY, Vec3(0.0f, to, 0.0f), duration);
}
Tween TweenLocalMoveZ(Transform& target, float to, float duration) {
    return Make(target, TweenProperty::LocalPositionZ, Vec3(0.0f, 0.0f, to), duration);
}
// Fast mode takes the shorter arc within the first loop, so going from 0 to 270 degrees about one
// axis turns 90 the other way; other modes follow the Euler angles through all 270.
Tween TweenRotate(Transform& target, const Vec3& toEuler, float duration, RotateMode mode) {
    return Make(target, TweenProperty::Rotation, toEuler, duration, mode);
}
Tween TweenLocalRotate(Transform& target, const Vec3& toEuler, float duration, RotateMode mode) {
    return Make(target, TweenProperty::LocalRotation, toEuler, duration, mode);
}

// target only ties the tween to an object's lifetime; the value itself passes through the two
// functions.
Tween TweenFloat(const Object* target, std::function<float()> getter, std::function<void(float)> setter, float to,
                 float duration) {
    TweenManager* m = Manager();
    return m ? m->AddFloat(target, std::move(getter), std::move(setter), to, duration) : Tween{};
}

Tween TweenVector(const Object* target, std::function<Vec3()> getter, std::function<void(const Vec3&)> setter,
                  const Vec3& to, float duration) {
    TweenManager* m = Manager();
    return m ? m->AddVector(target, std::move(getter), std::move(setter), to, duration) : Tween{};
}

// Uses Find directly rather than Manager, so having no manager is no error here and simply returns
// 0.
int KillTweens(const Object& target, bool complete) {
    TweenManager* m = TweenManager::Find();
    return m ? m->KillTweensOf(target, complete) : 0;
}

}  // namespace engine
