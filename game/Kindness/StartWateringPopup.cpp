#include "game/Kindness/StartWateringPopup.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/PreviousScreenTracker.h"
#include "game/Kindness/CloseUpScene.h"
#include "game/Kindness/KindnessHost.h"
#include "game/Kindness/KindnessPanels.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/Util/Log.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/UITweens.h"

namespace Engine = Platform::Engine;

void StartWateringPopup::InjectDependencies(
    std::shared_ptr<Platform::DI::Container> container,
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory) {
    host_ = ResolveKindnessHost(*container);
    factory_ = std::move(factory);
}

void StartWateringPopup::Awake() {
    if (auto* button = WateringButton.Get())
        tap_ = button->OnClick.Add([this] { WateringButtonPressed(); });
}

void StartWateringPopup::AnimateIntoView() {
    auto* rect = GetComponent<Engine::UI::RectTransform>();
    if (!rect)
        return;
    Engine::UI::AnchorPosTo(App().Tweens(), *rect, {rect->AnchoredPosition().x, ShownY}, AnimateSeconds)
        .SetEase(Platform::Tween::Ease::OutCirc);
}

void StartWateringPopup::WateringButtonPressed() {
    if (host_)
        host_->PreviousScreens().AddToPreviousScreens(App().Scenes().ActiveSceneName() + "Completed");
    auto* helper = AnimationHelper::instance.Get();
    auto* panel = Kindness::CreateBlackPanel(
        factory_.get(), BlackPanel, Kindness::InterfaceCanvasOf(InterfaceCanvas.Get(), GetGameObject()));
    if (!helper || !panel) {
        Log::Error("The watering popup cannot fade out to the close-up");
        return;
    }
    helper->SceneFadeout(*panel, Orvane::Tessary::Kindness::CloseUpSceneName);
}
