#pragma once
// The decoration scene "Decoration": the room of the current room id built from its records under a
// camera, with the display manager as the scene's installer, its canvases and loading screen, and the
// templates of the decorations, and the decoration screen and menu over it.

namespace Platform::Engine {
class Application;
class Scene;
} // namespace Platform::Engine

void BuildDecorationScene(Platform::Engine::Scene& scene);
void RegisterDecorationScene(Platform::Engine::Application& app);
