#pragma once
// The black panel the kindness screens fade through: a copy of `panel` (or of the animation helper's
// shared black panel when `panel` is not set) as the last child of `parent`. None without a template,
// a factory or a parent.

namespace Platform::Engine {
class GameObject;
class Template;
} // namespace Platform::Engine
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}

namespace Kindness {

Platform::Engine::GameObject*
CreateBlackPanel(Orvane::Tessary::DependencyInjection::SceneObjectFactory* factory,
                 const Platform::Engine::Template& panel, Platform::Engine::GameObject* parent);

// The interface canvas a screen fades under: `chosen` when set, else the nearest canvas above `from`.
Platform::Engine::GameObject* InterfaceCanvasOf(Platform::Engine::GameObject* chosen,
                                                Platform::Engine::GameObject& from);

} // namespace Kindness
