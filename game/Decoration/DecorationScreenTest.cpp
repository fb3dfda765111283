// The decoration screen and menu in the started game, on the decorated room 40001.
#include "game/Decoration/ContextMenuButtons.h"
#include "game/Decoration/CreateItemFromMenu.h"
#include "game/Decoration/DecorationCategoryLookup.h"
#include "game/Decoration/DecorationDisplayManager.h"
#include "game/Decoration/DecorationItem.h"
#include "game/Decoration/DecorationTestSupport.h"
#include "game/Decoration/DecorationUIManager.h"
#include "game/Decoration/GreenhousePlantDragAndDrop.h"
#include "game/Decoration/ItemTypes/IDecorationItemType.h"
#include "game/Decoration/LoadDecorationMenuItems.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/IDogTreat.h"
#include "game/Hub/UIManagementModel.h"
#include "game/Plants/LSystemPlantCollection.h"
#include "game/Plants/LSystemPlantDisplayManager.h"
#include "game/Plants/NewPlant/GreenhouseCollection.h"
#include "game/Plants/PlantCardTestSupport.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Layers.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Platform::Engine::GameObject;
namespace EngineUI = Platform::Engine::UI;

// Runs the real game on written save files and works through the public methods of the screen and
// the menu. Open must come first in each test: it fills the screen and menu pointers, which are
// null before it. Records meant for the room go into moreRecords_ before Open, since the room file
// is written there.
class DecorationScreenInGame : public DecorationTestSupport::DecoratedRoomFolder {
protected:
    // Starts the game, lets `prepare` change it, then opens the decoration scene until it is revealed.
    void Open(const std::string& inventory = LampOwnedTwice, const std::function<void()>& prepare = {}) {
        // The files have to be there before Begin, because the game loads them as it starts.
        // Changes to the running game belong in `prepare`, which is called once the start has
        // settled and before the decoration scene is loaded.
        WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
        WriteRoom(inventory, moreRecords_);
        Begin();
        ASSERT_TRUE(Drive([&] { return Settled(); }));
        if (prepare)
            prepare();
        app_->Scenes().LoadScene(DecorationUIManager::SceneName);
        // The scene is ready when the manager has revealed the room and both the screen and the
        // menu exist. Waiting for fewer of these could leave one of the pointers read below null.
        ASSERT_TRUE(Drive([&] {
            auto* manager = DecorationDisplayManager::instance.Get();
            return manager && manager->IsRevealed() && DecorationUIManager::instance &&
                   LoadDecorationMenuItems::instance;
        }));
        Frames(5);
        screen = DecorationUIManager::instance.Get();
        menu = LoadDecorationMenuItems::instance.Get();
    }
    // Runs a fixed number of frames. Tests use it where a slide or a loaded picture needs time,
    // and Drive where there is a condition to wait for.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Dereferences the service without a check, so it can be used only after the game has started,
    // as in `prepare` or after Open.
    GameManager& Game() { return *Service<GameManager>(); }
    float PanelY() const {
        return screen->ItemPanel->GetComponent<EngineUI::RectTransform>()->AnchoredPosition().y;
    }
    // The names of the menu's cells, in order.
    std::vector<std::string> Cells() const {
        // A rebuilt menu may still hold its old cells until the frame ends, so those waiting to be
        // destroyed are left out. Without this a tab switch would seem to show old and new cells
        // together.
        std::vector<std::string> out;
        auto& content = screen->MenuItemContentPanel->GetTransform();
        for (size_t i = 0; i < content.ChildCount(); ++i)
            if (!content.GetChild(i).GetGameObject().IsDestroyPending())
                out.push_back(content.GetChild(i).GetGameObject().Name());
        return out;
    }
    // Throws when no cell has the name, so the test fails with that name in the message. A
    // returned reference is good only until the menu rebuilds its cells.
    GameObject& Cell(const std::string& name) const {
        auto& content = screen->MenuItemContentPanel->GetTransform();
        for (size_t i = 0; i < content.ChildCount(); ++i)
            if (content.GetChild(i).GetGameObject().Name() == name)
                return content.GetChild(i).GetGameObject();
        throw std::logic_error("no cell " + name);
    }
    // Reads the cell's second child, so it depends on the order in which MenuCell creates picture
    // and count.
    std::string CountOf(GameObject& cell) const {
        return cell.GetTransform().GetChild(1).GetGameObject().GetComponent<EngineUI::Text>()->GetText();
    }
    // The placed object of that name.
    GameObject* Placed(const std::string& name) const {
        // The list may hold references to objects that are already gone, so each is checked before
        // its name is read. Names are the records' item names, such as "Reading lamp".
        for (const auto& element : DecorationDisplayManager::instance->SceneElements)
            if (element && element->Name() == name)
                return element.Get();
        return nullptr;
    }
    // A new bench item of the lamp's record in the room, as a menu drag makes it.
    DecorationItem& NewLamp(Platform::Core::Vector3 at) {
        // Made from the same prefab as a placed item and put under the same parent, but with a
        // running number in its name: "New lamp 1", "New lamp 2". A search for "Reading lamp"
        // therefore finds the room's own lamp and not one of these.
        GameObject& o = app_->Instantiate(
            app_->Templates().Get(DecorationDisplayManager::PrefabPathFor(DecorationItemType::BenchItem)),
            screen->SceneElements());
        o.SetName("New lamp " + std::to_string(++made_));
        o.GetComponent<Platform::Render::SpriteRenderer>()->SetSprite(
            Platform::Render::Sprite::FromKey("Sprites/Items/ReadingLamp"));
        o.GetTransform().SetPosition(at);
        auto& item = *o.GetComponent<DecorationItem>();
        // Each lamp gets its own record, although the item ID is the same. Tests that need another
        // type or player name copy this record and leave the item's own unchanged.
        auto info = std::make_shared<DecorationItemInfo>();
        info->ItemID = 1;
        info->Type = DecorationItemType::BenchItem;
        info->ItemName = "Reading lamp";
        info->SpritePath = "Sprites/Items/ReadingLamp";
        item.SetItemInfo(info);
        return item;
    }
    // Looks at the object's own switch and not at its parents', so a part can count as shown while
    // its parent is hidden. Null and an object about to be destroyed count as not shown.
    static bool Shown(GameObject* o) { return o && o->ActiveSelf() && !o->IsDestroyPending(); }
    // Inactive objects are searched too, so a hidden button is found and can be told from one that
    // doesn't exist. It returns the first match that has a RectTransform.
    static GameObject* Find(GameObject& root, const std::string& name) {
        for (auto* rect : root.GetComponentsInChildren<EngineUI::RectTransform>(true))
            if (rect->GetGameObject().Name() == name)
                return &rect->GetGameObject();
        return nullptr;
    }
    // A missing object gives false. An object that is found must carry a Button, because the
    // component is used without a check.
    static bool Interactable(GameObject& root, const std::string& name) {
        GameObject* o = Find(root, name);
        return o && o->GetComponent<EngineUI::Button>()->Interactable();
    }

