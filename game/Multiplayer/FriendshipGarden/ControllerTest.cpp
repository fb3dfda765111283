/*
 * Checks the friendship garden by building a small scene in code, with one plot for the player and
 * four for friends, and binding fakes for the backend, modals, camera, dialogue, clock and logs. A
 * test first fills those fakes, then opens the garden, because the load reads them, and judges the
 * result from plots, modal chains, recorded messages and events. Time moves only when a test ticks
 * the application, so waits are counted in frames. The fakes and the queues of received boosts
 * belong to the fixture and outlive a closed scene, which lets a test leave the garden and visit
 * it again. Derived fixtures add what hiding, watering, boosts and script commands need, while the
 * hint marks use a smaller scene of their own.
 */
#include "game/Multiplayer/FriendshipGarden/Controller.h"

#include "game/Analytics/RecordingService.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/IPlantCardRepository.h"
#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/Controller.h"
#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/ReceivedBoosts.h"
#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/SaveData.h"
#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/StickerContainer.h"
#include "game/Multiplayer/FriendshipGarden/Breadcrumbs.h"
#include "game/Multiplayer/FriendshipGarden/CurrentPlayerPlot.h"
#include "game/Multiplayer/FriendshipGarden/FriendshipPlot.h"
#include "game/Multiplayer/FriendshipGarden/GardenContent.h"
#include "game/Multiplayer/FriendshipGarden/GardenController.h"
#include "game/Multiplayer/FriendshipGarden/GardenTestSupport.h"
#include "game/Multiplayer/FriendshipGarden/HideElements/HideElements.h"
#include "game/Multiplayer/FriendshipGarden/NpcFriendExperimentController.h"
#include "game/Multiplayer/FriendshipGarden/SignpostAnimation.h"
#include "game/Multiplayer/FriendshipGarden/StickerPicker.h"
#include "game/Multiplayer/FriendshipGarden/WaterButton.h"
#include "game/Network/BlossomBoosts/IManager.h"
#include "game/Network/Social/SocialErrors.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Constants.h"
#include "game/Social/Signals.h"
#include "game/Telemetry/RecordingBackend.h"
#include "game/UI/Modal/ErrorDisplay/IDisplayScreen.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Console.h"
#include "platform/DI/Container.h"
#include "platform/DI/SignalBus.h"
#include "platform/Engine/SceneTestSupport.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Media/Skeleton.h"
#include "platform/Render/SpriteRenderer.h"
#include "platform/Yarn/DialogueRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::Tessary::FriendshipGarden {
namespace {

namespace Engine = Platform::Engine;
using namespace Testing;
using Category = FriendInfo::SocialCategory;
using Platform::Core::Console;
using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;

// Seconds that one tick advances. The frame counts in the tests are read against it: Frames(10) is
// 1 s and Frames(30) is 3 s, so changing this value shifts the timing checks.
constexpr double GardenFrame = 0.1;

using GardenReceived = Model::Shared::BlossomBoosts::ReceivedBlossomBoost;
using GardenReceivedList = std::optional<std::vector<GardenReceived>>;

// The blossom-boost backend: the received boosts answer when the test releases them.
class GardenFakeBoostClient final : public Network::BlossomBoosts::IManager {
public:
    Platform::Async::Task<void> ApplyBlossomBoost(std::string, std::string, std::optional<int32_t>) override {
        co_return;
    }
    // Each call makes a fresh completion source and returns its task, so the caller stays
    // suspended until the test sets a result on `pending`. A second fetch replaces the member, so
    // a test has to answer the first one before it opens the garden again.
    Platform::Async::Task<GardenReceivedList> GetAndResetReceivedBlossomBoosts() override {
        ++fetches;
        pending = std::make_shared<Platform::Async::CompletionSource<GardenReceivedList>>();
        return pending->Task();
    }
    // Counted at the call and not at the answer, so a visit that must not ask the backend shows as
    // an unchanged number.
    int fetches = 0;
    // Null until the first fetch. The teardown of the boost fixture relies on that to tell whether
    // a collection is still waiting.
    std::shared_ptr<Platform::Async::CompletionSource<GardenReceivedList>> pending;
};

// Builds a flower type without an effect timetable, so a garden made of these has to use the
// fallback effect. The name key comes from the id: "tulip" gives "Flower_tulip" in the "Garden"
// table.
std::shared_ptr<FriendshipFlower> GardenFlower(std::string id, std::string skin) {
    auto flower = std::make_shared<FriendshipFlower>();
    flower->Id = std::move(id);
    flower->animationSkin = std::move(skin);
    // Reads flower->Id and not `id`, which has already been moved from at this point.
    flower->FlowerName = Platform::Localization::LocalizedString("Garden", "Flower_" + flower->Id);
    return flower;
}

// A garden of four plots over fakes; the test fills the fakes, then opens the garden.
class GardenVisit : public Engine::Testing::SceneTest {
protected:
    // Reads the fixture's members when the scene is installed and not when the fixture is made.
    // Replacing one of them, such as `templates_` or `received_`, therefore takes effect at the
    // next OpenGarden. The pointer to the fixture is not owned.
    struct BindFakes final : Platform::DI::Installer {
        GardenVisit* test;
        explicit BindFakes(GardenVisit* t) : test(t) {}
        void InstallBindings(Platform::DI::Container& c) override {
            c.Bind<Social::IManager>().FromInstance(test->social_);
            c.Bind<Dialogue::IDialogueManager>().FromInstance(test->dialogue_);
            c.Bind<Platform::Yarn::DialogueRunner>().FromInstance(test->runner_);
            c.Bind<UI::Modal::IManager>().FromInstance(test->modals_);
            c.Bind<CameraService::ICameraService>().FromInstance(test->camera_);
            c.Bind<Telemetry::IBackend>().FromInstance(test->telemetry_);
            c.Bind<PlayerState::IExperiments>().FromInstance(test->experiments_);
            c.Bind<Analytics::IService>().FromInstance(test->analytics_);
            c.Bind<Platform::Core::IClock>().FromInstance(test->clock_);
            c.Bind<UI::Modal::IScreenTemplates>().FromInstance(test->templates_);
            // Left unbound unless the test has set it, so an ordinary opening finds no
            // instructions in the container and starts outside planting mode. The boost backend
            // below follows the same rule.
            if (test->instructions_)
                c.Bind<PlantingModeInstructions>().FromInstance(test->instructions_);
            if (test->boostClient_)
                c.Bind<Network::BlossomBoosts::IManager>().FromInstance(test->boostClient_);
            // The same queue object goes into each scene that is opened, which is how boosts not
            // yet played carry over from one visit to the next.
            c.Bind<BlossomBoosts::ReceivedBoosts>().FromInstance(test->received_);
        }
    };

    // The account made here is a healthy one: it has a nickname, a flower that exists in the
    // garden and friend requests allowed. Opening the garden with it starts no first-time flow and
    // sends no repair, so a test breaks just the field it is about.
    void SetUp() override {
        SceneTest::SetUp();
        std::filesystem::create_directories(dir_);
        SaveSystem::Constants::Init(dir_);
        // Has to follow the base SetUp, since the fake modals are built on the application that it
        // creates.
        modals_ = std::make_shared<GardenFakeModals>(*app_);
        // A time in the middle of an hour, so that the next whole hour, 15:00, is clearly apart
        // from it in the watering tests.
        clock_->Set(DateTime(2024, 5, 2, 14, 37, 0, 0, DateTimeKind::Local));
        social_->status->Settings.emplace();
        social_->status->Settings->Nickname = "Ana";
        social_->status->Settings->ClippingType = "rose";
        social_->status->Settings->AllowReceiveFriendRequests = true;
        // The order matters. The scene's random source returns index 2, which is "daisy" here, and
        // several tests expect that flower by name.
        flowers_ = {GardenFlower("rose", "rose"), GardenFlower("tulip", "tulip"),
                    GardenFlower("daisy", "daisy"), GardenFlower("sunflower", "sunflower")};
        // Filled through a mutable pointer first, because the member it is then stored in points
        // to a const effect.
        auto fallback = std::make_shared<BlossomBoosts::GardenEffect>();
        fallback->effectId = "fallback";
        fallback_ = fallback;
    }
    // Recording ends before the base class takes the scene down, so messages from the teardown are
    // not recorded.
    void TearDown() override {
        Console::StopRecording();
        SceneTest::TearDown();
    }

    // Builds and loads the scene from the current state of the fakes. It can be called again after
    // CloseScene: objects and components are then new, while the fakes keep what they hold.
    // Recording starts first so that messages logged during the load can be checked as well.
    void OpenGarden() {
        Console::StartRecording();
        LoadScene(
            [this](Engine::Scene& s) {
                auto& context = s.CreateGameObject("SceneContext").AddComponent<Engine::SceneContext>();
                context.PlainInstallers.push_back(std::make_shared<BindFakes>(this));
                context.AddInstaller<DependencyInjection::SceneObjectFactory>();
                context.AddInstaller<BlossomBoosts::SaveData>(clock_);
                auto& boosts = context.AddInstaller<BlossomBoosts::Controller>();
                // Only the fallback is configured here. Tests that need real effects assign
                // `gardenEffects` from the loaded content after the opening.
                boosts.fallbackEffect = fallback_;
                context.AddInstaller<FriendshipGardenNpcFriendExperimentController>().wateringFtueNode =
                    "FriendshipGarden_WateringLesson";
                auto& garden = context.AddInstaller<Controller>();
                garden.flowerTypes.assign(flowers_.begin(), flowers_.end());
                garden.ftueDialogNode = "FriendshipGarden_FirstTime";
                garden.acceptRequestModal = GardenFakeTemplate("Accept");
                // Replaces chance with a fixed choice: whatever the size passed in, the third
                // entry is taken.
                garden.randomIndex = [](size_t) -> size_t { return 2; };
                auto& own = s.CreateGameObject("PlayerPlot");
                auto& ownPlate = own.CreateChild("Nameplate");
                auto& ownText = ownPlate.AddComponent<Engine::UI::Text>();
                auto& player = own.AddComponent<CurrentPlayerPlot>();
                player.nameplateText = &ownText;
                player.namePlate = &ownPlate;
                player.playerCard = GardenFakeTemplate("PlayerCard");
                garden.currentPlayerPlot = &player;
                for (int i = 0; i < PlotCount; ++i) {
                    // The names "Plot0" to "Plot3" are what Plot(i) and the Object lookups search
                    // for, so a change here has to be made there too.
                    auto& o = s.CreateGameObject("Plot" + std::to_string(i));
                    auto& water = o.AddComponent<WaterablePlot>();
                    auto& highlight =
                        o.CreateChild("Highlight").AddComponent<Platform::Render::SpriteRenderer>();
                    auto& plate = o.CreateChild("Nameplate");
                    auto& text = plate.AddComponent<Engine::UI::Text>();
                    auto& plot = o.AddComponent<FriendshipPlot>();
                    plot.waterablePlot = &water;
                    plot.highlight = &highlight;
                    plot.namePlate = &plate;
                    plot.nameplateText = &text;
                    plot.friendRequestTemplate = GardenFakeTemplate("FindFriend");
                    plot.pendingRequestTemplate = GardenFakeTemplate("Pending");
                    plot.friendDetailsTemplate = GardenFakeTemplate("FriendDetails");
                    // Two different keys, so that a test can tell from the caption alone whether
                    // watering was open or closed.
                    plot.waterButtonDefaultText = {"Garden", "Water"};
                    plot.waterButtonDisabledText = {"Garden", "WaterLater"};
                    // Puts a recorder into each of the plot's five response callbacks. The closure
                    // keeps the address of the callback it sits in, and that address is later
                    // turned into a name. This works as long as the plot component stays in place,
                    // because its fields must keep their addresses.
                    for (auto* response : {&plot.emptyToPending, &plot.pendingToEmpty, &plot.pendingToFlower,
                                           &plot.emptyToFlower, &plot.flowerToEmpty})
                        *response = [this, response, &plot] {
                            responses_.push_back(ResponseName(plot, response));
                        };
                    // A plot's position in this list is its spot number, so plots have to be added
                    // in the order 0, 1, 2, 3.
                    garden.plots.emplace_back(&plot);
                }
            },
            GardenFrame);
    }

