/*
 * Lays out a small store and reports on its status line what the store announces.
 * BuildStoreGallery creates a column of entries and buttons and passes asset keys only; small
 * source components read the definitions when they wake. StoreGallery is the running part: on
 * start it subscribes to the store, logs in if needed and then asks for the prices. Callbacks that
 * may run after the gallery is gone hold a Ref and test it before use.
 */
#include "dev/StoreGallery.h"

#include "dev/GalleryLayout.h"

#include "game/Actions/TriggerActionsOnPressed.h"
#include "game/Backend/AccountManager/IManager.h"
#include "game/Hub/GameManager.h"
#include "game/Item/ItemSO.h"
#include "game/RewardService/IManager.h"
#include "game/RewardService/Packs/RewardPackSO.h"
#include "game/RewardService/Types/RewardFactory.h"
#include "game/ShopCatalogue/PurchasePopup.h"
#include "game/ShopCatalogue/ShopCatalogueScreen.h"
#include "game/ShopCatalogue/StoreManager.h"
#include "game/Telemetry/IBackend.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "game/UI/Modal/IManager.h"
#include "game/UI/SceneCanvases.h"
#include "game/Util/Log.h"
#include "platform/Assets/Loader.h"
#include "platform/Backend/IClient.h"
#include "platform/Device/PurchaseStore.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

