// The progression experiment's pieces over the real progression service and the shipped characters:
// the letters' controller, letters-only delivery, the group assigner and the journal's rows and head.
#include "game/Experiments/LinearProgression/DeliverLetters.h"
#include "game/Experiments/LinearProgression/JournalController.h"
#include "game/Experiments/LinearProgression/LinearProgressionAssigner.h"
#include "game/Experiments/LinearProgression/LinearProgressionController.h"
#include "game/Experiments/LinearProgression/WateringProgressionLink.h"

#include "game/Config/IContainer.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/LSystemPlantDisplayModel.h"
#include "game/Item/Item.h"
#include "game/Item/ItemReaders.h"
#include "game/Item/NPCCollection.h"
#include "game/LSystem/IPlantGameManager.h"
#include "game/Navigation/RecordingTransitionTestSupport.h"
#include "game/Plants/SpeciesCardRepository.h"
#include "game/PlayerState/HeldGameState.h"
#include "game/PlayerState/IExperiments.h"
#include "game/PlayerState/Installer.h"
#include "game/Progression/DefaultProgression.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/UI/UiSceneTestSupport.h"
#include "platform/Assets/Loader.h"
#include "platform/Core/Clock.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace LP = Orvane::Tessary::Experiments::LinearProgression;
namespace PS = Orvane::Tessary::PlayerState;
namespace Engine = Platform::Engine;
using Orvane::Tessary::Telemetry::LogLevel;

constexpr int32_t LetterWriterId = 1; // Quilliam, in the shipped characters

// A config that never becomes ready. Both OnReadyOrNow overloads discard their handler, so nothing
// registered through them runs, and root keeps its default-constructed values.
class OfflineProgressionConfig final : public Orvane::Tessary::Config::IContainer {
public:
    Platform::Async::Task<void> Initialize() override { co_return; }
    bool Ready() const override { return false; }
    const Orvane::Tessary::Config::ConfigRoot& Config() const override { return root; }
    void OnReadyOrNow(std::function<void()>) override {}
    void OnReadyOrNow(std::function<void(IContainer&)>) override {}
    Orvane::Tessary::Config::ConfigRoot root;
};

// Experiments whose readiness the test decides.
class HeldExperiments final : public PS::IExperiments {
public:
    // The event and isReady are independent. Invoking the event does not change Ready(), so a test
    // sets the flag first and then invokes.
    Platform::Subscription OnExperimentsReady(std::function<void()> handler) override {
        return ready.Add(std::move(handler));
    }
    Platform::Subscription OnExperimentsReadyOrNow(std::function<void()> handler) override {
        if (isReady) {
            handler();
            return {};
        }
        return OnExperimentsReady(std::move(handler));
    }
    bool Ready() const override { return isReady; }
    uint32_t GroupForVariable(const std::string& variable) override {
        // Each query is kept, so a test can check both the variable's name and how often the group
        // was asked for.
        asked.push_back(variable);
        return group;
    }
    bool isReady = false;
    uint32_t group = 2;
    std::vector<std::string> asked;
    Platform::Event<> ready;
};

// A modal stack that records each push in the shared log and shows nothing.
class PushLog final : public Orvane::Tessary::UI::Modal::IManager {
public:
    // Holds a reference to the fixture's log, so pushes and handed-out letters fall into one
    // sequence whose order can be compared. The vector must outlive this object.
    explicit PushLog(std::vector<std::string>& log) : log_(log) {}
    std::shared_ptr<Orvane::Tessary::UI::Modal::IModalChain> PushModalChain() override { return nullptr; }
    Engine::GameObject* CreateModal(const Engine::Template& screen) override {
        log_.push_back("push " + screen.Name());
        return nullptr;
    }

private:
    std::vector<std::string>& log_;
};