    // Tells the callbacks apart by address, as std::function objects cannot be compared with each
    // other. The last name is returned without a check because the loop in OpenGarden passes just
    // these five fields. A sixth callback added there would be reported as "flowerToEmpty" until
    // it gets its own branch.
    static std::string ResponseName(const FriendshipPlot& plot, const std::function<void()>* r) {
        if (r == &plot.emptyToPending)
            return "emptyToPending";
        if (r == &plot.pendingToEmpty)
            return "pendingToEmpty";
        if (r == &plot.pendingToFlower)
            return "pendingToFlower";
        if (r == &plot.emptyToFlower)
            return "emptyToFlower";
        return "flowerToEmpty";
    }

    // This and the accessors below look their component up by object name on each call, so they
    // also give the right one after the garden was closed and opened again. They dereference the
    // result unchecked and need an open scene. A reference kept across CloseScene would dangle.
    FriendshipGardenNpcFriendExperimentController& Lesson() {
        return *Object("SceneContext").GetComponent<FriendshipGardenNpcFriendExperimentController>();
    }
    Controller& Garden() { return *Object("SceneContext").GetComponent<Controller>(); }
    BlossomBoosts::Controller& Boosts() {
        return *Object("SceneContext").GetComponent<BlossomBoosts::Controller>();
    }
    BlossomBoosts::SaveData& Record() {
        return *Object("SceneContext").GetComponent<BlossomBoosts::SaveData>();
    }
    FriendshipPlot& Plot(int i) { return *Object("Plot" + std::to_string(i)).GetComponent<FriendshipPlot>(); }
    // An empty plot gives a marker text, so spots can be compared as plain strings without a check
    // for missing info first.
    std::string CodeAt(int i) { return Plot(i).PlotInfo() ? Plot(i).PlotInfo()->FriendCode : "(empty)"; }
    // Advances the application by n ticks of 0.1 s each. Fades, animations and resumed tasks need
    // this; an expectation placed before it checks what happened synchronously.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app_->Tick(GardenFrame);
    }

    // The spot expectations are worked out for four plots, 0 to 3. With another number the surplus
    // and the free spots would come out differently.
    static constexpr int PlotCount = 4;
    std::shared_ptr<GardenFakeSocial> social_ = std::make_shared<GardenFakeSocial>();
    std::shared_ptr<GardenFakeDialogue> dialogue_ = std::make_shared<GardenFakeDialogue>();
    std::shared_ptr<Platform::Yarn::DialogueRunner> runner_ =
        std::make_shared<Platform::Yarn::DialogueRunner>();
    // Made in SetUp and not here, unlike the other fakes, because it needs the running
    // application.
    std::shared_ptr<GardenFakeModals> modals_;
    std::shared_ptr<GardenFakeCamera> camera_ = std::make_shared<GardenFakeCamera>();
    std::shared_ptr<Telemetry::RecordingBackend> telemetry_ = std::make_shared<Telemetry::RecordingBackend>();
    std::shared_ptr<GardenFakeExperiments> experiments_ = std::make_shared<GardenFakeExperiments>();
    std::shared_ptr<Analytics::RecordingService> analytics_ = std::make_shared<Analytics::RecordingService>();
    std::shared_ptr<Platform::Core::ManualClock> clock_ = std::make_shared<Platform::Core::ManualClock>();
    std::vector<std::shared_ptr<FriendshipFlower>> flowers_;
    std::shared_ptr<const BlossomBoosts::GardenEffect> fallback_;
    // Response names in the order they were raised. Nothing clears it, so it would also show a
    // response raised while the plots were first filled.
    std::vector<std::string> responses_;
    // Given by the scene load's extra bindings when set.
    std::shared_ptr<PlantingModeInstructions> instructions_;
    std::shared_ptr<GardenFakeBoostClient> boostClient_;
    std::shared_ptr<UI::Modal::IScreenTemplates> templates_ = std::make_shared<GardenFakeTemplates>();
    // The run's queues (a new one is a restart of the app).
    std::shared_ptr<BlossomBoosts::ReceivedBoosts> received_ =
        std::make_shared<BlossomBoosts::ReceivedBoosts>();
};

// Five candidates compete for four plots. A asks for spot 2 and gets it, D's outgoing request gets
// spot 0, and B, who also asks for 2, comes too late. B and C, who has no spot, then fill the free
// ones from the lowest up: 1 and 3. Nothing is left for Vuzu, which is why the surplus is logged.
TEST_F(GardenVisit, FriendsTakeTheirSpotsThenTheLowestFreeOnesAndTheSurplusIsLogged) {
    social_->status->Friends = {Person("AAAAAAAA", Category::Friend, 2),
                                Person("BBBBBBBB", Category::Friend, 2),
                                Person("CCCCCCCC", Category::Friend, std::nullopt)};
    social_->status->OutgoingFriendRequests = {Person("DDDDDDDD", Category::Outgoing, 0)};
    experiments_->groups[Controller::FriendableNpcsExperiment] = 1;
    OpenGarden();

    EXPECT_EQ(CodeAt(2), "AAAAAAAA");
    EXPECT_EQ(CodeAt(0), "DDDDDDDD");
    EXPECT_EQ(CodeAt(1), "BBBBBBBB");
    EXPECT_EQ(CodeAt(3), "CCCCCCCC");
    // Shows that Vuzu was a candidate at all. Without this check the absence below could just mean
    // that the experiment did not offer it.
    ASSERT_EQ(Garden().NpcFriends().size(), 1u) << "Vuzu was offered";
    for (int i = 0; i < PlotCount; ++i)
        EXPECT_NE(CodeAt(i), "Vuzu") << i;
    EXPECT_TRUE(Console::Contains(Controller::TooManyFriendsError));
    EXPECT_TRUE(Garden().PlotsClickable());
    EXPECT_TRUE(Garden().PotsPopulated());
}

// Spots without a friend stay empty and hide their nameplate. The first list update after the
// opening still assigns plots, so B appears at 3. The second one does not, although C's spot 0 is
// free.
TEST_F(GardenVisit, FreeSpotsStayEmptyAndTheFirstListUpdateReassignsOnce) {
    social_->status->Friends = {Person("AAAAAAAA", Category::Friend, 1)};
    OpenGarden();
    EXPECT_EQ(CodeAt(0), "(empty)");
    EXPECT_EQ(CodeAt(1), "AAAAAAAA");
    EXPECT_FALSE(Object("Plot0").GetComponent<FriendshipPlot>()->namePlate->ActiveSelf());

    social_->status->Friends.push_back(Person("BBBBBBBB", Category::Friend, 3));
    social_->FriendsListUpdated().Invoke();
    EXPECT_EQ(CodeAt(3), "BBBBBBBB");
    social_->status->Friends.push_back(Person("CCCCCCCC", Category::Friend, 0));
    social_->FriendsListUpdated().Invoke();
    EXPECT_EQ(CodeAt(0), "(empty)") << "later list changes reach the plots singly";
}

// The garden has spots 0 to 3, so an update for spot 9 is logged and dropped. The valid update for
// spot 2 that follows shows that the handler goes on working after the bad one.
TEST_F(GardenVisit, ARequestUpdateForASpotThatDoesNotExistChangesNothing) {
    OpenGarden();
    social_->FriendRequestUpdated().Invoke(Person("AAAAAAAA", Category::Friend, 9), 9);
    EXPECT_TRUE(Console::Contains(Controller::NoSuchSpotError));
    social_->FriendRequestUpdated().Invoke(Person("AAAAAAAA", Category::Friend, 2), 2);
    EXPECT_EQ(CodeAt(2), "AAAAAAAA");
}

// A group of the reduced first-time experiment and the dialogue node that must begin for it. The
// node of group 0 is the one the scene sets as `ftueDialogNode`.
struct FtueRow {
    const char* name;
    uint32_t reducedGroup;
    const char* node;
};

class GardenFirstVisit : public GardenVisit, public ::testing::WithParamInterface<FtueRow> {};

TEST_P(GardenFirstVisit, APlayerWithoutANicknameBeginsTheNodeOfTheirGroup) {
    // The missing nickname is what marks a first visit here; the rest of the account stays as
    // SetUp made it.
    social_->status->Settings->Nickname.reset();
    experiments_->groups[Controller::ReducedFtueExperiment] = GetParam().reducedGroup;
    bool raised = false;
    OpenGarden();
    (void)raised;
    EXPECT_EQ(dialogue_->started, (std::vector<std::string>{GetParam().node}));
    EXPECT_TRUE(Garden().ExperimentalInFtue());
    // The account still holds "rose", but on a first visit the garden picks a flower itself: index
    // 2 of rose, tulip, daisy, sunflower.
    EXPECT_EQ(Garden().PlayerClippingType(), "daisy") << "the injected random source chose the third flower";
    EXPECT_TRUE(social_->settingsSent.empty()) << "no repair without a nickname";
    Garden().EndFtue();
    EXPECT_FALSE(Garden().ExperimentalInFtue());
}

