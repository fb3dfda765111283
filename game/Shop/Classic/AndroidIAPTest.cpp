#include "game/Shop/Classic/AndroidIAP.h"

#include "game/UI/UiSceneTestSupport.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <gtest/gtest.h>

namespace {

namespace Device = Platform::Device;
using Platform::Engine::GameObject;

// A screen that sells the featured pot for real money beside the bridge, as the pot screen does.
class FeaturedPotScreen final : public Platform::Engine::Component,
                                public Orvane::Tessary::Shop::IFeaturedPotPurchaseOwner {
public:
    void AwaredFeaturedPotItem(bool realMoney) override { awarded.push_back(realMoney); }
    void ShowPurchaseFailedPopUp() override { ++failedPopups; }
    Platform::Engine::UI::Button* RealMoneyButton() override { return button.Get(); }

    Platform::Engine::Ref<Platform::Engine::UI::Button> button;
    std::vector<bool> awarded;
    int failedPopups = 0;
};

class BridgeBesideAScreen : public Orvane::Tessary::UI::Testing::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        AndroidIAP::ClearStatics();
        store = std::make_shared<Device::OfflinePurchaseStore>(
            std::filesystem::path(TESSARY_ASSETS_DIR) / "store" / "PlatformProducts.json", std::nullopt);
        store->SetDeliveryHook([this](const std::string& product, const std::string&) {
            delivered.push_back(product);
            return true;
        });
        RegisterScene("Screen");
        Load("Screen");
        GameObject& root = app_->Scenes().ActiveScene()->CreateGameObject("PotScreen");
        screen = &root.AddComponent<FeaturedPotScreen>();
        GameObject& buttonObject = root.CreateChild("RealMoney");
        buttonObject.AddComponent<Platform::Engine::UI::RectTransform>();
        screen->button = &buttonObject.AddComponent<Platform::Engine::UI::Button>();
        GameObject& label = buttonObject.CreateChild("Label");
        label.AddComponent<Platform::Engine::UI::RectTransform>();
        label.AddComponent<Platform::Engine::UI::Text>();
        Frame();
    }
    void TearDown() override {
        AndroidIAP::ClearStatics();
        UiSceneTest::TearDown();
    }
    std::string Price() const {
        return screen->button->GetGameObject()
            .GetComponentInChildren<Platform::Engine::UI::Text>()
            ->GetText();
    }

    std::shared_ptr<Device::OfflinePurchaseStore> store;
    std::vector<std::string> delivered;
    FeaturedPotScreen* screen = nullptr;
};

TEST_F(BridgeBesideAScreen, ThePotScreensButtonShowsThePriceAndABoughtPotIsAwarded) {
    Orvane::Tessary::Shop::AndroidIAPPurchaseService service(store);
    bool raised = false;
    auto subscription = AndroidIAP::Initialized().Add([&] { raised = true; });
    service.Initialise({{"pot.featured.gift", {{"DT", 60}}}}, *screen);
    Frame();
    Frame();
    EXPECT_TRUE(raised);
    EXPECT_EQ(Price(), "$2.99");
    EXPECT_TRUE(screen->button->IsInteractable()) << "stays bound after the bridge's first frame";
    screen->button->Press();
    Advance(1);
    EXPECT_EQ(delivered, std::vector<std::string>{"pot.featured.gift"});
    EXPECT_EQ(screen->awarded, std::vector<bool>{true});
    EXPECT_TRUE(store->OpenTransactions().empty());

    store->ScriptNext(Device::OfflinePurchaseStore::Outcome::Cancel);
    screen->button->Press();
    Advance(1);
    EXPECT_EQ(screen->failedPopups, 1);
    EXPECT_EQ(screen->awarded.size(), 1u);
}

TEST_F(BridgeBesideAScreen, AForgottenScreenHearsNothingAndItsPurchaseStaysOpen) {
    Orvane::Tessary::Shop::AndroidIAPPurchaseService service(store);
    service.Initialise({{"pot.featured.gift", {{"DT", 60}}}}, *screen);
    Frame();
    Frame();
    screen->button->Press();
    service.Forget(*screen);
    Advance(1);
    EXPECT_TRUE(screen->awarded.empty());
    EXPECT_EQ(store->OpenTransactions().size(), 1u) << "offered again to the next screen";
}

TEST_F(BridgeBesideAScreen, BuyingBeforeTheStoreIsReadyThrows) {
    GameObject& object = app_->Scenes().ActiveScene()->CreateGameObject("Bridge");
    auto& bridge = object.AddComponent<AndroidIAP>();
    EXPECT_FALSE(bridge.IsInitialized());
    try {
        bridge.BuyProductID("pot.one");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "IAP Service is not initialized!");
    }
}

} // namespace