// Shows a letter by remembering it.
class LetterShown final : public NPCLetterUnlockController::ILetterReceiver {
public:
    void DisplayNPCDialogue(std::shared_ptr<NPC> character, std::shared_ptr<::Item> letter) override {
        // An id of -1 marks a null character or letter.
        shown.emplace_back(character ? character->GetID() : -1, letter ? letter->GetID() : -1);
    }
    std::vector<std::pair<int32_t, int32_t>> shown;
};

// An installer whose bindings come from a function, which lets the fixture bind objects it already
// holds. Set bind before the installer runs, since calling an empty std::function throws.
class ExperimentServices final : public Platform::DI::Installer {
public:
    std::function<void(Platform::DI::Container&)> bind;
    void InstallBindings(Platform::DI::Container& c) override { bind(c); }
};

// Joins the progression service and the letters' controller with test doubles for experiments,
// config, modals and scene loading. Progression() and Controller() build their object on first
// use, and ComposeProject binds those same instances, so a change made by a component in a scene
// is visible to the test and the other way round.
class LinearProgressionPieces : public Orvane::Tessary::UI::Testing::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        std::filesystem::create_directories(dir_);
        // The folder is redirected before the characters are loaded below, so that loading and
        // saving use dir_. The provider captures a copy of the path, not the fixture.
        SaveAndLoadData::SetDataFolderProvider([dir = dir_] { return dir; });
        Platform::Assets::Loader loader(
            Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()));
        // The readers are registered before the two reads below, which ask for item types.
        Orvane::Tessary::Item::RegisterReaders(loader);
        charactersData_ = loader.ReadDataNow<NPCCollectionSO>("Data/Items/Characters");
        characters_ = std::make_shared<NPCCollection>(charactersData_);
        characters_->Load();
        sender_ = loader.ReadDataNow<NPCSO>(PS::Installer::SenderKey);
    }
    void TearDown() override {
        UiSceneTest::TearDown();
        // The provider is set through a static function and would outlive the fixture, so it is
        // cleared to keep this test's folder out of the next one.
        SaveAndLoadData::SetDataFolderProvider(nullptr);
    }
    void ComposeProject(Engine::ProjectContext& context) override {
        auto services = std::make_shared<ExperimentServices>();
        // The lambda calls the two lazy getters, so the services are built when the bindings are
        // installed unless a test has asked for them sooner.
        services->bind = [this](Platform::DI::Container& c) {
            c.Bind<PS::IProgression>().FromInstance(Progression());
            c.Bind<LP::LinearProgressionController>().FromInstance(Controller());
            c.Bind<PS::IProvider>().FromInstance(state_);
            c.Bind<PS::IExperiments>().FromInstance(experiments_);
            c.Bind<Orvane::Tessary::UI::Modal::IManager>().FromInstance(std::make_shared<PushLog>(log_));
        };
        context.PlainInstallers.push_back(services);
    }
    std::shared_ptr<PS::DefaultProgression> Progression() {
        // The service receives a function returning a reference to the game state, not a copy, so
        // values a test writes through State() are the ones AddXP works on.
        if (!progression_)
            progression_ = std::make_shared<PS::DefaultProgression>(
                [state = state_]() -> GameStateNew& { return state->GameState(); }, config_, nullptr);
        return progression_;
    }
    std::shared_ptr<LP::LinearProgressionController> Controller() {
        if (!controller_) {
            controller_ = std::make_shared<LP::LinearProgressionController>(
                sender_, [characters = characters_] { return characters; }, telemetry_, transition_,
                Progression());
            // Reads ActiveLetter while the event is being raised, so the log also proves that the
            // id is set before the event. rewarded_ holds the subscription along with the fixture.
            rewarded_ = controller_->RewardedLetter().Add(
                [this] { log_.push_back("letter " + std::to_string(controller_->ActiveLetter())); });
        }
        return controller_;
    }
    // The letters "NPC.dat" holds for the writer.
    std::vector<int32_t> StoredLetters() const {
        // Loads a second collection from the saved file instead of looking at characters_, so a
        // letter that was added but never saved would not be counted. A writer without a record
        // gives an empty list.
        NPCCollection stored(charactersData_);
        stored.Load();
        for (const auto& record : stored.SaveRecords())
            if (record.ID == LetterWriterId)
                return record.Letters;
        return {};
    }
    GameStateNew& State() { return state_->state; }
    // A scene holding one object with the component T, which `configure` sets up before it wakes.
    template <typename T>
    T& InScene(std::function<void(T&)> configure = {}) {
        T* made = nullptr;
        // The counter gives every call its own scene name, Experiment1, Experiment2 and so on, so
        // one test can open several in turn. Loading the next scene takes the earlier component
        // away, so do not use a reference from a previous call after it.
        const std::string name = "Experiment" + std::to_string(++scenes_);
        // The lambda writes to the local `made` by reference, so the scene has to be built before
        // this function returns and must not be loaded again by name afterwards.
        RegisterScene(name, [&made, configure](Engine::Scene& scene, const auto&) {
            Engine::GameObject& o = scene.CreateGameObject("Piece");
            // The object is inactive while the component is added, so its enabling waits until
            // configure has filled in the fields. Without this, OnEnable could run against unset
            // pointers and ids.
            o.SetActive(false);
            made = &o.AddComponent<T>();
            if (configure)
                configure(*made);
            o.SetActive(true);
        });
        Load(name);
        Frame();
        return *made;
    }

    std::shared_ptr<PS::Testing::HeldGameState> state_ = std::make_shared<PS::Testing::HeldGameState>();
    std::shared_ptr<OfflineProgressionConfig> config_ = std::make_shared<OfflineProgressionConfig>();
    std::shared_ptr<HeldExperiments> experiments_ = std::make_shared<HeldExperiments>();
    std::shared_ptr<Orvane::Tessary::Navigation::Testing::RecordingTransition> transition_ =
        std::make_shared<Orvane::Tessary::Navigation::Testing::RecordingTransition>();
    // Shared by characters_ and by each collection that StoredLetters builds.
    std::shared_ptr<const NPCCollectionSO> charactersData_;
    std::shared_ptr<NPCCollection> characters_;
    int scenes_ = 0;
    std::shared_ptr<const NPCSO> sender_;
    std::shared_ptr<PS::DefaultProgression> progression_;
    std::shared_ptr<LP::LinearProgressionController> controller_;
    Platform::Subscription rewarded_;
    // Letters handed out and screens pushed, in the order they happened.
    std::vector<std::string> log_;
};

