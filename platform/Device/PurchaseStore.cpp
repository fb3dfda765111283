#include "platform/Device/PurchaseStore.h"

#include "platform/Async/Scheduler.h"
#include "platform/Core/Console.h"
#include "platform/Core/JsonInput.h"
#include "platform/Crypto/Random.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Platform::Device {

const char* ToString(InitializationFailureReason reason) {
    switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable:
        return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable:
        return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown:
        return "AppNotKnown";
    }
    return "Unknown";
}

const char* ToString(PurchaseFailureReason reason) {
    switch (reason) {
    case PurchaseFailureReason::UserCancelled:
        return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined:
        return "PaymentDeclined";
    case PurchaseFailureReason::ProductUnavailable:
        return "ProductUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending:
        return "ExistingPurchasePending";
    case PurchaseFailureReason::Unknown:
        return "Unknown";
    }
    return "Unknown";
}

namespace {

using Json = nlohmann::json;

// Longest text the store takes from its files.
constexpr size_t MaxStoreText = 256;
constexpr double MaxPrice = 1e6;

std::string CheckedText(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        throw std::runtime_error(std::string("\"") + key + "\" is not a text");
    auto text = it->get<std::string>();
    if (text.size() > MaxStoreText)
        throw std::runtime_error(std::string("\"") + key + "\" is too long");
    return text;
}

std::vector<StoreProduct> ReadProducts(const std::filesystem::path& file) {
    auto text = Files::ReadAllText(file);
    if (!text)
        throw std::runtime_error("cannot read " + file.string());
    const Json j = JsonInput::Parse(*text);
    auto list = j.find("Products");
    if (!j.is_object() || list == j.end() || !list->is_array())
        throw std::runtime_error("no \"Products\" list");
    std::vector<StoreProduct> products;
    for (const auto& p : *list) {
        if (!p.is_object())
            throw std::runtime_error("a product is not an object");
        StoreProduct product;
        product.Id = CheckedText(p, "Id");
        product.LocalizedTitle = CheckedText(p, "Title");
        product.LocalizedPriceString = CheckedText(p, "LocalizedPrice");
        auto price = p.find("Price");
        if (price == p.end() || !price->is_number() || !std::isfinite(price->get<double>()) ||
            price->get<double>() < 0 || price->get<double>() > MaxPrice)
            throw std::runtime_error("the price of \"" + product.Id + "\" is not a price");
        product.LocalizedPrice = price->get<double>();
        if (product.Id.empty())
            throw std::runtime_error("a product has no id");
        products.push_back(std::move(product));
    }
    return products;
}

std::string HexId() {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : Crypto::RandomBytes(8)) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

} // namespace

struct OfflinePurchaseStore::State : IStoreController, std::enable_shared_from_this<State> {
    struct Transaction {
        StoreProduct product;
        bool deferred = false;
        // Delivered to the backend (or known to it).
        bool delivered = false;
    };

    std::filesystem::path productsFile;
    std::optional<std::filesystem::path> transactionsFile;
    std::vector<StoreProduct> products; // the known requested ones, once initialised
    std::weak_ptr<IStoreListener> listener;
    bool hadListener = false;
    DeliveryHook deliver;
    Outcome defaultOutcome = Outcome::Succeed;
    std::deque<Outcome> scripted;
    double delay = DefaultOutcomeSeconds;
    std::vector<std::string> calls;
    std::vector<Transaction> open;
    // Products whose purchase has started and not yet ended.
    std::vector<std::string> inFlight;

    void LoadTransactions() {
        if (!transactionsFile || !std::filesystem::exists(*transactionsFile))
            return;
        try {
            auto text = Files::ReadAllText(*transactionsFile);
            if (!text)
                throw std::runtime_error("cannot read it");
            const Json j = JsonInput::Parse(*text);
            auto list = j.find("Open");
            if (!j.is_object() || list == j.end() || !list->is_array())
                throw std::runtime_error("no \"Open\" list");
            std::vector<Transaction> read;
            for (const auto& t : *list) {
                if (!t.is_object())
                    throw std::runtime_error("a transaction is not an object");
                Transaction x;
                x.product.Id = CheckedText(t, "Product");
                x.product.TransactionId = CheckedText(t, "TransactionId");
                x.product.Receipt = CheckedText(t, "Receipt");
                auto deferred = t.find("Deferred");
                x.deferred = deferred != t.end() && deferred->is_boolean() && deferred->get<bool>();
                auto delivered = t.find("Delivered");
                x.delivered = delivered != t.end() && delivered->is_boolean() && delivered->get<bool>();
                read.push_back(std::move(x));
            }
            open = std::move(read);
        } catch (const std::exception& e) {
            Core::Console::Warning("The open purchases cannot be read (" + std::string(e.what()) +
                                   "); the file is moved aside");
            try {
                Files::MoveAside(*transactionsFile);
            } catch (const std::exception& moveError) {
                Core::Console::Error(std::string("The open purchases' file cannot be moved aside: ") +
                                     moveError.what());
            }
        }
    }