    DecorationUIManager* screen = nullptr;
    LoadDecorationMenuItems* menu = nullptr;
    int made_ = 0;
    // Records placed in the room besides the usual ones (each with a comma before it).
    std::string moreRecords_;
};

// --- mode and panel ---

TEST_F(DecorationScreenInGame, DecoratePressedTwiceRunsOneSlideThatEndsUp) {
    // Three frames after the first press the slide is still under way, so the second press has
    // something to cancel. The first handle is copied before that press, because afterwards
    // PanelMoveTween gives the new slide. Forty frames are then enough for the new one to finish
    // at the up position.
    Open();
    EXPECT_FLOAT_EQ(PanelY(), DecorationUIManager::MenuPanelDownYPosition);
    screen->DecorationButtonPressed();
    Frames(3);
    const Platform::Tween::TweenHandle first = screen->PanelMoveTween();
    screen->DecorationButtonPressed();
    EXPECT_TRUE(first.IsKilled()) << "the running slide is cancelled";
    Frames(40);
    EXPECT_FLOAT_EQ(PanelY(), DecorationUIManager::MenuPanelUpYPosition);
    EXPECT_FALSE(screen->PanelMoveTween().IsActive());
    EXPECT_TRUE(screen->IsDecorationMode());
    EXPECT_TRUE(Shown(screen->CloseButton.Get()));
    EXPECT_FALSE(Shown(screen->ButtonPanel.Get()));
    EXPECT_FALSE(Shown(screen->TopZoomButton.Get())) << "no zooming while decorating";

    // Closing has to reverse each of the changes: the mode, the panel, the close button, the
    // bottom bar and the zoom button. The zoom button was created hidden, so its being shown here
    // is the doing of the screen.
    screen->CloseButtonPressed();
    Frames(40);
    EXPECT_FALSE(screen->IsDecorationMode());
    EXPECT_FLOAT_EQ(PanelY(), DecorationUIManager::MenuPanelDownYPosition);
    EXPECT_FALSE(Shown(screen->CloseButton.Get()));
    EXPECT_TRUE(Shown(screen->ButtonPanel.Get()));
    EXPECT_TRUE(Shown(screen->TopZoomButton.Get())) << "the zoom button is back";
}

TEST_F(DecorationScreenInGame, ThePanelStaysDownWhileTheGreenhousePlantPanelShows) {
    // Entering the mode and sliding the panel up are separate things. With the plant's row on show
    // the press still turns the mode on, but the panel keeps its down position even after the time
    // a slide would take.
    Open();
    screen->ShowGreenhouseBottomPanel();
    screen->DecorationButtonPressed();
    Frames(40);
    EXPECT_FLOAT_EQ(PanelY(), DecorationUIManager::MenuPanelDownYPosition);
    EXPECT_TRUE(screen->IsDecorationMode());
}

// Hears the mode; records who heard what, in order.
class ModeListener final : public Platform::Engine::Component, public IDecorationModeChangeObserver {
public:
    // Has to be set before the listener is added to the screen, because adding already calls it
    // once with the present mode and the pointer is used without a check.
    std::vector<std::string>* heard = nullptr;
    void OnNotifyDecorationModeChange(bool decorationMode) override {
        heard->push_back(GetGameObject().Name() + (decorationMode ? " on" : " off"));
    }
};

TEST_F(DecorationScreenInGame, ObserversAddedTwiceAreToldOnceInTheirOrder) {
    Open();
    std::vector<std::string> heard;
    auto& a = app_->CreateGameObject("A").AddComponent<ModeListener>();
    auto& b = app_->CreateGameObject("B").AddComponent<ModeListener>();
    a.heard = b.heard = &heard;
    // The order A, B, A would give a third entry if the second adding of A counted, or put A
    // behind B if it replaced the first. The list shows neither.
    screen->AddDecorationModeObserver(a);
    screen->AddDecorationModeObserver(b);
    screen->AddDecorationModeObserver(a);
    EXPECT_EQ(heard, (std::vector<std::string>{"A off", "B off"})) << "each told the mode once on joining";
    heard.clear();
    screen->DecorationButtonPressed();
    // A is removed between the two changes, so it hears the mode go on but not off. The list is
    // compared whole, which checks the order as well as the number of calls.
    screen->RemoveDecorationModeObserver(a);
    screen->CloseButtonPressed();
    EXPECT_EQ(heard, (std::vector<std::string>{"A on", "B on", "B off"}));
}

// --- context menu ---

struct ContextMenuCase {
    // One row of the table: the item's state first, then what the menu must show. The forward and
    // backward values are compared only when the layer row is expected.
    const char* name;
    std::string playerName;
    DecorationItemType type;
    bool overlap;
    const char* layer;
    bool info, flip, layerRow, forward, backward, confirm;
};

