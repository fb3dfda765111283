#pragma once
// Tweens of interface elements. Each is tagged with the component it animates (so
// Runner::KillAll(&component) stops it) and linked to it: once the component is destroyed the tween
// is killed at its next step, before it writes anything.
//   AnchorPosTo      a RectTransform's anchored position
//   SizeDeltaTo      a RectTransform's size delta
//   FadeGraphic      a graphic's colour alpha (images and texts)
//   FadeCanvasGroup  a canvas group's alpha
//   RotateAxisTo     the local rotation about one axis, in degrees (the other two angles kept)

#include "platform/Core/Vector.h"
#include "platform/Tween/Runner.h"

namespace Platform::Engine {
class Transform;
}

namespace Platform::Engine::UI {

class RectTransform;
class Graphic;
class CanvasGroup;

enum class Axis { X, Y, Z };

Tween::TweenHandle AnchorPosTo(Tween::Runner& runner, RectTransform& rect, Core::Vector2 end,
                               double duration);
Tween::TweenHandle SizeDeltaTo(Tween::Runner& runner, RectTransform& rect, Core::Vector2 end,
                               double duration);
Tween::TweenHandle FadeGraphic(Tween::Runner& runner, Graphic& graphic, float alpha, double duration);
Tween::TweenHandle FadeCanvasGroup(Tween::Runner& runner, CanvasGroup& group, float alpha, double duration);
Tween::TweenHandle RotateAxisTo(Tween::Runner& runner, Transform& transform, Axis axis, float degrees,
                                double duration);

} // namespace Platform::Engine::UI
