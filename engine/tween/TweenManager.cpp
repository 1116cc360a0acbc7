/*
 * Keeps tweens in a pool of records and moves the playing ones once per frame. A Tween handle
 * names a manager serial, a slot and a generation, and Resolve gives the record only while all
 * three match. Startup fixes the endpoints at the first move rather than at creation; after that
 * ApplyAt or ApplyEnd turns time into a progress value and Apply writes it to the target. Finish
 * completes a tween and Release retires its slot. While updating_ is set, active_ may grow but
 * loses no entry until the sweep at the end of Update.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine {

namespace {

// A callback or accessor that throws ends its tween, never the frame.
template <typename Fn>
bool Guarded(Fn&& fn, const char* what) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        log::Error("tween {} threw: {}; tween ended", what, e.what());
    } catch (...) {
        log::Error("tween {} threw; tween ended", what);
    }
    return false;
}

float SafeDuration(float duration) {
    // Infinity would pass the comparison alone, so isfinite is needed too. Both -1 and NaN become
    // 0.
    if (std::isfinite(duration) && duration >= 0.0f) return duration;
    log::Warn("tween duration {} is not a number of seconds >= 0; using 0", duration);
    return 0.0f;
}

}  // namespace

// Serials start at 1 and go up with each manager, so a handle kept from a destroyed manager does
// not resolve in a later one.
TweenManager::TweenManager(World& world, size_t capacity) : world_(&world), serial_(++nextSerial_) {
    active_.reserve(capacity);
    free_.reserve(capacity);
    hook_ = world.AddHook(FramePhase::Tweens, [this] { Update(); }, "tweens");
}

TweenManager::TweenManager() : TweenManager(World::Current()) {}

TweenManager::~TweenManager() {
    // The hook's lambda holds this, so it must not outlive the manager.
    world_->RemoveHook(hook_);
}

// Null means the handle is stale: it belongs to another manager, or its slot was released and
// perhaps reused. A handle of generation 1 fails once the slot has moved on to generation 2.
TweenManager::Record* TweenManager::Resolve(const Tween& h) {
    if (h.manager_ != serial_ || h.index_ >= records_.size()) return nullptr;
    Record& r = records_[h.index_];
    return r.inUse && r.generation == h.generation_ ? &r : nullptr;
}

const TweenManager::Record* TweenManager::Resolve(const Tween& h) const {
    return const_cast<TweenManager*>(this)->Resolve(h);
}

Tween TweenManager::Acquire(Record*& out, float duration) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        records_.emplace_back();
        index = static_cast<uint32_t>(records_.size() - 1);
    }
    Record& r = records_[index];
    // The generation must survive the reset. Back at its default of 1, a reused slot would match
    // handles to the first tween it ever held.
    const uint32_t generation = r.generation;
    r = Record{};
    r.generation = generation;
    r.inUse = true;
    r.duration = SafeDuration(duration);
    // Made during frame N (or between N and N+1): first moves in frame N+1.
    r.firstFrame = Time::frameCount() + 1;
    // This may reallocate active_ in the middle of a pass, which Update tolerates because it walks
    // by index and not by iterator.
    active_.push_back(index);
    out = &r;
    return Tween(serial_, index, generation);
}

void TweenManager::Release(Record& r, uint32_t index) {
    if (!r.inUse) return;
    r.inUse = false;
    // From here on every handle to this tween fails in Resolve, even though the slot may still
    // stand in active_.
    ++r.generation;
    // Clearing the functions drops what they captured now instead of at the slot's next use.
    r.getFloat = nullptr;
    r.setFloat = nullptr;
    r.getVector = nullptr;
    r.setVector = nullptr;
    r.onComplete = nullptr;
    // If the slot were freed during a pass, a callback's new tween could take it and the index
    // would stand in active_ twice.
    if (!updating_) {
        // Outside an update the slot can go back at once; during one, Update sweeps it.
        if (auto it = std::find(active_.begin(), active_.end(), index); it != active_.end()) active_.erase(it);
        free_.push_back(index);
    }
}

// Reads nothing from the target yet, so settings chained onto the returned handle still count when
// Startup works out the endpoints.
Tween TweenManager::Add(Transform& target, TweenProperty property, const Vec3& end, float duration, RotateMode mode) {
    QX_ASSERT(property != TweenProperty::Float && property != TweenProperty::Vector,
              "use AddFloat/AddVector for tweens through functions");
    Record* r = nullptr;
    Tween t = Acquire(r, duration);
    r->property = property;
    r->rotateMode = mode;
    r->end = end;
    r->target = target.GetHandle();
    r->hasTarget = true;
    return t;
}

Tween TweenManager::AddFloat(const Object* target, std::function<float()> getter, std::function<void(float)> setter,
                             float end, float duration) {
    if (!QX_ASSERT(getter && setter, "a float tween needs a getter and a setter")) return {};
    Record* r = nullptr;
    Tween t = Acquire(r, duration);
    r->property = TweenProperty::Float;
    // A float travels in the x of a Vec3, so Startup and Apply can use the same arithmetic for all
    // properties.
    r->end = Vec3(end, 0.0f, 0.0f);
    r->getFloat = std::move(getter);
    r->setFloat = std::move(setter);
    // Without a target, TargetAlive stays true and no object's destruction ends the tween.
    r->hasTarget = target != nullptr;
    if (target) r->target = target->GetHandle();
    return t;
}

Tween TweenManager::AddVector(const Object* target, std::function<Vec3()> getter,
                              std::function<void(const Vec3&)> setter, const Vec3& end, float duration) {
    if (!QX_ASSERT(getter && setter, "a vector tween needs a getter and a setter")) return {};
    Record* r = nullptr;
    Tween t = Acquire(r, duration);
    r->property = TweenProperty::Vector;
    r->end = end;
    r->getVector = std::move(getter);
    r->setVector = std::move(setter);
    r->hasTarget = target != nullptr;
    if (target) r->target = target->GetHandle();
    return t;
}

bool TweenManager::TargetAlive(const Record& r) const { return !r.hasTarget || Registry().Get(r.target) != nullptr; }

Vec3 TweenManager::ReadValue(const Record& r) const {
    if (r.property == TweenProperty::Float) return Vec3(r.getFloat(), 0.0f, 0.0f);
    if (r.property == TweenProperty::Vector) return r.getVector();
    // The lookup is not checked here, so callers must have passed TargetAlive first, as Update and
    // Finish do.
    const auto* t = static_cast<const Transform*>(Registry().Get(r.target));
    switch (r.property) {
        case TweenProperty::LocalScale: return t->localScale();
        case TweenProperty::Position: return t->position();
        case TweenProperty::Rotation: return t->eulerAngles();
        case TweenProperty::LocalRotation: return t->localEulerAngles();
        // Serves the one-axis moves as well: they get the whole position, and Startup picks out
        // their axis.
        default: return t->localPosition();
    }
}

// Takes the current value after any delay has run out, or when Finish completes a tween that never
// moved. With a current value of 2 and a relative end of 3 the tween runs from 2 to 5; with isFrom
// it runs from 5 to 2.
void TweenManager::Startup(Record& r) {
    r.started = true;
    const Vec3 current = ReadValue(r);
    Vec3 end = r.relative ? current + r.end : r.end;
    const int axis = r.property == TweenProperty::LocalPositionX   ? 0
                     : r.property == TweenProperty::LocalPositionY ? 1
                     : r.property == TweenProperty::LocalPositionZ ? 2
                                                                   : -1;
    if (axis >= 0) {
        const float v = r.relative ? current[axis] + r.end[axis] : r.end[axis];
        // The other two axes get equal endpoints. From (1, 2, 3), an X move to 5 ends at (5, 2,
        // 3).
        end = current;
        end[axis] = v;
    }
    r.from = r.isFrom ? end : current;
    r.to = r.isFrom ? current : end;
    if (r.property == TweenProperty::Rotation || r.property == TweenProperty::LocalRotation) {
        r.fromRotation = Euler(r.from);
        r.toRotation = Euler(r.to);
        // q and -q are the same rotation; the sign that makes the dot product non-negative puts
        // both ends on the shorter arc.
        if (glm::dot(r.fromRotation, r.toRotation) < 0.0f) r.toRotation = -r.toRotation;
    }
    if (r.isFrom) Apply(r, 0.0f, 0.0f);
}

// loopOffset adds whole loops already travelled. From 0 to 10, an eased value of 0.25 with offset
// 2 writes 22.5.
void TweenManager::Apply(Record& r, float eased, float loopOffset) {
    const float s = eased + loopOffset;
    const Vec3 v = r.from + (r.to - r.from) * s;
    if (r.property == TweenProperty::Float) {
        r.setFloat(v.x);
        return;
    }
    if (r.property == TweenProperty::Vector) {
        r.setVector(v);
        return;
    }
    auto* t = static_cast<Transform*>(Registry().Get(r.target));
    switch (r.property) {
        case TweenProperty::LocalScale: t->SetLocalScale(v); break;
        case TweenProperty::Position: t->SetPosition(v); break;
        case TweenProperty::LocalPosition: t->SetLocalPosition(v); break;
        case TweenProperty::LocalPositionX:
        case TweenProperty::LocalPositionY:
        case TweenProperty::LocalPositionZ: {
            // Relies on LocalPositionX, Y and Z being neighbours in that order in TweenProperty.
            const int axis = static_cast<int>(r.property) - static_cast<int>(TweenProperty::LocalPositionX);
            // The position is read afresh on each write so that changes made to the other two axes
            // meanwhile are kept.
            Vec3 p = t->localPosition();
            p[axis] = v[axis];
            t->SetLocalPosition(p);
            break;
        }
        case TweenProperty::Rotation:
        case TweenProperty::LocalRotation: {
            // The short way is a slerp; full turns and incremental loops follow the Euler angles.
            const Quat q = r.rotateMode == RotateMode::Fast && loopOffset == 0.0f
                               ? glm::slerp(r.fromRotation, r.toRotation, eased)
                               : Euler(v);
            if (r.property == TweenProperty::Rotation) {
                t->SetRotation(q);
            } else {
                t->SetLocalRotation(q);
            }
            break;
        }
        default: break;
    }
}

void TweenManager::ApplyAt(Record& r, double elapsed) {
    // Avoids dividing by zero below. An endless tween of zero length therefore writes its end
    // value on each step.
    if (!(r.duration > 0.0f)) {
        ApplyEnd(r);
        return;
    }
    // With duration 2 and elapsed 3.5, loop is 1 and t is 0.75. Yoyo runs odd loops backwards and
    // turns t into 0.25; Incremental keeps 0.75 and adds an offset of 1.
    const double loop = std::floor(elapsed / r.duration);
    float t = static_cast<float>(elapsed / r.duration - loop);
    float offset = 0.0f;
    if (r.loopType == LoopType::Yoyo && std::fmod(loop, 2.0) == 1.0) t = 1.0f - t;
    if (r.loopType == LoopType::Incremental) offset = static_cast<float>(loop);
    Apply(r, EaseValue(r.ease, t), offset);
}

// Needed apart from ApplyAt, which at exactly the total time would floor into the next loop and
// give t 0, the start of a loop that never runs.
void TweenManager::ApplyEnd(Record& r) {
    // Two Yoyo loops give last 1, which is odd, so the tween ends back at its start. An endless
    // tween gives last 0 and ends as its first loop does.
    const int last = r.loops > 0 ? r.loops - 1 : 0;
    float t = 1.0f;
    float offset = 0.0f;
    if (r.loopType == LoopType::Yoyo && last % 2 == 1) t = 0.0f;
    if (r.loopType == LoopType::Incremental) offset = static_cast<float>(last);
    Apply(r, EaseValue(r.ease, t), offset);
}

void TweenManager::Finish(uint32_t index) {
    Record& r = records_[index];
    if (!r.inUse) return;
    if (!TargetAlive(r)) {
        Release(r, index);
        return;
    }
    // A second Finish neither writes the value nor calls the callback again.
    if (r.complete) {
        if (r.autoKill) Release(r, index);
        return;
    }
    const bool moved = Guarded(
        [&] {
            if (!r.started) Startup(r);
            ApplyEnd(r);
        },
        "accessor");
    if (!moved) {
        Release(r, index);
        return;
    }
    r.complete = true;
    r.playing = false;
    const uint32_t generation = r.generation;
    // Moved to a local so that neither Release nor a new tween in this slot can destroy the
    // callback while it runs.
    std::function<void()> callback = std::move(r.onComplete);
    r.onComplete = nullptr;
    // Released before the callback runs, so inside it an auto-killed tween's handle is already
    // stale. The generation saved above then keeps the callback from being given to another tween
    // that took the slot.
    if (r.autoKill) Release(r, index);
    if (callback) Guarded(callback, "completion callback");
    // A kept tween keeps its callback for a restart (unless the callback replaced it).
    if (r.inUse && r.generation == generation && !r.onComplete) r.onComplete = std::move(callback);
}

// Leaves started set, so a replay uses the endpoints from the first Startup. Measured anew, a
// relative tween would drift further with each replay. A tween that has not started has no
// endpoints to write, so only its clock is reset.
void TweenManager::Rewind(Record& r) {
    if (r.started && TargetAlive(r)) Guarded([&] { Apply(r, 0.0f, 0.0f); }, "accessor");
    r.elapsed = 0.0;
    r.delayLeft = r.delay;
    r.complete = false;
}

void TweenManager::Update() {
    updating_ = true;
    const uint64_t frame = Time::frameCount();
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    // Tweens made by callbacks in this pass start next frame, so the pass stops at today's end.
    const size_t count = active_.size();
    for (size_t n = 0; n < count; ++n) {
        const uint32_t index = active_[n];
        Record& r = records_[index];
        if (!r.inUse || !r.playing || r.complete || frame < r.firstFrame) continue;
        if (!TargetAlive(r)) {
            Release(r, index);
            continue;
        }
        float dt = r.unscaled ? unscaled : scaled;
        // When scaled time stands still nothing is written, and even a zero-length tween waits.
        if (!(dt > 0.0f)) continue;
        if (r.delayLeft > 0.0f) {
            r.delayLeft -= dt;
            if (r.delayLeft > 0.0f) continue;
            // The part of the frame beyond the delay counts as movement: 0.1 left and a frame of
            // 0.3 move the tween by 0.2.
            dt = -r.delayLeft;
            r.delayLeft = 0.0f;
        }
        r.elapsed += dt;
        // Three loops of 0.5 finish at 1.5. With loops at -1 the first test fails, so time alone
        // does not finish the tween.
        if (r.loops > 0 && r.elapsed >= static_cast<double>(r.duration) * r.loops) {
            Finish(index);
            continue;
        }
        const bool ok = Guarded(
            [&] {
                if (!r.started) Startup(r);
                ApplyAt(r, r.elapsed);
            },
            "accessor");
        if (!ok) Release(r, index);
    }
    // Frees the slots released during the pass and keeps the rest in creation order. updating_ is
    // cleared only afterwards.
    std::erase_if(active_, [&](uint32_t index) {
        if (records_[index].inUse) return false;
        free_.push_back(index);
        return true;
    });
    updating_ = false;
}

int TweenManager::KillTweensOf(const Object& target, bool complete) {
    const Handle h = target.GetHandle();
    Handle alsoTransform;
    if (const auto* go = dynamic_cast<const GameObject*>(&target)) alsoTransform = go->transform().GetHandle();
    int killed = 0;
    // Completion callbacks may add tweens; those are not this call's business.
    const size_t count = active_.size();
    // Handles are collected before any kill, because Kill can change active_ and run callbacks
    // that change it too.
    std::vector<Tween> matched;
    for (size_t n = 0; n < count && n < active_.size(); ++n) {
        const uint32_t index = active_[n];
        const Record& r = records_[index];
        if (r.inUse && r.hasTarget && (r.target == h || (!alsoTransform.IsNull() && r.target == alsoTransform)))
            matched.push_back(Tween(serial_, index, r.generation));
    }
    for (Tween& t : matched) {
        // A callback from an earlier kill in this loop may have ended this one already; it is then
        // not counted.
        if (!Resolve(t)) continue;
        t.Kill(complete);
        ++killed;
    }
    return killed;
}

// Works from a snapshot as KillTweensOf does, so tweens added by completion callbacks survive.
int TweenManager::KillAll(bool complete) {
    std::vector<Tween> all;
    all.reserve(active_.size());
    for (uint32_t index : active_) {
        if (records_[index].inUse) all.push_back(Tween(serial_, index, records_[index].generation));
    }
    int killed = 0;
    for (Tween& t : all) {
        if (!Resolve(t)) continue;
        t.Kill(complete);
        ++killed;
    }
    return killed;
}

// During a pass active_ can still hold released slots, so its size alone would count too many.
size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(
        std::count_if(active_.begin(), active_.end(), [&](uint32_t i) { return records_[i].inUse; }));
}

}  // namespace engine
