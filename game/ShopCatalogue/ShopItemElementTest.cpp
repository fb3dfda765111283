/*
 * Runs shop elements in small scenes built for one case at a time and drives them through the
 * signals the game uses: a finished product id, a store that becomes ready, a button press or a
 * voucher's end. The results are read from the player model, the recorded metrics, the popup
 * signal and the parts beside the element. Entries come from the shipped definitions or are packs
 * assembled from them, so the ids and product names in the tests must agree with that data. Each
 * Show loads a scene anew, and a test goes on with the element it returns.
 */
#include "game/ShopCatalogue/ShopItemElement.h"

#include "game/Buildings/DecorationItemInfo.h"
#include "game/Buildings/RoomArea.h"
#include "game/Hub/GameManager.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/Shop/Classic/AndroidIAP.h"
#include "game/Shop/PurchaseFinished.h"
#include "game/ShopCatalogue/PurchasePopup.h"
#include "game/ShopCatalogue/ShopCatalogueTestSupport.h"
#include "game/ShopCatalogue/ShopItemViews.h"
#include "platform/Core/Console.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Orvane::Tessary::Shop;
using Platform::Engine::GameObject;

class ShopElements : public Testing::ShopCatalogueScene {
protected:
    // One element of the entry in a scene of its own, with what `addParts` puts on its object.
    ShopItemElement& Show(std::shared_ptr<const ItemSO> item, std::shared_ptr<const MixedRewardPackSO> pack,
                          std::function<void(GameObject&)> addParts = {}) {
        // The builder runs at Load and not here, so it holds copies of the item, the pack and the
        // parts function.
        RegisterScene("ShopElement", [item, pack, addParts](Platform::Engine::Scene& scene, const auto&) {
            GameObject& o = scene.CreateGameObject("Element");
            auto& element = o.AddComponent<ShopItemElement>();
            // A given item decides for Item mode, otherwise the pack is shown. Mode and entry are
            // set while the scene is being built, so the element already has a valid entry to
            // offer when it is enabled.
            element.mode = item ? ShopItemElement::Mode::Item : ShopItemElement::Mode::Mixed;
            element.itemObject = item;
            element.rewardObject = pack;
            if (addParts)
                addParts(o);
        });
        Load("ShopElement");
        Frame();
        return *FindElement();
    }
    // Looks at root objects alone and takes the first match, so it suits scenes with a single
    // element at the root.
    ShopItemElement* FindElement() {
        for (auto* scene : app_->Scenes().LoadedScenes())
            for (auto* root : scene->RootObjects())
                if (auto* e = root->GetComponent<ShopItemElement>())
                    return e;
        return nullptr;
    }
    UIManagementModel& Model() { return *manager->UIModel; }
    // Keeps the order of the ids, which the popup check relies on. The product is the id that
    // PurchaseFinished must carry for the pack to be granted.
    std::shared_ptr<MixedRewardPackSO> PackOf(std::vector<int32_t> ids, const std::string& product) {
        auto pack = std::make_shared<MixedRewardPackSO>();
        for (int32_t id : ids)
            pack->rewardItems.push_back(ShopItem(id));
        pack->storeId = product;
        pack->title = "Everything";
        return pack;
    }
};