// Follows the pet through viewing, decorating and viewing again. The bed's record carries a floor
// record as the surface it stands on, so the bed has its place in the room as soon as it is
// loaded.
TEST_F(DecorationScreenInGame, APetBedsPetLeavesForDecoratingAndComesBackAfterClose) {
    // The mossy bed (its pet Moss) stands on the floor in front.
    const std::string floor = DecorationTestSupport::DecorationRecord(
        -1, "Flooring", "Prefabs/Rooms/Floor", "Sprites/Rooms/Floor", "Floor", 0, -3.2f, true);
    moreRecords_ = "," + DecorationTestSupport::DecorationRecord(
                             31002, "PetBed", "Prefabs/Decoration/Items/PetBedItem", "Sprites/Items/MossyBed",
                             "Mossy bed", 0.9f, -3.4f, false, floor, 3);
    Open();
    GameObject* bed = Placed("Mossy bed");
    ASSERT_NE(bed, nullptr);
    // Counts children tagged "Pet" that are not about to be destroyed. Without the second
    // condition a pet already sent away would still be counted until the end of the frame.
    auto pets = [&] {
        int shown = 0;
        for (auto* child : bed->GetComponentsInChildren<Platform::Render::SpriteRenderer>(true))
            shown += child->GetGameObject().CompareTag("Pet") && !child->GetGameObject().IsDestroyPending();
        return shown;
    };
    ASSERT_TRUE(Drive([&] { return pets() == 1; }, 300))
        << "the pet sits on its bed while the room is viewed";

    screen->DecorationButtonPressed();
    Frames(2);
    EXPECT_EQ(pets(), 0) << "decorating takes the pet away";

    screen->CloseButtonPressed();
    ASSERT_TRUE(Drive([&] { return pets() == 1; }, 300)) << "back after the panel closes";
    // Reaching one pet is not enough: a second one could arrive a little later. Ten more frames
    // give it the time to show up before the count is taken again.
    Frames(10);
    EXPECT_EQ(pets(), 1) << "one pet, never two";
}

TEST_F(DecorationScreenInGame, TheUnlockAlertSitsOnTheBottomButtonsAndShowsWhatTheVorAdivisReach) {
    Open();
    auto* manager = DecorationDisplayManager::instance.Get();
    GameObject* alert = manager->AlertIconForUnlockScene.Get();
    ASSERT_NE(alert, nullptr);
    bool underTheButtons = false;
    // Walks up from the alert until the button panel or the top is reached. The alert hangs below
    // the Decorate button, so it is not a direct child and a single look at its parent would not
    // do.
    for (GameObject* up = alert->Parent(); up && !underTheButtons; up = up->Parent())
        underTheButtons = up == screen->ButtonPanel.Get();
    EXPECT_TRUE(underTheButtons);
    EXPECT_FALSE(manager->SparkleClip.empty()) << "the furniture appears with its sparkle";

    auto treats = Game().UIModel->DogTreatCurrency();
    // The whole amount is taken away, so the test starts from 0 whatever the save holds. The alert
    // is judged again when the bottom buttons are shown, which is why ShowBottomMenuButtons
    // follows each change of the amount.
    treats->ReduceDogTreatAmount(treats->GetDogTreatAmount());
    screen->ShowBottomMenuButtons();
    EXPECT_FALSE(alert->ActiveSelf()) << "no Vor Adivis: the priced areas are out of reach";
    treats->AddDogTreatAmount(25);
    screen->ShowBottomMenuButtons();
    // Stricter than the check before: the alert's parents must be active too, so it is really in
    // view and not just switched on below a hidden panel.
    EXPECT_TRUE(alert->ActiveInHierarchy()) << "25 open the priced area";
}

