#pragma once
// A handle to one running tween. Handles are generational ids into the tween manager's pool:
// once the tween ends or is killed the handle reads as inactive and every call on it does
// nothing, so a handle can be kept as long as one likes. Settings are chained when a tween is
// made (Tweens.h):
//
//     engine::TweenScale(label.transform(), 2.0f, 0.5f)
//         .SetEase(engine::Ease::OutQuad)
//         .OnComplete([this] { ... });
//
// SetDelay, SetRelative, From and SetUpdate take effect only before the tween has started
// moving (in practice: when it is made).

#include "engine/core/Fields.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace engine {

/// How a tween with several loops repeats.
enum class LoopType {
    Restart,      ///< Each loop runs from the start again.
    Yoyo,         ///< Every other loop runs backwards.
    Incremental,  ///< Each loop continues from where the last one ended.
};

template <>
struct EnumNames<LoopType> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {{"Restart", 0}, {"Yoyo", 1}, {"Incremental", 2}};
};

/// How rotation tweens turn.
enum class RotateMode {
    Fast,           ///< The shortest way to the end rotation (never a full turn).
    FastBeyond360,  ///< Each Euler angle runs from its start to the given value, full turns included.
};

template <>
struct EnumNames<RotateMode> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {{"Fast", 0}, {"FastBeyond360", 1}};
};

class Tween {
public:
    /// A handle to no tween.
    Tween() = default;

    /// Waits `seconds` (in the tween's clock) before moving. [Limit: >= 0]
    Tween& SetDelay(float seconds);
    /// Chooses the easing curve (OutQuad unless set).
    Tween& SetEase(Ease ease);
    /// Called once when the tween reaches its end (not when it is killed without completing,
    /// nor when its target is destroyed). Replaces an earlier callback.
    Tween& OnComplete(std::function<void()> callback);
    /// Runs the tween `loops` times (-1: for ever, never completing).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Real time (true) instead of game time: runs on while the time scale is 0.
    Tween& SetUpdate(bool unscaledTime);
    /// Treats the end value as an offset from the start value.
    Tween& SetRelative(bool relative = true);
    /// Runs backwards: from the end value to the value the target has when the tween starts.
    Tween& From();
    /// With false, the finished tween stays (paused at its end) so that it can be restarted.
    Tween& SetAutoKill(bool autoKill);

    /// Ends the tween now; with `complete`, first jumps to the end and calls OnComplete.
    void Kill(bool complete = false);
    /// Jumps to the end and calls OnComplete (then ends, unless auto-kill is off).
    void Complete();
    /// Stops moving until Play.
    void Pause();
    /// Moves on after Pause.
    void Play();
    /// Back to the start (delay included) and playing.
    void Restart();
    /// Back to the start and paused.
    void Rewind();

    /// True while the tween exists (not yet ended or killed).
    bool IsActive() const;
    /// True while it exists, is not paused and has not reached its end (its delay counts).
    bool IsPlaying() const;
    /// True when it reached its end (only seen with auto-kill off).
    bool IsComplete() const;
    /// Seconds the tween has moved, loops included (its delay excluded).
    float Elapsed() const;

    explicit operator bool() const { return IsActive(); }
    friend bool operator==(const Tween&, const Tween&) = default;

private:
    friend class TweenManager;
    Tween(uint32_t manager, uint32_t index, uint32_t generation)
        : manager_(manager), index_(index), generation_(generation) {}

    uint32_t manager_ = 0;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
