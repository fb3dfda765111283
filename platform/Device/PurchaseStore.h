#pragma once
// The device's purchase store: real-money products sold through the platform's store.
//   IPurchaseStore      Initialize(product ids, listener): on a later frame the listener gets
//                       OnInitialized with the controller, or OnInitializeFailed; a second Initialize
//                       takes the listener over (a warning when another held it). After each
//                       Initialize every open transaction is offered again through ProcessPurchase.
//   IStoreController    the known products; InitiatePurchase starts one, whose end comes on a later
//                       frame: ProcessPurchase (answered Complete, or Pending to keep it open until
//                       ConfirmPendingPurchase) or OnPurchaseFailed. A deferred purchase reports
//                       nothing until it is resolved.
//   OfflinePurchaseStore   the store of this build: products and prices from a products file, open
//                       transactions in "PurchaseStore.json" in the data folder (a damaged file is
//                       moved aside), outcomes scripted per purchase (success after 0.5 s unscaled
//                       by default), every call recorded. A success first runs the delivery hook, so
//                       the backend holds the purchase before the game hears of it; a hook that
//                       cannot deliver yet (no login) leaves the transaction open, unreported.
// Every purchase keeps its receipt for a backend that validates receipts; the offline backend takes
// purchases without checking them.

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Device {

struct StoreProduct {
    std::string Id;
    std::string LocalizedPriceString; // "$1.99"
    std::string LocalizedTitle;
    double LocalizedPrice = 0;
    // Set on a purchased product.
    std::string TransactionId;
    std::string Receipt;
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    UserCancelled,
    PaymentDeclined,
    ProductUnavailable,
    ExistingPurchasePending,
    Unknown
};
enum class PurchaseProcessingResult { Complete, Pending };

const char* ToString(InitializationFailureReason reason);
const char* ToString(PurchaseFailureReason reason);

class IStoreController {
public:
    virtual ~IStoreController() = default;
    virtual std::vector<StoreProduct> Products() const = 0;
    virtual std::optional<StoreProduct> WithId(const std::string& id) const = 0;
    virtual void InitiatePurchase(const std::string& id) = 0;
    // Closes the product's transaction (its TransactionId).
    virtual void ConfirmPendingPurchase(const StoreProduct& product) = 0;
};

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(std::shared_ptr<IStoreController> controller) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason,
                                    std::optional<std::string> message) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const StoreProduct& purchased) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
};

class IPurchaseStore {
public:
    virtual ~IPurchaseStore() = default;
    // The store holds the listener weakly: a listener that has gone hears nothing.
    virtual void Initialize(std::vector<std::string> productIds, std::weak_ptr<IStoreListener> listener) = 0;
};

class OfflinePurchaseStore final : public IPurchaseStore {
public:
    static constexpr const char* FileName = "PurchaseStore.json";
    static constexpr double DefaultOutcomeSeconds = 0.5;

    enum class Outcome { Succeed, Cancel, Fail, Defer };
    // "succeed", "cancel", "fail", "defer"; none for another text.
    static std::optional<Outcome> OutcomeNamed(const std::string& name);

    // The delivery hook: true when the backend holds the purchase (now or before), false when it
    // cannot take it yet.
    using DeliveryHook = std::function<bool(const std::string& productId, const std::string& transactionId)>;

    // `productsFile`: the products and prices ({"Products": [{"Id", "Title", "Price", "LocalizedPrice"}]});
    // `transactionsFile`: where open transactions are kept (none: in memory only).
    OfflinePurchaseStore(std::filesystem::path productsFile,
                         std::optional<std::filesystem::path> transactionsFile);
    ~OfflinePurchaseStore() override;

    void Initialize(std::vector<std::string> productIds, std::weak_ptr<IStoreListener> listener) override;

    void SetDeliveryHook(DeliveryHook hook);
    // What every purchase not scripted otherwise does.
    void SetDefaultOutcome(Outcome outcome);
    // The next purchase does this (queued: one entry per purchase).
    void ScriptNext(Outcome outcome);
    // Seconds (unscaled) from InitiatePurchase to its outcome.
    void SetOutcomeDelay(double seconds);
    // Ends every deferred purchase: granted (delivered, then offered) or declined.
    void ResolveDeferred(bool granted);

    // The calls as they arrived: "Initialize pot.one,pot.bundle.three", "InitiatePurchase pot.one",
    // "ConfirmPendingPurchase <transaction>".
    const std::vector<std::string>& Calls() const;
    // The transactions still open (not confirmed), with their receipts.
    std::vector<StoreProduct> OpenTransactions() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace Platform::Device
