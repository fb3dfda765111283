/*
 * Keeps the parts of a shop element in step with the ShopItemElement they follow, hides what the
 * player owns, and builds elements from item lists. A part reads the element afresh in
 * ReactiveSetup, which the element's Refreshed event runs again, while IndependentSetup gives a
 * part its starting state. The buy button also waits for AndroidIAP, so its price needs both an
 * entry and a store that knows the product. The hiding parts listen to Purchased instead and
 * switch their whole object. Spawning keeps a fixed order: old children destroyed, element made,
 * item set, ownership checked.
 */
#include "game/ShopCatalogue/ShopItemViews.h"

#include "game/Buildings/BuildingCollection.h"
#include "game/Buildings/DecorationItemInfo.h"
#include "game/Buildings/RoomArea.h"
#include "game/Decoration/DecorationCategoryLookup.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/UIManagementModel.h"
#include "game/Item/EquippableCollection.h"
#include "game/Item/Inventory.h"
#include "game/Item/ItemSO.h"
#include "game/RewardService/Packs/RewardPackSO.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/Shop/Classic/AndroidIAP.h"
#include "game/Util/Log.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Render/Sprite.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace Orvane::Tessary::Shop {

namespace {

namespace EngineUI = Platform::Engine::UI;

// Null covers three cases alike: no element, an element without an item, and an item that is not a
// decoration (the cast fails). Callers need just one check.
const DecorationItemSO* ElementDecoration(const ShopItemElement* element) {
    return element ? dynamic_cast<const DecorationItemSO*>(element->ItemObject()) : nullptr;
}

} // namespace

void ShowShopSprite(EngineUI::Image& image, const std::string& key) {
    auto sprite = Platform::Render::Sprite::FromKey(key);
    image.SetSprite(sprite.key,
                    {static_cast<float>(sprite.pixelWidth), static_cast<float>(sprite.pixelHeight)});
    // The parts below disable their image when they have nothing to show, so setting the sprite
    // alone would leave it hidden.
    image.SetEnabled(true);
}

// ---------------------------------------------------------------- the base

const IStoreItem* SetToShopItemBase::Item() const {
    const ShopItemElement* shown = Element();
    return shown ? shown->Item() : nullptr;
}

// A part with no element counts as invalid, the same as one whose element says so itself.
bool SetToShopItemBase::IsValid() const {
    const ShopItemElement* shown = Element();
    return shown && shown->IsValid();
}

void SetToShopItemBase::Subscribe() {
    // The callback holds a Ref rather than this, and asks it again at each refresh, so a part
    // destroyed in the meantime is skipped instead of called.
    Platform::Engine::Ref<SetToShopItemBase> self(this);
    if (auto* shown = Element())
        refreshed_ = shown->Refreshed.Add([self] {
            if (auto* part = self.Get())
                part->ReactiveSetup();
        });
}

void SetToShopItemBase::Unsubscribe() {
    refreshed_.Reset();
}

// ---------------------------------------------------------------- texts and pictures

void SetShopItemName::Awake() {
    text_ = GetComponent<EngineUI::Text>();
}

// With no text component or no entry the label keeps what it last showed; it is not blanked.
void SetShopItemName::ReactiveSetup() {
    if (text_ && Item())
        text_->SetText(Item()->StoreName());
}

void SetShopItemDescription::Awake() {
    text_ = GetComponent<EngineUI::Text>();
}

void SetShopItemDescription::ReactiveSetup() {
    if (text_ && Item())
        text_->SetText(Item()->StoreDescription());
}

void SetShopItemImage::Awake() {
    image_ = GetComponent<EngineUI::Image>();
}

void SetShopItemImage::ReactiveSetup() {
    if (!image_ || !Item())
        return;
    // An entry without a portrait disables the image, so the picture of an earlier entry does not
    // stay; a later refresh with a portrait enables it again through ShowShopSprite.
    const auto portrait = Item()->StorePortrait();
    if (!portrait.IsSet()) {
        image_->SetEnabled(false);
        return;
    }
    ShowShopSprite(*image_, portrait.RuntimeKey);
}

void SetShopItemDecorationTypeIcon::Awake() {
    image_ = GetComponent<EngineUI::Image>();
}

