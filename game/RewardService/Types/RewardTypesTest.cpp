/*
 * Checks the reward types as the game makes them: the factory or the converter builds a reward
 * through the container, and the test grants it, reads its lines or turns it back into a record.
 * The fixture binds an item database and an inventory made for these tests together with real
 * building, story and section objects, and the tests look at those shared objects to see what a
 * grant changed. Picture loads are held back by the provider, so lines have to be read through
 * `Lines`, which settles the loads and ticks the scheduler.
 */
#include "game/Buildings/BuildingCollection.h"
#include "game/Buildings/BuildingTestSupport.h"
#include "game/Config/ConfigRoot.h"
#include "game/Item/Database.h"
#include "game/Item/ItemSO.h"
#include "game/PlayerState/IInventory.h"
#include "game/RewardService/ExplorationSections.h"
#include "game/RewardService/Types/RewardFactory.h"
#include "game/SaveSystem/Classic/ClassicTestSupport.h"
#include "game/StoryBeats/SaveDataV1.h"
#include "platform/Assets/Loader.h"
#include "platform/Async/Scheduler.h"
#include "platform/Core/Console.h"
#include "platform/DI/Container.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>

namespace Orvane::Tessary::RewardService::Types {
namespace {

// The item definitions the rewards resolve: decorations, pots and rooms by id.
class RewardItemsDatabase final : public Item::IDatabase {
public:
    Platform::Event<>& OnReady() override { return ready_; }
    // Ready from the start, so a reward can resolve its ids without waiting for the event.
    bool Ready() const override { return true; }
    // Looks among decorations first, then rooms. Pots are found only through `GetPotItemWithId`,
    // so a test that needs one has to go that way.
    std::shared_ptr<const ItemSO> GetItemWithId(int32_t id) const override {
        if (auto it = decorations.find(id); it != decorations.end())
            return it->second;
        if (auto it = rooms.find(id); it != rooms.end())
            return it->second;
        return nullptr;
    }
    // The typed lookups use `find`, so an unknown id gives null and adds no empty entry to the
    // map.
    std::shared_ptr<const RoomSO> GetDecorationRoomWithId(int32_t id) const override {
        auto it = rooms.find(id);
        return it == rooms.end() ? nullptr : it->second;
    }
    std::shared_ptr<const DecorationItemSO> GetDecorationItemWithId(int32_t id) const override {
        auto it = decorations.find(id);
        return it == decorations.end() ? nullptr : it->second;
    }
    std::shared_ptr<const PotItemSO> GetPotItemWithId(int32_t id) const override {
        auto it = pots.find(id);
        return it == pots.end() ? nullptr : it->second;
    }

    // Public, so that tests can take a definition out by id and compare a reward's line with it.
    std::map<int32_t, std::shared_ptr<DecorationItemSO>> decorations;
    std::map<int32_t, std::shared_ptr<PotItemSO>> pots;
    std::map<int32_t, std::shared_ptr<RoomSO>> rooms;

private:
    Platform::Event<> ready_;
};

// Records the ids added, one entry per piece.
class TallyingRewardInventory final : public PlayerState::IInventory {
public:
    Platform::Event<>& OnReady() override { return ready_; }
    const RecentItems& RecentlyAddedItems() const override { return recent_; }
    bool Ready() const override { return true; }
    void EnableRecentlyAdded() override {}
    void DisableRecentlyAdded() override {}
    using IInventory::AddItem;
    // Inserts `quantity` copies of the id: 2 of item 233 appends 233, 233, and a quantity of 0
    // appends nothing. Order and repeats can then be compared as a plain list.
    void AddItem(int32_t itemID, uint32_t quantity) override { added.insert(added.end(), quantity, itemID); }
    // Records nothing, so a reward that added its items through this overload would show up as ids
    // missing from `added`.
    void AddItem(std::shared_ptr<::Item>) override {}
    // Reads the id from the definition, so `item` must not be null.
    void AddItem(std::shared_ptr<const ItemSO> item, uint32_t quantity) override {
        added.insert(added.end(), quantity, item->ID);
    }
    std::vector<int32_t> added;

private:
    Platform::Event<> ready_;
    RecentItems recent_;
};

class RewardTypesTest : public ::testing::Test {
protected:
    // A key for the shipped catalogue, which the fixture's loader uses; the held provider decides
    // when its load ends.
    static constexpr const char* PictureKey =
        "Sprites/Kindness Activities/Emotional Naming/emotions-sand_joy.png";

