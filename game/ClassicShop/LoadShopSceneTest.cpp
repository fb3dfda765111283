/*
 * Drives the shop scene through the real game code against an offline title and an offline device
 * store, and checks what the player sees, what the backend is asked and what ends up owned. A base
 * fixture fills the title, logs a player in and injects both services; two derived fixtures add
 * the pot choice and the gift flow. Purchases travel from a button to the title as pending
 * inventory instances, which the shop then consumes to grant pots. Time moves only through
 * Advance, so a result must be read after enough simulated seconds, and call counts are cleared
 * before the step under test.
 */
#include "game/ClassicShop/LoadShopScene.h"
#include "game/Shop/PurchaseFinished.h"

#include "game/ClassicShop/LoadPurchasePotSelection.h"
#include "game/ClassicShop/ShopScene.h"
#include "game/Dialogue/NPCDialogueManager.h"
#include "game/Hub/IDogTreat.h"
#include "game/Network/AccountManager/TitleAccountsTestSupport.h"
#include "game/Network/LocalFunctions/GiftScripts.h"
#include "game/Plants/LoadPotRewardPopup.h"
#include "game/Plants/NewPlant/NewPlantTestSupport.h"
#include "game/PotGifts/LoadReceivingGiftPanel.h"
#include "game/PotGifts/LoadSendGiftPanel.h"
#include "game/Shop/Classic/AndroidIAP.h"
#include "game/UI/MessageDialogues.h"
#include "platform/Backend/LocalTitle.h"
#include "platform/Core/Console.h"
#include "platform/Device/PurchaseStore.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/PlayerPrefs.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace NewPlantTestSupport;
namespace Backend = Platform::Backend;
namespace Device = Platform::Device;
using Platform::Engine::GameObject;

namespace {

// Published to the scene as title data, and also the pot id expected in the inventory after a
// featured purchase.
constexpr int ShopFeaturedPot = 20142;
// The tests probe both sides of this price: a balance of 15 buys the pot, 14 does not.
constexpr int ShopFeaturedPrice = 15;
// Grid cells 0, 1 and 2 of the pot choice are expected to show A, B and C in this order.
constexpr int ShopPotA = 20086, ShopPotB = 20091, ShopPotC = 20095; // the shipped shop pots

// An in-memory treat balance that the tests set directly. It counts reductions as well, so that
// one charge can be told from two.
class ShopTreats final : public IDogTreat {
public:
    int GetDogTreatAmount() const override { return amount; }
    // The comma expression adds first and then returns the amount added, not the new balance: with
    // 10 held, adding 5 leaves 15 and returns 5.
    int AddDogTreatAmount(int add) override { return amount += add, add; }
    // There is no floor at zero, so the check that the player can afford something has to come
    // from the caller. A charge of 15 on a balance of 14 would show up as -1.
    int ReduceDogTreatAmount(int reduce) override {
        ++reductions;
        amount -= reduce;
        return reduce;
    }
    void Save() override {}
    void Load() override {}
    int amount = 0;
    int reductions = 0;
};

// The real shop scene over the shipped pots, an offline title (logged in) selling the four pot
// products, and the offline device store with the shipped products delivering into that title.
class ShopScene : public NewPlantScene {
protected:
    // Default member initialisers run before this body, so treats already holds an object although
    // it is declared further down.
    ShopScene() { dogTreat = treats; }
    // The base set-up comes first because app_ is used right after it. The catalogue, store and
    // title data must be in place before a test opens the shop, which reads them while loading.
    void SetUp() override {
        NewPlantScene::SetUp();
        // The console setting is static and outlives the fixture, so TearDown switches it back.
        Platform::Core::Console::SetQuiet(true);
        RegisterShopScene(*app_);
        // Gives the tests another scene to go to when the player leaves the shop in mid-purchase.
        RegisterScene("RoomScene");
        // RM prices are whole cents: 199 is expected on the button as $1.99.
        for (const char* id : {"pot.one"})
            title->AddCatalogItem({id, "Pot", "", id, {{"RM", 199}}, std::nullopt, 1});
        // The one item sold for both currencies: 15 DT through the treat button, or 299 RM through
        // the device store.
        title->AddCatalogItem({"pot.featured.gift",
                               "Pot",
                               "",
                               "Featured",
                               {{"DT", ShopFeaturedPrice}, {"RM", 299}},
                               std::nullopt,
                               1});
        // A bundle is delivered as its contents, so buying this one leaves three pot.one instances
        // pending. The number of repeated ids therefore sets the number of slots in the pot
        // choice.
        title->AddCatalogItem({"pot.bundle.three",
                               "PotBundle",
                               "",
                               "Three",
                               {{"RM", 499}},
                               std::nullopt,
                               1,
                               {"pot.one", "pot.one", "pot.one"}});
        title->AddCatalogItem({"pot.bundle.five",
                               "PotBundle",
                               "",
                               "Five",
                               {{"RM", 699}},
                               std::nullopt,
                               1,
                               {"pot.one", "pot.one", "pot.one", "pot.one", "pot.one"}});
        // Repeats the catalogue prices; change both places together, along with the price labels
        // the tests expect.
        title->SetStore("store.main", {{"pot.featured.gift", {{"DT", ShopFeaturedPrice}, {"RM", 299}}},
                                       {"pot.one", {{"RM", 199}}},
                                       {"pot.bundle.three", {{"RM", 499}}},
                                       {"pot.bundle.five", {{"RM", 699}}}});
        // Title data values are strings, so the id is written as decimal text and parsed by the
        // shop.
        title->SetTitleData("FeaturedPotID", std::to_string(ShopFeaturedPot));
        title->SetTitleData("FeaturedPotEndDate", "3/31/2024");
        // The double bar holds an empty part: the shop must split this into "One", "" and "Three",
        // not drop the middle one.
        title->SetTitleData("FeaturedPotComments", "One||Three");
        // CreateAccount lets the login succeed although no account with this id has been made
        // beforehand.
        Backend::LoginWithCustomIDRequest login;
        login.CustomId = "shop-device";
        login.CreateAccount = true;
        title->LoginWithCustomID(
            login, [this](const Backend::LoginResult& r) { player = r.PlayFabId; },
            [](const Backend::Error&) {});
        // The login answer arrives through a callback, so time has to pass before player is filled
        // and the login can be asserted.
        Advance(0.1);
        ASSERT_TRUE(title->IsClientLoggedIn());
        // Drops the login from the call log, so that a test sees just the calls made by the shop.
        title->ClearCalls();
        // The purchase statics are shared by the whole process. They are cleared here and in
        // TearDown so that no test starts with state left by another.
        AndroidIAP::ClearStatics();
    }
    void TearDown() override {
        AndroidIAP::ClearStatics();
        Platform::Core::Console::SetQuiet(false);
        NewPlantScene::TearDown();
    }
    // Injects the same title and store objects that the tests hold, which is how a test can script
    // a failure or read the inventory behind the scene's back. The store is created here, so it is
    // null before the project is composed.
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        NewPlantScene::ComposeProject(context);
        context.PlainInstallers.push_back(std::make_shared<InstanceInstaller<Backend::IClient>>(title));
        context.PlainInstallers.push_back(
            std::make_shared<InstanceInstaller<Orvane::Tessary::Network::AccountManager::IManager>>(
                std::make_shared<Orvane::Tessary::Network::AccountManager::Testing::TitleAccounts>(*title)));
        store = std::make_shared<Device::OfflinePurchaseStore>(std::filesystem::path(TESSARY_ASSETS_DIR) /
                                                                   "store" / "PlatformProducts.json",
                                                               dir_ / Device::OfflinePurchaseStore::FileName);
        // Connects the two offline services: a store purchase becomes inventory in the title. Any
        // result other than WaitingForLogin is reported as delivered. The hook captures its own
        // shared pointer, which keeps the title alive for as long as the hook exists.
        store->SetDeliveryHook([t = title](const std::string& product, const std::string& transaction) {
            return t->DeliverPurchase(product, transaction) != Backend::LocalTitle::Delivery::WaitingForLogin;
        });
        context.PlainInstallers.push_back(std::make_shared<InstanceInstaller<Device::IPurchaseStore>>(store));
    }

