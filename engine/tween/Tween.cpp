/*
 * Forwards each call on a handle to the record the tween manager keeps for it. Every method finds
 * the manager and resolves the handle afresh, so a missing manager or an ended tween turns the
 * call into a no-op or a false or zero answer. Setters return the handle even then, which keeps
 * chains working.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A negative, infinite or NaN delay is logged and becomes 0. Both fields are set, so the wait
// counts from its full length again.
Tween& Tween::SetDelay(float seconds) {
    if (TweenManager* m = TweenManager::Find()) {
        if (auto* r = m->Resolve(*this); r && !r->started) {
            if (!std::isfinite(seconds) || seconds < 0.0f) {
                log::Warn("tween delay {} is not a number of seconds >= 0; using 0", seconds);
                seconds = 0.0f;
            }
            r->delay = seconds;
            r->delayLeft = seconds;
        }
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenManager* m = TweenManager::Find()) {
        if (auto* r = m->Resolve(*this)) r->ease = ease;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenManager* m = TweenManager::Find()) {
        if (auto* r = m->Resolve(*this)) r->onComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenManager* m = TweenManager::Find()) {
        if (auto* r = m->Resolve(*this)) {
            // Any negative count means endless and is stored as -1, while 0 becomes a single run:
            // -5 gives -1, 0 gives 1, 3 gives 3.
            r->loops = loops < 0 ? -1 : std::max(loops, 1);
            r->loopType = type;
        }
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (TweenManager* m = TweenManager::Find()) {
        if (auto* r = m->Resolve(*this); r && !r->started) r->unscaled = unscaledTime;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenManager* m = TweenManager::Find()) {
        if (auto* r = m->Resolve(*this); r && !r->started) r->relative = relative;
    }
    return *this;
}

Tween& Tween::From() {
    if (TweenManager* m = TweenManager::Find()) {
        if (auto* r = m->Resolve(*this); r && !r->started) r->isFrom = true;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenManager* m = TweenManager::Find()) {
        if (auto* r = m->Resolve(*this)) r->autoKill = autoKill;
    }
    return *this;
}

void Tween::Kill(bool complete) {
    TweenManager* m = TweenManager::Find();
    if (!m) return;
    TweenManager::Record* r = m->Resolve(*this);
    if (!r) return;
    if (complete && !r->complete) {
        // Forces the tween to end with Finish even if SetAutoKill(false) was called. A tween
        // already complete skips this branch and is released without finishing a second time.
        r->autoKill = true;
        m->Finish(index_);
        return;
    }
    m->Release(*r, index_);
}

void Tween::Complete() {
    TweenManager* m = TweenManager::Find();
    if (!m) return;
    // Leaves the auto-kill setting alone, unlike Kill(true), and does nothing on a tween that is
    // already complete.
    if (TweenManager::Record* r = m->Resolve(*this); r && !r->complete) m->Finish(index_);
}

void Tween::Pause() {
    if (TweenManager* m = TweenManager::Find()) {
        if (auto* r = m->Resolve(*this)) r->playing = false;
    }
}

void Tween::Play() {
    if (TweenManager* m = TweenManager::Find()) {
        // A completed tween cannot be resumed this way; Restart rewinds it first.
        if (auto* r = m->Resolve(*this); r && !r->complete) r->playing = true;
    }
}

void Tween::Restart() {
    if (TweenManager* m = TweenManager::Find()) {
        if (auto* r = m->Resolve(*this)) {
            m->Rewind(*r);
            r->playing = true;
        }
    }
}

// Differs from Restart only in leaving the tween paused.
void Tween::Rewind() {
    if (TweenManager* m = TweenManager::Find()) {
        if (auto* r = m->Resolve(*this)) {
            m->Rewind(*r);
            r->playing = false;
        }
    }
}

bool Tween::IsActive() const {
    const TweenManager* m = TweenManager::Find();
    return m && m->Resolve(*this) != nullptr;
}

bool Tween::IsPlaying() const {
    const TweenManager* m = TweenManager::Find();
    const TweenManager::Record* r = m ? m->Resolve(*this) : nullptr;
    return r && r->playing && !r->complete;
}

bool Tween::IsComplete() const {
    const TweenManager* m = TweenManager::Find();
    const TweenManager::Record* r = m ? m->Resolve(*this) : nullptr;
    return r && r->complete;
}

// Zero can mean an inactive handle as well as a tween that has not moved; IsActive tells them
// apart.
float Tween::Elapsed() const {
    const TweenManager* m = TweenManager::Find();
    const TweenManager::Record* r = m ? m->Resolve(*this) : nullptr;
    return r ? static_cast<float>(r->elapsed) : 0.0f;
}

}  // namespace engine
