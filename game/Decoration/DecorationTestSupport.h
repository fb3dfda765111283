/*
 * Builds the encrypted save files of one decorated room as JSON text and reads them back for
 * checks. DecorationRecord makes the text of a single record, and WriteRoom joins such records
 * into the building file, adds a plant file and an inventory file, and sets the current room. All
 * of it goes through the folder that the start-up fixture owns, so a test calls WriteRoom before
 * anything that has to load these files. Bytes and Stored then look at the same folder, one at the
 * raw file content and the other at the decrypted JSON.
 */
#pragma once
// A started game on a test-made folder whose house holds room 40001, opened: its pieces (wall, floor,
// windowsill, two priced covers), a reading lamp on the windowsill, a clock on the wall and a
// greenhouse plant whose stored plant is gone. The inventory is the test's.

#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Buildings/BuildingCollection.h"
#include "game/Item/Inventory.h"
#include "game/Plants/LSystemPlantCollection.h"
#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/Classic/ClassicJson.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>

#include <string>

namespace DecorationTestSupport {

namespace Classic = Orvane::Tessary::SaveSystem::Classic;

// A record of the room: a piece (SceneItem) or a placed decoration under a parent record.
inline std::string DecorationRecord(int id, const char* type, const char* prefab, const char* sprite,
                                    const char* name, float x, float y, bool piece,
                                    const std::string& parent = "null", int depth = 0, bool unlocked = true) {
    // The strings go in without JSON escaping, so a quote or backslash in a name or path would
    // break the record. The parent is pasted without quotes: it must be the word null or the whole
    // text of another record, which then nests as an object. Floats print with six decimals, so an
    // x of 0.55f becomes 0.550000.
    return std::string(R"({"ItemID":)") + std::to_string(id) + R"(,"Type":")" + type + R"(","PrefabPath":")" +
           prefab + R"(","SpritePath":")" + sprite + R"(","ItemName":")" + name + R"(","Position":{"x":)" +
           std::to_string(x) + R"(,"y":)" + std::to_string(y) + R"(,"z":0.0},"Depth":)" +
           std::to_string(depth) + R"(,"ParentItem":)" + parent + R"(,"SceneItem":)" +
           (piece ? "true" : "false") + R"(,"Unlocked":)" + (unlocked ? "true" : "false") + "}";
}

class DecoratedRoomFolder : public Orvane::Tessary::Bootstrap::Testing::StartUpFolder {
protected:
    // One bench item (the reading lamp, id 1) owned twice unless the test gives its inventory.
    static constexpr const char* LampOwnedTwice =
        R"([{"TypeOfItem":"DecorationItem","InventoryItemID":1,"Amount":2}])";

    // `moreRecords`: records placed besides, each with a comma before it.
    void WriteRoom(const std::string& inventory = LampOwnedTwice, const std::string& moreRecords = {}) {
        // Kept as one string because it is used four times: as a record of its own and as the
        // nested parent of the lamp and both plants. The copies must stay identical, as parents
        // are given by content here and every piece has the same ItemID, -1.
        const std::string windowsill = DecorationRecord(-1, "Windowsill", "Prefabs/Rooms/Windowsill",
                                                        "Sprites/Rooms/Windowsill", "Windowsill", 0, 0, true);
        const std::string wall =
            DecorationRecord(-1, "Wallpaper", "Prefabs/Rooms/Wall", "Sprites/Rooms/Wall", "Wall", 0, 3, true);
        // The two covers pass false for the last argument, so they alone start locked. The lamp's
        // ItemID 1 matches the InventoryItemID in the default inventory, while the clock's 2 has
        // no entry there. Both plants carry ItemID 0, so only name and position tell them apart.
        // Extra records land after Sunny, just before the closing bracket, and an empty string
        // leaves the array valid.
        const std::string records =
            "[" + wall + "," +
            DecorationRecord(-1, "Flooring", "Prefabs/Rooms/Floor", "Sprites/Rooms/Floor", "Floor", 0, -3.2f,
                             true) +
            "," + windowsill + "," +
            DecorationRecord(-1, "SceneItem", "Prefabs/Rooms/Cluttered Bookshelf", "Sprites/Rooms/Bookshelf",
                             "Cluttered Bookshelf", -1.6f, -1.9f, true, "null", 0, false) +
            "," +
            DecorationRecord(-1, "SceneItem", "Prefabs/Rooms/Cluttered Desk", "Sprites/Rooms/Desk",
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
            "," +
            DecorationRecord(0, "GreenhousePlantBenchItem",
                             "Prefabs/Decoration/Items/GreenhousePlantBenchItem", "", "Sunny", 0.85f, -0.45f,
                             false, windowsill, 7) +
            moreRecords + "]";
        // The RoomID must equal the CurrentRoomID set at the end of this method. The unlocked
        // sub-scene names repeat the ItemName of the windowsill and wall records, so renaming a
        // piece means changing both places.
        Classic::ClassicCipher::EncryptTextToFile(
            folder_ / BuildingCollection::FileName,
            R"([{"BuildingID":0,"CurrentState":"Unlocked","Rooms":[{"RoomID":40001,"CurrentState":"Opened","RoomItems":)" +
                records + R"(,"unlockedSubSceneNames":["Windowsill","Wall"]}]}])");
        // "Sunny" stands in the room (no greenhouse slot): a stem and two leaves.
        Classic::ClassicCipher::EncryptTextToFile(
            folder_ / LSystemPlantCollection::FileName,
            R"([{"Id":"sunny-1","Name":"Sunny","TypeOfPlant":"Pilea","PlantComponents":[)"
            R"({"$id":"1","$type":"LSystemStraightBranch","StartPositionX":0,"StartPositionY":0,"EndPositionX":0,)"
            R"("EndPositionY":1,"Length":1,"Angle":90,"StraightBranchType":"Stem","SortingOrder":0},)"
            R"({"$id":"2","$type":"LSystemHangingLeaf","LeafPositionX":0,"LeafPositionY":1,"Angle":45,)"
            R"("CurrentGrowth":"GrownLeaf","ScaleVariance":1},)"
            R"({"$id":"3","$type":"LSystemHangingLeaf","LeafPositionX":0,"LeafPositionY":0.6,"Angle":-45,)"
            R"("CurrentGrowth":"GrownLeaf","ScaleVariance":1}],)"
            R"("GreenhouseDisplayIndex":-1,"PotSpritePath":"Sprites/Pot_Selection_0","EquippedPotID":-1}])");
        // Written exactly as given, so a test passes a complete JSON array, not just an entry.
        Classic::ClassicCipher::EncryptTextToFile(folder_ / Inventory::FileName, inventory);
        BuildingCollection::CurrentRoomID = 40001;
    }
    // The file as it lies on disk, still encrypted, for checking whether it changed. A file that
    // can't be read gives an empty string, the same as an empty file.
    std::string Bytes(const char* file) const {
        return Platform::Files::ReadAllText(folder_ / file).value_or("");
    }
    nlohmann::json Stored(const char* file) const {
        return Classic::ClassicJson::Parse(Classic::ClassicCipher::DecryptFileText(folder_ / file));
    }
};

} // namespace DecorationTestSupport
