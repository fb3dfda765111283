/*
 * Plays the purchase popup in a scene of its own and checks it from outside, through its texts,
 * icon, button and events. The fixture builds the popup without a catalogue view, so the tests
 * give the destination its icons themselves. A test queues items with Open, moves time on with
 * Advance and presses the button as a player would. The last test checks that a full restart drops
 * the static listeners and offers, which would otherwise outlive a scene.
 */
#include "game/ShopCatalogue/PurchasePopup.h"

#include "game/Shop/PurchaseFinished.h"
#include "game/ShopCatalogue/ShopCatalogueScreen.h"
#include "game/ShopCatalogue/ShopCatalogueTestSupport.h"
#include "game/ShopCatalogue/ShopTabs.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Orvane::Tessary::Shop;
using Platform::Engine::GameObject;
namespace EngineUI = Platform::Engine::UI;

class PurchasePopupScene : public Testing::ShopCatalogueScene {
protected:
    // The base set-up runs first because the scene is registered and loaded on what it prepares.
    // With a null view nothing takes destinations from a catalogue, so house and collection are
    // set here at x -200 and 200, apart from the default 300.
    void SetUp() override {
        ShopCatalogueScene::SetUp();
        RegisterScene("PopupScene", [](Platform::Engine::Scene& scene, const auto& canvases) {
            scene.CreateGameObject("BackButtonManager").AddComponent<Orvane::Tessary::BackButtonManager>();
            AddPurchasePopup(canvases.sceneRoot->GetGameObject(), nullptr);
        });
        Load("PopupScene");
        Frame();
        popup = Find<PurchasePopup>();
        ASSERT_NE(popup, nullptr);
        destination = Find<PopupPurchaseDestination>();
        button = Find<SetPurchasePopupAdvanceButton>();
        ASSERT_TRUE(destination && button);
        destination->house = {"Sprites/Shop/DestinationHouse", -200};
        destination->collection = {"Sprites/Shop/DestinationCollection", 200};
    }
    // Inactive objects are searched too (the true argument), since the popup's parts sit under a
    // container that is off while the popup is closed.
    template <class T>
    T* Find() {
        for (auto* scene : app_->Scenes().LoadedScenes())
            for (auto* root : scene->RootObjects())
                if (auto* c = root->GetComponentInChildren<T>(true))
                    return c;
        return nullptr;
    }
    std::string Title() {
        return Find<SetPopupPurchaseTitle>()->GetGameObject().GetComponent<EngineUI::Text>()->GetText();
    }
    std::string DestinationIcon() {
        return destination->GetGameObject().GetComponent<EngineUI::Image>()->spriteKey;
    }
    void Press() { button->GetGameObject().GetComponent<EngineUI::Button>()->Press(); }
    // The queue holds bare pointers, so the shared pointers go into held, which keeps the items
    // alive until the fixture is destroyed. Growing held moves the shared pointers but not the
    // items, so earlier queue entries stay valid.
    PopupQueue Queue(std::vector<int32_t> ids) {
        PopupQueue queue;
        for (int32_t id : ids) {
            held.push_back(ShopItem(id));
            queue.push_back(held.back().get());
        }
        return queue;
    }

    PurchasePopup* popup = nullptr;
    PopupPurchaseDestination* destination = nullptr;
    SetPurchasePopupAdvanceButton* button = nullptr;
    std::vector<std::shared_ptr<const ItemSO>> held;
};

TEST_F(PurchasePopupScene, EachKindHasItsTitleAndFliesToItsIconThenThePopupCloses) {
    auto* back = Orvane::Tessary::BackButtonManager::Instance();
    ASSERT_NE(back, nullptr);
    int closed = 0;
    auto counted = PurchasePopup::Closed().Add([&] { ++closed; });
    PurchasePopup::Open(Queue({20001, 30001, 40002, 237}));
    EXPECT_TRUE(popup->container->ActiveSelf());
    EXPECT_FALSE(back->IsActive()) << "the back key is off while it is open";

    struct Row {
        const char* title;
        const char* icon;
        float x;
    };
    // The rows follow the order of the queue. Pots and plain items have no icon of their own and
    // fall back to the default, whose x of 300 is where AddPurchasePopup places the destination.
    const Row rows[] = {{"New Pot!", "Sprites/Shop/DestinationInventory", 300},
                        {"New Companion!", "Sprites/Shop/DestinationCollection", 200},
                        {"New Room!", "Sprites/Shop/DestinationHouse", -200},
                        {"New Item!", "Sprites/Shop/DestinationInventory", 300}};
    for (const Row& row : rows) {
        EXPECT_EQ(Title(), row.title);
        EXPECT_EQ(DestinationIcon(), row.icon) << row.title;
        auto* rect = destination->GetComponent<EngineUI::RectTransform>();
        EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, row.x) << row.title;
        EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, destination->HiddenPosition()) << row.title;
        // The picture needs a moment to load; pressing earlier would skip the flight this test is
        // about.
        Advance(0.1);
        ASSERT_TRUE(popup->IsImageLoaded()) << row.title;
        Press();
        Advance(0.3);
        EXPECT_NEAR(rect->AnchoredPosition().y, destination->ShownPosition(), 0.5f) << row.title << ": shown";
        // With the 0.1 and 0.3 seconds before it, this gives an item 2.7 seconds, enough for the
        // flight to end and the next item to be showing when the loop comes round.
        Advance(2.3);
    }
    // The queue is done: the background fades, then the popup closes.
    Advance(0.6);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popup->container->ActiveSelf());
    EXPECT_TRUE(back->IsActive());
}

TEST_F(PurchasePopupScene, APressBeforeThePictureLoadsSkipsTheFlightAndASecondOpenReplacesTheQueue) {
    PurchasePopup::Open(Queue({30001, 30002}));
    EXPECT_FALSE(popup->IsImageLoaded());
    Press(); // before the picture has loaded
    EXPECT_EQ(popup->CurrentItem()->ID, 30002) << "moved on at once, without the flight";

    PurchasePopup::Open(Queue({40002}));
    EXPECT_EQ(popup->CurrentItem()->ID, 40002) << "the new queue's first item at once";
    // Remaining leaves out the item on show, so a queue of one is empty as soon as it opens.
    EXPECT_EQ(popup->Remaining(), 0u);
    EXPECT_EQ(Title(), "New Room!");
}

TEST_F(PurchasePopupScene, AFullRestartForgetsWhoListens) {
    int called = 0, changed = 0;
    // The subscriptions are kept in locals until the test ends, so the zero counts below come from
    // the clearing and not from listeners that had already gone.
    auto heard =
        PurchasePopup::Called().Add([&](const PopupQueue&, const std::shared_ptr<const void>&) { ++called; });
    auto tabs = ShopTabObject::ActiveTabChanged().Add([&](const ShopTabObject*) { ++changed; });
    auto offered = OfferedProducts::Offer("companion.pip");
    ClearPurchaseFinished();
    PurchasePopup::Open(Queue({30001}));
    ShopTabObject().Activate();
    EXPECT_EQ(called, 0);
    EXPECT_EQ(changed, 0);
    EXPECT_FALSE(OfferedProducts::IsOffered("companion.pip"));
}

} // namespace