TEST_F(DecorationScreenInGame, ContextMenuButtonsFollowTheRecordAndTheOverlap) {
    Open();
    screen->DecorationButtonPressed();
    // The two overlap rows differ in the layer: an item in front can only go backward and one
    // behind only forward. In both, confirming is blocked. Without an overlap the layer row is
    // hidden and confirming is possible.
    const std::vector<ContextMenuCase> cases{
        {"plain item", "", DecorationItemType::BenchItem, false, "BenchItemFront", false, true, false, false,
         false, true},
        {"player-requested item", "Ama", DecorationItemType::BenchItem, false, "BenchItemFront", true, true,
         false, false, false, true},
        {"greenhouse plant", "", DecorationItemType::GreenhousePlantBenchItem, false,
         "GreenhousePlantBenchItem", false, false, false, false, false, true},
        {"overlap in front", "", DecorationItemType::BenchItem, true, "BenchItemFront", false, true, true,
         false, true, false},
        {"overlap behind", "", DecorationItemType::FloorItem, true, "FloorItemBack", false, true, true, true,
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DecorationItem& item = NewLamp({-0.5f, 0, 0});
        // The layer says whether the item is in front or behind, so it is set before the menu is
        // opened. The record is a copy with the row's type and player name, which lets one kind of
        // lamp serve for all rows.
        item.GetGameObject().SetLayer(Platform::Engine::Layers::NameToLayer(c.layer));
        auto record = std::make_shared<DecorationItemInfo>(*item.ItemInfo());
        record->PlayerName = c.playerName;
        record->Type = c.type;
        screen->CreateContextMenuForObject(item.GetGameObject(), record, c.overlap, {});
        GameObject* open = screen->CurrentContextMenu();
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(screen->CurrentDecorItemForContextMenu(), &item);
        EXPECT_EQ(Shown(Find(*open, "InfoButton")), c.info);
        EXPECT_EQ(Shown(Find(*open, "FlipButton")), c.flip);
        EXPECT_EQ(Shown(Find(*open, "LayerRow")), c.layerRow);
        if (c.layerRow) {
            EXPECT_EQ(Interactable(*open, "ForwardButton"), c.forward);
            EXPECT_EQ(Interactable(*open, "BackwardButton"), c.backward);
        }
        EXPECT_EQ(Interactable(*open, "ConfirmButton"), c.confirm);
        // The menu is cleared before its item is destroyed and the frame is run. If it stayed
        // open, the next row's menu would first have to deal with this item and the rows would
        // depend on each other.
        screen->ClearCurrentContextMenu();
        item.GetGameObject().Destroy();
        Frame();
    }
}

TEST_F(DecorationScreenInGame, AMenuNearTheRightEdgeOpensLeftOfItsItem) {
    Open();
    screen->DecorationButtonPressed();
    // At -0.8 the menu has room on the right of the lamp; at 1.9 it would run over the canvas's
    // edge. The pivot shows which way it opened: x is 0 for right and 1 for left.
    for (const float x : {-0.8f, 1.9f}) {
        SCOPED_TRACE(x);
        DecorationItem& item = NewLamp({x, 0, 0});
        screen->CreateContextMenuForObject(item.GetGameObject(), item.ItemInfo(), false, {});
        auto* rect = screen->CurrentContextMenu()->GetComponent<EngineUI::RectTransform>();
        // Corner 0 is on the left side and corner 3 on the right. The item's bounds are in world
        // units, so they go through the camera to screen coordinates before they are compared,
        // with 2 pixels of tolerance.
        const auto corners = rect->GetWorldCorners();
        const auto canvasRight =
            screen->UICanvas->GetComponent<EngineUI::RectTransform>()->GetWorldCorners()[3].x;
        const auto itemBounds =
            item.GetGameObject().GetComponent<Platform::Render::SpriteRenderer>()->Bounds();
        auto* camera = Platform::Engine::Camera::Main();
        const float itemLeft = camera->WorldToScreenPoint(itemBounds.Min()).x;
        const float itemRight = camera->WorldToScreenPoint(itemBounds.Max()).x;
        if (x > 0) {
            EXPECT_EQ(rect->Pivot(), (Platform::Core::Vector2{1, 0.5f}));
            EXPECT_NEAR(corners[3].x, itemLeft, 2) << "it ends at the item's left edge";
        } else {
            EXPECT_EQ(rect->Pivot(), (Platform::Core::Vector2{0, 0.5f}));
            EXPECT_NEAR(corners[0].x, itemRight, 2) << "it starts at the item's right edge";
        }
        EXPECT_LE(corners[3].x, canvasRight);
        screen->ClearCurrentContextMenu();
        item.GetGameObject().Destroy();
        Frame();
    }
}

TEST_F(DecorationScreenInGame, ASecondItemConfirmsALegalFirstSilently) {
    Open();
    screen->DecorationButtonPressed();
    GameObject* lamp = Placed("Reading lamp");
    ASSERT_NE(lamp, nullptr);
    auto& placed = *lamp->GetComponent<DecorationItem>();
    // The lamp is put into its legal state and its menu opened without an overlap, so opening the
    // next menu has a placement it can accept.
    placed.SetLegalState();
    int confirmations = 0;
    screen->CreateContextMenuForObject(*lamp, placed.ItemInfo(), false, [&] { ++confirmations; });
    // Read after the first menu is open and before the second is asked for. A difference
    // afterwards comes from confirming the first item and not from opening its menu.
    const auto roomsBefore = Bytes(BuildingCollection::FileName);
    DecorationItem& second = NewLamp({-0.8f, 0, 0});
    screen->CreateContextMenuForObject(second.GetGameObject(), second.ItemInfo(), false, {});
    EXPECT_EQ(confirmations, 0) << "confirmed as OK would, without the menu's callback";
    // Compares the pointers: the manager must hold the very record the item carries, not an equal
    // copy.
    EXPECT_EQ(DecorationDisplayManager::instance->RecordOf(*lamp), placed.ItemInfo());
    EXPECT_NE(Bytes(BuildingCollection::FileName), roomsBefore) << "the first one's place is saved";
    EXPECT_EQ(screen->CurrentDecorItemForContextMenu(), &second);
    EXPECT_FALSE(lamp->IsDestroyPending());
}

TEST_F(DecorationScreenInGame, ASecondItemRemovesAnOverlappingFirstAndItsCopyComesBack) {
    Open();
    screen->DecorationButtonPressed();
    GameObject* lamp = Placed("Reading lamp");
    ASSERT_NE(lamp, nullptr);
    // The Ref is taken while the lamp exists. It turns false when the lamp is destroyed, whereas
    // the raw pointer can't be asked any more after that.
    Platform::Engine::Ref<GameObject> lampRef(lamp);
    auto& placed = *lamp->GetComponent<DecorationItem>();
    // The collision state and the overlap passed to the menu say the same thing: the lamp can't
    // stay where it is. Opening the second menu then removes it where the test before saw its lamp
    // confirmed.
    placed.SetCollisionState();
    screen->CreateContextMenuForObject(*lamp, placed.ItemInfo(), true, {});
    DecorationItem& second = NewLamp({-0.8f, 0, 0});
    screen->CreateContextMenuForObject(second.GetGameObject(), second.ItemInfo(), false, {});
    Frames(30);
    EXPECT_FALSE(lampRef) << "the overlapping lamp leaves the room";
    // The inventory starts with two lamps, so the returned one makes three. The rooms' file is
    // searched as well, because a lamp given back but still stored in the room would exist twice.
    EXPECT_EQ(Stored(Inventory::FileName)[0]["Amount"], 3) << "its copy is back in the inventory";
    int lamps = 0;
    const auto rooms = Stored(BuildingCollection::FileName);
    for (const auto& item : rooms[0]["Rooms"][0]["RoomItems"])
        lamps += item["ItemID"] == 1;
    EXPECT_EQ(lamps, 0);
}

TEST_F(DecorationScreenInGame, TheInformationDialogueShowsTheTextsPlainAndHidesTheMenu) {
    Open();
    screen->DecorationButtonPressed();
    DecorationItem& item = NewLamp({-0.8f, 0, 0});
    // The name contains markup on purpose, so the test can tell whether it is shown letter by
    // letter. The record is a copy, and the item itself keeps its empty name.
    auto record = std::make_shared<DecorationItemInfo>(*item.ItemInfo());
    record->PlayerName = "<b>Ama</b>";
    record->ItemDesc = "A warm lamp.";
    screen->CreateContextMenuForObject(item.GetGameObject(), record, false, {});
    screen->CurrentContextMenu()->GetComponent<ContextMenuButtons>()->InfoButtonPressed();
    Frames(2);
    GameObject* dialogue = screen->CurrentInfoDialogue();
    ASSERT_NE(dialogue, nullptr);
    // The menu is hidden and not closed while the dialogue is open. It must be the current one
    // still, so that closing the dialogue can show it again.
    EXPECT_FALSE(screen->CurrentContextMenu()->ActiveSelf());
    auto* info = dialogue->GetComponent<LoadInfoDialogue>();
    EXPECT_EQ(info->ItemNameText->GetText(), "Reading lamp");
    EXPECT_EQ(info->ItemDescText->GetText(), "A warm lamp.");
    EXPECT_EQ(info->PlayerNameText->GetText(), "Requested by <b>Ama</b>");
    EXPECT_FALSE(info->PlayerNameText->RichText()) << "a player's name is never markup";
    info->CloseButtonPressed();
    EXPECT_EQ(screen->CurrentInfoDialogue(), nullptr);
    EXPECT_TRUE(screen->CurrentContextMenu()->ActiveSelf());
}

TEST_F(DecorationScreenInGame, AContextMenuWhoseItemWentIsClosedWithoutTouchingIt) {
    Open();
    screen->DecorationButtonPressed();
    DecorationItem& first = NewLamp({-0.8f, 0, 0});
    screen->CreateContextMenuForObject(first.GetGameObject(), first.ItemInfo(), false, {});
    // The item is destroyed and a frame is run while its menu is still open, so nothing is left of
    // it when the second menu is asked for. The screen must notice this and neither confirm nor
    // remove the lost item.
    first.GetGameObject().Destroy();
    Frame();
    DecorationItem& second = NewLamp({-0.5f, 0, 0});
    screen->CreateContextMenuForObject(second.GetGameObject(), second.ItemInfo(), false, {});
    EXPECT_EQ(screen->CurrentDecorItemForContextMenu(), &second);
    Frames(2);
    int menus = 0;
    // Inactive menus are counted as well, so an old menu that was only hidden would make the
    // number 2. Those waiting to be destroyed don't count.
    for (auto* buttons : screen->UICanvas->GetComponentsInChildren<ContextMenuButtons>(true))
        menus += !buttons->GetGameObject().IsDestroyPending();
    EXPECT_EQ(menus, 1);
}

// --- surfaces ---

TEST_F(DecorationScreenInGame, ASecondDragsSparklesReplaceTheFirsts) {
    Open();
    screen->DecorationButtonPressed();
    DecorationItem& item = NewLamp({-0.8f, 0, 0});
    screen->HighlightAllowableSurfacesForCurrentItem(item);
    const auto first = screen->CurrentSparkleObjects();
    ASSERT_FALSE(first.empty()) << "the windowsill sparkles";
    // The list holds plain pointers, which mean nothing once the objects are gone. The copies as
    // Refs can still be asked afterwards whether their objects exist.
    std::vector<Platform::Engine::Ref<GameObject>> firstRefs(first.begin(), first.end());
    // The same item again finds the same surfaces, so the number must not change. Had the new
    // sparkles been added to the old ones, it would have doubled.
    screen->HighlightAllowableSurfacesForCurrentItem(item);
    EXPECT_EQ(screen->CurrentSparkleObjects().size(), first.size());
    Frame();
    for (const auto& sparkle : firstRefs)
        EXPECT_FALSE(sparkle) << "the first drag's sparkles are gone";
    for (GameObject* sparkle : screen->CurrentSparkleObjects())
        EXPECT_EQ(sparkle->Name(), "SurfaceSparkles");
    screen->ClearSparkles();
    EXPECT_TRUE(screen->CurrentSparkleObjects().empty());
}

// --- the menu ---

struct TabCase {
    // A tab with the names of the cells it must show, in their order. The names are made of
    // "MenuItem" and the item's ID, except for the request cell.
    const char* name;
    TabGroupType tab;
    std::vector<std::string> cells;
};

TEST_F(DecorationScreenInGame, EachTabShowsTheOwnedDecorationsOfItsKind) {
    Open(R"([{"TypeOfItem":"DecorationItem","InventoryItemID":1,"Amount":2},
             {"TypeOfItem":"DecorationItem","InventoryItemID":2,"Amount":1},
             {"TypeOfItem":"DecorationItem","InventoryItemID":3,"Amount":1},
             {"TypeOfItem":"DecorationItem","InventoryItemID":4,"Amount":1},
             {"TypeOfItem":"DecorationItem","InventoryItemID":5,"Amount":1},
             {"TypeOfItem":"DecorationItem","InventoryItemID":6,"Amount":1},
             {"TypeOfItem":"DecorationItem","InventoryItemID":8,"Amount":1},
             {"TypeOfItem":"DecorationItem","InventoryItemID":10,"Amount":1},
             {"TypeOfItem":"DecorationItem","InventoryItemID":31002,"Amount":1}])");
    // Item 10 appears twice, as a plant and as a player-requested item, because a tab picks by its
    // own rule and the kinds may overlap. Items 3, 4 and 5 have no tab of their own and are seen
    // only under All. The greenhouse lists no cell.
    const std::vector<TabCase> cases{
        {"surface items", TabGroupType::SurfaceItem, {"MenuItem1"}},
        {"pet beds", TabGroupType::Petbed, {"MenuItem31002"}},
        {"wall items", TabGroupType::WallItem, {"MenuItem2"}},
        {"wallpapers", TabGroupType::Wallpaper, {"MenuItem6"}},
        {"floorings", TabGroupType::Flooring, {"MenuItem8"}},
        {"plants", TabGroupType::Plant, {"MenuItem10"}},
        {"player-requested", TabGroupType::PlayerRequestedItem, {"PlayerRequestMenuItem", "MenuItem10"}},
        {"greenhouse", TabGroupType::Greenhouse, {}},
        {"all, floor items, windowsills and stands included",
         TabGroupType::All,
         {"MenuItem1", "MenuItem2", "MenuItem3", "MenuItem4", "MenuItem5", "MenuItem6", "MenuItem8",
          "MenuItem10", "MenuItem31002"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        menu->SwitchToTab(c.tab);
        EXPECT_EQ(Cells(), c.cells);
        EXPECT_EQ(menu->ActiveTabButton()->Type, c.tab);
    }
    menu->SwitchToTab(TabGroupType::Greenhouse);
    EXPECT_TRUE(Shown(menu->GreenhouseEmptyPanel.Get())) << "the greenhouse is still locked";
    EXPECT_FALSE(Shown(menu->GreenhouseButton.Get()));
    // The lock is looked at when the tab is opened, so the tab is switched to again after the
    // change. The button and the empty panel then trade places, and leaving the tab hides the
    // button.
    Game().GameStateData->GreenhouseUnlocked = true;
    menu->SwitchToTab(TabGroupType::Greenhouse);
    EXPECT_TRUE(Shown(menu->GreenhouseButton.Get()));
    EXPECT_FALSE(Shown(menu->GreenhouseEmptyPanel.Get()));
    menu->SwitchToTab(TabGroupType::All);
    EXPECT_FALSE(Shown(menu->GreenhouseButton.Get()));
}

TEST_F(DecorationScreenInGame, ThePlayerRequestedTabWithoutSuchItemsShowsNoCellAtAll) {
    Open();
    // The request cell is left out too: it comes with the first player-requested item and is not
    // shown on its own.
    menu->SwitchToTab(TabGroupType::PlayerRequestedItem);
    EXPECT_TRUE(Cells().empty());
}

TEST_F(DecorationScreenInGame, ACountDropsAtTheDragOutAndTheConfirmationRebuildsFromTheInventory) {
    Open();
    screen->DecorationButtonPressed();
    menu->SwitchToTab(TabGroupType::SurfaceItem);
    // The callbacks are set once the cell's picture has loaded, so a few frames have to pass
    // before the cell can be used.
    Frames(3);
    GameObject& cell = Cell("MenuItem1");
    EXPECT_EQ(CountOf(cell), "2");
    auto* drag = cell.GetComponent<CreateItemFromMenu>();
    ASSERT_TRUE(drag->ItemDraggedoutCallback) << "the cell is wired once its picture loaded";
    // Calls what a drag out of the menu would call, without simulating the finger. The count drops
    // from 2 to 1 on the cell alone; the inventory is not touched until the placement.
    drag->ItemDraggedoutCallback();
    EXPECT_EQ(CountOf(cell), "1");
    EXPECT_EQ(cell.GetComponent<EngineUI::Image>()->Color(), LoadDecorationMenuItems::disabledColor);
    Frames(40);
    EXPECT_FLOAT_EQ(PanelY(), DecorationUIManager::MenuPanelDownYPosition) << "out of the way of the drag";

    // Stands for the placement, which takes the copy from the inventory. The confirmation then
    // builds the cells anew from what is left: one lamp, and so no number on its cell.
    Game().UIModel->PlayerInventory()->RemoveItemByID(1, ItemType::DecorationItem);
    drag->ItemPlacementConfirmedCallback();
    Frames(40);
    ASSERT_EQ(Cells(), (std::vector<std::string>{"MenuItem1"}));
    GameObject& rebuilt = Cell("MenuItem1");
    // Only the addresses are compared here. The old cell was replaced by the rebuild and must not
    // be read any more.
    EXPECT_NE(&rebuilt, &cell);
    EXPECT_EQ(CountOf(rebuilt), "") << "one copy left: no count";
    EXPECT_FLOAT_EQ(PanelY(), DecorationUIManager::MenuPanelUpYPosition);
}

TEST_F(DecorationScreenInGame, DuringTheTutorialOnlyTheFirstCellWorksUntilTheFirstPlacement) {
    Open(R"([{"TypeOfItem":"DecorationItem","InventoryItemID":1,"Amount":1},
             {"TypeOfItem":"DecorationItem","InventoryItemID":2,"Amount":1},
             {"TypeOfItem":"DecorationItem","InventoryItemID":3,"Amount":1}])",
         [&] { Game().GameStateData->OtherTutorialElementState.DisplayDecorationRoomTutorial = true; });
    ASSERT_EQ(Cells().size(), 3u);
    // Reads whether each cell's drag component is enabled. It expects that component on every
    // child, so it fits the tabs without the request cell.
    auto usable = [&] {
        std::vector<bool> out;
        auto& content = screen->MenuItemContentPanel->GetTransform();
        for (size_t i = 0; i < content.ChildCount(); ++i)
            out.push_back(
                content.GetChild(i).GetGameObject().GetComponent<CreateItemFromMenu>()->IsEnabled());
        return out;
    };
    EXPECT_EQ(usable(), (std::vector<bool>{true, false, false}));

    screen->DecorationButtonPressed();
    // The hand appears with decoration mode and not before. It is an object of the world while the
    // cell is on a canvas, so the two are compared in screen coordinates: the middle between the
    // cell's left and right corners against the hand's projected position.
    GameObject* indicator = screen->DraggingIndicator();
    ASSERT_NE(indicator, nullptr) << "the hand points at the first cell";
    EXPECT_EQ(indicator->GetComponent<Platform::Render::SpriteRenderer>()->SortingLayerName(), "UI");
    EXPECT_FLOAT_EQ(indicator->GetTransform().LocalScale().x, DecorationUIManager::IndicatorScale);
    EXPECT_FLOAT_EQ(indicator->GetTransform().LocalPosition().y, DecorationUIManager::IndicatorY);
    const auto cellCorners = screen->MenuItemContentPanel->GetTransform()
                                 .GetChild(0)
                                 .GetGameObject()
                                 .GetComponent<EngineUI::RectTransform>()
                                 ->GetWorldCorners();
    const float cellCentre = (cellCorners[0].x + cellCorners[3].x) / 2;
    EXPECT_NEAR(Platform::Engine::Camera::Main()->WorldToScreenPoint(indicator->GetTransform().Position()).x,
                cellCentre, 2);
    EXPECT_FALSE(Shown(screen->CloseButton.Get())) << "the tutorial keeps decoration mode open";
    EXPECT_FALSE(Interactable(*menu->TabGroup, "Tab_SurfaceItem")) << "only the first tab";
    EXPECT_TRUE(Interactable(*menu->TabGroup, "Tab_All"));
    // Ends the restriction for the cells that exist. Switching the tab afterwards makes new ones,
    // and these must come out usable too, or the limit would return with the next tap on a tab.
    menu->ReadyForPostDecorationTutorial();
    EXPECT_EQ(usable(), (std::vector<bool>{true, true, true}));
    menu->SwitchToTab(TabGroupType::All);
    EXPECT_EQ(usable(), (std::vector<bool>{true, true, true})) << "once shown, greying is over";
}

