#pragma once
// FriendshipGarden::IStickerPickerController: the sticker chosen on the sticker-choice screen.
// FriendshipGarden::StickerPickerController: an installer of that screen's object context (bound by
// its interface, so the screen's water button receives it). When first shown it makes one toggle per
// sticker of the blossom-boost controller, then one for no sticker, in one exclusive group, and turns
// the first on.
// FriendshipGarden::StickerToggle: one toggle; turning on selects its sticker.

#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/Controller.h"
#include "platform/Core/Event.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform::Engine {
class GameObject;
namespace UI {
class Toggle;
class ToggleGroup;
class Image;
} // namespace UI
} // namespace Platform::Engine
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}

namespace Orvane::Tessary::FriendshipGarden {

class IStickerPickerController {
public:
    virtual ~IStickerPickerController() = default;
    virtual int32_t StickerId() const = 0;
    virtual void SelectSticker(int32_t id) = 0;
};

class StickerToggle;

class StickerPickerController final : public Platform::Engine::ComponentInstaller,
                                      public IStickerPickerController {
public:
    Platform::Engine::Ref<Platform::Engine::GameObject> container;
    Platform::Engine::Template stickerToggleTemplate;
    Platform::Engine::Ref<Platform::Engine::UI::ToggleGroup> toggleGroup;

    void InstallBindings(Platform::DI::Container& c) override;
    void InjectDependencies(std::shared_ptr<BlossomBoosts::Controller> boosts,
                            std::shared_ptr<DependencyInjection::SceneObjectFactory> factory);

    int32_t StickerId() const override { return stickerId_; }
    void SelectSticker(int32_t id) override { stickerId_ = id; }
    const std::vector<Platform::Engine::Ref<StickerToggle>>& Toggles() const { return toggles_; }

protected:
    void Start() override;

private:
    Platform::Engine::Ref<BlossomBoosts::Controller> boosts_;
    std::shared_ptr<DependencyInjection::SceneObjectFactory> factory_;
    int32_t stickerId_ = 0;
    std::vector<Platform::Engine::Ref<StickerToggle>> toggles_;
};

class StickerToggle final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::UI::Toggle> toggle;
    Platform::Engine::Ref<Platform::Engine::UI::Image> stickerImage;

    void Setup(IStickerPickerController& controller, const BlossomBoosts::StickerData& sticker,
               Platform::Engine::UI::ToggleGroup* group);
    void SetState(bool isOn);
    int32_t StickerId() const { return stickerId_; }

protected:
    void OnDestroy() override { changed_.Reset(); }

private:
    IStickerPickerController* controller_ = nullptr;
    int32_t stickerId_ = 0;
    Platform::Subscription changed_;
};

} // namespace Orvane::Tessary::FriendshipGarden
