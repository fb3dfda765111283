#pragma once
// The development scene "AccountScreensGallery": the older account screens, which nothing in the game
// opens, one launcher button each, with a status line. Built only with TESSARY_DEV_TOOLS.
//
//   PromptButton        the home room's account prompt; the gallery stands in for the home room, so
//                       "Make an account" opens "SettingsScene" and "Not now" shows the information
//   AcknowledgeButton   the acknowledgement popup
//   EmailButton         the e-mail dialogue over the backend client; its failures show in the
//                       status line and in the error dialogue
// The launcher hides while a screen is open.

#include "game/UI/IRoomSceneUIManager.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Ref.h"

#include <memory>
#include <string>

namespace Platform::Engine {
class GameObject;
class SceneManager;
namespace UI {
class Text;
}
} // namespace Platform::Engine
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Orvane::Tessary::Navigation {
class ISceneTransition;
}

namespace Orvane::Tessary::Dev {

inline constexpr const char* AccountScreensGallerySceneName = "AccountScreensGallery";

class AccountScreensGallery final : public Platform::Engine::ComponentInstaller, public IRoomSceneUIManager {
public:
    Platform::Engine::Ref<Platform::Engine::GameObject> launcher;
    Platform::Engine::Ref<Platform::Engine::GameObject> popups;
    Platform::Engine::Ref<Platform::Engine::UI::Text> status;

    void InstallBindings(Platform::DI::Container& container) override;
    void InjectDependencies(std::shared_ptr<DependencyInjection::SceneObjectFactory> factory,
                            Platform::DI::Optional<Navigation::ISceneTransition> transition);

    void ShowAccountPrompt();
    void ShowAcknowledgement();
    void ShowEmailLogin();

    // The home room's part.
    void CloseAllPopUps() override;
    void DisplayPegStatus() override {}
    void DisplayFirstSnapDialogue() override {}
    void SwitchToSettingsScene() override;
    void DisplayNotNowInformationDialogue() override;

protected:
    void Awake() override;
    void Update() override;

private:
    Platform::Engine::GameObject* Make(const Platform::Engine::Template& original);
    void Status(const std::string& text);

    std::shared_ptr<DependencyInjection::SceneObjectFactory> factory_;
    std::shared_ptr<Navigation::ISceneTransition> transition_;
};

void RegisterAccountScreensGallery(Platform::Engine::SceneManager& scenes);

} // namespace Orvane::Tessary::Dev
