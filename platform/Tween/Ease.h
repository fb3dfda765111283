#pragma once
// Easing curves: each maps the progress of a tween, 0..1, to the share of the way from its start
// value to its end value. All start at 0 and end at 1, except Punch, which starts and ends at 0:
// it swings towards the end value and back, with shrinking swings, so the value returns to where
// it began. Back and Elastic overshoot the 0..1 range on purpose.

#include <string_view>

namespace Platform::Tween {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Punch,
};

// The curve at progress t; t is clamped to 0..1.
float Evaluate(Ease ease, float t);

// "InOutCubic" and so on, for logs.
std::string_view EaseName(Ease ease);

} // namespace Platform::Tween