    // Loads the scene afresh on each call and waits 0.3 seconds for it to start. The returned
    // reference belongs to that load, so take a new one after opening the shop again. The check is
    // an EXPECT because gtest's fatal assertions need a function returning void.
    LoadShopScene& OpenShop() {
        Load(LoadShopScene::SceneName);
        Advance(0.3);
        auto* shop = Find<LoadShopScene>();
        EXPECT_NE(shop, nullptr);
        return *shop;
    }
    // Walks the root objects of the active scene and returns the first match. Null means either no
    // active scene or no such component, and the tests use it to prove that a popup is absent.
    template <typename T>
    T* Find() const {
        auto* scene = app_->Scenes().ActiveScene();
        if (!scene)
            return nullptr;
        for (GameObject* root : scene->RootObjects())
            if (auto* c = root->GetComponentInChildren<T>(false))
                return c;
        return nullptr;
    }
    // Finds duplicates that Find would hide, such as two choices opened at once. Unlike Find, it
    // requires an active scene.
    template <typename T>
    size_t Count() const {
        size_t n = 0;
        auto* scene = app_->Scenes().ActiveScene();
        for (GameObject* root : scene->RootObjects())
            n += root->GetComponentsInChildren<T>(false).size();
        return n;
    }
    // Operation names in the order the title logged them, so that tests can compare whole
    // sequences.
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        for (const auto& call : title->Calls())
            calls.push_back(call.Operation);
        return calls;
    }
    // Counts the player's inventory instances with this id, meaning those bought but not yet
    // consumed. A bundle of three gives 3 for pot.one, and each successful consumption takes one
    // away.
    size_t Pending(const std::string& itemId) const {
        auto inventory = title->Inventory(player);
        return static_cast<size_t>(
            std::count_if(inventory.begin(), inventory.end(),
                          [&](const Backend::ItemInstance& i) { return i.ItemId == itemId; }));
    }
    // One PurchasePot metric is expected per granted pot, not per payment: a bundle of three gives
    // three.
    std::vector<MetricsLog::Params> Purchases() const { return Sent("PurchasePot"); }
    // Closes the pot award popup on top (its fly to the inventory included).
    bool CloseAwardPopup() {
        // Returns false when no popup is up, so the callers can count popups: three closes that
        // return true, followed by a null Find, mean exactly three were shown.
        auto* popup = Find<LoadPotRewardPopup>();
        if (!popup || !popup->OKButton)
            return false;
        popup->OKButton->Press();
        // Two seconds also let whatever follows the popup appear, such as the next pot's popup.
        Advance(2);
        return true;
    }
    // An unset reference counts as not interactable.
    static bool Interactable(const Platform::Engine::Ref<Platform::Engine::UI::Button>& button) {
        return button && button->IsInteractable();
    }
    // Gives an empty string when the button or its text is missing, so a comparison with a price
    // fails instead of crashing.
    static std::string Label(const Platform::Engine::Ref<Platform::Engine::UI::Button>& button) {
        auto* text = button ? button->GetGameObject().GetComponentInChildren<Platform::Engine::UI::Text>(true)
                            : nullptr;
        return text ? text->GetText() : "";
    }
    // Delivers straight to the title, bypassing the device store, as if bought earlier.
    // Transaction ids are numbered from 0 on each call, for example setup-pot.one0, so call it
    // once per item in a test. A failed ASSERT leaves just this helper, which is why tests wrap
    // the call in ASSERT_NO_FATAL_FAILURE.
    void AddPending(const std::string& itemId, int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(title->DeliverPurchase(itemId, "setup-" + itemId + std::to_string(i)),
                      Backend::LocalTitle::Delivery::Delivered);
        title->ClearCalls();
    }

    // Shared with the base fixture's dogTreat, so changing amount here changes the balance the
    // shop sees.
    std::shared_ptr<ShopTreats> treats = std::make_shared<ShopTreats>();
    std::shared_ptr<Backend::LocalTitle> title = std::make_shared<Backend::LocalTitle>();
    std::shared_ptr<Device::OfflinePurchaseStore> store;
    // The title's id for the logged-in player, empty until the login callback in SetUp has run.
    std::string player;
};

