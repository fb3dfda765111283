/*
 * Drives the store manager and the entry components in a real scene, against a device store and a
 * backend title that the tests operate by hand. Open builds and loads the scene, after which the
 * manager has asked the held store to initialise. Nothing comes back until a test calls Answer, so
 * the state between request and reply can be checked. Offer then delivers a purchase as the device
 * store would. The fixture binds the same store and title objects it keeps as members, so whatever
 * a test does to them reaches the injected components.
 */
#include "game/ShopCatalogue/StoreManager.h"

#include "game/Item/ItemSO.h"
#include "game/ShopCatalogue/ShopCatalogueTestSupport.h"
#include "game/Social/SocialTestSupport.h"
#include "game/UI/Modal/IManager.h"
#include "platform/Backend/LocalTitle.h"
#include "platform/Core/Console.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Orvane::Tessary::Shop;
using Platform::Engine::GameObject;
namespace Device = Platform::Device;
namespace Backend = Platform::Backend;

// A device store the test answers: it keeps the listener and the product ids asked for.
class HeldStore final : public Device::IPurchaseStore, public Device::IStoreController {
public:
    // Records the request without answering it. Requests are appended, so a test can count them
    // and read the latest one. The listener is held weakly, as the interface hands it over, and
    // has to be locked before each use.
    void Initialize(std::vector<std::string> productIds, std::weak_ptr<Device::IStoreListener> l) override {
        asked.push_back(std::move(productIds));
        listener = std::move(l);
    }
    std::vector<Device::StoreProduct> Products() const override { return products; }
    std::optional<Device::StoreProduct> WithId(const std::string& id) const override {
        for (const auto& p : products)
            if (p.Id == id)
                return p;
        return std::nullopt;
    }
    // Only notes the id. No purchase completes until a test calls Offer.
    void InitiatePurchase(const std::string& id) override { started.push_back(id); }
    void ConfirmPendingPurchase(const Device::StoreProduct&) override {}
    // The store reports itself initialised with the products of the last request it knows.
    void Answer(std::shared_ptr<HeldStore> self) {
        // The old products go first, so a second answer replaces the list of the first one instead
        // of adding to it.
        products.clear();
        // At least one request must have been made, since back() needs an element. The price text
        // is built from the length of the id: "companion.pip" has 13 characters and costs "$13".
        for (const auto& id : asked.back())
            products.push_back({id, "$" + std::to_string(id.size()), id, 0, "", ""});
        if (auto l = listener.lock())
            l->OnInitialized(std::move(self));
    }
    // Returns the listener's verdict on the purchase. A listener that is gone also gives Pending,
    // so a test that expects Pending needs a second sign that the manager really handled the
    // offer.
    Device::PurchaseProcessingResult Offer(const std::string& id) {
        auto l = listener.lock();
        return l ? l->ProcessPurchase({id, "", id, 0, "t-" + id, "receipt"})
                 : Device::PurchaseProcessingResult::Pending;
    }

    std::vector<std::vector<std::string>> asked;
    std::vector<Device::StoreProduct> products;
    std::vector<std::string> started;
    std::weak_ptr<Device::IStoreListener> listener;
};

// The modal stack: each pushed screen a root object of the application.
class StoreFakeModals final : public Orvane::Tessary::UI::Modal::IManager {
public:
    std::shared_ptr<Orvane::Tessary::UI::Modal::IModalChain> PushModalChain() override { return nullptr; }
    GameObject* CreateModal(const Platform::Engine::Template& screen) override {
        return &Platform::Engine::Application::Current().Instantiate(screen);
    }
};

