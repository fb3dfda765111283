/*
 * Checks the quest log from the bottom up: which series is active, when objectives count as done,
 * what the file reader accepts, and how the board and its button behave in a loaded scene. The
 * objective tests share a fixture that hands one held game state and one dialogue save to the
 * objectives it makes, so a test can change that state and ask the same objective again. Save
 * paths are pointed at a temporary folder before a test body runs. The scene tests bind
 * dependencies through a scene context and wire their components while the owning object is
 * inactive.
 */
#include "game/QuestLog/QuestLogManager.h"
#include "game/QuestLog/QuestLogScreen.h"

#include "game/Buildings/RoomCatalogue.h"
#include "game/Dialogue/SaveDataV1.h"
#include "game/Item/ItemSO.h"
#include "game/Plants/PlantCardConditionTracker.h"
#include "game/PlayerState/FixedExperimentGroups.h"
#include "game/PlayerState/HeldGameState.h"
#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/SaveSystem/Constants.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Console.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/SceneTestSupport.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace Orvane::Tessary::QuestLog {
namespace {

using Platform::Core::DateTime;
using Strings = std::vector<std::string>;

// Builds a quest with no objectives, enough for tests that only look at ids, titles or counts.
std::shared_ptr<Quest> MakeQuest(const std::string& id, const std::string& title = {}) {
    auto quest = std::make_shared<Quest>();
    quest->questId = id;
    quest->questTitle = title;
    return quest;
}

// Runs the callback with console output silenced and returns the text of the lines logged
// meanwhile, in order, so a test can check both the number of messages and their wording.
// Recording has to start before the callback and stop before the lines are read.
std::vector<std::string> ConsoleOf(const std::function<void()>& run) {
    Platform::Core::Console::SetQuiet(true);
    Platform::Core::Console::StartRecording();
    run();
    std::vector<std::string> lines;
    for (const auto& line : Platform::Core::Console::StopRecording())
        lines.push_back(line.text);
    Platform::Core::Console::SetQuiet(false);
    return lines;
}

// The first series is the starting candidate even when it lies in the future; a later one replaces
// it only if it has already started and its start is strictly earlier than the candidate's.
TEST(QuestLogSeries, TheActiveSeriesIsTheEarliestStartedAfterTheFirst) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int32_t>> series; // id, start
        int64_t now;
        const char* active;
    };
    // With now at 3000, the second case begins with A (5000), moves to B (2000) and then to C
    // (1500). In the fourth case B (4000) is earlier than A but has not started, so A stays. In
    // the last case both start at 1000, and a tie does not displace A.
    const Case cases[] = {
        {"FirstStartedBeforeTheSecond", {{"A", 1000}, {"B", 2000}}, 3000, "A"},
        {"FirstNotStartedEarliestLaterWins", {{"A", 5000}, {"B", 2000}, {"C", 1500}}, 3000, "C"},
        {"OnlyOneInTheFuture", {{"A", 5000}}, 3000, "A"},
        {"LaterNotStartedIsSkipped", {{"A", 5000}, {"B", 4000}}, 3000, "A"},
        {"EqualStartsKeepTheCandidate", {{"A", 1000}, {"B", 1000}}, 3000, "A"},
    };
    for (const Case& c : cases) {
        std::vector<Series> all;
        // Each series gets one quest named after it, such as "qC" for C, so the quest list can be
        // matched to the series it came from.
        for (const auto& [id, start] : c.series)
            all.push_back(Series{id, start, {MakeQuest(std::string("q") + id)}});
        // A clock set by hand makes "started" depend on the case's own now value and not on the
        // day the test runs.
        auto clock = std::make_shared<Platform::Core::ManualClock>(DateTime::FromUnixSeconds(c.now));
        QuestLogManager manager(all, clock);
        ASSERT_NE(manager.GetActiveSeries(), nullptr) << c.name;
        EXPECT_EQ(manager.GetActiveSeries()->seriesId, c.active) << c.name;
        EXPECT_EQ(manager.GetAllActiveSeriesQuests().front()->questId, std::string("q") + c.active) << c.name;
    }
    // With no series at all the manager can still be built. Asking for quests then gives an empty
    // list and exactly one console line, not an exception.
    QuestLogManager none({}, std::make_shared<Platform::Core::ManualClock>());
    auto lines = ConsoleOf([&] { EXPECT_TRUE(none.GetAllActiveSeriesQuests().empty()); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("needs at least one series of quests"), std::string::npos);
}