    RewardTypesTest()
        : held_(std::make_shared<Platform::Assets::HeldProvider>()),
          loader_(std::make_shared<Platform::Assets::Loader>(
              Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()), held_,
              &scheduler_)) {
        // The lamp has every text but no sprite reference, and the print below has a sprite
        // reference but no description or artist. Between them they cover a line with a picture
        // and one without.
        auto lamp = std::make_shared<DecorationItemSO>();
        lamp->ID = 233;
        lamp->Title = "Moss lamp";
        lamp->Description = "Glows softly";
        lamp->ArtistName = "Mira";
        database_->decorations[233] = lamp;
        auto pictured = std::make_shared<DecorationItemSO>();
        pictured->ID = 234;
        pictured->Title = "Joy print";
        pictured->itemSpriteReference = {PictureKey, Platform::Assets::AssetKind::Sprite};
        database_->decorations[234] = pictured;
        for (int32_t id : {20001, 20002, 20003}) {
            auto pot = std::make_shared<PotItemSO>();
            pot->ID = id;
            pot->Title = "Pot " + std::to_string(id);
            database_->pots[id] = pot;
        }
        // The same room object goes into the database and the building collection, so the
        // definition a reward looks up and the room it unlocks agree.
        auto room = Buildings::Testing::MakeRoom(41001, 1, Buildings::Testing::MakeScene("Cabin", {0}));
        database_->rooms[41001] = room;
        auto rooms = std::make_shared<RoomCollectionSO>();
        rooms->RoomCollection.push_back(
            Buildings::Testing::MakeRoom(40001, 0, Buildings::Testing::MakeScene("Room", {0})));
        rooms->RoomCollection.push_back(room);
        // Called by hand, as the collection is created directly here and not loaded as an asset.
        rooms->OnEnable();
        buildings_ = std::make_shared<BuildingCollection>(rooms, nullptr);
        buildings_->Load();

        container_->Bind<Item::IDatabase>().FromInstance(database_);
        container_->Bind<PlayerState::IInventory>().FromInstance(inventory_);
        container_->Bind<Platform::Assets::Loader>().FromInstance(loader_);
        container_->Bind<StoryBeats::ISaveData>().FromInstance(story_);
        // The source is a function that returns the collection; it captures its own shared
        // pointer, so the collection lives at least as long as the binding.
        container_->Bind<BuildingCollectionSource>().FromInstance(
            std::make_shared<BuildingCollectionSource>([b = buildings_] { return b; }));
        // Section 2 is the only one listed, which leaves any other id, such as 9, free for the
        // unlisted case.
        container_->Bind<Woodlands::ExplorationSections>().FromInstance(
            std::make_shared<Woodlands::ExplorationSections>(
                std::vector<Woodlands::ExplorationSections::Section>{{2, "Mossy hollow", {}}}));
        container_->Bind<RewardFactory>().AsSingle();
        container_->Bind<RewardConversionFactory>().AsSingle();
        // Resolved once all the bindings are in place. The factory keeps only a weak pointer to
        // the container, so `container_` must stay alive for as long as a test makes rewards.
        factory_ = container_->Resolve<RewardFactory>();
    }

    // The lines of a reward once every picture load it started has finished or failed.
    Entries Lines(IRegularDisplayableReward& reward, bool failPictures = false) {
        auto task = reward.GetRegularDisplayDetails();
        // Each round settles the loads waiting at that moment and then ticks once so the reward
        // can go on; the list is read again every round, since a continuation may ask for another
        // picture. The limit of 10 makes a stuck task fail the test instead of hanging it.
        for (int i = 0; i < 10 && !task.IsCompleted(); ++i) {
            for (const auto& key : held_->Waiting())
                failPictures ? held_->Fail(key, "lost") : held_->Finish(key, "");
            scheduler_.Tick(1.0 / 60, 1.0 / 60);
        }
        EXPECT_TRUE(task.IsCompleted());
        // `EXPECT_TRUE` does not leave the function, so an unfinished task has to be caught here
        // before its result is read.
        return task.IsCompleted() ? task.GetResult() : Entries{};
    }