class StoreManagerScene : public Testing::ShopCatalogueScene {
protected:
    // The installers share the fixture's store and title, which exist by now because they are
    // created together with the fixture.
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        ShopCatalogueScene::ComposeProject(context);
        context.PlainInstallers.push_back(
            std::make_shared<PlantCardTestSupport::InstanceInstaller<Device::IPurchaseStore>>(store));
        context.PlainInstallers.push_back(
            std::make_shared<PlantCardTestSupport::InstanceInstaller<Backend::IClient>>(title));
        context.PlainInstallers.push_back(
            std::make_shared<PlantCardTestSupport::InstanceInstaller<Orvane::Tessary::UI::Modal::IManager>>(
                std::make_shared<StoreFakeModals>()));
        context.PlainInstallers.push_back(
            std::make_shared<
                PlantCardTestSupport::InstanceInstaller<Orvane::Tessary::UI::Modal::IScreenTemplates>>(
                std::make_shared<Orvane::Tessary::Social::Testing::ErrorScreenTemplates>()));
    }
    // The manager and one entry per item, each with a name and a price text.
    void Open(std::vector<int32_t> items) {
        // The ids are copied into the callback because the registered scene can outlive this call,
        // and a reference to the parameter would then dangle.
        app_->Scenes().Register("Store", [items, this](Platform::Engine::Scene& scene) {
            scene.CreateGameObject("SceneContext")
                .AddComponent<Platform::Engine::SceneContext>()
                .AddInstaller<Manager>();
            scene.CreateGameObject("ErrorDisplay").AddComponent<ErrorDisplay>();
            for (int32_t id : items) {
                // Each entry gets its own context and controller, so the texts created below it
                // follow that entry's item and not a neighbour's.
                GameObject& entry = scene.CreateGameObject("Entry" + std::to_string(id));
                auto& context = entry.AddComponent<Platform::Engine::ObjectContext>();
                context.AddInstaller<ShopItem::Controller>().item = ShopItem(id);
                for (auto mode :
                     {ShopItem::SetTextToShopItem::Mode::Name, ShopItem::SetTextToShopItem::Mode::Price}) {
                    GameObject& t =
                        entry.CreateChild(mode == ShopItem::SetTextToShopItem::Mode::Name ? "Name" : "Price");
                    // A known starting text lets a test tell a text that was never set from one
                    // that was set.
                    t.AddComponent<Platform::Engine::UI::Text>().SetText("authored");
                    t.AddComponent<ShopItem::SetTextToShopItem>().mode = mode;
                }
            }
        });
        Load("Store");
        // The components need a frame to start before the tests look at their effects.
        Frame();
        manager = FindIn<Manager>();
        ASSERT_NE(manager, nullptr);
    }
    // Gives the first match in scene and root order, or null. The name filters root objects only:
    // the component itself may sit on a child. An empty name accepts every root.
    template <class T>
    T* FindIn(const std::string& object = {}) {
        for (auto* scene : app_->Scenes().LoadedScenes())
            for (auto* root : scene->RootObjects())
                if (object.empty() || root->Name() == object)
                    if (auto* c = root->GetComponentInChildren<T>(true))
                        return c;
        return nullptr;
    }
    // A missing entry or child gives an empty string, which differs from the texts the tests
    // expect, so the comparison fails instead of crashing.
    std::string TextOf(int32_t id, const std::string& child) {
        for (auto* scene : app_->Scenes().LoadedScenes())
            for (auto* root : scene->RootObjects())
                if (root->Name() == "Entry" + std::to_string(id))
                    for (auto* t : root->GetComponentsInChildren<Platform::Engine::UI::Text>(true))
                        if (t->GetGameObject().Name() == child)
                            return t->GetText();
        return {};
    }
    // CreateAccount lets the login work on a title that has no accounts yet. Both callbacks are
    // empty, so a failed login would only show later, when the catalogue does not load. The
    // advance gives the reply time to arrive.
    void Login() {
        Backend::LoginWithCustomIDRequest login;
        login.CustomId = "store-device";
        login.CreateAccount = true;
        title->LoginWithCustomID(
            login, [](const Backend::LoginResult&) {}, [](const Backend::Error&) {});
        Advance(0.1);
    }

    // What the error screens shown so far were given, in order.
    std::vector<std::string> ErrorsShown() {
        std::vector<std::string> shown;
        for (auto* scene : app_->Scenes().LoadedScenes())
            for (auto* root : scene->RootObjects())
                for (auto* screen :
                     root->GetComponentsInChildren<Orvane::Tessary::Social::Testing::RecordingErrorScreen>(
                         true))
                    for (const auto& e : screen->errors)
                        shown.push_back(Platform::Async::DescribeException(e));
        return shown;
    }

    std::shared_ptr<HeldStore> store = std::make_shared<HeldStore>();
    std::shared_ptr<Backend::LocalTitle> title = std::make_shared<Backend::LocalTitle>();
    // Set by Open and owned by the scene, so it may be used only while that scene is loaded.
    Manager* manager = nullptr;
};