// Gives the objective tests a private save folder, one game state and one dialogue save.
class QuestObjectives : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        // Clearing the folder first removes what an interrupted run with the same id may have
        // left, since a stray classic file would change the Fern results.
        folder = std::filesystem::temp_directory_path() / ("tessary-questlog-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        SaveSystem::Constants::Init(folder);
        // The provider captures its own copy of the path, so it does not refer back to the fixture
        // object, which is gone once the test ends.
        SaveAndLoadData::SetDataFolderProvider([f = folder] { return f; });
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    template <class T>
    std::shared_ptr<T> Make() {
        // Objectives receive the shared pointers themselves, so a change made to the game state or
        // the dialogue save after this call is seen the next time the objective is asked.
        auto o = std::make_shared<T>();
        o->InjectDependencies(game, Platform::DI::Optional<Dialogue::ISaveData>(dialogue));
        return o;
    }
    // Appends a plant card record to the game state, creating the optional list on first use. A
    // plant is not checked for an earlier record; the objectives use the first one that matches,
    // so a second call for the same plant would have no effect on them.
    void Card(int32_t plantId, std::vector<int32_t> unlocked, std::vector<int32_t> unclaimed = {}) {
        if (!game->state.PlantUnlockdAndClaimIDs)
            game->state.PlantUnlockdAndClaimIDs.emplace();
        PlantCardUnlockSave record;
        record.PlantID = plantId;
        record.UnlockedStageIDs = std::move(unlocked);
        record.UnclaimedStageIDs = std::move(unclaimed);
        game->state.PlantUnlockdAndClaimIDs->push_back(record);
    }

    std::filesystem::path folder;
    std::shared_ptr<PlayerState::Testing::HeldGameState> game =
        std::make_shared<PlayerState::Testing::HeldGameState>();
    std::shared_ptr<Dialogue::SaveDataV1> dialogue = std::make_shared<Dialogue::SaveDataV1>();
};

// Completion needs a balance strictly above the goal, while the percentage is the balance divided
// by the goal, held between 0 and 1. The two can therefore disagree at the boundary.
TEST_F(QuestObjectives, CurrencyAsksForMoreThanTheGoal) {
    struct Case {
        const char* name;
        int32_t goal, balance;
        bool complete;
        float percentage;
    };
    // 25 of 50 gives 0.5. At 50 of 50 the percentage is already 1 though the objective is not
    // complete. A goal of 0 or less cannot be a divisor, so the percentage follows completion
    // instead: 0 > 0 is false and gives 0, while 0 > -5 is true and gives 1.
    const Case cases[] = {{"Below", 50, 25, false, 0.5f},         {"EqualToTheGoal", 50, 50, false, 1.0f},
                          {"Above", 50, 80, true, 1.0f},          {"GoalZeroNothingHeld", 0, 0, false, 0.0f},
                          {"GoalZeroSomeHeld", 0, 3, true, 1.0f}, {"GoalBelowZero", -5, 0, true, 1.0f}};
    for (const Case& c : cases) {
        auto o = Make<CurrencyObjective>();
        o->goalCurrency = c.goal;
        game->state.DogTreatAmount = c.balance;
        EXPECT_EQ(o->GetObjectiveComplete(), c.complete) << c.name;
        EXPECT_FLOAT_EQ(o->GetObjectiveCompletionPercentage(), c.percentage) << c.name;
    }
}

