/*
 * Makes the row of exercise-length cards and fades it out once one is picked. The controller
 * creates a card for each time option and listens to one static event that all cards share. A
 * click on a card raises that event with the card's data, and the controller then blocks input and
 * asks for frame updates until the fade is done. Other components can listen to the same event
 * without knowing the cards.
 */
#include "game/Kindness/BreathingTimeCard.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Util/MetricsLog.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Text.h"

#include <algorithm>
#include <string>

namespace Orvane::Tessary::KindnessActivities::Breathing {

Platform::Event<const BreathingTimeData&> BreathingTimeCard::BreathingCardSelected;

void BreathingTimeCard::Init(const BreathingTimeData& data) {
    data_ = data;
    if (label)
        label->SetText(data.text);
}

void BreathingTimeCard::OnBreathingCardSelected() {
    // The listeners may destroy this card's row: keep the data.
    const BreathingTimeData data = data_;
    BreathingCardSelected.Invoke(data);
    MetricsLog::Event("StartedBreathingActivity", {{"TimePicked", data.durationInSeconds}});
}

void BreathingTimeCardController::InjectDependencies(
    std::shared_ptr<DependencyInjection::SceneObjectFactory> factory) {
    factory_ = std::move(factory);
}

// The factory must be injected before this runs if the template is valid, as it is used without a
// check. A 60-second option gives an object named "BreathingTimeCard60".
void BreathingTimeCardController::Awake() {
    if (settings && settings->timeCardTemplate.IsValid())
        for (const auto& option : settings->BreathTimeOptions) {
            auto& card = factory_->Instantiate<BreathingTimeCard>(settings->timeCardTemplate, GetTransform());
            card.GetGameObject().SetName("BreathingTimeCard" + std::to_string(option.durationInSeconds));
            card.Init(option);
        }
    // The event is static and outlives this object, while the handler captures this; OnDestroy
    // must clear the subscription or a later click would call into a destroyed controller.
    subscriptions_.Add(
        BreathingTimeCard::BreathingCardSelected.Add([this](const BreathingTimeData&) { OnCardSelected(); }));
}

void BreathingTimeCardController::OnDestroy() {
    subscriptions_.Clear();
}

void BreathingTimeCardController::OnCardSelected() {
    if (!canvasGroup)
        return;
    // Input goes off before the fade starts, so a second card cannot be clicked while the row is
    // still visible.
    canvasGroup->interactable = false;
    canvasGroup->blocksRaycasts = false;
    fade_ = Fade{canvasGroup->alpha};
    SetFrameCalls(Platform::Engine::FrameCall::Update);
}

void BreathingTimeCardController::Update() {
    if (!fade_ || !canvasGroup) {
        SetFrameCalls(Platform::Engine::FrameCall::None);
        return;
    }
    fade_->elapsed += App().Time().deltaTime;
    // From alpha 1 with 0.5 seconds, 0.2 seconds in gives t = 0.4 and alpha 0.6. A duration of
    // zero or less finishes on the first update and avoids the division.
    const float t = fadeOutDuration > 0 ? std::min(fade_->elapsed / fadeOutDuration, 1.0f) : 1.0f;
    canvasGroup->alpha = fade_->from * (1 - t);
    if (t >= 1) {
        fade_.reset();
        SetFrameCalls(Platform::Engine::FrameCall::None);
    }
}

} // namespace Orvane::Tessary::KindnessActivities::Breathing
