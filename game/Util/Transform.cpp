/*
 * Builds a path by walking from an object up through its parents, then writing the collected names
 * in reverse.
 */
#include "game/Util/Transform.h"

#include "platform/Engine/GameObject.h"

#include <vector>

namespace Orvane::Tessary::Util {

std::string Transform::FullHierarchy(const Platform::Engine::Transform& transform) {
    // Pointers avoid copying the names; they are used before the function returns.
    std::vector<const std::string*> names;
    size_t length = 0;
    for (const Platform::Engine::Transform* t = &transform; t; t = t->Parent()) {
        names.push_back(&t->GetGameObject().Name());
        // One extra for the slash: "/Root/Panel/Button" needs 5 + 6 + 7 = 18 characters, reserved
        // in one go.
        length += names.back()->size() + 1;
    }
    std::string path;
    path.reserve(length);
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        path.append("/").append(**it);
    return path;
}

std::string Transform::FullHierarchy(const Platform::Engine::Component& component) {
    return FullHierarchy(component.GetTransform());
}

std::string Transform::FullHierarchy(const Platform::Engine::GameObject& object) {
    return FullHierarchy(object.GetTransform());
}

} // namespace Orvane::Tessary::Util