TEST_F(ShopScene, ShowsTheFeaturedPotItsEndAndEveryPrice) {
    auto& shop = OpenShop();
    Advance(0.2);
    ASSERT_TRUE(shop.FeaturedPot());
    EXPECT_EQ(shop.FeaturedPot()->GetID(), ShopFeaturedPot);
    EXPECT_EQ(shop.FeaturedPotName->GetText(), shop.FeaturedPot()->GetItemTitle());
    EXPECT_EQ(shop.ArtistNameText->GetText(), shop.FeaturedPot()->GetArtistName());
    EXPECT_EQ(shop.LastUntilText->GetText(), "Lasts until 3/31/2024 AEST");
    EXPECT_EQ(shop.FeaturedPotComments(), (std::vector<std::string>{"One", "", "Three"}))
        << "empty parts kept";
    EXPECT_EQ(Label(shop.FeaturedPotCurrencyButton), std::to_string(ShopFeaturedPrice));
    EXPECT_TRUE(Interactable(shop.FeaturedPotCurrencyButton));
    auto* iap = Find<AndroidIAP>();
    ASSERT_NE(iap, nullptr);
    // Button names do not match pot counts: PotTwoButton sells the bundle of three, and
    // PotThreeButton the bundle of five.
    EXPECT_EQ(Label(iap->FeaturedPotButton), "$2.99");
    EXPECT_EQ(Label(iap->PotOneButton), "$1.99");
    EXPECT_EQ(Label(iap->PotTwoButton), "$4.99");
    EXPECT_EQ(Label(iap->PotThreeButton), "$6.99");
    EXPECT_EQ(iap->OriginalPriceText->GetText(), "$1.99");
    for (const auto* button :
         {&iap->FeaturedPotButton, &iap->PotOneButton, &iap->PotTwoButton, &iap->PotThreeButton})
        EXPECT_TRUE(Interactable(*button));
    // The inventory is read only after the title data.
    auto calls = Calls();
    auto data = std::find(calls.begin(), calls.end(), "GetTitleData");
    auto inventory = std::find(calls.begin(), calls.end(), "GetUserInventory");
    // Only the inventory call needs its own check. Had GetTitleData been missing, data would equal
    // end and the comparison below would fail.
    ASSERT_NE(inventory, calls.end());
    EXPECT_LT(data, inventory);
}

// Text that is no number, a number with no pot and a missing key must all end the same way: no
// featured pot, no prices requested and nothing for sale. Pots already paid for are still looked
// up.
TEST_F(ShopScene, TitleDataThatNamesNoPotLeavesEveryBuyButtonDisabled) {
    struct Row {
        const char* name;
        // Empty stands for removing the key from the title data, which differs from storing an
        // empty value.
        std::optional<std::string> potID;
    };
    for (const Row& row :
         {Row{"NotANumber", "abc"}, Row{"UnknownPot", "99999"}, Row{"KeyMissing", std::nullopt}}) {
        SCOPED_TRACE(row.name);
        if (row.potID)
            title->SetTitleData("FeaturedPotID", *row.potID);
        else
            title->RemoveTitleData("FeaturedPotID");
        // Cleared for each row, so that the counts below cover one opening of the shop.
        title->ClearCalls();
        auto& shop = OpenShop();
        Advance(1);
        EXPECT_FALSE(shop.FeaturedPot());
        EXPECT_FALSE(Interactable(shop.FeaturedPotCurrencyButton));
        auto* iap = Find<AndroidIAP>();
        for (const auto* button :
             {&iap->FeaturedPotButton, &iap->PotOneButton, &iap->PotTwoButton, &iap->PotThreeButton})
            EXPECT_FALSE(Interactable(*button));
        EXPECT_EQ(title->CallCount("GetStoreItems"), 0) << "no prices are asked for";
        EXPECT_EQ(title->CallCount("GetUserInventory"), 1) << "the pending walk still runs";
    }
}

