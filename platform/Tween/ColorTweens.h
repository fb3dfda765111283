#pragma once
// Colour and alpha tweens over any colour type with float channels r, g, b, a.

#include "platform/Tween/Runner.h"

namespace Platform::Tween {

// Tweens the alpha of the colour behind getter/setter to `alpha`; the other channels are read
// afresh at every step, so a colour changed meanwhile keeps its new r, g, b.
template <RgbaColor C>
TweenHandle FadeAlpha(Runner& runner, std::function<C()> getter, std::function<void(C)> setter, float alpha,
                      double duration) {
    return runner.To<float>([getter] { return static_cast<float>(getter().a); },
                            [getter, setter](float a) {
                                C c = getter();
                                c.a = a;
                                setter(c);
                            },
                            alpha, duration);
}

// Tweens every channel of the colour behind getter/setter to `end`.
template <RgbaColor C>
TweenHandle ColorTo(Runner& runner, std::function<C()> getter, std::function<void(C)> setter, C end,
                    double duration) {
    return runner.To<C>(std::move(getter), std::move(setter), end, duration);
}

} // namespace Platform::Tween