// --- the greenhouse hand-over ---

TEST_F(DecorationScreenInGame, TheGreenhouseButtonRecordsWhereThePlayerCameFrom) {
    Open();
    screen->SwitchToGreenhouseButtonPressed();
    // Waits until the other scene is the active one, with a limit of its own. The last screen is
    // read only after that, when the change is complete.
    ASSERT_TRUE(Drive([&] { return app_->Scenes().ActiveScene()->Name() == "GreenhouseScene"; }, 200));
    EXPECT_EQ(Game().PreviousScreens.LastScreen(), "Decoration");
}

// Opens the decoration scene the way a return from the greenhouse does, with the greenhouse as the
// last screen and a plant ID left in the collection.
class BackFromTheGreenhouse : public DecorationScreenInGame {
protected:
    // With `keepPlant` a grown plant is added and its own ID is used, so `plantId` is ignored.
    // Without it `plantId` is handed over as it is, empty or unknown.
    void ComeBack(bool keepPlant, const std::string& plantId) {
        Open(LampOwnedTwice, [&] {
            LSystemPlantCollection* plants = GreenhouseCollection(&Game());
            ASSERT_NE(plants, nullptr);
            std::string id = plantId;
            if (keepPlant) {
                auto plant = PlantCardTestSupport::PlantWith(
                    PlantType::Monstera, {PlantCardTestSupport::Branch(TypeOfStraightBranch::Stem)}, true);
                plant->Name = "Fern";
                ASSERT_TRUE(plants->AddFullyGrownPlant(*plant));
                // The ID is read from the plant in the collection, not from the one passed in. A
                // plant without an ID gives an empty string, which would count as no plant.
                id = plants->Plants().back()->Id.value_or("");
            }
            // Both values are read when the scene opens, so they are set in `prepare`. The ID says
            // which plant was chosen and the previous screen that the player comes from the
            // greenhouse.
            plants->PlantToMoveGuid = id;
            Game().PreviousScreens.AddToPreviousScreens("GreenhouseScene");
        });
        // A failed ASSERT inside Open leaves only Open itself. Without this check the test would
        // go on with a null screen.
        ASSERT_NE(screen, nullptr);
        Frames(40);
    }
    // The common outcome of both ways to come back without a usable plant. The ID must be empty
    // afterwards, so a wrong one isn't tried again on the next visit.
    void ExpectDecorationModeOnTheGreenhouseTabWithoutPlant() {
        EXPECT_TRUE(screen->IsDecorationMode());
        EXPECT_EQ(menu->ActiveTabButton()->Type, TabGroupType::Greenhouse);
        EXPECT_FALSE(Shown(screen->GreenhousePlantBottomPanel.Get()));
        EXPECT_FLOAT_EQ(PanelY(), DecorationUIManager::MenuPanelUpYPosition);
        EXPECT_EQ(screen->GreenhousePlantObject(), nullptr);
        EXPECT_TRUE(GreenhouseCollection(&Game())->PlantToMoveGuid.empty());
    }
};

