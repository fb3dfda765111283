/*
 * Carries a store purchase from the catalogue to the reward. The manager fetches the catalogue
 * from the backend, gives its product ids to the device store and turns the store's callbacks into
 * events, to which the entries, the rewarder, the error display and the action trigger subscribe.
 * A tap goes from PurchaseButton through the entry's controller to Manager::Buy; the store answers
 * with a product id, which is matched to an entry again before ItemRewarder grants its items.
 * Buying needs OnInitialized to have supplied a store controller first, and an entry must be
 * registered or be the one last started to be found.
 */
#include "game/ShopCatalogue/StoreManager.h"

#include "game/Actions/ActionDispatch.h"
#include "game/Item/ItemSO.h"
#include "game/RewardService/IManager.h"
#include "game/RewardService/Packs/RewardPackSO.h"
#include "game/RewardService/Types/RewardFactory.h"
#include "game/Shop/Errors.h"
#include "game/Shop/ForwardingStoreListener.h"
#include "game/Shop/IStoreItem.h"
#include "game/Telemetry/IBackend.h"
#include "game/UI/Modal/ErrorDisplay/IDisplayScreen.h"
#include "game/UI/Modal/IManager.h"
#include "game/Util/Log.h"
#include "game/Util/MetricsLog.h"
#include "platform/Backend/IClient.h"
#include "platform/DI/Container.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <stdexcept>

