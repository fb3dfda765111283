#pragma once
// Util::Transform: an object's place in the scene hierarchy as text.

#include <string>

namespace Platform::Engine {
class Component;
class GameObject;
class Transform;
} // namespace Platform::Engine

namespace Orvane::Tessary::Util {

class Transform {
public:
    // The path from the root: each object's name after a "/", root first ("/Root/Panel/Button").
    // Each call builds its own text, so calls may nest.
    static std::string FullHierarchy(const Platform::Engine::Transform& transform);
    static std::string FullHierarchy(const Platform::Engine::Component& component);
    static std::string FullHierarchy(const Platform::Engine::GameObject& object);
};

} // namespace Orvane::Tessary::Util
