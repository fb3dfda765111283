#include "game/Plants/LoadUnlockConfirmationPopUp.h"

#include "game/Hub/GameManager.h"
#include "game/Plants/PlantCard.h"
#include "game/Plants/PlantCardUnlockController.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/LoadedSprite.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITweens.h"
#include "platform/Tween/TransformTweens.h"

namespace Engine = Platform::Engine;
namespace EngineUI = Platform::Engine::UI;
using Platform::Tween::Ease;

void LoadUnlockConfirmationPopUp::InjectDependencies(
    std::shared_ptr<Platform::DI::Container> container,
    Platform::DI::Optional<Platform::Assets::Loader> loader) {
    gameManager_ = container->TryResolve<GameManager>();
    loader_ = loader.Ptr();
}

void LoadUnlockConfirmationPopUp::Start() {
    AnimationHelper* helper = AnimationHelper::instance.Get();
    if (helper && Dialogue && BlackPanel)
        helper->ObjectScaleAndGreyBackgroundFadeIn(*Dialogue, *BlackPanel);
    if (auto* button = OKButton.Get())
        okTap_ = button->OnClick.Add([this] { OKButtonPressed(); });
    if (!CardToDisplay)
        return;
    if (auto* name = CardNameText.Get())
        name->SetText(CardToDisplay->GetPlantCardName());
    if (loader_ && !CardToDisplay->GetPlantUnlockSpriteReference().empty()) {
        unlockPicture_ = loader_->LoadAssetAsync(CardToDisplay->GetPlantUnlockSpriteReference());
        unlockPicture_.OnCompleted([self = Engine::Ref<LoadUnlockConfirmationPopUp>(this)] {
            if (!self || !self->UnlockCardPackImage)
                return;
            if (self->unlockPicture_.GetStatus() != Platform::Assets::Handle::Status::Succeeded)
                return;
            Engine::GameObject& picture = self->UnlockCardPackImage->CreateChild("UnlockPicture");
            picture.AddComponent<EngineUI::RectTransform>().Stretch();
            SetLoadedSprite(self->unlockPicture_, picture.AddComponent<EngineUI::Image>());
        });
    }
}

void LoadUnlockConfirmationPopUp::OKButtonPressed() {
    if (pressed_)
        return;
    pressed_ = true;
    okTap_ = {};
    if (auto* button = OKButton.Get())
        button->GetGameObject().SetActive(false);
    if (loader_ && CardToDisplay && !CardToDisplay->GetSeedpackSpriteReference().empty()) {
        seedPack_ = loader_->LoadAssetAsync(CardToDisplay->GetSeedpackSpriteReference());
        seedPack_.OnCompleted([self = Engine::Ref<LoadUnlockConfirmationPopUp>(this)] {
            auto* image = self ? self->SeedpackImage.Get() : nullptr;
            if (image && SetLoadedSprite(self->seedPack_, *image))
                image->GetGameObject().SetActive(true);
        });
    }
    auto* icon = PlantCardIcon.Get();
    if (icon)
        icon->SetActive(true); // it may wait out of sight, inactive, until now
    auto* rect = icon ? icon->GetComponent<EngineUI::RectTransform>() : nullptr;
    if (!rect) {
        FlyIn();
        return;
    }
    iconHeight_ = rect->AnchoredPosition().y;
    EngineUI::AnchorPosTo(App().Tweens(), *rect, {rect->AnchoredPosition().x, plantCardButtonYPos},
                          DropSeconds)
        .SetEase(Ease::OutQuart)
        .OnComplete([this] { FlyIn(); });
}

void LoadUnlockConfirmationPopUp::FlyIn() {
    auto& tweens = App().Tweens();
    auto* icon = PlantCardIcon.Get();
    auto* seed = SeedpackImage.Get();
    if (seed) {
        Engine::Transform& t = seed->GetGameObject().GetTransform();
        Platform::Tween::ScaleTo(tweens, t, 1.0f, 0.2).SetEase(Ease::OutQuart);
        if (icon)
            Platform::Tween::LocalMoveTo(tweens, t, icon->GetTransform().LocalPosition(), 0.2)
                .SetEase(Ease::InSine)
                .SetDelay(0.6);
    }
    if (icon)
        Platform::Tween::ScaleTo(tweens, icon->GetTransform(), icon->GetTransform().LocalScale() * 1.5f, 0.5)
            .SetEase(Ease::Punch)
            .SetDelay(0.8);
    // The shrink's end carries the rest; without a seed pack a tween of nothing keeps the timing.
    Engine::Ref<LoadUnlockConfirmationPopUp> self(this);
    tweens
        .FromTo<float>(1, 0, 0.4,
                       [self](float v) {
                           if (self && self->SeedpackImage)
                               self->SeedpackImage->GetGameObject().GetTransform().SetLocalScale({v, v, v});
                       })
        .SetEase(Ease::InSine)
        .SetDelay(0.7)
        .OnComplete([self] {
            if (self)
                self->Unlock();
        });
}

void LoadUnlockConfirmationPopUp::Unlock() {
    auto& tweens = App().Tweens();
    if (auto* icon = PlantCardIcon.Get())
        if (auto* rect = icon->GetComponent<EngineUI::RectTransform>())
            EngineUI::AnchorPosTo(tweens, *rect, {rect->AnchoredPosition().x, iconHeight_}, 0.3)
                .SetEase(Ease::OutQuart)
                .SetDelay(0.3);
    // Stored before the wait: closing the game now keeps the card.
    if (gameManager_ && CardToDisplay)
        if (auto* unlocks =
                dynamic_cast<PlantCardUnlockController*>(gameManager_->PlantUnlockController.get()))
            unlocks->UnlockCardbyID(CardToDisplay->GetPlantID());
    Engine::Ref<LoadUnlockConfirmationPopUp> self(this);
    tweens.FromTo<float>(0, 1, CloseWaitSeconds, [](float) {}).OnComplete([self] {
        if (!self)
            return;
        if (self->PostClosePopupCallback)
            self->PostClosePopupCallback();
        self->GetGameObject().Destroy();
    });
}