namespace Orvane::Tessary::Shop {

namespace Device = Platform::Device;

// ---------------------------------------------------------------- the manager

Manager::Manager() : listener_(std::make_shared<ForwardingStoreListener<Manager>>(*this)) {}
Manager::~Manager() = default;

// The container gets a handle that does not own the manager, so releasing the binding does not
// delete it.
void Manager::InstallBindings(Platform::DI::Container& container) {
    container.Bind<Manager, IManager>().FromInstance(Platform::Engine::NonOwning(*this));
}

// Both services may be absent. Without the store, purchasing stays uninitialised; without the
// client, the catalogue cannot be refreshed. Each case is logged where the service is needed.
void Manager::InjectDependencies(Platform::DI::Optional<Platform::Backend::IClient> client,
                                 Platform::DI::Optional<Device::IPurchaseStore> store) {
    client_ = client;
    store_ = store;
}

// Uses whatever catalog_ holds at this moment. A later UpdateItemPrices stores the fetched items
// and initialises again with them.
void Manager::Start() {
    InitialisePurchasing();
}

// The controller pointer is the whole state: there is no separate flag to keep in step with it.
bool Manager::IsInitialized() const {
    return controller_ != nullptr;
}

// Hands the ids in catalog_ to the store. The outcome comes back through listener_, as
// OnInitialized or OnInitializeFailed, so returning from here does not mean that the store is
// ready.
void Manager::InitialisePurchasing() {
    if (IsInitialized())
        initialized_.Invoke();
    if (!store_) {
        Log::Error("There is no purchase store: the store stays uninitialised");
        return;
    }
    std::vector<std::string> products;
    for (const auto& item : catalog_)
        products.push_back(item.ItemId);
    store_->Initialize(std::move(products), listener_);
}

// Only starts the request; the catalogue changes when the answer arrives. A failed request leaves
// catalog_ as it was and is reported as a generic failure.
void Manager::UpdateItemPrices() {
    if (!client_) {
        Log::Error("The store has no backend to read \"store.main\" from");
        return;
    }
    Platform::Backend::GetStoreItemsRequest request;
    request.StoreId = PlatformStoreId;
    // The answer may come after the manager has been destroyed, so the callbacks hold a Ref and
    // check it instead of capturing this.
    Platform::Engine::Ref<Manager> self(this);
    client_->GetStoreItems(
        request,
        [self](const Platform::Backend::GetStoreItemsResult& result) {
            auto* manager = self.Get();
            if (!manager)
                return;
            // Must be stored before InitialisePurchasing below, which reads the product ids from
            // it.
            manager->catalog_ = result.Store;
            std::vector<MetricsLog::CatalogItem> catalogue;
            for (const auto& item : result.Store)
                catalogue.push_back({item.ItemId, item.VirtualCurrencyPrices});
            // Replaces the whole list, so an item that has left the store also leaves the metrics
            // catalogue.
            MetricsLog::ItemCatalogue = std::move(catalogue);
            manager->InitialisePurchasing();
        },
        [self](const Platform::Backend::Error& error) {
            if (auto* manager = self.Get())
                manager->DisplayPurchaseError(error);
        });
}

// Throws if the store is not ready, even for a null entry, because that check comes first. With a
// ready store a null entry is ignored and no event is raised.
void Manager::Buy(const StoreEntry& item) {
    if (!IsInitialized())
        throw std::runtime_error("IAP Service is not initialized!");
    if (!item)
        return;
    // Remembered and announced before the store is asked, so that the manager and the rewarder
    // both know the entry by the time the store answers.
    active_ = item;
    purchaseStarted_.Invoke(item);
    controller_->InitiatePurchase(item->StoreId());
}

void Manager::DisplayPurchaseError(const Platform::Backend::Error& error) {
    genericFailure_.Invoke(error);
}

void Manager::OnPurchaseRewarded() {
    purchaseRewarded_.Invoke();
}

// A later entry with the same store id replaces the earlier one. Null entries and empty ids are
// dropped, so callers need not check them first.
void Manager::Register(const StoreEntry& item) {
    if (item && !item->StoreId().empty())
        registered_[item->StoreId()] = item;
}

// The active entry wins only if its id matches; otherwise the registered entries are searched. For
// example, if A was started last and the store delivers B, A is passed over and the entry
// registered as B is returned, or null if there is none.
StoreEntry Manager::EntryFor(const std::string& productId, const StoreEntry& active) const {
    if (active && active->StoreId() == productId)
        return active;
    auto it = registered_.find(productId);
    return it == registered_.end() ? nullptr : it->second;
}

// The controller is set before the event is raised, because listeners such as
// ShopItem::Controller::Initialize ask IsInitialized first and would return early otherwise. A
// null controller changes nothing.
void Manager::OnInitialized(std::shared_ptr<Device::IStoreController> controller) {
    if (!controller)
        return;
    controller_ = std::move(controller);
    initialized_.Invoke();
}

// Only logs. No event is raised and controller_ is left alone, so a controller from an earlier
// success stays in use.
void Manager::OnInitializeFailed(Device::InitializationFailureReason reason,
                                 const std::optional<std::string>& message) {
    std::string line =
        std::string("OnInitializeFailed InitializationFailureReason: ") + Device::ToString(reason);
    if (message)
        line += " - Message: " + *message;
    Log::Error(line);
}

Device::PurchaseProcessingResult Manager::ProcessPurchase(const Device::StoreProduct& product) {
    // Granted by its own product, never by whatever was started last.
    if (!EntryFor(product.Id, active_)) {
        // Answering Pending rather than Complete keeps the purchase from being closed when no
        // entry is known for it.
        Log::Error("No store entry grants the product " + product.Id + ": it stays open");
        return Device::PurchaseProcessingResult::Pending;
    }
    OnItemPurchased(product);
    return Device::PurchaseProcessingResult::Complete;
}

// Every failure reason, not just a cancelled one, raises PurchaseCancelled. The reason itself goes
// only to the log.
void Manager::OnPurchaseFailed(const Device::StoreProduct& product, Device::PurchaseFailureReason reason) {
    Log::Error("The purchase of " + product.Id + " failed: " + Device::ToString(reason));
    purchaseCancelled_.Invoke();
}

void Manager::OnItemPurchased(const Device::StoreProduct& product) {
    itemPurchased_.Invoke(product.Id);
    MetricsLog::Revenue(product.Id);
}

// ---------------------------------------------------------------- one entry

namespace ShopItem {

void Controller::InstallBindings(Platform::DI::Container& container) {
    container.Bind<Controller, IController>().FromInstance(Platform::Engine::NonOwning(*this));
}

void Controller::InjectDependencies(std::shared_ptr<IManager> manager,
                                    Platform::DI::Optional<Telemetry::IBackend> telemetry) {
    manager_ = std::move(manager);
    telemetry_ = telemetry;
}

// Only the field that mode selects counts. In Bundle mode with just item set the result is null,
// and Validate reports a missing entry.
StoreEntry Controller::StoreItem() const {
    if (mode == Mode::Bundle)
        return bundle;
    return item;
}

// Returns at most one problem. The missing entry is tested first because reading the id needs an
// entry.
std::vector<std::string> Controller::Validate() const {
    const StoreEntry entry = StoreItem();
    if (!entry)
        return {MissingEntryText};
    if (entry->StoreId().empty())
        return {MissingStoreIdText};
    return {};
}

// Problems are logged but do not stop the start: Register ignores an entry without an id, and
// Initialize marks it invalid.
void Controller::Start() {
    // The checks a designer's tool would make, once the scene's entries are set.
    for (const std::string& problem : Validate())
        Log::Error(GetGameObject().Name() + ": " + problem);
    if (manager_) {
        manager_->Register(StoreItem());
        // The store may have become ready before this entry subscribed, in which case it missed
        // the event and has to look up its product now.
        if (manager_->IsInitialized())
            Initialize();
    }
}

void Controller::OnEnable() {
    if (!manager_)
        return;
    Platform::Engine::Ref<Controller> self(this);
    initialized_ = manager_->Initialized().Add([self] {
        if (auto* controller = self.Get())
            controller->Initialize();
    });
}

// Ends the subscription, so that enabling the entry again does not leave two handlers running.
void Controller::OnDisable() {
    initialized_.Reset();
}

void Controller::Buy() {
    if (manager_)
        manager_->Buy(StoreItem());
}

// Looks up the entry's product in the store and publishes the result. It runs again whenever the
// manager raises Initialized, so a refreshed catalogue can change the price or the validity.
// Without an entry the id is empty, the lookup is skipped and the entry becomes invalid.
void Controller::Initialize() {
    if (!manager_ || !manager_->IsInitialized())
        return;
    const StoreEntry entry = StoreItem();
    const std::string id = entry ? entry->StoreId() : std::string();
    auto controller = manager_->StoreController();
    std::optional<Platform::Device::StoreProduct> product;
    if (controller && !id.empty())
        product = controller->WithId(id);
    isValid_ = product.has_value();
    if (product) {
        // An invalid product does not clear price_, so readers must check IsValid before they
        // trust the price.
        price_ = product->LocalizedPriceString;
    } else if (telemetry_) {
        telemetry_->AddBreadCrumb("Item ID: " + id, std::string("ShopItem"), Telemetry::LogLevel::Info);
        telemetry_->LogMessage("Shop item is invalid", Telemetry::LogLevel::Error);
    }
    // Set for an invalid product too: it means that the lookup was made, while isValid_ says
    // whether it found anything. Both are set before Updated is raised, since its listeners read
    // them.
    isInitialized_ = true;
    updated_.Invoke();
}

void PurchaseButton::InjectDependencies(std::shared_ptr<IController> controller) {
    controller_ = std::move(controller);
}

// The button starts disabled and stays so until the entry's controller reports a valid product,
// which keeps taps from reaching Buy too early.
void PurchaseButton::Awake() {
    selectable_ = GetComponent<Platform::Engine::UI::Selectable>();
    if (selectable_)
        selectable_->SetInteractable(false);
    if (auto* button = GetComponent<Platform::Engine::UI::Button>()) {
        Platform::Engine::Ref<PurchaseButton> self(this);
        click_ = button->OnClick.Add([self] {
            if (auto* purchase = self.Get())
                purchase->OnPointerClick();
        });
    }
}

void PurchaseButton::Start() {
    if (!controller_)
        return;
    // Run once directly, because the controller may have been updated before this button
    // subscribed. Capturing this is enough here since the lambda is not kept; the subscribed
    // handler below uses a Ref.
    const auto refresh = [this] {
        if (selectable_)
            selectable_->SetInteractable(controller_->IsValid());
    };
    refresh();
    Platform::Engine::Ref<PurchaseButton> self(this);
    updated_ = controller_->Updated().Add([self] {
        if (auto* purchase = self.Get(); purchase && purchase->selectable_)
            purchase->selectable_->SetInteractable(purchase->controller_->IsValid());
    });
}

// Released on destroy and not on disable, so a disabled button still follows validity changes and
// is up to date when enabled again.
void PurchaseButton::OnDestroy() {
    updated_.Reset();
    click_.Reset();
}

void PurchaseButton::OnPointerClick() {
    if (!controller_)
        return;
    // Without a Selectable every click counts. With one, the component must be active and enabled
    // and the Selectable interactable.
    const bool usable = !selectable_ || (IsActiveAndEnabled() && selectable_->IsInteractable());
    if (usable)
        controller_->Buy();
}

void SetTextToShopItem::InjectDependencies(std::shared_ptr<IController> controller) {
    controller_ = std::move(controller);
}

void SetTextToShopItem::Awake() {
    textmesh_ = GetComponent<Platform::Engine::UI::Text>();
    // Kept as the fallback that is put back whenever the product turns out to be invalid.
    if (textmesh_)
        origText_ = textmesh_->GetText();
}

void SetTextToShopItem::Start() {
    if (!controller_)
        return;
    // Name and description come from the entry itself and can be shown at once. The price comes
    // from the store, so it waits for the controller; until then the original text stays.
    if (mode != Mode::Price || controller_->IsInitialized())
        SetText();
    Platform::Engine::Ref<SetTextToShopItem> self(this);
    updated_ = controller_->Updated().Add([self] {
        auto* text = self.Get();
        if (!text || !text->textmesh_)
            return;
        // This applies in every mode: even a name or description already shown gives way to the
        // original text when the product is invalid.
        if (text->controller_->IsValid())
            text->SetText();
        else
            text->textmesh_->SetText(text->origText_);
    });
}

void SetTextToShopItem::OnDestroy() {
    updated_.Reset();
}

// Without an entry the text is left as it is, in Price mode too.
void SetTextToShopItem::SetText() {
    const StoreEntry entry = controller_->StoreItem();
    if (!textmesh_ || !entry)
        return;
    switch (mode) {
    case Mode::Price:
        textmesh_->SetText(controller_->Price());
        break;
    case Mode::Name:
        textmesh_->SetText(entry->StoreName());
        break;
    case Mode::Description:
        textmesh_->SetText(entry->StoreDescription());
        break;
    }
}

} // namespace ShopItem

// ---------------------------------------------------------------- the rewarder

void ItemRewarder::InjectDependencies(std::shared_ptr<IManager> manager,
                                      std::shared_ptr<RewardService::IManager> rewards,
                                      std::shared_ptr<RewardService::Types::RewardFactory> factory) {
    manager_ = std::move(manager);
    rewards_ = std::move(rewards);
    factory_ = std::move(factory);
}

std::string ItemRewarder::Id() const {
    return activeItem_ ? activeItem_->StoreId() : std::string();
}

void ItemRewarder::OnEnable() {
    if (!manager_)
        return;
    Platform::Engine::Ref<ItemRewarder> self(this);
    // The rewarder keeps its own copy of the entry last started and passes it to EntryFor when a
    // product arrives. Purchases started while it is disabled are not recorded.
    subscriptions_ += manager_->PurchaseStarted().Add([self](const StoreEntry& item) {
        if (auto* rewarder = self.Get())
            rewarder->activeItem_ = item;
    });
    subscriptions_ += manager_->ItemPurchased().Add([self](const std::string& productId) {
        if (auto* rewarder = self.Get())
            rewarder->OnItemPurchased(productId);
    });
}

void ItemRewarder::OnDisable() {
    subscriptions_.Clear();
}

// The entry is looked up by the delivered product id, so a late delivery of an earlier purchase
// grants that product's items and not those of the entry started last.
void ItemRewarder::OnItemPurchased(const std::string& productId) {
    const StoreEntry entry = manager_->EntryFor(productId, activeItem_);
    if (!entry) {
        Log::Error("No store entry grants the product " + productId);
        return;
    }
    AwardActiveItem(entry);
    LogPurchaseEvent(entry);
}

void ItemRewarder::AwardActiveItem(const StoreEntry& entry) {
    if (!rewards_ || !factory_) {
        Log::Error("The store's rewarder has no reward service to grant " + entry->StoreId() + " with");
        return;
    }
    // The definitions stay alive with their entry.
    std::vector<std::shared_ptr<const ItemSO>> items;
    // Each pointer shares ownership of the entry but points at the item, so no item is deleted on
    // its own. An entry with three items, one of them null, gives two pointers, and both keep the
    // entry alive.
    for (const ItemSO* item : entry->Items())
        if (item)
            items.emplace_back(entry, item);
    // The task is not awaited, so PurchaseRewarded below is raised once the grant has been
    // started, not when its display has finished.
    rewards_->GrantAndDisplay(factory_->NewRewards(items)).Forget();
    manager_->OnPurchaseRewarded();
}

void ItemRewarder::LogPurchaseEvent(const StoreEntry& entry) const {
    MetricsLog::Event(PurchaseEvent, {{"ProductName", entry->StoreName()}});
}

// ---------------------------------------------------------------- the error display

void ErrorDisplay::InjectDependencies(std::shared_ptr<IManager> manager,
                                      Platform::DI::Optional<Telemetry::IBackend> telemetry,
                                      std::shared_ptr<UI::Modal::IManager> modals,
                                      std::shared_ptr<UI::Modal::IScreenTemplates> templates) {
    manager_ = std::move(manager);
    telemetry_ = telemetry;
    modals_ = std::move(modals);
    templates_ = std::move(templates);
}

void ErrorDisplay::OnEnable() {
    if (!manager_)
        return;
    Platform::Engine::Ref<ErrorDisplay> self(this);
    // The backend's code and message go to telemetry only. The player sees the fixed
    // PurchaseErrorText, whatever the backend reported.
    subscriptions_ += manager_->GenericFailure().Add([self](const Platform::Backend::Error& error) {
        auto* display = self.Get();
        if (!display)
            return;
        if (display->telemetry_) {
            display->telemetry_->AddBreadCrumb("PlayFab error: " + std::to_string(error.Code) + " | " +
                                                   error.ErrorMessage,
                                               std::string("ShopManager"), Telemetry::LogLevel::Info);
            display->telemetry_->LogMessage("A store purchase failed", Telemetry::LogLevel::Error);
        }
        display->Show(std::make_exception_ptr(std::runtime_error(PurchaseErrorText)));
    });
    // Failed and cancelled purchases both arrive here and show the same PurchaseFailed error,
    // without a telemetry entry.
    subscriptions_ += manager_->PurchaseCancelled().Add([self] {
        if (auto* display = self.Get())
            display->Show(std::make_exception_ptr(Error::PurchaseFailed()));
    });
}

void ErrorDisplay::OnDisable() {
    subscriptions_.Clear();
}

// Takes an exception_ptr so that one path can pass errors of different types to the screen. If no
// screen comes back from the push, the error is dropped.
void ErrorDisplay::Show(std::exception_ptr error) {
    if (!modals_ || !templates_)
        return;
    if (auto* screen = modals_->PushModal(templates_->ErrorDisplay()).Get())
        screen->SetError(std::move(error));
}

// ---------------------------------------------------------------- triggers and actions

void TriggerActionsOnShopItemPurchased::InjectDependencies(std::shared_ptr<IManager> manager) {
    manager_ = std::move(manager);
}

// The actions are those on this component's own object, and they fire for any rewarded purchase,
// since the event does not say which entry it was for.
void TriggerActionsOnShopItemPurchased::OnEnable() {
    if (!manager_)
        return;
    Platform::Engine::Ref<TriggerActionsOnShopItemPurchased> self(this);
    rewarded_ = manager_->PurchaseRewarded().Add([self] {
        if (auto* trigger = self.Get())
            Actions::FireActions(trigger->GetGameObject());
    });
}

void TriggerActionsOnShopItemPurchased::OnDisable() {
    rewarded_.Reset();
}

void RefreshStoreCatalogAction::InjectDependencies(std::shared_ptr<IManager> manager) {
    manager_ = std::move(manager);
}

// Returns before the new catalogue is there; the backend's answer later updates the prices through
// the manager.
void RefreshStoreCatalogAction::OnAction() {
    if (manager_)
        manager_->UpdateItemPrices();
}

} // namespace Orvane::Tessary::Shop
