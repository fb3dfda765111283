/*
 * Checks how characters are saved, restored and unlocked, and how plant growth brings their
 * letters. Most tests load a collection from a test folder, drive it directly or through an
 * NPCLetterUnlockController, then compare the live objects with the JSON read back from disk. The
 * fixture replaces the controller's surroundings: a fake host answers which plants are grown, a
 * scripted draw replaces chance, and a sink records the metrics. The last test reads the real
 * character data and checks the properties that the game and the other code count on.
 */
#include "game/Item/NPCCollection.h"
#include "game/Item/NPCLetterUnlockController.h"

#include "game/Item/ItemTestSupport.h"
#include "game/LSystem/ClassicPlantSaveFile.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/PlantSpeciesData.h"
#include "game/SaveSystem/Classic/DamagedClassicFiles.h"
#include "game/Util/RecordingMetricsSink.h"
#include "platform/Core/Clock.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"

#include <nlohmann/json.hpp>

#include <set>

using namespace Orvane::Tessary;
using Item::Testing::ItemTest;
using Item::Testing::Logged;
using Platform::Core::Console;

namespace {

// A character with `stories` story letters (ids 0...), of the species, paced by `max`.
std::shared_ptr<NPCSO> CharacterDefinition(int32_t id, std::vector<std::string> species, int32_t max,
                                           int stories = 3) {
    auto npc = std::make_shared<NPCSO>();
    npc->ID = id;
    npc->Title = "Writer" + std::to_string(id);
    npc->CorrespondingPlantType = std::move(species);
    npc->StoryDeliveryMaxPlantGrowthCount = max;
    for (int i = 0; i < stories; ++i) {
        auto story = std::make_shared<StoryPieceItemSO>();
        // Story ids equal their position, so the n-th unlock is expected to return id n, counting
        // from 0. Each writer starts again at 0, which means an id alone does not tell whose story
        // it is.
        story->ID = i;
        story->Title = npc->Title + " story " + std::to_string(i);
        npc->NPCStoryPieces.push_back(story);
    }
    auto letter = std::make_shared<StoryPieceItemSO>();
    // The progression letter has an id well away from the story ids, so a test cannot mistake one
    // kind for the other.
    letter->ID = 60;
    letter->PromptQuestionText = "How are you?";
    npc->letters.push_back(letter);
    return npc;
}

std::shared_ptr<const NPCCollectionSO> Characters(std::vector<std::shared_ptr<NPCSO>> characters) {
    auto all = std::make_shared<NPCCollectionSO>();
    for (auto& c : characters)
        all->NPCCollection.push_back(std::move(c));
    return all;
}

// Three characters: 0 (Monstera, max 3), 1 (Calathea and Monstera, max -1), 2 (Pilea, max 4).
std::shared_ptr<const NPCCollectionSO> ThreeCharacters() {
    // Characters 0 and 1 share Monstera, which lets a test see which of the two a growth advances.
    // Calathea belongs to character 1 alone and Pilea to character 2 alone.
    return Characters({CharacterDefinition(0, {"Monstera"}, 3),
                       CharacterDefinition(1, {"Calathea", "Monstera"}, -1),
                       CharacterDefinition(2, {"Pilea"}, 4)});
}

// A fake game state for the controller. Tests fill the set of grown plant types by hand, and the
// names of the states the controller sets are kept in call order.
class LetterHost final : public NPCLetterUnlockController::IHost {
public:
    bool CollectionUnlocked() const override { return collectionUnlocked; }
    void SetGameStateValue(const std::string& name, bool value) override {
        // The name is recorded whatever the value, and the flag really changes, so a second
        // attempt to open an already open collection would show up as a second entry.
        set.push_back(name);
        if (name == "CollectionUnlocked")
            collectionUnlocked = value;
    }
    bool DoesFullyGrownplantExistByType(PlantType type) const override { return grown.count(type) > 0; }

