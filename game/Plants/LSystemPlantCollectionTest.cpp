#include "game/Plants/LSystemPlantCollection.h"

#include "game/Plants/PlantCardTestSupport.h"
#include "game/Rooms/RecordingPlantPotTransfer.h"
#include "game/SaveSystem/Classic/ClassicTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>

using namespace PlantCardTestSupport;
using Orvane::Tessary::SaveSystem::Classic::DamagedClassicFiles;
using Orvane::Tessary::SaveSystem::Classic::Testing::ScopedDataFolder;

namespace {

class Greenhouse : public ::testing::Test {
protected:
    // A fully grown plant named after its number, in pot `pot`.
    std::unique_ptr<LSystemPlant> Grown(int number, int pot = -1, PlantType type = PlantType::Pilea) {
        auto leaf = Leaf(2);
        leaf->LeafPositionX = 1.25f;
        leaf->LeafPositionY = -0.5f;
        auto branch = Branch(TypeOfStraightBranch::Vine);
        branch->SetStartPosition({0.5f, 0.25f});
        branch->EndPositionX = 0.75f;
        branch->EndPositionY = 1.5f;
        auto plant = PlantWith(type, {branch, leaf}, true);
        plant->Name = "p" + std::to_string(number);
        plant->EquippedPotID = pot;
        return plant;
    }
    void Fill(int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(collection.AddFullyGrownPlant(*Grown(i)));
    }
    // Slot -> plant name, from the slot map; checks each plant's index agrees with its slot.
    std::map<int, std::string> SlotNames() const {
        std::map<int, std::string> names;
        for (const auto& [slot, plant] : collection.Slots()) {
            EXPECT_EQ(plant->GreenhouseDisplayIndex, slot) << plant->Name;
            names[slot] = plant->Name;
        }
        return names;
    }
    std::string File() const { return folder.ReadClassic(LSystemPlantCollection::FileName); }