TEST_F(ShopScene, AnUnreadableEndDateKeepsTheAuthoredLineAndTheSaleGoesOn) {
    title->SetTitleData("FeaturedPotEndDate", "next spring");
    auto& shop = OpenShop();
    Advance(0.2);
    EXPECT_EQ(shop.LastUntilText->GetText().find("Lasts until"), std::string::npos)
        << "the authored line stays";
    EXPECT_TRUE(Interactable(shop.FeaturedPotCurrencyButton)) << "the sale goes on";
}

// Tests the boundary: 15 treats against a price of 15 must pass the check and leave 0.
TEST_F(ShopScene, ABalanceEqualToThePriceBuysTheFeaturedPotOnce) {
    treats->amount = ShopFeaturedPrice;
    auto& shop = OpenShop();
    Advance(0.2);
    title->ClearCalls();
    shop.FeaturedPotCurrencyButton->Press();
    shop.FeaturedPotCurrencyButton->Press(); // a second tap while the purchase runs does nothing
    Advance(0.5);
    // The treat balance lives in the game, so the title is credited first, the item is then bought
    // with that credit, and its instance is consumed to grant the pot. The exact list also proves
    // that the second tap sent nothing.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"AddUserVirtualCurrency", "PurchaseItem", "ConsumeItem"}));
    EXPECT_EQ(treats->amount, 0);
    EXPECT_EQ(treats->reductions, 1);
    EXPECT_EQ(shop.DogTreatText->GetText(), "0");
    EXPECT_EQ(Pending("pot.featured.gift"), 0u);
    auto pots = manager->UIModel->Pots()->FindPot(ShopFeaturedPot);
    ASSERT_TRUE(pots);
    EXPECT_EQ(pots->Amount, 1);
    auto sent = Purchases();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::get<bool>(*sent[0].Find("SoftCurrency")), true);
    EXPECT_EQ(std::get<int32_t>(*sent[0].Find("PotID")), ShopFeaturedPot);
    EXPECT_NE(Find<LoadPotRewardPopup>(), nullptr);
    // A completed purchase clears the flag and lets the player buy again; after a failure it stays
    // set.
    EXPECT_FALSE(shop.SoftCurrencyPurchaseStarted());
}

TEST_F(ShopScene, TooFewVorAdivisShowThePopupAndAskNothing) {
    // One treat short, 14 against 15. The empty call list below shows that the balance is checked
    // locally, before the title is asked for anything.
    treats->amount = ShopFeaturedPrice - 1;
    auto& shop = OpenShop();
    Advance(0.2);
    title->ClearCalls();
    shop.FeaturedPotCurrencyButton->Press();
    Advance(0.3);
    EXPECT_TRUE(Calls().empty());
    auto* popup = Find<LoadInformationDialoguePopUp>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(treats->amount, ShopFeaturedPrice - 1);
}

TEST_F(ShopScene, AfterAFailedPurchaseTheButtonDoesNothingUntilTheShopOpensAgain) {
    treats->amount = 100;
    auto& shop = OpenShop();
    Advance(0.2);
    // Scripts an error for the next PurchaseItem, the second request of the sequence, so the
    // failure comes after the title was credited but before any treats are taken.
    title->FailNext("PurchaseItem", Backend::MakeError(1059, "Insufficient funds"));
    shop.FeaturedPotCurrencyButton->Press();
    Advance(0.3);
    EXPECT_NE(Find<LoadErrorDialogue>(), nullptr);
    // This flag stays set after the error and is what makes the second press below send nothing.
    EXPECT_TRUE(shop.SoftCurrencyPurchaseStarted());
    title->ClearCalls();
    shop.FeaturedPotCurrencyButton->Press();
    Advance(0.3);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(treats->amount, 100) << "nothing is taken";
}

// The two kinds of pending item are handled differently. A featured instance names its pot, so
// both are consumed at once and the amount becomes 2. The three pot.one instances need the player
// to pick, so they share one choice with three slots.
TEST_F(ShopScene, PendingFeaturedPotsAreEachConsumedAndPendingPotsOpenOneChoice) {
    ASSERT_NO_FATAL_FAILURE(AddPending("pot.featured.gift", 2));
    ASSERT_NO_FATAL_FAILURE(AddPending("pot.one", 3));
    OpenShop();
    Advance(0.5);
    EXPECT_EQ(title->CallCount("ConsumeItem"), 2);
    EXPECT_EQ(Pending("pot.featured.gift"), 0u);
    EXPECT_EQ(manager->UIModel->Pots()->FindPot(ShopFeaturedPot)->Amount, 2);
    EXPECT_EQ(Count<LoadPurchasePotSelection>(), 1u);
    auto* choice = Find<LoadPurchasePotSelection>();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->NumberOfPotItems(), 3);
    EXPECT_EQ(choice->SelectedPotCells().size(), 3u);
    EXPECT_EQ(Pending("pot.one"), 3u) << "nothing is taken before the choice";
}

