#include "game/Plants/LoadPotRewardPopup.h"

#include "game/UI/Animation/AnimationHelper.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITweens.h"
#include "platform/Render/Sprite.h"
#include "platform/Tween/TransformTweens.h"

namespace Engine = Platform::Engine;
namespace EngineUI = Platform::Engine::UI;
using Platform::Tween::Ease;

namespace {

// The popup entrance: the panel dims while the dialogue grows into place; both shown as they are
// without an animation helper.
void ShowPotPopupWithEntrance(const Engine::Ref<Engine::GameObject>& dialogue,
                              const Engine::Ref<Engine::GameObject>& panel) {
    auto* helper = AnimationHelper::instance.Get();
    if (helper && dialogue && panel)
        helper->ObjectScaleAndGreyBackgroundFadeIn(*dialogue, *panel);
}

} // namespace

bool ShowPotPicture(EngineUI::Image& image, const std::string& spriteKey) {
    if (spriteKey.empty())
        return false;
    auto sprite = Platform::Render::Sprite::FromKey(spriteKey);
    if (sprite.pixelWidth <= 0 || sprite.pixelHeight <= 0)
        return false;
    image.preserveAspect = true;
    image.SetSprite(sprite.key,
                    {static_cast<float>(sprite.pixelWidth), static_cast<float>(sprite.pixelHeight)});
    return true;
}

// ---------------------------------------------------------------- LoadPotRewardPopup

void LoadPotRewardPopup::Awake() {
    if (auto* button = OKButton.Get())
        tap_ = button->OnClick.Add([this] { OkayButtonPressed(); });
    if (auto* icon = RewardIcon.Get())
        icon->GetGameObject().SetActive(false);
}

void LoadPotRewardPopup::Start() {
    ShowPotPopupWithEntrance(Dialogue, BlackPanel);
}

void LoadPotRewardPopup::DisplayPotImage(const std::string& spriteKey) {
    if (auto* image = PotImage.Get())
        ShowPotPicture(*image, spriteKey);
}

void LoadPotRewardPopup::DisplayDescription(const std::string& name, const std::string& description) {
    if (auto* text = Description.Get())
        text->SetText("<b>" + name + "</b>\n\n" + description);
}

void LoadPotRewardPopup::OkayButtonPressed() {
    if (closing_)
        return;
    closing_ = true;
    if (InventoryIcon && RewardIcon)
        FlyToInventory();
    else
        Close();
}

void LoadPotRewardPopup::Close() {
    auto callback = CloseCallback;
    GetGameObject().Destroy();
    if (callback)
        callback();
}

void LoadPotRewardPopup::FlyToInventory() {
    auto& tweens = App().Tweens();
    Engine::Ref<LoadPotRewardPopup> self(this);
    auto alive = [self] { return static_cast<bool>(self); };
    if (auto* ok = OKButton.Get())
        ok->GetGameObject().SetActive(false);
    Engine::GameObject& inventory = *InventoryIcon;
    EngineUI::Image& reward = *RewardIcon;
    reward.GetGameObject().SetActive(true);
    auto* inventoryRect = inventory.GetComponent<EngineUI::RectTransform>();
    const float restingY = inventoryRect ? inventoryRect->AnchoredPosition().y : 0;
    inventory.SetActive(true);
    if (auto* graphic = inventory.GetComponent<EngineUI::Graphic>()) {
        graphic->SetAlpha(0);
        EngineUI::FadeGraphic(tweens, *graphic, 1, 0.3).SetLink(alive);
    }
    if (inventoryRect)
        EngineUI::AnchorPosTo(tweens, *inventoryRect, {inventoryRect->AnchoredPosition().x, 140}, 0.3)
            .SetEase(Ease::OutQuart)
            .SetLink(alive);

    // The pot's picture flies into the icon, which bounces and goes back to where it rested.
    if (auto* image = PotImage.Get())
        reward.SetSprite(image->spriteKey, image->spriteSize);
    Engine::Transform& flying = reward.GetTransform();
    flying.SetLocalScale({0, 0, 1});
    Platform::Tween::ScaleTo(tweens, flying, 1.0f, 0.2).SetEase(Ease::OutQuart).SetLink(alive);
    Platform::Tween::MoveTo(tweens, flying, inventory.GetTransform().Position(), 0.2)
        .SetDelay(0.8)
        .SetEase(Ease::InSine)
        .SetLink(alive);
    Platform::Tween::ScaleTo(tweens, flying, 0.0f, 0.4).SetDelay(0.8).SetEase(Ease::InSine).SetLink(alive);
    Platform::Tween::ScaleTo(tweens, inventory.GetTransform(), 1.5f, 0.5)
        .SetDelay(1.0)
        .SetEase(Ease::Punch)
        .SetLink(alive)
        .OnComplete([self, restingY] {
            auto* popup = self.Get();
            auto* rect = popup && popup->InventoryIcon
                             ? popup->InventoryIcon->GetComponent<EngineUI::RectTransform>()
                             : nullptr;
            if (!rect) {
                if (popup)
                    popup->Close();
                return;
            }
            EngineUI::AnchorPosTo(popup->App().Tweens(), *rect, {rect->AnchoredPosition().x, restingY}, 0.3)
                .SetDelay(0.3)
                .SetEase(Ease::InQuart)
                .SetLink([self] { return static_cast<bool>(self); })
                .OnComplete([self] {
                    if (auto* p = self.Get())
                        p->Close();
                });
        });
}

// ---------------------------------------------------------------- LoadFeaturedPotGiftPopUp

void LoadFeaturedPotGiftPopUp::Awake() {
    if (auto* button = CloseButton.Get())
        tap_ = button->OnClick.Add([this] { CloseButtonPressed(); });
}

void LoadFeaturedPotGiftPopUp::Start() {
    ShowPotPopupWithEntrance(DialogueBackground, BlackPanel);
}

void LoadFeaturedPotGiftPopUp::DisplayPotImage(const std::string& spriteKey) {
    if (auto* image = FeaturedPotImage.Get())
        ShowPotPicture(*image, spriteKey);
}

void LoadFeaturedPotGiftPopUp::CloseButtonPressed() {
    GetGameObject().Destroy();
}
