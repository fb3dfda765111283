// The decoration scene through the program, on a folder with room 40001 opened: its pieces, a lamp on
// the windowsill, a clock on the wall and a greenhouse plant whose stored plant is gone.
#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Buildings/BuildingCollection.h"
#include "game/Decoration/DecorationDisplayManager.h"
#include "game/Decoration/DecorationUIManager.h"
#include "game/Item/Inventory.h"
#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/Classic/ClassicJson.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayRunner.h"
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

namespace {

namespace Classic = Orvane::Tessary::SaveSystem::Classic;

// A record of the room: a piece (SceneItem) or a placed decoration under a parent record.
std::string DecorationRecord(int id, const char* type, const char* prefab, const char* sprite,
                             const char* name, float x, float y, bool piece,
                             const std::string& parent = "null", int depth = 0, bool unlocked = true) {
    return std::string(R"({"ItemID":)") + std::to_string(id) + R"(,"Type":")" + type + R"(","PrefabPath":")" +
           prefab + R"(","SpritePath":")" + sprite + R"(","ItemName":")" + name + R"(","Position":{"x":)" +
           std::to_string(x) + R"(,"y":)" + std::to_string(y) + R"(,"z":0.0},"Depth":)" +
           std::to_string(depth) + R"(,"ParentItem":)" + parent + R"(,"SceneItem":)" +
           (piece ? "true" : "false") + R"(,"Unlocked":)" + (unlocked ? "true" : "false") + "}";
}

class DecorationPlay : public Orvane::Tessary::Bootstrap::Testing::StartUpFolder {
protected:
    void WriteRoom() {
        const std::string windowsill = DecorationRecord(-1, "Windowsill", "Prefabs/Rooms/Windowsill",
                                                        "Sprites/Rooms/Windowsill", "Windowsill", 0, 0, true);
        const std::string wall =
            DecorationRecord(-1, "Wallpaper", "Prefabs/Rooms/Wall", "Sprites/Rooms/Wall", "Wall", 0, 3, true);
        const std::string records =
            "[" + wall + "," +
            DecorationRecord(-1, "Flooring", "Prefabs/Rooms/Floor", "Sprites/Rooms/Floor", "Floor", 0, -3.2f,
                             true) +
            "," + windowsill + "," +
            DecorationRecord(-1, "SceneItem", "Prefabs/Rooms/Cluttered Bookshelf",
                             "Sprites/Rooms/ClutteredBookshelf", "Cluttered Bookshelf", -1.6f, -1.9f, true,
                             "null", 0, false) +
            "," +
            DecorationRecord(-1, "SceneItem", "Prefabs/Rooms/Cluttered Desk", "Sprites/Rooms/ClutteredDesk",
                             "Cluttered Desk", 1.6f, -1.9f, true, "null", 0, false) +
            "," +
            DecorationRecord(1, "BenchItem", "Prefabs/Decoration/Items/BenchItem",
                             "Sprites/Items/ReadingLamp", "Reading lamp", 0.55f, -0.4f, false, windowsill,
                             5) +
            "," +
            DecorationRecord(2, "WallItem", "Prefabs/Decoration/Items/WallItem", "Sprites/Items/LittleClock",
                             "Little clock", -0.9f, 0.8f, false, wall) +
            "," +
            DecorationRecord(0, "GreenhousePlantBenchItem",
                             "Prefabs/Decoration/Items/GreenhousePlantBenchItem", "", "Fern of old", -0.6f,
                             -0.4f, false, windowsill, 7) +
            "]";
        Classic::ClassicCipher::EncryptTextToFile(
            folder_ / BuildingCollection::FileName,
            R"([{"BuildingID":0,"CurrentState":"Unlocked","Rooms":[{"RoomID":40001,"CurrentState":"Opened","RoomItems":)" +
                records + R"(,"unlockedSubSceneNames":["Windowsill","Wall"]}]}])");
        Classic::ClassicCipher::EncryptTextToFile(
            folder_ / Inventory::FileName,
            R"([{"TypeOfItem":"DecorationItem","InventoryItemID":1,"Amount":2}])");
        BuildingCollection::CurrentRoomID = 40001;
    }
    // Runs the shipped script from a copy in PlayFolder(), calling `watch` after every frame.
    ScriptRun RunWatching(const std::string& name, const std::function<void()>& watch) {
        ScriptRun run;
        const auto text =
            Platform::Files::ReadAllText(std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / name);
        if (!text)
            return run;
        std::filesystem::create_directories(PlayFolder());
        Platform::Files::WriteAllText(PlayFolder() / name, *text);
        Platform::Play::PlayRunner::Hooks hooks;
        hooks.frame = [&] {
            Frame();
            watch();
        };
        Platform::Play::PlayRunner runner(*app_, Platform::Play::PlayScript::Load(PlayFolder() / name),
                                          hooks);
        std::ostringstream out, err;
        run.exitCode = runner.Run(out, err);
        run.out = out.str();
        run.err = err.str();
        return run;
    }
    std::string Bytes(const char* file) const {
        return Platform::Files::ReadAllText(folder_ / file).value_or("");
    }
    nlohmann::json Stored(const char* file) const {
        return Classic::ClassicJson::Parse(Classic::ClassicCipher::DecryptFileText(folder_ / file));
    }
};

