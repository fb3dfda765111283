#pragma once
// The decoration scene "Decoration": the room of the current room id built from its records under a
// camera, with the display manager as the scene's installer, its canvases and loading screen, and the
// templates of the decorations. In development builds also "DecorationGallery": the same room with a
// development screen that turns decoration mode on, a menu cell to pull a bench item out of, and a
// context menu that confirms.

namespace Platform::Engine {
class Application;
class Scene;
} // namespace Platform::Engine

// Builds the scene; `developmentScreen` adds the gallery's screen.
void BuildDecorationScene(Platform::Engine::Scene& scene, bool developmentScreen);
void RegisterDecorationScene(Platform::Engine::Application& app);