// ------------------------------------------------------------------ the letters' controller

TEST_F(LinearProgressionPieces, ALetterHandedOutGoesIntoTheWritersLettersAndWaitsForTheProp) {
    ASSERT_TRUE(sender_);
    ASSERT_EQ(sender_->ID, LetterWriterId);
    // Checked beforehand, so that the later IsUnlocked shows the reward itself did the unlocking.
    ASSERT_FALSE(characters_->IsUnlocked(LetterWriterId));
    // The first use goes through Controller(), which creates the object. controller_ is null until
    // something has called it, so the direct uses below depend on this line.
    Controller()->RewardLetter(60, true);
    EXPECT_EQ(controller_->ActiveLetter(), 60);
    EXPECT_EQ(log_, std::vector<std::string>{"letter 60"});
    EXPECT_TRUE(characters_->IsUnlocked(LetterWriterId)) << "the writer is unlocked first";
    EXPECT_EQ(StoredLetters(), std::vector<int32_t>{60});

    controller_->RewardLetter(61, false);
    EXPECT_EQ(controller_->ActiveLetter(), 61);
    EXPECT_EQ(StoredLetters(), std::vector<int32_t>{60}) << "without addToCollection the collection is left";

    // A level table naming a letter the writer never wrote: reported, and nothing stored.
    controller_->RewardLetter(99, true);
    // The unknown id still becomes the active letter, because RewardLetter sets it before looking
    // it up. Only the storing is refused.
    EXPECT_EQ(controller_->ActiveLetter(), 99);
    EXPECT_EQ(StoredLetters(), std::vector<int32_t>{60});
    ASSERT_EQ(telemetry_->messages.size(), 1u);
    EXPECT_EQ(telemetry_->messages[0].message, "Failed to display letter");
}

