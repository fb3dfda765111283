// The letters' plain parts: the catalogue, the saved state and its migration, the letters manager and
// the one-letter-a-day rule, over a recording letters client whose replies the tests complete.
#include "game/Analytics/IService.h"
#include "game/Backend/AccountManager/IManager.h"
#include "game/DependencyInjection/IApplicationEventProvider.h"
#include "game/Dialogue/RecordingDialogueManager.h"
#include "game/Model/Json/WireJson.h"
#include "game/Navigation/RecordingTransitionTestSupport.h"
#include "game/Network/Error/NetworkErrors.h"
#include "game/Network/Rivivi/IManager.h"
#include "game/Network/Rivivi/RiviviErrors.h"
#include "game/Rivivi/Introduction.h"
#include "game/Rivivi/LetterCategories/Selector.h"
#include "game/Rivivi/LettersTestSupport.h"
#include "game/Rivivi/Manager.h"
#include "game/Rivivi/ReadReceivedLetter.h"
#include "game/Rivivi/ReceiveLetterManager.h"
#include "game/Rivivi/RiviviDataOverview.h"
#include "game/Rivivi/RiviviScene.h"
#include "game/Rivivi/SaveDataV1.h"
#include "game/Rivivi/SendLetter/LetterExample.h"
#include "game/Rivivi/SendLetter/SendLetter.h"
#include "game/SaveSystem/Classic/ILoader.h"
#include "game/Telemetry/RecordingBackend.h"
#include "game/UI/UiSceneTestSupport.h"
#include "platform/Async/Task.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Console.h"
#include "platform/DI/Container.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Files/Files.h"
#include "platform/Media/MediaCatalogue.h"
#include "platform/Media/Skeleton.h"
#include "platform/Render/ParticleSystem.h"
#include "platform/Yarn/DialogueRunner.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <deque>