TEST_F(BackFromTheGreenhouse, WithoutAPlantOpensDecorationOnTheGreenhouseTab) {
    ComeBack(false, "");
    ExpectDecorationModeOnTheGreenhouseTabWithoutPlant();
}

TEST_F(BackFromTheGreenhouse, WithAnUnknownPlantIdIsAsWithoutAPlant) {
    // No plant has this ID, as when it was removed in between. The search then finds nothing, and
    // the result must be the same as for an empty ID.
    ComeBack(false, "plant-removed-meanwhile");
    ExpectDecorationModeOnTheGreenhouseTabWithoutPlant();
}

TEST_F(BackFromTheGreenhouse, WithAPlantItWaitsAtTheBottomOfTheRoom) {
    // The empty ID is ignored here, because a real plant is added. The item panel has to stay
    // down, since the plant's own row takes the bottom of the screen.
    ComeBack(true, "");
    EXPECT_TRUE(screen->IsDecorationMode());
    EXPECT_EQ(menu->ActiveTabButton()->Type, TabGroupType::Greenhouse);
    EXPECT_TRUE(Shown(screen->GreenhousePlantBottomPanel.Get()));
    EXPECT_FLOAT_EQ(PanelY(), DecorationUIManager::MenuPanelDownYPosition);
    GameObject* plant = screen->GreenhousePlantObject();
    ASSERT_NE(plant, nullptr);
    const auto at = plant->GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(at.x, 0);
    EXPECT_FLOAT_EQ(at.y, DecorationUIManager::GreenhousePlantYPos);
    auto* drag = plant->GetComponent<GreenhousePlantDragAndDrop>();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->ItemInfo->Type, DecorationItemType::GreenhousePlantBenchItem);
    EXPECT_EQ(drag->ItemInfo->ItemName, "Fern");
    EXPECT_FALSE(drag->ItemInfo->GreenhousePlantId.empty());
    EXPECT_NE(screen->DraggingIndicator(), nullptr) << "the hand shows where to pull";
    // The room's display draws it, at the size a plant stands at on the bench.
    const GameObject& bench = app_->Instantiate(app_->Templates().Get(
        DecorationDisplayManager::PrefabPathFor(DecorationItemType::GreenhousePlantBenchItem)));
    EXPECT_FLOAT_EQ(plant->GetTransform().LocalScale().x, bench.GetTransform().LocalScale().x);
    EXPECT_FLOAT_EQ(plant->GetTransform().LocalScale().y, bench.GetTransform().LocalScale().y);
    auto* display = plant->GetComponentInChildren<LSystemPlantDisplayManager>();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetGameObject().Name(), "PlantObject");
    EXPECT_EQ(display->GetGameObject().Parent(), plant);
    EXPECT_NE(plant->GetComponent<Platform::Engine::CompositeCollider2D>(), nullptr)
        << "fitted out as the plants standing in the room";
    const auto& pieces = display->GetGameObject().GetTransform();
    // Asserted first, because the loop over the pieces would pass without checking anything if
    // there were none. Each piece needs the plant layer itself, as it doesn't take it from its
    // parent.
    ASSERT_GT(pieces.ChildCount(), 0u) << "the plant is drawn";
    for (size_t i = 0; i < pieces.ChildCount(); ++i)
        EXPECT_EQ(Platform::Engine::Layers::LayerToName(pieces.GetChild(i).GetGameObject().Layer()),
                  DecorationUIManager::GreenhousePlantLayer);

    // Putting the plant back hides the row and clears the ID. The plant was never taken out of the
    // collection, so nothing has to be returned.
    screen->CloseGreenhousePlantPanel();
    EXPECT_FALSE(Shown(screen->GreenhousePlantBottomPanel.Get()));
    EXPECT_TRUE(GreenhouseCollection(&Game())->PlantToMoveGuid.empty())
        << "put back: it stays in the greenhouse";
}