// ReactiveSetup can only turn the icon on. Hiding it here is what keeps it away for entries that
// are no decoration or whose category has no icon.
void SetShopItemDecorationTypeIcon::IndependentSetup() {
    if (image_)
        image_->SetEnabled(false);
}

void SetShopItemDecorationTypeIcon::ReactiveSetup() {
    const DecorationItemSO* decoration = ElementDecoration(Element());
    if (!image_ || !decoration)
        return;
    // A lookup assigned to the part wins over the shipped one.
    const DecorationCategoryLookup& lookup =
        lookupObject ? *lookupObject : DecorationCategoryLookup::Shipped();
    const CategoryData* data = lookup.GetData(decoration->typeOfDecoration);
    if (data && !data->Icon.empty())
        ShowShopSprite(*image_, data->Icon);
}

void SetShopItemRecommendedRoomIcon::Awake() {
    image_ = GetComponent<EngineUI::Image>();
}

void SetShopItemRecommendedRoomIcon::IndependentSetup() {
    if (image_)
        image_->SetEnabled(false);
}

// Each missing link (decoration, recommended room, preview) ends the setup without touching the
// image, which then stays as IndependentSetup left it on enabling.
void SetShopItemRecommendedRoomIcon::ReactiveSetup() {
    const DecorationItemSO* decoration = ElementDecoration(Element());
    if (!image_ || !decoration || !decoration->RecommendedRoom())
        return;
    const auto& preview = decoration->RecommendedRoom()->PreviewForDecoItems();
    if (preview.IsSet())
        ShowShopSprite(*image_, preview.RuntimeKey);
}

// Switches the badge's whole object, children included, and not just an image on it.
void ShowIfStoreImageNew::ReactiveSetup() {
    if (const ShopItemElement* shown = Element())
        GetGameObject().SetActive(shown->IsNew());
}

// ---------------------------------------------------------------- the buy button

void SetShopItemBuyButton::Awake() {
    button_ = GetComponent<EngineUI::Button>();
}

std::string SetShopItemBuyButton::ProductId() const {
    return Item() ? Item()->StoreId() : std::string();
}

// Only an element showing a bundle can be a free voucher; a missing element or pack gives false,
// and the button takes the purchase path.
bool SetShopItemBuyButton::IsFreeVoucher() const {
    const ShopItemElement* shown = Element();
    const MixedRewardPackSO* pack = shown ? shown->BundleObject() : nullptr;
    return pack && pack->IsFreeVoucher();
}

void SetShopItemBuyButton::Subscribe() {
    // The base's subscription to Refreshed has to be kept as well, since this override replaces
    // it; Unsubscribe drops both in the same way.
    SetToShopItemBase::Subscribe();
    Platform::Engine::Ref<SetShopItemBuyButton> self(this);
    initialized_ = AndroidIAP::Initialized().Add([self] {
        if (auto* button = self.Get())
            button->OnStoreInitialized();
    });
}

void SetShopItemBuyButton::Unsubscribe() {
    SetToShopItemBase::Unsubscribe();
    initialized_.Reset();
}

// Leaves the button with one listener at most: everything on OnClick is cleared, not just the one
// added here, so repeated setups cannot make one tap buy twice. An empty action only clears. The
// button must exist; both callers return first when it does not.
void SetShopItemBuyButton::ReplaceClick(std::function<void()> action) {
    click_.Reset();
    button_->OnClick.Clear();
    if (action)
        click_ = button_->OnClick.Add(std::move(action));
}

void SetShopItemBuyButton::IndependentSetup() {
    if (!button_)
        return;
    if (IsFreeVoucher()) {
        button_->SetInteractable(true);
        // The claim outlives this call, so it takes a Ref to the element instead of a pointer, and
        // its result is not waited for.
        Platform::Engine::Ref<ShopItemElement> shown(Element());
        ReplaceClick([shown] { ShopItemElement::ClaimFreeVoucher(shown).Forget(); });
        return;
    }
    // Until the store confirms the product the button is dead, and a buy action from an earlier
    // enabling is removed.
    button_->SetInteractable(false);
    ReplaceClick({});
}

