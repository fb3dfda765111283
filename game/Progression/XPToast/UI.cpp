#include "game/Progression/XPToast/UI.h"

#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

namespace Orvane::Tessary::XPToast {

namespace {

void ActivateIf(const Platform::Engine::Ref<Platform::Engine::GameObject>& object, bool active) {
    if (auto* o = object.Get())
        o->SetActive(active);
}

} // namespace

void UI::InjectDependencies(Platform::DI::Optional<IController> controller) {
    controller_ = controller;
}

void UI::OnEnable() {
    if (!controller_)
        return;
    data_ = controller_->OnDataUpdated([this] { DataUpdated(); });
    state_ = controller_->OnStateRequested([this](IController::State s) { StateRequested(s); });
}

void UI::OnDisable() {
    data_.Reset();
    state_.Reset();
}

void UI::DataUpdated() {
    const bool gained = controller_->LevelGained();
    ActivateIf(progressRoot, !gained);
    ActivateIf(levelGainedRoot, gained);
    if (gained)
        return;
    const bool plant = controller_->Reward() == IController::RewardType::Plant;
    ActivateIf(letterReward, !plant);
    ActivateIf(plantReward, plant);
    if (auto* text = xpEarnedText.Get())
        text->SetText(std::to_string(controller_->XPAmount()));
    if (auto* text = xpToGoText.Get())
        text->SetText(std::to_string(controller_->XPToNextLevel()));
    if (auto* slider = xpProgressSlider.Get())
        slider->SetValue(controller_->ProgressToNextLevel());
}

void UI::StateRequested(IController::State state) {
    auto* a = animator.Get();
    if (!a)
        return;
    switch (state) {
    case IController::State::Hidden:
        a->SetBool(VisibleParameter, false);
        a->SetTrigger(InstantParameter);
        break;
    case IController::State::Show:
        a->SetBool(VisibleParameter, true);
        break;
    case IController::State::Showing:
        a->SetBool(VisibleParameter, true);
        a->SetTrigger(InstantParameter);
        break;
    case IController::State::Hide:
        a->SetBool(VisibleParameter, false);
        break;
    }
}

void UI::OnAnimationEvent(const std::string& name) {
    if (!controller_)
        return;
    if (name == ShowingEvent)
        controller_->AnimationStateReached(IController::State::Showing);
    else if (name == HiddenEvent)
        controller_->AnimationStateReached(IController::State::Hidden);
}

} // namespace Orvane::Tessary::XPToast