TEST_F(ShopScene, ABundleBoughtWithRealMoneyIsChosenAndGrantedWithRevenueOnce) {
    auto& shop = OpenShop();
    Advance(0.2);
    auto* iap = Find<AndroidIAP>();
    iap->PotTwoButton->Press();
    Advance(1);
    // Revenue belongs to the payment, so it is logged once here and must still be 1 after the
    // three pots have been granted.
    EXPECT_EQ(metrics->revenues.size(), 1u);
    auto* choice = Find<LoadPurchasePotSelection>();
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->NumberOfPotItems(), 3);
    // The transaction can be closed before the player has chosen, because the title already holds
    // the three pots as pending instances.
    EXPECT_TRUE(store->OpenTransactions().empty()) << "confirmed";
    auto cells = choice->GridCells();
    ASSERT_EQ(cells.size(), 3u);
    // One tap per cell fills the three slots with A, B and C, the pots looked for at the end.
    for (int i = 0; i < 3; ++i)
        cells[static_cast<size_t>(i)]->GetComponent<Platform::Engine::UI::Button>()->Press();
    ASSERT_TRUE(choice->ConfirmButton->IsInteractable());
    choice->ConfirmButton->Press();
    Advance(0.3);
    // The award popups come one after another, so each must be closed before the next can be
    // found.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(CloseAwardPopup());
    }
    EXPECT_FALSE(Find<LoadPotRewardPopup>());
    EXPECT_EQ(Pending("pot.one"), 0u);
    for (int id : {ShopPotA, ShopPotB, ShopPotC})
        EXPECT_TRUE(manager->UIModel->Pots()->FindPot(id)) << id;
    EXPECT_EQ(Purchases().size(), 3u);
    EXPECT_EQ(metrics->revenues.size(), 1u);
    (void)shop;
}

TEST_F(ShopScene, AFailedOrCancelledPurchaseShowsThePopupAndADeferredOneIsGrantedOnResolve) {
    struct Row {
        const char* name;
        Device::OfflinePurchaseStore::Outcome outcome;
    };
    for (const Row& row : {Row{"Cancelled", Device::OfflinePurchaseStore::Outcome::Cancel},
                           Row{"Declined", Device::OfflinePurchaseStore::Outcome::Fail}}) {
        SCOPED_TRACE(row.name);
        // Reopening the shop for each row ensures that the popup found below comes from that row's
        // purchase, since Find looks only in the active scene.
        OpenShop();
        Advance(0.2);
        store->ScriptNext(row.outcome);
        Find<AndroidIAP>()->PotOneButton->Press();
        Advance(1);
        auto* popup = Find<LoadInformationDialoguePopUp>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Pending("pot.one"), 0u);
        EXPECT_FALSE(Find<LoadPurchasePotSelection>());
    }
    OpenShop();
    Advance(0.2);
    // A deferred purchase is neither a failure nor a success: no popup and no choice may appear
    // until it is resolved.
    store->ScriptNext(Device::OfflinePurchaseStore::Outcome::Defer);
    Find<AndroidIAP>()->PotOneButton->Press();
    Advance(1);
    EXPECT_FALSE(Find<LoadInformationDialoguePopUp>());
    EXPECT_FALSE(Find<LoadPurchasePotSelection>());
    // Approval arrives while the shop is still open, and the choice must open without the scene
    // being loaded again.
    store->ResolveDeferred(true);
    Advance(0.5);
    EXPECT_EQ(Pending("pot.one"), 1u);
    auto* choice = Find<LoadPurchasePotSelection>();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->NumberOfPotItems(), 1);
}

TEST_F(ShopScene, AnUnconfirmedTransactionIsOfferedAgainAndGrantedOnce) {
    OpenShop();
    Advance(0.2);
    Find<AndroidIAP>()->PotTwoButton->Press();
    // The player leaves before the store answers: the backend holds the pots, the store keeps the
    // transaction open.
    Load("RoomScene");
    Advance(1);
    EXPECT_EQ(Pending("pot.one"), 3u);
    // The delivery reached the title, but with the shop gone nothing confirmed the transaction, so
    // the store must keep it.
    EXPECT_EQ(store->OpenTransactions().size(), 1u);
    // Opening the shop gets the open transaction offered again. Its delivery must not be repeated,
    // so the count stays at 3 instead of growing to 6, and the pending pots and the repeated offer
    // together must open a single choice.
    OpenShop();
    Advance(0.5);
    EXPECT_TRUE(store->OpenTransactions().empty());
    EXPECT_EQ(Pending("pot.one"), 3u) << "delivered once";
    auto* choice = Find<LoadPurchasePotSelection>();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->NumberOfPotItems(), 3);
    EXPECT_EQ(Count<LoadPurchasePotSelection>(), 1u);
}

// ProcessPurchase may answer Complete only while something on screen sells the product. Otherwise
// it answers Pending, which keeps the transaction open for a later offer.
TEST_F(ShopScene, AProductNoShopEntryGrantsStaysOpen) {
    OpenShop();
    Advance(0.2);
    auto* iap = Find<AndroidIAP>();
    Platform::Core::Console::StartRecording();
    Device::StoreProduct other;
    other.Id = "gem.pack";
    other.TransactionId = "t-other";
    EXPECT_EQ(iap->ProcessPurchase(other), Device::PurchaseProcessingResult::Pending);
    EXPECT_TRUE(Platform::Core::Console::Contains("No shop entry for product gem.pack"));
    Platform::Core::Console::StopRecording();
    // Declared before the subscription so that it is destroyed after it; the listener writes to it
    // by reference.
    std::vector<std::string> heard;
    auto subscription =
        LoadShopScene::PurchaseFinished().Add([&](const std::string& id) { heard.push_back(id); });
    // A listener alone takes nothing: only an element that sells the product does.
    EXPECT_EQ(iap->ProcessPurchase(other), Device::PurchaseProcessingResult::Pending);
    EXPECT_TRUE(heard.empty());
    {
        // The offer lasts as long as this object, so the inner braces decide when the product
        // stops being sold. It needs a name: an unnamed temporary would be gone before the next
        // line.
        auto offered = Orvane::Tessary::Shop::OfferedProducts::Offer("gem.pack");
        EXPECT_EQ(iap->ProcessPurchase(other), Device::PurchaseProcessingResult::Complete);
    }
    // A single entry shows that the listener was not called for the earlier Pending answers.
    EXPECT_EQ(heard, std::vector<std::string>{"gem.pack"});
    EXPECT_EQ(iap->ProcessPurchase(other), Device::PurchaseProcessingResult::Pending)
        << "the element that sold it has gone";
}