// Covers a store that was ready before this part was enabled. If it is not ready yet, the
// Initialized event set up in Subscribe leads to the same step, so either order ends with a price.
void SetShopItemBuyButton::ReactiveSetup() {
    if (IsFreeVoucher())
        return;
    if (!AndroidIAP::StoreController.expired())
        OnStoreInitialized();
}

void SetShopItemBuyButton::OnStoreInitialized() {
    // A free pack is claimed, never bought: its claim stays the button's only listener.
    if (IsFreeVoucher())
        return;
    const std::string productId = ProductId();
    // True for an empty id as well as for one of blanks only, so entries with no store product
    // leave quietly and do not log an error. The unsigned char matters because isspace is
    // undefined for negative values.
    if (std::all_of(productId.begin(), productId.end(), [](unsigned char c) { return std::isspace(c); }))
        return;
    auto controller = AndroidIAP::StoreController.lock();
    std::optional<Platform::Device::StoreProduct> product;
    if (controller)
        product = controller->WithId(productId);
    // Reached both when the controller is gone and when it does not list the id; the button then
    // keeps the disabled state from IndependentSetup.
    if (!product) {
        Log::Error("Couldn't find product with the id: " + productId);
        return;
    }
    if (!button_)
        return;
    button_->SetInteractable(true);
    // The id is copied into the action because product is local and ends with this call.
    ReplaceClick([id = product->Id] { BuyProductID(id); });
    if (auto* price = text.Get())
        price->SetText(product->LocalizedPriceString);
}

// The controller is fetched again at each tap, not kept from setup, so a store that went away in
// between is noticed here.
void SetShopItemBuyButton::BuyProductID(const std::string& productId) {
    auto controller = AndroidIAP::StoreController.lock();
    if (!controller)
        throw std::runtime_error("IAP Service is not initialized!");
    controller->InitiatePurchase(productId);
}

// ---------------------------------------------------------------- hiding what is owned

void HideIfBoughtBase::InjectDependencies(Platform::DI::Optional<GameManager> gameManager) {
    gameManager_ = gameManager;
}

// An element assigned beforehand is kept; otherwise the one on the same object is used. The check
// at the end runs even with no element, since a pet or room part can decide from its own object.
void HideIfBoughtBase::OnEnable() {
    if (!shopItemElement)
        shopItemElement = GetComponent<ShopItemElement>();
    Platform::Engine::Ref<HideIfBoughtBase> self(this);
    if (auto* shown = shopItemElement.Get())
        purchased_ = shown->Purchased.Add([self] {
            if (auto* hide = self.Get())
                hide->UpdateVisibility();
        });
    UpdateVisibility();
}

void HideIfBoughtBase::OnDisable() {
    purchased_.Reset();
}

// Public because SpawnShopElements has to repeat the check once the element has its item.
void HideIfBoughtBase::UpdateVisibility() {
    GetGameObject().SetActive(!AlreadyOwned());
}

int32_t HideIfBoughtPet::PetId() const {
    return petObject ? petObject->ID : 0;
}

// Anything missing on the way to the pet collection counts as not owned, so the offer stays
// visible. Checking petObject first also keeps the fallback id 0 from being looked up.
bool HideIfBoughtPet::AlreadyOwned() const {
    const UIManagementModel* model = gameManager_ ? gameManager_->UIModel.get() : nullptr;
    return petObject && model && model->Pets() && model->Pets()->HasPet(PetId());
}

int32_t HideIfBoughtRoom::Id() const {
    return roomObject ? roomObject->ID : 0;
}

bool HideIfBoughtRoom::AlreadyOwned() const {
    const UIManagementModel* model = gameManager_ ? gameManager_->UIModel.get() : nullptr;
    const GameStateNew* state = gameManager_ ? gameManager_->GameStateData.get() : nullptr;
    if (!roomObject || !model || !model->Rooms())
        return false;
    // Two reasons hide a room: it is in the default building, or rooms are still locked. With a
    // room not owned and RoomUnlocked false the result is true, so it is hidden; with no game
    // state only ownership counts.
    return model->Rooms()->HasRoomInDefaultBuilding(Id()) || (state && !state->RoomUnlocked);
}