TEST_F(LinearProgressionPieces, ShowingTheActiveLetterReportsWhatItCannotShowAndAlwaysDropsIt) {
    struct Row {
        const char* name;
        int active;
        bool withPresenter;
        bool shown;
    };
    const Row rows[] = {
        {"none waits", -1, true, false},
        {"not one of the writer's letters", 99, true, false},
        {"no presenter", 62, false, false},
        {"a letter of the writer", 62, true, true},
    };
    // The rows share one controller and one saved file. The only row that stores a letter comes
    // last, so the failing rows cannot be affected by it, and the telemetry is cleared each time
    // so that counts of one hold for each row.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        telemetry_->breadCrumbs.clear();
        telemetry_->messages.clear();
        Controller()->SetActiveLetter(row.active);
        LetterShown presenter;
        // The conditional has the type LetterShown*, so even the null case calls the overload that
        // takes a receiver pointer.
        controller_->ShowLetter(row.withPresenter ? &presenter : nullptr);
        EXPECT_EQ(controller_->ActiveLetter(), -1);
        if (row.shown) {
            EXPECT_EQ(presenter.shown, (std::vector<std::pair<int32_t, int32_t>>{{LetterWriterId, 62}}));
            EXPECT_TRUE(telemetry_->messages.empty());
            EXPECT_EQ(StoredLetters(), std::vector<int32_t>{62});
        } else {
            EXPECT_TRUE(presenter.shown.empty());
            ASSERT_EQ(telemetry_->breadCrumbs.size(), 1u);
            // The id must be the one from before the drop: the second row expects "Letter ID: 99"
            // although ActiveLetter already reads -1.
            EXPECT_EQ(telemetry_->breadCrumbs[0].message, "Letter ID: " + std::to_string(row.active));
            EXPECT_EQ(telemetry_->breadCrumbs[0].category,
                      std::optional<std::string>("LinearProgressionController"));
            EXPECT_EQ(telemetry_->breadCrumbs[0].level, LogLevel::Info);
            ASSERT_EQ(telemetry_->messages.size(), 1u);
            EXPECT_EQ(telemetry_->messages[0].message, "Failed to display letter");
            EXPECT_EQ(telemetry_->messages[0].level, LogLevel::Error);
        }
    }
}

TEST_F(LinearProgressionPieces, ThePlantRewardLoadsTheRoomAndItsClaimCollectsTheLastLevel) {
    // Level 6 means that levels 0 to 5 are finished. Level 5, the controller's CalatheaLevel, is
    // the one whose reward still waits.
    State().LinearProgressionLevel = 6;
    State().LinearProgressionRewardsPending = std::vector<uint32_t>{5};
    Controller()->RewardCalathea();
    EXPECT_TRUE(controller_->PlayCalatheaDialogue());
    EXPECT_EQ(transition_->loads, std::vector<std::string>{"RoomScene"});
    controller_->ClaimCalathea();
    EXPECT_FALSE(controller_->PlayCalatheaDialogue());
    // Claiming leaves an empty list, not an absent one, so the expected value is an optional that
    // holds an empty vector.
    EXPECT_EQ(State().LinearProgressionRewardsPending,
              std::optional<std::vector<uint32_t>>(std::vector<uint32_t>{}));
}

// ------------------------------------------------------------------ letters only