    bool collectionUnlocked = false;
    std::vector<std::string> set;
    std::set<PlantType> grown;
};

// It has to be a component so that the letter flow can find it on a game object. It notes the
// writer's and the letter's ids and opens nothing, which leaves the letter unseen.
class RecordingReceiver final : public Platform::Engine::Component,
                                public NPCLetterUnlockController::ILetterReceiver {
public:
    void DisplayNPCDialogue(std::shared_ptr<NPC> writer, std::shared_ptr<::Item> letter) override {
        handed.emplace_back(writer->GetID(), letter->GetID());
    }
    std::vector<std::pair<int32_t, int32_t>> handed;
};

// Shared setup for the character tests. The host, the sink and the draw script belong to the
// fixture, so each test starts with fresh ones.
class Characters_ : public ItemTest {
protected:
    Characters_() {
        MetricsLog::SetSink(metrics_);
        MetricsLog::SetSessionCounter([] { return std::optional<int32_t>(2); });
    }
    ~Characters_() override {
        // The sink and the counter are set through static calls and would outlast this fixture, so
        // both are taken away again before the next test.
        MetricsLog::SetSink(nullptr);
        MetricsLog::SetSessionCounter({});
    }

    nlohmann::json Stored() const {
        // Reads the file from disk, so a test that uses it proves that a save took place and not
        // merely that memory changed.
        return nlohmann::json::parse(folder_.ReadClassic(NPCCollection::FileName));
    }
    std::shared_ptr<NPCCollection> Loaded(std::shared_ptr<const NPCCollectionSO> data = ThreeCharacters()) {
        // Each call builds a new collection, so calling it a second time shows only what the file
        // carried over.
        auto collection = std::make_shared<NPCCollection>(std::move(data));
        collection->Load();
        return collection;
    }
    // A controller over the collection whose draws answer `draws` in turn (then the max).
    NPCLetterUnlockController Controller(std::shared_ptr<NPCCollection> collection,
                                         std::vector<int32_t> draws = {}) {
        // The script is captured by value because the controller keeps the function after this
        // call returns. The position in it lives in the fixture, so two controllers in one test
        // would share it.
        return NPCLetterUnlockController(std::move(collection), host_,
                                         [this, draws](int32_t min, int32_t max) {
                                             drawRanges_.emplace_back(min, max);
                                             // With the script {2, 1} the draws answer 2, then 1,
                                             // then the maximum they are given.
                                             return drawn_ < draws.size() ? draws[drawn_++] : max;
                                         });
    }
    LSystemPlant& Plant(PlantType type, bool fullyGrown = false) {
        // The plant is built once, from Monstera's data, and later calls only relabel it.
        // References from earlier calls mean the same object, so its type and grown state are
        // those of the latest call.
        if (!plant_) {
            const PlantSpecies species = PlantSpeciesData::Load(PlantType::Monstera);
            plant_ = std::make_unique<LSystemPlant>(
                PlantType::Monstera, species.Config, species.Rules, std::nullopt, nullptr,
                LSystemPlant::Services{std::make_shared<Platform::Core::ManualClock>(),
                                       std::make_shared<ClassicPlantSaveFile>()});
        }
        plant_->TypeOfPlant = type;
        plant_->FullyGrown = fullyGrown;
        return *plant_;
    }
    size_t LetterEvents() const {
        size_t n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& e : metrics_->events)
            n += e.name == "NewLetterDelivered";
        return n;
    }

    std::shared_ptr<LetterHost> host_ = std::make_shared<LetterHost>();
    std::shared_ptr<RecordingMetricsSink> metrics_ = std::make_shared<RecordingMetricsSink>();
    // The bounds of each draw in call order; empty means that the controller never drew.
    std::vector<std::pair<int32_t, int32_t>> drawRanges_;
    size_t drawn_ = 0;
    std::unique_ptr<LSystemPlant> plant_;
};

} // namespace

TEST_F(Characters_, AFreshInstallHasCharacterZeroAndWritesNothingUntilAChange) {
    auto collection = Loaded();
    // With no file, Load falls back to unlocking character 0 in memory, without any of its stories
    // and without saving.
    EXPECT_EQ(collection->GetUnlockedItemList(), std::vector<int32_t>{0});
    EXPECT_TRUE(collection->GetNpc(0)->GetUnlockedItemList().empty());
    EXPECT_FALSE(folder_.Has(NPCCollection::FileName));
    EXPECT_EQ(collection->GetNpc(7), nullptr);
}

