#include "dev/WidgetGallery.h"

#include "platform/Engine/SceneManager.h"

namespace Tessary::Dev {

void RegisterWidgetGallery(Platform::Engine::SceneManager& scenes) {
    scenes.Register(WidgetGallerySceneName, [](Platform::Engine::Scene&) {});
}

} // namespace Tessary::Dev
