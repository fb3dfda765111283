#pragma once
// FriendshipGarden::CurrentPlayerPlot: the player's own plot: the nameplate with the player's
// nickname (plain text) and the flower skin of the player's flower type ("default" when none). A
// tap, once the social status is fetched, closes in on the plot and opens the player's card on the
// modal stack (outside the garden's chain); the camera goes back when the card begins to hide.

#include "game/UI/DisplayableScreen/IDisplayableScreen.h"
#include "game/UI/Modal/IManager.h"
#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/UI/EventSystem.h"

#include <memory>
#include <optional>
#include <string>

namespace Platform::Media {
class SkeletonAnimation;
}
namespace Platform::Engine {
class GameObject;
namespace UI {
class Text;
}
} // namespace Platform::Engine

namespace Orvane::Tessary {
namespace Social {
class IManager;
}
namespace CameraService {
class ICameraService;
class CameraTarget;
} // namespace CameraService
} // namespace Orvane::Tessary

namespace Orvane::Tessary::FriendshipGarden {

class Controller;

class CurrentPlayerPlot final : public Platform::Engine::Component,
                                public Platform::Engine::UI::IPointerClickHandler {
public:
    static constexpr const char* DefaultSkin = "default";

    UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen> playerCard;
    Platform::Engine::Ref<CameraService::CameraTarget> playerInfoModalCameraTarget;
    Platform::Engine::Ref<Platform::Engine::UI::Text> nameplateText;
    // Shown while the nameplate has a text.
    Platform::Engine::Ref<Platform::Engine::GameObject> namePlate;
    Platform::Engine::Ref<Platform::Media::SkeletonAnimation> flowerAnimation;

    void InjectDependencies(std::shared_ptr<Controller> garden, std::shared_ptr<Social::IManager> social,
                            std::shared_ptr<CameraService::ICameraService> cameraService,
                            std::shared_ptr<UI::Modal::IManager> modalManager);

    void SetDetails(const std::optional<std::string>& nickname, const std::optional<std::string>& skin);
    void AnimateNickname(const std::string& nickname);
    void OpenPlayerCard();

    void OnPointerClick(Platform::Engine::UI::PointerEventData& e) override;

private:
    Platform::Engine::Ref<Controller> garden_;
    std::shared_ptr<Social::IManager> social_;
    std::shared_ptr<CameraService::ICameraService> cameraService_;
    std::shared_ptr<UI::Modal::IManager> modalManager_;
    Platform::Subscription cardHiding_;
};

} // namespace Orvane::Tessary::FriendshipGarden
