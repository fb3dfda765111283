// The display manager over room 40001's model: a greenhouse plant standing in the room, dropped where it
// cannot stay (back to its greenhouse, or, with all nine slots taken, kept with the greenhouse-full
// dialogue), and a priced sub-scene unlocked with its cover's animation and the unlock alert.
#include "game/Buildings/BuildingTestSupport.h"
#include "game/Decoration/DecorationDisplayController.h"
#include "game/Decoration/DecorationDisplayManager.h"
#include "game/Decoration/DecorationDisplayModel.h"
#include "game/Item/Inventory.h"
#include "game/Item/ItemReaders.h"
#include "game/Plants/LSystemPlantCollection.h"
#include "game/Plants/PlantCardTestSupport.h"
#include "platform/Assets/Loader.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Template.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace Orvane::Tessary;

namespace {

// Drives a DecorationDisplayManager frame by frame, without a window, over a model made of the
// shipped catalogue, an unlocked room 40001 and an empty plant collection. Tests add the objects
// and records they need, then move time on with Tick.
class RoomPlantReturn : public ::testing::Test, public Buildings::Testing::BuildingsTest {
protected:
    // Members are initialised in the order they are declared: the loader needs the application's
    // scheduler, and the inventory needs the loader.
    RoomPlantReturn()
        : app_(std::make_unique<Platform::Engine::Application>(Platform::Engine::ApplicationOptions{
              std::filesystem::temp_directory_path() / "tessary-room-plant-return", 1})),
          loader_(Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()), nullptr,
                  &app_->Scheduler()),
          inventory_(std::make_shared<Inventory>(loader_)) {
        // The readers go in before Load, so the loader knows the item types by the time the
        // inventory asks for them.
        Item::RegisterReaders(loader_);
        inventory_->Load();
        buildings_ = Loaded();
        buildings_->UnlockRoomInDefaultBuilding(40001);
        // A static shared by the whole process, so each fixture sets it again instead of relying
        // on what an earlier test left.
        BuildingCollection::CurrentRoomID = 40001;
        GameObject& scene = app_->CreateGameObject("Decoration");
        manager_ = &scene.AddComponent<DecorationDisplayManager>();
        manager_->Model = std::make_shared<DecorationDisplayModel>(inventory_, buildings_, plants_, &loader_);
        manager_->OverlayCanvas = &app_->CreateGameObject("OverlayCanvas");
        // One bare button is enough: the manager connects it when it opens the dialogue, and the
        // test only has to press it.
        manager_->GreenhouseFullTemplate = Platform::Engine::Template("Full", [](GameObject& root) {
            root.CreateChild("OK").AddComponent<Platform::Engine::UI::Button>();
        });
    }
    // app_ is declared first and would be destroyed last. Resetting it here destroys the manager
    // while the loader it was given a pointer to still exists.
    ~RoomPlantReturn() override { app_.reset(); }
    using GameObject = Platform::Engine::GameObject;

    // Keeps `count` plants; the first leaves its slot for the room and stands on `object`.
    DecorationItemPtr PlantInTheRoom(GameObject& object, int count) {
        // The plants are named p0, p1 and so on; a count of 9 fills the greenhouse.
        for (int i = 0; i < count; ++i) {
            auto plant =
                PlantCardTestSupport::PlantWith(PlantType::Pilea, {PlantCardTestSupport::Leaf(2)}, true);
            plant->Name = "p" + std::to_string(i);
            EXPECT_TRUE(plants_->AddFullyGrownPlant(*plant));
        }
        first_ = plants_->GetGreenhousePlantByIndex(0);
        // Tells the collection which plant is on the move, so it has to be set before
        // AddItemToRoom. Afterwards that plant's display index is -1, meaning no greenhouse slot.
        plants_->PlantToMoveGuid = *first_->Id;
        auto record =
            std::make_shared<DecorationItemInfo>(DecorationItemInfo::ForGreenhousePlant(first_->Name));
        manager_->AddItemToRoom(object, record, nullptr);
        return record;
    }