INSTANTIATE_TEST_SUITE_P(Groups, GardenFirstVisit,
                         ::testing::Values(FtueRow{"Group0", 0, "FriendshipGarden_FirstTime"},
                                           FtueRow{"Group1", 1, "ReducedFTUE_Start"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the first visit: with a nickname no dialogue starts, and the stored "rose" is
// kept instead of a random flower.
TEST_F(GardenVisit, APlayerWithANicknameGetsNoFirstTimeFlow) {
    OpenGarden();
    EXPECT_TRUE(dialogue_->started.empty());
    EXPECT_FALSE(Garden().ExperimentalInFtue());
    EXPECT_EQ(Garden().PlayerClippingType(), "rose");
}

// Follows planting mode from the popup to its end. Bed 3 is chosen, then bed 1, so the first
// highlight has to fade out while the second fades in. The accept must reach the backend with the
// friend's code and the last chosen spot. The mode must end although the answer is a refusal, or
// the player would be stuck in it.
TEST_F(GardenVisit, PlantingModeHighlightsOnlyTheLatestChoiceAndEndsEvenWhenTheAcceptFails) {
    OpenGarden();
    Garden().EnterPlantingMode(
        PlantingModeInstructions{Person("EEEEEEEE", Category::Incoming, std::nullopt)});
    ASSERT_FALSE(modals_->chains.empty());
    EXPECT_EQ(modals_->chains.back()->names.back(), "Accept");
    // This friend has no nickname, so the popup falls back to the code. The test that opens with
    // instructions covers the case with a nickname.
    EXPECT_EQ(modals_->chains.back()->LastData()->TryGetString("FriendName").value, "EEEEEEEE");
    Plot(3).SelectPlot();
    Plot(1).SelectPlot();
    // One second, enough for both fades to settle at exactly 0 and 1.
    Frames(10);
    EXPECT_EQ(Garden().PlantModeIndex(), 1);
    for (int i = 0; i < PlotCount; ++i)
        EXPECT_FLOAT_EQ(Plot(i).highlight->Color().a, i == 1 ? 1.f : 0.f) << i;

    auto accept = Garden().AcceptPlantModeTargetInPlot();
    // The accept is a task; these frames let it receive the backend's answer and leave the mode
    // before the result is checked.
    Frames(2);
    ASSERT_TRUE(accept.IsCompleted());
    EXPECT_EQ(social_->accepted, (std::vector<std::pair<std::string, int>>{{"EEEEEEEE", 1}}));
    EXPECT_FALSE(Garden().PlantingMode()) << "the fake answers false: the mode ends anyway";
    EXPECT_EQ(Garden().PlantModeIndex(), -1);
}

// Outside planting mode the chosen spot is -1, and that value appears in the message. The task is
// complete at once, without a frame, and the backend receives nothing.
TEST_F(GardenVisit, AcceptingOutsidePlantingModeLogsAndCallsNothing) {
    OpenGarden();
    auto accept = Garden().AcceptPlantModeTargetInPlot();
    EXPECT_TRUE(accept.IsCompleted());
    EXPECT_TRUE(social_->accepted.empty());
    EXPECT_TRUE(Console::Contains("Not in planting mode, cannot accept friend in spot -1"));
}

// One state of the account at opening and what the repair must make of it. Absent values stand for
// fields the backend did not give.
struct RepairRow {
    const char* name;
    std::optional<std::string> clipping;
    std::optional<bool> allow;
    // When false, the fake has no answer to the settings update, which counts as a failed repair.
    bool answered;
    std::optional<std::string> sent; // the flower sent, none for no call
    std::string kept;                // the held clipping type afterwards
};

class GardenRepair : public GardenVisit, public ::testing::WithParamInterface<RepairRow> {};

// An account is broken when its flower is not among the garden's types or when friend requests are
// not explicitly allowed. "orchid" is unknown, so "daisy" is sent, the third flower from the fixed
// random source. "tulip" with requests off is a known flower, so it is sent unchanged along with
// the permission.
TEST_P(GardenRepair, OnlyABrokenAccountIsRepairedAndTheRepairIsKeptOnlyOnSuccess) {
    const auto& row = GetParam();
    social_->status->Settings->ClippingType = row.clipping;
    social_->status->Settings->AllowReceiveFriendRequests = row.allow;
    // The fake answers with the values the repair is expected to send, so the held account can
    // take them over from the answer.
    if (row.answered) {
        social_->setSettingsAnswer.emplace();
        social_->setSettingsAnswer->ClippingType = row.sent;
        social_->setSettingsAnswer->AllowReceiveFriendRequests = true;
    }
    OpenGarden();
    if (!row.sent) {
        EXPECT_TRUE(social_->settingsSent.empty());
    } else {
        ASSERT_EQ(social_->settingsSent.size(), 1u);
        EXPECT_EQ(social_->settingsSent[0].ClippingType, row.sent);
        EXPECT_EQ(social_->settingsSent[0].AllowReceiveFriendRequests, true);
        EXPECT_FALSE(social_->settingsSent[0].Nickname.has_value()) << "only the two repaired fields";
        ASSERT_FALSE(telemetry_->messages.empty());
        // Expected in the row with the failed update too, so the message does not depend on the
        // backend accepting the repair.
        EXPECT_EQ(telemetry_->messages.back().message, Controller::AccountRestoredError);
    }
    // The held account changes only with a successful answer: "orchid" becomes "daisy" when the
    // update is answered and stays "orchid" when it is not.
    EXPECT_EQ(social_->status->Settings->ClippingType.value_or(""), row.kept);
}

// The first row does have a backend answer ready, so the absence of a call there comes from the
// healthy account alone. A permission that is absent is treated like one that is false.
INSTANTIATE_TEST_SUITE_P(
    Accounts, GardenRepair,
    ::testing::Values(RepairRow{"KnownFlowerAndRequestsAllowed", "rose", true, true, std::nullopt, "rose"},
                      RepairRow{"UnknownFlowerRepaired", "orchid", true, true, "daisy", "daisy"},
                      RepairRow{"UnknownFlowerRepairFailedKeepsTheOld", "orchid", true, false, "daisy",
                                "orchid"},
                      RepairRow{"RequestsNotAllowed", "tulip", false, true, "tulip", "tulip"},
                      RepairRow{"RequestsAbsent", "tulip", std::nullopt, true, "tulip", "tulip"}),
    [](const auto& info) { return std::string(info.param.name); });

// Groups of the two experiments that can offer Vuzu, and whether it must stand in the garden.
struct VuzuRow {
    const char* name;
    uint32_t friendable, reduced;
    bool present;
};

class GardenVuzu : public GardenVisit, public ::testing::WithParamInterface<VuzuRow> {};

// Group 1 of one experiment or group 2 of the other is enough; with both at 0 spot 0 stays empty.
// There are no friends, so Vuzu takes the lowest spot, 0.
TEST_P(GardenVuzu, VuzuIsOfferedByEitherExperimentWhileTheRecordAllowsIt) {
    experiments_->groups[Controller::FriendableNpcsExperiment] = GetParam().friendable;
    experiments_->groups[Controller::ReducedFtueExperiment] = GetParam().reduced;
    OpenGarden();
    EXPECT_EQ(CodeAt(0) == "Vuzu", GetParam().present);
    if (GetParam().present) {
        EXPECT_EQ(Plot(0).PlotInfo()->Category, Category::NPC);
        // The reason why "sunflower" has to be among the flower types given to the scene.
        EXPECT_EQ(Plot(0).PlotInfo()->ClippingType, "sunflower");
        // The second opening makes a new SaveData component, so the removal has to have been kept
        // beyond the first one. The experiment groups are unchanged, which leaves the record as
        // the only reason for Vuzu to stay away.
        Record().RemoveVuzu();
        CloseScene();
        Frames(2);
        OpenGarden();
        EXPECT_EQ(CodeAt(0), "(empty)") << "once removed, never back";
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, GardenVuzu,
                         ::testing::Values(VuzuRow{"Groups0And0", 0, 0, false},
                                           VuzuRow{"Groups1And0", 1, 0, true},
                                           VuzuRow{"Groups0And2", 0, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GardenVisit, CallbacksWaitForThePlotsAndALeftGardenDropsThemUnrun) {
    // An open source here keeps the garden's opening suspended at its fetch, so the callback is
    // registered before any plot is filled.
    social_->pendingFetch = std::make_shared<Platform::Async::CompletionSource<bool>>();
    OpenGarden();
    int ran = 0;
    Garden().OnPotsPopulatedOrNow([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(runner_->HasCommandHandler(Controller::ReportStartFtueCommand));

    // Holds its own reference so that the fetch can be answered after the scene is gone.
    auto pending = social_->pendingFetch;
    CloseScene();
    Frames(2);
    // Resumes the opening of a garden that no longer exists. It must stop there: a waiting
    // callback would run against destroyed objects, and command handlers registered now would stay
    // in the runner, which outlives the scene.
    pending->TrySetResult(true);
    Frames(2);
    EXPECT_EQ(ran, 0) << "the opening resumed into nothing";
    EXPECT_FALSE(runner_->HasCommandHandler(Controller::ReportStartFtueCommand));
    ASSERT_FALSE(modals_->chains.empty());
    EXPECT_TRUE(modals_->chains.back()->destroyed);
}

// Callbacks registered before the plots are filled wait and then run in the order of registration.
// The third is added afterwards and must run inside the call itself, as no frame passes before it
// is checked.
TEST_F(GardenVisit, CallbacksRunInOrderOncePopulatedAndAtOnceAfterwards) {
    social_->pendingFetch = std::make_shared<Platform::Async::CompletionSource<bool>>();
    OpenGarden();
    std::vector<int> ran;
    Garden().OnPotsPopulatedOrNow([&] { ran.push_back(1); });
    Garden().OnPotsPopulatedOrNow([&] { ran.push_back(2); });
    social_->pendingFetch->TrySetResult(true);
    Frames(2);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_TRUE(runner_->HasCommandHandler(Controller::ReportStepFtueCommand));
    Garden().OnPotsPopulatedOrNow([&] { ran.push_back(3); });
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

// The fetch ends, but with a refusal. The garden then stays unpopulated and its plots cannot be
// clicked, and a waiting callback is not run, since there are no plots for it to work on.
TEST_F(GardenVisit, AFailedFetchLeavesTheGardenUnpopulated) {
    social_->fetchAnswer = false;
    OpenGarden();
    int ran = 0;
    Garden().OnPotsPopulatedOrNow([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(Garden().PotsPopulated());
    EXPECT_FALSE(Garden().PlotsClickable());
}

// ------------------------------------------------------------------ plots

struct TransitionRow {
    const char* name;
    // The plot's state before and after the change; an absent value is an empty plot.
    std::optional<Category> from, to;
    const char* response; // "" for none
};

class GardenPlotTransition : public GardenVisit, public ::testing::WithParamInterface<TransitionRow> {};

TEST_P(GardenPlotTransition, EachChangeRaisesItsResponse) {
    const auto& row = GetParam();
    // The starting state goes in through the friends list whatever its category, since the plot
    // goes by the category the person carries.
    if (row.from)
        social_->status->Friends = {Person("AAAAAAAA", *row.from, 0)};
    OpenGarden();
    std::optional<FriendInfo> next;
    if (row.to)
        next = Person("AAAAAAAA", *row.to, 0);
    Plot(0).TransitionToState(next);
    // The whole list is compared, so filling the plot at the opening must raise no response, and
    // the change must raise at most one.
    EXPECT_EQ(responses_, std::string(row.response).empty() ? std::vector<std::string>{}
                                                            : std::vector<std::string>{row.response});
    // The plot takes over the new info even where no response is raised, as with a friend who
    // becomes an outgoing request.
    EXPECT_EQ(Plot(0).PlotInfo().has_value(), row.to.has_value());
}

// The character friend counts as a flower, so removing it raises the same response as removing a
// friend. A friend turning into a pending request and an empty plot staying empty have no
// response.
INSTANTIATE_TEST_SUITE_P(
    Pairs, GardenPlotTransition,
    ::testing::Values(TransitionRow{"EmptyToOutgoing", std::nullopt, Category::Outgoing, "emptyToPending"},
                      TransitionRow{"EmptyToFriend", std::nullopt, Category::Friend, "emptyToFlower"},
                      TransitionRow{"OutgoingToFriend", Category::Outgoing, Category::Friend,
                                    "pendingToFlower"},
                      TransitionRow{"OutgoingToNone", Category::Outgoing, std::nullopt, "pendingToEmpty"},
                      TransitionRow{"FriendToNone", Category::Friend, std::nullopt, "flowerToEmpty"},
                      TransitionRow{"NpcToNone", Category::NPC, std::nullopt, "flowerToEmpty"},
                      TransitionRow{"FriendToOutgoing", Category::Friend, Category::Outgoing, ""},
                      TransitionRow{"NoneToNone", std::nullopt, std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Nicknames come from other players, so markup in them has to appear as typed instead of being
// formatted. The second friend has no nickname and is shown by code.
TEST_F(GardenVisit, AFriendWithoutANicknameShowsTheCodeAsPlainText) {
    auto named = Person("AAAAAAAA", Category::Friend, 0);
    named.Nickname = "<b>Bo</b>";
    social_->status->Friends = {named, Person("BBBBBBBB", Category::Friend, 1)};
    OpenGarden();
    EXPECT_EQ(Plot(0).nameplateText->GetText(), "<b>Bo</b>");
    EXPECT_FALSE(Plot(0).nameplateText->RichText());
    EXPECT_EQ(Plot(1).nameplateText->GetText(), "BBBBBBBB");
}

// A friend without a record can be watered at once. After a watering at 14:37 the next one opens
// at the following whole hour, not 60 minutes later, so the caption says 03:00 PM. The limit is
// exclusive: at 15:00:00.000 watering is still closed and one millisecond later it is open.
TEST_F(GardenVisit, WateringOpensAtTheNextClockHourExactly) {
    OpenGarden();
    auto& water = *Object("Plot0").GetComponent<WaterablePlot>();
    EXPECT_EQ(water.GetNextWateringTime("AAAAAAAA"), (std::pair<bool, std::string>{true, ""}));
    Record().Save("AAAAAAAA"); // 14:37
    EXPECT_EQ(water.GetNextWateringTime("AAAAAAAA"), (std::pair<bool, std::string>{false, "03:00 PM"}));
    clock_->Set(DateTime(2024, 5, 2, 15, 0, 0, 0, DateTimeKind::Local));
    EXPECT_FALSE(water.GetNextWateringTime("AAAAAAAA").first) << "15:00:00 itself is not past";
    clock_->Set(DateTime(2024, 5, 2, 15, 0, 0, 1, DateTimeKind::Local));
    EXPECT_TRUE(water.GetNextWateringTime("AAAAAAAA").first);
}

// The watering is recorded before the plot is selected, since the details screen gets its data
// when it opens. It must then carry a closed water button, the hour when it opens again and the
// name of the friend's flower.
TEST_F(GardenVisit, FriendDetailsCarryTheWateringStateAndTheFlower) {
    social_->status->Friends = {Person("AAAAAAAA", Category::Friend, 0, "tulip")};
    OpenGarden();
    Record().Save("AAAAAAAA");
    Plot(0).SelectPlot();
    auto& chain = *modals_->chains.back();
    ASSERT_EQ(chain.names.back(), "FriendDetails");
    auto* data = chain.LastData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->TryGetOther<bool>("CanWater").value, false);
    const auto& caption = data->LocalizedStrings.At("WaterButtonString");
    EXPECT_EQ(caption.Key(), "WaterLater");
    // The time travels as a variable of the localized caption, so that each language can place it
    // in its own sentence.
    ASSERT_TRUE(caption.FindVariable("NextWaterTime"));
    EXPECT_EQ(std::get<std::string>(*caption.FindVariable("NextWaterTime")), "03:00 PM");
    EXPECT_EQ(data->LocalizedStrings.At("FlowerName").Key(), "Flower_tulip");
    EXPECT_EQ(data->TryGetString("GardenEffectId").value, "fallback") << "a flower without a timetable";
    EXPECT_TRUE(Console::Contains(WaterablePlot::NoFlowerError));
}

// Without a record the caption is the default one and carries no time variable, as there is no
// hour to name.
TEST_F(GardenVisit, ANeverWateredFriendCanBeWateredWithoutATimeVariable) {
    social_->status->Friends = {Person("AAAAAAAA", Category::Friend, 0, "tulip")};
    OpenGarden();
    Plot(0).SelectPlot();
    auto* data = modals_->chains.back()->LastData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->TryGetOther<bool>("CanWater").value, true);
    EXPECT_EQ(data->LocalizedStrings.At("WaterButtonString").Key(), "Water");
    EXPECT_FALSE(data->LocalizedStrings.At("WaterButtonString").FindVariable("NextWaterTime"));
}

// The refused watering comes first, while there is no record yet. In the other order the record
// left by the success would hide whether the failure had written one.
TEST_F(GardenVisit, TheWateringIsRecordedOnlyWhenTheBackendAccepts) {
    social_->status->Friends = {Person("AAAAAAAA", Category::Friend, 0, "tulip")};
    OpenGarden();
    Plot(0).SelectPlot();
    social_->waterSucceeds = false;
    social_->WaterFriend("AAAAAAAA", "fallback", 3).Forget();
    EXPECT_FALSE(Record().GetInfo("AAAAAAAA").has_value());
    social_->waterSucceeds = true;
    social_->WaterFriend("AAAAAAAA", "fallback", 3).Forget();
    EXPECT_TRUE(Record().GetInfo("AAAAAAAA").has_value());
}

// The signal names just the effect and the sticker and no friend, so the garden has to file the
// watering under "Vuzu" itself. The backend must receive no call, because Vuzu is not an account
// there.
TEST_F(GardenVisit, WateringVuzuWritesItsRecordAndCallsNothing) {
    experiments_->groups[Controller::FriendableNpcsExperiment] = 1;
    OpenGarden();
    ASSERT_EQ(CodeAt(0), "Vuzu");
    Plot(0).SelectPlot();
    ASSERT_EQ(modals_->chains.back()->names.back(), "FriendDetails");
    EXPECT_EQ(modals_->chains.back()->LastData()->TryGetOther<bool>("IsNPC").value, true);
    EXPECT_EQ(modals_->chains.back()->LastData()->TryGetString("FriendCode").value, "");
    // Fired directly on the scene's signal bus, in place of the water button that sends it in the
    // button tests.
    app_->Scenes().ActiveScene()->Container()->Signals().Fire(
        Social::Signals::OnNPCFriendWatered{"fallback", 2});
    EXPECT_TRUE(Record().GetInfo("Vuzu").has_value());
    EXPECT_TRUE(social_->watered.empty());
}

// A sticker id as a watering may carry it: absent, -1 or a real one.
struct IndicatorRow {
    const char* name;
    std::optional<int32_t> sticker;
    bool shown;
};

class GardenStickerIndicator : public GardenVisit, public ::testing::WithParamInterface<IndicatorRow> {};

TEST_P(GardenStickerIndicator, OnlyARealStickerShowsTheIndicator) {
    OpenGarden();
    auto& water = *Object("Plot0").GetComponent<WaterablePlot>();
    auto& indicator = Object("Plot0").CreateChild("Sticker");
    // The scene's plots have no indicator, so one is created and wired here after the opening.
    water.stickerIndicator = &indicator;
    water.ShowStickerIndicator(GetParam().sticker);
    EXPECT_EQ(indicator.ActiveSelf(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Stickers, GardenStickerIndicator,
                         ::testing::Values(IndicatorRow{"None", std::nullopt, false},
                                           IndicatorRow{"MinusOne", -1, false},
                                           IndicatorRow{"Three", 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The cinematic begins with the watering itself, and the camera is sent back to the overview at
// once. The effect waits for the end of the camera's blend. Half a second after the blend the
// cinematic is still on; 3 s later it must have ended, and exactly once, since the whole list of
// changes is compared.
TEST_F(GardenVisit, TheWateringCinematicRunsFromTheBlendToTheDelayAfterTheEffect) {
    social_->status->Friends = {Person("AAAAAAAA", Category::Friend, 0, "tulip")};
    OpenGarden();
    std::vector<bool> cinematic;
    auto sub = Garden().InCinematicChanged().Add([&](bool on) { cinematic.push_back(on); });
    Plot(0).SelectPlot();
    social_->WaterFriend("AAAAAAAA", "fallback", 3).Forget();
    EXPECT_EQ(cinematic, (std::vector<bool>{true}));
    EXPECT_EQ(camera_->calls.back(), "reset");
    camera_->FinishBlend();
    Frames(5);
    EXPECT_EQ(cinematic, (std::vector<bool>{true})) << "the delay after the effect has not passed";
    Frames(30);
    EXPECT_EQ(cinematic, (std::vector<bool>{true, false}));
}

// The scene configures no effects apart from the fallback, so the id cannot be found. The caller
// still gets an effect to play, and the log names the id as well as the error.
TEST_F(GardenVisit, AnUnknownEffectIdPlaysTheFallbackWithBothLogLines) {
    OpenGarden();
    EXPECT_EQ(Boosts().GetGardenEffect("comet"), fallback_);
    EXPECT_TRUE(Console::Contains("Garden Effect Id: comet"));
    EXPECT_TRUE(Console::Contains(BlossomBoosts::Controller::UnknownEffectError));
}

struct StickerRow {
    const char* name;
    std::optional<int32_t> id;
    const char* sprite; // "" for none
};

class GardenStickerLookup : public GardenVisit, public ::testing::WithParamInterface<StickerRow> {};

TEST_P(GardenStickerLookup, StickersAreFoundByIdAndNoneIsRandom) {
    OpenGarden();
    auto& boosts = Boosts();
    // The ids 1 and 3 leave a gap, so a lookup by position would fail: index 1 holds the sticker
    // with id 3, not the one with id 1.
    boosts.stickers = {{1, Platform::Render::Sprite::FromKey("Sprites/Garden/Sticker1")},
                       {3, Platform::Render::Sprite::FromKey("Sprites/Garden/Sticker3")}};
    // Fixes the random choice to the second entry, which is why an absent id must give Sticker3.
    boosts.randomIndex = [](size_t) -> size_t { return 1; };
    auto sprite = boosts.GetSticker(GetParam().id);
    EXPECT_EQ(sprite ? sprite->key : std::string(), GetParam().sprite);
}

// An absent id and the id 0 differ. Absent asks for a random sticker, while 0 is the controller's
// default id for "no sticker" and gives none. The unknown id 9 gives none too and does not fall
// back to a random one.
INSTANTIATE_TEST_SUITE_P(
    Ids, GardenStickerLookup,
    ::testing::Values(StickerRow{"NoneIsRandom", std::nullopt, "Sprites/Garden/Sticker3"},
                      StickerRow{"NoStickerId", 0, ""}, StickerRow{"Known", 1, "Sprites/Garden/Sticker1"},
                      StickerRow{"Unknown", 9, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ effects and content

TEST(GardenShippedContent, EveryEffectEndsAndEveryFlowerHourNamesAKnownEffect) {
    // Reads the real asset folder and not a fake, so faults in the game's own data make this test
    // fail.
    const auto content = GardenContent::Load(std::filesystem::path(TESSARY_ASSETS_DIR) / "garden");
    ASSERT_GE(content.flowers.size(), 4u);
    ASSERT_TRUE(content.fallbackEffect);
    // Vuzu's plot asks for this flower by id, so the shipped data must contain it.
    bool sunflower = false;
    for (const auto& flower : content.flowers) {
        sunflower = sunflower || flower->Id == "sunflower";
        for (const auto& effect : flower->effectTimetable.GardenEffects())
            EXPECT_TRUE(effect) << flower->Id << ": every hour has its effect";
    }
    EXPECT_TRUE(sunflower) << "Vuzu's flower";
    const auto& skeletons = Platform::Media::SkeletonCatalogue::Default();
    auto flowers = skeletons.Find("Skeletons/GardenFlower");
    ASSERT_TRUE(flowers);
    for (const auto& flower : content.flowers)
        EXPECT_TRUE(flowers->HasSkin(flower->animationSkin)) << flower->Id;
    // The animations the garden expects of its flower skeleton; a missing one would leave a plot
    // without that state.
    for (const char* animation : {"idle", "pending", "empty", "bounce", "watering"})
        EXPECT_TRUE(flowers->AnimationDuration(animation)) << animation;
    // An effect that never completed would hold every later one.
    for (const auto& effect : content.effects) {
        // Each effect is created in an application of its own, so nothing is left over from the
        // one before.
        Platform::Engine::Application app(Platform::Engine::ApplicationOptions{
            std::filesystem::temp_directory_path() / "tessary-garden-effects", 1});
        auto& object = app.Instantiate(effect->effectTemplate);
        auto* skeleton = object.GetComponent<Platform::Media::SkeletonAnimation>();
        ASSERT_TRUE(skeleton) << effect->effectId;
        ASSERT_TRUE(skeleton->Skeleton().Data()) << effect->effectId;
        const auto duration =
            skeleton->Skeleton().Data()->AnimationDuration(skeleton->Skeleton().StartingAnimation());
        ASSERT_TRUE(duration) << effect->effectId;
        // A looping animation has no end, so the duration alone would not prove that the effect
        // finishes. Both checks are needed, and the 10 s limit keeps a long effect from holding up
        // the queue.
        EXPECT_FALSE(skeleton->Skeleton().StartingLoop()) << effect->effectId;
        EXPECT_LT(*duration, 10.0) << effect->effectId;
    }
    ASSERT_EQ(content.stickers.size(), 6u);
    // Also fixes the order: the sticker with id n stands at index n - 1, so ids 1 to 6 are at 0 to
    // 5.
    for (int32_t id = 1; id <= 6; ++id)
        EXPECT_EQ(content.stickers[static_cast<size_t>(id - 1)].id, id);
    EXPECT_EQ(content.noSticker.id, 0);
}

// The three JSON texts of one load and a piece of the message that the damaged one must produce.
// The other two are valid, so the fault can only come from the damaged one.
struct ContentFaultRow {
    const char* name;
    const char* effects;
    const char* flowers;
    const char* stickers;
    const char* fault;
};

class GardenContentFaults : public ::testing::TestWithParam<ContentFaultRow> {};

TEST_P(GardenContentFaults, DamagedDataIsRefusedWithItsFault) {
    const auto& row = GetParam();
    try {
        std::string fallback;
        // Effects are read first because the flowers' timetables refer to them by id.
        auto effects = GardenContent::ReadEffects(row.effects, fallback);
        GardenContent::ReadFlowers(row.flowers, effects);
        BlossomBoosts::StickerData none;
        GardenContent::ReadStickers(row.stickers, none);
        // FAIL returns from the test instead of throwing, at least in googletest's default mode,
        // so the handler below does not swallow it.
        FAIL() << "accepted";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find(row.fault), std::string::npos) << e.what();
    }
}

// The smallest valid set of effects: a single one, which is also the fallback.
constexpr const char* GardenOneEffect =
    R"({"fallback": "a", "effects": [{"id": "a", "name": "A", "skeleton": "S"}]})";
constexpr const char* GardenNoFlowers = R"({"flowers": []})";
constexpr const char* GardenNoStickers = R"({"noSticker": 0, "stickers": []})";

// A timetable has one entry for each hour of the day, so the row with a single entry fails on its
// length. The timetable with 'b' is long enough to pass that check and fails on the name instead.
// The id 99999999999 lies beyond the largest 32-bit number, 2147483647, and must be refused rather
// than cut down.
INSTANTIATE_TEST_SUITE_P(
    Files, GardenContentFaults,
    ::testing::Values(
        ContentFaultRow{"EffectWithoutId",
                        R"({"fallback": "a", "effects": [{"name": "A", "skeleton": "S"}]})", GardenNoFlowers,
                        GardenNoStickers, "\"id\""},
        ContentFaultRow{
            "ShortTimetable", GardenOneEffect,
            R"({"flowers": [{"id": "rose", "skin": "rose", "nameKey": "k", "timetable": ["a"]}]})",
            GardenNoStickers, "24 entries"},
        ContentFaultRow{
            "UnknownEffectInTimetable", GardenOneEffect,
            R"({"flowers": [{"id": "rose", "skin": "rose", "nameKey": "k", "timetable": ["b", "a", "a",
                        "a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a",
                        "a", "a"]}]})",
            GardenNoStickers, "unknown effect 'b'"},
        ContentFaultRow{"StickerWithTheNoStickerId", GardenOneEffect, GardenNoFlowers,
                        R"({"noSticker": 0, "stickers": [{"id": 0, "sprite": "x"}]})",
                        "reserved for no stickers"},
        ContentFaultRow{
            "StickersSharingAnId", GardenOneEffect, GardenNoFlowers,
            R"({"noSticker": 0, "stickers": [{"id": 1, "sprite": "x"}, {"id": 1, "sprite": "y"}]})",
            "non-unique"},
        ContentFaultRow{"StickerIdOutOfRange", GardenOneEffect, GardenNoFlowers,
                        R"({"noSticker": 0, "stickers": [{"id": 99999999999, "sprite": "x"}]})",
                        "whole number"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GardenVisit, EffectsPlayOneAfterAnotherThenTheFlowersIdle) {
    social_->status->Friends = {Person("AAAAAAAA", Category::Friend, 0, "tulip")};
    OpenGarden();
    const auto content = GardenContent::Load(std::filesystem::path(TESSARY_ASSETS_DIR) / "garden");
    auto& boosts = Boosts();
    boosts.gardenEffects = content.effects;
    // Queued by hand before the first effect starts, so that the controller finds it when that
    // effect ends.
    boosts.QueuedEffectIds().push_back("rainbow");
    boosts.SpawnGardenEffect(boosts.GetGardenEffect("sparkles"));
    ASSERT_TRUE(boosts.ActiveSkeletonAnimation());
    EXPECT_EQ(boosts.ActiveSkeletonAnimation()->Skeleton().DataKey(), "Skeletons/GardenEffect/Sparkles");
    // Two seconds: Sparkles has ended and Rainbow, taken from the queue, is playing. Another two
    // seconds later that one has ended as well and the queue is empty.
    Frames(20);
    ASSERT_TRUE(boosts.ActiveSkeletonAnimation());
    EXPECT_EQ(boosts.ActiveSkeletonAnimation()->Skeleton().DataKey(), "Skeletons/GardenEffect/Rainbow");
    Frames(20);
    EXPECT_FALSE(boosts.ActiveSkeletonAnimation());
    EXPECT_TRUE(boosts.QueuedEffectIds().empty());
}

TEST_F(GardenVisit, AGardenLeftMidEffectCallsNothingMore) {
    OpenGarden();
    const auto content = GardenContent::Load(std::filesystem::path(TESSARY_ASSETS_DIR) / "garden");
    Boosts().gardenEffects = content.effects;
    Boosts().QueuedEffectIds().push_back("rainbow");
    Boosts().SpawnGardenEffect(Boosts().GetGardenEffect("sparkles"));
    // Leaves the garden 0.3 s into the first effect, with the second still queued. The frames
    // after the closing cover 4 s, the time in which both effects would have ended, so a callback
    // left behind by either would fire in that span.
    Frames(3);
    CloseScene();
    Frames(40); // AddressSanitizer watches that nothing reaches the gone controller
    SUCCEED();
}

// ------------------------------------------------------------------ hiding

class GardenHiding : public GardenVisit {
protected:
    // Adds a nameplate to the garden that is already open. The canvas group is wired before the
    // next tick, and its alpha shows whether the nameplate is hidden (0) or visible (1).
    Engine::UI::CanvasGroup& AddNameplate() {
        auto& o = app_->CreateGameObject("HidingNameplate");
        auto& group = o.AddComponent<Engine::UI::CanvasGroup>();
        auto& hide = o.AddComponent<HideElements::HideNameplate>();
        hide.nameplate = &group;
        return group;
    }
};

// Two things hide the nameplate, a cinematic and a close-up, and the cinematic wins while it
// lasts. A camera reset during it shows nothing. Its end shows the nameplate even though the
// camera went into a close-up meanwhile. Only a close-up that begins outside a cinematic hides it
// again, until the camera returns. Each step gets 1 s for the fade.
TEST_F(GardenHiding, ACloseUpDuringACinematicStaysHiddenAndTheCinematicsEndShowsAgain) {
    OpenGarden();
    auto& group = AddNameplate();
    Garden().TriggerCinematicMode(true);
    Frames(10);
    EXPECT_FLOAT_EQ(group.alpha, 0);
    camera_->ResetToPrimary();
    Frames(10);
    EXPECT_FLOAT_EQ(group.alpha, 0) << "a camera reset during a cinematic shows nothing";
    camera_->FocusOnVirtualCamera("FriendshipPlot1");
    Garden().TriggerCinematicMode(false);
    Frames(10);
    EXPECT_FLOAT_EQ(group.alpha, 1) << "the end of the cinematic shows, close-up or not";
    camera_->FocusOnVirtualCamera("FriendshipPlot1");
    Frames(10);
    EXPECT_FLOAT_EQ(group.alpha, 0) << "a close-up outside a cinematic hides";
    camera_->ResetToPrimary();
    Frames(10);
    EXPECT_FLOAT_EQ(group.alpha, 1);
}

// ------------------------------------------------------------------ stickers and the character friend

TEST_F(GardenVisit, APickerWithoutStickersHasTheNoStickerToggleOnAlone) {
    OpenGarden();
    auto& screen = app_->CreateGameObject("StickerScreen");
    // Kept inactive while it is put together, so that the picker starts only after its container,
    // group and template are set.
    screen.SetActive(false);
    auto& row = screen.CreateChild("Row");
    auto& group = row.AddComponent<Engine::UI::ToggleGroup>();
    auto& context = screen.AddComponent<Engine::ObjectContext>();
    auto& picker = context.AddInstaller<StickerPickerController>();
    picker.container = &row;
    picker.toggleGroup = &group;
    picker.stickerToggleTemplate = Engine::Template("Toggle", [](Engine::GameObject& root) {
        auto& toggle = root.AddComponent<Engine::UI::Toggle>();
        root.AddComponent<StickerToggle>().toggle = &toggle;
    });
    // An unusual id, so that the final check cannot pass by a default of 0.
    Boosts().noSticker.id = 7;
    // An id that no toggle has. With no stickers configured, the picker must drop this choice and
    // settle on the "no sticker" toggle, which is the only one it makes.
    picker.SelectSticker(-5);
    screen.SetActive(true);
    Frames(2);
    ASSERT_EQ(picker.Toggles().size(), 1u);
    EXPECT_TRUE(picker.Toggles()[0]->toggle->IsOn());
    EXPECT_EQ(picker.StickerId(), 7);
}

// A group of the character friend experiment and the value the dialogue variable must get.
struct LessonGroupRow {
    const char* name;
    uint32_t group;
    bool value;
};

class GardenLessonGroup : public GardenVisit, public ::testing::WithParamInterface<LessonGroupRow> {};

TEST_P(GardenLessonGroup, SetExperimentGroupIsTrueOnlyInGroupOne) {
    experiments_->groups[Controller::FriendableNpcsExperiment] = GetParam().group;
    OpenGarden();
    ASSERT_TRUE(runner_->HasCommandHandler("setExperimentGroup"));
    Lesson().SetExperimentGroup("$inLesson");
    // Asserted before the lookup below, because operator[] on the map would create a missing entry
    // as false, and the rows that expect false would then pass without any write.
    ASSERT_TRUE(dialogue_->bools.count("$inLesson"));
    EXPECT_EQ(dialogue_->bools["$inLesson"], GetParam().value);
}

// Group 2 gives false like group 0: the command tests for group 1 exactly, not for taking part in
// the experiment.
INSTANTIATE_TEST_SUITE_P(Groups, GardenLessonGroup,
                         ::testing::Values(LessonGroupRow{"Group0", 0, false},
                                           LessonGroupRow{"Group1", 1, true},
                                           LessonGroupRow{"Group2", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GardenVisit, ALessonCommandBeforeTheGroupsAreKnownOnlyLogs) {
    // The group is already set to 1 but the experiments are not ready. The commands must not act
    // on a group that is not known yet, so they write no variable, start no dialogue and log
    // instead.
    experiments_->ready = false;
    experiments_->groups[Controller::FriendableNpcsExperiment] = 1;
    OpenGarden();
    Lesson().SetExperimentGroup("$inLesson");
    Lesson().ShowWateringFtue();
    EXPECT_TRUE(dialogue_->bools.empty());
    EXPECT_TRUE(dialogue_->started.empty());
    EXPECT_TRUE(Console::Contains(FriendshipGardenNpcFriendExperimentController::NotAssignedError));
    EXPECT_TRUE(Console::Contains("before the experiment was ready"));
}

// In group 1, choosing a friend's plot begins the watering lesson. The list of started nodes holds
// just that one, as the player has a nickname and so gets no first-time flow before it.
TEST_F(GardenVisit, TheWateringLessonRunsBeforeFriendDetailsInItsGroup) {
    experiments_->groups[Controller::FriendableNpcsExperiment] = 1;
    social_->status->Friends = {Person("AAAAAAAA", Category::Friend, 1, "tulip")};
    OpenGarden();
    Plot(1).SelectPlot();
    EXPECT_EQ(dialogue_->started, (std::vector<std::string>{"FriendshipGarden_WateringLesson"}));
}

// The lesson raises the canvas so that the dialogue lies above the garden and has to remember the
// order it found, 5 here. Disabling the component in the middle of the lesson must put that value
// back and also take its command out of the runner.
TEST_F(GardenVisit, ALessonCutShortGivesTheDialogueCanvasItsSortingBack) {
    OpenGarden();
    auto& canvasObject = app_->CreateGameObject("LessonDialogueCanvas");
    auto& canvas = canvasObject.AddComponent<Engine::UI::Canvas>();
    canvas.SetSortingOrder(5);
    Lesson().dialogueCanvas = &canvas;
    Lesson().StartWateringFtue();
    EXPECT_EQ(canvas.SortingOrder(), FriendshipGardenNpcFriendExperimentController::LessonSortingOrder);
    Lesson().SetEnabled(false);
    EXPECT_EQ(canvas.SortingOrder(), 5);
    EXPECT_FALSE(runner_->HasCommandHandler("endWateringFtue"));
}

// ------------------------------------------------------------------ the water button

// A screen with a water button (and a sticker picker when `picker`), shown in the garden's chain.
UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen>
GardenWaterScreen(const std::string& name, bool picker) {
    return UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen>(
        Engine::Template(name, [picker](Engine::GameObject& root) {
            auto& context = root.AddComponent<Engine::ObjectContext>();
            context.AddInstaller<PlayerState::SimpleData>();
            if (picker)
                context.AddInstaller<StickerPickerController>().SelectSticker(3);
            root.AddComponent<GardenFakeScreen>();
            auto& button = root.CreateChild("WaterButton");
            button.AddComponent<Engine::UI::Button>();
            // The button's own template is made by calling this function again. That does not
            // recurse endlessly, because the call sits inside the building function and so runs
            // only when a screen is created.
            button.AddComponent<WaterButton>().stickerPickerTemplate =
                GardenWaterScreen("StickerChoice", true);
        }));
}

class GardenWatering : public GardenVisit {
protected:
    // Shows the screen with the keyed values the plot's screens give, then lets it start.
    WaterButton& Show(const std::string& name, bool picker, bool npc, bool withData = true) {
        auto& chain = *Garden().ModalChain();
        auto shown = chain.SetModalWithSimpleData(GardenWaterScreen(name, picker));
        if (withData) {
            // The values are set after the screen was put into the chain but before the first
            // frame, so the button finds them when it starts.
            shown.Data->Other.Set("CanWater", true);
            shown.Data->Strings.Set("FriendCode", std::string(npc ? "" : "AAAAAAAA"));
            shown.Data->Strings.Set("GardenEffectId", std::string("fallback"));
            if (npc)
                shown.Data->Other.Set("IsNPC", true);
        }
        Frames(2);
        // The water button is the only child the template creates, hence child 0.
        return *shown.Screen->RootObject()
                    .GetTransform()
                    .GetChild(0)
                    .GetGameObject()
                    .GetComponent<WaterButton>();
    }
    GardenFakeChain& Chain() { return *modals_->chains.back(); }
};

// Without its data the button cannot know whom to water, so it has to make itself unclickable and
// log that, instead of failing on a tap.
TEST_F(GardenWatering, AButtonWithoutItsDataDisablesItself) {
    OpenGarden();
    auto& button = Show("FriendDetails", false, false, false);
    EXPECT_FALSE(button.GetComponent<Engine::UI::Button>()->Interactable());
    EXPECT_TRUE(Console::Contains(WaterButton::MissingDataError));
}

// On a screen without a sticker picker a tap waters nobody yet. It opens the sticker choice and
// hands the friend, the effect and the permission on, since the button there needs the same data.
TEST_F(GardenWatering, TheDetailsButtonOpensTheStickerChoiceWithItsData) {
    OpenGarden();
    auto& button = Show("FriendDetails", false, false);
    EXPECT_FALSE(button.InStickerPicker());
    button.OnTap();
    EXPECT_EQ(Chain().names.back(), "StickerChoice");
    auto* data = Chain().LastData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->TryGetString("FriendCode").value, "AAAAAAAA");
    EXPECT_EQ(data->TryGetString("GardenEffectId").value, "fallback");
    EXPECT_EQ(data->TryGetOther<bool>("CanWater").value, true);
    EXPECT_TRUE(social_->watered.empty());
}

TEST_F(GardenWatering, TheStickerChoiceWatersAFriendThroughTheBackendWithTheChosenSticker) {
    social_->status->Friends = {Person("AAAAAAAA", Category::Friend, 0, "tulip")};
    OpenGarden();
    std::optional<int32_t> sent;
    // The fake's list of waterings holds codes only, so the sticker is caught from its event.
    auto sub =
        social_->FocusedFriendWatered().Add([&](const std::string&, std::optional<int32_t> s) { sent = s; });
    auto& button = Show("StickerChoice", true, false);
    ASSERT_TRUE(button.InStickerPicker());
    button.OnTap();
    EXPECT_EQ(social_->watered, (std::vector<std::string>{"AAAAAAAA"}));
    // The sticker that the screen's template selected beforehand, read from the picker at the tap.
    EXPECT_EQ(sent, 3);
}

// The same tap with the character friend's data: the watering goes out as a signal with effect and
// sticker. The backend is not called, but the analytics event is still sent.
TEST_F(GardenWatering, TheStickerChoiceWatersVuzuWithoutTheBackend) {
    OpenGarden();
    std::optional<Social::Signals::OnNPCFriendWatered> fired;
    auto sub =
        app_->Scenes().ActiveScene()->Container()->Signals().Subscribe<Social::Signals::OnNPCFriendWatered>(
            [&](const Social::Signals::OnNPCFriendWatered& s) { fired = s; });
    auto& button = Show("StickerChoice", true, true);
    button.OnTap();
    ASSERT_TRUE(fired);
    EXPECT_EQ(fired->GardenEffect, "fallback");
    EXPECT_EQ(fired->StickerId, 3);
    EXPECT_TRUE(social_->watered.empty());
    ASSERT_FALSE(analytics_->events.empty());
    EXPECT_EQ(analytics_->events.back().name, "SocialWateredFriendsFlower");
}

// ------------------------------------------------------------------ the player's plot

TEST_F(GardenVisit, ThePlayersPlotShowsTheNicknameAndOpensTheCardWithTheFlowersName) {
    // The card is expected in the modals' own list of pushed screens, while the garden's chain
    // stays empty.
    OpenGarden();
    auto& own = *Object("PlayerPlot").GetComponent<CurrentPlayerPlot>();
    EXPECT_EQ(own.nameplateText->GetText(), "Ana");
    EXPECT_TRUE(own.namePlate->ActiveSelf());
    Engine::UI::PointerEventData tap;
    own.OnPointerClick(tap);
    ASSERT_EQ(modals_->pushed, (std::vector<std::string>{"PlayerCard"}));
    EXPECT_TRUE(modals_->chains.back()->names.empty()) << "the card is outside the garden's chain";
}

TEST_F(GardenVisit, APlayerFlowerThatMatchesNoTypeShowsTheDefaultSkinAndNoName) {
    // This flower also makes the account a broken one. The fake has no answer to the repair, so
    // "orchid" is still held when the card opens.
    social_->status->Settings->ClippingType = "orchid";
    OpenGarden();
    auto& own = *Object("PlayerPlot").GetComponent<CurrentPlayerPlot>();
    own.OpenPlayerCard();
    EXPECT_TRUE(Console::Contains("Clipping type: orchid"));
    EXPECT_TRUE(
        Console::Contains("Could not match current player's clipping type to a configured flower type!"));
}

TEST_F(GardenVisit, ALoadWithPlantingInstructionsOpensInPlantingModeWithTheAcceptPopup) {
    // Set before the opening, because the instructions are bound into the container only when they
    // are present.
    instructions_ = std::make_shared<PlantingModeInstructions>();
    instructions_->FriendInfo = Person("EEEEEEEE", Category::Incoming, std::nullopt);
    instructions_->FriendInfo.Nickname = "Eve";
    OpenGarden();
    Frames(1);
    EXPECT_TRUE(Garden().PlantingMode());
    ASSERT_FALSE(modals_->chains.back()->names.empty());
    EXPECT_EQ(modals_->chains.back()->names.back(), "Accept");
    // With a nickname the popup shows that, where the test without one got the code.
    EXPECT_EQ(modals_->chains.back()->LastData()->TryGetString("FriendName").value, "Eve");
    Plot(2).SelectPlot();
    // Leaves the mode without accepting anyone. The choice returns to -1 and the highlight of bed
    // 2 must fade as well, for which the second below is needed.
    Garden().ExitPlantingMode();
    EXPECT_FALSE(Garden().PlantingMode());
    EXPECT_EQ(Garden().PlantModeIndex(), -1);
    Frames(10);
    EXPECT_FLOAT_EQ(Plot(2).highlight->Color().a, 0.f) << "leaving the mode fades the chosen bed's highlight";
}

// ------------------------------------------------------------------ received boosts

struct StickerCacheRow {
    const char* name;
    std::vector<GardenReceived> received;
    BlossomBoosts::ReceivedBoosts::StickerQueue expected;
};

class GardenStickerCache : public ::testing::TestWithParam<StickerCacheRow> {};

TEST_P(GardenStickerCache, StickersAreGroupedBySenderWithoutMinusOneOrRepeats) {
    // Calls the grouping by itself, without a scene, so the rows show just how a received list
    // becomes the queue.
    EXPECT_EQ(BlossomBoosts::ReceivedBoosts::CacheStickers(GetParam().received), GetParam().expected);
}

// In the first row A sent 5, 5, nothing, -1 and 7. The repeated 5 and the -1 are dropped, but the
// boost without a sticker stays as an absent value, which gives 5, absent, 7. In the second row B
// comes before A because B's first boost arrived earlier.
INSTANTIATE_TEST_SUITE_P(
    Rows, GardenStickerCache,
    ::testing::Values(
        StickerCacheRow{
            "RepeatsAndMinusOneGoAbsentStays",
            {{"A", "e", 5}, {"A", "e", 5}, {"A", "e", std::nullopt}, {"A", "e", -1}, {"A", "e", 7}},
            {{"A", {5, std::nullopt, 7}}}},
        StickerCacheRow{"SendersInOrderOfFirstAppearance",
                        {{"B", "e", 1}, {"A", "e", 2}, {"B", "e", 3}},
                        {{"B", {1, 3}}, {"A", {2}}}},
        // Nothing to show for them: an empty list would never be shown and so never leave the queue.
        StickerCacheRow{"ASenderOfOnlyMinusOneHasNoEntry", {{"A", "e", -1}, {"B", "e", 4}}, {{"B", {4}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A garden whose friends' plots have flowers and sticker bubbles, opened with a blossom-boost backend
// that answers when the test says.
class GardenReceivedBoosts : public GardenVisit {
protected:
    // Fills all four spots, so each plot number stands for one known friend, and sets the backend
    // so that the next opening binds it.
    void SetUp() override {
        GardenVisit::SetUp();
        boostClient_ = std::make_shared<GardenFakeBoostClient>();
        social_->status->Friends = {Person("AAAAAAAA", Category::Friend, 0, "tulip"),
                                    Person("BBBBBBBB", Category::Friend, 1, "rose"),
                                    Person("CCCCCCCC", Category::Friend, 2, "daisy"),
                                    Person("DDDDDDDD", Category::Friend, 3, "rose")};
    }

    void TearDown() override {
        // A collection still waiting ends unanswered, so that nothing waits on the fake any more.
        if (boostClient_->pending)
            boostClient_->pending->TrySetResult(std::nullopt);
        GardenVisit::TearDown();
    }
    // Opens the garden and dresses its plots before they are populated (when the boosts play).
    void Visit() {
        // Holds the opening at its fetch. Flowers, bubbles and effects are added below while the
        // plots are still unfilled, and only then is the fetch answered; otherwise the boosts
        // would play on plots that have nothing to show them with.
        social_->pendingFetch = std::make_shared<Platform::Async::CompletionSource<bool>>();
        OpenGarden();
        const auto content = GardenContent::Load(std::filesystem::path(TESSARY_ASSETS_DIR) / "garden");
        Boosts().gardenEffects = content.effects;
        Boosts().stickers = content.stickers;
        for (int i = 0; i < PlotCount; ++i) {
            auto& o = Object("Plot" + std::to_string(i));
            auto& flower = o.CreateChild("Flower").AddComponent<Platform::Media::SkeletonAnimation>();
            flower.Skeleton().SetSkeletonData("Skeletons/GardenFlower");
            Plot(i).flowerAnimation = &flower;
            auto& bubbleObject = o.CreateChild("StickerContainer");
            auto& container = bubbleObject.AddComponent<BlossomBoosts::StickerContainer>();
            container.dialogueBubble =
                &bubbleObject.CreateChild("Bubble").AddComponent<Platform::Render::SpriteRenderer>();
            container.stickerImage =
                &bubbleObject.CreateChild("Sticker").AddComponent<Platform::Render::SpriteRenderer>();
            Plot(i).stickerContainer = &container;
        }
        social_->pendingFetch->TrySetResult(true);
        Frames(1);
    }
    // Answers the collection and gives it a frame to arrive. When no fetch is waiting, the
    // assertion records a failure but leaves only this helper, and the calling test goes on.
    void Answer(std::vector<GardenReceived> boosts) {
        ASSERT_TRUE(boostClient_->pending);
        boostClient_->pending->TrySetResult(std::move(boosts));
        Frames(1);
    }
    // The animation on the flower's track 0, with a marker text when there is none.
    std::string PlayingOn(int plot) {
        auto current = Plot(plot).FlowerAnimation()->State().GetCurrent(0);
        return current ? current->animation : "(none)";
    }
    std::string ActiveEffect() {
        auto* active = Boosts().ActiveSkeletonAnimation();
        return active ? active->Skeleton().DataKey() : "(none)";
    }
    BlossomBoosts::StickerContainer& Bubble(int plot) { return *Plot(plot).StickerContainer(); }
    float BubbleAlpha(int plot) { return Bubble(plot).dialogueBubble->Color().a; }
};

TEST_F(GardenReceivedBoosts, EachDistinctEffectPlaysOnceInArrivalOrderWhileAllWaterersBounce) {
    Visit();
    // Three friends sent Sparkles and one sent Rainbow, so two effects play, not four. All four
    // flowers bounce from the start, even the one whose effect is still waiting.
    Answer({{"AAAAAAAA", "sparkles", std::nullopt},
            {"BBBBBBBB", "sparkles", 1},
            {"CCCCCCCC", "sparkles", 2},
            {"DDDDDDDD", "rainbow", 3}});
    EXPECT_EQ(ActiveEffect(), "Skeletons/GardenEffect/Sparkles");
    for (int i = 0; i < PlotCount; ++i)
        EXPECT_EQ(PlayingOn(i), "bounce") << "plot " << i;
    // After 1.6 s Sparkles has ended and Rainbow plays; after another 1.6 s nothing is left.
    Frames(16);
    EXPECT_EQ(ActiveEffect(), "Skeletons/GardenEffect/Rainbow");
    EXPECT_EQ(PlayingOn(3), "bounce");
    Frames(16);
    EXPECT_EQ(ActiveEffect(), "(none)");
    Frames(10); // the last loop of the bounce, then the queued idle
    for (int i = 0; i < PlotCount; ++i)
        EXPECT_EQ(PlayingOn(i), "idle") << "plot " << i;
    EXPECT_TRUE(received_->friendsThatWateredMe.empty());

    ASSERT_FALSE(analytics_->events.empty());
    const auto& entered = analytics_->events.front();
    EXPECT_EQ(entered.name, "SocialEnteredFriendshipGarden");
    // Four friends sent boosts, but the value expected is 2, in line with the two distinct effects
    // listed below it.
    EXPECT_EQ(*entered.data.Find("FriendsWateredCount"), Platform::Analytics::Value(2));
    EXPECT_EQ(*entered.data.Find("FriendTotal"), Platform::Analytics::Value(4));
    EXPECT_EQ(*entered.data.Find("EffectsUnlocked"),
              Platform::Analytics::Value(std::vector<std::string>{"sparkles", "rainbow"}));
    // The account in this test has no list of unlocked effects, and -1 reports that. The test with
    // an absent boost list has three entries there and expects 3.
    EXPECT_EQ(*entered.data.Find("TotalEffectsUnlocked"), Platform::Analytics::Value(-1));
    EXPECT_EQ(boostClient_->fetches, 1);
}

TEST_F(GardenReceivedBoosts, AGardenLeftMidEffectPlaysTheRestNextVisitWithoutFetching) {
    Visit();
    // With -1 as the sticker nothing is queued for the bubbles, so just the effects are left to
    // carry over.
    Answer({{"AAAAAAAA", "sparkles", -1}, {"BBBBBBBB", "rainbow", -1}, {"CCCCCCCC", "moonglow", -1}});
    // After 1.6 s Sparkles is over and Rainbow has begun; this is the moment the garden is left.
    Frames(16);
    ASSERT_EQ(ActiveEffect(), "Skeletons/GardenEffect/Rainbow");
    CloseScene();
    Frames(3);

    Visit();
    // Still the one fetch of the first visit: as long as the queues hold something, the garden
    // plays from them. Rainbow had already started and does not come again. The three friends'
    // flowers bounce once more, and the fourth, whose friend sent nothing, does not.
    EXPECT_EQ(boostClient_->fetches, 1);
    EXPECT_EQ(ActiveEffect(), "Skeletons/GardenEffect/Moonglow");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(PlayingOn(i), "bounce") << "plot " << i;
    EXPECT_NE(PlayingOn(3), "bounce");
}

TEST_F(GardenReceivedBoosts, ARestartedRunFetchesAfresh) {
    Visit();
    Answer({{"AAAAAAAA", "sparkles", -1}, {"BBBBBBBB", "rainbow", -1}});
    CloseScene();
    Frames(3);
    // A full restart builds a new project context, and with it new queues.
    received_ = std::make_shared<BlossomBoosts::ReceivedBoosts>();
    Visit();
    // With empty queues the garden has to ask the backend again. This second fetch is left open,
    // and the teardown ends it.
    EXPECT_EQ(boostClient_->fetches, 2);
}

// The display time is 5 s and counts only while the plot is looked at. Ten seconds without a look
// change nothing. A look of 3 s is interrupted, and the 5 s away do not count. The second look
// needs the remaining 2 s, and 22 frames leave 0.2 s for the fade. Only then does the sticker
// leave the queue.
TEST_F(GardenReceivedBoosts, AStickerStaysUntilItsPlotWasLookedAtForTheDisplayTime) {
    Visit();
    Answer({{"BBBBBBBB", "sparkles", 3}});
    Frames(3);
    EXPECT_FLOAT_EQ(BubbleAlpha(1), 1);
    EXPECT_TRUE(Bubble(1).stickerImage->Sprite().has_value());
    Frames(100); // never looked at: the sticker stays
    EXPECT_FLOAT_EQ(BubbleAlpha(1), 1);
    ASSERT_NE(received_->StickersOf("BBBBBBBB"), nullptr);

    Plot(1).Focus();
    Frames(30);
    // Closing the screen that the focus opened is what ends the look.
    modals_->chains.back()->CloseByItself(); // looked away after 3 s
    Frames(50);
    EXPECT_FLOAT_EQ(BubbleAlpha(1), 1);
    Plot(1).Focus();
    Frames(22); // the other 2 s, then the fade
    EXPECT_FLOAT_EQ(BubbleAlpha(1), 0);
    EXPECT_EQ(received_->StickersOf("BBBBBBBB"), nullptr);
    EXPECT_TRUE(received_->Empty());
}

TEST_F(GardenReceivedBoosts, WithoutStickersABoostWithoutOneShowsAnEmptyBubbleForTheNormalTime) {
    Visit();
    // Emptied before the answer, because the bubbles are filled as soon as the boosts arrive. The
    // random choice then has nothing to pick from.
    Boosts().stickers.clear();
    Answer({{"AAAAAAAA", "sparkles", std::nullopt}});
    Plot(0).Focus();
    Frames(3);
    EXPECT_FLOAT_EQ(BubbleAlpha(0), 1);
    EXPECT_FALSE(Bubble(0).stickerImage->Sprite().has_value());
    // Together with the 3 frames before, 4.8 s of looking: just short of the 5 s display time. The
    // 10 frames after it pass that limit and the fade.
    Frames(45);
    EXPECT_FLOAT_EQ(BubbleAlpha(0), 1);
    Frames(10);
    EXPECT_FLOAT_EQ(BubbleAlpha(0), 0);
    EXPECT_TRUE(received_->queuedStickers.empty());
}

// The unknown sender has no plot to show a sticker on, so it stays in the queue, and it must not
// keep the other friend's sticker on plot 0 from showing.
TEST_F(GardenReceivedBoosts, StickersOfSomeoneWithoutAFriendsPlotStayQueued) {
    Visit();
    Answer({{"ZZZZZZZZ", "sparkles", 2}, {"AAAAAAAA", "sparkles", 4}});
    ASSERT_NE(received_->StickersOf("ZZZZZZZZ"), nullptr);
    EXPECT_EQ(*received_->StickersOf("ZZZZZZZZ"), (BlossomBoosts::ReceivedBoosts::StickerList{2}));
    EXPECT_TRUE(Bubble(0).Displaying());
}

TEST_F(GardenReceivedBoosts, RemovingAStickerOfAFriendNotQueuedLogsAndChangesNothing) {
    Visit();
    Answer({{"AAAAAAAA", "sparkles", 4}});
    // Removing something for a friend who is not queued only logs. An absent sticker id is written
    // as nothing, which leaves two spaces in the second message. The sticker of the friend who is
    // queued must stay.
    Boosts().RemoveStickerFromQueue("QQQQQQQQ", 5);
    Boosts().RemoveStickerFromQueue("QQQQQQQQ", std::nullopt);
    EXPECT_TRUE(Console::Contains("Failed to remove 5 from the queued stickers because "
                                  "QQQQQQQQ couldn't be found in the queue."));
    EXPECT_TRUE(Console::Contains("Failed to remove  from the queued stickers because "
                                  "QQQQQQQQ couldn't be found in the queue."));
    ASSERT_NE(received_->StickersOf("AAAAAAAA"), nullptr);
}

TEST_F(GardenReceivedBoosts, NoBoostsInPlantingMode) {
    // In planting mode the garden does not even ask for boosts. No fetch is open afterwards, the
    // case for which the teardown checks `pending`.
    instructions_ = std::make_shared<PlantingModeInstructions>();
    instructions_->FriendInfo = Person("EEEEEEEE", Category::Friend, std::nullopt);
    Visit();
    EXPECT_EQ(boostClient_->fetches, 0);
}

TEST_F(GardenReceivedBoosts, AnAbsentListShowsNothingAndRecordsTheVisit) {
    // Gives the account three unlocked effects, so the reported total is a real count and not the
    // -1 for an absent list.
    social_->status->Settings->TotalGardenEffects =
        std::vector<std::string>{"sparkles", "rainbow", "moonglow"};
    Visit();
    // An absent list differs from an empty one, but the visit goes on in the same way: nothing
    // plays, and the event is still recorded with a count of 0.
    boostClient_->pending->TrySetResult(std::nullopt);
    Frames(1);
    EXPECT_EQ(ActiveEffect(), "(none)");
    ASSERT_FALSE(analytics_->events.empty());
    EXPECT_EQ(*analytics_->events.front().data.Find("FriendsWateredCount"), Platform::Analytics::Value(0));
    EXPECT_EQ(*analytics_->events.front().data.Find("TotalEffectsUnlocked"), Platform::Analytics::Value(3));
}

// Sticker ids given to the controller and the exact list of faults it must return.
struct StickerValidationRow {
    const char* name;
    std::vector<int32_t> ids;
    std::vector<std::string> faults;
};

class GardenStickerValidation : public ::testing::TestWithParam<StickerValidationRow> {};

TEST_P(GardenStickerValidation, StickerIdsAreUniqueAndNeverTheNoStickerId) {
    // Validation needs no scene, so a plain controller is enough. Its "no sticker" id keeps the
    // default 0, which is why the row {0, 1} is a fault. The repeated 1 in {1, 2, 1} gives a
    // single fault.
    BlossomBoosts::Controller boosts;
    for (int32_t id : GetParam().ids)
        boosts.stickers.push_back({id, {}});
    EXPECT_EQ(boosts.Validate(), GetParam().faults);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GardenStickerValidation,
    ::testing::Values(
        StickerValidationRow{"Distinct", {1, 2, 3}, {}},
        StickerValidationRow{"TheNoStickerId", {0, 1}, {BlossomBoosts::Controller::SameIdAsNoStickerError}},
        StickerValidationRow{"Repeated", {1, 2, 1}, {BlossomBoosts::Controller::NonUniqueStickerIdsError}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GardenShippedStickers, PassTheControllersValidation) {
    const auto content = GardenContent::Load(std::filesystem::path(TESSARY_ASSETS_DIR) / "garden");
    BlossomBoosts::Controller boosts;
    boosts.stickers = content.stickers;
    // Copied along with the stickers, since validation compares their ids with this one.
    boosts.noSticker = content.noSticker;
    EXPECT_TRUE(boosts.Validate().empty());
}

// Month, day and hour are written without a leading zero, minutes and seconds with one, on a
// 12-hour clock: 14:07:09 on 2 May becomes "5/2/2024 2:07:09 PM".
TEST_F(GardenVisit, APendingRequestsDateShowsInTheGeneralDateAndTimeForm) {
    auto outgoing = Person("DDDDDDDD", Category::Outgoing, 1);
    outgoing.Date = DateTime(2024, 5, 2, 14, 7, 9, 0, DateTimeKind::Local);
    social_->status->OutgoingFriendRequests = {outgoing};
    OpenGarden();
    Plot(1).Focus();
    auto* data = modals_->chains.back()->LastData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->TryGetString("FriendshipDuration").value, "5/2/2024 2:07:09 PM");
}

// ------------------------------------------------------------------ the scripts' commands

// An error screen that stays until the test closes it.
class GardenFakeErrorScreen final : public Engine::Component, public UI::Modal::ErrorDisplay::IDisplayScreen {
public:
    Platform::Event<>& OnStartHideAndDestroy() override { return start_; }
    Platform::Event<>& OnFinishedHideAndDestroy() override { return finished_; }
    Engine::GameObject& RootObject() override { return GetGameObject(); }
    void Show() override {}
    // Both events are raised before the object is destroyed, because they are members of this
    // component and go with it. Whoever waits for the screen to finish is told here.
    void HideAndDestroy() override {
        start_.Invoke();
        finished_.Invoke();
        GetGameObject().Destroy();
    }
    void SetText(const std::string&, const std::string&) override {}
    // Keeps the failure as text, so that it can be read without rethrowing it.
    void SetError(std::exception_ptr e) override { error = Platform::Async::DescribeException(e); }
    std::string error;

private:
    Platform::Event<> start_, finished_;
};

class GardenErrorTemplates final : public GardenFakeTemplates {
public:
    // Only the error display differs from the base fake; its template creates a screen that closes
    // when the test says so.
    UI::Modal::ScreenTemplate<UI::Modal::ErrorDisplay::IDisplayScreen> ErrorDisplay() const override {
        return UI::Modal::ScreenTemplate<UI::Modal::ErrorDisplay::IDisplayScreen>(Engine::Template(
            "ErrorScreen", [](Engine::GameObject& root) { root.AddComponent<GardenFakeErrorScreen>(); }));
    }
};

// A garden with its commands and signpost, for a player without a nickname yet.
class GardenCommands : public GardenVisit {
protected:
    void SetUp() override {
        GardenVisit::SetUp();
        // Replaced before the garden is opened, as the templates are bound during the load. The
        // missing nickname puts the player before the first-time setup.
        templates_ = std::make_shared<GardenErrorTemplates>();
        social_->status->Settings->Nickname.reset();
    }
    // Adds the signpost and the command component after the garden has loaded. The skeleton and
    // the signpost are wired before the single frame that lets both start.
    void Open() {
        OpenGarden();
        auto& sign = app_->Scenes().ActiveScene()->CreateGameObject("Signpost");
        auto& skeleton = sign.AddComponent<Platform::Media::SkeletonAnimation>();
        skeleton.Skeleton().SetSkeletonData("Skeletons/GardenSignpost");
        signpost_ = &sign.AddComponent<SignpostAnimation>();
        signpost_->skeleton = &skeleton;
        commands_ = &app_->Scenes()
                         .ActiveScene()
                         ->CreateGameObject("GardenController")
                         .AddComponent<GardenController>();
        commands_->signpostAnimation = signpost_;
        Frames(1);
    }
    // Runs the setup as the script's command would. "$ok" is the dialogue variable that receives
    // the outcome, and the returned task is what holds the script.
    Platform::Async::Task<void> RunSetup(const std::string& nickname) {
        return commands_->RunSocialFirstTimeSetup("$ok", nickname);
    }
    std::string SignpostPlaying() {
        auto current = signpost_->skeleton->State().GetCurrent(0);
        return current ? current->animation : "(none)";
    }
    std::string Sign() {
        return Object("PlayerPlot").GetComponent<CurrentPlayerPlot>()->nameplateText->GetText();
    }
    // Searches the root objects on each call, so it gives null before an error was shown and again
    // once the screen is destroyed.
    GardenFakeErrorScreen* ErrorScreen() {
        for (auto* o : app_->Scenes().ActiveScene()->RootObjects())
            if (auto* screen = o->GetComponent<GardenFakeErrorScreen>())
                return screen;
        return nullptr;
    }

    SignpostAnimation* signpost_ = nullptr;
    GardenController* commands_ = nullptr;
};

// Follows the setup through the signpost's stages. The entry plays at once, and 0.8 s later the
// sign idles while the backend's answer is held back. After the answer the nickname and the
// variable are set within a frame, but the task stays open until the exit animation has played, so
// the script does not talk over it.
TEST_F(GardenCommands, AReducedSetupPlaysTheSignpostAroundItAndTheScriptWaitsForTheExit) {
    experiments_->groups[Controller::ReducedFtueExperiment] = 1;
    auto answer = std::make_shared<Platform::Async::CompletionSource<void>>();
    std::vector<std::string> sent;
    social_->firstTimeSetup = [&](const std::string& nickname, const std::string& clipping) {
        sent = {nickname, clipping};
        return answer->Task();
    };
    Open();
    EXPECT_FALSE(signpost_->Showing());
    auto setup = RunSetup("Bea");
    EXPECT_TRUE(signpost_->Showing());
    EXPECT_EQ(SignpostPlaying(), "entry");
    Frames(8);
    EXPECT_EQ(SignpostPlaying(), "idle");
    EXPECT_TRUE(commands_->Busy());
    // The flower sent is the one the garden chose for this first visit, so backend and garden
    // agree on it.
    EXPECT_EQ(sent, (std::vector<std::string>{"Bea", Garden().PlayerClippingType()}));

    answer->TrySetResult();
    Frames(1);
    EXPECT_EQ(Sign(), "Bea");
    EXPECT_TRUE(dialogue_->bools.at("$ok"));
    EXPECT_FALSE(setup.IsCompleted()) << "the script goes on only after the success exit";
    Frames(30);
    EXPECT_TRUE(setup.IsCompletedSuccessfully());
    EXPECT_FALSE(signpost_->Showing());
    EXPECT_FALSE(commands_->Busy());
}

// A group of the reduced flow and an action that throws the failure to be tested.
struct SetupFailureRow {
    const char* name;
    uint32_t reducedGroup;
    std::function<void()> fail;
};

class GardenSetupFailure : public GardenCommands, public ::testing::WithParamInterface<SetupFailureRow> {};

TEST_P(GardenSetupFailure, AnyFailureAnswersFalseAndHoldsTheScriptUntilTheErrorScreenCloses) {
    experiments_->groups[Controller::ReducedFtueExperiment] = GetParam().reducedGroup;
    // The co_return makes this lambda a coroutine, so the exception ends up in the returned task,
    // as a failed backend call would, and is not thrown at the caller. GetParam is static, which
    // is why nothing has to be captured.
    social_->firstTimeSetup = [](const std::string&, const std::string&) -> Platform::Async::Task<void> {
        GetParam().fail();
        co_return;
    };
    Open();
    auto setup = RunSetup("Bea");
    // Three seconds, enough for the signpost of the reduced flow to leave before the error screen
    // is checked.
    Frames(30);
    EXPECT_FALSE(dialogue_->bools.at("$ok"));
    ASSERT_TRUE(ErrorScreen());
    // The outcome is already written as false, but the task is still open: the script must not go
    // on behind the error screen.
    EXPECT_FALSE(setup.IsCompleted());
    EXPECT_FALSE(signpost_->Showing());
    EXPECT_EQ(telemetry_->exceptions.size(), 1u);

    // A second setup while the error screen is open is refused without a backend call.
    int calls = 0;
    social_->firstTimeSetup = [&](const std::string&, const std::string&) {
        ++calls;
        return Platform::Async::Task<void>::CompletedTask();
    };
    // Cleared so that the false read after the second attempt has to come from that attempt and
    // not from the first.
    dialogue_->bools.clear();
    auto refused = RunSetup("Cy");
    EXPECT_TRUE(refused.IsCompleted());
    EXPECT_FALSE(dialogue_->bools.at("$ok"));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(Console::Contains(GardenController::BusyError));

    // Closing the screen is what completes the first setup. The task ends as a success because the
    // failure has already been reported through the variable.
    ErrorScreen()->HideAndDestroy();
    Frames(2);
    EXPECT_TRUE(setup.IsCompletedSuccessfully());
    EXPECT_FALSE(commands_->Busy());
}

// One failure is an error of the social service outside the reduced flow, the other an ordinary
// exception within it; both must end the same way.
INSTANTIATE_TEST_SUITE_P(
    Rows, GardenSetupFailure,
    ::testing::Values(SetupFailureRow{"SocialErrorOutsideTheExperiment", 0,
                                      [] { throw Network::Social::Error::Base("the name is taken"); }},
                      SetupFailureRow{"PlainFailureInTheReducedFlow", 1,
                                      [] { throw std::runtime_error("offline"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The runner belongs to the fixture and outlives the scene, so handlers left in it would point at
// a destroyed component. The parameter letters state what the script passes: two strings for the
// setup and one boolean for the cinematic mode.
TEST_F(GardenCommands, TheCommandsLeaveTheRunnerWithTheGarden) {
    Open();
    for (const char* name : {GardenController::DoFirstTimeSetupCommand, GardenController::SetSignboardCommand,
                             GardenController::ShowDevLetterCommand, GardenController::CinematicModeCommand})
        EXPECT_TRUE(runner_->HasCommandHandler(name)) << name;
    EXPECT_EQ(runner_->CommandParameterTypes(GardenController::DoFirstTimeSetupCommand), "ss");
    EXPECT_EQ(runner_->CommandParameterTypes(GardenController::CinematicModeCommand), "b");
    CloseScene();
    Frames(1);
    EXPECT_FALSE(runner_->HasCommandHandler(GardenController::DoFirstTimeSetupCommand));
}

// ------------------------------------------------------------------ hint marks

class GardenFakeGameHost final : public IPlantCardHost {
public:
    GameStateNew& GameState() override { return state; }
    // Only counts. The state lives in this object, which the fixture keeps across scenes, so a
    // second opening sees what the first one stored.
    void SaveGameState() override { ++saves; }
    GameStateNew state;
    int saves = 0;
};

// Two hint marks (1 on the requests button) over the classic game state of a fake host.
class GardenHintMarks : public Engine::Testing::SceneTest {
protected:
    struct BindHintFakes final : Platform::DI::Installer {
        GardenHintMarks* test;
        explicit BindHintFakes(GardenHintMarks* t) : test(t) {}
        void InstallBindings(Platform::DI::Container& c) override {
            c.Bind<IPlantCardHost>().FromInstance(test->host_);
            c.Bind<PlayerState::IExperiments>().FromInstance(test->experiments_);
            c.Bind<Social::IManager>().FromInstance(test->social_);
        }
    };
    void SetUp() override {
        SceneTest::SetUp();
        // The marks exist only in this group of the experiment; the test for another group
        // overrides it before opening.
        experiments_->groups[Controller::ReducedFtueExperiment] = 1;
    }
    void Open() {
        LoadScene(
            [this](Engine::Scene& s) {
                auto& context = s.CreateGameObject("SceneContext").AddComponent<Engine::SceneContext>();
                context.PlainInstallers.push_back(std::make_shared<BindHintFakes>(this));
                auto& controller = context.AddInstaller<BreadcrumbController>();
                for (int32_t id : {1, 2}) {
                    auto& o = s.CreateGameObject("Mark" + std::to_string(id));
                    auto& image = o.CreateChild("Image");
                    auto& mark = o.AddComponent<Breadcrumb>();
                    // Mark 1 and mark 2 carry their number in the object name too, which is how
                    // Mark(id) finds them.
                    mark.id = id;
                    mark.image = &image;
                    controller.breadcrumbs.emplace_back(&mark);
                }
                controller.incomingRequests = Object("Mark1").GetComponent<Breadcrumb>();
            },
            GardenFrame);
    }
    Breadcrumb& Mark(int id) { return *Object("Mark" + std::to_string(id)).GetComponent<Breadcrumb>(); }
    BreadcrumbController& Marks() { return *Object("SceneContext").GetComponent<BreadcrumbController>(); }
    // Treats a list that was never written as an empty one. Where the difference matters, a test
    // reads the state itself.
    std::vector<int32_t> Stored() const {
        return host_->state.FGBreadcrumbsSeen.value_or(std::vector<int32_t>{});
    }

    std::shared_ptr<GardenFakeGameHost> host_ = std::make_shared<GardenFakeGameHost>();
    std::shared_ptr<GardenFakeExperiments> experiments_ = std::make_shared<GardenFakeExperiments>();
    std::shared_ptr<GardenFakeSocial> social_ = std::make_shared<GardenFakeSocial>();
};

// Seeing a mark hides it, stores its id and saves once. Telling the controller about the same mark
// again adds no second entry and no second save. After a new visit mark 2 stays hidden, while mark
// 1 shows and keeps the controller enabled.
TEST_F(GardenHintMarks, AMarkSeenIsStoredOnceAndNeverShowsAgain) {
    Open();
    EXPECT_FALSE(host_->state.FGBreadcrumbsSeen.has_value());
    Mark(2).MarkAsSeen();
    EXPECT_FALSE(Mark(2).GetGameObject().ActiveSelf());
    Marks().MarkSeen(Mark(2));
    EXPECT_EQ(Stored(), (std::vector<int32_t>{2}));
    EXPECT_EQ(host_->saves, 1);

    CloseScene();
    Open();
    EXPECT_FALSE(Mark(2).GetGameObject().ActiveSelf());
    EXPECT_TRUE(Mark(1).GetGameObject().ActiveSelf());
    EXPECT_TRUE(Marks().IsEnabled());
}

// In group 2 both marks are hidden and the controller switches itself off, without a save, so the
// player's record stays as it was.
TEST_F(GardenHintMarks, OutsideGroupOneThereAreNone) {
    experiments_->groups[Controller::ReducedFtueExperiment] = 2;
    Open();
    EXPECT_FALSE(Mark(1).GetGameObject().ActiveSelf());
    EXPECT_FALSE(Mark(2).GetGameObject().ActiveSelf());
    EXPECT_FALSE(Marks().IsEnabled());
    EXPECT_EQ(host_->saves, 0);
}

// A request waiting at the opening counts as the requests mark having been seen, so its id is
// stored straight away, yet the mark stays visible until the garden is left. The list update then
// finds the id already stored and must not save a second time.
TEST_F(GardenHintMarks, AWaitingRequestStoresTheRequestsMarkWhichStaysUpForThisVisit) {
    social_->status->IncomingFriendRequests = {Person("EEEEEEEE", Category::Incoming, std::nullopt)};
    Open();
    EXPECT_EQ(Stored(), (std::vector<int32_t>{1}));
    EXPECT_TRUE(Mark(1).GetGameObject().ActiveSelf());
    social_->FriendsListUpdated().Invoke();
    EXPECT_EQ(host_->saves, 1);
}

// With both ids already stored there is nothing left to show, so the controller disables itself.
TEST_F(GardenHintMarks, WithEveryMarkSeenTheControllerRests) {
    host_->state.FGBreadcrumbsSeen = std::vector<int32_t>{1, 2};
    Open();
    EXPECT_FALSE(Mark(1).GetGameObject().ActiveSelf());
    EXPECT_FALSE(Marks().IsEnabled());
}

// Ids are what the record keeps, so with two marks sharing one, seeing either would hide both. The
// first check shows that the scene is valid before the id is changed.
TEST_F(GardenHintMarks, TwoMarksSharingAnIdAreAFault) {
    Open();
    EXPECT_TRUE(Marks().Validate().empty());
    Mark(2).id = 1;
    EXPECT_EQ(Marks().Validate(), (std::vector<std::string>{BreadcrumbController::NonUniqueIdsError}));
}

} // namespace
} // namespace Orvane::Tessary::FriendshipGarden
