#include "game/UI/OnButtonBase.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/GameManager.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/Popups.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Selectable.h"

void OnButtonBase::InjectDependencies(Platform::DI::Optional<GameManager> gameManager) {
    gameManager_ = gameManager;
}

void CancelOnButton::OnPressed() {
    if (auto* target = cancellable.Get())
        target->Cancel();
}

void ShowPopupOnButton::Awake() {
    OnButtonBase::Awake();
    popup_ = GetComponent<ShowSimplePopup>();
}

void ShowPopupOnButton::OnPressed() {
    if (auto* popup = popup_.Get()) {
        popup->ShowBlackPanel();
        popup->ShowPopup();
    }
}

void SwitchToHomeSceneOnButton::InjectDependencies(
    Platform::DI::Optional<GameManager> gameManager,
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory) {
    OnButtonBase::InjectDependencies(gameManager);
    factory_ = std::move(factory);
}

void SwitchToHomeSceneOnButton::OnPressed() {
    auto* helper = AnimationHelper::instance.Get();
    auto* canvas = GetGameObject().GetComponentInParent<Platform::Engine::UI::Canvas>(true);
    if (!helper || !canvas || !factory_ || !helper->GenericBlackPanel().IsValid())
        return;
    auto& panel = factory_->Instantiate(helper->GenericBlackPanel(), canvas->GetGameObject().GetTransform());
    helper->SceneFadeout(panel, HomeScene);
}