TEST_F(DecorationScreenInGame, TheRoomsPlantDisplayHandsTheRecordToTheWaitingPlantsDrag) {
    Open();
    LSystemPlantCollection* plants = GreenhouseCollection(&Game());
    ASSERT_NE(plants, nullptr);
    auto grown = PlantCardTestSupport::PlantWith(
        PlantType::Monstera, {PlantCardTestSupport::Branch(TypeOfStraightBranch::Stem)}, true);
    grown->Name = "Fern";
    ASSERT_TRUE(plants->AddFullyGrownPlant(*grown));
    // Refers to the plant inside the collection, so it is valid only while the collection isn't
    // changed. The test adds no further plant after this.
    const LSystemFullyGrownPlant& plant = *plants->Plants().back();
    auto record = std::make_shared<DecorationItemInfo>(DecorationItemInfo::ForGreenhousePlant(plant.Name));
    GameObject& waiting = app_->Instantiate(screen->GreenhousePlantItemTemplate, screen->SceneElements());
    auto* drag = waiting.GetComponent<GreenhousePlantDragAndDrop>();
    ASSERT_NE(drag, nullptr);
    // A freshly made plant has no record. The comparison after the call therefore shows that the
    // display handed it over, as the same object and not as a copy.
    ASSERT_EQ(drag->ItemInfo, nullptr);
    EXPECT_NE(DecorationDisplayManager::instance->DisplayGreenhousePlantItem(waiting, record, plant),
              nullptr);
    EXPECT_EQ(drag->ItemInfo, record);

    // A plant standing in the room has no such component: it is drawn all the same.
    GameObject& standing = app_->Instantiate(app_->Templates().Get(
        DecorationDisplayManager::PrefabPathFor(DecorationItemType::GreenhousePlantBenchItem)));
    EXPECT_NE(DecorationDisplayManager::instance->DisplayGreenhousePlantItem(standing, record, plant),
              nullptr);
}

