/*
 * Builds tweens for interface elements, where each function supplies just a getter, a setter and
 * an end value. Of() turns these into a tween that holds its component through a Ref, with the
 * component as kill target and the Ref as lifetime link. RotateAxisTo() builds its tween by hand,
 * because it follows the game object and changes one part of a vector.
 */
#include "platform/Engine/UI/UITweens.h"

#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"

namespace Platform::Engine::UI {

using Core::Vector2;
using Tween::TweenHandle;

namespace {

// A tween of one value of component `c`, read and written through a Ref so a destroyed component is
// never touched.
template <typename T, typename C, typename Get, typename Set>
TweenHandle Of(Tween::Runner& runner, C& c, T end, double duration, Get get, Set set) {
    // The callbacks run long after this call returns, so they capture this Ref by value and not
    // the reference `c`.
    Ref<C> ref(c);
    return runner
        .To<T>([ref, get] { return get(*ref); },
               [ref, set](T v) {
                   // Checked on each write, since the component may be destroyed between steps.
                   if (C* target = ref.Get())
                       set(*target, v);
               },
               end, duration)
        .SetTarget(&c)
        .SetLink([ref] { return static_cast<bool>(ref); });
}

} // namespace

TweenHandle AnchorPosTo(Tween::Runner& runner, RectTransform& rect, Vector2 end, double duration) {
    return Of<Vector2>(
        runner, rect, end, duration, [](RectTransform& r) { return r.AnchoredPosition(); },
        [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); });
}

TweenHandle SizeDeltaTo(Tween::Runner& runner, RectTransform& rect, Vector2 end, double duration) {
    return Of<Vector2>(
        runner, rect, end, duration, [](RectTransform& r) { return r.SizeDelta(); },
        [](RectTransform& r, Vector2 v) { r.SetSizeDelta(v); });
}

TweenHandle FadeGraphic(Tween::Runner& runner, Graphic& graphic, float alpha, double duration) {
    return Of<float>(
        runner, graphic, alpha, duration, [](Graphic& g) { return g.Alpha(); },
        [](Graphic& g, float a) { g.SetAlpha(a); });
}

TweenHandle FadeCanvasGroup(Tween::Runner& runner, CanvasGroup& group, float alpha, double duration) {
    return Of<float>(
        runner, group, alpha, duration, [](CanvasGroup& g) { return g.alpha; },
        [](CanvasGroup& g, float a) { g.alpha = a; });
}

TweenHandle RotateAxisTo(Tween::Runner& runner, Transform& transform, Axis axis, float degrees,
                         double duration) {
    // The game object, not the Transform, is the target and the link here, so Runner::KillAll
    // needs the object's address to stop this tween.
    GameObject& object = transform.GetGameObject();
    Ref<GameObject> ref(object);
    // The angle is treated as a plain number and not as the shortest turn: if the start reads 350,
    // a tween to 10 runs back through 180.
    auto pick = [axis](Core::Vector3 e) { return axis == Axis::X ? e.x : axis == Axis::Y ? e.y : e.z; };
    // The angle is tweened on its own from the angle at the start, so the other axes never wobble.
    return runner
        .To<float>([ref, pick] { return pick(ref->GetTransform().LocalEulerAngles()); },
                   [ref, axis](float a) {
                       if (GameObject* o = ref.Get()) {
                           // All three angles are read afresh at each step and just one is
                           // replaced. With (10, 20, 30) and axis Y the result is (10, a, 30), and
                           // changes made to X or Z during the tween are kept.
                           Core::Vector3 e = o->GetTransform().LocalEulerAngles();
                           (axis == Axis::X ? e.x : axis == Axis::Y ? e.y : e.z) = a;
                           o->GetTransform().SetLocalEulerAngles(e);
                       }
                   },
                   degrees, duration)
        .SetTarget(&object)
        .SetLink([ref] { return static_cast<bool>(ref); });
}

} // namespace Platform::Engine::UI