namespace Orvane::Tessary::Dev {

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;

const Color StoreInk{0.22f, 0.2f, 0.25f, 1};
const Color StorePaper{0.97f, 0.93f, 0.86f, 1};
const Color StoreCard{1, 0.99f, 0.96f, 1};
const Color StoreBlue{0.35f, 0.52f, 0.72f, 1};
const Color StoreLeaf{0.36f, 0.62f, 0.45f, 1};

// Gives the entry's controller its definition, read by key, before the controller starts.
class StoreGalleryEntrySource final : public Component {
public:
    // StoreEntry is called with one key set and the other empty; an empty key leaves the matching
    // field of the controller untouched.
    std::string itemKey;
    std::string packKey;
    void InjectDependencies(Platform::DI::Optional<Platform::Assets::Loader> loader) { loader_ = loader; }

protected:
    // Without a controller on the same object or without a loader, nothing is set. A read that
    // throws a standard exception is logged and goes no further, so a bad key costs one entry its
    // definition while the rest of the scene carries on.
    void Awake() override {
        auto* controller = GetComponent<Shop::ShopItem::Controller>();
        if (!controller || !loader_)
            return;
        try {
            if (!itemKey.empty())
                controller->item = loader_->ReadDataNow<ItemSO>(itemKey);
            if (!packKey.empty())
                controller->bundle = loader_->ReadDataNow<MixedRewardPackSO>(packKey);
        } catch (const std::exception& e) {
            Log::Error(std::string("The store gallery's entry does not load: ") + e.what());
        }
    }

private:
    std::shared_ptr<Platform::Assets::Loader> loader_;
};

// Grants the welcome pack on every press; reads it by key when it wakes.
class StoreGalleryGift final : public Component {
public:
    void InjectDependencies(Platform::DI::Optional<Platform::Assets::Loader> loader) { loader_ = loader; }

protected:
    // Looks up the award component on its own object and fills in its reward. As with the entries,
    // a missing component or loader leaves the reward unset, and a failed read is logged instead
    // of stopping the scene.
    void Awake() override {
        auto* award = GetComponent<AwardItemsOnButton>();
        if (!award || !loader_)
            return;
        try {
            award->rewardObject = loader_->ReadDataNow<MixedRewardPackSO>(StoreGallery::GiftPackKey);
        } catch (const std::exception& e) {
            Log::Error(std::string("The store gallery's gift does not load: ") + e.what());
        }
    }

private:
    std::shared_ptr<Platform::Assets::Loader> loader_;
};

// Creates a row for the column's layout group. The group controls width and height, so a row
// states just its preferred height and sets no anchors or size of its own.
GameObject& StoreRow(GameObject& column, const std::string& name, float height) {
    GameObject& o = column.CreateChild(name);
    o.AddComponent<RectTransform>();
    o.AddComponent<LayoutElement>().preferredHeight = height;
    return o;
}

// Creates a wrapped, left-aligned text that ignores taps. The one anchor serves as both minimum
// and maximum, so box is a fixed size and not a margin, and position is counted from that single
// point of the parent. Callers may override the alignment on the returned text, as the price does.
Text& StoreText(GameObject& parent, const std::string& name, const std::string& text, float size,
                Color colour, Vector2 anchor, Vector2 position, Vector2 box) {
    GameObject& o = parent.CreateChild(name);
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(box);
    auto& label = o.AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(colour);
    label.SetWrap(true);
    label.raycastTarget = false;
    label.SetAlignment(Text::HorizontalAlignment::Left, Text::VerticalAlignment::Middle);
    return label;
}

// One entry: its own context with the controller, its texts and its button.
void StoreEntry(GameObject& column, const std::string& name, const std::string& itemKey,
                const std::string& packKey) {
    GameObject& o = StoreRow(column, name, 300);
    auto& card = o.AddComponent<Image>();
    card.SetColor(StoreCard);
    card.cornerRadius = 32;
    card.raycastTarget = false;
    // The controller is installed in a context on the row and not in the scene's, so that each of
    // the two entries has a controller for its own product.
    auto& context = o.AddComponent<ObjectContext>();
    auto& controller = context.AddInstaller<Shop::ShopItem::Controller>();
    // Only packKey decides the mode: the decoration passes an empty one and becomes an Item, the
    // pack passes its key and becomes a Bundle.
    controller.mode =
        packKey.empty() ? Shop::ShopItem::Controller::Mode::Item : Shop::ShopItem::Controller::Mode::Bundle;
    auto& source = o.AddComponent<StoreGalleryEntrySource>();
    source.itemKey = itemKey;
    source.packKey = packKey;
    // Created empty, because the attached component supplies the text; its mode picks the
    // product's name here, and the description and price further down.
    StoreText(o, name + "Name", "", 46, StoreInk, {0, 1}, {330, -70}, {580, 80})
        .GetGameObject()
        .AddComponent<Shop::ShopItem::SetTextToShopItem>()
        .mode = Shop::ShopItem::SetTextToShopItem::Mode::Name;
    StoreText(o, name + "Description", "", 32, {0.42f, 0.38f, 0.4f, 1}, {0, 1}, {330, -170}, {580, 100})
        .GetGameObject()
        .AddComponent<Shop::ShopItem::SetTextToShopItem>()
        .mode = Shop::ShopItem::SetTextToShopItem::Mode::Description;
    GameObject& buy = o.CreateChild(name + "BuyButton");
    auto& rect = buy.AddComponent<RectTransform>();
    rect.SetAnchors({1, 0.5f}, {1, 0.5f});
    rect.SetAnchoredPosition({-150, 0});
    rect.SetSizeDelta({240, 110});
    auto& back = buy.AddComponent<Image>();
    back.SetColor(StoreBlue);
    back.cornerRadius = Image::Pill;
    buy.AddComponent<Button>();
    buy.AddComponent<Shop::ShopItem::PurchaseButton>();
    // The ellipsis shows until the store knows the price and the component below replaces it.
    Text& price = StoreText(buy, name + "Price", "…", 40, Color::White(), {0.5f, 0.5f}, {0, 0}, {220, 100});
    price.SetBold(true);
    price.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
    price.GetGameObject().AddComponent<Shop::ShopItem::SetTextToShopItem>().mode =
        Shop::ShopItem::SetTextToShopItem::Mode::Price;
}

void BuildStoreGallery(Scene& scene) {
    GameObject& contextObject = scene.CreateGameObject("SceneContext");
    // Installed at scene level, because the entries and the gallery are meant to work with one and
    // the same store manager.
    contextObject.AddComponent<SceneContext>().AddInstaller<Shop::Manager>();
    scene.CreateGameObject("BackButtonManager").AddComponent<BackButtonManager>();
    UI::SceneCanvases canvases = UI::AddSceneCanvases(scene);
    GameObject& root = canvases.sceneRoot->GetGameObject();
    GameObject& galleryObject = scene.CreateGameObject(StoreGallerySceneName);
    auto& gallery = galleryObject.AddComponent<StoreGallery>();
    galleryObject.AddComponent<Shop::ItemRewarder>();
    galleryObject.AddComponent<Shop::ErrorDisplay>();
    // Captured by the cancel button's handler in place of a plain reference, which would dangle if
    // the gallery were destroyed before the button.
    Ref<StoreGallery> g(gallery);

    GameObject& background = root.CreateChild("Background");
    background.AddComponent<RectTransform>().Stretch();
    background.AddComponent<Image>().SetColor(StorePaper);
    GameObject& column = root.CreateChild("Column");
    column.AddComponent<RectTransform>().Stretch();
    // The group stacks the rows in the order they are created. The seven rows ask for 1210 units
    // and the six gaps of 36 for 216, so 1426 plus padding has to fit the 2340 of the screen; a
    // new row needs its height and one more gap.
    auto& layout = column.AddComponent<VerticalLayoutGroup>();
    layout.padding = {60, 60, 160, 90};
    layout.spacing = 36;
    layout.childControlWidth = true;
    layout.childControlHeight = true;
    layout.childForceExpandWidth = true;

    GalleryLayout::Label(StoreRow(column, "Title", 130), "TitleText", "Store gallery", 68, StoreInk)
        .SetBold(true);
    StoreEntry(column, "DecorationEntry",
               RewardService::Packs::InventoryItemKey(StoreGallery::DecorationItem), "");
    StoreEntry(column, "PackEntry", "", StoreGallery::PackKey);

    // Returns the row itself, so that the caller can attach what a press should do. It captures
    // column by reference and is used only while the scene is being built.
    const auto button = [&](const std::string& name, const std::string& text) -> GameObject& {
        GameObject& o = StoreRow(column, name, 130);
        auto& image = o.AddComponent<Image>();
        image.SetColor(StoreLeaf);
        image.cornerRadius = Image::Pill;
        GalleryLayout::Label(o, name + "Label", text, 44, Color::White()).SetBold(true);
        o.AddComponent<Button>();
        return o;
    };
    // Detach lets the handler stay connected with no one holding the subscription, which is why
    // the handler has to check its Ref on each press.
    button("CancelNextButton", "Cancel the next purchase")
        .GetComponent<Button>()
        ->OnClick
        .Add([g] {
            if (auto* gallery = g.Get())
                gallery->CancelNext();
        })
        .Detach();
    GameObject& refresh = button("RefreshButton", "Reload the prices");
    // The action and its trigger sit on the button's own object, so this button needs no click
    // handler.
    refresh.AddComponent<Shop::RefreshStoreCatalogAction>();
    refresh.AddComponent<Actions::Triggers::TriggerActionsOnPressed>();
    GameObject& gift = button("GiftButton", "Grant the welcome pack");
    // StoreGalleryGift finds this component with GetComponent when it wakes, so both must be on
    // the same object and the award is added first.
    gift.AddComponent<AwardItemsOnButton>();
    gift.AddComponent<StoreGalleryGift>();
    // After a granted purchase the status line says so.
    GameObject& rewarded = StoreRow(column, "Status", 90);
    gallery.status =
        &GalleryLayout::Label(rewarded, "StatusText", "Opening the store", 40, {0.35f, 0.35f, 0.35f, 1});
    rewarded.AddComponent<Shop::TriggerActionsOnShopItemPurchased>();

    Shop::AddPurchasePopup(root, nullptr);
}

} // namespace

