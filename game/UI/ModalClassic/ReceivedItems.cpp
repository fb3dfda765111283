#include "game/UI/ModalClassic/ReceivedItems.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Item/ItemSO.h"
#include "game/PlayerState/IInventory.h"
#include "game/Util/Log.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Render/Sprite.h"

namespace Orvane::Tessary::UI::ModalClassic::ReceivedItems {

// ---------------------------------------------------------------- RenderItemSO

void RenderItemSO::InjectDependencies(Platform::DI::Optional<Platform::Assets::Loader> loader) {
    loader_ = loader;
}

void RenderItemSO::ReleaseSprite() {
    ++load_;
    if (sprite_.IsValid())
        sprite_.Release();
    sprite_ = {};
}

void RenderItemSO::SetItem(const ItemSO& item, uint32_t count) {
    if (auto* title = itemTitle.Get())
        title->SetText(item.Title);

    ReleaseSprite();
    const auto& reference = item.ItemSpriteReference();
    if (reference.IsSet() && loader_) {
        sprite_ = loader_->LoadAssetAsync(reference);
        Platform::Engine::Ref<RenderItemSO> self = this;
        uint64_t load = load_;
        sprite_.OnCompleted([self, load] {
            if (auto* renderer = self.Get())
                renderer->SpriteLoaded(load);
        });
    }

    if (auto* description = itemDescription.Get())
        description->SetText(item.Description);
    if (auto* countText = itemCount.Get()) {
        countText->SetEnabled(count != 1);
        countText->SetText("X " + std::to_string(count));
    }
    if (auto* artist = itemArtist.Get()) {
        if (auto* decoration = dynamic_cast<const DecorationItemSO*>(&item))
            artist->SetText(decoration->ArtistName);
        else if (auto* pot = dynamic_cast<const PotItemSO*>(&item))
            artist->SetText(pot->ArtistName);
        else
            artist->SetText("");
    }
}

void RenderItemSO::SpriteLoaded(uint64_t load) {
    // A load for an earlier item was released when the next item came.
    if (load != load_ || !sprite_.IsValid())
        return;
    auto asset = sprite_.Result();
    auto* image = itemImage.Get();
    if (!asset || !image)
        return;
    auto sprite = Platform::Render::Sprite::FromKey(asset->Key);
    image->preserveAspect = true;
    image->SetSprite(sprite.key,
                     {static_cast<float>(sprite.pixelWidth), static_cast<float>(sprite.pixelHeight)});
}

void RenderItemSO::OnDestroy() {
    ReleaseSprite();
}

// ---------------------------------------------------------------- Controller

void Controller::InjectDependencies(Platform::DI::Optional<PlayerState::IInventory> inventory,
                                    std::shared_ptr<DependencyInjection::SceneObjectFactory> factory) {
    inventory_ = inventory;
    factory_ = std::move(factory);
}

RenderItemSO* Controller::TakeRenderer() {
    while (!reusable_.empty()) {
        auto renderer = reusable_.front();
        reusable_.pop_front();
        if (renderer)
            return renderer.Get();
    }
    auto* parent = multiItemParent.Get();
    if (!parent || !multiItemRendererTemplate.IsValid() || !factory_)
        return nullptr;
    return &factory_->Instantiate<RenderItemSO>(multiItemRendererTemplate, parent->GetTransform());
}

void Controller::OnEnable() {
    if (!inventory_)
        return;
    const auto& items = inventory_->RecentlyAddedItems();
    if (items.size() == 1) {
        if (auto* single = singleItemRenderer.Get(); single && items.front().first)
            single->SetItem(*items.front().first, items.front().second);
        return;
    }
    for (const auto& [item, count] : items) {
        if (!item)
            continue;
        RenderItemSO* renderer = TakeRenderer();
        if (!renderer)
            return;
        renderer->SetItem(*item, count);
        renderer->GetGameObject().SetActive(true);
        used_.emplace_back(renderer);
    }
}

void Controller::OnDisable() {
    while (!used_.empty()) {
        auto renderer = used_.front();
        used_.pop_front();
        if (auto* r = renderer.Get()) {
            r->GetGameObject().SetActive(false);
            reusable_.push_back(renderer);
        }
    }
}

// ---------------------------------------------------------------- ToggleOnItemCount

void ToggleOnItemCount::Awake() {
    size_t count = inventory_ ? inventory_->RecentlyAddedItems().size() : 0;
    switch (visibleState) {
    case ShowState::NoItems:
        GetGameObject().SetActive(count == 0);
        return;
    case ShowState::SingleItem:
        GetGameObject().SetActive(count == 1);
        return;
    case ShowState::MultiItem:
        GetGameObject().SetActive(count > 1);
        return;
    }
    Log::Error(UnhandledStateError);
    GetGameObject().SetActive(false);
}

} // namespace Orvane::Tessary::UI::ModalClassic::ReceivedItems