    std::unique_ptr<Platform::Engine::Application> app_;
    Platform::Assets::Loader loader_;
    std::shared_ptr<Inventory> inventory_;
    std::shared_ptr<BuildingCollection> buildings_;
    std::shared_ptr<LSystemPlantCollection> plants_ = std::make_shared<LSystemPlantCollection>();
    DecorationDisplayManager* manager_ = nullptr;
    LSystemPlantCollection::Plant first_;
};

// Nine plants fill the slots, p0 moves to the room and "late" takes its place, so the greenhouse
// is full again while p0 has nowhere to return to. A refused removal must change nothing: the
// record stays and the index stays -1.
TEST_F(RoomPlantReturn, APlantGoesBackToAFreeSlotAndStaysWithTheDialogueWhenTheGreenhouseIsFull) {
    GameObject& pot = app_->CreateGameObject("Plant");
    PlantInTheRoom(pot, 9);
    ASSERT_EQ(first_->GreenhouseDisplayIndex, -1);
    auto other = PlantCardTestSupport::PlantWith(PlantType::Pilea, {PlantCardTestSupport::Leaf(2)}, true);
    other->Name = "late";
    ASSERT_TRUE(plants_->AddFullyGrownPlant(*other)) << "takes the slot the plant left";
    ASSERT_TRUE(plants_->IsGreenhouseFull());

    EXPECT_FALSE(manager_->RemoveItem(pot)) << "nowhere to go";
    EXPECT_NE(manager_->RecordOf(pot), nullptr) << "still in the room";
    EXPECT_EQ(first_->GreenhouseDisplayIndex, -1);
    ASSERT_EQ(manager_->OverlayCanvas->GetTransform().ChildCount(), 1u) << "the greenhouse-full dialogue";
    GameObject& dialogue = manager_->OverlayCanvas->GetTransform().GetChild(0).GetGameObject();
    // A Ref can still be tested after the dialogue is destroyed, where the plain reference would
    // dangle. The tick after the press gives the engine a frame to carry the destruction out.
    Platform::Engine::Ref<GameObject> shown(&dialogue);
    dialogue.GetComponentsInChildren<Platform::Engine::UI::Button>(true).front()->Press();
    app_->Tick(1.0 / 60);
    EXPECT_FALSE(shown) << "its button closes it";

    // "late" held slot 0, so removing it frees exactly that slot, and p0 is expected back at index
    // 0 while p1 to p8 keep theirs.
    plants_->RemovePlant(plants_->GetGreenhousePlantByName("late"));
    EXPECT_TRUE(manager_->RemoveItem(pot));
    EXPECT_EQ(manager_->RecordOf(pot), nullptr);
    EXPECT_EQ(plants_->GetGreenhousePlantByIndex(0), first_) << "back in the first free slot";
}

