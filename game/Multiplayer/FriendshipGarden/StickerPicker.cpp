/*
 * Fills the container with sticker toggles and remembers the id of the one last turned on. Toggles
 * report through the controller interface, so turning the first one on while building the list
 * already stores a choice for the water button to read.
 */
#include "game/Multiplayer/FriendshipGarden/StickerPicker.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "platform/DI/Container.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Selectable.h"

#include <string>

namespace Orvane::Tessary::FriendshipGarden {

namespace Engine = Platform::Engine;

void StickerPickerController::InstallBindings(Platform::DI::Container& c) {
    // Non-owning, because the component's lifetime belongs to its game object and not to the
    // container.
    c.Bind<IStickerPickerController>().FromInstance(
        std::shared_ptr<IStickerPickerController>(Engine::NonOwning(*this)));
}

void StickerPickerController::InjectDependencies(
    std::shared_ptr<BlossomBoosts::Controller> boosts,
    std::shared_ptr<DependencyInjection::SceneObjectFactory> factory) {
    boosts_ = Engine::Ref<BlossomBoosts::Controller>(boosts.get());
    factory_ = std::move(factory);
}

void StickerPickerController::Start() {
    Engine::GameObject* parent = container.Get();
    if (!parent || !boosts_ || !factory_)
        return;
    // Clears whatever the container held, so that only the toggles made below remain.
    for (auto* child : parent->GetTransform().Children())
        child->GetGameObject().Destroy();
    std::vector<BlossomBoosts::StickerData> choices = boosts_->Stickers();
    // Added last, so it becomes the first choice only when there are no stickers.
    choices.push_back(boosts_->NoSticker());
    for (const auto& sticker : choices) {
        auto& copy = factory_->Instantiate(stickerToggleTemplate, parent->GetTransform());
        copy.SetName("StickerToggle" + std::to_string(sticker.id));
        auto* toggle = copy.GetComponent<StickerToggle>();
        if (!toggle)
            continue;
        // Has to precede SetState below, since Setup makes the subscription that passes the
        // selection on.
        toggle->Setup(*this, sticker, toggleGroup.Get());
        toggles_.emplace_back(toggle);
    }
    if (!toggles_.empty())
        if (auto* first = toggles_.front().Get())
            first->SetState(true);
}

void StickerToggle::Setup(IStickerPickerController& controller, const BlossomBoosts::StickerData& sticker,
                          Engine::UI::ToggleGroup* group) {
    controller_ = &controller;
    stickerId_ = sticker.id;
    if (auto* image = stickerImage.Get()) {
        image->SetSprite(sticker.sprite.key, {110, 110});
        // A sticker without a sprite key shows no image at all.
        image->SetEnabled(!sticker.sprite.key.empty());
    }
    if (auto* t = toggle.Get()) {
        t->SetGroup(group);
        // Only turning on is reported. When the group switches from one toggle to another, the off
        // change is ignored, so the order of the two changes does not matter.
        changed_ = t->OnValueChanged.Add([this](bool on) {
            if (on && controller_)
                controller_->SelectSticker(stickerId_);
        });
    }
}

void StickerToggle::SetState(bool isOn) {
    if (auto* t = toggle.Get())
        t->SetIsOn(isOn);
}

} // namespace Orvane::Tessary::FriendshipGarden