// The same objective is asked before and after the state changes, which shows that the answer is
// worked out on each call and not remembered.
TEST_F(QuestObjectives, CharactersAndFeaturesReadTheGameState) {
    auto quilliam = Make<CharacterMetObjective>();
    quilliam->goalCharacter = MeetableCharacter::Quilliam;
    EXPECT_FALSE(quilliam->GetObjectiveComplete());
    game->state.RoomTutorialState = GameStateNew::RoomTutorialStates::Finished;
    EXPECT_TRUE(quilliam->GetObjectiveComplete());
    // No goal is set here, so this also pins the default character of a new objective.
    EXPECT_TRUE(Make<CharacterMetObjective>()->GetObjectiveComplete()) << "Vuzu is always met";

    auto room = Make<FeatureUnlockedObjective>();
    room->feature = Features::Room;
    EXPECT_FLOAT_EQ(room->GetObjectiveCompletionPercentage(), 0.0f);
    game->state.RoomUnlocked = true;
    EXPECT_TRUE(room->GetObjectiveComplete());
    // A value outside the enumeration, as a cast can produce, must raise an exception and not pass
    // for a locked feature.
    room->feature = static_cast<Features>(9);
    EXPECT_THROW(room->GetObjectiveComplete(), std::out_of_range);
}

// Fern is met from the dialogue data, or from the classic dialogue file while it exists.
TEST_F(QuestObjectives, FernIsMetWhenASeenNodeNamesHer) {
    auto fern = Make<CharacterMetObjective>();
    fern->goalCharacter = MeetableCharacter::Fern;
    EXPECT_FALSE(fern->GetObjectiveComplete()) << "neither";

    const auto classic = Dialogue::SaveDataV1::ClassicPath();
    // The node name is in capitals and the dialogue save is still empty, so a true result can come
    // only from the classic file and a search that ignores case.
    SaveSystem::Classic::ClassicCipher::EncryptTextToFile(classic,
                                                          R"(["FTUE_A_Step_2","FERNSTENT_StoryBeat_1"])");
    EXPECT_TRUE(fern->GetObjectiveComplete()) << "the classic file, without regard to case";

    // Plain text in place of the encrypted content makes the reader fail. The objective has to
    // turn that into false plus one console line, without letting the exception out.
    Platform::Files::WriteAllText(classic, "not a classic file");
    bool met = true;
    auto lines = ConsoleOf([&] { met = fern->GetObjectiveComplete(); });
    EXPECT_FALSE(met) << "an unreadable classic file counts as not met";
    EXPECT_EQ(lines.size(), 1u);

    std::filesystem::remove(classic); // moved into the dialogue data, then deleted
    // A seen node that does not contain "fern" must not count, even though the dialogue data is no
    // longer empty.
    dialogue->MarkNodeSeen("Woodlands_FirstVisit");
    EXPECT_FALSE(fern->GetObjectiveComplete());
    dialogue->MarkNodeSeen("FernsTent_StoryBeat_1");
    EXPECT_TRUE(fern->GetObjectiveComplete()) << "the dialogue data after the migration";
}

