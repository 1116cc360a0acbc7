#pragma once
// A tween set up in a scene or template: what it moves, to where, how, and whether it plays by
// itself. Code plays, pauses and restarts it (an attention pulse on a button, a panel's
// opening slide). The tween is kept when it ends, so Restart plays it again from the values
// the object had when it first started.
//
//   { "type": "TweenAnimation", "animationType": "Scale", "endValue": [1.2, 1.2, 1.2],
//     "duration": 0.4, "ease": "InOutSine", "loops": -1, "loopType": "Yoyo", "autoPlay": false }

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/tween/Tween.h"

namespace engine {

/// What a TweenAnimation moves on its object's transform.
enum class TweenKind { Scale, Move, LocalMove, LocalMoveX, LocalMoveY, LocalMoveZ, Rotate, LocalRotate };

template <>
struct EnumNames<TweenKind> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {
        {"Scale", 0},      {"Move", 1},       {"LocalMove", 2}, {"LocalMoveX", 3},
        {"LocalMoveY", 4}, {"LocalMoveZ", 5}, {"Rotate", 6},    {"LocalRotate", 7}};
};

class TweenAnimation final : public Component {
    ORLO_COMPONENT(TweenAnimation)
public:
    TweenKind animationType = TweenKind::Scale;
    Vec3 endValue{1.0f};          ///< Scale, position or Euler degrees; one-axis moves read their own axis.
    float duration = 1.0f;        ///< Seconds per loop. [Limit: >= 0]
    float delay = 0.0f;           ///< Seconds before it first moves. [Limit: >= 0]
    Ease ease = Ease::OutQuad;
    int loops = 1;                ///< Number of loops; -1 for ever. [Limit: >= -1]
    LoopType loopType = LoopType::Restart;
    bool relative = false;        ///< endValue is an offset from the start.
    bool isFrom = false;          ///< Runs from endValue to where the object was.
    bool unscaledTime = false;    ///< Real time: runs on while the game is paused.
    bool autoPlay = true;         ///< Plays when the object becomes active.

    static constexpr auto Fields = FieldList{
        Field{"animationType", &TweenAnimation::animationType},
        Field{"endValue", &TweenAnimation::endValue},
        Field{"duration", &TweenAnimation::duration, Min{0.0f}},
        Field{"delay", &TweenAnimation::delay, Min{0.0f}},
        Field{"ease", &TweenAnimation::ease},
        Field{"loops", &TweenAnimation::loops, Min{-1}},
        Field{"loopType", &TweenAnimation::loopType},
        Field{"relative", &TweenAnimation::relative},
        Field{"isFrom", &TweenAnimation::isFrom},
        Field{"unscaledTime", &TweenAnimation::unscaledTime},
        Field{"autoPlay", &TweenAnimation::autoPlay},
    };

    /// Plays (or resumes) the tween, making it if needed.
    void Play();
    /// Holds the tween where it is.
    void Pause();
    /// Plays the tween again from its start (delay included).
    void Restart();
    /// Puts the tween back to its start, paused.
    void Rewind();
    /// Jumps to the end.
    void Complete();
    /// Ends the tween where it is; Play or Restart makes a new one.
    void Kill();
    /// True while the tween moves (its delay counts).
    bool IsPlaying() const { return tween_.IsPlaying(); }
    /// The running tween's handle (inactive before the first play).
    Tween tween() const { return tween_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool Make();

    Tween tween_;
};

}  // namespace engine