// --- the category icons ---

TEST(DecorationCategories, EveryKindHasItsIconAndOtherValuesNone) {
    const auto& lookup = DecorationCategoryLookup::Shipped();
    // The kinds run from 0 to 9. The values next to both ends, 10 and -1, must give null and not
    // the entry of a neighbour.
    for (int kind = 0; kind < 10; ++kind) {
        const CategoryData* data = lookup.GetData(static_cast<DecorationItemType>(kind));
        ASSERT_NE(data, nullptr) << kind;
        EXPECT_FALSE(data->Icon.empty()) << kind;
    }
    EXPECT_EQ(lookup.GetData(static_cast<DecorationItemType>(10)), nullptr);
    EXPECT_EQ(lookup.GetData(static_cast<DecorationItemType>(-1)), nullptr);
    EXPECT_EQ(lookup.GetData(DecorationItemType::PetBed)->Icon, "Sprites/Decoration/Category_PetBed");
    // A file whose top level is not an object is refused with an exception. A wrong type inside an
    // entry is milder: the number 3 in place of a path leaves that icon empty and the rest is
    // still read.
    EXPECT_THROW(DecorationCategoryLookup::Parse("[1, 2]"), std::runtime_error);
    EXPECT_TRUE(DecorationCategoryLookup::Parse(R"({"benchData": {"Icon": 3}})").benchData.Icon.empty())
        << "a damaged entry leaves its kind without an icon";
}

} // namespace