// ---------------------------------------------------------------- the pot choice

class ShopPotChoice : public ShopScene {
protected:
    // Opens the choice the way a player meets it: the pending instances are found when the shop
    // loads, and their number becomes the number of slots.
    LoadPurchasePotSelection& Choose(int slots) {
        AddPending("pot.one", slots);
        OpenShop();
        Advance(0.5);
        auto* choice = Find<LoadPurchasePotSelection>();
        EXPECT_NE(choice, nullptr);
        return *choice;
    }
    // Presses a cell of the pot grid, which picks a pot. The chosen slots are a separate list,
    // SelectedPotCells, where a press removes one.
    void Tap(LoadPurchasePotSelection& choice, size_t cell) {
        choice.GridCells().at(cell)->GetComponent<Platform::Engine::UI::Button>()->Press();
    }
};

TEST_F(ShopPotChoice, TheCounterTurnsValidAndConfirmOpensOnlyWhenEverySlotIsFull) {
    auto& choice = Choose(3);
    Tap(choice, 0);
    EXPECT_EQ(choice.SelectedPotText->GetText(), "1/3 selected");
    EXPECT_EQ(choice.SelectedPotText->Color(), LoadPurchasePotSelection::InvalidColor);
    EXPECT_FALSE(choice.ConfirmButton->IsInteractable());
    // Choosing the same pot again takes another slot, so the counter goes from 1/3 to 2/3 here and
    // to 3/3 with the next tap.
    Tap(choice, 0); // the same pot twice
    Tap(choice, 2);
    EXPECT_EQ(choice.SelectedPotText->GetText(), "3/3 selected");
    EXPECT_EQ(choice.SelectedPotText->Color(), LoadPurchasePotSelection::ValidColor);
    EXPECT_TRUE(choice.ConfirmButton->IsInteractable());
    EXPECT_EQ(choice.PotsToAdd(), (std::vector<int32_t>{ShopPotA, ShopPotA, ShopPotC}));
    Tap(choice, 1); // all full: only the details change
    EXPECT_EQ(choice.PotsToAdd(), (std::vector<int32_t>{ShopPotA, ShopPotA, ShopPotC}));
    EXPECT_EQ(choice.PotName->GetText(),
              manager->UIModel->Pots()->GetItemFromCollectionByID(ShopPotB)->GetItemTitle());

    choice.ConfirmButton->Press();
    Advance(0.3);
    EXPECT_TRUE(CloseAwardPopup());
    EXPECT_TRUE(CloseAwardPopup());
    EXPECT_TRUE(CloseAwardPopup());
    EXPECT_EQ(manager->UIModel->Pots()->FindPot(ShopPotA)->Amount, 2) << "each slot its own grant";
    EXPECT_EQ(manager->UIModel->Pots()->FindPot(ShopPotC)->Amount, 1);
    for (const auto& sent : Purchases()) {
        // Pots picked in the choice are logged with FeaturedPot true; SoftCurrency is false, the
        // opposite of a purchase with treats.
        EXPECT_EQ(std::get<bool>(*sent.Find("FeaturedPot")), true);
        EXPECT_EQ(std::get<bool>(*sent.Find("SoftCurrency")), false);
    }
}

TEST_F(ShopPotChoice, AnEmptiedMiddleSlotIsFilledFirst) {
    auto& choice = Choose(3);
    Tap(choice, 0);
    Tap(choice, 1);
    Tap(choice, 2);
    choice.SelectedPotCells()[1]->GetComponent<Platform::Engine::UI::Button>()->Press();
    // Slots keep their positions and 0 marks an empty one, so the later pots do not move up. The
    // next tap goes into the first empty slot: tapping C turns A, 0, C into A, C, C.
    EXPECT_EQ(choice.PotsToAdd(), (std::vector<int32_t>{ShopPotA, 0, ShopPotC}));
    EXPECT_EQ(choice.SelectedPotText->GetText(), "2/3 selected");
    EXPECT_FALSE(choice.ConfirmButton->IsInteractable());
    Tap(choice, 2);
    EXPECT_EQ(choice.PotsToAdd(), (std::vector<int32_t>{ShopPotA, ShopPotC, ShopPotC}));
}

// Opened from the shop's button with nothing pending, the choice has 0 slots. It is then a plain
// catalogue: no confirm panel, a close button instead, and an empty list of pots to add, not one
// filled with zeros.
TEST_F(ShopPotChoice, ShowOnlyModeHasNoSlotsAndTapsOnlyShowNames) {
    auto& shop = OpenShop();
    Advance(0.2);
    shop.ViewAllPotsButtonPressed();
    Advance(0.3);
    auto* choice = Find<LoadPurchasePotSelection>();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->NumberOfPotItems(), 0);
    EXPECT_FALSE(choice->BottomConfirmationPanel->ActiveInHierarchy());
    EXPECT_TRUE(choice->CloseButton->ActiveInHierarchy());
    Tap(*choice, 1);
    EXPECT_TRUE(choice->PotsToAdd().empty());
    EXPECT_EQ(choice->PotName->GetText(),
              manager->UIModel->Pots()->GetItemFromCollectionByID(ShopPotB)->GetItemTitle());
    EXPECT_FALSE(choice->GridCells()[0]->GetTransform().GetChild(0).GetGameObject().ActiveSelf())
        << "marker hidden";
}

