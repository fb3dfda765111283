#include "platform/Device/PurchaseStore.h"

#include "platform/Async/Scheduler.h"
#include "platform/Core/Console.h"
#include "platform/Files/Files.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace Platform::Device {
namespace {

constexpr const char* StoreProductsText = R"({"Products": [
  {"Id": "pot.one", "Title": "One pot", "Price": 1.99, "LocalizedPrice": "$1.99"},
  {"Id": "pot.bundle.three", "Title": "Three pots", "Price": 4.99, "LocalizedPrice": "$4.99"}]})";

// A listener that records what it heard and answers ProcessPurchase as told.
struct RecordingStoreListener : IStoreListener {
    std::shared_ptr<IStoreController> controller;
    std::vector<std::string> heard;
    std::vector<StoreProduct> processed;
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;

    void OnInitialized(std::shared_ptr<IStoreController> c) override {
        controller = std::move(c);
        heard.push_back("initialized");
    }
    void OnInitializeFailed(InitializationFailureReason reason, std::optional<std::string>) override {
        heard.push_back(std::string("init failed ") + ToString(reason));
    }
    PurchaseProcessingResult ProcessPurchase(const StoreProduct& p) override {
        processed.push_back(p);
        heard.push_back("process " + p.Id);
        return answer;
    }
    void OnPurchaseFailed(const StoreProduct& p, PurchaseFailureReason reason) override {
        heard.push_back("failed " + p.Id + " " + ToString(reason));
    }
};

struct PurchaseStoreTest : ::testing::Test {
    Async::Scheduler scheduler;
    std::filesystem::path dir;
    std::vector<std::pair<std::string, std::string>> delivered;
    bool deliveryTakes = true;

    PurchaseStoreTest() {
        dir =
            std::filesystem::temp_directory_path() /
            ("purchasestore-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Files::WriteAllText(dir / "Products.json", StoreProductsText);
        Core::Console::SetQuiet(true);
    }
    ~PurchaseStoreTest() override {
        std::filesystem::remove_all(dir);
        Core::Console::SetQuiet(false);
    }
    std::unique_ptr<OfflinePurchaseStore> Open() {
        auto store = std::make_unique<OfflinePurchaseStore>(dir / "Products.json",
                                                            dir / OfflinePurchaseStore::FileName);
        store->SetDeliveryHook([this](const std::string& product, const std::string& transaction) {
            if (deliveryTakes)
                delivered.emplace_back(product, transaction);
            return deliveryTakes;
        });
        return store;
    }
    void Seconds(double s) {
        for (double t = 0; t < s; t += 0.1)
            scheduler.Tick(0.1, 0.1);
    }
    void Initialise(OfflinePurchaseStore& store, const std::shared_ptr<RecordingStoreListener>& listener) {
        store.Initialize({"pot.one", "pot.bundle.three", "pot.unknown"}, listener);
        scheduler.Tick(0, 0);
    }
};

TEST_F(PurchaseStoreTest, InitialisesOnALaterFrameWithTheKnownRequestedProducts) {
    auto store = Open();
    auto listener = std::make_shared<RecordingStoreListener>();
    store->Initialize({"pot.bundle.three", "pot.unknown"}, listener);
    EXPECT_TRUE(listener->heard.empty()) << "never inside the call";
    scheduler.Tick(0, 0);
    ASSERT_EQ(listener->heard, std::vector<std::string>{"initialized"});
    ASSERT_TRUE(listener->controller);
    auto products = listener->controller->Products();
    ASSERT_EQ(products.size(), 1u);
    EXPECT_EQ(products[0].Id, "pot.bundle.three");
    EXPECT_EQ(products[0].LocalizedPriceString, "$4.99");
    EXPECT_EQ(products[0].LocalizedTitle, "Three pots");
    EXPECT_DOUBLE_EQ(products[0].LocalizedPrice, 4.99);
    EXPECT_FALSE(listener->controller->WithId("pot.one")) << "not requested";
}

TEST_F(PurchaseStoreTest, ADamagedProductsFileFailsTheInitialisation) {
    const std::string tooDeep(200, '[');
    struct Row {
        const char* name;
        const char* text;
    };
    for (const Row& row : {Row{"NotJson", "{"}, Row{"NoList", "{}"}, Row{"PriceIsText", R"({"Products": [
            {"Id": "pot.one", "Title": "t", "Price": "1", "LocalizedPrice": "$1"}]})"},
                           Row{"NegativePrice", R"({"Products": [
            {"Id": "pot.one", "Title": "t", "Price": -1, "LocalizedPrice": "$1"}]})"},
                           Row{"TooDeep", tooDeep.c_str()}}) {
        SCOPED_TRACE(row.name);
        Files::WriteAllText(dir / "Products.json", row.text);
        auto store = Open();
        auto listener = std::make_shared<RecordingStoreListener>();
        Initialise(*store, listener);
        EXPECT_EQ(listener->heard, std::vector<std::string>{"init failed NoProductsAvailable"});
    }
}