TEST_F(LinearProgressionPieces, LettersOnlyDeliversEachFinishedLetterLevelOnceInOrderBeforeThePushes) {
    // level, xp and pending are the state before 50 XP is added; log holds the expected lines in
    // order and left the rewards still pending afterwards.
    struct Row {
        const char* name;
        uint32_t level;
        uint32_t xp;
        std::vector<uint32_t> pending;
        std::vector<std::string> log;
        std::vector<uint32_t> left;
    };
    // Level 0 takes 100 XP and the later ones 150, and a letter level hands out letter 60 plus its
    // number. In the first row 50 + 50 finishes level 0 and gives letter 60. In the second 100 +
    // 50 finishes level 2, so 60 and 61 go out before 62, and the three pushes follow. Level 5 has
    // no letter and stays pending.
    const Row rows[] = {
        {"a new player's first level", 0, 50, {}, {"letter 60", "push ProgressionLetterArrived"}, {}},
        {"two levels waiting when a third finishes",
         2,
         100,
         {0, 1},
         {"letter 60", "letter 61", "letter 62", "push ProgressionLetterArrived",
          "push ProgressionLetterArrived", "push ProgressionLetterArrived"},
         {}},
        {"the plant level", 5, 100, {}, {}, {5}},
        {"a plant level waiting before a letter level",
         4,
         100,
         {5},
         {"letter 64", "push ProgressionLetterArrived"},
         {5}},
    };
    // The template builds an empty screen, since PushLog uses just its name for the line "push
    // ProgressionLetterArrived".
    InScene<LP::DeliverLetters>([](LP::DeliverLetters& d) {
        d.screen = Orvane::Tessary::UI::Modal::ScreenTemplate<
            Orvane::Tessary::UI::DisplayableScreen::IDisplayableScreen>(
            Engine::Template("ProgressionLetterArrived", [](Engine::GameObject&) {}));
    });
    // Group 1 is the letters-only group. Passing true forces it, whatever group was set before.
    Progression()->SetToGroup(1, true);
    ASSERT_TRUE(progression_->ShowLettersOnly());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        log_.clear();
        // Level, XP and pending rewards are all overwritten, so no row depends on the state the
        // previous one left. The saved letters are not reset and gather across the rows.
        State().LinearProgressionLevel = row.level;
        State().LinearProgressionXP = row.xp;
        State().LinearProgressionRewardsPending = row.pending;
        progression_->AddXP(50);
        EXPECT_EQ(log_, row.log);
        EXPECT_EQ(State().LinearProgressionRewardsPending.value_or(std::vector<uint32_t>{}), row.left);
    }
    // Letter 60 is handed out by two rows but stored once, and 63 is absent because no row
    // finishes level 3.
    EXPECT_EQ(StoredLetters(), (std::vector<int32_t>{60, 61, 62, 64}));
    EXPECT_EQ(controller_->ActiveLetter(), 64) << "the last letter handed out waits for the prop";
}

TEST_F(LinearProgressionPieces, WithTheJournalInsteadLevelsWaitAndAClosedSceneHearsNothing) {
    InScene<LP::DeliverLetters>();
    Progression()->SetToGroup(2, true); // the journal; letters only follows the switch, off
    ASSERT_FALSE(progression_->ShowLettersOnly());
    // 50 + 50 reaches the 100 XP of level 0, so a level does finish here. It has to wait as
    // pending {0} instead of being delivered.
    State().LinearProgressionXP = 50;
    progression_->AddXP(50);
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(State().LinearProgressionRewardsPending,
              std::optional<std::vector<uint32_t>>(std::vector<uint32_t>{0}));

    // Opening another scene removes the DeliverLetters component while the progression service
    // lives on in the project.
    RegisterScene("Elsewhere");
    Load("Elsewhere");
    Frame();
    progression_->SetToGroup(1, true);
    // The level is now 1, which takes 150 XP, so 100 + 50 finishes it. With letters only forced
    // on, a delivery that was still listening would log a letter here, which is what gives the
    // empty log its meaning.
    State().LinearProgressionXP = 100;
    progression_->AddXP(50);
    EXPECT_TRUE(log_.empty()) << "the delivery went with its scene";
}

// ------------------------------------------------------------------ XP from watering

class PlantStateIgnored final : public IPlantGameManager {
public:
    void SetGameStateValue(const std::string&, bool) override {}
};