// Covers the routes by which a plant objective is decided: card stages for 1 or 5 leaves, the
// stored condition value for rare leaves, and a logged refusal for other leaf counts. The room
// objective is checked here too because it reads the same card records.
TEST_F(QuestObjectives, PlantRulesLookAtTheRightCardAndStage) {
    auto leaves = Make<PlantGrownObjective>();
    leaves->plantType = PlantType::Calathea;
    leaves->comparison.Operator = ComparisonOperator::GreaterThanOrEqual;
    // Five leaves stand for stage 1 of the card and one leaf for stage 0. Stage 1 sits in the
    // unclaimed list below, so a stage counts before the player has claimed it.
    leaves->objectiveQuantity = 5;
    Card(1, {0, 1}); // the Dragontail's card
    EXPECT_FALSE(leaves->GetObjectiveComplete()) << "the Calathea is plant 2";
    Card(2, {0}, {1});
    EXPECT_TRUE(leaves->GetObjectiveComplete()) << "stage 1, unclaimed";
    leaves->objectiveQuantity = 1;
    EXPECT_TRUE(leaves->GetObjectiveComplete()) << "stage 0";

    // Three leaves match neither stage, so the objective reports the unsupported condition and
    // stays incomplete. The whole message is compared, which fixes its wording and the order of
    // its parts.
    leaves->objectiveQuantity = 3;
    bool complete = true;
    auto lines = ConsoleOf([&] { complete = leaves->GetObjectiveComplete(); });
    EXPECT_FALSE(complete);
    EXPECT_EQ(lines,
              Strings{"We don't have a test for this condition: TotalNumberOfLeaves GreaterThanOrEqual, 3"});

    auto rare = Make<PlantGrownObjective>();
    rare->plantType = PlantType::Monstera;
    rare->plantCondition = PlantStageUnlockConditionType::TotalNumberOfRareLeaves;
    rare->comparison.Operator = ComparisonOperator::GreaterThanOrEqual;
    rare->objectiveQuantity = 3;
    EXPECT_FALSE(rare->GetObjectiveComplete()) << "no condition file";
    // The objective does not see this tracker; it builds its own and loads it. The values written
    // here must therefore reach storage for the next expectations to hold.
    PlantCardConditionTracker tracker;
    tracker.UpdateConditionMet(PlantType::Monstera, PlantStageUnlockConditionType::TotalNumberOfRareLeaves,
                               "3");
    EXPECT_TRUE(rare->GetObjectiveComplete());
    // Number parsing would read the leading 3 and stop at the letter. The objective demands that
    // the entire text is used, so "3a" is refused although 3 alone would meet the goal.
    tracker.UpdateConditionMet(PlantType::Monstera, PlantStageUnlockConditionType::TotalNumberOfRareLeaves,
                               "3a");
    EXPECT_FALSE(rare->GetObjectiveComplete()) << "not a whole number";

    auto room = Make<RoomObjective>();
    auto cozy = std::make_shared<RoomSO>();
    auto scene = std::make_shared<SceneSO>();
    // The room is tied to its card only through the scene data, so the objective follows room,
    // scene and card id 6.
    scene->UnlockPlantCardID = 6;
    cozy->SceneConfigurationData = scene;
    room->room = cozy;
    EXPECT_FALSE(room->GetObjectiveComplete());
    // A record without any stages is enough: for a room the existence of the card decides, not its
    // content.
    Card(6, {});
    EXPECT_TRUE(room->GetObjectiveComplete());
    EXPECT_FLOAT_EQ(room->GetObjectiveCompletionPercentage(), 1.0f);
}

// Reads the file that ships with the game and then a set of broken ones, each of which must end in
// a QuestLogError.
TEST(QuestLogFile, TheShippedFileHasEveryKindAndBadFilesAreRefused) {
    std::shared_ptr<const ::RoomSO> cozy = std::make_shared<RoomSO>();
    // Knows a single room key and answers null for others. The shipped file's room must resolve to
    // this very object, and the null answer is what the unknown room case below relies on.
    RoomResolver rooms = [cozy](const std::string& key) {
        return key == "Data/Rooms/Room40001" ? cozy : nullptr;
    };
    auto text = Platform::Files::ReadAllText(QuestLogInstaller::ShippedFile());
    ASSERT_TRUE(text);
    auto all = ReadQuestLog(*text, rooms);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].seriesId, "ql_s_1");
    ASSERT_EQ(all[0].quests.size(), 8u);
    EXPECT_EQ(all[0].GetQuestById("ql_q_8")->questTitle, "Clean the Cozy Room");
    EXPECT_EQ(all[0].GetQuestById("nowhere"), nullptr);
    // The cast gives null if the eighth quest's first objective is of another kind, so it is
    // checked before the room is read.
    auto* roomObjective = dynamic_cast<RoomObjective*>(all[0].quests[7]->objectives[0].get());
    ASSERT_NE(roomObjective, nullptr);
    EXPECT_EQ(roomObjective->room, cozy);

    struct Bad {
        const char* name;
        const char* objective;
    };
    // Each entry spoils one objective, by an unknown name, a wrong type or a number too large.
    // 4294967296 is 2 to the power of 32, which would become 0 if it were cut down to 32 bits, so
    // the reader must refuse it and not shorten it.
    const Bad bad[] = {
        {"UnknownKind", R"({"kind":"Dance"})"},
        {"UnknownCharacter", R"({"kind":"CharacterMet","goalCharacter":"Bob"})"},
        {"UnknownFeature", R"({"kind":"FeatureUnlocked","feature":"Attic"})"},
        {"GoalAsText", R"({"kind":"Currency","goalCurrency":"50"})"},
        {"GoalPast32Bits", R"({"kind":"Currency","goalCurrency":4294967296})"},
        {"UnknownOperator",
         R"({"kind":"PlantGrown","plantType":"Monstera","plantCondition":"TotalNumberOfLeaves","comparison":"About","objectiveQuantity":1})"},
        {"UnknownRoom", R"({"kind":"Room","room":"Data/Rooms/Room1","roomAction":"FullyCleaned"})"},
    };
    for (const Bad& b : bad) {
        // Wraps the objective in the smallest series and quest around it, so the cases differ only
        // in that objective.
        const std::string file =
            std::string(R"({"series":[{"startTime":0,"quests":[{"objectives":[)") + b.objective + "]}]}]}";
        EXPECT_THROW(ReadQuestLog(file, rooms), QuestLogError) << b.name;
    }
    EXPECT_THROW(ReadQuestLog("[]", rooms), QuestLogError);
    // The brackets are balanced, so this is well-formed JSON; the 300 levels of nesting are the
    // point of the case.
    EXPECT_THROW(ReadQuestLog(std::string(300, '[') + std::string(300, ']'), rooms), QuestLogError)
        << "too deep";
}