// The four ids take the four branches of GrantShopItem: 20001 is a pot, 30001 a pet, 40002 a room,
// and 237, a decoration, falls to the default branch.
TEST_F(ShopElements, AMixedPackGrantsEachKindByItsRuleInOrderAndShowsThemSo) {
    std::vector<int32_t> shown;
    auto heard =
        PurchasePopup::Called().Add([&](const PopupQueue& items, const std::shared_ptr<const void>&) {
            for (const ItemSO* item : items)
                shown.push_back(item->ID);
        });
    // The flag has to start unset, or the check after the purchase would prove nothing about the
    // pet.
    ASSERT_FALSE(manager->GameStateData->CollectionUnlocked);
    ShopItemElement& element = Show(nullptr, PackOf({20001, 30001, 40002, 237}, "bundle.everything"));
    int purchased = 0;
    auto counted = element.Purchased.Add([&] { ++purchased; });
    // Nothing has called SetItem, so this offer comes from enabling the element.
    EXPECT_TRUE(OfferedProducts::IsOffered("bundle.everything"));

    PurchaseFinished().Invoke("bundle.other");
    EXPECT_TRUE(shown.empty()) << "another product grants nothing";
    PurchaseFinished().Invoke("bundle.everything");
    Advance(0.2);

    EXPECT_EQ(shown, (std::vector<int32_t>{20001, 30001, 40002, 237}));
    EXPECT_EQ(purchased, 1);
    EXPECT_NE(Model().PlayerInventory()->GetItemByID(20001, ItemType::Pot), nullptr);
    EXPECT_NE(Model().Pots()->FindPot(20001), nullptr);
    EXPECT_TRUE(Model().Pets()->HasPet(30001));
    EXPECT_TRUE(Model().Rooms()->HasRoomInDefaultBuilding(40002));
    EXPECT_NE(Model().PlayerInventory()->GetItemByID(237, ItemType::DecorationItem), nullptr);
    EXPECT_EQ(Model().PlayerInventory()->GetItemByID(40002, ItemType::Room), nullptr)
        << "a room is no inventory item";
    // The pet opened the collection screen, and the state was saved.
    EXPECT_TRUE(manager->GameStateData->CollectionUnlocked);
    EXPECT_TRUE(SaveAndLoadData::LoadGameState().CollectionUnlocked);
    // Two products finished but one event was sent: the foreign id returns before both the award
    // and the logging.
    ASSERT_EQ(ShopEvents(ShopItemElement::PurchaseEvent), 1u);
    const auto* name = metrics->events.back().params.Find(ShopItemElement::ProductNameValue);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::get<std::string>(*name), "Everything");
}

// Covers the three hiding parts in turn. The purchases go through the element's own grant, so each
// part is judged against collections that really changed.
TEST_F(ShopElements, OwnedEntriesHide) {
    auto pip = std::dynamic_pointer_cast<const PetItemSO>(ShopItem(30001));
    auto crafty = std::dynamic_pointer_cast<const RoomSO>(ShopItem(40002));
    ASSERT_TRUE(pip && crafty);

    // A room is hidden while rooms are locked, though the player does not own it.
    manager->GameStateData->RoomUnlocked = false;
    ShopItemElement* room = &Show(
        crafty, nullptr, [&](GameObject& o) { o.AddComponent<HideIfBoughtRoom>().roomObject = crafty; });
    EXPECT_FALSE(room->GetGameObject().ActiveSelf());
    manager->GameStateData->RoomUnlocked = true;
    // Shown again in a new scene, so that the part judges the changed flag from its start.
    room = &Show(crafty, nullptr,
                 [&](GameObject& o) { o.AddComponent<HideIfBoughtRoom>().roomObject = crafty; });
    EXPECT_TRUE(room->GetGameObject().ActiveSelf());
    // The product id of room 40002: the element unlocks the room in the default building, and the
    // part must hide within this same call, as no frame passes before the check.
    PurchaseFinished().Invoke("room.crafty");
    EXPECT_FALSE(room->GetGameObject().ActiveSelf()) << "bought: hidden at once";

    ShopItemElement& pet =
        Show(pip, nullptr, [&](GameObject& o) { o.AddComponent<HideIfBoughtPet>().petObject = pip; });
    EXPECT_TRUE(pet.GetGameObject().ActiveSelf());
    PurchaseFinished().Invoke("companion.pip");
    EXPECT_FALSE(pet.GetGameObject().ActiveSelf());

    // A decoration placed in a room and no longer in the inventory counts as owned.
    auto lamp = ShopItem(237);
    // The unlock may be refused because the player has the room already, so either outcome is
    // accepted; what matters is that there is a room to place the lamp in.
    ASSERT_TRUE(Model().Rooms()->UnlockRoomInDefaultBuilding(40001) ||
                Model().Rooms()->HasRoomInDefaultBuilding(40001));
    auto rooms = Model().Rooms()->GetAllRooms();
    ASSERT_FALSE(rooms.empty());
    auto placed = std::make_shared<DecorationItemInfo>();
    // The test puts no lamp into the inventory, so the placed copy with id 237 is what makes the
    // item count as owned.
    placed->ItemID = 237;
    rooms.front()->RoomItems.push_back(placed);
    ShopItemElement& decoration =
        Show(lamp, nullptr, [&](GameObject& o) { o.AddComponent<HideIfOwnedItem>().item = lamp; });
    EXPECT_FALSE(decoration.GetGameObject().ActiveSelf());
}

