#pragma once
// FriendshipGarden::WaterButton: the water button of the friend-details screen and of the
// sticker-choice screen. It reads "CanWater", "FriendCode", "GardenEffectId" and "IsNPC" from its
// screen's data; without them it disables itself with an error line. On the details screen a tap
// opens the sticker choice in the garden's chain; on the sticker-choice screen it shows the loading
// screen and waters: Vuzu through the scene's OnNPCFriendWatered signal (no backend call), a friend
// through the social façade, whose success the focused plot answers with the watering.

#include "game/UI/DisplayableScreen/IDisplayableScreen.h"
#include "game/UI/Modal/IManager.h"
#include "platform/Async/Task.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Platform::DI {
class SignalBus;
}
namespace Platform::Core {
class IClock;
}
namespace Platform::Engine {
class GameObject;
namespace UI {
class Button;
}
} // namespace Platform::Engine

namespace Orvane::Tessary {
namespace Social {
class IManager;
}
namespace Analytics {
class IService;
}
namespace PlayerState {
class SimpleData;
}
} // namespace Orvane::Tessary

namespace Orvane::Tessary::FriendshipGarden {

class Controller;
class IStickerPickerController;

class WaterButton final : public Platform::Engine::Component {
public:
    static constexpr const char* MissingDataError =
        "WaterButton used but doesn't have its required data prepared! Disabling...";

    UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen> stickerPickerTemplate;
    Platform::Engine::Ref<Platform::Engine::GameObject> stickerIcon;

    void InjectDependencies(std::shared_ptr<Social::IManager> social, std::shared_ptr<Controller> garden,
                            std::shared_ptr<PlayerState::SimpleData> data,
                            std::shared_ptr<Platform::DI::SignalBus> signalBus,
                            std::shared_ptr<Analytics::IService> analytics,
                            std::shared_ptr<UI::Modal::IScreenTemplates> templates,
                            std::shared_ptr<Platform::Core::IClock> clock,
                            Platform::DI::Optional<IStickerPickerController> picker);

    void ShowStickerPicker();
    void OnTap();
    bool InStickerPicker() const { return inStickerPicker_; }

protected:
    void Awake() override;
    void Start() override;

private:
    static Platform::Async::Task<void>
    WaterFriend(std::shared_ptr<Social::IManager> social, std::string friendCode, std::string effectId,
                std::optional<int32_t> stickerId,
                Platform::Engine::Ref<UI::DisplayableScreen::IDisplayableScreen> loading);

    std::shared_ptr<Social::IManager> social_;
    Platform::Engine::Ref<Controller> garden_;
    std::shared_ptr<PlayerState::SimpleData> data_;
    std::shared_ptr<Platform::DI::SignalBus> signalBus_;
    std::shared_ptr<Analytics::IService> analytics_;
    std::shared_ptr<UI::Modal::IScreenTemplates> templates_;
    std::shared_ptr<Platform::Core::IClock> clock_;
    std::shared_ptr<IStickerPickerController> picker_;
    Platform::Engine::Ref<Platform::Engine::UI::Button> button_;
    Platform::Subscription click_;
    std::string friendCode_;
    std::string gardenEffectId_;
    bool isNpc_ = false;
    bool inStickerPicker_ = false;
};

} // namespace Orvane::Tessary::FriendshipGarden