    SaveSystem::Classic::Testing::ScopedDataFolder folder_;
    // Declared before `loader_`, which is given its address: members are built in this order and
    // destroyed in reverse, so the scheduler outlives the fixture's hold on the loader.
    Platform::Async::Scheduler scheduler_{1};
    std::shared_ptr<Platform::Assets::HeldProvider> held_;
    std::shared_ptr<Platform::Assets::Loader> loader_;
    std::shared_ptr<RewardItemsDatabase> database_ = std::make_shared<RewardItemsDatabase>();
    std::shared_ptr<TallyingRewardInventory> inventory_ = std::make_shared<TallyingRewardInventory>();
    std::shared_ptr<StoryBeats::SaveDataV1> story_ = std::make_shared<StoryBeats::SaveDataV1>();
    std::shared_ptr<BuildingCollection> buildings_;
    std::shared_ptr<Platform::DI::Container> container_ = Platform::DI::Container::Create();
    std::shared_ptr<RewardFactory> factory_;
};

TEST_F(RewardTypesTest, NewRewardsMakesARoomAPotAndAnItemRewardInOrder) {
    // The null sits in the middle to show that it is left out without ending the list: four items
    // give three rewards, and the pot moves from index 2 to 1.
    std::vector<std::shared_ptr<const ItemSO>> items{database_->rooms[41001], nullptr, database_->pots[20001],
                                                     database_->decorations[233]};
    auto rewards = factory_->NewRewards(items);
    ASSERT_EQ(rewards.size(), 3u) << "no item gives no reward";
    auto* room = dynamic_cast<DecorationRoomReward*>(rewards[0].get());
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->BuildingId, 1);
    EXPECT_EQ(room->RoomId, 41001);
    auto* pots = dynamic_cast<PotsReward*>(rewards[1].get());
    ASSERT_NE(pots, nullptr);
    EXPECT_EQ(pots->PotIds, std::vector<int32_t>{20001});
    auto* items2 = dynamic_cast<ItemsReward*>(rewards[2].get());
    ASSERT_NE(items2, nullptr);
    EXPECT_EQ(items2->ItemIds, std::vector<int32_t>{233});
}

TEST_F(RewardTypesTest, ItemAndPotRewardsAddEachResolvedIdOnceInOrder) {
    Platform::Core::Console::StartRecording();
    // 999 is in none of the maps, so it resolves to nothing and is passed over, while the 233
    // after it is still added.
    const int32_t itemIds[] = {233, 999, 233};
    factory_->NewItemsReward(itemIds)->Grant();
    EXPECT_EQ(inventory_->added, (std::vector<int32_t>{233, 233})) << "a repeated id adds two pieces";
    // Cleared so that the pots are compared alone. They are asked for in falling order, which
    // would expose any sorting by id.
    inventory_->added.clear();
    const int32_t potIds[] = {20003, 20001};
    factory_->NewPotsReward(potIds)->Grant();
    EXPECT_EQ(inventory_->added, (std::vector<int32_t>{20003, 20001}));
    Platform::Core::Console::StopRecording();
}

TEST_F(RewardTypesTest, BuildingAndRoomRewardsUnlockOnlyWhatIsMissingInOrder) {
    // Building 1 is not unlocked yet, so this first grant has no place to put the room. The same
    // grant is repeated at the end, when the building is owned, and then succeeds.
    factory_->NewDecorationRoomReward(1, 41001)->Grant();
    EXPECT_FALSE(buildings_->HasRoomInBuilding(41001, 1)) << "a room before its building does nothing";
    factory_->NewDecorationBuildingReward(1)->Grant();
    EXPECT_TRUE(buildings_->PlayerHasBuildingUnlocked(1));
    // Taken after the first unlock, so an equal count later means that the second grant added no
    // duplicate.
    const size_t count = buildings_->BuildingCount();
    factory_->NewDecorationBuildingReward(1)->Grant();
    EXPECT_EQ(buildings_->BuildingCount(), count) << "an owned building changes nothing";
    factory_->NewDecorationRoomReward(1, 41001)->Grant();
    EXPECT_TRUE(buildings_->HasRoomInBuilding(41001, 1));
}

TEST_F(RewardTypesTest, AStorylineRewardEntitlesItsStorylineOnce) {
    auto reward = factory_->NewStorylineEntitlement("ferns_expedition");
    reward->Grant();
    // The second grant finds the storyline already entitled and leaves the list at one entry.
    reward->Grant();
    EXPECT_EQ(story_->EntitledStorylines(), (std::vector<std::string>{"ferns_expedition"}));
}

TEST_F(RewardTypesTest, ItemLinesCarryTitleTextsArtistAndPicture) {
    // The unknown 999 gives no line, so three ids make two lines, in the order asked for and not
    // in id order.
    const int32_t ids[] = {234, 233, 999};
    auto lines = Lines(*factory_->NewItemsReward(ids));
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 2u);
    EXPECT_EQ((*lines)[0].Title, "Joy print") << "id order kept";
    ASSERT_TRUE((*lines)[0].Image);
    EXPECT_EQ((*lines)[0].Image->key, PictureKey);
    const auto& lamp = (*lines)[1];
    EXPECT_EQ(lamp.Title, "Moss lamp");
    EXPECT_FALSE(lamp.Image) << "no sprite reference, no picture";
    EXPECT_EQ(lamp.Count, 1);
    EXPECT_EQ(lamp.Description, "Glows softly");
    EXPECT_EQ(lamp.SourceOrArtist, "Mira");
}

