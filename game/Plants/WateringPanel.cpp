#include "game/Plants/WateringPanel.h"

#include "game/Plants/PlantCloseUpUIManager.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <algorithm>

namespace {

PlantCloseUpUIManager* CloseUpOf(const Platform::Engine::Ref<PlantCloseUpUIManager>& closeUp) {
    if (auto* set = closeUp.Get())
        return set;
    return PlantCloseUpUIManager::instance.Get();
}

} // namespace

void UpdateWateringProgressBar::Start() {
    if (auto* button = FinishButton.Get())
        button->SetActive(false);
    SetFrameCalls(Platform::Engine::FrameCall::Update);
}

void UpdateWateringProgressBar::Update() {
    auto* closeUp = CloseUpOf(CloseUp);
    if (finished_ || !closeUp || !closeUp->IsWatering)
        return;
    if (value_ < 1) {
        value_ = std::min(1.0f, value_ + FillSpeed * App().Time().deltaTime);
        if (auto* bar = Bar.Get())
            bar->SetValue(value_);
    }
    if (value_ >= 1)
        OnWateringFinished(*closeUp);
}

void UpdateWateringProgressBar::OnWateringFinished(PlantCloseUpUIManager& closeUp) {
    finished_ = true;
    SetFrameCalls(Platform::Engine::FrameCall::None);
    closeUp.IsWatering = false;
    if (auto* text = ContextText.Get())
        text->SetText(FinishedWateringText);
    if (closeUp.TutorialFinished) {
        if (WateringFinishedCallback)
            WateringFinishedCallback();
    } else if (closeUp.TutorialSteps) {
        closeUp.TutorialSteps->WateringBarFilled();
    }
    if (auto* button = FinishButton.Get())
        button->SetActive(true);
    if (auto* bar = Bar.Get())
        bar->GetGameObject().SetActive(false);
    if (auto* image = BarImage.Get())
        image->GetGameObject().SetActive(false);
}

void FinishWatering::Press() {
    if (pressed_)
        return;
    pressed_ = true;
    auto* closeUp = CloseUpOf(CloseUp);
    const bool tutorialFinished = !closeUp || closeUp->TutorialFinished;
    if (tutorialFinished && FinishWateringCallback)
        FinishWateringCallback();
    if (!closeUp)
        return;
    if (!tutorialFinished && closeUp->TutorialSteps)
        closeUp->TutorialSteps->FinishPressed();
    if (tutorialFinished)
        closeUp->ShowBackButton();
    closeUp->FinishEnrichWateringEffect();
    closeUp->CloseBottomUIPanel();
}
