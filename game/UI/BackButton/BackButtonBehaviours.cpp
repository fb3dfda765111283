#include "game/UI/BackButton/BackButtonBehaviours.h"

#include "game/UI/BackButton/BackButtonManager.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/UI/Selectable.h"

namespace Orvane::Tessary {

void BackButtonBehaviour::OnEnable() {
    if (BackButtonManager* manager = BackButtonManager::Instance())
        manager->AddToStack(*this);
}

void BackButtonBehaviour::OnDisable() {
    if (BackButtonManager* manager = BackButtonManager::Instance())
        manager->RemoveIfPossible(*this);
}

void AssignButtonToBackButton::Awake() {
    button_ = GetComponent<Platform::Engine::UI::Button>();
}

void AssignButtonToBackButton::OnEnable() {
    BackButtonBehaviour::OnEnable();
    if (auto* button = button_.Get())
        click_ = button->OnClick.Add([this] {
            if (BackButtonManager* manager = BackButtonManager::Instance())
                manager->RemoveIfPossible(*this);
        });
}

void AssignButtonToBackButton::OnDisable() {
    click_.Reset();
    BackButtonBehaviour::OnDisable();
}

void AssignButtonToBackButton::Apply() {
    click_.Reset();
    // The click is raised whatever the button's state: its behaviour has left the stack, so a press
    // refused while the button is not interactable (a popup still fading in, say) would lose the key
    // and leave the element open under the next back key.
    if (auto* button = button_.Get())
        button->OnClick.Invoke();
}

void QuitOnBackButton::Apply() {
    App().Quit();
}

} // namespace Orvane::Tessary
