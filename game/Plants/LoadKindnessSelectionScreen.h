#pragma once
// The kindness-activity chooser the close-up opens for enriched water: gratitude (inside the
// close-up), emotional naming and breathing (scenes of their own).
//   KindnessCloseUpCalls                 how the chooser reaches the open close-up
//   LoadKindnessSelectionScreen          the chooser's controller, on the screen's root
//   KindnessSelectionScreenTemplate      the chooser screen, created by the close-up over its
//                                        interface canvas
//
// Created, the chooser fades a black panel above its cards from opaque to clear (0.5 s, out circ)
// and destroys it; the breathing card stays hidden until the game state's `JustBreatheUnlocked`.
// Every card plays `CardFlipped`. Gratitude runs in the close-up and destroys the chooser; a scene
// card fades a black panel in and loads its scene; the back button fades a black panel in and then
// asks the close-up to close the chooser.

#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class IKindnessHost;
class PlantCloseUpUIManager;
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Platform::Engine::UI {
class Button;
}

// The close-up's two operations for the chooser, each called only while a close-up is open
// (`PlantCloseUpUIManager::instance`): the gratitude explanation, and closing the chooser with the
// close-up faded back in. They are the close-up's own operations; tests may put others in.
struct KindnessCloseUpCalls {
    static std::function<void(PlantCloseUpUIManager&)> StartGratitudeFlow;
    static std::function<void(PlantCloseUpUIManager&)> CloseKindnessActivityScreen;
};

class LoadKindnessSelectionScreen final : public Platform::Engine::Component {
public:
    static constexpr const char* EmotionalNamingScene = "EmotionalNaming";
    static constexpr const char* BreathingScene = "BreathingScene";
    static constexpr double FadeSeconds = 0.5;

    // The black panel's template; the animation helper's shared one when not set.
    Platform::Engine::Template BlackPanel;
    Platform::Engine::Ref<Platform::Engine::GameObject> BreathingCardButton;
    // The cards' buttons and the scene each one opens ("" for gratitude, which stays in the close-up).
    struct Card {
        Platform::Engine::Ref<Platform::Engine::UI::Button> Button;
        std::string SceneName;
    };
    std::vector<Card> Cards;
    Platform::Engine::Ref<Platform::Engine::UI::Button> BackButton;

    void
    InjectDependencies(std::shared_ptr<Platform::DI::Container> container,
                       std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory);

    void GratitudeCardPressed();
    // A card whose activity is a scene: "EmotionalNaming" or "BreathingScene".
    void CardSelected(const std::string& sceneName);
    void BackButtonPressed();

protected:
    void Awake() override;

private:
    // A copy of the black panel above the chooser's other children; none without a template.
    Platform::Engine::GameObject* CreateBlackPanel();

    std::shared_ptr<IKindnessHost> host_;
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    std::vector<Platform::Subscription> taps_;
};

Platform::Engine::Template KindnessSelectionScreenTemplate();