// Defined here so that the header needs no subscription types. The shared pointer can hold the
// type while it is incomplete there, since make_shared is called in Start, where it is complete.
struct StoreGallery::Subscriptions {
    Platform::SubscriptionBag bag;
};

// The store is required and used unchecked in Start. The other two are optional: without accounts
// the login is skipped, and without a device CancelNext says that it cannot cancel.
void StoreGallery::InjectDependencies(std::shared_ptr<Shop::IManager> store,
                                      Platform::DI::Optional<Network::AccountManager::IManager> accounts,
                                      Platform::DI::Optional<Platform::Device::IPurchaseStore> device) {
    store_ = std::move(store);
    accounts_ = accounts;
    device_ = device;
}

// Replaces the previous message; once the text object is gone it does nothing.
void StoreGallery::Say(const std::string& text) {
    if (auto* s = status.Get())
        s->SetText(text);
}

// Only the offline store can be told how its next purchase ends. The cast gives null for a missing
// device as well as for any other kind of store, so one test covers both.
void StoreGallery::CancelNext() {
    auto* offline = dynamic_cast<Platform::Device::OfflinePurchaseStore*>(device_.get());
    if (!offline) {
        Say("This store cannot be told to cancel");
        return;
    }
    offline->ScriptNext(Platform::Device::OfflinePurchaseStore::Outcome::Cancel);
    Say("The next purchase will be cancelled");
}

// Subscribes before the login and the price request, so that signals raised by them find their
// handlers in place.
void StoreGallery::Start() {
    subscriptions_ = std::make_shared<Subscriptions>();
    Ref<StoreGallery> self(this);
    subscriptions_->bag += store_->Initialized().Add([self] {
        if (auto* gallery = self.Get())
            gallery->Say("The store is ready");
    });
    subscriptions_->bag += store_->PurchaseRewarded().Add([self] {
        if (auto* gallery = self.Get())
            gallery->Say("Purchase granted");
    });
    subscriptions_->bag += store_->PurchaseCancelled().Add([self] {
        if (auto* gallery = self.Get())
            gallery->Say("Purchase cancelled");
    });
    // The prices need a login first.
    [](Ref<StoreGallery> gallery) -> Platform::Async::Task<void> {
        // The lambda takes the Ref as a parameter because parameters are copied into the
        // coroutine's frame, while captures would vanish with the temporary lambda at the first
        // suspension. The local copy of accounts keeps that manager alive during the wait, even if
        // the gallery is destroyed.
        auto accounts = gallery ? gallery->accounts_ : nullptr;
        if (accounts && !accounts->LoggedIn()) {
            try {
                co_await accounts->Login(true);
            } catch (const std::exception& e) {
                // A failed login does not end the task; the prices are requested all the same.
                Log::Error(std::string("The store gallery could not log in: ") + e.what());
            }
        }
        // Checked again, because the gallery may have been destroyed while the login was pending.
        if (auto* g = gallery.Get())
            g->store_->UpdateItemPrices();
    }(self)
                                         .Forget();
}

void StoreGallery::OnDestroy() {
    // Dropping the bag ends the store subscriptions. The login task is not part of it and relies
    // on its own Ref.
    subscriptions_.reset();
}

void RegisterStoreGallery(SceneManager& scenes) {
    scenes.Register(StoreGallerySceneName, &BuildStoreGallery);
}

} // namespace Orvane::Tessary::Dev
