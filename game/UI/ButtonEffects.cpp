#include "game/UI/ButtonEffects.h"

#include "game/Hub/GameManager.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Selectable.h"

namespace Orvane::Tessary::UI {

void ButtonEffects::InjectDependencies(std::shared_ptr<Platform::DI::Container> container) {
    container_ = container;
}

void ButtonEffects::Awake() {
    buttonOrToggle_ = GetComponent<Platform::Engine::UI::Selectable>();
    for (IAllowSound* allow : GetGameObject().GetComponents<IAllowSound>())
        soundAllowComponents_.emplace_back(allow);
    if (auto container = container_.lock())
        gameManager_ = container->TryResolve<GameManager>();
}

void ButtonEffects::OnPointerClick(Platform::Engine::UI::PointerEventData&) {
    if (auto* control = buttonOrToggle_.Get(); control && !control->IsInteractable())
        return;
    for (const auto& allow : soundAllowComponents_)
        if (auto* a = allow.Get(); a && !a->IsSoundAllowed())
            return;
    if (Profile == EffectProfile::Silent || !gameManager_)
        return;
    gameManager_->NotifyObservers(GameEventType::ButtonClicked);
}

} // namespace Orvane::Tessary::UI