bool HideIfOwnedItem::AlreadyOwned() const {
    const UIManagementModel* model = gameManager_ ? gameManager_->UIModel.get() : nullptr;
    // Unset, the element's own item (a spawned element is given its item after it is made).
    const ItemSO* item = this->item.get();
    if (!item)
        if (const auto* shown = shopItemElement.Get())
            item = shown->ItemObject();
    if (!item || !model)
        return false;
    // The inventory is asked by id and type together, whereas placed items below are matched by id
    // alone. A missing inventory does not end the search.
    if (model->PlayerInventory() && model->PlayerInventory()->GetItemByID(item->ID, item->TypeOfItem))
        return true;
    if (!model->Rooms())
        return false;
    for (const auto& room : model->Rooms()->GetAllRooms())
        if (room)
            for (const auto& placed : room->RoomItems)
                if (placed && placed->ItemID == item->ID)
                    return true;
    return false;
}

// Read once, at Awake, and held as a shared pointer, so the decoration lives as long as this part.
// It stays null for bundles and for items of another kind.
void GetDecorationShopItem::Awake() {
    const auto* shown = GetComponent<ShopItemElement>();
    if (shown && shown->IsItem())
        decorationItem_ = std::dynamic_pointer_cast<const DecorationItemSO>(shown->itemObject);
}

// ---------------------------------------------------------------- spawners

void SpawnShopElements(Platform::Engine::GameObject& parent, const Platform::Engine::Template& element,
                       DependencyInjection::SceneObjectFactory* factory,
                       const std::vector<std::shared_ptr<const ItemSO>>& items) {
    // Clearing comes before the checks, so an invalid template or a missing factory leaves the
    // parent empty, not filled with old elements.
    for (auto* child : parent.GetTransform().Children())
        child->GetGameObject().Destroy();
    if (!element.IsValid())
        return;
    if (!factory) {
        Log::Error("The shop's elements of " + parent.Name() + " have no object factory to be made with");
        return;
    }
    for (const auto& item : items) {
        auto& made = factory->Instantiate(element, parent.GetTransform());
        if (auto* shown = made.GetComponent<ShopItemElement>())
            shown->SetItem(item);
        // What is owned hides now that the element knows its item.
        if (auto* hide = made.GetComponent<HideIfBoughtBase>())
            hide->UpdateVisibility();
    }
}

void SpawnDecorationShopItems::InjectDependencies(
    Platform::DI::Optional<DependencyInjection::SceneObjectFactory> factory) {
    factory_ = factory;
}

void SpawnDecorationShopItems::OnEnable() {
    // A vector of decorations does not convert to a vector of items, so the list is copied pointer
    // by pointer into the base type.
    SpawnShopElements(GetGameObject(), elementTemplate, factory_.get(), {items.begin(), items.end()});
}

void SpawnShopItemsFromMixedBundle::InjectDependencies(
    Platform::DI::Optional<DependencyInjection::SceneObjectFactory> factory) {
    factory_ = factory;
}

void SpawnShopItemsFromMixedBundle::OnEnable() {
    // The search goes up the parents because the list sits inside the pack's element. When no pack
    // is found the children are left as they are, since the return comes before SpawnShopElements.
    if (!shopItemElement)
        shopItemElement = GetGameObject().GetComponentInParent<ShopItemElement>(true);
    const ShopItemElement* parent = shopItemElement.Get();
    const MixedRewardPackSO* pack = parent ? parent->BundleObject() : nullptr;
    if (!pack) {
        Log::Error("A pack's item list finds no pack element above it");
        return;
    }
    // The pack's own items, then each sub-pack's.
    std::vector<std::shared_ptr<const ItemSO>> items(pack->rewardItems.begin(), pack->rewardItems.end());
    // Goes one level down only, skips null sub-packs and keeps duplicates: a pack with 2 items and
    // sub-packs of 3 and 1 gives 6 elements, the pack's own first.
    for (const auto& sub : pack->rewardPacks)
        if (sub)
            items.insert(items.end(), sub->rewardItems.begin(), sub->rewardItems.end());
    SpawnShopElements(GetGameObject(), elementTemplate, factory_.get(), items);
}

} // namespace Orvane::Tessary::Shop
