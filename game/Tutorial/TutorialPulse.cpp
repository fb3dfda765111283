/*
 * Scales a panel up and back with one tween: two Yoyo loops, so a scale of 1 reaches 1.1 and
 * returns to 1.
 */
#include "game/Tutorial/TutorialPulse.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Tween/TransformTweens.h"

void PulseOnce(Platform::Engine::GameObject& panel) {
    Platform::Engine::Transform& t = panel.GetTransform();
    Platform::Tween::ScaleTo(panel.App().Tweens(), t, t.LocalScale() * 1.1f, 0.1)
        .SetEase(Platform::Tween::Ease::OutSine)
        .SetLoops(2, Platform::Tween::LoopType::Yoyo);
}
