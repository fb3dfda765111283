#pragma once
// TutorialWateringUIManager: the tutorial's watering object, around the close-up's own watering (its
// PlantCloseUpUIManager, can, pouring panel and enriched effects) with the tutorial plant shown by a
// runtime plant's grower. It is the close-up's tutorial steps:
//   step 5                 0.3 s later the pointing hand shows
//   WatercanTapped         the can while the close-up's can is Pressable: the hand goes, the water is
//                          enriched and the tutorial moves on; once only
//   step 9                 the emotional-naming screen on the object's canvas (its end is the step
//                          machine's; the screen goes when it ends)
//   ChangePotToWatering    the bar filled: the pot shows its watering sprite
//   FinishWatering         the finish button: the pot shows content and the plant grows one
//                          generation; at the end of its animation the status reads "Content", the
//                          enriched effect finishes and the tutorial moves on. The plant is shown only:
//                          nothing is saved.
//   TutorialWatercanTap    the can's tap component, to the open watering object

#include "game/Plants/PlantCloseUpUIManager.h"
#include "platform/Core/Event.h"
#include "platform/Core/Vector.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"
#include "platform/Engine/UI/EventSystem.h"
#include "platform/Tween/Runner.h"

#include <memory>
#include <string>

namespace Platform::Engine {
class GameObject;
}
namespace Platform::Engine::UI {
class Text;
}
namespace Platform::Render {
class SpriteRenderer;
}
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Orvane::Tessary::Runtime::LSystem {
class LSystemGrower;
}

class TutorialWateringUIManager final : public Platform::Engine::Component, public ITutorialWateringSteps {
public:
    static constexpr double HandDelaySeconds = 0.3;
    static constexpr const char* ContentText = "Content";

    // The first one made whose object still lives; empty otherwise.
    static Platform::Engine::Ref<TutorialWateringUIManager> instance;

    Platform::Engine::Ref<Platform::Engine::UI::Text> PlantStatusText;
    Platform::Engine::Ref<Platform::Render::SpriteRenderer> Pot;
    Platform::Engine::Ref<Platform::Engine::GameObject> PlantObject;
    Platform::Engine::Ref<Platform::Engine::GameObject> HandObject;
    Platform::Engine::Ref<Platform::Engine::GameObject> UICanvas;
    std::string PotWateringSprite;
    std::string PotContentSprite;
    Platform::Engine::Ref<Orvane::Tessary::Runtime::LSystem::LSystemGrower> grower;
    Platform::Engine::Template EmotionalNamingScreenTemplate;
    // The sand jar the exercise pours into, where it stands and how large.
    Platform::Engine::Template SandJarTemplate;
    Platform::Core::Vector3 SandJarPosition{0, 1.9f, 0};
    float SandJarScale = 0.6f;
    Platform::Engine::Ref<PlantCloseUpUIManager> CloseUp;

    void InjectDependencies(
        Platform::DI::Optional<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory);

    void DisplayStep(int step);
    void WatercanTapped();
    void ChangePotToWatering();
    void FinishWatering();

    // ITutorialWateringSteps
    void WateringBarFilled() override { ChangePotToWatering(); }
    void FinishPressed() override { FinishWatering(); }

    bool WasCanTapped() const { return canTapped_; }
    Platform::Engine::GameObject* EmotionalNamingScreen() const { return namingScreen_.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void GrowthAnimationFinished();

    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    Platform::Tween::TweenHandle handDelay_;
    Platform::Subscription growthEnd_;
    Platform::Engine::Ref<Platform::Engine::GameObject> namingScreen_;
    bool canTapped_ = false;
    bool finishing_ = false;
};

class TutorialWatercanTap final : public Platform::Engine::Component,
                                  public Platform::Engine::UI::IPointerClickHandler {
public:
    void OnPointerClick(Platform::Engine::UI::PointerEventData& e) override;
};
