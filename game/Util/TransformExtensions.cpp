/*
 * Works out a pointer position in the scene and applies simple changes to a transform or its
 * children. Loops over children run on a copy of the child list, from the last to the first.
 */
#include "game/Util/TransformExtensions.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Input.h"

#include <vector>

namespace Orvane::Tessary {

using Platform::Core::Vector3;
namespace Engine = Platform::Engine;

Vector3 TransformExtensions::PlaceAtMouse(const Transform& transform) {
    Engine::Application& app = transform.GetGameObject().App();
    Engine::Camera* camera = Engine::Camera::MainOf(app);
    Vector3 position = transform.Position();
    if (!camera)
        return {position.x, position.y, 0};
    // Using the transform's present distance keeps the point about as deep in the scene as the
    // object is now. Its depth affects the result only through this distance, since z is set to 0
    // at the end.
    float distance = Vector3::Distance(camera->GetTransform().Position(), position);
    Vector3 point = camera->ScreenPointToRay(Engine::UI::Input::Of(app).MousePosition()).GetPoint(distance);
    return {point.x, point.y, 0};
}

void TransformExtensions::Reset(Transform& transform) {
    // All three values are local, so the object ends up aligned with its parent, not with the
    // world.
    transform.SetLocalPosition({0, 0, 0});
    transform.SetLocalRotation({});
    transform.SetLocalScale({1, 1, 1});
}

void TransformExtensions::DestroyChildren(Transform& transform) {
    // A copy: a child's destroy may change the list.
    std::vector<Transform*> children = transform.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        (*it)->GetGameObject().Destroy();
}

void TransformExtensions::SetChildrenActive(Transform& transform, bool active) {
    // A copy here as well, so a change to the child list during SetActive cannot upset the
    // iteration.
    std::vector<Transform*> children = transform.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        (*it)->GetGameObject().SetActive(active);
}

} // namespace Orvane::Tessary
