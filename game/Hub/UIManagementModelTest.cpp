/*
 * Exercises the load order with recording fakes, then the pot operations with a real inventory and
 * pot collection. Host calls and collection loads write their names to one shared log, so a whole
 * construction can be compared with FullOrder, including runs where a step throws. Other tests
 * write damaged files into the fixture's data folder and look at the account flag and the console.
 * The pot tests grant copies, move them between plants and tick the scheduler so that item
 * definitions arrive before the free copies are counted.
 */
#include "game/Hub/UIManagementModel.h"

#include "game/Buildings/BuildingCollection.h"
#include "game/Item/EquippableCollection.h"
#include "game/Item/Inventory.h"
#include "game/Item/ItemReaders.h"
#include "game/Item/NPCCollection.h"
#include "game/LSystem/ClassicPlantSaveFile.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/SaveSystem/Classic/ClassicTestSupport.h"
#include "game/SaveSystem/Classic/EventSaveData.h"
#include "game/SaveSystem/Classic/ExperimentSaveData.h"
#include "game/SaveSystem/Classic/GameAccount.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/Telemetry/RecordingBackend.h"
#include "platform/Async/Scheduler.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Console.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

using Orvane::Tessary::SaveSystem::Classic::DamagedClassicFiles;
using Orvane::Tessary::SaveSystem::Classic::Testing::ScopedDataFolder;
using Orvane::Tessary::Telemetry::RecordingBackend;

namespace {

using Log = std::vector<std::string>;

// Records each step that reaches it, in order.
class RecordingHost final : public UIManagementModel::IHost {
public:
    explicit RecordingHost(Log& log) : log_(log) {}
    void SetGameStateData(std::shared_ptr<GameStateNew> s) override {
        // Logged on each call, so handing the state over twice would show as a second entry and
        // break the comparison with FullOrder.
        log_.push_back("GameState");
        state = std::move(s);
    }
    void SetAccountInfo(std::shared_ptr<GameAccount> a) override {
        log_.push_back("Account");
        account = std::move(a);
    }
    void SetEventSaveData(std::shared_ptr<EventSaveData>) override { log_.push_back("EventData"); }
    void SetExperimentSaveData(std::shared_ptr<ExperimentSaveData>) override {
        log_.push_back("ExperimentData");
    }
    void InitialiseUnlockedPlantCards(GameStateNew& s) override {
        log_.push_back("PlantCards");
        // Compares addresses, so handing the cards a copy of the game state would fail even if its
        // values were equal.
        EXPECT_EQ(&s, state.get()) << "the cards read the loaded game state";
        // Thrown after the entry is logged, so a failing card step still has its place in the
        // order.
        if (cardsThrow)
            throw std::runtime_error("the card conditions are broken");
    }
    LSystemPlant* CurrentPlantForPots() override { return plant; }
    void SaveCurrentPlant() override { log_.push_back("SavePlant"); }

    std::shared_ptr<GameStateNew> state;
    std::shared_ptr<GameAccount> account;
    LSystemPlant* plant = nullptr;
    bool cardsThrow = false;

private:
    Log& log_;
};

// A collection whose Load records its name, or raises when told to.
template <class Interface>
class RecordingCollection : public Interface {
public:
    RecordingCollection(Log& log, std::string name, bool throws)
        : log_(log), name_(std::move(name)), throws_(throws) {}
    void Save() override { log_.push_back(name_ + ".Save"); }
    void Load() override {
        // The name goes into the log before the throw. A failing Load therefore still leaves its
        // entry, and the throwing tests can expect the same FullOrder as a healthy run.
        log_.push_back(name_);
        if (throws_)
            throw std::runtime_error(name_ + " is broken");
    }

protected:
    Log& log_;
    std::string name_;
    bool throws_;
};

// The definitions the inventories load: the shipped items, completing when the scheduler ticks.
Platform::Async::Scheduler& DefinitionFrames() {
    static Platform::Async::Scheduler scheduler{1};
    return scheduler;
}
Platform::Assets::Loader& Definitions() {
    // The loader's initialiser calls DefinitionFrames, so the scheduler is constructed first.
    // Function statics are destroyed in reverse order, so the scheduler also outlives the loader
    // that points to it.
    static Platform::Assets::Loader loader(
        Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()), nullptr,
        &DefinitionFrames());
    // The comma expression gives the static a value, so the readers are registered once, on the
    // first call.
    static const bool registered = (Orvane::Tessary::Item::RegisterReaders(loader), true);
    (void)registered;
    return loader;
}