TEST_F(RoomPlantReturn, AnUnlockedSubSceneLosesItsCoverAndItsPieceAppears) {
    manager_->Controller = std::make_shared<DecorationDisplayController>(*manager_, manager_->Model);
    // SetupRoomData returns false until its data is ready, so it is polled with a tick between
    // tries, for 30 frames or half a second at most.
    for (int i = 0; i < 30 && !manager_->Model->SetupRoomData(); ++i)
        app_->Tick(1.0 / 60);
    DecorationItemPtr shelf;
    for (const auto& record : manager_->Model->GetAllRoomItems())
        if (record->ItemName == "Cluttered Area2")
            shelf = record;
    ASSERT_TRUE(shelf) << manager_->Model->GetAllRoomItems().size();
    ASSERT_FALSE(shelf->Unlocked);
    GameObject& piece = app_->CreateGameObject("Cluttered Area2");
    auto& picture = piece.AddComponent<Platform::Render::SpriteRenderer>();
    // A fully transparent picture selects the longer course, in which the piece itself appears and
    // the callback waits 4 s.
    picture.SetColor({1, 1, 1, 0});
    GameObject& cover = piece.CreateChild("Boxes");
    // The tag marks this child as the cover.
    cover.SetTag("DecorationItemCover");
    // Ties the object to its record; without it UnlockSubscene would have no object to animate for
    // "Area2".
    manager_->Remember(piece, shelf);

    int done = 0;
    // The refused calls get the same callback as the accepted one, so a final count of 1 also
    // proves that a refusal does not call it.
    EXPECT_FALSE(manager_->UnlockSubscene("Attic", [&] { ++done; })) << "no such piece";
    ASSERT_TRUE(manager_->UnlockSubscene("Area2", [&] { ++done; }));
    EXPECT_TRUE(shelf->Unlocked);
    EXPECT_EQ(Stored()[0]["Rooms"][0]["RoomItems"][2]["Unlocked"], true) << "saved at once";
    EXPECT_FALSE(manager_->UnlockSubscene("Area2", [&] { ++done; })) << "already unlocked";
    EXPECT_EQ(piece.Tag(), shelf->UnlockedTag.empty() ? "Untagged" : shelf->UnlockedTag);

    // Steps in whole frames of 1/60 s. The four calls run 24, 42, 132 and 84 frames, so the checks
    // fall at 0.4, 1.1, 3.3 and 4.7 s. The cover shrinks from 0.5 to 1.0 s and the callback is due
    // at 4.5 s, between the last two checks.
    auto advance = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            app_->Tick(1.0 / 60);
    };
    advance(0.4);
    EXPECT_FLOAT_EQ(cover.GetTransform().LocalScale().x, 1) << "the cover waits 0.5 s";
    advance(0.7);
    EXPECT_NEAR(cover.GetTransform().LocalScale().x, 0, 1e-4) << "then shrinks away in 0.5 s";
    advance(2.2);
    EXPECT_FLOAT_EQ(picture.Color().a, 1) << "the transparent piece appears, opaque";
    EXPECT_EQ(done, 0) << "the unlock waits 4 s when the piece appears";
    advance(1.4);
    EXPECT_EQ(done, 1) << "4 s after the cover began to shrink";
    EXPECT_NEAR(piece.GetTransform().LocalScale().x, 1, 0.05) << "grown back to its size";
}

TEST_F(RoomPlantReturn, TheAlertShowsAnAffordableSubSceneAndItsPulseNeverStacks) {
    manager_->Controller = std::make_shared<DecorationDisplayController>(*manager_, manager_->Model);
    GameObject& icon = app_->CreateGameObject("Alert");
    // A resting size other than 1 shows that the pulse scales from the icon's own size and that
    // hiding restores it, not a fixed 1.
    icon.GetTransform().SetLocalScale({2, 2, 1});
    manager_->AlertIconForUnlockScene = &icon;
    manager_->CheckAlertIconForUnlock();
    EXPECT_FALSE(icon.ActiveSelf()) << "no Vor Adivis: the 25 of the priced area are out of reach";

    // Shows the icon three times without hiding it, 20 frames apart. If each call took the current
    // size as its base, the peak could grow from 2.4 to 2.88 and beyond; the bound of 2.4 holds
    // only if the pulse keeps to the resting size of 2.
    for (int round = 0; round < 3; ++round) {
        manager_->ShowAlertIcon(true);
        for (int i = 0; i < 20; ++i)
            app_->Tick(1.0 / 60);
    }
    EXPECT_TRUE(icon.ActiveSelf());
    EXPECT_LE(icon.GetTransform().LocalScale().x, 2 * 1.2f + 1e-4) << "one pulse from the resting size";
    EXPECT_GT(icon.GetTransform().LocalScale().x, 2);
    manager_->ShowAlertIcon(false);
    EXPECT_FALSE(icon.ActiveSelf());
    EXPECT_FLOAT_EQ(icon.GetTransform().LocalScale().x, 2) << "the resting size restored";
}

} // namespace
