// The decoration scene through the program, on a folder with room 40001 opened: its pieces, a lamp on
// the windowsill, a clock on the wall and a greenhouse plant whose stored plant is gone.
#include "game/Decoration/DecorationDisplayManager.h"
#include "game/Decoration/DecorationTestSupport.h"
#include "game/Decoration/DecorationUIManager.h"
#include "game/Hub/GameManager.h"
#include "game/Item/Inventory.h"
#include "game/LSystem/IPlantComponent.h"
#include "game/Plants/LSystemPlantCollection.h"
#include "game/Plants/LSystemPlantDisplayManager.h"
#include "game/Plants/NewPlant/GreenhouseCollection.h"
#include "game/Plants/PlantCardTestSupport.h"
#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/Classic/ClassicJson.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayRunner.h"
#include "platform/Play/PlayScript.h"
#include "platform/Render/SpriteRenderer.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>

namespace {

namespace Classic = Orvane::Tessary::SaveSystem::Classic;
using Platform::Engine::GameObject;

// Adds a script run that can look at the program after each frame, for rules about what must not
// happen along the way and which the end state alone cannot show.
class DecorationPlay : public DecorationTestSupport::DecoratedRoomFolder {
protected:
    // Runs the shipped script from a copy in PlayFolder(), calling `watch` after every frame.
    ScriptRun RunWatching(const std::string& name, const std::function<void()>& watch) {
        ScriptRun run;
        const auto text =
            Platform::Files::ReadAllText(std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / name);
        if (!text)
            return run;
        // The script is copied into the folder where the tests later look for its pictures.
        std::filesystem::create_directories(PlayFolder());
        Platform::Files::WriteAllText(PlayFolder() / name, *text);
        Platform::Play::PlayRunner::Hooks hooks;
        // The frame runs first, so the watcher sees its results. Both are captured by reference,
        // which holds because Run returns before this function does.
        hooks.frame = [&] {
            Frame();
            watch();
        };
        Platform::Play::PlayRunner runner(*app_, Platform::Play::PlayScript::Load(PlayFolder() / name),
                                          hooks);
        // Both streams are kept so that a failed assertion on the exit code can print what the
        // script reported.
        std::ostringstream out, err;
        run.exitCode = runner.Run(out, err);
        run.out = out.str();
        run.err = err.str();
        return run;
    }
};

TEST_F(DecorationPlay, TheRoomIsBuiltFromItsRecordsAndRevealed) {
    WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
    WriteRoom();
    Begin();
    // The script starts only once the program has settled; the assertion stops the test here if it
    // never does.
    ASSERT_TRUE(Drive([&] { return Settled(); }));
    const auto run = RunShippedScript("decoration-room.play");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    auto* manager = DecorationDisplayManager::instance.Get();
    ASSERT_NE(manager, nullptr);
    // The reveal waits for all records, so a record whose plant cannot be found must still be
    // counted or the room would stay hidden.
    EXPECT_TRUE(manager->IsRevealed()) << "every record counted, the plant that is gone included";
    // Five pieces, lamp, clock and Sunny make eight; the record of the missing plant adds no
    // element.
    EXPECT_EQ(manager->SceneElements.size(), 8u) << "the five pieces, the lamp, the clock and Sunny";
    GameObject* sunny = nullptr;
    // Elements are references that may have become empty, so each is tested before its name is
    // read.
    for (const auto& element : manager->SceneElements)
        if (element && element->Name() == "Sunny")
            sunny = element.Get();
    ASSERT_NE(sunny, nullptr);
    Platform::Engine::Transform* partsAt = sunny->GetTransform().Find("PlantObject");
    ASSERT_NE(partsAt, nullptr);
    GameObject* parts = &partsAt->GetGameObject();
    ASSERT_NE(parts, nullptr);
    ASSERT_NE(parts->GetComponent<LSystemPlantDisplayManager>(), nullptr);
    // One child for the stem and one for each of the two leaves.
    EXPECT_EQ(parts->GetTransform().ChildCount(), 3u) << "the stem and both leaves drawn";
    EXPECT_NE(sunny->GetComponent<Platform::Engine::CompositeCollider2D>(), nullptr);
    // The two effects are expected as the first two children, in this order, so the plant's parts
    // must not be put before them.
    EXPECT_EQ(sunny->GetTransform().GetChild(0).GetGameObject().Name(), "SparkleBurst");
    EXPECT_EQ(sunny->GetTransform().GetChild(1).GetGameObject().Name(), "SmokeBurst");
    // Picks the pieces whose name begins with "Cluttered": rfind with start 0 can match only at
    // the beginning of the name.
    for (const auto& element : manager->SceneElements) {
        if (!element || element->Name().rfind("Cluttered", 0) != 0)
            continue;
        // Puts the piece's name into any failure message from this pass of the loop.
        SCOPED_TRACE(element->Name());
        Platform::Engine::Transform* cover = element->GetTransform().Find("DecorationItemCover");
        ASSERT_NE(cover, nullptr);
        EXPECT_TRUE(cover->GetGameObject().ActiveSelf()) << "a priced sub-scene stays covered";
        auto* picture = cover->GetGameObject().GetComponent<Platform::Render::SpriteRenderer>();
        ASSERT_TRUE(picture && picture->Sprite());
        // The keys are compared because a cover showing the piece's own picture would look as if
        // it were not locked.
        EXPECT_NE(picture->Sprite()->key,
                  element->GetComponent<Platform::Render::SpriteRenderer>()->Sprite()->key)
            << "the cover has a picture of its own";
        // Placement goes by tag, so a locked piece must not carry the one that bench items look
        // for.
        EXPECT_FALSE(element->CompareTag("Bench")) << "nothing stands on a locked piece";
    }
    ASSERT_TRUE(manager->WallObject);
    ASSERT_TRUE(manager->FloorObject);
    EXPECT_TRUE(std::filesystem::exists(PlayFolder() / "decoration-room.png"));
}

TEST_F(DecorationPlay, ALampPulledFromTheMenuIsSavedOnlyWhenConfirmed) {
    WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
    WriteRoom();
    Begin();
    ASSERT_TRUE(Drive([&] { return Settled(); }));
    // Empty until the first revealed frame, which therefore has nothing to be compared with.
    std::optional<std::string> rooms, inventory;
    int changesWhileMenuOpen = 0, menuFrames = 0;
    bool menuWasOpen = false;
    // Called after each frame of the script. Both managers are looked up afresh because they may
    // not exist in every scene the script passes through.
    const auto watch = [&] {
        auto* manager = DecorationDisplayManager::instance.Get();
        if (!manager || !manager->IsRevealed())
            return;
        // The files themselves are compared, byte for byte, so a save counts even if the objects
        // in memory look unchanged.
        const std::string r = Bytes(BuildingCollection::FileName), i = Bytes(Inventory::FileName);
        auto* screen = DecorationUIManager::instance.Get();
        const bool menuOpen = screen && screen->CurrentContextMenu();
        // Adds one for each frame with an open menu.
        menuFrames += menuOpen;
        // Counts only between two frames that both had the menu open. If it is open in frames 10
        // to 20, the comparisons run in 11 to 20; a save in frame 21, where the confirmation has
        // closed it, is not counted.
        if (menuOpen && menuWasOpen && ((rooms && r != *rooms) || (inventory && i != *inventory)))
            ++changesWhileMenuOpen;
        menuWasOpen = menuOpen;
        // Stored after the comparison, so the next frame is measured against this one.
        rooms = r;
        inventory = i;
    };
    const auto run = RunWatching("decoration.play", watch);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    // Without an open menu the count of changes below would be zero and prove nothing.
    EXPECT_GT(menuFrames, 0) << "the drop opened the context menu";
    EXPECT_EQ(changesWhileMenuOpen, 0) << "nothing is saved while the context menu waits for OK";
    UseFolder();
    const auto stored = Stored(BuildingCollection::FileName);
    // The items of the first room in the first building.
    const auto& items = stored[0]["Rooms"][0]["RoomItems"];
    int lamps = 0;
    // Every record with the lamp's ItemID counts, so a lamp saved twice would give three.
    for (const auto& item : items)
        lamps += item["ItemID"] == 1;
    EXPECT_EQ(lamps, 2) << "the placed lamp and the confirmed one";
    EXPECT_EQ(Stored(Inventory::FileName)[0]["Amount"], 1) << "one copy left";
    for (const char* picture : {"decoration-menu.png", "decoration-context-menu.png", "decoration-placed.png",
                                "decoration-back-home.png"})
        EXPECT_TRUE(std::filesystem::exists(PlayFolder() / picture)) << picture;
}

TEST_F(DecorationPlay, AGrownPlantFromTheGreenhouseTakesItsPlaceOnTheWindowsill) {
    WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
    WriteRoom();
    Begin();
    ASSERT_TRUE(Drive([&] { return Settled(); }));
    auto game = Service<GameManager>();
    // Set on the running game's state, after the start, so it is in place before the script
    // begins.
    game->GameStateData->GreenhouseUnlocked = true;
    LSystemPlantCollection* plants = GreenhouseCollection(game.get());
    ASSERT_NE(plants, nullptr);
    // A small plant with a single stem branch is enough, since the test follows its record and not
    // its shape.
    auto plant = PlantCardTestSupport::PlantWith(
        PlantType::Monstera, {PlantCardTestSupport::Branch(TypeOfStraightBranch::Stem)}, true);
    plant->Name = "Fern";
    ASSERT_TRUE(plants->AddFullyGrownPlant(*plant));
    // The id is taken from the collection's newest entry, the one that will be saved. A missing id
    // becomes an empty string and is caught by the next assertion.
    const std::string id = plants->Plants().back()->Id.value_or("");
    ASSERT_FALSE(id.empty());
    const auto run = RunShippedScript("decoration-greenhouse.play");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    UseFolder();
    const auto kept = Stored(LSystemPlantCollection::FileName);
    ASSERT_EQ(kept.size(), 2u) << "the room's Sunny and the plant brought";
    // Found by id, so the order in which plants are stored does not matter.
    const auto brought = std::find_if(kept.begin(), kept.end(), [&](const auto& p) { return p["Id"] == id; });
    ASSERT_NE(brought, kept.end());
    // An index of -1 stands for no place in the greenhouse; the plant itself stays in the
    // collection.
    EXPECT_EQ((*brought)["GreenhouseDisplayIndex"], -1) << "its greenhouse slot is free";
    const auto rooms = Stored(BuildingCollection::FileName);
    int records = 0;
    // The type alone would not do, because the room also holds the record of the plant that is
    // gone; the id picks out the new one. A count of exactly one rules out both a lost and a
    // doubled record.
    for (const auto& item : rooms[0]["Rooms"][0]["RoomItems"])
        records += item["Type"] == "GreenhousePlantBenchItem" && item["GreenhousePlantId"] == id;
    EXPECT_EQ(records, 1) << "the room holds the plant's record";
    // The script's pictures of the tab, the plant and the placed plant must all have been written.
    for (const char* picture : {"decoration-greenhouse-tab.png", "decoration-greenhouse-plant.png",
                                "decoration-greenhouse-placed.png"})
        EXPECT_TRUE(std::filesystem::exists(PlayFolder() / picture)) << picture;
}

} // namespace