TEST_F(DecorationPlay, TheRoomIsBuiltFromItsRecordsAndRevealed) {
    WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
    WriteRoom();
    Begin();
    ASSERT_TRUE(Drive([&] { return Settled(); }));
    const auto run = RunShippedScript("decoration-room.play");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    auto* manager = DecorationDisplayManager::instance.Get();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->IsRevealed()) << "every record counted, the plant that is gone included";
    EXPECT_EQ(manager->SceneElements.size(), 7u) << "the five pieces, the lamp and the clock";
    ASSERT_TRUE(manager->WallObject);
    ASSERT_TRUE(manager->FloorObject);
    EXPECT_TRUE(std::filesystem::exists(PlayFolder() / "decoration-room.png"));
}

TEST_F(DecorationPlay, ALampPulledFromTheMenuIsSavedOnlyWhenConfirmed) {
    WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
    WriteRoom();
    Begin();
    ASSERT_TRUE(Drive([&] { return Settled(); }));
    std::optional<std::string> rooms, inventory;
    int changesWhileMenuOpen = 0, menuFrames = 0;
    bool menuWasOpen = false;
    const auto watch = [&] {
        auto* manager = DecorationDisplayManager::instance.Get();
        if (!manager || !manager->IsRevealed())
            return;
        const std::string r = Bytes(BuildingCollection::FileName), i = Bytes(Inventory::FileName);
        auto* screen = DecorationUIManager::instance.Get();
        const bool menuOpen = screen && screen->CurrentContextMenu();
        menuFrames += menuOpen;
        if (menuOpen && menuWasOpen && ((rooms && r != *rooms) || (inventory && i != *inventory)))
            ++changesWhileMenuOpen;
        menuWasOpen = menuOpen;
        rooms = r;
        inventory = i;
    };
    const auto run = RunWatching("decoration.play", watch);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_GT(menuFrames, 0) << "the drop opened the context menu";
    EXPECT_EQ(changesWhileMenuOpen, 0) << "nothing is saved while the context menu waits for OK";
    UseFolder();
    const auto stored = Stored(BuildingCollection::FileName);
    const auto& items = stored[0]["Rooms"][0]["RoomItems"];
    int lamps = 0;
    for (const auto& item : items)
        lamps += item["ItemID"] == 1;
    EXPECT_EQ(lamps, 2) << "the placed lamp and the confirmed one";
    EXPECT_EQ(Stored(Inventory::FileName)[0]["Amount"], 1) << "one copy left";
    for (const char* picture : {"decoration-menu.png", "decoration-context-menu.png", "decoration-placed.png",
                                "decoration-back-home.png"})
        EXPECT_TRUE(std::filesystem::exists(PlayFolder() / picture)) << picture;
}

} // namespace
