#pragma once
// Tweens of a Transform: world and local position, scale, and rotation as Euler angles in degrees.
//
// Each tween's target is the transform's GameObject (so Runner::KillAll(&gameObject) stops them)
// and it is linked to that object: once the object is destroyed the tween is killed at its next
// step, before it writes anything. Rotation tweens blend the Euler angles, so a relative turn of
// 360 degrees spins once round (a rotation blend would not move at all).

#include "platform/Core/Vector.h"
#include "platform/Tween/Runner.h"

namespace Platform::Engine {
class Transform;
}

namespace Platform::Tween {

TweenHandle MoveTo(Runner& runner, Engine::Transform& transform, Core::Vector3 end, double duration);
TweenHandle LocalMoveTo(Runner& runner, Engine::Transform& transform, Core::Vector3 end, double duration);
TweenHandle ScaleTo(Runner& runner, Engine::Transform& transform, Core::Vector3 end, double duration);
TweenHandle ScaleTo(Runner& runner, Engine::Transform& transform, float end, double duration);
TweenHandle RotateTo(Runner& runner, Engine::Transform& transform, Core::Vector3 eulerDegrees,
                     double duration);
TweenHandle LocalRotateTo(Runner& runner, Engine::Transform& transform, Core::Vector3 eulerDegrees,
                          double duration);

} // namespace Platform::Tween