TEST_F(PurchaseStoreTest, ASuccessIsDeliveredBeforeTheGameHearsAndClosesWhenComplete) {
    auto store = Open();
    auto listener = std::make_shared<RecordingStoreListener>();
    Initialise(*store, listener);
    listener->controller->InitiatePurchase("pot.bundle.three");
    Seconds(0.3);
    EXPECT_TRUE(delivered.empty()) << "half a second by default";
    Seconds(0.4);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].first, "pot.bundle.three");
    ASSERT_EQ(listener->processed.size(), 1u);
    EXPECT_EQ(listener->processed[0].TransactionId, delivered[0].second);
    EXPECT_FALSE(listener->processed[0].Receipt.empty()) << "kept for a validating backend";
    EXPECT_TRUE(store->OpenTransactions().empty()) << "answered Complete";
    EXPECT_EQ(store->Calls(), (std::vector<std::string>{"Initialize pot.one,pot.bundle.three,pot.unknown",
                                                        "InitiatePurchase pot.bundle.three",
                                                        "ConfirmPendingPurchase " + delivered[0].second}));
}

TEST_F(PurchaseStoreTest, ScriptedFailuresReachTheListenerWithTheirReasons) {
    struct Row {
        const char* name;
        OfflinePurchaseStore::Outcome outcome;
        const char* expected;
    };
    for (const Row& row :
         {Row{"Cancelled", OfflinePurchaseStore::Outcome::Cancel, "failed pot.one UserCancelled"},
          Row{"Declined", OfflinePurchaseStore::Outcome::Fail, "failed pot.one PaymentDeclined"}}) {
        SCOPED_TRACE(row.name);
        auto store = Open();
        auto listener = std::make_shared<RecordingStoreListener>();
        Initialise(*store, listener);
        store->ScriptNext(row.outcome);
        listener->controller->InitiatePurchase("pot.one");
        Seconds(1);
        EXPECT_EQ(listener->heard.back(), row.expected);
        EXPECT_TRUE(delivered.empty());
        EXPECT_TRUE(store->OpenTransactions().empty());
    }
    auto store = Open();
    auto listener = std::make_shared<RecordingStoreListener>();
    Initialise(*store, listener);
    listener->controller->InitiatePurchase("pot.unknown");
    scheduler.Tick(0, 0);
    EXPECT_EQ(listener->heard.back(), "failed pot.unknown ProductUnavailable");
    listener->controller->InitiatePurchase("pot.one");
    listener->controller->InitiatePurchase("pot.one");
    scheduler.Tick(0, 0);
    EXPECT_EQ(listener->heard.back(), "failed pot.one ExistingPurchasePending");
    Seconds(1);
    EXPECT_EQ(listener->processed.size(), 1u) << "the first one still goes through";
}

TEST_F(PurchaseStoreTest, ADeferredPurchaseReportsNothingUntilResolved) {
    auto store = Open();
    auto listener = std::make_shared<RecordingStoreListener>();
    Initialise(*store, listener);
    store->ScriptNext(OfflinePurchaseStore::Outcome::Defer);
    store->ScriptNext(OfflinePurchaseStore::Outcome::Defer);
    listener->controller->InitiatePurchase("pot.one");
    listener->controller->InitiatePurchase("pot.bundle.three");
    Seconds(1);
    EXPECT_EQ(listener->heard, std::vector<std::string>{"initialized"});
    EXPECT_EQ(store->OpenTransactions().size(), 2u);
    // Not offered after another initialisation while deferred.
    Initialise(*store, listener);
    EXPECT_TRUE(listener->processed.empty());

    store->ResolveDeferred(true);
    scheduler.Tick(0, 0);
    EXPECT_EQ(delivered.size(), 2u);
    EXPECT_EQ(listener->processed.size(), 2u);
    EXPECT_TRUE(store->OpenTransactions().empty());

    store->ScriptNext(OfflinePurchaseStore::Outcome::Defer);
    listener->controller->InitiatePurchase("pot.one");
    Seconds(1);
    store->ResolveDeferred(false);
    scheduler.Tick(0, 0);
    EXPECT_EQ(listener->heard.back(), "failed pot.one PaymentDeclined");
    EXPECT_EQ(delivered.size(), 2u);
    EXPECT_TRUE(store->OpenTransactions().empty());
}