    ScopedDataFolder folder;
    std::shared_ptr<RecordingPlantPotTransfer> pots = std::make_shared<RecordingPlantPotTransfer>();
    LSystemPlantCollection collection{pots};
};

TEST_F(Greenhouse, ANewPlantTakesTheLowestFreeSlotAndItsPotMoves) {
    Fill(4);
    collection.RemovePlant(collection.GetGreenhousePlantByIndex(2));
    EXPECT_EQ(SlotNames(), (std::map<int, std::string>{{0, "p0"}, {1, "p1"}, {3, "p3"}}));
    ASSERT_TRUE(collection.AddFullyGrownPlant(*Grown(7, 12)));
    EXPECT_EQ(SlotNames().at(2), "p7");
    const auto kept = collection.GetGreenhousePlantByIndex(2);
    ASSERT_TRUE(kept->Id);
    EXPECT_EQ(kept->Id->size(), 36u);
    EXPECT_EQ(pots->calls.back(), (RecordingPlantPotTransfer::Call{12, *kept->Id}));
    EXPECT_EQ(collection.Plants().back(), kept) << "the list keeps the order plants were added";
}

TEST_F(Greenhouse, AFullGreenhouseKeepsNothingAndSaysSo) {
    Fill(9);
    ASSERT_TRUE(collection.IsGreenhouseFull());
    const std::string before = File();
    const size_t potCalls = pots->calls.size();
    EXPECT_FALSE(collection.AddFullyGrownPlant(*Grown(9)));
    EXPECT_EQ(collection.Plants().size(), 9u);
    EXPECT_EQ(collection.Slots().size(), 9u);
    EXPECT_EQ(File(), before);
    EXPECT_EQ(pots->calls.size(), potCalls);
    EXPECT_EQ(collection.GetGreenhouseCollectionCount(), 9);
}

TEST_F(Greenhouse, APlantNotFullyGrownIsNotKept) {
    auto young = Grown(0);
    young->FullyGrown = false;
    EXPECT_FALSE(collection.AddFullyGrownPlant(*young));
    EXPECT_TRUE(collection.Plants().empty());
    EXPECT_FALSE(folder.Has(LSystemPlantCollection::FileName));
    EXPECT_TRUE(pots->calls.empty());
}

// A drag from one slot to another, with the slots taken before.
struct SwapRow {
    std::string name;
    std::vector<int> taken;
    int oldIndex, newIndex;
    std::map<int, std::string> after;
};
void PrintTo(const SwapRow& row, std::ostream* os) {
    *os << row.name;
}

class Swaps : public Greenhouse, public ::testing::WithParamInterface<SwapRow> {};

TEST_P(Swaps, MoveOrExchangePlantsAndAlwaysSave) {
    const auto& row = GetParam();
    Fill(9);
    for (int slot = 0; slot < 9; ++slot)
        if (std::find(row.taken.begin(), row.taken.end(), slot) == row.taken.end())
            collection.RemovePlant(collection.GetGreenhousePlantByIndex(slot));
    std::filesystem::remove(folder.File(LSystemPlantCollection::FileName));
    collection.SwapGreenhousePlantPosition(row.oldIndex, row.newIndex);
    EXPECT_EQ(SlotNames(), row.after);
    EXPECT_TRUE(folder.Has(LSystemPlantCollection::FileName));
}

INSTANTIATE_TEST_SUITE_P(LSystemPlantCollection, Swaps,
                         ::testing::Values(SwapRow{"EmptyOntoOccupied", {7}, 4, 7, {{4, "p7"}}},
                                           SwapRow{"OccupiedOntoEmpty", {7}, 7, 4, {{4, "p7"}}},
                                           SwapRow{
                                               "TwoOccupiedExchange", {1, 2}, 1, 2, {{1, "p2"}, {2, "p1"}}},
                                           SwapRow{"TwoEmptyChangeNothing", {0}, 5, 6, {{0, "p0"}}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Greenhouse, APlantLentToARoomKeepsItsRecordAndReturnsToTheLowestFreeSlot) {
    Fill(3);
    auto lent = collection.GetGreenhousePlantByIndex(1);
    lent->EquippedPotID = 5;
    collection.PlantToMoveGuid = *lent->Id;
    collection.RemoveGreenhousePlantForDecoration();
    EXPECT_EQ(collection.PlantToMoveGuid, "");
    EXPECT_EQ(lent->GreenhouseDisplayIndex, -1);
    EXPECT_EQ(collection.GetGreenhousePlantByIndex(1), nullptr);
    EXPECT_TRUE(collection.DoesFullyGrownplantExistByType(PlantType::Pilea));
    EXPECT_FALSE(collection.DoesFullyGrownplantExistByType(PlantType::Calathea));
    const auto stored = nlohmann::json::parse(File());
    EXPECT_EQ(stored[1]["Id"], *lent->Id);
    EXPECT_EQ(stored[1]["Name"], "p1");
    EXPECT_EQ(stored[1]["EquippedPotID"], 5);
    EXPECT_EQ(stored[1]["GreenhouseDisplayIndex"], -1);

    collection.RemovePlant(collection.GetGreenhousePlantByIndex(0));
    collection.AddExistingPlantToGreenhouse(*lent->Id);
    EXPECT_EQ(lent->GreenhouseDisplayIndex, 0) << "the lowest free slot, not the one it came from";
    EXPECT_EQ(collection.GetGreenhousePlantById(*lent->Id), lent);
    EXPECT_EQ(collection.GetGreenhousePlantByName("p1"), lent);

    collection.RemovePlant(lent);
    EXPECT_EQ(collection.GetGreenhousePlantById(*lent->Id), nullptr);
    EXPECT_EQ(collection.GetGreenhousePlantByIndex(0), nullptr);
    EXPECT_EQ(collection.GetGreenhousePlantByIndex(-1), nullptr);
    EXPECT_EQ(collection.GetGreenhousePlantByIndex(9), nullptr);
}

TEST_F(Greenhouse, APotRecordedOnAStoredPlantIsSaved) {
    Fill(1);
    const auto plant = collection.GetGreenhousePlantByIndex(0);
    collection.EquipPotOnStoredPlant(*plant->Id, 8);
    EXPECT_EQ(nlohmann::json::parse(File())[0]["EquippedPotID"], 8);
    collection.SetEquippedPotToId(3, "no such plant");
    EXPECT_EQ(plant->EquippedPotID, 8);
}

TEST_F(Greenhouse, SavingAndLoadingKeepsEveryPlantAndItsGeometry) {
    Fill(2);
    LSystemPlantCollection reread;
    reread.Load();
    ASSERT_EQ(reread.Plants().size(), 2u);
    const auto& plant = *reread.Plants()[1];
    EXPECT_EQ(plant.Id, collection.Plants()[1]->Id);
    EXPECT_EQ(plant.Name, "p1");
    EXPECT_EQ(plant.TypeOfPlant, PlantType::Pilea);
    EXPECT_EQ(plant.GreenhouseDisplayIndex, 1);
    EXPECT_EQ(plant.PotSpritePath, "Sprites/Pot_Selection_0");
    ASSERT_TRUE(plant.PlantComponents);
    ASSERT_EQ(plant.PlantComponents->size(), 2u);
    auto* branch = dynamic_cast<LSystemStraightBranch*>((*plant.PlantComponents)[0].get());
    auto* leaf = dynamic_cast<LSystemHangingLeaf*>((*plant.PlantComponents)[1].get());
    ASSERT_TRUE(branch && leaf);
    EXPECT_EQ(branch->StraightBranchType, TypeOfStraightBranch::Vine);
    EXPECT_EQ(branch->GetStartPosition(), (PlantPoint{0.5f, 0.25f}));
    EXPECT_EQ(branch->GetEndPosition(), (PlantPoint{0.75f, 1.5f}));
    EXPECT_EQ(leaf->GetLeafPosition(), (PlantPoint{1.25f, -0.5f}));
    EXPECT_EQ(leaf->RareLeafIndex, 2);
    const std::string text = File();
    EXPECT_EQ(text.rfind(R"([{"Id":")", 0), 0u) << text;
    EXPECT_NE(
        text.find(R"("TypeOfPlant":"Pilea","PlantComponents":[{"$id":"1","$type":"LSystemStraightBranch")"),
        std::string::npos)
        << text;
}

// Stored files and the slots they end in; every stored plant is kept.
struct LoadRow {
    std::string name;
    std::vector<int> storedIndices;
    std::vector<int> indicesAfter;
};
void PrintTo(const LoadRow& row, std::ostream* os) {
    *os << row.name;
}

class Loading : public Greenhouse, public ::testing::WithParamInterface<LoadRow> {};

TEST_P(Loading, RebuildsTheSlotsFromTheStoredIndices) {
    const auto& row = GetParam();
    std::string text = "[";
    for (size_t i = 0; i < row.storedIndices.size(); ++i) {
        text += (i ? "," : "") + std::string(R"({"Id":"id)") + std::to_string(i) + R"(","Name":"p)" +
                std::to_string(i) +
                R"(","TypeOfPlant":"Calathea","PlantComponents":[],"GreenhouseDisplayIndex":)" +
                std::to_string(row.storedIndices[i]) +
                R"(,"PotSpritePath":"Sprites/Pot_Selection_0","EquippedPotID":-1})";
    }
    folder.WriteClassic(LSystemPlantCollection::FileName, text + "]");
    collection.Load();
    std::vector<int> indices;
    for (size_t i = 0; i < collection.Plants().size(); ++i) {
        EXPECT_EQ(collection.Plants()[i]->Name, "p" + std::to_string(i)) << "file order";
        indices.push_back(collection.Plants()[i]->GreenhouseDisplayIndex);
    }
    EXPECT_EQ(indices, row.indicesAfter);
    SlotNames();
    EXPECT_FALSE(DamagedClassicFiles::Any());
}

INSTANTIATE_TEST_SUITE_P(LSystemPlantCollection, Loading,
                         ::testing::Values(LoadRow{"SlotsAndALentPlant", {5, -1, 0}, {5, -1, 0}},
                                           LoadRow{"ASharedSlotGoesToTheFirstClaim", {2, 2, 0}, {2, 1, 0}},
                                           LoadRow{"ASlotOutsideTheGreenhouse", {9, 0, -7}, {1, 0, 2}},
                                           LoadRow{"NoFreeSlotLeftLendsThePlant",
                                                   {0, 1, 2, 3, 4, 5, 6, 7, 8, 4},
                                                   {0, 1, 2, 3, 4, 5, 6, 7, 8, -1}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Greenhouse, ADamagedFileIsReportedAndSetAsideSoTheNextSaveNeverWritesOverIt) {
    folder.WriteCutClassic(LSystemPlantCollection::FileName, R"([{"Id":"a","GreenhouseDisplayIndex":0}])");
    const auto before = folder.ReadRaw(LSystemPlantCollection::FileName);
    collection.Load();
    EXPECT_TRUE(collection.Plants().empty());
    EXPECT_TRUE(DamagedClassicFiles::Contains(LSystemPlantCollection::FileName));
    EXPECT_EQ(folder.ReadRaw(std::string(LSystemPlantCollection::FileName) + ".unreadable"), before);
    Fill(1);
    EXPECT_EQ(folder.ReadRaw(std::string(LSystemPlantCollection::FileName) + ".unreadable"), before);
    EXPECT_TRUE(DamagedClassicFiles::Contains(LSystemPlantCollection::FileName))
        << "still offered for restore after the file was written again";
}

TEST_F(Greenhouse, APlantThatCannotBeReadKeepsThePlantsReadBeforeIt) {
    folder.WriteClassic(
        LSystemPlantCollection::FileName,
        R"([{"Id":"a","Name":"kept","GreenhouseDisplayIndex":3},{"Id":"b","TypeOfPlant":"Cactus"}])");
    collection.Load();
    ASSERT_EQ(collection.Plants().size(), 1u);
    EXPECT_EQ(collection.GetGreenhousePlantByIndex(3)->Name, "kept");
    EXPECT_TRUE(DamagedClassicFiles::Contains(LSystemPlantCollection::FileName));
}

} // namespace