    void SaveTransactions() {
        if (!transactionsFile)
            return;
        Json list = Json::array();
        for (const auto& t : open)
            list.push_back({{"Product", t.product.Id},
                            {"TransactionId", t.product.TransactionId},
                            {"Receipt", t.product.Receipt},
                            {"Deferred", t.deferred},
                            {"Delivered", t.delivered}});
        try {
            Files::WriteAllText(*transactionsFile, Json{{"Open", list}}.dump(2));
        } catch (const std::exception& e) {
            Core::Console::Error(std::string("The open purchases cannot be written: ") + e.what());
        }
    }

    std::optional<StoreProduct> Known(const std::string& id) const {
        for (const auto& p : products)
            if (p.Id == id)
                return p;
        return std::nullopt;
    }

    // --- IStoreController
    std::vector<StoreProduct> Products() const override { return products; }
    std::optional<StoreProduct> WithId(const std::string& id) const override { return Known(id); }

    void InitiatePurchase(const std::string& id) override {
        calls.push_back("InitiatePurchase " + id);
        auto product = Known(id);
        std::weak_ptr<State> weak = weak_from_this();
        if (!product) {
            StoreProduct unknown;
            unknown.Id = id;
            Later(0, [weak, unknown] {
                if (auto s = weak.lock())
                    s->Failed(unknown, PurchaseFailureReason::ProductUnavailable);
            });
            return;
        }
        const bool waiting = std::find(inFlight.begin(), inFlight.end(), id) != inFlight.end() ||
                             std::any_of(open.begin(), open.end(), [&](const Transaction& t) {
                                 return t.product.Id == id && t.deferred;
                             });
        if (waiting) {
            Later(0, [weak, p = *product] {
                if (auto s = weak.lock())
                    s->Failed(p, PurchaseFailureReason::ExistingPurchasePending);
            });
            return;
        }
        Outcome outcome = defaultOutcome;
        if (!scripted.empty()) {
            outcome = scripted.front();
            scripted.pop_front();
        }
        inFlight.push_back(id);
        Later(delay, [weak, p = *product, outcome]() mutable {
            auto s = weak.lock();
            if (!s)
                return;
            std::erase(s->inFlight, p.Id);
            switch (outcome) {
            case Outcome::Cancel:
                s->Failed(p, PurchaseFailureReason::UserCancelled);
                return;
            case Outcome::Fail:
                s->Failed(p, PurchaseFailureReason::PaymentDeclined);
                return;
            case Outcome::Defer:
            case Outcome::Succeed: {
                p.TransactionId = "offline-" + HexId();
                p.Receipt =
                    Json{{"Store", "Offline"}, {"TransactionID", p.TransactionId}, {"Payload", p.Id}}.dump();
                s->open.push_back({p, outcome == Outcome::Defer, false});
                s->SaveTransactions();
                if (outcome == Outcome::Succeed)
                    s->Grant(p.TransactionId);
                return;
            }
            }
        });
    }

    void ConfirmPendingPurchase(const StoreProduct& product) override {
        calls.push_back("ConfirmPendingPurchase " + product.TransactionId);
        const auto before = open.size();
        std::erase_if(open,
                      [&](const Transaction& t) { return t.product.TransactionId == product.TransactionId; });
        if (open.size() != before)
            SaveTransactions();
    }

    // --- the purchase's end
    void Failed(const StoreProduct& product, PurchaseFailureReason reason) {
        if (auto l = listener.lock())
            l->OnPurchaseFailed(product, reason);
    }

    // Delivers the open transaction to the backend, then offers it to the listener.
    void Grant(const std::string& transactionId) {
        auto find = [&]() -> Transaction* {
            for (auto& t : open)
                if (t.product.TransactionId == transactionId)
                    return &t;
            return nullptr;
        };
        Transaction* t = find();
        if (!t || t->deferred)
            return;
        if (!t->delivered) {
            if (!deliver || !deliver(t->product.Id, t->product.TransactionId))
                return; // offered again after a later Initialize
            t = find();
            if (!t)
                return;
            t->delivered = true;
            SaveTransactions();
        }
        auto l = listener.lock();
        if (!l)
            return;
        const StoreProduct product = t->product;
        if (l->ProcessPurchase(product) == PurchaseProcessingResult::Complete)
            ConfirmPendingPurchase(product);
    }

    void Later(double seconds, std::function<void()> work);
};