namespace {

namespace Rivivi = Orvane::Tessary::Rivivi;
using Orvane::Tessary::Model::Rivivi::Shared::ClientPlayerStatus;
using Orvane::Tessary::Model::Rivivi::Shared::Configuration;
using Orvane::Tessary::Model::Rivivi::Shared::Message;
using Orvane::Tessary::Model::Rivivi::Shared::MessageCategory;
using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;
using Rivivi::ManagerStatus;
using Rivivi::RiviviDataOverview;

// ------------------------------------------------------------------ fakes
using Rivivi::Testing::ALettersLetter;
using Rivivi::Testing::LettersAnalytics;
using Rivivi::Testing::LettersAppEvents;
using Rivivi::Testing::LettersCatalogueCopy;
using Rivivi::Testing::LettersCategoryOf;
using Rivivi::Testing::LettersClient;
using Rivivi::Testing::LettersState;

// ------------------------------------------------------------------ the catalogue

TEST(LettersCatalogue, TheShippedCatalogueHasEveryCategoryAndNoRepeatedIds) {
    // The shipped file has to pass the same validators that the next tests feed with bad lists.
    // The exact figures, six categories and at most three chosen, are pinned here, so a change to
    // the shipped data means changing this test with it.
    auto catalogue = RiviviDataOverview::Shipped();
    ASSERT_EQ(catalogue->Categories().size(), 6u);
    EXPECT_EQ(catalogue->MaxCategoriesSelectable(), 3);
    std::string error;
    EXPECT_TRUE(RiviviDataOverview::ValidateSpriteWithIds(catalogue->papers, error)) << error;
    EXPECT_TRUE(RiviviDataOverview::ValidateSpriteWithIds(catalogue->seals, error)) << error;
    EXPECT_TRUE(RiviviDataOverview::ValidateEnvelopes(catalogue->envelopes, error)) << error;
    // Celebration carries the number 6, the highest a catalogue file may use: the table of broken
    // files below has a row that must be refused for using 7. The flag passed to GetTitle picks
    // the side, true for the sender's title and false for the receiver's.
    auto celebration = LettersCategoryOf(*catalogue, MessageCategory::Celebration);
    ASSERT_TRUE(celebration);
    EXPECT_EQ(celebration->ID(), 6);
    EXPECT_EQ(celebration->GetTitle(true).Key(), "CelebrationSenderTitle");
    EXPECT_EQ(celebration->GetTitle(false).Key(), "CelebrationReceiverTitle");
}

TEST(LettersCatalogue, MissingIdsFallBackToTheFirstEntryAndAreLogged) {
    auto catalogue = RiviviDataOverview::Shipped();
    // Recording and quiet are switches on the shared console, not on this test, so both have to be
    // put back at the end. The checks in between are EXPECTs, which carry on after a failure and
    // so still reach the lines that reset them.
    Platform::Core::Console::StartRecording();
    Platform::Core::Console::SetQuiet(true);
    // An id from a saved or received letter may be unknown to this catalogue. Papers, seals and
    // envelopes then give their first entry, so there is still a picture to draw, and the log
    // names the id that was asked for.
    EXPECT_EQ(catalogue->GetPaperWithId(42), catalogue->papers.front().sprite);
    EXPECT_EQ(catalogue->GetSealWithId(-1), catalogue->seals.front().sprite);
    EXPECT_EQ(catalogue->GetEnvelopeDataWithId(9).Back(), catalogue->envelopes.front().spriteData.Back());
    EXPECT_EQ(catalogue->GetCategoryObjectWithId(0), nullptr);
    EXPECT_TRUE(Platform::Core::Console::Contains("Could not find letter sprite with id 42."));
    EXPECT_TRUE(Platform::Core::Console::Contains("Could not find seal sprite with id -1."));
    EXPECT_TRUE(Platform::Core::Console::Contains("Could not find envelope data with id 9."));
    EXPECT_TRUE(Platform::Core::Console::Contains("Could not find letter category with id 0."));
    Platform::Core::Console::SetQuiet(false);
    Platform::Core::Console::StopRecording();
}

TEST(LettersCatalogue, ValidationNamesEachRepeatedIdWithBothIndexesAndLookupsTakeTheFirst) {
    RiviviDataOverview catalogue;
    // Ids 3, 4, 3: the clash is between indexes 2 and 0. The report names the later entry first,
    // and each name is the part of the sprite path after its last slash, so
    // "Sprites/Rivivi/Dotted" is reported as "Dotted".
    catalogue.papers = {
        {"Sprites/Rivivi/Plain", 3}, {"Sprites/Rivivi/Lined", 4}, {"Sprites/Rivivi/Dotted", 3}};
    std::string error = "untouched";
    EXPECT_FALSE(RiviviDataOverview::ValidateSpriteWithIds(catalogue.papers, error));
    EXPECT_EQ(error, "item at index 2:Dotted contains the same id as item at index 0: Plain.\n");
    // A repeated id does not stop lookups: the search ends at the first match, so id 3 gives Plain
    // and Dotted cannot be reached by id.
    EXPECT_EQ(catalogue.GetPaperWithId(3), "Sprites/Rivivi/Plain");
    // An envelope is named in the report by the first of its three sprites. The braces in "A{2}"
    // must come out unchanged, so a sprite name may not end up being read as part of a format
    // string.
    std::vector<RiviviDataOverview::EnvelopeWithId> envelopes = {{1, {"Sprites/A{2}", "o", "c"}},
                                                                 {1, {"Sprites/B", "o", "c"}}};
    // The same string still holds the report about the papers. Comparing the whole text afterwards
    // shows that a validator replaces what it finds there and does not append to it.
    EXPECT_FALSE(RiviviDataOverview::ValidateEnvelopes(envelopes, error));
    EXPECT_EQ(error, "Item at index 1:B contains the same id as item at index 0:A{2}.\n");
    // A list with nothing in it is a failure too, with its own message, although it can hold no
    // repeated id.
    EXPECT_FALSE(RiviviDataOverview::ValidateEnvelopes({}, error));
    EXPECT_EQ(error, "No items have been added.\n");
}

// One row of the table of refused files. Both members are plain pointers, so the text has to
// outlive the table; the rows point into constant strings at namespace scope, which last for the
// whole run.
struct BrokenCatalogue {
    const char* name;
    const char* text;
};

class LettersCatalogueRefuses : public ::testing::TestWithParam<BrokenCatalogue> {};

// The exception type matters. The JSON library's own exceptions derive from std::exception and not
// from std::runtime_error, so the row holding just "{" passes only when FromJsonText turns a parse
// failure into a runtime_error.
TEST_P(LettersCatalogueRefuses, ABrokenFile) {
    EXPECT_THROW(RiviviDataOverview::FromJsonText(GetParam().text), std::runtime_error);
}

// One paper, one seal and one envelope with its three sprites: the part of a file that the
// category and maximum rows share, so that the defect under test is the one thing that differs.
constexpr const char* LettersEntriesJson =
    R"("papers": [{"id": 0, "sprite": "p"}], "seals": [{"id": 0, "sprite": "s"}], )"
    R"("envelopes": [{"id": 0, "back": "b", "open": "o", "closed": "c"}])";
// A complete category with the number 1 and its four texts. Strings at namespace scope are built
// from top to bottom, so this one has to stay above those that are joined from it.
const std::string LettersCategoryJson =
    R"({"messageCategory": 1, "receiverTitle": "a", "senderTitle": "b", "receiverDescription": "c", )"
    R"("senderDescription": "d"})";
const std::string LettersNotJson = "{";
// The category is the complete one from above; the "papers" member is left out and the other two
// lists are empty, so the refusal has to come from the lists.
const std::string LettersNoPapers =
    R"({"categories": [)" + LettersCategoryJson + R"(], "seals": [], "envelopes": []})";
const std::string LettersCategorySeven =
    R"({"categories": [{"messageCategory": 7, "receiverTitle": "a", "senderTitle": "b", "receiverDescription": "c", "senderDescription": "d"}], )" +
    std::string(LettersEntriesJson) + "}";
// With a maximum of 0 no category could ever be chosen, so the value is refused when the file is
// read instead of leading to a screen on which every option is off.
const std::string LettersMaxZero = R"({"maxCategoriesSelectable": 0, "categories": [)" + LettersCategoryJson +
                                   "], " + std::string(LettersEntriesJson) + "}";
// 3000000000 is above 2147483647, the largest 32-bit signed value. Narrowed without a check it
// would wrap to -1294967296 and pass for an ordinary id, so the range has to be tested before the
// conversion.
const std::string LettersHugeId =
    R"({"categories": [)" + LettersCategoryJson +
    R"(], "papers": [{"id": 3000000000, "sprite": "p"}], "seals": [{"id": 0, "sprite": "s"}], "envelopes": [{"id": 0, "back": "b", "open": "o", "closed": "c"}]})";
// Well-formed JSON, so parsing alone would not refuse it: five arrays lie inside one another under
// the object, where a list of category objects belongs.
const std::string LettersTooDeep = R"({"categories": [[[[[1]]]]]})";

// The last argument builds each test's name from its row, so a failure shows which file was
// accepted. The names have to be unique within the table and made of characters that a test name
// may hold.
INSTANTIATE_TEST_SUITE_P(Table, LettersCatalogueRefuses,
                         ::testing::Values(BrokenCatalogue{"LettersNotJson", LettersNotJson.c_str()},
                                           BrokenCatalogue{"EmptyArrays", LettersNoPapers.c_str()},
                                           BrokenCatalogue{"CategoryOutOfRange",
                                                           LettersCategorySeven.c_str()},
                                           BrokenCatalogue{"MaximumZero", LettersMaxZero.c_str()},
                                           BrokenCatalogue{"IdBeyond32Bits", LettersHugeId.c_str()},
                                           BrokenCatalogue{"NestedTooDeep", LettersTooDeep.c_str()}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ the saved state

TEST(LettersSaveData, WritesAndReadsBackItsFourMembers) {
    Rivivi::SaveDataV1 saved;
    saved.SetLastReceivedLetterAt(DateTime(2026, 12, 24, 23, 59, 0, 0, DateTimeKind::Local));
    saved.SetCategoriesToReceive({1, 5});
    saved.SetCachedLetter(ALettersLetter());
    saved.SetIntroductionPlayed(true);
    Rivivi::SaveDataV1 read;
    // Going through dump and parse checks the text that would be stored, not just the JSON object
    // in memory, so a member that loses something when written out would show here.
    read.FillFromJson(nlohmann::json::parse(saved.ToJson().dump()));
    EXPECT_EQ(read.LastReceivedLetterAt(), saved.LastReceivedLetterAt());
    EXPECT_EQ(read.CategoriesToReceive(), (std::vector<int32_t>{1, 5}));
    ASSERT_TRUE(read.CachedLetter());
    EXPECT_EQ(*read.CachedLetter(), ALettersLetter());
    EXPECT_TRUE(read.IntroductionPlayed());
    Rivivi::SaveDataV1 copy;
    saved.CloneTo(copy);
    EXPECT_EQ(copy.CategoriesToReceive(), saved.CategoriesToReceive());
}

struct DamagedLetterState {
    const char* name;
    const char* json;
};

class LettersSaveDataRefuses : public ::testing::TestWithParam<DamagedLetterState> {};

TEST_P(LettersSaveDataRefuses, ADamagedMemberAndKeepsWhatItHad) {
    // The record starts with {2} so that a partial read can be seen. In the row DateNotText the
    // list [1] is valid and the date is not: if members were assigned as they were read, the list
    // could already be {1} when the exception leaves. Everything has to be read before anything is
    // assigned.
    Rivivi::SaveDataV1 saved;
    saved.SetCategoriesToReceive({2});
    EXPECT_THROW(saved.FillFromJson(nlohmann::json::parse(GetParam().json)), std::runtime_error);
    EXPECT_EQ(saved.CategoriesToReceive(), (std::vector<int32_t>{2})) << "nothing half-read";
}

// The rows cover the wrong kind of value as well as the wrong range. 4294967296 is 2 to the power
// of 32 and would become category 0 if cut to 32 bits, and the number 1 is not accepted as true
// for the introduction flag.
INSTANTIATE_TEST_SUITE_P(
    Table, LettersSaveDataRefuses,
    ::testing::Values(DamagedLetterState{"NotAnObject", "[]"},
                      DamagedLetterState{"DateNotText",
                                         R"({"categoriesToReceive": [1], "lastReceivedLetterAt": 5})"},
                      DamagedLetterState{"DateNotADate", R"({"lastReceivedLetterAt": "yesterday"})"},
                      DamagedLetterState{"CategoryBeyond32Bits", R"({"categoriesToReceive": [4294967296]})"},
                      DamagedLetterState{"LetterNotALetter", R"({"cachedLetter": {"paper_id": "one"}})"},
                      DamagedLetterState{"FlagNotABool", R"({"introductionPlayed": 1})"}),
    [](const auto& info) { return std::string(info.param.name); });

// The classic file through a loader that fills the record from JSON text.
class ClassicLettersFile final : public Orvane::Tessary::SaveSystem::Classic::ILoader {
public:
    explicit ClassicLettersFile(std::string json) : json_(std::move(json)) {}
    void Load(Orvane::Tessary::SaveSystem::Storage::ILocalData& data) override {
        // The cast is to a reference, so a record of any other type throws std::bad_cast instead
        // of being skipped. The text is parsed here and not in the constructor, so text that is
        // not JSON would fail during the load.
        dynamic_cast<Rivivi::SaveDataV1::ClassicData&>(data).FillFromJson(nlohmann::json::parse(json_));
    }
    bool CheckClassicFilesForCorruption() override { return false; }

private:
    std::string json_;
};

struct ClassicLetterCase {
    const char* name;
    // A std::string and not a pointer as in the tables above, because two rows build their text at
    // run time with dump(), and a pointer into that temporary would dangle.
    std::string letterData;
    bool letterKept;
};

class LettersMigration : public ::testing::TestWithParam<ClassicLetterCase> {};

TEST_P(LettersMigration, KeepsTheOtherValuesWhateverTheLetterText) {
    // The classic record keeps the letter as text inside a JSON string, so it is parsed a second
    // time on its own. That second parse may fail while the record around it is sound, and then
    // the date, the categories and the introduction flag must still come across.
    nlohmann::json classic = {{"receivedLetterDateTime", "2026-12-20T08:30:00"},
                              {"requestedCategories", {3, 4}},
                              {"letterData", GetParam().letterData},
                              {"hadIntroduction", true}};
    Rivivi::SaveDataV1 saved(std::make_shared<ClassicLettersFile>(classic.dump()));
    saved.MigrateFromClassicData();
    EXPECT_EQ(saved.LastReceivedLetterAt(), DateTime(2026, 12, 20, 8, 30, 0));
    EXPECT_EQ(saved.CategoriesToReceive(), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(saved.CachedLetter().has_value(), GetParam().letterKept);
    EXPECT_TRUE(saved.IntroductionPlayed());
}

// One row of five keeps its letter. The others are an empty text, JSON that breaks off, an array
// in place of a letter, and a proper letter whose text is three spaces, which is dropped because
// there would be nothing to read.
INSTANTIATE_TEST_SUITE_P(
    Table, LettersMigration,
    ::testing::Values(
        ClassicLetterCase{"ALettersLetter", Orvane::Tessary::Model::Json::Write(ALettersLetter()).dump(),
                          true},
        ClassicLetterCase{"NoLetter", "", false}, ClassicLetterCase{"LettersNotJson", "{\"id\":", false},
        ClassicLetterCase{"JsonButNotALetter", "[1, 2]", false},
        ClassicLetterCase{
            "ALetterOfOnlySpaces",
            Orvane::Tessary::Model::Json::Write(ALettersLetter(MessageCategory::Comfort, "   ")).dump(),
            false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LettersMigration, AMissingCategoryListBecomesAnEmptyOne) {
    Rivivi::SaveDataV1 saved(std::make_shared<ClassicLettersFile>(R"({"requestedCategories": null})"));
    // A category is set first because a new record's list might be empty anyway. Finding it empty
    // afterwards shows that a null list in the classic file replaces the old value and neither
    // keeps it nor throws.
    saved.SetCategoriesToReceive({6});
    saved.MigrateFromClassicData();
    EXPECT_TRUE(saved.CategoriesToReceive().empty());
}

// ------------------------------------------------------------------ the manager and the daily rule

class Letters : public ::testing::Test {
protected:
    // Time stands at this moment until a test sets it again, so checks about the day do not depend
    // on when they run.
    void SetUp() override {
        clock->Set(DateTime(2026, 12, 27, 10, 0, 0, 0, DateTimeKind::Local));
        Platform::Core::Console::SetQuiet(true);
    }
    void TearDown() override {
        client->Drop();
        // Quiet is a setting of the shared console and would outlast this test, so it is switched
        // back here, where a failed ASSERT in the test body cannot skip it.
        Platform::Core::Console::SetQuiet(false);
    }
    // Builds the objects under test around the fakes. A test that needs a saved choice, a waiting
    // letter or a last opening puts it into `state` before calling this, since the saved numbers
    // have already become the selection once the manager is made.
    void Make(int max = 3) {
        catalogue = LettersCatalogueCopy(max);
        manager =
            std::make_shared<Rivivi::Manager>(client, events, telemetry, catalogue, analytics, state, clock);
        // The receiver takes the manager, so it comes second. Both are given the same state,
        // client and clock, which is how a change made through one is seen by the other.
        receiver = std::make_shared<Rivivi::ReceiveLetterManager>(state, manager, client, telemetry,
                                                                  analytics, clock);
        // Stores the status the manager reports at the time of each event. The listener is added
        // after construction, so `statuses` holds the changes and not the status the manager began
        // with.
        manager->OnStatusChanged().Add([this] { statuses.push_back(manager->Status()); }).Detach();
    }
    // Wakes the manager and answers its status.
    void Ready(bool enabled = true) {
        // The order matters: waking queues the status request that the next line answers. With
        // `enabled` false the reply closes the letters instead of making the manager ready.
        manager->WakeUp();
        client->AnswerStatus(enabled);
    }
    std::shared_ptr<const Rivivi::LetterCategoryObject> Category(MessageCategory m) {
        return LettersCategoryOf(*catalogue, m);
    }

    std::shared_ptr<LettersClient> client = std::make_shared<LettersClient>();
    std::shared_ptr<LettersAppEvents> events = std::make_shared<LettersAppEvents>();
    std::shared_ptr<Orvane::Tessary::Telemetry::RecordingBackend> telemetry =
        std::make_shared<Orvane::Tessary::Telemetry::RecordingBackend>();
    std::shared_ptr<LettersAnalytics> analytics = std::make_shared<LettersAnalytics>();
    std::shared_ptr<LettersState> state = std::make_shared<LettersState>();
    std::shared_ptr<Platform::Core::ManualClock> clock = std::make_shared<Platform::Core::ManualClock>();
    std::shared_ptr<RiviviDataOverview> catalogue;
    std::shared_ptr<Rivivi::Manager> manager;
    std::shared_ptr<Rivivi::ReceiveLetterManager> receiver;
    std::vector<ManagerStatus> statuses;
};

TEST_F(Letters, EveryRefreshPassesThroughLoadingAndAWakeUpWakesOnce) {
    Make();
    manager->WakeUp();
    manager->WakeUp();
    EXPECT_EQ(client->statuses.size(), 1u) << "the second wake-up and a refresh while loading do nothing";
    client->AnswerStatus(true);
    EXPECT_EQ(statuses, (std::vector<ManagerStatus>{ManagerStatus::Loading, ManagerStatus::Ready}));
    events->pause.Invoke(true);
    // The count of 0 also shows that answering takes a request off the client's queue. Any size
    // checked later in these tests is therefore the number of requests still open.
    EXPECT_EQ(client->statuses.size(), 0u) << "going into pause asks nothing";
    events->pause.Invoke(false);
    ASSERT_EQ(client->statuses.size(), 1u) << "coming back refreshes";
    client->AnswerStatus(false);
    EXPECT_EQ(statuses.back(), ManagerStatus::RiviviClosed);
    // The four are Loading, Ready, Loading and RiviviClosed: each refresh adds Loading and then
    // its outcome, and the ignored wake-up and the pause added nothing.
    EXPECT_EQ(statuses.size(), 4u);
}

TEST_F(Letters, AReplyWithoutConfigurationFailsNamingIt) {
    Make();
    manager->WakeUp();
    // The reply is present but carries no configuration, which AnswerStatus has no way to express,
    // so the request is completed and removed by hand. The manager reacts before SetResult
    // returns: its status is checked without running a frame.
    client->statuses.front().SetResult(std::optional<ClientPlayerStatus>(ClientPlayerStatus{}));
    client->statuses.pop_front();
    EXPECT_EQ(manager->Status(), ManagerStatus::LoadingFailed);
    // Rethrowing an empty exception_ptr is undefined, so the test has to stop here if no error was
    // kept.
    ASSERT_TRUE(manager->LastLoadingError());
    try {
        // Just the expected type is caught. Any other exception leaves the test body and fails it,
        // so the type is checked along with the text.
        std::rethrow_exception(manager->LastLoadingError());
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("RiviviConfiguration"), std::string::npos) << e.what();
    }
    ASSERT_FALSE(telemetry->breadCrumbs.empty());
    // The breadcrumb carries the bare type name of the exception, without its namespace and
    // without its message. The error itself goes to telemetry separately, once.
    EXPECT_EQ(telemetry->breadCrumbs.back().message,
              "Failed to get rivivi status with error: invalid_argument");
    EXPECT_EQ(telemetry->exceptions.size(), 1u);
}

TEST_F(Letters, TheChoiceStopsAtTheMaximumAndSavesSortedOnlyWhenItChanged) {
    Make();
    int changes = 0;
    manager->OnSelectedCategoryChanged().Add([&](const auto&, bool) { ++changes; }).Detach();
    // With a maximum of 3 the calls run as follows: Validation, Comfort and Distraction are taken,
    // the second Comfort is a repeat, and Celebration comes when no place is left. That makes
    // three changes out of five calls.
    manager->SelectCategory(Category(MessageCategory::Validation));
    manager->SelectCategory(Category(MessageCategory::Comfort));
    manager->SelectCategory(Category(MessageCategory::Comfort));
    manager->SelectCategory(Category(MessageCategory::Distraction));
    manager->SelectCategory(Category(MessageCategory::Celebration));
    EXPECT_EQ(changes, 3) << "a repeat and a fourth do nothing";
    EXPECT_TRUE(manager->IsMaxCategoriesSelected());
    manager->UnselectCategory(Category(MessageCategory::Distraction));
    EXPECT_FALSE(manager->IsMaxCategoriesSelected());
    manager->SaveCategories();
    // Validation (5) was chosen before Comfort (1), yet {1, 5} is stored. A fixed order lets two
    // equal choices compare equal however they were tapped together.
    EXPECT_EQ(state->categories, (std::vector<int32_t>{1, 5}));
    const int writes = state->writes;
    manager->SaveCategories();
    EXPECT_EQ(state->writes, writes) << "an unchanged choice is not written";
    EXPECT_EQ(analytics->Count("RiviviReceiverCategoriesChanged"), 1u);
    // Nothing calls SaveCategories after this, so clearing has to store the empty list itself,
    // unlike choosing and unchoosing, which wait for a save.
    manager->ClearSelectedCategories();
    EXPECT_TRUE(state->categories.empty());
}

TEST_F(Letters, ASavedNumberNoCategoryCarriesIsNotSelected) {
    // 99 stands for a number that was saved earlier but that the present catalogue does not have.
    // It is passed over and the number beside it still counts, so one unknown entry does not cost
    // the player the whole choice.
    state->categories = {1, 99};
    Make();
    ASSERT_EQ(manager->SelectedCategories().size(), 1u);
    EXPECT_EQ(manager->SelectedCategories().front()->ID(), 1);
}

struct ReceivingCase {
    const char* name;
    std::vector<int32_t> categories;
    bool letterWaiting;
    // MinValue here means that no letter has been opened yet, so the daily rule has nothing to
    // hold against the player.
    DateTime lastOpened;
    DateTime now;
    bool enabled;
    bool asks;
};

// The rows count from one minute before midnight. Adding 59 seconds gives 23:59:59 on the same day
// and no request; adding 2 minutes gives 00:01 on the 27th and a request. The rule compares
// calendar days, not 24 hours that have passed.
const DateTime LettersOpened2359 = DateTime(2026, 12, 26, 23, 59, 0, 0, DateTimeKind::Local);

// Letters is already a gtest Test, so the parameter comes from WithParamInterface. TestWithParam
// would bring in a second Test base and make the class ambiguous.
class LettersReceiving : public Letters, public ::testing::WithParamInterface<ReceivingCase> {};

TEST_P(LettersReceiving, AsksOnlyWhenThePlayerMayReceive) {
    const auto& row = GetParam();
    // Everything the row describes is in place before Make and Ready, because the request is sent
    // as a reaction to the manager becoming ready. Values set after that would come too late.
    state->categories = row.categories;
    if (row.letterWaiting)
        state->letter = ALettersLetter();
    state->last = row.lastOpened;
    clock->Set(row.now);
    Make();
    Ready(row.enabled);
    EXPECT_EQ(client->asked.size(), row.asks ? 1u : 0u);
}

// Each row that expects no request breaks a single condition and meets the rest: no category, a
// letter already waiting, a letter opened the same day, or letters closed. If one of these checks
// is lost, just its own row fails.
INSTANTIATE_TEST_SUITE_P(
    Table, LettersReceiving,
    ::testing::Values(
        ReceivingCase{
            "NoCategories", {}, false, DateTime::MinValue(), LettersOpened2359.AddHours(1), true, false},
        ReceivingCase{"ALetterWaitsSinceYesterday",
                      {1},
                      true,
                      DateTime::MinValue(),
                      LettersOpened2359.AddHours(1),
                      true,
                      false},
        ReceivingCase{"OpenedAt2359RefreshAt235959",
                      {1},
                      false,
                      LettersOpened2359,
                      LettersOpened2359.AddSeconds(59),
                      true,
                      false},
        ReceivingCase{"OpenedAt2359RefreshAt0001",
                      {1},
                      false,
                      LettersOpened2359,
                      LettersOpened2359.AddMinutes(2),
                      true,
                      true},
        ReceivingCase{
            "LettersClosed", {1}, false, DateTime::MinValue(), LettersOpened2359.AddHours(1), false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Letters, ArrivingLettersAreStoredOnceAndOthersAreDropped) {
    // The saved order 5, 1 is kept in the request, Validation first and Comfort second. Sorting
    // takes place when a choice is saved, not when a letter is asked for.
    state->categories = {5, 1};
    Make();
    int changed = 0;
    receiver->ChangedLetterState().Add([&] { ++changed; }).Detach();
    Ready();
    ASSERT_EQ(client->asked.size(), 1u);
    EXPECT_EQ(client->asked[0],
              (std::vector<MessageCategory>{MessageCategory::Validation, MessageCategory::Comfort}));

    // The refresh makes the manager ready again, and that is what normally starts a request. The
    // first request is still open, so a second one would let two letters arrive for one mailbox.
    events->pause.Invoke(false); // a refresh while the request waits
    client->AnswerStatus(true);
    EXPECT_EQ(client->asked.size(), 1u) << "one request at a time";

    client->AnswerLetter(std::nullopt);
    EXPECT_FALSE(state->letter);
    EXPECT_EQ(changed, 0) << "a reply without a letter changes nothing";
    EXPECT_EQ(analytics->Count("RiviviLetterReceived"), 0u);

    // Asks again without going through another status refresh, which lets each kind of reply be
    // tried in turn on the same receiver.
    receiver->ForceGetMessage();
    client->AnswerLetter(ALettersLetter(MessageCategory::Comfort, " \n "));
    EXPECT_FALSE(state->letter) << "nothing a player could read is never stored";

    receiver->ForceGetMessage();
    client->AnswerLetter(ALettersLetter());
    ASSERT_TRUE(state->letter);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(analytics->Count("RiviviLetterReceived"), 1u);

    // A reply can reach the receiver when the mailbox is already full, so the check has to be made
    // on arrival as well as before asking. The first letter has not been read yet and would be
    // lost if it were overwritten.
    receiver->ForceGetMessage();
    client->AnswerLetter(ALettersLetter(MessageCategory::Validation, "Another one."));
    EXPECT_EQ(state->letter->Text, ALettersLetter().Text) << "a waiting letter is never replaced";
}

TEST_F(Letters, FailedRequestsStayQuietAndLeaveTheMailboxEmpty) {
    state->categories = {1};
    Make();
    Ready();
    // Completed by hand because the reply is a failure. The mailbox stays as it was and nothing is
    // thrown back into the test; what remains is the report in telemetry.
    client->letters.front().SetException(
        std::make_exception_ptr(Orvane::Tessary::Network::Error::ServerError("down")));
    client->letters.pop_front();
    EXPECT_EQ(telemetry->exceptions.size(), 1u);
    receiver->ForceGetMessage();
    client->letters.front().SetException(std::make_exception_ptr(std::runtime_error("odd")));
    client->letters.pop_front();
    ASSERT_FALSE(telemetry->breadCrumbs.empty());
    // As with the status, the breadcrumb names the type and leaves out the exception's own text,
    // "odd".
    EXPECT_EQ(telemetry->breadCrumbs.back().message,
              "Rivivi tried to receive a message with the following error: runtime_error.");
    EXPECT_FALSE(state->letter);
    // The mark has to be cleared on failure as well as on success. As one request runs at a time,
    // a mark left behind would hold back the letters that come after it.
    EXPECT_FALSE(receiver->RequestInFlight());
}

// ------------------------------------------------------------------ the screens

class LettersScreens : public Orvane::Tessary::UI::Testing::UiSceneTest {
protected:
    // Adds the fakes to the bindings of the project context, which is there before a scene is. The
    // scene's components then receive the very objects that the test holds.
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        struct Bindings final : Platform::DI::Installer {
            LettersScreens* test;
            explicit Bindings(LettersScreens* t) : test(t) {}
            // The catalogue, the manager and the receiver are made here and not in SetUp, so these
            // three members are null until the project context has been built. A test that needs
            // one before it loads the scene has to build the context first, as Ready does further
            // down.
            void InstallBindings(Platform::DI::Container& c) override {
                // With a maximum of 2 in place of the shipped 3, two taps are enough to fill the
                // choice.
                test->catalogue = LettersCatalogueCopy(2);
                test->manager = std::make_shared<Rivivi::Manager>(test->client, test->events,
                                                                  test->telemetry_, test->catalogue,
                                                                  test->analytics, test->state, test->clock);
                test->receiver = std::make_shared<Rivivi::ReceiveLetterManager>(
                    test->state, test->manager, test->client, test->telemetry_, test->analytics, test->clock);
                c.Bind<RiviviDataOverview>().FromInstance(test->catalogue);
                c.Bind<Rivivi::ISaveData>().FromInstance(test->state);
                c.Bind<Rivivi::Manager>().FromInstance(test->manager);
                c.Bind<Rivivi::ReceiveLetterManager>().FromInstance(test->receiver);
                c.Bind<Orvane::Tessary::Analytics::IService>().FromInstance(test->analytics);
                c.Bind<Platform::Core::IClock>().FromInstance(test->clock);
                c.Bind<Orvane::Tessary::Navigation::ISceneTransition>().FromInstance(test->transition);
                c.Bind<Orvane::Tessary::Network::Rivivi::IManager>().FromInstance(test->client);
                c.Bind<Orvane::Tessary::Dialogue::IDialogueManager>().FromInstance(test->dialogue);
                c.Bind<Platform::Yarn::DialogueRunner>().FromInstance(test->runner);
            }
        };
        context.PlainInstallers.push_back(std::make_shared<Bindings>(this));
    }
    void TearDown() override {
        UiSceneTest::TearDown();
        // The hook set in SetUp is static and holds on to this test's dialogs. Left in place, it
        // would bind them into the scenes of whichever test runs next.
        Platform::Engine::SceneContext::ClearStaticHooks();
        client->Drop();
    }
    void SetUp() override {
        // The base class comes first because the lines below use `app_`. The scene has to be
        // registered before a test can load it by name.
        UiSceneTest::SetUp();
        clock->Set(DateTime(2026, 12, 27, 18, 30, 0, 0, DateTimeKind::Local));
        Rivivi::RegisterRiviviScene(*app_);
        // The scene's dialogs are this test's: bound in the scene, over the project's.
        Platform::Engine::SceneContext::ExtraBindingsInstallMethod =
            [dialogs = dialogs](Platform::DI::Container& c) {
                c.Bind<Orvane::Tessary::UI::ModalClassic::IManager>().FromInstance(dialogs);
            };
    }
    // Loads the scene and taps the mailbox. Which screen follows depends on the state at that
    // moment: a waiting letter leads to the letter screen, an empty mailbox to the category
    // screen. A test therefore sets `state->letter` before calling this.
    void Open() {
        Load(Rivivi::SceneName);
        Frame();
        Find("Mailbox")->GetComponent<Platform::Engine::UI::Button>()->Press();
        Frame();
        Frame();
    }
    // Looks through the active scene and gives the first object of that name, or null. Whether the
    // object is active plays no part, so a result does not mean that the player can see it.
    Platform::Engine::GameObject* Find(const std::string& name) {
        for (auto* root : app_->Scenes().ActiveScene()->RootObjects())
            if (auto* found = Search(root->GetTransform(), name))
                return found;
        return nullptr;
    }
    // Goes depth first and checks an object before its children, and one child's whole branch
    // before the next child. Where a name is used twice, the one higher up or earlier in the
    // hierarchy is found.
    static Platform::Engine::GameObject* Search(Platform::Engine::Transform& t, const std::string& name) {
        if (t.GetGameObject().Name() == name)
            return &t.GetGameObject();
        for (auto* child : t.Children())
            if (auto* found = Search(*child, name))
                return found;
        return nullptr;
    }
    bool Disabled(const std::string& option) {
        return Find(option)->GetComponent<Rivivi::LetterCategories::OptionController>()->IsDisabled();
    }
    float Alpha(const std::string& option) {
        return Find(option)->GetComponent<Platform::Engine::UI::CanvasGroup>()->alpha;
    }

    std::shared_ptr<LettersClient> client = std::make_shared<LettersClient>();
    std::shared_ptr<LettersAppEvents> events = std::make_shared<LettersAppEvents>();
    std::shared_ptr<LettersAnalytics> analytics = std::make_shared<LettersAnalytics>();
    std::shared_ptr<LettersState> state = std::make_shared<LettersState>();
    std::shared_ptr<Platform::Core::ManualClock> clock = std::make_shared<Platform::Core::ManualClock>();
    std::shared_ptr<Orvane::Tessary::Navigation::Testing::RecordingTransition> transition =
        std::make_shared<Orvane::Tessary::Navigation::Testing::RecordingTransition>();
    std::shared_ptr<Rivivi::Testing::LettersDialogs> dialogs =
        std::make_shared<Rivivi::Testing::LettersDialogs>();
    std::shared_ptr<Orvane::Tessary::Dialogue::Testing::RecordingDialogueManager> dialogue =
        std::make_shared<Orvane::Tessary::Dialogue::Testing::RecordingDialogueManager>();
    std::shared_ptr<Platform::Yarn::DialogueRunner> runner =
        std::make_shared<Platform::Yarn::DialogueRunner>();
    std::shared_ptr<RiviviDataOverview> catalogue;
    std::shared_ptr<Rivivi::Manager> manager;
    std::shared_ptr<Rivivi::ReceiveLetterManager> receiver;
};

TEST_F(LettersScreens, AFullChoiceGreysOutTheOthersAndFreeingAPlaceEnablesThem) {
    Open();
    ASSERT_TRUE(Find("LetterCategoryOption1")) << "the mailbox opened the category screen";
    EXPECT_EQ(analytics->Count("RiviviEntered"), 1u);
    auto* save = Find("SaveButton")->GetComponent<Platform::Engine::UI::Button>();
    EXPECT_FALSE(save->Interactable()) << "nothing chosen yet";
    Find("LetterCategoryOption1")->GetComponent<Platform::Engine::UI::Button>()->Press();
    Find("LetterCategoryOption5")->GetComponent<Platform::Engine::UI::Button>()->Press();
    Frame();
    EXPECT_TRUE(save->Interactable());
    // Options 1 and 5 fill the two places, so options that were not chosen switch off and drop to
    // half opacity. The two chosen ones have to stay on, otherwise a full choice could not be
    // changed.
    for (const char* other : {"LetterCategoryOption2", "LetterCategoryOption6"}) {
        EXPECT_TRUE(Disabled(other)) << other;
        EXPECT_FLOAT_EQ(Alpha(other), 0.5f) << other;
    }
    EXPECT_FALSE(Disabled("LetterCategoryOption5")) << "a chosen one can always be taken back";
    Find("LetterCategoryOption3")->GetComponent<Platform::Engine::UI::Button>()->Press();
    EXPECT_EQ(manager->SelectedCategories().size(), 2u) << "a greyed-out option takes no tap";
    // A second tap on a chosen option takes it back. One of the two places is then free, and after
    // a frame the greyed options return to full opacity.
    Find("LetterCategoryOption5")->GetComponent<Platform::Engine::UI::Button>()->Press();
    Frame();
    EXPECT_FALSE(Disabled("LetterCategoryOption2"));
    EXPECT_FLOAT_EQ(Alpha("LetterCategoryOption2"), 1.0f);
    EXPECT_TRUE(state->categories.empty()) << "choosing alone saves nothing";
    save->Press();
    EXPECT_EQ(state->categories, (std::vector<int32_t>{1}));
}

TEST_F(LettersScreens, OpeningALetterRecordsItEmptiesTheMailboxAndStampsTheDayBeforeAnyTap) {
    Message letter = ALettersLetter();
    letter.EnvelopeId = 77; // not in the catalogue
    state->letter = letter;
    Open();
    ASSERT_TRUE(Find("EnvelopeBack")) << "a waiting letter opens the letter screen";
    EXPECT_EQ(analytics->Count("RiviviLetterRead"), 1u);
    EXPECT_FALSE(state->letter);
    // All of this is in place while the envelope is still closed. Leaving now does not bring the
    // letter back, and with the last opening stamped 18:30 today the daily rule gives no other one
    // before midnight.
    EXPECT_EQ(state->last, clock->Now());
    EXPECT_EQ(Find("EnvelopeBack")->GetComponent<Platform::Engine::UI::Image>()->spriteKey,
              catalogue->envelopes.front().spriteData.Back())
        << "an unknown envelope shows the first";
    auto* screen = Find("EnvelopeBack")->GetComponentInParent<Rivivi::ReadReceivedLetterManager>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->ActiveState(), Rivivi::ReadReceivedLetterManager::State::BackEnvelope);

    // The screen moves through a fixed chain: back, turning, front, opening, open. Each tap starts
    // a transition and running time ends it. The state is checked right after the tap and again
    // after the time has run, so a step that is skipped or never ends would show.
    Find("EnvelopeBack")->GetComponent<Platform::Engine::UI::Button>()->Press();
    EXPECT_EQ(screen->ActiveState(), Rivivi::ReadReceivedLetterManager::State::BackToFrontTransition);
    Advance(1.2);
    EXPECT_EQ(screen->ActiveState(), Rivivi::ReadReceivedLetterManager::State::FrontEnvelope);
    auto* open = Find("EnvelopeFront")->GetComponent<Platform::Engine::UI::Button>();
    EXPECT_TRUE(open->Interactable());
    open->Press();
    // The button goes off with its own tap, so a second tap during the opening cannot start the
    // transition again.
    EXPECT_FALSE(open->Interactable());
    EXPECT_EQ(screen->ActiveState(), Rivivi::ReadReceivedLetterManager::State::FrontToOpenTransition);
    Advance(2.0);
    EXPECT_EQ(screen->ActiveState(), Rivivi::ReadReceivedLetterManager::State::OpenLetter);
    auto* text = Find("LetterText")->GetComponent<Platform::Engine::UI::Text>();
    EXPECT_EQ(text->GetText(), letter.Text);
    EXPECT_FALSE(text->RichText()) << "another player's words are never markup";
    // Still one after the letter lies open: the reading is recorded once, when the letter screen
    // opens, and not again at the end of the animation.
    EXPECT_EQ(analytics->Count("RiviviLetterRead"), 1u);
}

} // namespace

// ------------------------------------------------------------------ writing a letter

namespace {

namespace SendLetter = Rivivi::SendLetter;
using SendState = SendLetter::SceneModel::State;

class LettersWriting : public LettersScreens {
protected:
    // Looked up afresh at each call, because loading the scene again replaces its objects and a
    // stored reference would then point at a component that is gone. It needs a loaded scene:
    // there is no null check.
    SendLetter::SceneModel& Model() { return *Find("SceneContext")->GetComponent<SendLetter::SceneModel>(); }
    SendLetter::SceneViewModel& View() {
        return *Find("SceneContext")->GetComponent<SendLetter::SceneViewModel>();
    }
    // Unlike Open, this does not tap the mailbox, since the writing desk lies in the scene itself.
    // It does not wake the manager either; without Ready before it, a test begins with no status
    // known.
    void Enter() {
        Load(Rivivi::SceneName);
        Frame();
    }
    // The letters open, before the scene.
    void Ready() {
        // The manager is made while the project context is built, so without this line the next
        // one would go through a null pointer.
        app_->EnsureProjectContext();
        manager->WakeUp();
        client->AnswerStatus(true);
    }
    void Tap(const std::string& name) {
        auto* found = Find(name);
        // An ASSERT in a helper leaves the helper and not the test. The test goes on after a
        // missing button, with the failure already recorded and no press made.
        ASSERT_TRUE(found) << name;
        found->GetComponent<Platform::Engine::UI::Button>()->Press();
        Frame();
    }
    bool Shown(const std::string& name) {
        auto* found = Find(name);
        // An object also counts as hidden when one above it is inactive, and a missing object
        // counts as not shown. Containers can therefore be checked without knowing whether they
        // are removed or just switched off.
        return found && found->ActiveInHierarchy();
    }
    void Type(const std::string& text) {
        // Replaces the whole text of the field and does not add to it, so a test can go from a
        // blank text to a real one with two calls.
        Find("LetterTextInput")->GetComponent<Platform::Engine::UI::InputField>()->SetText(text);
        Frame();
    }
    // Ready, then a letter in Encouragement written, decorated and stamped.
    void WriteAndStamp(const std::string& text = "You are braver than you know.") {
        // Ends in SendLetterWaitingToSend, with the second of running time taking the stamp
        // animation past its press. It relies on the first paper and seal being chosen at the
        // start, so nothing has to be tapped while decorating.
        Ready();
        Enter();
        Tap("WriteLetterButton");
        Tap("LetterCategoryOption4");
        Type(text);
        Tap("DecorateButton");
        Tap("StampButton");
        Advance(1.0);
    }
};

TEST_F(LettersWriting, ALetterIsWrittenDecoratedStampedAndPostedOnce) {
    Ready();
    Enter();
    EXPECT_FALSE(Shown("SendLetterContainer"));
    Tap("WriteLetterButton");
    EXPECT_EQ(Model().CurrentState(), SendState::SendLetterChooseCategory);
    EXPECT_TRUE(Shown("ChooseCategoryContainer"));
    // Starting a letter fills in the first paper and the first seal at once, so the letter is
    // complete even if the player goes through decorating without a tap.
    EXPECT_EQ(Model().Message().PaperId, catalogue->papers.front().id);
    EXPECT_EQ(Model().Message().SealId, catalogue->seals.front().id);
    Tap("LetterCategoryOption4");
    EXPECT_EQ(Model().Message().Category, MessageCategory::Encouragement);
    ASSERT_TRUE(Shown("LetterTextInput"));
    auto* decorate = Find("DecorateButton")->GetComponent<Platform::Engine::UI::Button>();
    Type("   ");
    EXPECT_FALSE(decorate->Interactable()) << "a blank letter cannot go on";
    Type("You are braver than you know.");
    EXPECT_TRUE(decorate->Interactable());
    Tap("DecorateButton");
    EXPECT_EQ(Model().CurrentState(), SendState::SendLetterDecorate);
    EXPECT_TRUE(Shown("DecorationTabs"));
    EXPECT_FALSE(Shown("LetterTextInput"));
    EXPECT_EQ(Find("LetterTextStatic")->GetComponent<Platform::Engine::UI::Text>()->GetText(),
              "You are braver than you know.");
    // The buttons are named by id and not by position, so the name is built from the catalogue
    // entry. The model's id and the view's current button are then compared, since both have to
    // follow the same tap.
    const int secondPaper = catalogue->papers.at(1).id;
    Tap("DecorationItem" + std::to_string(secondPaper));
    EXPECT_EQ(Model().Message().PaperId, secondPaper);
    EXPECT_EQ(View().CurrentPaperItemButton(),
              Find("DecorationItem" + std::to_string(secondPaper))
                  ->GetComponent<SendLetter::DecorationItemButtonDisplayer>());
    Tap("StampButton");
    EXPECT_EQ(Model().CurrentState(), SendState::SendLetterStamping);
    Tap("WritingBack");
    EXPECT_EQ(Model().CurrentState(), SendState::SendLetterStamping) << "no way back while stamping";
    Advance(1.0);
    EXPECT_EQ(Model().CurrentState(), SendState::SendLetterWaitingToSend)
        << "the stamp's press point ends it";
    EXPECT_TRUE(Shown("LetterStamp"));
    EXPECT_TRUE(Shown("PostLetterButton"));

    Tap("PostLetterButton");
    // Recording starts after the first post, so the message found can only come from the second.
    // That one arrives in a state that does not allow posting: it is logged and goes no further,
    // and the letter is sent once.
    Platform::Core::Console::StartRecording();
    Platform::Core::Console::SetQuiet(true);
    Tap("PostLetterButton");
    Platform::Core::Console::SetQuiet(false);
    EXPECT_TRUE(Platform::Core::Console::Contains(SendLetter::SceneModel::MismatchError));
    Platform::Core::Console::StopRecording();
    EXPECT_EQ(client->sent.size(), 1u) << "a second post while sending asks nothing";
    ASSERT_FALSE(dialogs->shown.empty());
    EXPECT_EQ(dialogs->shown.back().kind, "waiting");
    EXPECT_EQ(dialogs->shown.back().text, "LoadingSend");
    EXPECT_EQ(client->sent[0].Text, "You are braver than you know.");
    client->AnswerSend();
    Frame();
    EXPECT_EQ(Model().CurrentState(), SendState::DoingNothing);
    EXPECT_EQ(analytics->Count("RiviviLetterSent"), 1u);
    // The request made by Ready was answered and taken off the queue, so the one left is new and
    // comes from the send.
    EXPECT_EQ(client->statuses.size(), 1u) << "a success refreshes the letters";
    EXPECT_EQ(dialogs->hides, 1);
    EXPECT_FALSE(Shown("SendLetterContainer"));
}

struct RefusedSendCase {
    const char* name;
    std::exception_ptr error;
    const char* title;
    // Tells a refusal the player can understand and act on, such as the daily limit or a text that
    // is too long, from a failure that has to be reported.
    bool reported; // sent to telemetry as an exception
};

class LettersRefusedSend : public LettersWriting, public ::testing::WithParamInterface<RefusedSendCase> {};

TEST_P(LettersRefusedSend, ShowsItsOwnTextsAndKeepsTheLetter) {
    const auto& row = GetParam();
    // A text that appears nowhere else, so that finding it in a breadcrumb could only mean that
    // the letter itself was written there.
    WriteAndStamp("Only for you.");
    Tap("PostLetterButton");
    // A copy taken before the reply. A reference would change along with the model, and the
    // comparison after the refusal would prove nothing.
    const auto letter = Model().Message();
    client->AnswerSend(row.error);
    Frame();
    // The refusal leads back to the state before posting, with paper, seal and text as they were,
    // so the player can post again without writing the letter anew.
    EXPECT_EQ(Model().CurrentState(), SendState::SendLetterWaitingToSend);
    EXPECT_EQ(Model().Message(), letter);
    ASSERT_FALSE(dialogs->shown.empty());
    EXPECT_EQ(dialogs->shown.back().kind, "error");
    EXPECT_EQ(dialogs->shown.back().title, row.title);
    EXPECT_EQ(telemetry_->exceptions.size(), row.reported ? 1u : 0u);
    for (const auto& crumb : telemetry_->breadCrumbs)
        EXPECT_EQ(crumb.message.find("Only for you."), std::string::npos) << "no breadcrumb holds the letter";
    ASSERT_FALSE(telemetry_->breadCrumbs.empty());
    // With a start position of 0, rfind can match only at the beginning. A result of 0 means that
    // the breadcrumb starts with these words, whatever follows them.
    EXPECT_EQ(telemetry_->breadCrumbs.back().message.rfind("Failed to send rivivi message", 0), 0u);
}

// The daily limit and the overlong text have titles of their own and stay out of the reports. The
// receiving limit is no answer a sender should get, so it falls under the unknown error and is
// reported. Server and account failures share one title.
INSTANTIATE_TEST_SUITE_P(
    Table, LettersRefusedSend,
    ::testing::Values(
        RefusedSendCase{
            "DailyLimit",
            std::make_exception_ptr(Orvane::Tessary::Network::Rivivi::Error::PlayerSentTooManyMessages()),
            "ExceededLimitTitle", false},
        RefusedSendCase{
            "ReceiveLimit",
            std::make_exception_ptr(Orvane::Tessary::Network::Rivivi::Error::PlayerReceivedTooManyMessages()),
            "UnknownErrorTitle", true},
        RefusedSendCase{
            "TooLong",
            std::make_exception_ptr(Orvane::Tessary::Network::Rivivi::Error::ExceededCharacterLimit()),
            "InputErrorTitle", false},
        RefusedSendCase{"Server",
                        std::make_exception_ptr(Orvane::Tessary::Network::Error::ServerError("down")),
                        "ServerErrorTitle", true},
        RefusedSendCase{
            "Account",
            std::make_exception_ptr(Orvane::Tessary::Network::AccountManager::Error::Base(1, "no login")),
            "ServerErrorTitle", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LettersWriting, BackFromTheStampedLetterKeepsItsChoicesAndHidesTheStamp) {
    WriteAndStamp();
    ASSERT_EQ(Model().CurrentState(), SendState::SendLetterWaitingToSend);
    // Back goes one step, to decorating, and not to the beginning. The stamp has to disappear and
    // its button return, because the letter may now be changed and must be stamped again.
    Tap("WritingBack");
    EXPECT_EQ(Model().CurrentState(), SendState::SendLetterDecorate);
    EXPECT_FALSE(Shown("LetterStamp"));
    EXPECT_TRUE(Shown("StampButton"));
    auto* paper = View().CurrentPaperItemButton();
    ASSERT_TRUE(paper);
    EXPECT_TRUE(paper->IsSelected());
}

TEST_F(LettersWriting, StartingWhileAsleepWaitsForTheStatusAndAFailureShowsItsDialog) {
    Enter();
    Tap("WriteLetterButton");
    EXPECT_EQ(Model().CurrentState(), SendState::SendLetterLoadingForStart);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, "LoadingInitial");
    ASSERT_EQ(client->statuses.size(), 1u) << "the start asks for the status";
    // The second argument is the character limit in the status reply. It reaches the text field by
    // way of the configuration, which is why the start has to wait for the status before any
    // writing begins.
    client->AnswerStatus(true, 20);
    Frame();
    EXPECT_EQ(Model().CurrentState(), SendState::SendLetterChooseCategory);
    EXPECT_EQ(dialogs->hides, 1);
    Tap("LetterCategoryOption1");
    EXPECT_EQ(Find("LetterTextInput")->GetComponent<Platform::Engine::UI::InputField>()->CharacterLimit(), 20)
        << "the field takes no more than the backend will";

    Tap("WritingBack");
    Tap("ChooseCategoryBack");
    ASSERT_EQ(Model().CurrentState(), SendState::DoingNothing);
    // The manager is awake and ready by now, and a start would go straight to the category choice.
    // Beginning a refresh first puts it back to loading, so this start has to wait and the failure
    // below reaches it.
    manager->RefreshRivivi().Forget();
    Tap("WriteLetterButton");
    EXPECT_EQ(Model().CurrentState(), SendState::SendLetterLoadingForStart);
    client->statuses.front().SetException(
        std::make_exception_ptr(Orvane::Tessary::Network::Error::ServerError("down")));
    client->statuses.pop_front();
    Frame();
    // After a failed start the desk returns to rest and does not stay in the loading state, so the
    // player can try again.
    EXPECT_EQ(Model().CurrentState(), SendState::DoingNothing);
    EXPECT_EQ(dialogs->shown.back().kind, "error");
    EXPECT_EQ(dialogs->shown.back().title, "ServerErrorTitle");
}

TEST_F(LettersWriting, ClosedLettersHideTheDeskAndTheStartShowsTheClosedDialog) {
    Enter();
    // The scene is already loaded when the status arrives, so the desk has to follow the change of
    // status and not just read it once when the scene starts.
    manager->WakeUp();
    client->AnswerStatus(false);
    Frame();
    EXPECT_EQ(Model().CurrentState(), SendState::Closed);
    Tap("WriteLetterButton");
    EXPECT_EQ(Model().CurrentState(), SendState::Closed);
    EXPECT_FALSE(Shown("SendLetterContainer"));
    ASSERT_FALSE(dialogs->shown.empty());
    EXPECT_EQ(dialogs->shown.back().title, "ClosedTitle");
    EXPECT_EQ(dialogs->shown.back().text, "ClosedDescription");
}

TEST_F(LettersWriting, TwoPapersWithOneIdMarkOnlyTheLaterButton) {
    // The catalogue is made with the project context; the scene's buttons are made from it after.
    Ready();
    // The new entry has the second paper's picture and the first paper's id, so two buttons answer
    // to the id that a new letter begins with. It has to go in between Ready, which makes the
    // catalogue, and Enter, which makes the buttons.
    catalogue->papers.push_back({catalogue->papers.at(1).sprite, catalogue->papers.at(0).id});
    Enter();
    Tap("WriteLetterButton");
    Tap("LetterCategoryOption2");
    Type("Hello");
    Tap("DecorateButton");
    std::vector<SendLetter::DecorationItemButtonDisplayer*> same;
    // Find would stop at the first button of that name, so the tab's children are walked to
    // collect both, in the order in which they were made.
    for (auto* child : Find("PaperTab")->GetTransform().Children())
        if (child->GetGameObject().Name() == "DecorationItem" + std::to_string(catalogue->papers.at(0).id))
            same.push_back(child->GetGameObject().GetComponent<SendLetter::DecorationItemButtonDisplayer>());
    ASSERT_EQ(same.size(), 2u);
    EXPECT_FALSE(same[0]->IsSelected());
    EXPECT_TRUE(same[1]->IsSelected());
}

TEST(LettersContent, TheStampAnimationSoundsAndPressesBeforeItEnds) {
    const auto* stamp = Platform::Media::MediaCatalogue::Default().Animator("StampAnimation");
    ASSERT_TRUE(stamp);
    auto state = stamp->states.find(SendLetter::SceneViewModel::StampState);
    ASSERT_NE(state, stamp->states.end());
    std::vector<std::string> events;
    for (const auto& [name, at] : state->second.events) {
        // An event placed after the end of the state would not be reached while it plays. The
        // press event is what takes the writing out of its stamping state, so losing it would
        // leave the player there, where back is refused as well.
        EXPECT_LE(at, state->second.length) << name;
        events.push_back(name);
    }
    // The whole list is compared, so the order counts, sound before press, and a third event would
    // fail the check too.
    EXPECT_EQ(events, (std::vector<std::string>{SendLetter::StampAnimationHelper::SoundEvent,
                                                SendLetter::StampAnimationHelper::PressEvent}));
}

// ------------------------------------------------------------------ the example panel

TEST_F(LettersWriting, ExamplePagesWrapAndALaterEntryWins) {
    Enter();
    // Category 4 is listed twice and the later entry replaces the earlier one, tip and examples
    // alike. Category 2 is listed with no examples, which is not the same as category 1, which is
    // missing and gets the tip and the two examples for unknown categories.
    auto data = Rivivi::LetterExample::Data::FromJsonText(
        R"({"examples": [{"category": 4, "tips": "Old", "examples": ["A"]},
                         {"category": 4, "tips": "New", "examples": ["A", "B", "C", "D"]},
                         {"category": 2, "tips": "Empty", "examples": []}],
            "unknownCategoryTip": "Unknown", "unknownCategoryExamples": ["U1", "U2"]})");
    auto encouragement = LettersCategoryOf(*catalogue, MessageCategory::Encouragement);
    EXPECT_EQ(data->TipForCategory(*encouragement).Key(), "New");
    EXPECT_EQ(data->TipForCategory(*LettersCategoryOf(*catalogue, MessageCategory::Comfort)).Key(),
              "Unknown");
    EXPECT_EQ(data->ExamplesForCategory(*LettersCategoryOf(*catalogue, MessageCategory::Comfort)).size(), 2u);

    auto& controller = Find("SceneContext")->AddComponent<Rivivi::LetterExample::Controller>();
    // The component is added by hand, so it gets its data by hand too. No frame is run after this,
    // so the Tick calls below are the ones that deliver its events.
    controller.InjectDependencies(data);
    std::vector<int> indexes;
    int randomized = 0;
    auto changed = controller.OnExampleIndexChanged().Add([&](int i) { indexes.push_back(i); });
    auto again = controller.OnRandomizeAgain().Add([&] { ++randomized; });
    controller.SetCategory(encouragement);
    EXPECT_EQ(controller.CurrentExampleCount(), 4);
    controller.Tick();
    controller.Tick();
    EXPECT_EQ(indexes.size(), 1u) << "once per change, on the next tick";
    EXPECT_EQ(randomized, 0) << "choosing the category draws no pictures again";
    // The index a category begins with is not fixed, so stepping by its negative brings it to 0
    // first. From there -1 wraps to 3, the last of four, and +1 wraps back to 0.
    controller.IncrementExampleIndex(-controller.ExampleIndex());
    controller.IncrementExampleIndex(-1);
    EXPECT_EQ(controller.ExampleIndex(), 3);
    controller.IncrementExampleIndex(1);
    EXPECT_EQ(controller.ExampleIndex(), 0);
    controller.Tick();
    // Several steps were made since the last tick and they end in a single redraw, because the
    // change is remembered and passed on once.
    EXPECT_EQ(randomized, 1);

    controller.SetCategory(LettersCategoryOf(*catalogue, MessageCategory::Commiseration));
    EXPECT_EQ(controller.ExampleIndex(), 0);
    // Wrapping by the remainder would divide by zero for a list of length 0, so stepping has to
    // leave such a list alone in both directions.
    controller.IncrementExampleIndex(-1);
    controller.IncrementExampleIndex(1);
    EXPECT_EQ(controller.ExampleIndex(), 0) << "an empty list has nothing to step to";
}

TEST(LetterExamples, TheShippedExamplesCoverEveryCategoryWithTheirTexts) {
    auto data = Rivivi::LetterExample::Data::Shipped();
    // Reads the English string table from the assets folder. The example file holds keys and no
    // texts, so a missing key would otherwise show up only on the screen.
    auto strings = Platform::Files::ReadAllText(std::filesystem::path(TESSARY_ASSETS_DIR) / "strings" / "en" /
                                                "Rivivi.json");
    ASSERT_TRUE(strings);
    const auto table = nlohmann::json::parse(*strings);
    for (const auto& category : RiviviDataOverview::Shipped()->Categories()) {
        const auto& examples = data->ExamplesForCategory(*category);
        EXPECT_GE(examples.size(), 3u) << category->ID();
        EXPECT_TRUE(table.contains(data->TipForCategory(*category).Key())) << category->ID();
        for (const auto& example : examples)
            EXPECT_TRUE(table.contains(example.Key())) << example.Key();
    }
}

TEST(LetterExamples, DamagedFilesAreRefused) {
    // The four texts fail for different reasons: a category number beyond 6, no tip for unknown
    // categories, an example that is a nested array where a key belongs, and an array at the top
    // level in place of an object.
    for (const char* broken :
         {R"({"examples": [{"category": 9, "tips": "T", "examples": []}],
                                   "unknownCategoryTip": "U", "unknownCategoryExamples": []})",
          R"({"examples": [], "unknownCategoryExamples": []})",
          R"({"examples": [{"category": 1, "tips": "T", "examples": [[["deep"]]]}]})", "[]"})
        EXPECT_THROW(Rivivi::LetterExample::Data::FromJsonText(broken), std::runtime_error) << broken;
}

TEST_F(LettersWriting, TheInfoMarkOpensAPanelWhosePagesRedrawItsPictures) {
    Ready();
    Enter();
    Tap("WriteLetterButton");
    auto* option = Find("LetterCategoryOption4");
    ASSERT_TRUE(option);
    // Looked up under its own option, because Find would give the first InfoButton in the scene,
    // whichever option it belongs to.
    auto* info = option->GetTransform().Find("InfoButton");
    ASSERT_TRUE(info);
    info->GetGameObject().GetComponent<Platform::Engine::UI::Button>()->Press();
    Frame();
    Frame();
    EXPECT_EQ(Model().CurrentState(), SendState::SendLetterChooseCategory) << "the info mark chooses nothing";
    auto* panel = Find("LetterExamplePanel");
    ASSERT_TRUE(panel);
    auto* controller = panel->GetComponent<Rivivi::LetterExample::Controller>();
    ASSERT_EQ(controller->CurrentExampleCount(), 4);
    auto* paper = Find("ExamplePaper")->GetComponent<Rivivi::RandomizeDecoration>();
    EXPECT_EQ(paper->RandomizeCount(), 1) << "once at its start";
    const auto& examples = Rivivi::LetterExample::Data::Shipped()->ExamplesForCategory(
        *LettersCategoryOf(*catalogue, MessageCategory::Encouragement));
    auto* shown = Find("ExampleText")->GetComponent<Platform::Engine::UI::LocalizedText>();
    EXPECT_EQ(shown->StringReference().Key(),
              examples.at(static_cast<size_t>(controller->ExampleIndex())).Key());
    // The panel may open on any of its four pages, so the expected state of the back button
    // depends on the index. The tap below goes forward from the first page and back from any
    // other, so it always turns exactly one page.
    const bool atStart = controller->ExampleIndex() == 0;
    EXPECT_EQ(Find("ExamplePrevious")->GetComponent<Platform::Engine::UI::Button>()->Interactable(),
              !atStart);
    Tap(atStart ? "ExampleNext" : "ExamplePrevious");
    Frame();
    EXPECT_EQ(paper->RandomizeCount(), 2) << "each turn of the page draws the pictures once";
    EXPECT_EQ(Find("ExampleEnvelope")->GetComponent<Rivivi::RandomizeDecoration>()->RandomizeCount(), 2);
    // The last of four: forward is off, back is on.
    controller->IncrementExampleIndex(3 - controller->ExampleIndex());
    Frame();
    ASSERT_EQ(controller->ExampleIndex(), 3);
    // The buttons stop at both ends although the controller's own stepping wraps around. The end
    // of the list is a rule of the panel and not of IncrementExampleIndex.
    EXPECT_FALSE(Find("ExampleNext")->GetComponent<Platform::Engine::UI::Button>()->Interactable());
    EXPECT_TRUE(Find("ExamplePrevious")->GetComponent<Platform::Engine::UI::Button>()->Interactable());
    Tap("ExampleNext");
    EXPECT_EQ(controller->ExampleIndex(), 3) << "a button that is off turns no page";
    Tap("ExampleClose");
    Frame();
    EXPECT_FALSE(Find("LetterExamplePanel"));
}

// ------------------------------------------------------------------ the introduction and the share

TEST_F(LettersWriting, TheFirstVisitIsSwitchedOffUntilTheIntroductionIsDone) {
    Enter();
    EXPECT_TRUE(Shown("RiviviStartButton"));
    auto* skeleton = Find("Mailbox")->GetComponent<Platform::Media::SkeletonGraphic>();
    ASSERT_TRUE(skeleton->State().GetCurrent(0));
    // No category is chosen here, which would normally make the mailbox sparkle. It is the
    // unplayed introduction alone that keeps the sparkles off, the skeleton disabled and the desk
    // tinted.
    EXPECT_EQ(skeleton->State().GetCurrent(0)->animation, "disabled");
    auto* intro = Find("SceneContext")->GetComponent<Rivivi::RiviviIntroductionController>();
    EXPECT_EQ(Find("Desk")->GetComponent<Platform::Engine::UI::Image>()->Color(), intro->disabledColor);
    auto* sparkles = Find("MailboxSparkles")->GetComponent<Platform::Render::ParticleSystem>();
    EXPECT_FALSE(sparkles->IsEnabled());

    Tap("RiviviStartButton");
    EXPECT_EQ(dialogue->started, (std::vector<std::string>{"Letters_Introduction"}));
    EXPECT_FALSE(Shown("RiviviStartButton"));
    EXPECT_EQ(skeleton->State().GetCurrent(0)->animation, "idle");
    // The animation changes with the tap, but the desk's colour gets half a second to return to
    // white before it is checked.
    Advance(0.5);
    EXPECT_EQ(Find("Desk")->GetComponent<Platform::Engine::UI::Image>()->Color(),
              Platform::Core::Color::White());
    // The test ends the introduction itself. The flag has to be saved at this point, because the
    // second load below relies on it to leave out the start button.
    intro->MarkDone();
    EXPECT_TRUE(sparkles->IsEnabled()) << "at once";
    EXPECT_TRUE(state->introduction);

    Load(Rivivi::SceneName);
    Frame();
    EXPECT_FALSE(Shown("RiviviStartButton"));
}

TEST_F(LettersWriting, AShareOfAReceivedLetterRecordsItsSelection) {
    state->letter = ALettersLetter(MessageCategory::Validation);
    Open();
    Tap("EnvelopeBack");
    Advance(1.2);
    Tap("EnvelopeFront");
    // Longer than the 2 seconds that are enough to open the letter in the earlier test, so the
    // letter is fully open before the share button is tapped.
    Advance(5);
    Tap("ShareReceivedLetterButton");
    ASSERT_EQ(analytics->Count("ShareInitiated"), 1u);
    const auto& data = analytics->data.back();
    // Gives -1 when the entry is missing or holds another type. The check then fails with a
    // readable number, where std::get alone would throw.
    const auto number = [&](const char* key) {
        const auto* value = data.Find(key);
        return value && std::holds_alternative<int32_t>(*value) ? std::get<int32_t>(*value) : -1;
    };
    // Validation is number 5. The seal, envelope and paper are those of the sample letter, so the
    // event describes the received letter and not a choice made at the writing desk.
    EXPECT_EQ(number("MessageCategory"), 5);
    EXPECT_EQ(number("SealSelection"), 2);
    EXPECT_EQ(number("EnvelopeSelection"), 1);
    EXPECT_EQ(number("PaperSelection"), 1);
    const auto* type = data.Find("ShareType");
    ASSERT_TRUE(type);
    EXPECT_EQ(std::get<std::string>(*type), "Rivivi_Receiver");
}

} // namespace