TEST_F(PurchaseStoreTest, AnOpenTransactionIsOfferedAfterEachInitialiseUntilConfirmedAndSurvivesARestart) {
    std::string transaction;
    {
        auto store = Open();
        auto listener = std::make_shared<RecordingStoreListener>();
        listener->answer = PurchaseProcessingResult::Pending;
        Initialise(*store, listener);
        listener->controller->InitiatePurchase("pot.one");
        Seconds(1);
        ASSERT_EQ(listener->processed.size(), 1u);
        transaction = listener->processed[0].TransactionId;
        Initialise(*store, listener);
        EXPECT_EQ(listener->processed.size(), 2u) << "offered again";
    }
    // The game ended with the transaction open: the next run offers it again, delivered once.
    auto store = Open();
    auto listener = std::make_shared<RecordingStoreListener>();
    Initialise(*store, listener);
    ASSERT_EQ(listener->processed.size(), 1u);
    EXPECT_EQ(listener->processed[0].TransactionId, transaction);
    EXPECT_EQ(delivered.size(), 1u) << "the backend already holds it";
    EXPECT_TRUE(store->OpenTransactions().empty());
    Initialise(*store, listener);
    EXPECT_EQ(listener->processed.size(), 1u);
}

TEST_F(PurchaseStoreTest, ASuccessTheBackendCannotTakeYetStaysOpenUnreported) {
    auto store = Open();
    auto listener = std::make_shared<RecordingStoreListener>();
    Initialise(*store, listener);
    deliveryTakes = false;
    listener->controller->InitiatePurchase("pot.one");
    Seconds(1);
    EXPECT_TRUE(listener->processed.empty());
    EXPECT_EQ(store->OpenTransactions().size(), 1u);
    deliveryTakes = true;
    Initialise(*store, listener);
    EXPECT_EQ(delivered.size(), 1u);
    EXPECT_EQ(listener->processed.size(), 1u);
}

TEST_F(PurchaseStoreTest, ADamagedTransactionsFileIsMovedAsideNeverWrittenOver) {
    Files::WriteAllText(dir / OfflinePurchaseStore::FileName, R"({"Open": [{"Product": 3}]})");
    auto store = Open();
    EXPECT_TRUE(store->OpenTransactions().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / OfflinePurchaseStore::FileName));
    bool aside = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind(OfflinePurchaseStore::FileName, 0) == 0)
            aside = Files::ReadAllText(entry.path()) ==
                    std::optional<std::string>(R"({"Open": [{"Product": 3}]})");
    EXPECT_TRUE(aside) << "the damaged text is kept beside";
}

TEST_F(PurchaseStoreTest, ASecondInitialiseTakesTheListenerOverAndAGoneListenerHearsNothing) {
    auto store = Open();
    auto first = std::make_shared<RecordingStoreListener>();
    auto second = std::make_shared<RecordingStoreListener>();
    Initialise(*store, first);
    Core::Console::StartRecording();
    Initialise(*store, second);
    auto lines = Core::Console::StopRecording();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const Core::ConsoleLine& l) {
        return l.level == Core::ConsoleLevel::Warning;
    }));
    second->controller->InitiatePurchase("pot.one");
    Seconds(1);
    EXPECT_TRUE(first->processed.empty());
    EXPECT_EQ(second->processed.size(), 1u);
    second.reset();
    first->controller->InitiatePurchase("pot.one");
    Seconds(1);
    EXPECT_EQ(store->OpenTransactions().size(), 1u) << "nobody took it: it waits for the next listener";
}

} // namespace
} // namespace Platform::Device