TEST_F(StoreManagerScene, APurchaseIsGrantedForItsOwnProductWhateverWasStartedLast) {
    Open({30001, 30002});
    ASSERT_EQ(store->asked.size(), 1u) << "initialised once at start, with the empty catalogue";
    // The request made at start was empty. Overwriting it makes Answer report two products without
    // a backend catalogue.
    store->asked.back() = {"companion.pip", "companion.moss"};
    store->Answer(store);
    ASSERT_TRUE(manager->IsInitialized());
    std::vector<std::string> purchased;
    auto heard = manager->ItemPurchased().Add([&](const std::string& id) { purchased.push_back(id); });

    // Moss is being bought when Pip's earlier purchase is offered again.
    StoreEntry moss = ShopItem(30002);
    // Buying throws before the store is initialised, so Answer has to come first.
    manager->Buy(moss);
    EXPECT_EQ(store->started, std::vector<std::string>{"companion.moss"});
    // The active entry is Moss, whose id differs, so only the entry registered for Pip can make
    // this offer complete.
    EXPECT_EQ(store->Offer("companion.pip"), Device::PurchaseProcessingResult::Complete);
    EXPECT_EQ(manager->EntryFor("companion.pip", moss)->StoreId(), "companion.pip");
    // This compares the pointers, not the ids: the very entry passed in has to come back.
    EXPECT_EQ(manager->EntryFor("companion.moss", moss), moss) << "the active entry when it matches";
    // A product no entry sells: nothing granted, the transaction stays open.
    Platform::Core::Console::StartRecording();
    // Pending alone could also mean a lost listener. The console line naming the product shows
    // that the manager handled the offer.
    EXPECT_EQ(store->Offer("room.crafty"), Device::PurchaseProcessingResult::Pending);
    EXPECT_TRUE(Platform::Core::Console::Contains("room.crafty"));
    // One announcement for two offers: the refused product must not be announced.
    EXPECT_EQ(purchased, std::vector<std::string>{"companion.pip"});
}

TEST_F(StoreManagerScene, TextsBeforeTheStoreAndARefreshValidatesEveryItemTwice) {
    // Recording starts before the scene opens because the controllers report a bad entry when they
    // start.
    Platform::Core::Console::StartRecording();
    Open({30001, 236});
    EXPECT_TRUE(Platform::Core::Console::Contains(std::string("Entry236: ") +
                                                  ShopItem::Controller::MissingStoreIdText))
        << "the candle is sold by no product";
    EXPECT_EQ(TextOf(30001, "Name"), "Pip the cat") << "a name needs no store";
    EXPECT_EQ(TextOf(30001, "Price"), "authored") << "a price waits for the store";
    auto* controller = FindIn<ShopItem::Controller>("Entry30001");
    ASSERT_NE(controller, nullptr);
    // Counting begins after the scene has started, so the numbers below cover only the steps of
    // this test.
    int updates = 0;
    auto counted = controller->Updated().Add([&] { ++updates; });

    // Without a login the catalogue does not load: a generic failure.
    std::vector<std::string> failures;
    auto failed =
        manager->GenericFailure().Add([&](const Backend::Error& e) { failures.push_back(e.ErrorMessage); });
    // The reply comes later, so time is advanced before the failure is checked.
    manager->UpdateItemPrices();
    Advance(0.1);
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(ErrorsShown(), std::vector<std::string>{ErrorDisplay::PurchaseErrorText})
        << "the error screen says so";

    store->Answer(store); // the empty catalogue: Pip's product is not listed
    // The store becoming ready updates the entry even though its product is not listed, so an
    // update does not by itself mean that the entry is valid.
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(controller->IsValid());
    EXPECT_EQ(TextOf(30001, "Price"), "authored");

    Login();
    // The backend price of 199 is never what the label shows. The label takes the device store's
    // price, which is the "$13" checked at the end.
    title->AddCatalogItem({"companion.pip", "Pet", "", "Pip", {{"RM", 199}}, std::nullopt, 1});
    // The store id has to equal Manager::PlatformStoreId, the store the manager loads.
    title->SetStore("store.main", {{"companion.pip", {{"RM", 199}}}});
    manager->UpdateItemPrices();
    Advance(0.1);
    // The refresh sends the newly loaded catalogue to the device store as a second request, which
    // stays open until Answer.
    EXPECT_EQ(store->asked.back(), std::vector<std::string>{"companion.pip"});
    EXPECT_EQ(updates, 2) << "announced at once with the old products";
    store->Answer(store);
    EXPECT_EQ(updates, 3) << "and again when the store has the new ones";
    EXPECT_TRUE(controller->IsValid());
    EXPECT_EQ(TextOf(30001, "Price"), "$13");
}

} // namespace