TEST_F(Characters_, AReadableFileListingNoCharactersLeavesAllLocked) {
    // An empty list is readable and has no damage, so the fallback to character 0 is skipped. This
    // is what sets it apart from a missing file.
    folder_.WriteClassic(NPCCollection::FileName, "[]");
    EXPECT_TRUE(Loaded()->GetUnlockedItemList().empty());
}

TEST_F(Characters_, ADamagedFileIsReportedKeptAsideAndStartsOverWithCharacterZero) {
    // The read stops at the missing growth count, since the numbers are checked before the lists.
    // Character 1 stays locked although its id was readable, because a damaged file restores no
    // records.
    folder_.WriteClassic(NPCCollection::FileName, R"([{"ID":1,"StoryPieceIDs":"lots"}])");
    Console::StartRecording();
    auto collection = Loaded();
    auto lines = Console::StopRecording();
    EXPECT_TRUE(Logged(lines, "NPC save file loading error: "));
    EXPECT_TRUE(SaveSystem::Classic::DamagedClassicFiles::Contains(NPCCollection::FileName));
    EXPECT_EQ(collection->GetUnlockedItemList(), std::vector<int32_t>{0});
    EXPECT_TRUE(folder_.Has(std::string(NPCCollection::FileName) + ".unreadable"));
}

