#pragma once
// The decoration scene's screen and menu as the scene builds them: the interface canvas with the
// bottom buttons, the sliding item panel (nine tabs over a scrolling row of cells), the close, zoom
// and greenhouse buttons, the greenhouse plant's bottom panel, and the templates of the cells, the
// context menu, the information dialogue, the dragging indicator, the surface sparkles and the
// greenhouse plant. Sizes, colours and sprite keys come from assets/ui/Decoration.json, texts from
// the "Decoration" string table.

namespace Platform::Engine {
class GameObject;
class Scene;
} // namespace Platform::Engine

class DecorationDisplayManager;
class DecorationUIManager;

inline constexpr const char* DecorationStringTable = "Decoration";

// Adds the screen and the menu to the scene; `sceneElements` is the parent of items made at run time.
DecorationUIManager& BuildDecorationScreen(Platform::Engine::Scene& scene, DecorationDisplayManager& manager,
                                           Platform::Engine::GameObject& sceneElements);