TEST_F(ShopPotChoice, AFailedConsumptionSkipsItsPopupAndKeepsItsInstance) {
    auto& choice = Choose(2);
    Tap(choice, 0);
    Tap(choice, 1);
    // Fails one ConsumeItem, the one for the first slot. The second slot must go on regardless, so
    // B is granted and A is not.
    title->FailNext("ConsumeItem", Backend::MakeError(1001, "Item not found"));
    choice.ConfirmButton->Press();
    Advance(0.3);
    EXPECT_NE(Find<LoadErrorDialogue>(), nullptr);
    ASSERT_TRUE(CloseAwardPopup()) << "the second pot's popup";
    EXPECT_FALSE(Find<LoadPotRewardPopup>()) << "no popup for the pot never granted";
    EXPECT_FALSE(manager->UIModel->Pots()->FindPot(ShopPotA));
    EXPECT_TRUE(manager->UIModel->Pots()->FindPot(ShopPotB));
    // The instance that was not consumed stays in the inventory, where the next opening of the
    // shop can find it.
    EXPECT_EQ(Pending("pot.one"), 1u);
    EXPECT_EQ(Purchases().size(), 1u);
}

} // namespace

// ---------------------------------------------------------------- pot gifts

namespace {

// Adds the server scripts for gifts to the shop fixture, along with helpers that walk from a
// featured purchase to the gift form.
class ShopGift : public ShopScene {
protected:
    void SetUp() override {
        ShopScene::SetUp();
        Orvane::Tessary::Network::LocalFunctions::RegisterGiftScripts(*title);
        // Each test starts with the warning still due; those that want it dismissed set the key
        // themselves.
        app_->Prefs().DeleteKey(LoadSendGiftBottomPanel::WarningShowedKey);
    }
    // Buys the featured pot with Vor Adivis and closes its award popup: the send-gift panel opens.
    LoadSendGiftPanel* BuyAndOpenSendPanel() {
        // Exactly the price, so the purchase succeeds and leaves no treats for another.
        treats->amount = ShopFeaturedPrice;
        auto& shop = OpenShop();
        Advance(0.2);
        shop.FeaturedPotCurrencyButton->Press();
        Advance(0.5);
        // Null tells the caller that no award popup appeared, and so the purchase itself did not
        // finish.
        if (!CloseAwardPopup())
            return nullptr;
        Advance(1);
        return Find<LoadSendGiftPanel>();
    }
    // Returns the bar with the finish button. The text inputs are in a separate panel, which a
    // test has to find for itself.
    LoadSendGiftBottomPanel* OpenForm(LoadSendGiftPanel& panel) {
        panel.GiftButtonPressed();
        Advance(0.2);
        return Find<LoadSendGiftBottomPanel>();
    }
    // Counts SendGift metrics, not uploads. A press that is held up by the warning is logged too,
    // so this can be 1 while UpdateUserData has not been called.
    size_t SentGifts() const { return Sent("SendGift").size(); }
    // Tells a key that is absent from one that holds an empty string.
    std::optional<std::string> Stored(const std::string& key) const {
        return title->UserDataValue(player, key);
    }
};

TEST_F(ShopGift, EmptyInputsDisableFinishAndTheWarningComesBeforeOneSend) {
    auto* panel = BuyAndOpenSendPanel();
    ASSERT_NE(panel, nullptr);
    auto* bar = OpenForm(*panel);
    auto* form = Find<LoadSendGiftTopInputPanel>();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(form, nullptr);
    const auto defaults = LoadSendGiftTopInputPanel::DefaultSendTexts;
    // The opening message may be any of the defaults, so the test checks membership and not one
    // fixed text.
    EXPECT_NE(std::find(defaults.begin(), defaults.end(), form->GetUserInputTexts().first), defaults.end());
    EXPECT_EQ(form->GetUserInputTexts().second, "A Kind Stranger");
    EXPECT_TRUE(Interactable(bar->FinishButton));

    form->MessageText->SetText("");
    EXPECT_FALSE(Interactable(bar->FinishButton)) << "an empty message disables finish";
    EXPECT_TRUE(form->ErrorMessageTextBackground->ActiveSelf());
    form->MessageText->SetText("<b>hi</b> from me");
    EXPECT_TRUE(Interactable(bar->FinishButton));
    form->FromText->SetText("");
    EXPECT_FALSE(Interactable(bar->FinishButton));
    form->FromText->SetText("Ana");
    EXPECT_TRUE(Interactable(bar->FinishButton));

    title->ClearCalls();
    bar->FinishButton->Press();
    Advance(0.6);
    auto* warning = Find<LoadSendGiftWarning>();
    ASSERT_NE(warning, nullptr) << "the first press warns";
    EXPECT_EQ(SentGifts(), 1u);
    EXPECT_EQ(title->CallCount("UpdateUserData"), 0);
    // The preference is written when the warning is closed with this toggle on, so set the toggle
    // before the button is pressed.
    warning->DoNotShowAgainToggle->SetIsOn(true);
    warning->ButtonPressed();
    Advance(0.1);
    EXPECT_TRUE(app_->Prefs().HasKey(LoadSendGiftBottomPanel::WarningShowedKey));

    bar->FinishButton->Press();
    panel->SendGift(); // a press while the form fades sends nothing more
    Advance(0.5);
    // One for the press that brought up the warning and one for this press; the extra SendGift
    // call adds none.
    EXPECT_EQ(SentGifts(), 2u);
    EXPECT_EQ(title->CallCount("UpdateUserData"), 1);
    // The upload stores the letter, and the script then tags the player as GiftPlayer, checked
    // below.
    EXPECT_EQ(title->CallCount("ExecuteCloudScript"), 1);
    EXPECT_EQ(Stored("GiftMessageText"), "<b>hi</b> from me") << "uploaded as typed";
    EXPECT_EQ(Stored("GiftFromText"), "Ana");
    auto tags = Orvane::Tessary::Network::LocalFunctions::PlayerTags(*title, player);
    EXPECT_EQ(tags, (std::vector<std::string>{"GiftPlayer"}));
    Advance(4);
    EXPECT_EQ(Find<LoadSendGiftTopInputPanel>(), nullptr) << "the form faded away";
}

TEST_F(ShopGift, WithTheWarningDismissedForGoodTheNextPanelSendsAtOnce) {
    // Set after SetUp has deleted the key, and before the panel opens.
    app_->Prefs().SetInt(LoadSendGiftBottomPanel::WarningShowedKey, 1);
    auto* panel = BuyAndOpenSendPanel();
    ASSERT_NE(panel, nullptr);
    auto* bar = OpenForm(*panel);
    ASSERT_NE(bar, nullptr);
    bar->FinishButton->Press();
    Advance(0.5);
    EXPECT_EQ(Find<LoadSendGiftWarning>(), nullptr);
    EXPECT_EQ(SentGifts(), 1u);
    EXPECT_TRUE(Stored("GiftMessageText").has_value());
}

TEST_F(ShopGift, AFailedUploadShowsItsDialogAndTagsNobody) {
    app_->Prefs().SetInt(LoadSendGiftBottomPanel::WarningShowedKey, 1);
    auto* panel = BuyAndOpenSendPanel();
    ASSERT_NE(panel, nullptr);
    auto* bar = OpenForm(*panel);
    ASSERT_NE(bar, nullptr);
    // The script runs only after a successful upload. With the upload failing, it must not be
    // called and the player must stay untagged, or a gift would be on offer without its letter.
    title->FailNext("UpdateUserData", Backend::MakeError(1123, "Service unavailable"));
    bar->FinishButton->Press();
    Advance(0.5);
    auto* dialog = Find<LoadErrorDialogue>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->TitleText->GetText(), LoadSendGiftPanel::ErrorTitle);
    EXPECT_EQ(title->CallCount("ExecuteCloudScript"), 0);
    EXPECT_TRUE(Orvane::Tessary::Network::LocalFunctions::PlayerTags(*title, player).empty());
}