// The board and the button in a scene.
class QuestBoard : public Platform::Engine::Testing::SceneTest {};

// What a scene context binds for the test: the given bindings.
class BoardBindings final : public Platform::DI::Installer {
public:
    explicit BoardBindings(std::function<void(Platform::DI::Container&)> bind) : bind_(std::move(bind)) {}
    void InstallBindings(Platform::DI::Container& c) override { bind_(c); }

private:
    std::function<void(Platform::DI::Container&)> bind_;
};

// Seven notes dealt in turn over three columns put quests 0, 3 and 6 in the first, 1 and 4 in the
// second, 2 and 5 in the third.
TEST_F(QuestBoard, SevenQuestsGoRoundThreeColumnsInWhiteWithoutColours) {
    std::vector<std::shared_ptr<Quest>> quests;
    for (int i = 0; i < 7; ++i)
        quests.push_back(MakeQuest("q" + std::to_string(i), "Quest " + std::to_string(i)));
    auto clock = std::make_shared<Platform::Core::ManualClock>();
    auto manager = std::make_shared<QuestLogManager>(std::vector<Series>{Series{"s", 0, quests}}, clock);
    std::vector<Platform::Engine::GameObject*> columns;
    LoadScene(
        [&](Platform::Engine::Scene& scene) {
            scene.CreateGameObject("Context")
                .AddComponent<Platform::Engine::SceneContext>()
                .PlainInstallers.push_back(
                    std::make_shared<BoardBindings>([manager](Platform::DI::Container& c) {
                        c.Bind<IQuestLogManager<Quest>>().FromInstance(manager);
                    }));
            auto& board = scene.CreateGameObject("Board");
            board.AddComponent<Platform::Engine::UI::RectTransform>();
            // The board stays inactive while it is wired, because its controller builds the notes
            // when it starts and needs the template and the columns by then.
            board.SetActive(false);
            auto& controller = board.AddComponent<QuestLogController>();
            // This note has only a paper image. The other references stay unset, so the controller
            // and the note must cope with missing elements and with empty lists of sprites and
            // colours.
            controller.stickyNoteTemplate =
                Platform::Engine::Template("Note", [](Platform::Engine::GameObject& root) {
                    root.AddComponent<Platform::Engine::UI::RectTransform>();
                    auto& note = root.AddComponent<QuestStickyNote>();
                    auto& paper = root.CreateChild("Paper");
                    paper.AddComponent<Platform::Engine::UI::RectTransform>();
                    note.background = &paper.AddComponent<Platform::Engine::UI::Image>();
                });
            for (int i = 0; i < 3; ++i) {
                auto& column = board.CreateChild("Column" + std::to_string(i));
                column.AddComponent<Platform::Engine::UI::RectTransform>();
                controller.noteColumns.push_back(&column);
                columns.push_back(&column);
            }
        },
        1.0 / 60);
    // The board was created after the context object, so it is the last root. Activating it and
    // ticking one frame lets the controller start and fill the columns.
    auto* board = app_->Scenes().ActiveScene()->RootObjects().back();
    board->SetActive(true);
    app_->Tick(1.0 / 60);
    std::vector<size_t> counts;
    for (auto* column : columns)
        counts.push_back(column->GetTransform().Children().size());
    EXPECT_EQ(counts, (std::vector<size_t>{3, 2, 2})) << "columns 0, 1, 2, 0, 1, 2, 0";
    auto* first =
        columns[0]->GetTransform().Children().front()->GetGameObject().GetComponent<QuestStickyNote>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->background->Color(), Platform::Core::Color::White());
    // Angles come back within a full turn, so a tilt of -10 degrees reads as 350. Both ends of the
    // range are accepted, with 0.01 degrees of slack for rounding.
    const float tilt = first->GetGameObject().GetTransform().LocalEulerAngles().z;
    EXPECT_TRUE(tilt <= 10.01f || tilt >= 349.99f) << tilt;
}

