#pragma once
// The parts of a shop element, each following the nearest ShopItemElement (SetToShopItemBase: set up
// on enabling and on each of the element's refreshes):
//   SetShopItemName, SetShopItemDescription, SetShopItemImage   the entry's texts and portrait
//   SetShopItemDecorationTypeIcon     a decoration's kind icon (DecorationCategoryLookup)
//   SetShopItemRecommendedRoomIcon    a decoration's recommended room's preview
//   ShowIfStoreImageNew               the "new" badge
//   SetShopItemBuyButton              the price and the purchase through the device store once it
//                                     lists the product; a free pack's claim through its voucher
// The two icon parts skip their first setup: hidden at each enabling, set when they start and on each
// refresh.
// Hiding an element the player owns (each on the element's object; re-checked on its Purchased):
//   HideIfBoughtPet, HideIfBoughtRoom (also while rooms are locked), HideIfOwnedItem (held, or placed
//   in any room)
//   GetDecorationShopItem            the element's decoration, for parts set up beside it
// Spawners (children rebuilt at each enabling, through the scene's object factory):
//   SpawnDecorationShopItems         one element per decoration of its list
//   SpawnShopItemsFromMixedBundle    one element per item of the parent element's pack

#include "game/ShopCatalogue/ReactToParentComponentBase.h"
#include "game/ShopCatalogue/ShopItemElement.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <memory>
#include <string>
#include <vector>

class DecorationCategoryLookup;
class DecorationItemSO;
class GameManager;
class PetItemSO;
class RoomSO;
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Platform::Engine {
class GameObject;
namespace UI {
class Button;
class Image;
class Text;
} // namespace UI
} // namespace Platform::Engine

namespace Orvane::Tessary::Shop {

class SetToShopItemBase : public ReactToParentComponentBase<ShopItemElement> {
protected:
    const IStoreItem* Item() const;
    bool IsValid() const override;
    void Subscribe() override;
    void Unsubscribe() override;

private:
    Platform::Subscription refreshed_;
};

class SetShopItemName final : public SetToShopItemBase {
protected:
    void Awake() override;
    void ReactiveSetup() override;

private:
    Platform::Engine::UI::Text* text_ = nullptr;
};

class SetShopItemDescription final : public SetToShopItemBase {
protected:
    void Awake() override;
    void ReactiveSetup() override;

private:
    Platform::Engine::UI::Text* text_ = nullptr;
};

class SetShopItemImage final : public SetToShopItemBase {
protected:
    void Awake() override;
    void ReactiveSetup() override;

private:
    Platform::Engine::UI::Image* image_ = nullptr;
};

class SetShopItemDecorationTypeIcon final : public SetToShopItemBase {
public:
    const DecorationCategoryLookup* lookupObject = nullptr;

protected:
    void Awake() override;
    bool SkipFirstOnEnableSetup() const override { return true; }
    void IndependentSetup() override;
    void ReactiveSetup() override;

private:
    Platform::Engine::UI::Image* image_ = nullptr;
};

class SetShopItemRecommendedRoomIcon final : public SetToShopItemBase {
protected:
    void Awake() override;
    bool SkipFirstOnEnableSetup() const override { return true; }
    void IndependentSetup() override;
    void ReactiveSetup() override;

private:
    Platform::Engine::UI::Image* image_ = nullptr;
};

class ShowIfStoreImageNew final : public SetToShopItemBase {
protected:
    void ReactiveSetup() override;
};

class SetShopItemBuyButton final : public SetToShopItemBase {
public:
    Platform::Engine::Ref<Platform::Engine::UI::Text> text;

    std::string ProductId() const;
    // Throws std::runtime_error "IAP Service is not initialized!" without the store's controller.
    static void BuyProductID(const std::string& productId);
    void OnStoreInitialized();

protected:
    void Awake() override;
    void Subscribe() override;
    void Unsubscribe() override;
    void IndependentSetup() override;
    void ReactiveSetup() override;

private:
    bool IsFreeVoucher() const;
    void ReplaceClick(std::function<void()> action);

    Platform::Engine::UI::Button* button_ = nullptr;
    Platform::Subscription initialized_;
    Platform::Subscription click_;
};

class HideIfBoughtBase : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<ShopItemElement> shopItemElement;

    void InjectDependencies(Platform::DI::Optional<GameManager> gameManager);
    void UpdateVisibility();

protected:
    virtual bool AlreadyOwned() const = 0;
    void OnEnable() override;
    void OnDisable() override;

    std::shared_ptr<GameManager> gameManager_;

private:
    Platform::Subscription purchased_;
};

class HideIfBoughtPet final : public HideIfBoughtBase {
public:
    std::shared_ptr<const PetItemSO> petObject;
    int32_t PetId() const;

protected:
    bool AlreadyOwned() const override;
};

class HideIfBoughtRoom final : public HideIfBoughtBase {
public:
    std::shared_ptr<const RoomSO> roomObject;
    int32_t Id() const;

protected:
    bool AlreadyOwned() const override;
};

class HideIfOwnedItem final : public HideIfBoughtBase {
public:
    // Unset: the element's item.
    std::shared_ptr<const ItemSO> item;

protected:
    bool AlreadyOwned() const override;
};

class GetDecorationShopItem final : public Platform::Engine::Component {
public:
    const DecorationItemSO* DecorationItem() const { return decorationItem_.get(); }

protected:
    void Awake() override;

private:
    std::shared_ptr<const DecorationItemSO> decorationItem_;
};

class SpawnDecorationShopItems final : public Platform::Engine::Component {
public:
    Platform::Engine::Template elementTemplate;
    std::vector<std::shared_ptr<const DecorationItemSO>> items;

    void InjectDependencies(Platform::DI::Optional<DependencyInjection::SceneObjectFactory> factory);

protected:
    void OnEnable() override;

private:
    std::shared_ptr<DependencyInjection::SceneObjectFactory> factory_;
};

class SpawnShopItemsFromMixedBundle final : public Platform::Engine::Component {
public:
    Platform::Engine::Template elementTemplate;
    Platform::Engine::Ref<ShopItemElement> shopItemElement;

    void InjectDependencies(Platform::DI::Optional<DependencyInjection::SceneObjectFactory> factory);

protected:
    void OnEnable() override;

private:
    std::shared_ptr<DependencyInjection::SceneObjectFactory> factory_;
};

// Shows the sprite of the key on the image (enabled, at the sprite's native size).
void ShowShopSprite(Platform::Engine::UI::Image& image, const std::string& key);

// Destroys the object's children, then makes one element per item under it through the factory
// (each given its item as SetItem does).
void SpawnShopElements(Platform::Engine::GameObject& parent, const Platform::Engine::Template& element,
                       DependencyInjection::SceneObjectFactory* factory,
                       const std::vector<std::shared_ptr<const ItemSO>>& items);

} // namespace Orvane::Tessary::Shop
