/*
 * Turns a tap or a button press into at most one tutorial step, with a guard that is dropped
 * before the step is made.
 */
#include "game/Tutorial/TutorialRelays.h"

#include "game/Tutorial/TutorialProgress.h"
#include "platform/Engine/GameObject.h"

void TutorialObjectTapped::OnPointerClick(Platform::Engine::UI::PointerEventData&) {
    if (!IsActiveAndEnabled())
        return;
    SwitchOff();
    AdvanceTutorial();
}

void TutorialObjectTapped::SwitchOff() {
    SetEnabled(false);
    for (auto& partner : Partners)
        if (auto* other = partner.Get())
            other->SetEnabled(false);
}

void TutorialButtonPressed::OnClick() {
    if (!TutorialManagerExists()) {
        if (auto* parent = GetGameObject().Parent())
            parent->Destroy();
        return;
    }
    if (!armed_)
        return;
    // Disarming comes before the advance, so an Arm during it lasts.
    armed_ = false;
    AdvanceTutorial();
}
