#pragma once
// The black panel the kindness screens fade through: a copy of `panel` (or of the animation helper's
// shared black panel when `panel` is not set) as the last child of `parent`. None without a template,
// a factory or a parent.

#include <string>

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

// On arrival in a scene: when the animation helper asks for a fade-in, a black panel under `canvas`
// fades from opaque to clear.
void FadeInWhenDue(Orvane::Tessary::DependencyInjection::SceneObjectFactory* factory,
                   Platform::Engine::GameObject* canvas);
// A black panel under `canvas` fades in and the scene loads (AnimationHelper::SceneFadeout). False,
// after an error line, when there is no animation helper, panel or canvas.
bool FadeOutToScene(Orvane::Tessary::DependencyInjection::SceneObjectFactory* factory,
                    Platform::Engine::GameObject* canvas, const std::string& sceneName);

// A black panel under `canvas` fades from clear to opaque (0.5 s, out circ), then the scene loads
// directly (no fade-in asked of it). Without a panel the scene loads at once.
void FadeToBlackThenLoad(Orvane::Tessary::DependencyInjection::SceneObjectFactory* factory,
                         const Platform::Engine::Template& panel, Platform::Engine::GameObject* canvas,
                         const std::string& sceneName);

} // namespace Kindness
