// purchase_store: the offline device store's two files. As "PurchaseStore.json" (the open
// transactions) a file either loads, unchanged, or is moved aside as it was; as the products file it
// either initialises the store with products whose texts and prices are in range, or fails the
// initialisation; nothing throws.
#include "fuzz/FuzzTarget.h"

#include "platform/Async/Scheduler.h"
#include "platform/Device/PurchaseStore.h"
#include "platform/Files/Files.h"

#include <cmath>
#include <stdexcept>

namespace {
constexpr const char* Name = "purchase_store";
using Store = Platform::Device::OfflinePurchaseStore;

struct FuzzListener : Platform::Device::IStoreListener {
    std::vector<Platform::Device::StoreProduct> products;
    bool failed = false;
    void OnInitialized(std::shared_ptr<Platform::Device::IStoreController> c) override {
        products = c->Products();
    }
    void OnInitializeFailed(Platform::Device::InitializationFailureReason,
                            std::optional<std::string>) override {
        failed = true;
    }
    Platform::Device::PurchaseProcessingResult
    ProcessPurchase(const Platform::Device::StoreProduct&) override {
        return Platform::Device::PurchaseProcessingResult::Pending;
    }
    void OnPurchaseFailed(const Platform::Device::StoreProduct&,
                          Platform::Device::PurchaseFailureReason) override {}
};
} // namespace

TESSARY_FUZZ_TARGET(PurchaseStore) {
    static const TessaryFuzz::ScratchFolder folder("purchase-store");
    folder.Reset();
    const auto transactions = folder.File(Store::FileName);
    const auto products = folder.File("Products.json");
    folder.Write(Store::FileName, std::span(data, size));
    folder.Write("Products.json", std::span(data, size));
    const std::vector<uint8_t> input(data, data + size);

    Platform::Async::Scheduler scheduler;
    try {
        Store store(products, transactions);
        if (Platform::Files::Exists(transactions)) {
            TessaryFuzz::Check(
                Platform::Files::ReadAllBytes(transactions).value_or(Platform::Files::Bytes{}) == input, Name,
                "loading changed the open transactions' file");
        } else {
            TessaryFuzz::Check(store.OpenTransactions().empty(), Name,
                               "a moved-aside file left transactions");
            bool kept = false;
            for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
                if (entry.path().filename().string().starts_with(Store::FileName))
                    kept = kept ||
                           Platform::Files::ReadAllBytes(entry.path()).value_or(Platform::Files::Bytes{}) ==
                               input;
            TessaryFuzz::Check(kept, Name, "the unreadable file was not kept as it was");
        }
        auto listener = std::make_shared<FuzzListener>();
        store.Initialize({"pot.one", "pot.bundle.three"}, listener);
        scheduler.Tick(0, 0);
        TessaryFuzz::Check(listener->failed || !listener->products.empty(), Name,
                           "the initialisation never answered");
        for (const auto& p : listener->products)
            TessaryFuzz::Check(std::isfinite(p.LocalizedPrice) && p.LocalizedPrice >= 0 && p.Id.size() <= 256,
                               Name, "a product out of range was taken");
    } catch (const std::exception& e) {
        TessaryFuzz::Fail(Name, std::string("the store threw: ") + e.what());
    }
    return 0;
}