// RecordingCollection default-constructs its base, but Inventory is built here with a loader, so
// the recording is written out again on top of the real class.
class RecordingInventory final : public Inventory {
public:
    RecordingInventory(Log& log, std::string name, bool throws)
        : Inventory(Definitions()), log_(log), name_(std::move(name)), throws_(throws) {}
    void Save() override { log_.push_back(name_ + ".Save"); }
    void Load() override {
        log_.push_back(name_);
        if (throws_)
            throw std::runtime_error(name_ + " is broken");
    }

private:
    Log& log_;
    std::string name_;
    bool throws_;
};
using RecordingPots = RecordingCollection<PotCollection>;
// Keeps the pot ids in a map that the tests can read, since EquipPot asks this collection for the
// old pot and then stores the new one in it.
class RecordingPlantCollection final : public RecordingCollection<ILSystemPlantCollection> {
public:
    using RecordingCollection::RecordingCollection;
    void EquipPotOnStoredPlant(const std::string& plant, int id) override {
        log_.push_back("PlantCollection.Equip " + plant + " " + std::to_string(id));
        pots[plant] = id;
    }
    int StoredPlantPotID(const std::string& plant) const override {
        auto it = pots.find(plant);
        // A plant not seen before answers -1, which UnequipPot ignores, so its first pot is put on
        // without releasing another.
        return it == pots.end() ? -1 : it->second;
    }
    std::map<std::string, int> pots;
};
using RecordingNPCs = RecordingCollection<NPCCollection>;
// The amounts are fixed answers; the tests here look only at whether this collection was made and
// loaded.
class RecordingDogTreat final : public RecordingCollection<IDogTreat> {
public:
    using RecordingCollection::RecordingCollection;
    int GetDogTreatAmount() const override { return 0; }
    int AddDogTreatAmount(int amount) override { return amount; }
    int ReduceDogTreatAmount(int) override { return 0; }
};
using RecordingPets = RecordingCollection<PetCollection>;
// Passes null for both constructor arguments of the base, which RecordingCollection has no way to
// do, and replaces Save and Load with recording ones.
class RecordingRooms final : public BuildingCollection {
public:
    RecordingRooms(Log& log, std::string name, bool throws)
        : BuildingCollection(nullptr, nullptr), log_(log), name_(std::move(name)), throws_(throws) {}
    void Save() override { log_.push_back(name_ + ".Save"); }
    void Load() override {
        log_.push_back(name_);
        if (throws_)
            throw std::runtime_error(name_ + " is broken");
    }

private:
    Log& log_;
    std::string name_;
    bool throws_;
};

// Every slot filled with a recording fake; `throwing` names the one whose Load raises.
UIManagementModel::Slots RecordingSlots(Log& log, const std::string& throwing = "") {
    UIManagementModel::Slots slots;
    // The comparison is made now and captured by value as f, because a factory can run after the
    // string behind throwing is gone. The log is captured by reference and must outlive the slots
    // and the collections they make.
    auto t = [&](const char* name) { return throwing == name; };
    slots.Inventory = [&log, f = t("Inventory")] {
        return std::make_shared<RecordingInventory>(log, "Inventory", f);
    };
    slots.NPCCollection = [&log, f = t("NPCs")](std::shared_ptr<const NPCCollectionSO>) {
        return std::make_shared<RecordingNPCs>(log, "NPCs", f);
    };
    slots.PlantCollection = [&log, f = t("PlantCollection")] {
        return std::make_shared<RecordingPlantCollection>(log, "PlantCollection", f);
    };
    slots.DogTreat = [&log, f = t("DogTreat")] {
        return std::make_shared<RecordingDogTreat>(log, "DogTreat", f);
    };
    slots.Pots = [&log, f = t("Pots")] { return std::make_shared<RecordingPots>(log, "Pots", f); };
    slots.Pets = [&log, f = t("Pets")](std::shared_ptr<const PetCollectionSO>) {
        return std::make_shared<RecordingPets>(log, "Pets", f);
    };
    slots.Rooms = [&log, f = t("Rooms")] { return std::make_shared<RecordingRooms>(log, "Rooms", f); };
    return slots;
}