TEST_F(ShopElements, AFreePackIsClaimedOnceAtATimeAndAFailedClaimLocksNothing) {
    ShopItemElement& element = Show(nullptr, ShopPack("RewardPacks/Gift_Welcome"));
    int purchased = 0;
    auto counted = element.Purchased.Add([&] { ++purchased; });
    Platform::Engine::Ref<ShopItemElement> self(&element);

    // The first claim runs up to the held redemption and has set its flag by then, so the second
    // returns before it reaches the voucher service and one code is recorded.
    ShopItemElement::ClaimFreeVoucher(self).Forget();
    ShopItemElement::ClaimFreeVoucher(self).Forget();
    EXPECT_EQ(vouchers->codes, std::vector<std::string>{"WELCOMEGIFT"})
        << "a second tap while claiming does nothing";
    EXPECT_TRUE(element.VoucherRedemptionInProgress());
    // The refusal arrives as an exception inside the claim, which catches it, clears the flag and
    // still raises Purchased; hence a count of 1 after a failure.
    vouchers->Finish(false);
    Advance(0.1);
    EXPECT_FALSE(element.VoucherRedemptionInProgress()) << "a failed redemption clears the flag";
    EXPECT_EQ(purchased, 1);

    ShopItemElement::ClaimFreeVoucher(self).Forget();
    // Finish does not clear the recorded codes, so the second accepted claim makes two.
    EXPECT_EQ(vouchers->codes.size(), 2u);
    vouchers->Finish(true);
    Advance(0.1);
    EXPECT_FALSE(element.VoucherRedemptionInProgress());
    EXPECT_EQ(purchased, 2);
}

// The device store's controller with the products it is given; purchases are recorded.
class ShopTestController final : public Platform::Device::IStoreController {
public:
    std::vector<Platform::Device::StoreProduct> products;
    std::vector<std::string> started;
    std::vector<Platform::Device::StoreProduct> Products() const override { return products; }
    std::optional<Platform::Device::StoreProduct> WithId(const std::string& id) const override {
        for (const auto& p : products)
            if (p.Id == id)
                return p;
        return std::nullopt;
    }
    // Records the id and completes nothing, so a press on the buy button can be checked without a
    // purchase being granted.
    void InitiatePurchase(const std::string& id) override { started.push_back(id); }
    void ConfirmPendingPurchase(const Platform::Device::StoreProduct&) override {}
};

// Takes the button through three cases: a listed product before and after the store is ready, a
// product missing from the list, and a free pack that needs no product.
TEST_F(ShopElements, TheBuyButtonSellsOnlyAProductTheStoreListsAndAFreePackIsClaimed) {
    auto controller = std::make_shared<ShopTestController>();
    Platform::Device::StoreProduct pip;
    pip.Id = "companion.pip";
    pip.LocalizedPriceString = "$1.99";
    controller->products = {pip};
    // The label starts as "Buy", so a later check can tell the designer's text from a price
    // written over it.
    const auto withButton = [](GameObject& o) {
        GameObject& b = o.CreateChild("Buy");
        b.AddComponent<Platform::Engine::UI::Image>();
        b.AddComponent<Platform::Engine::UI::Button>();
        GameObject& label = b.CreateChild("Label");
        label.AddComponent<Platform::Engine::UI::Text>().SetText("Buy");
        b.AddComponent<SetShopItemBuyButton>().text = label.GetComponent<Platform::Engine::UI::Text>();
    };
    const auto buttonOf = [](ShopItemElement& e) {
        return e.GetGameObject().GetComponentInChildren<Platform::Engine::UI::Button>(true);
    };
    const auto labelOf = [](ShopItemElement& e) {
        return e.GetGameObject().GetComponentInChildren<Platform::Engine::UI::Text>(true)->GetText();
    };

    // Before the store is there: not interactable, the designer's text.
    ShopItemElement* element = &Show(ShopItem(30001), nullptr, withButton);
    EXPECT_FALSE(buttonOf(*element)->Interactable());
    // The controller is put in place before the signal, so that whoever hears it finds the
    // products; the label then changes from "Buy" to "$1.99".
    AndroidIAP::StoreController = controller;
    AndroidIAP::Initialized().Invoke();
    EXPECT_TRUE(buttonOf(*element)->Interactable());
    EXPECT_EQ(labelOf(*element), "$1.99");
    buttonOf(*element)->Press();
    EXPECT_EQ(controller->started, std::vector<std::string>{"companion.pip"});

    // A product the store does not list: logged, the button stays as it was.
    Platform::Core::Console::StartRecording();
    element = &Show(ShopItem(30002), nullptr, withButton);
    EXPECT_TRUE(Platform::Core::Console::Contains("Couldn't find product with the id: companion.moss"));
    EXPECT_FALSE(buttonOf(*element)->Interactable());
    EXPECT_EQ(labelOf(*element), "Buy");

    // A free pack's button claims it, whatever the store says.
    element = &Show(nullptr, ShopPack("RewardPacks/Gift_Welcome"), withButton);
    AndroidIAP::Initialized().Invoke();
    EXPECT_TRUE(buttonOf(*element)->Interactable());
    buttonOf(*element)->Press();
    EXPECT_EQ(vouchers->codes, std::vector<std::string>{"WELCOMEGIFT"});
    // Ends the claim the press began, so none is left waiting when the scene is torn down.
    vouchers->Finish(true);
    // The controller is static, and the next test must start without a store.
    AndroidIAP::ClearStatics();
}

