/*
 * Computes the easing curves from closed formulas and gives each its name. Evaluate clamps the
 * progress and then picks a formula by Ease; the power and bounce curves share small helpers, the
 * others are written out in their case. No state is kept, so a result depends on the arguments
 * alone. A new Ease value needs a case in both switches, or it moves linearly and is named "?".
 */
#include "platform/Tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform::Tween {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float BackOvershoot = 1.70158f;
constexpr float BackOvershootInOut = BackOvershoot * 1.525f;
// Used as a factor on the sine's argument, not as a length of time. With 10 * t inside the sine,
// one full swing takes 0.3 of the progress; the in-out factor with 20 * t makes it 0.225.
constexpr float ElasticPeriod = 2 * Pi / 3;
constexpr float ElasticPeriodInOut = 2 * Pi / 4.5f;
// Punch: five half-swings that shrink linearly to nothing.
constexpr float PunchHalfSwings = 5;

// Four parabolas of the same steepness. Since n is d squared, neighbouring pieces meet at exactly
// 1, and each later piece has a higher low point: 0, 0.75, 0.9375, 0.984375.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        // Moves t so that the low point of this arc lies at 0. For t = 0.5 it becomes about
        // -0.04545, and the result is 0.015625 + 0.75 = 0.765625.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float PowerIn(float t, int power) {
    return std::pow(t, static_cast<float>(power));
}
// PowerIn turned about the middle: 1 - PowerIn(1 - t).
float PowerOut(float t, int power) {
    return 1 - std::pow(1 - t, static_cast<float>(power));
}
// The factor 2^(power - 1) makes the first half reach 0.5 at the middle, where the second half
// takes over. For a cubic, 4 * 0.5^3 = 0.5.
float PowerInOut(float t, int power) {
    if (t < 0.5f)
        return std::pow(2.0f, static_cast<float>(power - 1)) * std::pow(t, static_cast<float>(power));
    return 1 - std::pow(-2 * t + 2, static_cast<float>(power)) / 2;
}

} // namespace

float Evaluate(Ease ease, float t) {
    // The cases below rely on this: the square roots of the Circ curves stay real, and progress
    // outside the range becomes exactly 0 or 1, which the equality tests then catch.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * Pi / 2);
    case Ease::OutSine:
        return std::sin(t * Pi / 2);
    case Ease::InOutSine:
        return -(std::cos(Pi * t) - 1) / 2;
    case Ease::InQuad:
        return PowerIn(t, 2);
    case Ease::OutQuad:
        return PowerOut(t, 2);
    case Ease::InOutQuad:
        return PowerInOut(t, 2);
    case Ease::InCubic:
        return PowerIn(t, 3);
    case Ease::OutCubic:
        return PowerOut(t, 3);
    case Ease::InOutCubic:
        return PowerInOut(t, 3);
    case Ease::InQuart:
        return PowerIn(t, 4);
    case Ease::OutQuart:
        return PowerOut(t, 4);
    case Ease::InOutQuart:
        return PowerInOut(t, 4);
    case Ease::InExpo:
        // The power alone would give 2^-10, about 0.001, at t = 0, so the tween would start with a
        // small jump. The other Expo cases pin their ends for the same reason.
        return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
        return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
        if (t == 0 || t == 1)
            return t;
        return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
        return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
        return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
        return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                        : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack:
        // The two terms differ by 1 at t = 1, which fixes the end, while the squared term wins
        // early on and pulls the curve below 0. At t = 0.5 it is about -0.0877.
        return (BackOvershoot + 1) * t * t * t - BackOvershoot * t * t;
    case Ease::OutBack: {
        // u runs from -1 to 0, which makes this 1 - InBack(1 - t).
        float u = t - 1;
        return 1 + (BackOvershoot + 1) * u * u * u + BackOvershoot * u * u;
    }
    case Ease::InOutBack: {
        constexpr float c = BackOvershootInOut;
        if (t < 0.5f)
            return (4 * t * t * ((c + 1) * 2 * t - c)) / 2;
        float u = 2 * t - 2;
        return (u * u * ((c + 1) * u + c) + 2) / 2;
    }
    case Ease::InElastic:
        // The formula alone misses 0 by about 0.0005 at the start, so both ends are returned
        // exactly.
        if (t == 0 || t == 1)
            return t;
        return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * ElasticPeriod);
    case Ease::OutElastic:
        if (t == 0 || t == 1)
            return t;
        return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * ElasticPeriod) + 1;
    case Ease::InOutElastic:
        if (t == 0 || t == 1)
            return t;
        if (t < 0.5f)
            return -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * ElasticPeriodInOut)) / 2;
        // At t = 0.5 the sine's argument is a quarter turn below zero in both halves, so the sine
        // is -1 and both halves give 0.5.
        return std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * ElasticPeriodInOut) / 2 + 1;
    case Ease::InBounce:
        return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        // Each half is a whole bounce at double speed and half height. At t = 0.25 this is (1 -
        // 0.765625) / 2, about 0.1172.
        return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::Punch:
        if (t == 1)
            return 0;
        // The sine crosses zero at each 0.2 of progress, and 1 - t shrinks the swings: 0.9 at t =
        // 0.1, then -0.7 at t = 0.3.
        return std::sin(t * PunchHalfSwings * Pi) * (1 - t);
    }
    // Reached only by a value that is not an enumerator.
    return t;
}

// The views point at string literals, so they stay valid for the whole run.
std::string_view EaseName(Ease ease) {
    switch (ease) {
    case Ease::Linear:
        return "Linear";
    case Ease::InSine:
        return "InSine";
    case Ease::OutSine:
        return "OutSine";
    case Ease::InOutSine:
        return "InOutSine";
    case Ease::InQuad:
        return "InQuad";
    case Ease::OutQuad:
        return "OutQuad";
    case Ease::InOutQuad:
        return "InOutQuad";
    case Ease::InCubic:
        return "InCubic";
    case Ease::OutCubic:
        return "OutCubic";
    case Ease::InOutCubic:
        return "InOutCubic";
    case Ease::InQuart:
        return "InQuart";
    case Ease::OutQuart:
        return "OutQuart";
    case Ease::InOutQuart:
        return "InOutQuart";
    case Ease::InExpo:
        return "InExpo";
    case Ease::OutExpo:
        return "OutExpo";
    case Ease::InOutExpo:
        return "InOutExpo";
    case Ease::InCirc:
        return "InCirc";
    case Ease::OutCirc:
        return "OutCirc";
    case Ease::InOutCirc:
        return "InOutCirc";
    case Ease::InBack:
        return "InBack";
    case Ease::OutBack:
        return "OutBack";
    case Ease::InOutBack:
        return "InOutBack";
    case Ease::InElastic:
        return "InElastic";
    case Ease::OutElastic:
        return "OutElastic";
    case Ease::InOutElastic:
        return "InOutElastic";
    case Ease::InBounce:
        return "InBounce";
    case Ease::OutBounce:
        return "OutBounce";
    case Ease::InOutBounce:
        return "InOutBounce";
    case Ease::Punch:
        return "Punch";
    }
    return "?";
}

} // namespace Platform::Tween