// The first five names are host calls and the other seven are collection loads, one for each of
// the constructor's twelve steps.
const Log FullOrder = {"GameState",  "Account",   "EventData", "ExperimentData",
                       "PlantCards", "Inventory", "NPCs",      "PlantCollection",
                       "DogTreat",   "Pots",      "Pets",      "Rooms"};

class LoadOrder : public ::testing::Test {
protected:
    // The log is declared before the host that keeps a reference to it, so it is destroyed after
    // the host.
    ScopedDataFolder folder_;
    Log log_;
    RecordingHost host_{log_};
    std::shared_ptr<RecordingBackend> telemetry_ = std::make_shared<RecordingBackend>();
};

} // namespace

TEST_F(LoadOrder, RunsTheTwelveStepsInOrderAndKeepsEveryCollection) {
    UIManagementModel model(nullptr, nullptr, host_, RecordingSlots(log_), telemetry_);
    // Comparing whole vectors catches a missing, repeated or swapped step alike.
    EXPECT_EQ(log_, FullOrder);
    EXPECT_EQ(model.SavedGameState(), host_.state) << "one game state, shared with the host";
    EXPECT_NE(model.PlayerInventory(), nullptr);
    EXPECT_NE(model.NPCCollectionAndStories(), nullptr);
    EXPECT_NE(model.PlantCollection(), nullptr);
    EXPECT_NE(model.DogTreatCurrency(), nullptr);
    EXPECT_NE(model.Pots(), nullptr);
    EXPECT_NE(model.Pets(), nullptr);
    EXPECT_NE(model.Rooms(), nullptr);
}

class AThrowingLoader : public LoadOrder, public ::testing::WithParamInterface<const char*> {};

TEST_P(AThrowingLoader, IsLoggedWithItsFileAndTheNextStepStillRuns) {
    Platform::Core::Console::StartRecording();
    UIManagementModel model(nullptr, nullptr, host_, RecordingSlots(log_, GetParam()), telemetry_);
    auto lines = Platform::Core::Console::StopRecording();
    EXPECT_EQ(log_, FullOrder);
    // Both pieces must be in the same line. For Inventory that is "loading Inventory.dat failed:
    // Inventory is broken", which joins the file name given to Step with the text of the
    // exception.
    bool logged = false;
    for (const auto& line : lines)
        logged |= line.text.find(std::string(GetParam()) + " is broken") != std::string::npos &&
                  line.text.find(".dat") != std::string::npos;
    EXPECT_TRUE(logged);
    // One report means that the other eleven steps raised nothing and that Step passed the failure
    // on a single time.
    EXPECT_EQ(telemetry_->exceptions.size(), 1u);
}