// Separates the group being known at the start from it arriving later, since the button then has
// to subscribe and decide when the event comes.
TEST_F(QuestBoard, TheButtonShowsOnlyOnceTheGroupIsKnownAndNotZero) {
    struct Case {
        const char* name;
        uint32_t group;
        bool readyAtStart;
        bool shown;
    };
    const Case cases[] = {{"GroupZero", 0, true, false},
                          {"GroupOneReady", 1, true, true},
                          {"GroupOneLater", 1, false, true},
                          {"GroupZeroLater", 0, false, false}};
    for (const Case& c : cases) {
        auto experiments = std::make_shared<PlayerState::Testing::LateExperimentGroups>();
        experiments->variable = QuestLogFeatureButton::ExperimentVariable;
        experiments->group = c.group;
        experiments->isReady = c.readyAtStart;
        QuestLogFeatureButton* feature = nullptr;
        Platform::Engine::GameObject* picture = nullptr;
        Platform::Engine::UI::Button* tap = nullptr;
        LoadScene(
            [&](Platform::Engine::Scene& scene) {
                scene.CreateGameObject("Context")
                    .AddComponent<Platform::Engine::SceneContext>()
                    .PlainInstallers.push_back(
                        std::make_shared<BoardBindings>([experiments](Platform::DI::Container& c) {
                            c.Bind<PlayerState::IExperiments>().FromInstance(experiments);
                        }));
                auto& holder = scene.CreateGameObject("QuestLogButtonHolder");
                // As with the board, the holder is switched on only after the references are set.
                // The feature component sits on the holder and not on the picture, so hiding the
                // picture does not deactivate the component that must show it again.
                holder.SetActive(false);
                picture = &holder.CreateChild("Picture");
                picture->AddComponent<Platform::Engine::UI::RectTransform>();
                tap = &picture->AddComponent<Platform::Engine::UI::Button>();
                feature = &holder.AddComponent<QuestLogFeatureButton>();
                feature->sceneLoadButton = tap;
                feature->spriteRenderer = picture;
                holder.SetActive(true);
            },
            1.0 / 60);
        // Before the groups are known the picture must be hidden, even for a player who turns out
        // to be in group 1.
        EXPECT_EQ(picture->ActiveSelf(), c.shown && c.readyAtStart) << c.name;
        if (!c.readyAtStart) {
            EXPECT_TRUE(feature->subscribed) << c.name;
            experiments->BecomeReady();
        }
        EXPECT_EQ(picture->ActiveSelf(), c.shown) << c.name;
        EXPECT_EQ(tap->IsEnabled(), c.shown) << c.name;
        // A button that was ready at the start never needs the subscription, and one that got
        // group 1 later drops it once shown. Only the late group 0 case is still subscribed here.
        EXPECT_EQ(feature->subscribed, !c.readyAtStart && !c.shown) << c.name << ": group 0 keeps listening";
    }
}

} // namespace
} // namespace Orvane::Tessary::QuestLog