TEST_F(ShopGift, AReceivedGiftShowsTheLetterPlainlyGrantsThePotOnceAndClearsTheLetter) {
    // A letter in the player's data together with a pending featured pot is what the shop treats
    // as a received gift.
    title->SetUserData(player, "ReceiverMessageText", "<b>hi</b>");
    title->SetUserData(player, "ReceiverFromText", "Ana");
    ASSERT_NO_FATAL_FAILURE(AddPending("pot.featured.gift", 1));
    OpenShop();
    Advance(0.5);
    EXPECT_EQ(manager->UIModel->Pots()->FindPot(ShopFeaturedPot)->Amount, 1) << "granted at the pending walk";
    EXPECT_EQ(Sent("ReceiveGift").size(), 1u);
    // The knock, then Quilliam's lines: each tap on Next moves on.
    LoadReceivingGiftPanel* box = nullptr;
    // Waits at most 30 rounds of half a second, 15 seconds in all, and stops as soon as the box
    // appears. A round without a dialogue or a Next button just lets time pass.
    for (int i = 0; i < 30 && !(box = Find<LoadReceivingGiftPanel>()); ++i) {
        if (auto* dialogue = Find<NPCDialogueManager>(); dialogue && dialogue->NextButton)
            dialogue->NextButton->Press();
        Advance(0.5);
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Find<LoadSendGiftPanel>(), nullptr) << "a received gift is no purchase to pass on";
    box->OpenLetterButtonPressed();
    Advance(1);
    auto* letter = Find<LoadReceivingLetterPanel>();
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->MessageText->GetText(), "<b>hi</b>");
    EXPECT_FALSE(letter->MessageText->RichText()) << "another player's text is never markup";
    EXPECT_EQ(letter->FromText->GetText(), "Ana");
    // Opening the letter removes both keys, so that the same letter is not shown with a later
    // gift.
    EXPECT_FALSE(Stored("ReceiverMessageText").has_value());
    EXPECT_FALSE(Stored("ReceiverFromText").has_value());
    letter->GiftButtonPressed();
    Advance(0.5);
    ASSERT_TRUE(CloseAwardPopup());
    Advance(1);
    // The pot was granted when the shop loaded, so this popup is for show: the amount must stay 1,
    // not become 2.
    EXPECT_EQ(manager->UIModel->Pots()->FindPot(ShopFeaturedPot)->Amount, 1) << "shown, not granted again";
    EXPECT_EQ(Find<LoadReceivingGiftPanel>(), nullptr);
}

} // namespace
