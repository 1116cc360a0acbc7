#pragma once
// Easing curves for tweens: each maps the share of a tween's time, 0 to 1, to the share of its
// way, 0 at the start and 1 at the end (the Back and Elastic curves overshoot in between).

#include "engine/core/Fields.h"

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

template <>
struct EnumNames<Ease> {
    static constexpr bool known = true;
    static constexpr std::pair<const char*, int> values[] = {
        {"Linear", 0},     {"InSine", 1},      {"OutSine", 2},      {"InOutSine", 3},   {"InQuad", 4},
        {"OutQuad", 5},    {"InOutQuad", 6},   {"InCubic", 7},      {"OutCubic", 8},    {"InOutCubic", 9},
        {"InExpo", 10},    {"OutExpo", 11},    {"InOutExpo", 12},   {"InBack", 13},     {"OutBack", 14},
        {"InOutBack", 15}, {"InElastic", 16},  {"OutElastic", 17},  {"InOutElastic", 18}, {"InBounce", 19},
        {"OutBounce", 20}, {"InOutBounce", 21}};
};

/// The curve's value at share `t` of the time (clamped to [0, 1]); 0 at t = 0, 1 at t = 1.
float EaseValue(Ease ease, float t);

}  // namespace engine
