#include "game/Tutorial/TutorialWateringUIManager.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Kindness/EmotionalNamingUIManager.h"
#include "game/Kindness/Experiments.h"
#include "game/LSystem/Runtime/LSystemGrower.h"
#include "game/Tutorial/TutorialMainRoomManager.h"
#include "game/Tutorial/TutorialProgress.h"
#include "game/Util/Log.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Render/Sprite.h"
#include "platform/Render/SpriteRenderer.h"

using Platform::Engine::GameObject;
using Platform::Engine::Ref;

Ref<TutorialWateringUIManager> TutorialWateringUIManager::instance;

void TutorialWateringUIManager::InjectDependencies(
    Platform::DI::Optional<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory) {
    factory_ = std::move(factory);
}

void TutorialWateringUIManager::Awake() {
    if (!instance)
        instance = this;
    if (auto* closeUp = CloseUp.Get())
        closeUp->TutorialSteps = Platform::Engine::NonOwning<ITutorialWateringSteps>(*this);
}

void TutorialWateringUIManager::OnDestroy() {
    handDelay_.Kill();
    growthEnd_.Reset();
    if (auto* closeUp = CloseUp.Get())
        closeUp->TutorialSteps = nullptr;
    if (instance.Get() == this)
        instance = nullptr;
}

void TutorialWateringUIManager::DisplayStep(int step) {
    if (step == 5) {
        Ref<GameObject> hand = HandObject;
        handDelay_ = TutorialDelayedCall(App().Tweens(), HandDelaySeconds, [hand] {
            if (auto* o = hand.Get())
                o->SetActive(true);
        });
    } else if (step == 9) {
        if (!EmotionalNamingScreenTemplate.IsValid()) {
            Log::Error("The tutorial's watering object has no emotional-naming screen");
            return;
        }
        // The exercise pours into the jar: its view stands over the hidden watering, smaller for this
        // closer camera, and goes with the screen.
        if (SandJarTemplate.IsValid()) {
            GameObject& jar = factory_ ? factory_->Instantiate(SandJarTemplate)
                                       : App().Instantiate(SandJarTemplate, nullptr);
            jar.GetTransform().SetPosition(SandJarPosition);
            jar.GetTransform().SetLocalScale({SandJarScale, SandJarScale, 1});
            jar.AddComponent<Orvane::Tessary::Experiments::DestroyAfterWatering>();
        }
        // The screen is laid out on a canvas: the watering object's own, over the hidden watering.
        auto* canvas = UICanvas.Get();
        GameObject& screen =
            factory_ ? (canvas ? factory_->Instantiate(EmotionalNamingScreenTemplate, canvas->GetTransform())
                               : factory_->Instantiate(EmotionalNamingScreenTemplate))
                     : App().Instantiate(EmotionalNamingScreenTemplate,
                                         canvas ? &canvas->GetTransform() : nullptr);
        // Inside the tutorial the exercise only goes forward: a close button (the screen's, or a full
        // jar's panel's) would leave the tutorial for the real close-up, whose watering waits for
        // tutorial steps no scene gives any more. A full jar is emptied by its new-jar button.
        if (auto* naming = screen.GetComponentInChildren<EmotionalNamingUIManager>(true))
            naming->KeepToTheExercise();
        else if (auto* close = screen.GetTransform().Find("CloseButton"))
            close->GetGameObject().SetActive(false);
        // The screen goes when the exercise ends and the watering takes over.
        screen.AddComponent<Orvane::Tessary::Experiments::DestroyAfterWatering>();
        namingScreen_ = &screen;
    }
}

void TutorialWateringUIManager::WatercanTapped() {
    auto* closeUp = CloseUp.Get();
    if (canTapped_ || !closeUp || closeUp->TrackWaterCanStatus != WaterCanState::Pressable)
        return;
    canTapped_ = true;
    handDelay_.Kill();
    if (auto* hand = HandObject.Get()) {
        App().Tweens().KillAll(&hand->GetTransform());
        hand->SetActive(false);
    }
    closeUp->IsEnrichedWater = true;
    AdvanceTutorial();
}

void TutorialWateringUIManager::ChangePotToWatering() {
    if (auto* pot = Pot.Get(); pot && !PotWateringSprite.empty())
        pot->SetSprite(Platform::Render::Sprite::FromKey(PotWateringSprite));
}

void TutorialWateringUIManager::FinishWatering() {
    if (finishing_)
        return;
    finishing_ = true;
    if (auto* pot = Pot.Get(); pot && !PotContentSprite.empty())
        pot->SetSprite(Platform::Render::Sprite::FromKey(PotContentSprite));
    auto* plant = grower.Get();
    if (!plant) {
        Log::Error("The tutorial's watering object has no plant to grow");
        GrowthAnimationFinished();
        return;
    }
    Ref<TutorialWateringUIManager> self = this;
    growthEnd_ = plant->FinishedAnimation.Add([self] {
        if (auto* manager = self.Get())
            manager->GrowthAnimationFinished();
    });
    plant->Grow();
}

void TutorialWateringUIManager::GrowthAnimationFinished() {
    growthEnd_.Reset();
    if (auto* text = PlantStatusText.Get())
        text->SetText(ContentText);
    if (auto* closeUp = CloseUp.Get()) {
        closeUp->IsEnrichedWater = true;
        closeUp->FinishEnrichWateringEffect();
    }
    AdvanceTutorial();
}

void TutorialWatercanTap::OnPointerClick(Platform::Engine::UI::PointerEventData&) {
    if (auto* watering = TutorialWateringUIManager::instance.Get())
        watering->WatercanTapped();
}