TEST_F(RewardTypesTest, APictureThatFailsToLoadLeavesItsLineWithoutOneAndWarnsOnce) {
    Platform::Core::Console::StartRecording();
    const int32_t ids[] = {234, 233};
    // `true` makes every held picture load fail. Only 234 has a picture, so the lamp's line is
    // untouched and there is one failure to warn about.
    auto lines = Lines(*factory_->NewItemsReward(ids), true);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 2u) << "the fill goes on";
    EXPECT_FALSE((*lines)[0].Image);
    EXPECT_EQ((*lines)[0].Title, "Joy print");
    int warnings = 0;
    // The warning is recognised by the item's title, so other console output does not disturb the
    // count.
    for (const auto& line : Platform::Core::Console::Recorded())
        if (line.text.find("Joy print") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
    Platform::Core::Console::StopRecording();
}

TEST_F(RewardTypesTest, RoomAndSectionLines) {
    auto room = Lines(*factory_->NewDecorationRoomReward(1, 41001));
    ASSERT_TRUE(room);
    ASSERT_EQ(room->size(), 1u);
    EXPECT_EQ((*room)[0].Title, database_->rooms[41001]->Title);
    auto listed = Lines(*factory_->NewWoodlandsExplorationReward(2));
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ((*listed)[0].Title, "Mossy hollow");
    // A section line carries a count of 0, unlike an item line, which carries 1.
    EXPECT_EQ((*listed)[0].Count, 0);
    EXPECT_FALSE((*listed)[0].Description);
    auto unlisted = Lines(*factory_->NewWoodlandsExplorationReward(9));
    // Both a missing list and an empty one are accepted, as either shows no line.
    EXPECT_TRUE(!unlisted || unlisted->empty()) << "an unlisted section adds nothing";
}

TEST_F(RewardTypesTest, EveryTypeRoundTripsThroughTheConversionFactory) {
    namespace R = Model::Shared::Rewards;
    auto conversion = container_->Resolve<RewardConversionFactory>();
    const char* records[] = {
        R"({"type":1,"item_ids":[233,234]})",
        R"({"type":2,"item_pack_id":5})",
        R"({"type":3,"pot_ids":[20001,20002,20003]})",
        R"({"type":4,"building_id":1})",
        R"({"type":5,"building_id":1,"room_id":41001})",
        R"({"type":6,"storyline":"ferns_expedition"})",
        R"({"type":20,"section_id":2})",
    };
    // Each text goes from JSON to a record, to a reward, back to a record and back to JSON, so a
    // field lost in either direction shows up as a difference.
    for (const char* text : records) {
        auto record = R::RewardConverter().ReadJson(nlohmann::json::parse(text));
        ASSERT_NE(record, nullptr) << text;
        auto reward = conversion->Convert(*record);
        ASSERT_NE(reward, nullptr) << text;
        // Compared as text, so field order counts too. `ordered_json` keeps the order of the
        // literal, with "type" first; plain `json` would sort the keys and put "item_ids" ahead of
        // it.
        EXPECT_EQ(conversion->Convert(*reward)->WriteJson().dump(),
                  nlohmann::ordered_json::parse(text).dump())
            << text;
    }
    // A record of another class is refused.
    ItemsReward items(database_, inventory_);
    // `PotsReward` here is the record class, not the reward of the same name, and an items reward
    // must not accept it.
    EXPECT_THROW(items.PopulateFrom(R::PotsReward()), std::bad_cast);
    // Filled again, an items reward resolves its new ids.
    R::ItemsReward fresh;
    fresh.ItemIds = {233};
    // Sets 234 first so that there is something to replace. The grant then adds 233 alone, which
    // shows that no item from the earlier ids is kept.
    items.SetItemIds({234});
    items.PopulateFrom(fresh);
    items.Grant();
    EXPECT_EQ(inventory_->added, std::vector<int32_t>{233});
}

TEST_F(RewardTypesTest, TheConfiguredMilestoneRewardsAllConvert) {
    auto conversion = container_->Resolve<RewardConversionFactory>();
    Config::Data::Woodlands woodlands;
    // Without this check and the final count, an empty configuration would run no loop body and
    // pass.
    ASSERT_FALSE(woodlands.LiveMilestoneRewards.empty());
    size_t converted = 0;
    for (const auto& milestone : woodlands.LiveMilestoneRewards)
        for (const auto& record : milestone) {
            ASSERT_NE(record, nullptr);
            auto reward = conversion->Convert(*record);
            ASSERT_NE(reward, nullptr);
            // Compares JSON values here, not their text as in the test above.
            EXPECT_EQ(conversion->Convert(*reward)->WriteJson(), record->WriteJson());
            ++converted;
        }
    // Counts records across all the milestones, not the milestones themselves, so a change to the
    // default rewards has to be matched here.
    EXPECT_EQ(converted, 5u);
}

} // namespace
} // namespace Orvane::Tessary::RewardService::Types
