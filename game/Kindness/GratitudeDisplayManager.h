#pragma once
// The gratitude activity inside the close-up: one prompt for the morning or the evening, the
// player's answer (never stored or sent), three messages of other people to browse, then enriched
// watering. The close-up and this controller call each other through their static instances.
//   GratitudeDisplayManager  the activity's controller, a component of the close-up scene

#include "game/Kindness/GratitudeCommunityMessage.h"
#include "game/Kindness/GratitudeTemplates.h"
#include "platform/Assets/Loader.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <memory>
#include <string>

namespace Platform::Core {
class IClock;
}
namespace Platform::Engine {
class GameObject;
}
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Orvane::Tessary::PlayerState {
class IProvider;
}

class GratitudeDisplayManager final : public Platform::Engine::Component {
public:
    static constexpr const char* EnrichingWaterText = "Enriching Water";
    static constexpr const char* CommunityMessagesText = "Community Messages";
    static constexpr float FadeSeconds = 0.5f;

    // The first one created whose scene is still open; a second one destroys its own object.
    static Platform::Engine::Ref<GratitudeDisplayManager> instance;

    // The panels it creates (the shipped ones unless the scene gives others) and the two backgrounds.
    Orvane::Tessary::KindnessActivities::Gratitude::GratitudeTemplates Templates =
        Orvane::Tessary::KindnessActivities::Gratitude::GratitudeTemplates::Shipped();
    Platform::Assets::AssetReference ExplanationBackground;
    Platform::Assets::AssetReference BottomPanelBackground;

    // The device clock picks the period; the game state holds the tutorial progress and flag.
    void InjectDependencies(std::shared_ptr<Platform::Core::IClock> clock,
                            std::shared_ptr<Orvane::Tessary::PlayerState::IProvider> state,
                            std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
                            std::shared_ptr<Platform::Assets::Loader> loader);

    void Awake() override;

    // The explanation in the close-up's bottom panel, then the close-up's input step.
    void OpenGratitudeExplanationUI(Platform::Engine::GameObject& bottomPanel);
    // The prompt and the answer field over the interface canvas.
    void OpenGratitudeTopUI(Platform::Engine::GameObject& canvas);
    // The enrich button in the close-up's bottom panel.
    void OpenGratitudeFinishWateringUI(Platform::Engine::GameObject& bottomPanel);
    void OpenGratitudeCommunityMessageUI(Platform::Engine::GameObject& canvas);
    void OpenGratitudeCommunityTutorialUI(Platform::Engine::GameObject& bottomPanel,
                                          Platform::Engine::GameObject& canvas);
    // Loads the period's messages when no message panel is open; otherwise shows its close button.
    void LoadCommunityMessageUI();
    // The messages close behind a black fade and the input comes back.
    void CloseGratitudeCommunityMessageUI();
    void LoadGratitudeInputUI();
    // Records the activity (after the first-time tutorial); nothing is stored.
    void SaveGratitudeMessage();
    void DestroyAllGratitudeUI();
    void DestroyTopGratitudeUI();
    // The prompt of the period it is now.
    std::string ReturnGratitudePrompt();

    Orvane::Tessary::KindnessActivities::Gratitude::GratitudeCommunityMessage& CommunityMessage() {
        return *message_;
    }
    bool TutorialFinished() const;
    bool CommunityTutorialDue() const;

    // The panels open now (empty when not).
    Platform::Engine::GameObject* TopPanel() const { return topPanel_.Get(); }
    Platform::Engine::GameObject* BottomPanel() const { return bottomPanel_.Get(); }
    Platform::Engine::GameObject* CommunityPanel() const { return communityPanel_.Get(); }
    Platform::Engine::GameObject* CommunityBackground() const { return communityBackground_.Get(); }
    Platform::Engine::GameObject* TutorialPanel() const { return tutorialPanel_.Get(); }
    Platform::Engine::GameObject* BlackPanel() const { return blackPanel_.Get(); }

protected:
    void OnDestroy() override;

private:
    void OnMessagesLoaded();
    void PutBackground(const Platform::Assets::AssetReference& sprite, Platform::Engine::GameObject& panel,
                       Platform::Assets::Handle& handle);

    std::shared_ptr<Platform::Core::IClock> clock_;
    std::shared_ptr<Orvane::Tessary::PlayerState::IProvider> state_;
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    std::shared_ptr<Platform::Assets::Loader> loader_;
    std::unique_ptr<Orvane::Tessary::KindnessActivities::Gratitude::GratitudeCommunityMessage> message_;

    Platform::Engine::Ref<Platform::Engine::GameObject> canvas_;
    Platform::Engine::Ref<Platform::Engine::GameObject> topPanel_;
    Platform::Engine::Ref<Platform::Engine::GameObject> bottomPanel_;
    Platform::Engine::Ref<Platform::Engine::GameObject> communityPanel_;
    Platform::Engine::Ref<Platform::Engine::GameObject> communityBackground_;
    Platform::Engine::Ref<Platform::Engine::GameObject> tutorialPanel_;
    Platform::Engine::Ref<Platform::Engine::GameObject> blackPanel_;
    Platform::Assets::Handle messagesLoad_;
    Platform::Assets::Handle bottomBackgroundLoad_;
    Platform::Assets::Handle explanationBackgroundLoad_;
};