TEST_F(LinearProgressionPieces, EachGrowthEarnsTheLinksXPOnlyWhileItsSceneIsOpen) {
    // Both are passed to the model as plain pointers, so they are declared ahead of it and
    // destroyed after it.
    SpeciesCardRepository cards;
    PlantStateIgnored plantState;
    LSystemPlantDisplayModel model(&cards, &plantState, nullptr,
                                   {std::make_shared<Platform::Core::ManualClock>(), nullptr});
    // Taken before the link exists, so the checks compare against whatever observers the model has
    // by itself.
    const size_t observers = model.GrowthObservers().size();
    InScene<LP::WateringProgressionLink>(
        [&model](LP::WateringProgressionLink& link) { link.SetModel(&model); });
    EXPECT_EQ(model.GrowthObservers().size(), observers + 1);
    Progression()->SetToGroup(2, true);
    ASSERT_TRUE(model.GrowPlant());
    // One growth earns 50 XP. Level 0 takes 100, so no level finishes and the whole amount still
    // shows in CurrentXP.
    EXPECT_EQ(progression_->CurrentXP(), 50u);

    RegisterScene("Elsewhere");
    Load("Elsewhere");
    Frame();
    EXPECT_EQ(model.GrowthObservers().size(), observers) << "the link left with its scene";
    // The model outlives the scene, so its plant can grow again with the link gone. XP staying at
    // 50 shows that the growth earned nothing.
    model.CurrentPlant()->ForceGrowPlant();
    EXPECT_EQ(progression_->CurrentXP(), 50u);
}

// ------------------------------------------------------------------ the group

TEST_F(LinearProgressionPieces, TheAssignerAppliesTheGroupOnceTheExperimentsAreReady) {
    // isReady starts out false, so OnEnable takes the subscribing path.
    auto& assigner = InScene<LP::LinearProgressionAssigner>();
    EXPECT_TRUE(assigner.SubscribedToExperimentReady());
    EXPECT_FALSE(Progression()->ShowProgressionUI());
    // The flag is set before the event so that Ready() agrees with it while handlers run. The
    // handler then applies the group, drops its subscription and clears the flag checked below.
    experiments_->isReady = true;
    experiments_->ready.Invoke();
    EXPECT_FALSE(assigner.SubscribedToExperimentReady());
    EXPECT_EQ(experiments_->asked, std::vector<std::string>{"E23_6_LinearProgression"});
    EXPECT_TRUE(progression_->ShowProgressionUI()) << "group 2";

    // Ready from the start: applied at once, and a group applied already is kept.
    experiments_->group = 1;
    auto& again = InScene<LP::LinearProgressionAssigner>();
    EXPECT_FALSE(again.SubscribedToExperimentReady());
    // The second query shows that the new assigner did reach Apply with group 1. Letters only
    // staying off therefore means that SetToGroup kept group 2, not that it was never called.
    EXPECT_EQ(experiments_->asked.size(), 2u);
    EXPECT_FALSE(progression_->ShowLettersOnly()) << "not forced";
}

TEST_F(LinearProgressionPieces, AnAssignerDisabledBeforeTheExperimentsAreReadyNeverApplies) {
    auto& assigner = InScene<LP::LinearProgressionAssigner>();
    // Disabling runs OnDisable, which resets the subscription, so the later event finds no handler
    // of this assigner.
    assigner.SetEnabled(false);
    EXPECT_FALSE(assigner.SubscribedToExperimentReady());
    experiments_->isReady = true;
    experiments_->ready.Invoke();
    // Asking for the group is the first thing Apply does, so an empty list shows that it never
    // ran.
    EXPECT_TRUE(experiments_->asked.empty());
}

// ------------------------------------------------------------------ the journal

struct JournalRowCase {
    const char* name;
    uint32_t levelId;
    bool shown;
    LP::JournalRewardState::State state;
    std::string text;
};

