#pragma once
// TransformExtensions: placing at the pointer, resetting, and acting on every child.

#include "platform/Core/Vector.h"

namespace Platform::Engine {
class Transform;
}

namespace Orvane::Tessary {

class TransformExtensions {
public:
    using Transform = Platform::Engine::Transform;

    // The point on the main camera's ray through the pointer (the mouse position) at the distance
    // between the camera and the transform, with z set to 0. The transform is not moved. Without a
    // main camera: the transform's own position with z 0.
    static Platform::Core::Vector3 PlaceAtMouse(const Transform& transform);
    // Local position zero, local rotation identity, local scale one.
    static void Reset(Transform& transform);
    // Destroys every child object (at the end of the frame), last child first.
    static void DestroyChildren(Transform& transform);
    // Sets every child object active or inactive, last child first.
    static void SetChildrenActive(Transform& transform, bool active);
};

} // namespace Orvane::Tessary
