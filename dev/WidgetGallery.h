#pragma once
// The development scene "WidgetGallery": one of each interface widget in a column, readable on a
// 1080 x 2340 screen. Built only with TESSARY_DEV_TOOLS.

#include <string>

namespace Platform::Engine {
class SceneManager;
}

namespace Tessary::Dev {

inline constexpr const char* WidgetGallerySceneName = "WidgetGallery";

// Registers the gallery scene with the scene manager.
void RegisterWidgetGallery(Platform::Engine::SceneManager& scenes);

} // namespace Tessary::Dev
