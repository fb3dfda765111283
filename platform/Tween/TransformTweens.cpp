/*
 * Builds tweens for a transform's position, scale and Euler angles out of the runner's general
 * Vector3 tween. Each public function supplies only a pair of accessors for its property;
 * TransformTween adds the reading, writing, target and link that they share. The tween is already
 * registered with the runner when the handle comes back, and the caller can go on to set ease,
 * loops or delay on it.
 */
#include "platform/Tween/TransformTweens.h"

#include "platform/Engine/GameObject.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Transform.h"

namespace Platform::Tween {
namespace {

using Core::Vector3;
using Engine::GameObject;
using Engine::Ref;
using Engine::Transform;

// A tween of one Vector3 property of the transform, read and written through its GameObject so a
// destroyed object is never touched.
TweenHandle TransformTween(Runner& runner, Transform& transform, Vector3 end, double duration,
                           Vector3 (*get)(const Transform&), void (*set)(Transform&, Vector3)) {
    GameObject& object = transform.GetGameObject();
    // The closures below keep this Ref instead of the Transform reference, as a tween may outlive
    // the object. They ask for the transform anew at each use.
    Ref<GameObject> ref(object);
    return runner
        .To<Vector3>([ref, get] { return get(ref->GetTransform()); },
                     [ref, set](Vector3 v) {
                         // An empty Ref means the object is gone, and the write is skipped.
                         if (auto* o = ref.Get())
                             set(o->GetTransform(), v);
                     },
                     end, duration)
        .SetTarget(&object)
        .SetLink([ref] { return static_cast<bool>(ref); });
}

} // namespace

TweenHandle MoveTo(Runner& runner, Transform& transform, Vector3 end, double duration) {
    // The lambdas capture nothing, which is what lets them convert to the plain function pointers
    // that TransformTween takes.
    return TransformTween(
        runner, transform, end, duration, [](const Transform& t) { return t.Position(); },
        [](Transform& t, Vector3 v) { t.SetPosition(v); });
}

TweenHandle LocalMoveTo(Runner& runner, Transform& transform, Vector3 end, double duration) {
    return TransformTween(
        runner, transform, end, duration, [](const Transform& t) { return t.LocalPosition(); },
        [](Transform& t, Vector3 v) { t.SetLocalPosition(v); });
}

TweenHandle ScaleTo(Runner& runner, Transform& transform, Vector3 end, double duration) {
    return TransformTween(
        runner, transform, end, duration, [](const Transform& t) { return t.LocalScale(); },
        [](Transform& t, Vector3 v) { t.SetLocalScale(v); });
}

TweenHandle ScaleTo(Runner& runner, Transform& transform, float end, double duration) {
    // One number stands for all three axes, so an end of 2 means (2, 2, 2) even if the start scale
    // is uneven.
    return ScaleTo(runner, transform, Vector3{end, end, end}, duration);
}

TweenHandle RotateTo(Runner& runner, Transform& transform, Vector3 eulerDegrees, double duration) {
    return TransformTween(
        runner, transform, eulerDegrees, duration, [](const Transform& t) { return t.EulerAngles(); },
        [](Transform& t, Vector3 v) { t.SetEulerAngles(v); });
}

TweenHandle LocalRotateTo(Runner& runner, Transform& transform, Vector3 eulerDegrees, double duration) {
    return TransformTween(
        runner, transform, eulerDegrees, duration, [](const Transform& t) { return t.LocalEulerAngles(); },
        [](Transform& t, Vector3 v) { t.SetLocalEulerAngles(v); });
}

} // namespace Platform::Tween