namespace {
Async::Task<void> RunAfter(double seconds, std::function<void()> work) {
    co_await Async::Delay(seconds, true);
    work();
}
} // namespace

void OfflinePurchaseStore::State::Later(double seconds, std::function<void()> work) {
    if (seconds > 0)
        RunAfter(seconds, std::move(work)).Forget();
    else
        Async::Scheduler::Current().Post(std::move(work));
}

std::optional<OfflinePurchaseStore::Outcome> OfflinePurchaseStore::OutcomeNamed(const std::string& name) {
    if (name == "succeed")
        return Outcome::Succeed;
    if (name == "cancel")
        return Outcome::Cancel;
    if (name == "fail")
        return Outcome::Fail;
    if (name == "defer")
        return Outcome::Defer;
    return std::nullopt;
}

OfflinePurchaseStore::OfflinePurchaseStore(std::filesystem::path productsFile,
                                           std::optional<std::filesystem::path> transactionsFile)
    : state_(std::make_shared<State>()) {
    state_->productsFile = std::move(productsFile);
    state_->transactionsFile = std::move(transactionsFile);
    state_->LoadTransactions();
}

OfflinePurchaseStore::~OfflinePurchaseStore() = default;

void OfflinePurchaseStore::Initialize(std::vector<std::string> productIds,
                                      std::weak_ptr<IStoreListener> listener) {
    std::string joined;
    for (const auto& id : productIds)
        joined += (joined.empty() ? "" : ",") + id;
    state_->calls.push_back("Initialize " + joined);
    if (state_->hadListener && !state_->listener.expired() && !listener.expired() &&
        state_->listener.lock() != listener.lock())
        Core::Console::Warning("The purchase store is initialised again: the new listener takes over");
    state_->listener = listener;
    state_->hadListener = true;
    std::weak_ptr<State> weak = state_;
    state_->Later(0, [weak, ids = std::move(productIds)] {
        auto s = weak.lock();
        if (!s)
            return;
        auto l = s->listener.lock();
        std::vector<StoreProduct> all;
        try {
            all = ReadProducts(s->productsFile);
        } catch (const std::exception& e) {
            if (l)
                l->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable,
                                      std::string("The products cannot be read: ") + e.what());
            return;
        }
        s->products.clear();
        for (const auto& id : ids)
            for (const auto& p : all)
                if (p.Id == id)
                    s->products.push_back(p);
        if (s->products.empty()) {
            if (l)
                l->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable, std::nullopt);
            return;
        }
        if (!l)
            return;
        l->OnInitialized(s);
        // Every open transaction not deferred is offered again.
        std::vector<std::string> pending;
        for (const auto& t : s->open)
            if (!t.deferred)
                pending.push_back(t.product.TransactionId);
        for (const auto& id : pending)
            s->Grant(id);
    });
}

void OfflinePurchaseStore::SetDeliveryHook(DeliveryHook hook) {
    state_->deliver = std::move(hook);
}
void OfflinePurchaseStore::SetDefaultOutcome(Outcome outcome) {
    state_->defaultOutcome = outcome;
}
void OfflinePurchaseStore::ScriptNext(Outcome outcome) {
    state_->scripted.push_back(outcome);
}
void OfflinePurchaseStore::SetOutcomeDelay(double seconds) {
    state_->delay = std::max(0.0, seconds);
}

void OfflinePurchaseStore::ResolveDeferred(bool granted) {
    std::vector<StoreProduct> deferred;
    for (auto& t : state_->open)
        if (t.deferred) {
            t.deferred = false;
            deferred.push_back(t.product);
        }
    if (deferred.empty())
        return;
    if (!granted)
        std::erase_if(state_->open, [&](const State::Transaction& t) {
            return std::any_of(deferred.begin(), deferred.end(), [&](const StoreProduct& p) {
                return p.TransactionId == t.product.TransactionId;
            });
        });
    state_->SaveTransactions();
    std::weak_ptr<State> weak = state_;
    state_->Later(0, [weak, deferred, granted] {
        auto s = weak.lock();
        if (!s)
            return;
        for (const auto& p : deferred) {
            if (granted) {
                s->Grant(p.TransactionId);
            } else {
                StoreProduct declined = p;
                declined.TransactionId.clear();
                declined.Receipt.clear();
                s->Failed(declined, PurchaseFailureReason::PaymentDeclined);
            }
        }
    });
}

const std::vector<std::string>& OfflinePurchaseStore::Calls() const {
    return state_->calls;
}

std::vector<StoreProduct> OfflinePurchaseStore::OpenTransactions() const {
    std::vector<StoreProduct> out;
    for (const auto& t : state_->open)
        out.push_back(t.product);
    return out;
}

} // namespace Platform::Device
