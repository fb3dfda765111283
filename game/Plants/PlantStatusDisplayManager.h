#pragma once
// PlantStatusDisplayManager: the plant's name and status beside it, and the status icon. Each of the
// three may be absent.

#include "game/Plants/LSystemPlantDisplayController.h"
#include "platform/Assets/Loader.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

namespace Platform::Engine::UI {
class Image;
}
namespace Platform::Render {
class SpriteRenderer;
}

class PlantStatusDisplayManager final : public Platform::Engine::Component, public IPlantStatusView {
public:
    static constexpr const char* WateringIconKey = "Sprites/Sparkle";
    static constexpr const char* ThirstyIconKey = "Sprites/Thirsty";

    void InjectDependencies(Platform::DI::Optional<Platform::Assets::Loader> loader);

    // Images whose child text shows the name and the status.
    Platform::Engine::Ref<Platform::Engine::UI::Image> PlantNameTextImage;
    Platform::Engine::Ref<Platform::Engine::UI::Image> PlantStatusTextImage;
    Platform::Engine::Ref<Platform::Render::SpriteRenderer> PlantStatusSprite;

    // "Content" or "Thirsty" (unchanged while watering); the icon, when shown, sparkles while watering
    // and shows thirst when thirsty. A failed icon load keeps the icon.
    void DisplayStatus(PlantStatus status) override;
    void DisplayName(const std::string& name) override;

    void OnDestroy() override;

private:
    void IconLoaded(uint64_t request);

    std::shared_ptr<Platform::Assets::Loader> loader_;
    uint64_t iconRequest_ = 0;
    Platform::Assets::Handle iconLoad_;
};