// A part that counts its setups; it skips its first setup when told.
class CountingShopPart final : public SetToShopItemBase {
public:
    bool skipFirst = false;
    int setups = 0;
    int independent = 0;

protected:
    // Hands the row's choice to the base class, which decides when the two setups run; the
    // overrides merely count the calls.
    bool SkipFirstOnEnableSetup() const override { return skipFirst; }
    void IndependentSetup() override { ++independent; }
    void ReactiveSetup() override { ++setups; }
};

TEST_F(ShopElements, APartThatSkipsItsFirstSetupSetsUpWhenItStartsAndOnRefreshesNeverOnEnabling) {
    struct Row {
        const char* name;
        bool skipFirst;
        bool valid;
        int afterStart, afterRefresh, afterReEnable;
    };
    // The counts are running totals. An ordinary part goes 1, 2, 3: start, refresh and enabling
    // each add one. A skipping part stops at 2, because enabling adds nothing. On an invalid
    // element start and enabling add nothing, so the one setup comes from the refresh: 0, 1, 1.
    const Row rows[] = {
        {"ordinary part", false, true, 1, 2, 3},
        {"skips its first setup", true, true, 1, 2, 2},
        {"invalid element", false, false, 0, 1, 1},
        {"invalid element, skipping", true, false, 0, 1, 1},
    };
    for (const Row& row : rows) {
        RegisterScene("ShopPart", [row, this](Platform::Engine::Scene& scene, const auto&) {
            GameObject& o = scene.CreateGameObject("Element");
            auto& element = o.AddComponent<ShopItemElement>();
            element.mode = ShopItemElement::Mode::Item;
            // Without an item the element stays in Item mode with a null entry, which is what
            // makes it invalid.
            if (row.valid)
                element.itemObject = ShopItem(30001);
            GameObject& part = o.CreateChild("Part");
            part.AddComponent<CountingShopPart>().skipFirst = row.skipFirst;
        });
        Load("ShopPart");
        Frame();
        ShopItemElement* element = FindElement();
        ASSERT_NE(element, nullptr);
        auto* part = element->GetGameObject().GetComponentInChildren<CountingShopPart>();
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->setups, row.afterStart) << row.name;
        // Refresh raises its event without asking whether the entry is valid, so even the invalid
        // rows gain one setup here.
        element->Refresh();
        EXPECT_EQ(part->setups, row.afterRefresh) << row.name;
        // Only the part's own object is switched off and on; the element stays enabled, so the
        // change in the count belongs to the part being enabled again.
        part->GetGameObject().SetActive(false);
        part->GetGameObject().SetActive(true);
        EXPECT_EQ(part->setups, row.afterReEnable) << row.name;
        // Two in every row, valid or not: one from first coming up and one from being enabled
        // again, while the refresh adds none.
        EXPECT_EQ(part->independent, 2) << row.name;
    }
}

} // namespace