// DogTreat is not in the list: its step is named "DogTreatAmount", so its log line would lack the
// ".dat" the test looks for. The name generator returns the parameter itself, which works because
// these are plain letters.
INSTANTIATE_TEST_SUITE_P(UIManagementModel, AThrowingLoader,
                         ::testing::Values("Inventory", "NPCs", "PlantCollection", "Pots", "Pets", "Rooms"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

TEST_F(LoadOrder, AFailingPlantCardStepIsLoggedAndTheCollectionsStillLoad) {
    host_.cardsThrow = true;
    Platform::Core::Console::StartRecording();
    UIManagementModel model(nullptr, nullptr, host_, RecordingSlots(log_), telemetry_);
    // The text joins the file name given to Step, its "failed: " and the exception's own words.
    EXPECT_TRUE(
        Platform::Core::Console::Contains("PlantCardCondition.dat failed: the card conditions are broken"));
    Platform::Core::Console::StopRecording();
    EXPECT_EQ(log_, FullOrder);
}

TEST_F(LoadOrder, AnUnboundSlotStaysEmptyAndItsStepDoesNothing) {
    UIManagementModel::Slots slots = RecordingSlots(log_);
    // Assigning nullptr empties the function, the same state FromContainer gives for an unbound
    // factory. The model is also built without telemetry here, so the default null is covered.
    slots.NPCCollection = nullptr;
    slots.Rooms = nullptr;
    UIManagementModel model(nullptr, nullptr, host_, slots);
    Log expected = FullOrder;
    // Removing the two names leaves the other ten in their order, so the steps around an empty
    // slot must be unaffected.
    std::erase(expected, "NPCs");
    std::erase(expected, "Rooms");
    EXPECT_EQ(log_, expected);
    EXPECT_EQ(model.NPCCollectionAndStories(), nullptr);
    EXPECT_EQ(model.Rooms(), nullptr);
    EXPECT_NE(model.Pets(), nullptr);
}

TEST_F(LoadOrder, ADamagedGameStateMarksTheAccountLoadedRightAfterAndKeepsItsCustomId) {
    // A known custom id is saved first, so the test can tell the stored account from a newly made
    // one after the damage is met.
    GameAccount healthy;
    healthy.CustomID = "3f2a9c1e-0b7d-4e55-9a61-2c8d7e4f1b90";
    healthy.Save();
    folder_.WriteClassic("GameStateNew.dat", "{ this is not json");
    // Empty braces leave every slot without a factory, so only the game state, the account, the
    // two other records and the card step do any work.
    UIManagementModel model(nullptr, nullptr, host_, {}, telemetry_);
    ASSERT_TRUE(host_.account);
    EXPECT_TRUE(host_.account->AreSaveFilesCorrupted);
    EXPECT_EQ(host_.account->CustomID, healthy.CustomID);
    // Loads the account again from the folder, so a flag set only on the object in memory would
    // not pass.
    EXPECT_TRUE(SaveAndLoadData::LoadGameAccountInfo().AreSaveFilesCorrupted) << "and the flag is saved";
    EXPECT_EQ(host_.state->TotalNumberOfSessions, 0) << "a new player's values";
    EXPECT_TRUE(DamagedClassicFiles::Contains("GameStateNew.dat"));
}

TEST_F(LoadOrder, ADamagedEventRecordIsLoggedButLeavesTheAccountFlag) {
    // This file is read after the account record, whereas the damaged game state in the test above
    // is read before it.
    folder_.WriteCutClassic("EventData.dat", R"({"kindClippingsUnlocks":[1,2,3]})");
    Platform::Core::Console::StartRecording();
    UIManagementModel model(nullptr, nullptr, host_, {}, telemetry_);
    EXPECT_TRUE(Platform::Core::Console::Contains("Loading error: EventData.dat: "));
    Platform::Core::Console::StopRecording();
    EXPECT_FALSE(host_.account->AreSaveFilesCorrupted);
    EXPECT_TRUE(DamagedClassicFiles::Contains("EventData.dat")) << "the start-up check still sees it";
}

TEST_F(LoadOrder, CrashTelemetryIsNeverToldTheCustomId) {
    UIManagementModel model(nullptr, nullptr, host_, {}, telemetry_);
    // Checked first because playerId is expected to be empty: with an empty custom id, the
    // comparison below would say nothing about a leak.
    ASSERT_FALSE(host_.account->CustomID.empty());
    EXPECT_NE(telemetry_->playerId, host_.account->CustomID);
    EXPECT_TRUE(telemetry_->playerId.empty());
}

namespace {

// The pot operations over a real inventory and pot collection (the shipped pots), the recording
// plant collection, and the host's current plant in the default pot.
class PotOperations : public LoadOrder {
protected:
    // The body runs after all members are initialised, so plant_ and the recording slots already
    // exist. It swaps in the two real collections and points the host at the plant before building
    // the model, which runs the whole load order.
    PotOperations() {
        slots_.Inventory = [] { return std::make_shared<Inventory>(Definitions()); };
        slots_.Pots = [] {
            return std::make_shared<PotCollection>(
                Definitions().ReadDataNow<PotCollectionSO>("Data/Items/Pots"));
        };
        host_.plant = &plant_;
        model_ = std::make_unique<UIManagementModel>(nullptr, nullptr, host_, slots_, telemetry_);
    }
    // One tick lets pending definitions complete. Tests call it after a change that puts a pot
    // back by id and before they count free copies.
    static void Frame() { DefinitionFrames().Tick(1.0 / 60, 1.0 / 60); }
    // Free copies in the inventory.
    int Free(int id) const {
        // No entry for the id counts as 0 copies, so a pot whose last copy was taken and one never
        // granted read the same.
        auto held = model_->PlayerInventory()->GetItemByID(id, ItemType::Pot);
        return held ? held->Amount : 0;
    }
    // Use it for a pot that has been granted, since the tests dereference the result without a
    // null test.
    std::shared_ptr<PotSaveData> Record(int id) const { return model_->Pots()->FindPot(id); }
    void Grant(int id) {
        model_->RewardPotItemToPlayerByID(id);
        Frame();
    }
    RecordingPlantCollection& Stored() const {
        // The downcast holds because slots_ keeps the recording plant collection; the constructor
        // replaces only Inventory and Pots.
        return static_cast<RecordingPlantCollection&>(*model_->PlantCollection());
    }

    UIManagementModel::Slots slots_ = RecordingSlots(log_);
    LSystemPlant plant_{
        PlantType::Monstera,
        nullptr,
        nullptr,
        std::nullopt,
        nullptr,
        {std::make_shared<Platform::Core::ManualClock>(), std::make_shared<ClassicPlantSaveFile>()}};
    std::unique_ptr<UIManagementModel> model_;
};

} // namespace

TEST_F(PotOperations, TheCurrentPlantTakesAFreeCopyAndItsOldPotsCopyComesBack) {
    // Starting from a negative id means the first EquipPot has no old pot to release.
    plant_.EquippedPotID = -1;
    Grant(20005);
    Grant(20005);
    EXPECT_EQ(Free(20005), 2);
    EXPECT_EQ(Record(20005)->Amount, 2);
    EXPECT_EQ(Record(20005)->FreeCopies(), 2);

    // Drops the entries of the load order, so the comparison below sees only what EquipPot does:
    // one save of the current plant and no call to the plant collection.
    log_.clear();
    model_->EquipPot(20005, "", true);
    Frame();
    EXPECT_EQ(plant_.EquippedPotID, 20005);
    EXPECT_EQ(log_, Log{"SavePlant"});
    EXPECT_TRUE(Record(20005)->CurrentPlantEquipped);
    // Two copies were granted and one is worn, which leaves 2 - 1 = 1 free in the inventory, and
    // the pot collection must agree.
    EXPECT_EQ(Free(20005), 1);
    EXPECT_EQ(Record(20005)->FreeCopies(), 1);
    EXPECT_EQ(model_->PlayerInventory()->GetAllItems().size(), 1u) << "the default pot gives no copy back";

    Grant(20001);
    // The plant still names 20005, so that pot is released before 20001 goes on. Its free copies
    // go from 1 back to 2, while the single copy of 20001 goes from 1 to 0.
    model_->EquipPot(20001, "", true);
    Frame();
    EXPECT_EQ(plant_.EquippedPotID, 20001);
    EXPECT_EQ(Free(20005), 2) << "the old pot's copy is free again";
    EXPECT_FALSE(Record(20005)->CurrentPlantEquipped);
    EXPECT_EQ(Free(20001), 0);
    EXPECT_TRUE(Record(20001)->CurrentPlantEquipped);
}

TEST_F(PotOperations, AStoredPlantChangingPotsTakesTheOldOneOff) {
    Grant(20005);
    Grant(20001);
    // The map has no entry for this plant yet, so nothing comes off and the only copy of 20005 is
    // taken.
    model_->EquipPot(20005, "stored", false);
    Frame();
    EXPECT_EQ(Stored().pots["stored"], 20005);
    EXPECT_EQ(Record(20005)->EquippedItemIDs, std::vector<std::string>{"stored"});
    EXPECT_EQ(Free(20005), 0);

    // The stored plant now answers 20005. That copy returns, from 0 to 1 free, and the plant's id
    // must leave its record before 20001 lists it.
    model_->EquipPot(20001, "stored", false);
    Frame();
    EXPECT_EQ(Stored().pots["stored"], 20001);
    EXPECT_TRUE(Record(20005)->EquippedItemIDs.empty());
    EXPECT_EQ(Free(20005), 1);
    EXPECT_EQ(Record(20001)->EquippedItemIDs, std::vector<std::string>{"stored"});
    EXPECT_EQ(Free(20001), 0);

    // The default pot is recorded and only takes the old pot off.
    model_->EquipPot(-1, "stored", false);
    Frame();
    EXPECT_EQ(Stored().pots["stored"], -1);
    // The copy of 20001 came back through UnequipPot; EquipPot then skipped its last block because
    // the new id is negative.
    EXPECT_EQ(Free(20001), 1);
    EXPECT_EQ(plant_.EquippedPotID, -1) << "the current plant is untouched";
}

TEST_F(PotOperations, AGrownPlantKeepsTheCurrentPlantsCopyWorn) {
    plant_.EquippedPotID = -1;
    Grant(20005);
    model_->EquipPot(20005, "", true);
    // The wearer changes from the current plant to "grown" in the pot collection alone. One copy
    // was granted and one is still worn, so the free count stays at 0.
    model_->ChangePotFromCurrentPlantToGreenhouse(20005, "grown");
    EXPECT_FALSE(Record(20005)->CurrentPlantEquipped);
    EXPECT_EQ(Record(20005)->EquippedItemIDs, std::vector<std::string>{"grown"});
    EXPECT_EQ(Free(20005), 0);
    model_->ChangePotFromCurrentPlantToGreenhouse(-1, "other"); // the default pot: nothing
    // The negative id returns before either record is touched, so "other" appears nowhere and
    // "grown" keeps its pot.
    EXPECT_EQ(Record(20005)->EquippedItemIDs, std::vector<std::string>{"grown"});
}

TEST_F(PotOperations, TakingAPotOffAndOnInOneFrameLeavesNoPhantomCopy) {
    plant_.EquippedPotID = -1;
    Grant(20005);
    model_->EquipPot(20005, "", true);
    Frame();
    ASSERT_EQ(Free(20005), 0);
    // No tick follows, so the returned copy is still waiting for its definition when the next line
    // takes it away again.
    model_->UnequipPot(20005, "", true); // its copy's definition loads again
    model_->EquipPot(20005, "stored", false);
    Frame();
    // If the removal had missed the waiting copy, it would arrive on this tick and the count would
    // be 1 while the stored plant wears the same pot.
    EXPECT_EQ(Free(20005), 0);
    EXPECT_EQ(Record(20005)->FreeCopies(), 0);
    // A second inventory reads what the first one saved. The tick after Load matters: without it,
    // an item still waiting for its definition could be absent from the list and the check would
    // pass wrongly.
    Inventory reread(Definitions());
    reread.Load();
    Frame();
    EXPECT_TRUE(reread.GetAllItems().empty()) << "nothing owed in the file either";
}