TEST_F(Characters_, EverythingSavedComesBackIncludingRepliesWithBarsAndProgressionReplies) {
    auto collection = Loaded();
    // Character 0 is already unlocked by the fresh load, so character 1 comes second and its
    // record is at index 1 in the checks below.
    collection->UnlockItemByID(1);
    auto writer = collection->GetNpc(1);
    writer->UnlockNextItem();
    writer->UnlockNextItem();
    // The reply contains the same bar that separates the id from the text in the file. Only the
    // first bar may split the entry, or the reply would come back cut short.
    writer->AddStoryResponse(1, "tea | biscuits | rain");
    writer->AddStoryResponse(2, "not unlocked, not kept");
    writer->PlantGrowthCountSinceLastUnlock = 2;
    writer->NextStoryDeliveryGrowthCount = 4;
    writer->AddLetter(60);
    // The second call must not add a second entry; the file is expected to hold [60].
    writer->AddLetter(60);
    EXPECT_TRUE(writer->StoreReply(::Item(writer->Data().GetLetter(60)), "fine, thanks"));
    // A letter it has not sent keeps no reply.
    auto unsent = std::make_shared<StoryPieceItemSO>();
    unsent->ID = 61;
    EXPECT_FALSE(writer->StoreReply(::Item(unsent), "nobody asked"));
    // An older build's readable copy goes at the next save.
    Platform::Files::WriteAllText(folder_.File(NPCCollection::OlderReadableCopyName), "[]");
    collection->Save();
    EXPECT_FALSE(folder_.Has(NPCCollection::OlderReadableCopyName));

    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1]["StoryResponses"], nlohmann::json::parse(R"(["1|tea | biscuits | rain"])"));
    EXPECT_EQ(stored[1]["Letters"], nlohmann::json::parse("[60]"));
    EXPECT_EQ(stored[1]["LetterResponses"], nlohmann::json::parse(R"(["60|fine, thanks"])"));
    // Character 0 has no stories, letters or replies, yet its record still has all eight fields.
    EXPECT_EQ(stored[0].size(), 8u);

    auto again = Loaded();
    ASSERT_EQ(again->GetUnlockedItemList(), (std::vector<int32_t>{0, 1}));
    auto back = again->GetNpc(1);
    EXPECT_EQ(back->GetUnlockedItemList(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(back->GetStoryResponse(1), "tea | biscuits | rain");
    EXPECT_EQ(back->GetStoryResponse(2), std::nullopt);
    EXPECT_EQ(back->GetReply(::Item(back->Data().GetLetter(60))), "fine, thanks");
    EXPECT_EQ(back->PlantGrowthCountSinceLastUnlock, 2);
    EXPECT_EQ(back->NextStoryDeliveryGrowthCount, 4);
    EXPECT_TRUE(back->UnlockedItemToView);
    EXPECT_EQ(back->Letters, std::vector<int32_t>{60});
}

TEST_F(Characters_, RecordsOfAnOlderBuildAndOddIdsRestoreWhatTheyCanAndLogTheRest) {
    // No "LetterResponses" (an older build), a story listed twice, a character the catalogue lacks.
    folder_.WriteClassic(
        NPCCollection::FileName,
        R"([{"ID":9,"StoryPieceIDs":[],"StoryResponses":[],"PlantGrowthCountSinceLastUnlock":0,
                              "NextStoryDeliveryGrowthCount":0,"HasUnlockedStoryToView":false,"Letters":[]},
                             {"ID":2,"StoryPieceIDs":[0,0,1],"StoryResponses":["0|hi","x|lost"],
                              "PlantGrowthCountSinceLastUnlock":1,"NextStoryDeliveryGrowthCount":2,
                              "HasUnlockedStoryToView":true,"Letters":null}])");
    Console::StartRecording();
    auto collection = Loaded();
    auto lines = Console::StopRecording();
    EXPECT_TRUE(Logged(lines, "The unlocked item ID: 9 doesn't exist in the list of NPCs"));
    EXPECT_TRUE(Logged(lines, "Cannot unlock this item. Item's ID is: 0"));
    // The file was readable, so character 0 is not unlocked as a fallback.
    EXPECT_EQ(collection->GetUnlockedItemList(), std::vector<int32_t>{2});
    auto character = collection->GetNpc(2);
    EXPECT_EQ(character->GetUnlockedItemList(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(character->GetStoryResponse(0), "hi");
    EXPECT_EQ(character->StoryResponses.size(), 1u);
    EXPECT_TRUE(character->LetterResponses.empty());
    // Odd ids and entries are passed over one by one; they do not make the file count as damaged.
    EXPECT_FALSE(SaveSystem::Classic::DamagedClassicFiles::Contains(NPCCollection::FileName));
}

TEST_F(Characters_, UnlockingRefusesWhatIsNoMemberOrAlreadyUnlocked) {
    auto collection = Loaded();
    // Here -1 and 3 are not in the catalogue, while 0 was already unlocked by the fresh load.
    // Recording restarts for each id, so every message is matched to its own call.
    for (int32_t id : {-1, 0, 3}) {
        Console::StartRecording();
        EXPECT_FALSE(collection->UnlockItemByID(id)) << id;
        EXPECT_TRUE(
            Logged(Console::StopRecording(), "Cannot unlock this item. Item's ID is: " + std::to_string(id)));
    }
    auto character = collection->GetNpc(0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(character->UnlockNextItem()->GetID(), i);
    // The character has three stories, so the fourth request gets null and the last unlocked story
    // remains number 2.
    EXPECT_EQ(character->UnlockNextItem(), nullptr);
    EXPECT_EQ(character->GetLastUnlockedStory()->GetID(), 2);
}

// --- growth pacing ---

struct GrowthRow {
    // Also used as the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    int32_t max;                // character 0's max
    std::vector<int32_t> draws; // what the draws answer
    int growths;                // counted growths of a Monstera
    int32_t expectedLetters;    // letters unlocked after them
    int32_t expectedCount;      // the count after them
    // The bounds of the first draw; later draws are not compared.
    std::pair<int32_t, int32_t> expectedRange;
};

class GrowthPacing : public Characters_, public ::testing::WithParamInterface<GrowthRow> {};

TEST_P(GrowthPacing, CountedGrowthsBringTheLetterWhenTheCountReachesTheDraw) {
    const auto& row = GetParam();
    // Five stories are more than any row delivers, so no row runs out of letters.
    auto collection = Loaded(Characters({CharacterDefinition(0, {"Monstera"}, row.max, 5)}));
    // The growth of a species counts only while the host reports a fully grown plant of it.
    host_->grown.insert(PlantType::Monstera);
    auto controller = Controller(collection, row.draws);
    for (int i = 0; i < row.growths; ++i)
        controller.OnNotifyGrowth(Plant(PlantType::Monstera));
    auto character = collection->GetNpc(0);
    EXPECT_EQ(static_cast<int32_t>(character->GetUnlockedItemList().size()), row.expectedLetters);
    EXPECT_EQ(character->PlantGrowthCountSinceLastUnlock, row.expectedCount);
    // Stops the test here if nothing was drawn, since front() on an empty vector is undefined.
    ASSERT_FALSE(drawRanges_.empty());
    EXPECT_EQ(drawRanges_.front(), row.expectedRange);
    EXPECT_EQ(LetterEvents(), static_cast<size_t>(row.expectedLetters));
    // Whatever came is saved.
    EXPECT_EQ(Stored()[0]["StoryPieceIDs"].size(), static_cast<size_t>(row.expectedLetters));
}

// With the draws {2, 1}, the first growth makes the count 1, the second reaches 2 and brings a
// letter, and the third meets the new draw of 1 and brings another. A draw of 9 is overruled by
// the maximum of 3, so the third growth delivers. With a maximum of -1 the range becomes 1 to 5,
// and the fifth growth delivers.
INSTANTIATE_TEST_SUITE_P(
    Rows, GrowthPacing,
    ::testing::Values(GrowthRow{"FirstCountedGrowthOnlyDraws", 3, {2}, 1, 0, 1, {1, 3}},
                      GrowthRow{"LetterWhenTheCountReachesTheDraw", 3, {2, 1}, 2, 1, 0, {1, 3}},
                      GrowthRow{"TheCountRestartsWithANewDraw", 3, {2, 1}, 3, 2, 0, {1, 3}},
                      GrowthRow{"AtTheMaxAtTheLatest", 3, {9}, 3, 1, 0, {1, 3}},
                      GrowthRow{"ANegativeMaxBehavesAsFive", -1, {}, 5, 1, 0, {1, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Characters_, AGrowthThatDoesNotCountResetsTheCountAndSaves) {
    auto collection = Loaded();
    // A draw of 3 keeps the two growths below the letter, so the count of 2 can be seen before it
    // is reset.
    auto controller = Controller(collection, {3});
    host_->grown.insert(PlantType::Monstera);
    controller.OnNotifyGrowth(Plant(PlantType::Monstera));
    controller.OnNotifyGrowth(Plant(PlantType::Monstera));
    EXPECT_EQ(collection->GetNpc(0)->PlantGrowthCountSinceLastUnlock, 2);
    // A fully grown current plant does not count either.
    controller.OnNotifyGrowth(Plant(PlantType::Monstera, true));
    EXPECT_EQ(collection->GetNpc(0)->PlantGrowthCountSinceLastUnlock, 0);
    // This growth counts again, which gives the second reset something to clear.
    controller.OnNotifyGrowth(Plant(PlantType::Monstera));
    host_->grown.clear();
    controller.OnNotifyGrowth(Plant(PlantType::Monstera));
    EXPECT_EQ(collection->GetNpc(0)->PlantGrowthCountSinceLastUnlock, 0);
    EXPECT_EQ(Stored()[0]["PlantGrowthCountSinceLastUnlock"], 0);
}

TEST_F(Characters_, AGrowthNoUnlockedCharacterMatchesChangesAndSavesNothing) {
    auto collection = Loaded();
    auto controller = Controller(collection);
    host_->grown.insert(PlantType::Pilea);
    controller.OnNotifyGrowth(Plant(PlantType::Pilea)); // character 2 is locked
    // Loading a fresh install writes no file, so its absence here shows that the controller did
    // not save.
    EXPECT_FALSE(folder_.Has(NPCCollection::FileName));
    EXPECT_TRUE(drawRanges_.empty());
}

TEST_F(Characters_, OnlyTheFirstUnlockedOfTwoCharactersSharingASpeciesAdvances) {
    folder_.WriteClassic(
        NPCCollection::FileName,
        R"([{"ID":1,"StoryPieceIDs":[],"StoryResponses":[],"PlantGrowthCountSinceLastUnlock":0,
                              "NextStoryDeliveryGrowthCount":0,"HasUnlockedStoryToView":false,"Letters":[]},
                             {"ID":0,"StoryPieceIDs":[],"StoryResponses":[],"PlantGrowthCountSinceLastUnlock":0,
                              "NextStoryDeliveryGrowthCount":0,"HasUnlockedStoryToView":false,"Letters":[]}])");
    auto collection = Loaded();
    auto controller = Controller(collection, {1});
    host_->grown.insert(PlantType::Monstera);
    controller.OnNotifyGrowth(Plant(PlantType::Monstera));
    controller.OnNotifyGrowth(Plant(PlantType::Monstera));
    EXPECT_EQ(collection->GetNpc(1)->GetUnlockedItemList().size(), 1u);
    EXPECT_EQ(collection->GetNpc(0)->PlantGrowthCountSinceLastUnlock, 0);
    EXPECT_TRUE(collection->GetNpc(0)->GetUnlockedItemList().empty());
}

TEST_F(Characters_, AnUnlockSetsTheNewLetterFlagOnceOpensTheCollectionAndIsRecorded) {
    auto collection = Loaded();
    auto controller = Controller(collection, {1, 1});
    host_->grown.insert(PlantType::Monstera);
    controller.OnNotifyGrowth(Plant(PlantType::Monstera));
    // The first growth only draws, even though the count of 1 already equals the draw of 1; the
    // letter comes with the second growth.
    EXPECT_FALSE(controller.HasNewUnlock());
    controller.OnNotifyGrowth(Plant(PlantType::Monstera));
    // Reading the flag also clears it, so the second call answers false.
    EXPECT_TRUE(controller.HasNewUnlock());
    EXPECT_FALSE(controller.HasNewUnlock());
    EXPECT_EQ(host_->set, std::vector<std::string>{"CollectionUnlocked"});
    ASSERT_EQ(metrics_->events.size(), 1u);
    const auto& params = metrics_->events[0].params;
    // The parameter must be present before it is dereferenced on the next check.
    ASSERT_NE(params.Find("NPCName"), nullptr);
    EXPECT_EQ(std::get<std::string>(*params.Find("NPCName")), "Writer0");
    ASSERT_NE(params.Find("LettersDelivered"), nullptr);
}

TEST_F(Characters_, ACharacterWithoutLettersLeftRecordsTheEventAgainWithoutResetting) {
    // A single story and a maximum of 1: the draws have no script and answer 1, so the letters run
    // out after the second growth.
    auto collection = Loaded(Characters({CharacterDefinition(0, {"Monstera"}, 1, 1)}));
    auto controller = Controller(collection);
    host_->grown.insert(PlantType::Monstera);
    for (int i = 0; i < 4; ++i)
        controller.OnNotifyGrowth(Plant(PlantType::Monstera));
    // Draw, letter 0, then two growths with nothing left: each records again.
    EXPECT_EQ(collection->GetNpc(0)->GetUnlockedItemList().size(), 1u);
    EXPECT_EQ(LetterEvents(), 3u);
    // The third and fourth growths are still counted, since no letter came to reset them.
    EXPECT_EQ(collection->GetNpc(0)->PlantGrowthCountSinceLastUnlock, 2);
}

// --- the waiting letter ---

TEST_F(Characters_, TheWaitingLetterIsAlwaysOneCharactersOwnLastStory) {
    auto collection = Loaded();
    collection->UnlockItemByID(1);
    auto a = collection->GetNpc(0);
    auto b = collection->GetNpc(1);
    a->UnlockNextItem();
    a->UnlockNextItem();
    b->UnlockNextItem();
    // Character 1 has an unlocked story but its indicator is cleared, so only character 0 has a
    // letter waiting.
    b->ResetUnlockedIndicator();
    auto controller = Controller(collection, {2});
    // A growth that matches B (Calathea) without a letter does not hide A's.
    host_->grown.insert(PlantType::Calathea);
    // Calathea matches character 1 alone. With a draw of 2, this first growth brings no letter.
    controller.OnNotifyGrowth(Plant(PlantType::Calathea));
    auto waiting = controller.GetWaitingLetter();
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->character->GetID(), 0);
    EXPECT_EQ(waiting->letter->GetID(), 1);
    // Both writers have a story with id 1, so the id is not enough; comparing the item data proves
    // that the letter is character 0's own.
    EXPECT_EQ(waiting->letter->ItemData(), a->GetCollectionItemByID(1)->ItemData());
}

TEST_F(Characters_, AHandedLetterWaitsUntilItsPanelOpens) {
    auto collection = Loaded();
    collection->GetNpc(0)->UnlockNextItem();
    auto controller = Controller(collection);
    Platform::Engine::Application app(Platform::Engine::ApplicationOptions{folder_.Path(), 1});
    auto& room = app.CreateGameObject("Room");
    auto& bare = app.CreateGameObject("Bare");
    auto& receiver = room.AddComponent<RecordingReceiver>();

    // An object without a receiver is refused, and the letter is still there for the next attempt.
    EXPECT_FALSE(controller.ShowReceiveLetterFlow(bare));
    EXPECT_TRUE(controller.ShowReceiveLetterFlow(room));
    EXPECT_EQ(receiver.handed, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
    // Handed over but not opened (the dialogue was refused, say): it still waits.
    EXPECT_TRUE(controller.HasStoriesToView());
    // Marking the letter as seen ends the waiting and saves, as the stored flag below shows.
    controller.MarkLetterSeen(*collection->GetNpc(0));
    EXPECT_FALSE(controller.HasStoriesToView());
    EXPECT_EQ(Stored()[0]["HasUnlockedStoryToView"], false);
    // The receiver is still on the room, so the refusal comes from having no letter left.
    EXPECT_FALSE(controller.ShowReceiveLetterFlow(room));
}

// --- the shipped characters ---

TEST_F(Characters_, TheShippedCharactersAreReadyToWrite) {
    auto shipped = loader_.ReadDataNow<NPCCollectionSO>("Data/Items/Characters");
    // An assertion that stops the test, because the code below indexes the list without further
    // checks.
    ASSERT_GE(shipped->NPCCollection.size(), 3u);
    std::set<size_t> subjectLengths;
    for (size_t i = 0; i < shipped->NPCCollection.size(); ++i) {
        const auto& character = *shipped->NPCCollection[i];
        SCOPED_TRACE(character.Title);
        // Ids must match positions. Load unlocks id 0 on a fresh install, so the first entry is
        // the character a new player begins with.
        EXPECT_EQ(character.ID, static_cast<int32_t>(i));
        ASSERT_GE(character.NPCStoryPieces.size(), 5u);
        for (size_t s = 0; s < character.NPCStoryPieces.size(); ++s) {
            EXPECT_EQ(character.NPCStoryPieces[s]->ID, static_cast<int32_t>(s));
            subjectLengths.insert(character.NPCStoryPieces[s]->Title.size());
        }
        EXPECT_TRUE(character.LetterPanelTemplateReference().IsSet());
        EXPECT_TRUE(character.ClosedEnvelopeSpriteReference().IsSet());
        EXPECT_TRUE(character.SignatureSpriteReference().IsSet());
        // Each species name must resolve to a known plant type; a misspelt one in the data fails
        // here with the name in the message.
        for (const auto& species : character.CorrespondingPlantType)
            EXPECT_TRUE(PlantTypes::FromName(species)) << species;
    }
    const auto& quilliam = *shipped->NPCCollection[1];
    EXPECT_EQ(quilliam.Title, "Quilliam");
    for (int32_t id = 60; id <= 64; ++id)
        EXPECT_NE(quilliam.GetLetter(id), nullptr) << id;
    // Titles of 24 and of 25 bytes must both occur somewhere among the shipped stories, so
    // rewording a title can fail this check.
    EXPECT_TRUE(subjectLengths.count(24) && subjectLengths.count(25));
    NPCCollection collection(shipped);
    // These are the maximums the NPC answers with, which can differ from the raw field: the pacing
    // row with -1 draws up to 5.
    EXPECT_EQ(collection.GetNpc(0)->GetStoryDeliveryMaxPlantGrowthCount(), 3);
    EXPECT_EQ(collection.GetNpc(1)->GetStoryDeliveryMaxPlantGrowthCount(), 5);
}