TEST_F(LinearProgressionPieces, JournalRowsShowTheirXPMarkAndOneFaceOfTheirState) {
    // With level 3 current, levels 0 to 2 are finished. Only 1 is pending, so 2 counts as claimed
    // even though a level before it still waits.
    State().LinearProgressionLevel = 3;
    State().LinearProgressionRewardsPending = std::vector<uint32_t>{1};
    using S = LP::JournalRewardState::State;
    // The text is the prefix and the total XP at which the level ends: 100 for level 0 and 150
    // more for each one after it. Level 3 gives 100 + 3 * 150 = 550 and level 5 gives 100 + 5 *
    // 150 = 850. Level 6 has no entry, so its row is hidden.
    const JournalRowCase rows[] = {
        {"finished and claimed", 0, true, S::Completed, "XP 100"},
        {"finished, waiting", 1, true, S::Unclaimed, "XP 250"},
        {"finished and claimed after it", 2, true, S::Completed, "XP 400"},
        {"the current level", 3, true, S::Locked, "XP 550"},
        {"the plant level", 5, true, S::Locked, "XP 850"},
        {"past the table", 6, false, S::Locked, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Engine::UI::Text* mark = nullptr;
        Engine::GameObject *locked = nullptr, *unclaimed = nullptr, *completed = nullptr;
        // The pointers are filled in by the configure step, before the row wakes and picks its
        // face. They belong to this scene and are valid until the next pass loads another.
        auto& made = InScene<LP::JournalRewardState>([&](LP::JournalRewardState& r) {
            Engine::GameObject& o = r.GetGameObject();
            r.levelId = row.levelId;
            r.xpPrefix = "XP ";
            mark = &o.CreateChild("Mark").AddComponent<Engine::UI::Text>();
            r.xpDisplays.push_back(mark);
            locked = &o.CreateChild("Locked");
            unclaimed = &o.CreateChild("Unclaimed");
            completed = &o.CreateChild("Completed");
            r.lockedObject = locked;
            r.unclaimedObject = unclaimed;
            r.completedObject = completed;
        });
        EXPECT_EQ(made.GetGameObject().ActiveSelf(), row.shown);
        // A hidden row is checked for its active flag alone; its state and text are not compared.
        if (!row.shown)
            continue;
        EXPECT_EQ(made.CurrentState(), row.state);
        EXPECT_EQ(mark->GetText(), row.text);
        // Comparing all three objects with the expected state makes sure that exactly one face is
        // on, not merely that the right one is.
        EXPECT_EQ(locked->ActiveSelf(), row.state == S::Locked);
        EXPECT_EQ(unclaimed->ActiveSelf(), row.state == S::Unclaimed);
        EXPECT_EQ(completed->ActiveSelf(), row.state == S::Completed);
    }
}

TEST_F(LinearProgressionPieces,
       ClaimingALetterRowHandsOutItsLetterAndTheRowTurnsCompletedAtTheEndOfTheFrame) {
    State().LinearProgressionLevel = 3;
    // Level 1 is finished but unclaimed, and its letter is 60 + 1 = 61.
    State().LinearProgressionRewardsPending = std::vector<uint32_t>{1};
    auto& row = InScene<LP::JournalRewardState>([](LP::JournalRewardState& r) { r.levelId = 1; });
    ASSERT_EQ(row.CurrentState(), LP::JournalRewardState::State::Unclaimed);
    row.RequestReward();
    EXPECT_EQ(controller_->ActiveLetter(), 61);
    EXPECT_EQ(StoredLetters(), std::vector<int32_t>{61});
    EXPECT_EQ(State().LinearProgressionRewardsPending,
              std::optional<std::vector<uint32_t>>(std::vector<uint32_t>{}));
    // The data changes at once and the display later: the pending list is already empty here,
    // while the row keeps its old state until Frame() has run.
    EXPECT_EQ(row.CurrentState(), LP::JournalRewardState::State::Unclaimed) << "not before the frame ends";
    Frame();
    EXPECT_EQ(row.CurrentState(), LP::JournalRewardState::State::Completed);

    // The same RequestReward call now meets the plant level, so it loads the room and raises the
    // dialogue flag instead of handing out a letter. `row` must not be used past this point, since
    // the next InScene replaces its scene.
    State().LinearProgressionLevel = 6;
    State().LinearProgressionRewardsPending = std::vector<uint32_t>{5};
    auto& plant = InScene<LP::JournalRewardState>([](LP::JournalRewardState& r) { r.levelId = 5; });
    plant.RequestReward();
    EXPECT_EQ(transition_->loads, std::vector<std::string>{"RoomScene"});
    EXPECT_TRUE(controller_->PlayCalatheaDialogue());
}

// One state of the journal head and what it should show. current, next, bar and plant are compared
// only when active is true.
struct JournalHeadCase {
    // Used as the test's name suffix, where gtest accepts only letters, digits and underscores.
    const char* name;
    uint32_t level;
    uint32_t xp;
    bool active;
    std::string current, next;
    float bar;
    bool plant;
};

// Found by gtest through argument-dependent lookup, so a failing case prints its name instead of a
// dump of the struct's bytes.
void PrintTo(const JournalHeadCase& row, std::ostream* os) {
    *os << row.name;
}

// Combines the scene fixture with gtest's parameters, so each case gets its own SetUp, state and
// scene.
class JournalHead : public LinearProgressionPieces, public ::testing::WithParamInterface<JournalHeadCase> {};

TEST_P(JournalHead, ShowsTheLevelsXPOrTheCompletedFace) {
    const JournalHeadCase& row = GetParam();
    State().LinearProgressionLevel = row.level;
    State().LinearProgressionXP = row.xp;
    Engine::GameObject *active = nullptr, *completed = nullptr, *letter = nullptr, *plant = nullptr;
    Engine::UI::Text *current = nullptr, *next = nullptr;
    Engine::UI::Slider* bar = nullptr;
    // The children are created and assigned here, while the head is still inactive, so it finds
    // all of them set when it wakes.
    InScene<LP::JournalController>([&](LP::JournalController& j) {
        Engine::GameObject& o = j.GetGameObject();
        active = &o.CreateChild("Active");
        completed = &o.CreateChild("Completed");
        letter = &o.CreateChild("Letter");
        plant = &o.CreateChild("Plant");
        current = &o.CreateChild("Current").AddComponent<Engine::UI::Text>();
        next = &o.CreateChild("Next").AddComponent<Engine::UI::Text>();
        bar = &o.CreateChild("Bar").AddComponent<Engine::UI::Slider>();
        j.xpActive = active;
        j.xpCompleted = completed;
        j.xpRewardLetter = letter;
        j.xpRewardPlant = plant;
        j.xpCurrentText = current;
        j.xpNextText = next;
        j.xpSlider = bar;
    });
    EXPECT_EQ(active->ActiveSelf(), row.active);
    EXPECT_EQ(completed->ActiveSelf(), !row.active);
    // Past the last level only the choice between the two faces is checked, so that case ends
    // here.
    if (!row.active)
        return;
    EXPECT_EQ(current->GetText(), row.current);
    EXPECT_EQ(next->GetText(), row.next);
    // Compared with a tolerance because a third has no exact float value.
    EXPECT_NEAR(bar->Value(), row.bar, 1e-5);
    EXPECT_EQ(letter->ActiveSelf(), !row.plant);
    EXPECT_EQ(plant->ActiveSelf(), row.plant);
}

// Level 1 takes 150 XP, so with 50 earned the head shows 50, the remaining 100 and a bar at 50 /
// 150, a third. Level 5 with nothing earned shows 0 and 150 with an empty bar, and the plant in
// place of the letter. Level 6 lies past the table and gives the completed face.
INSTANTIATE_TEST_SUITE_P(Levels, JournalHead,
                         ::testing::Values(JournalHeadCase{"LetterLevel", 1, 50, true, "50", "100", 1.0f / 3,
                                                           false},
                                           JournalHeadCase{"PlantLevel", 5, 0, true, "0", "150", 0, true},
                                           JournalHeadCase{"TheEnd", 6, 0, false, "", "", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
