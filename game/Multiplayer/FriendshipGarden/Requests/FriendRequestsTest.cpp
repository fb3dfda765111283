/*
 * Drives the requests panel, its popups, the garden's buttons, the friend controls and the
 * notification badge in a real scene whose services are fakes. A test usually fills the fake
 * social status, calls OpenGarden to build the scene, works a control, and ticks frames so that
 * awaited work can finish. It then compares the screen on top of the modal chain and the calls the
 * social fake recorded. OpenGarden clears those calls at its end, so a recorded list holds only
 * what the test itself caused. The name-cutting test needs no scene and stands outside the
 * fixtures.
 */
#include "game/Multiplayer/FriendshipGarden/Requests/FriendRequests.h"

#include "game/Analytics/RecordingService.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/GameManager.h"
#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/Controller.h"
#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/SaveData.h"
#include "game/Multiplayer/FriendshipGarden/Controller.h"
#include "game/Multiplayer/FriendshipGarden/CurrentPlayerPlot.h"
#include "game/Multiplayer/FriendshipGarden/FriendControls.h"
#include "game/Multiplayer/FriendshipGarden/FriendshipPlot.h"
#include "game/Multiplayer/FriendshipGarden/Requests/GardenButtons.h"
#include "game/Multiplayer/FriendshipGarden/Requests/RequestsTestSupport.h"
#include "game/Navigation/RecordingTransitionTestSupport.h"
#include "game/Notification/HasIncomingFriendRequest.h"
#include "game/SaveSystem/Constants.h"
#include "game/Social/Signals.h"
#include "game/Telemetry/RecordingBackend.h"
#include "game/UI/CanvasGroupDisplay.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Console.h"
#include "platform/DI/Container.h"
#include "platform/DI/SignalBus.h"
#include "platform/Device/Clipboard.h"
#include "platform/Engine/SceneTestSupport.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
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
using RequestsCategory = FriendInfo::SocialCategory;
using Platform::Core::Console;

// The step given to scene loading and to each tick, so Frames(2) moves the app on by 0.2.
constexpr double RequestsFrame = 0.1;

FriendInfo Requester(std::string code, std::optional<std::string> nickname = std::nullopt) {
    // The last argument is the plot a person occupies. A requester has none yet, while the friend
    // in the block test is given 1 and is found on plot 1.
    FriendInfo info = Person(std::move(code), RequestsCategory::Incoming, std::nullopt);
    info.Nickname = std::move(nickname);
    return info;
}

// A screen template of the tests: keyed data, a screen that closes at once, and what `fill` adds.
GardenScreen RequestsScreen(const std::string& name, std::function<void(Engine::GameObject&)> fill = {}) {
    // The template builds its object later, possibly many times and after this function has
    // returned, so fill is captured by value.
    return GardenScreen(Engine::Template(name, [fill](Engine::GameObject& root) {
        // Gives each built screen its own keyed data, which SetModalWithSimpleData hands back for
        // the caller to fill.
        root.AddComponent<Engine::ObjectContext>().AddInstaller<PlayerState::SimpleData>();
        root.AddComponent<GardenFakeScreen>();
        if (fill)
            fill(root);
    }));
}

// A garden of four plots, its requests panel and the garden's buttons, over fakes.
class GardenRequests : public Engine::Testing::SceneTest {
protected:
    // Fakes that a test steers or inspects come from the fixture's members, such as social_ and
    // clipboard_; the others are made on the spot because nobody looks at them again.
    struct BindRequestFakes final : Platform::DI::Installer {
        GardenRequests* test;
        explicit BindRequestFakes(GardenRequests* t) : test(t) {}
        void InstallBindings(Platform::DI::Container& c) override {
            c.Bind<Social::IManager>().FromInstance(test->social_);
            c.Bind<Dialogue::IDialogueManager>().FromInstance(std::make_shared<GardenFakeDialogue>());
            c.Bind<Platform::Yarn::DialogueRunner>().FromInstance(test->runner_);
            c.Bind<UI::Modal::IManager>().FromInstance(test->modals_);
            c.Bind<CameraService::ICameraService>().FromInstance(std::make_shared<GardenFakeCamera>());
            c.Bind<Telemetry::IBackend>().FromInstance(std::make_shared<Telemetry::RecordingBackend>());
            c.Bind<PlayerState::IExperiments>().FromInstance(test->experiments_);
            c.Bind<Analytics::IService>().FromInstance(test->analytics_);
            c.Bind<Platform::Core::IClock>().FromInstance(test->clock_);
            c.Bind<Platform::Device::IClipboard>().FromInstance(test->clipboard_);
            c.Bind<Navigation::ISceneTransition>().FromInstance(test->transition_);
            c.Bind<UI::Modal::IScreenTemplates>().FromInstance(std::make_shared<GardenFakeTemplates>());
        }
    };

    void SetUp() override {
        SceneTest::SetUp();
        std::filesystem::create_directories(dir_);
        // The save location is set before any scene is built, since the garden's save data is
        // among the installers of OpenGarden.
        SaveSystem::Constants::Init(dir_);
        // Needs the app, which the base SetUp has to create first; that is why this member is not
        // initialised where it is declared, unlike the other fakes.
        modals_ = std::make_shared<GardenFakeModals>(*app_);
        social_->status->Settings.emplace();
        // The player's own nickname and code. The copy and invite tests expect this code back, so
        // changing it means changing them too.
        social_->status->Settings->Nickname = "Ana";
        social_->status->Settings->FriendCode = "ANA00001";
        auto rose = std::make_shared<FriendshipFlower>();
        // The one known flower type: a clipping type of "rose" should lead to the skin "RoseSkin",
        // and other values have nothing to match.
        rose->Id = "rose";
        rose->animationSkin = "RoseSkin";
        flowers_.push_back(rose);
        Console::SetQuiet(true);
        // Recording lets tests look for the messages that controls log when they disable
        // themselves.
        Console::StartRecording();
    }
    void TearDown() override {
        // The console's state is static, so it would carry over into the next test if it were not
        // put back.
        Console::StopRecording();
        Console::SetQuiet(false);
        SceneTest::TearDown();
    }

    // Builds the whole garden scene from the current fakes. What the first fill of the rows should
    // show must therefore be in the status before this call; later changes need RaiseUpdated to
    // reach the panel.
    void OpenGarden() {
        LoadScene(
            [this](Engine::Scene& s) {
                auto& context = s.CreateGameObject("SceneContext").AddComponent<Engine::SceneContext>();
                context.PlainInstallers.push_back(std::make_shared<BindRequestFakes>(this));
                context.AddInstaller<DependencyInjection::SceneObjectFactory>();
                context.AddInstaller<BlossomBoosts::SaveData>(clock_);
                context.AddInstaller<BlossomBoosts::Controller>().fallbackEffect =
                    std::make_shared<BlossomBoosts::GardenEffect>();
                auto& garden = context.AddInstaller<Controller>();
                garden.flowerTypes.assign(flowers_.begin(), flowers_.end());
                // The accept popup's controller goes in as an installer of the popup's own
                // context, so its ISubmittable binding belongs to that popup and not to the whole
                // scene.
                garden.acceptRequestModal = RequestsScreen("Accept", [](Engine::GameObject& root) {
                    auto& submit = root.CreateChild("Submit").AddComponent<Engine::UI::Button>();
                    root.GetComponent<Engine::ObjectContext>()
                        ->AddInstaller<ChoosePlotPopupController>()
                        .submitButton = &submit;
                });
                // Always picks the first entry, so anything the garden chooses at random is the
                // same on each run.
                garden.randomIndex = [](size_t) -> size_t { return 0; };
                for (int i = 0; i < 4; ++i) {
                    auto& o = s.CreateGameObject("Plot" + std::to_string(i));
                    auto& water = o.AddComponent<WaterablePlot>();
                    auto& plate = o.CreateChild("Nameplate");
                    auto& plot = o.AddComponent<FriendshipPlot>();
                    plot.waterablePlot = &water;
                    plot.highlight =
                        &o.CreateChild("Highlight").AddComponent<Platform::Render::SpriteRenderer>();
                    plot.namePlate = &plate;
                    plot.nameplateText = &plate.AddComponent<Engine::UI::Text>();
                    plot.friendRequestTemplate = RequestsScreen("FindFriend");
                    plot.pendingRequestTemplate = RequestsScreen("Pending");
                    plot.friendDetailsTemplate = RequestsScreen("FriendDetails");
                    // Plots are added in the order of their names, so Plot(2) in a test is also
                    // garden spot 2.
                    garden.plots.emplace_back(&plot);
                }
                // The requests panel: its rows under List/Content.
                auto& panel = s.CreateGameObject("RequestsPanel");
                panel.AddComponent<Engine::UI::CanvasGroup>();
                panel.AddComponent<UI::CanvasGroupDisplay>();
                auto& list = panel.CreateChild("List");
                auto& content = list.CreateChild("Content");
                auto& empty = panel.CreateChild("Empty");
                auto& controller = panel.AddComponent<FriendRequestsController>();
                // The panel sits on another object than the scene context, so it is listed here by
                // hand. Otherwise its binding would not exist, the rows would get an empty
                // optional, and accepting would not close the panel.
                context.Installers.emplace_back(&controller);
                controller.emptyRoot = &empty;
                controller.listRoot = &list;
                controller.listContent = &content;
                // Runs once for each row the panel makes; the fixture is captured because every
                // row gets its own reject popup template.
                controller.friendRequestDisplay = Engine::Template("Row", [this](Engine::GameObject& row) {
                    auto& name = row.CreateChild("Name").AddComponent<Engine::UI::Text>();
                    auto& display = row.AddComponent<FriendRequestDisplay>();
                    display.friendNameField = &name;
                    display.confirmDenyPopup = RejectPopup();
                });
                auto& mailbox = s.CreateGameObject("Mailbox");
                auto& mail = mailbox.AddComponent<MailboxNotificationController>();
                mail.defaultIcon = &mailbox.CreateChild("Default");
                mail.newFriendRequestIcon = &mailbox.CreateChild("New");
                auto& copy = s.CreateGameObject("Copy");
                copy.AddComponent<Engine::UI::Button>();
                copy.AddComponent<CopyFriendCodeButton>();
                auto& back = s.CreateGameObject("Back");
                back.AddComponent<Engine::UI::Button>();
                back.AddComponent<FriendshipGardenBackButton>();
                auto& invite = s.CreateGameObject("Invite");
                invite.AddComponent<Engine::UI::Button>();
                invite.AddComponent<ShowInviteFriendModal>().inviteTemplate = RequestsScreen("Invite");
            },
            RequestsFrame);
        // Lets the new objects start before a test touches them.
        Frames(2);
        // Drops whatever the opening itself asked of the service, so tests can compare the
        // complete list of calls.
        social_->calls.clear();
    }

    GardenScreen RejectPopup() {
        return RequestsScreen("Reject", [](Engine::GameObject& root) {
            // No data container is assigned, so the controller has to take the injected one from
            // the popup's context. The confirmation template is nested here because the controller
            // holds it by value.
            root.AddComponent<BlockRejectModalController>().blockConfirmedPopup = RequestsScreen("Reported");
        });
    }

    Controller& Garden() { return *Object("SceneContext").GetComponent<Controller>(); }
    FriendRequestsController& Panel() {
        return *Object("RequestsPanel").GetComponent<FriendRequestsController>();
    }
    FriendshipPlot& Plot(int i) { return *Object("Plot" + std::to_string(i)).GetComponent<FriendshipPlot>(); }
    // Takes the newest chain without a check, so it may be called only once a garden has been
    // opened.
    GardenFakeChain& Chain() { return *modals_->chains.back(); }
    std::string Current() {
        auto current = Chain().CurrentModal();
        return current.Get() ? current->RootObject().Name() : "(none)";
    }
    template <typename T>
    T& OnCurrent() {
        // Looks at the last entry of the chain's screen list and dereferences the result, so the
        // screen put up last must carry a T.
        return *Chain().screens.back()->GetGameObject().GetComponent<T>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app_->Tick(RequestsFrame);
    }
    // The shown rows' names, in order.
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        // Hidden rows stay in the result as "(hidden)", so a comparison covers how many rows exist
        // as well as what they show.
        for (const auto& ref : Panel().SpawnedDisplays())
            out.push_back(ref->GetGameObject().ActiveSelf() ? ref->friendNameField->GetText() : "(hidden)");
        return out;
    }

    std::shared_ptr<RequestsFakeSocial> social_ = std::make_shared<RequestsFakeSocial>();
    std::shared_ptr<Platform::Yarn::DialogueRunner> runner_ =
        std::make_shared<Platform::Yarn::DialogueRunner>();
    std::shared_ptr<GardenFakeModals> modals_;
    std::shared_ptr<GardenFakeExperiments> experiments_ = std::make_shared<GardenFakeExperiments>();
    std::shared_ptr<Analytics::RecordingService> analytics_ = std::make_shared<Analytics::RecordingService>();
    std::shared_ptr<Platform::Core::ManualClock> clock_ = std::make_shared<Platform::Core::ManualClock>();
    std::shared_ptr<Platform::Device::RecordingClipboard> clipboard_ =
        std::make_shared<Platform::Device::RecordingClipboard>();
    std::shared_ptr<Navigation::Testing::RecordingTransition> transition_ =
        std::make_shared<Navigation::Testing::RecordingTransition>();
    std::vector<std::shared_ptr<FriendshipFlower>> flowers_;
};

TEST_F(GardenRequests, RowsGrowNeverShrinkAndFollowTheRequests) {
    social_->status->IncomingFriendRequests = {Requester("AAAA0001", "Bea"), Requester("AAAA0002", "Cy"),
                                               Requester("AAAA0003", "Di")};
    OpenGarden();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Bea", "Cy", "Di"}));
    EXPECT_FALSE(Object("RequestsPanel").GetTransform().Find("Empty")->GetGameObject().ActiveSelf());

    // Di was in row 2 and is now the only request. Row 0 is refilled with it, and rows 1 and 2 are
    // hidden but still counted, which shows that rows are reused and not destroyed.
    social_->status->IncomingFriendRequests = {Requester("AAAA0003", "Di")};
    social_->RaiseUpdated();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Di", "(hidden)", "(hidden)"}));
}

TEST_F(GardenRequests, NoRequestShowsTheEmptyNoteAndMakesNoRow) {
    // The status is held but its list is empty, so the panel switches its two roots and returns
    // before filling any row. The mailbox has to agree by showing its default icon.
    OpenGarden();
    EXPECT_TRUE(Panel().SpawnedDisplays().empty());
    EXPECT_TRUE(Object("RequestsPanel").GetTransform().Find("Empty")->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Object("RequestsPanel").GetTransform().Find("List")->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Object("Mailbox").GetTransform().Find("Default")->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Object("Mailbox").GetTransform().Find("New")->GetGameObject().ActiveSelf());
}

TEST_F(GardenRequests, ARequesterWithoutNicknameShowsItsCodeInTheRowAndBothPopups) {
    // The code contains markup on purpose: it has to come out character for character, with rich
    // text off, in the row and in the data of both popups.
    social_->status->IncomingFriendRequests = {Requester("<b>CODE0001</b>")};
    OpenGarden();
    auto& row = *Panel().SpawnedDisplays()[0];
    EXPECT_EQ(row.friendNameField->GetText(), "<b>CODE0001</b>");
    EXPECT_FALSE(row.friendNameField->RichText());
    EXPECT_TRUE(Object("Mailbox").GetTransform().Find("New")->GetGameObject().ActiveSelf());

    row.RejectRequest();
    ASSERT_EQ(Current(), "Reject");
    EXPECT_EQ(Chain().LastData()->TryGetString("FriendName").value, "<b>CODE0001</b>");
    EXPECT_EQ(Chain().LastData()->TryGetString("FriendCode").value, "<b>CODE0001</b>");

    // The same row is accepted while the reject popup is still up. The accept popup takes over the
    // chain, and its name comes from the garden and not from the row.
    row.AcceptRequest();
    ASSERT_EQ(Current(), "Accept");
    EXPECT_EQ(Chain().LastData()->TryGetString("FriendName").value, "<b>CODE0001</b>");
    EXPECT_TRUE(Garden().PlantingMode());
}

TEST(GardenShownName, OtherPlayersNamesAreCutToTheShownLength) {
    struct Row {
        const char* name;
        std::optional<std::string> nickname;
        std::string code;
        std::string shown;
    };
    const std::string longName = "Ääääääääääääääääääääääääääääää"; // 30 code points, two bytes each
    // In the long case 23 code points of two bytes each make the 46 bytes kept by substr, and the
    // ellipsis is the 24th code point. A cut that counted bytes would fail here.
    for (const Row& row :
         {Row{"nickname", "Bea", "AAAA0001", "Bea"}, Row{"no nickname", std::nullopt, "AAAA0001", "AAAA0001"},
          Row{"too long", longName, "AAAA0001", longName.substr(0, 46) + "\u2026"}}) {
        SCOPED_TRACE(row.name);
        FriendInfo info = Requester(row.code, row.nickname);
        EXPECT_EQ(ShownName(info), row.shown);
    }
}

TEST_F(GardenRequests, ReportingTheSamePlayerTwiceLeavesNoLoadingScreenBehind) {
    social_->status->IncomingFriendRequests = {Requester("AAAA0002", "Cy")};
    OpenGarden();
    auto& row = *Panel().SpawnedDisplays()[0];
    // The same player is reported in both passes. The fake accepts the first report, which leads
    // to the confirmation, and refuses the second, which must leave the chain with no screen.
    for (const char* expected : {"Reported", "(none)"}) {
        SCOPED_TRACE(expected);
        row.RejectRequest();
        // One frame for the popup to start before its method is called, then two for the report to
        // come back.
        Frames(1);
        OnCurrent<BlockRejectModalController>().ReportBlockRequest();
        Frames(2);
        EXPECT_EQ(Current(), expected);
        // The names are a history of what was put up. Ending in "Loading" on the second pass
        // proves that no confirmation was shown and then closed.
        EXPECT_EQ(Chain().names.back(), std::string(expected) == "Reported" ? "Reported" : "Loading");
    }
    EXPECT_EQ(Chain().LastData(), nullptr);
    // Both reports reach the service, so it is the service and not the popup that turns the
    // repeated one down.
    EXPECT_EQ(social_->calls, (std::vector<std::string>{"report AAAA0002", "report AAAA0002"}));
}

TEST_F(GardenRequests, APlainRejectionClosesItsLoadingScreen) {
    social_->status->IncomingFriendRequests = {Requester("AAAA0002", "Cy")};
    OpenGarden();
    Panel().SpawnedDisplays()[0]->RejectRequest();
    Frames(1);
    OnCurrent<BlockRejectModalController>().ProceedWithNormalRejection();
    Frames(2);
    // A plain rejection has no confirmation, so an empty chain is the sign that the loading screen
    // was taken down.
    EXPECT_EQ(Current(), "(none)");
    EXPECT_EQ(social_->calls, (std::vector<std::string>{"reject AAAA0002"}));
}

TEST_F(GardenRequests, SubmitIsOnOnceAPlotIsChosenAndStaysOnWhenTheChoiceMoves) {
    social_->status->IncomingFriendRequests = {Requester("AAAA0002", "Cy")};
    OpenGarden();
    Panel().SpawnedDisplays()[0]->AcceptRequest();
    Frames(2);
    auto& submit = *Chain()
                        .screens.back()
                        ->GetGameObject()
                        .GetTransform()
                        .Find("Submit")
                        ->GetGameObject()
                        .GetComponent<Engine::UI::Button>();
    std::vector<bool> seen{submit.Interactable()};
    // Moving the choice from spot 3 to spot 1 must not switch the button off in between, and the
    // later choice is the one that is sent.
    for (int spot : {3, 1}) {
        Garden().HighlightPlot(spot);
        seen.push_back(submit.Interactable());
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true}));

    OnCurrent<ChoosePlotPopupController>().Submit();
    Frames(2);
    // The trailing 1 is the spot highlighted last.
    EXPECT_EQ(social_->calls, (std::vector<std::string>{"accept AAAA0002 1"}));
    // Submit does not call the popup's Close, so planting mode has to be ended by the acceptance
    // itself.
    EXPECT_FALSE(Garden().PlantingMode());
    EXPECT_EQ(Current(), "(none)");
}

TEST_F(GardenRequests, CopyingTwiceInOneShowingRecordsOneEvent) {
    OpenGarden();
    auto& button = *Object("Copy").GetComponent<Engine::UI::Button>();
    button.Press();
    button.Press();
    EXPECT_EQ(clipboard_->GetText(), "ANA00001");
    EXPECT_EQ(analytics_->events.size(), 1u);
    // Switching the object off and on starts a new showing, after which a press records an event
    // again: one event after two presses, two after the third.
    Object("Copy").SetActive(false);
    Object("Copy").SetActive(true);
    button.Press();
    EXPECT_EQ(analytics_->events.size(), 2u);
}

TEST_F(GardenRequests, LeavingWithoutAnUnlockedRoomGoesToTheRoom) {
    OpenGarden();
    // No room has been unlocked in this setup, so the button has to use its fallback scene.
    Object("Back").GetComponent<Engine::UI::Button>()->Press();
    EXPECT_EQ(transition_->loads, (std::vector<std::string>{"RoomScene"}));
}

TEST_F(GardenRequests, TheInviteShowsTheOwnFlowerOrThePoppy) {
    struct Row {
        const char* name;
        std::optional<std::string> clipping;
        const char* skin;
    };
    // A missing clipping type and one that matches no known flower both have to end in "Poppy".
    for (const Row& row : {Row{"own flower", "rose", "RoseSkin"}, Row{"none", std::nullopt, "Poppy"},
                           Row{"unknown type", "orchid", "Poppy"}}) {
        SCOPED_TRACE(row.name);
        social_->status->Settings->ClippingType = row.clipping;
        // The garden is opened in the first pass only. Later passes change the status of the
        // running scene, so the button must read the clipping type at each press.
        if (modals_->chains.empty())
            OpenGarden();
        Object("Invite").GetComponent<Engine::UI::Button>()->Press();
        ASSERT_EQ(Current(), "Invite");
        EXPECT_EQ(Chain().LastData()->TryGetString("ClippingType").value, row.skin);
        EXPECT_EQ(Chain().LastData()->TryGetString("FriendCode").value, "ANA00001");
    }
}

// ------------------------------------------------------------------ the friend controls

class GardenFriendControls : public GardenRequests {
protected:
    // Set from inside the template functions, which are the only place where the field's object is
    // at hand, so that a test can type into it later.
    Engine::UI::InputField* codeField_ = nullptr;
    // Shows a screen carrying the control T in the garden's chain with the strings, then starts it.
    template <typename T>
    T& ShowWith(const std::string& name, std::initializer_list<std::pair<const char*, std::string>> strings,
                std::function<void(T&)> setUp = {}, bool npc = false) {
        // The setUp function runs while the screen is being built, so templates and fields are in
        // place before the control starts.
        auto shown = Garden().ModalChain()->SetModalWithSimpleData(
            RequestsScreen(name, [setUp](Engine::GameObject& root) {
                root.AddComponent<Engine::UI::Button>();
                auto& control = root.AddComponent<T>();
                if (setUp)
                    setUp(control);
            }));
        // The strings are written before the first frame, because the controls check for their
        // data when they start and disable themselves if it is missing.
        for (const auto& [key, value] : strings)
            shown.Data->Strings.Set(key, value);
        // The key is left out altogether unless asked for, so ordinary friends are tested without
        // it.
        if (npc)
            shown.Data->Other.Set("IsNPC", true);
        Frames(2);
        return *shown.Screen->RootObject().template GetComponent<T>();
    }
};

TEST_F(GardenFriendControls, TheFindButtonIsOnOnlyWithTextAndSendsWhatWasTyped) {
    OpenGarden();
    Engine::UI::InputField* field = nullptr;
    auto shown = Garden().ModalChain()->SetModalWithSimpleData(
        RequestsScreen("FindFriend", [&](Engine::GameObject& root) {
            field = &root.CreateChild("Code").AddComponent<Engine::UI::InputField>();
            root.AddComponent<Engine::UI::Button>();
            root.AddComponent<FindFriendButton>().friendCodeField = field;
        }));
    // The button needs the spot to stay enabled, and sends it along with the code.
    shown.Data->Other.Set("GardenSpot", 2);
    Frames(2);
    auto& button = *shown.Screen->RootObject().GetComponent<Engine::UI::Button>();
    std::vector<bool> seen{button.Interactable()};
    // The spaces are deliberate. The expected call has two spaces on each side of the code, one
    // typed and one separator, which shows that the text is sent untrimmed.
    field->SetText(" bea0001 ");
    seen.push_back(button.Interactable());
    field->SetText("");
    seen.push_back(button.Interactable());
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(field->CharacterLimit(), FriendCodeFieldLimit);

    field->SetText(" bea0001 ");
    button.Press();
    Frames(2);
    EXPECT_EQ(social_->calls, (std::vector<std::string>{"send  bea0001  2"}));
    EXPECT_EQ(Current(), "(none)") << "no plot was focused: the loading screen closes";
}

TEST_F(GardenFriendControls, AFoundFriendTurnsTheFocusedPlotPendingOverTheLoadingScreen) {
    OpenGarden();
    // Selecting the empty plot gives it the focus and opens its own find screen. The focus is what
    // later lets the answer land on plot 2.
    Plot(2).SelectPlot();
    Frames(2);
    ASSERT_EQ(Current(), "FindFriend");
    // ShowWith writes only strings, so this screen has no "GardenSpot" and its button must refuse
    // to work. The working screen below is therefore built by hand.
    auto& find = ShowWith<FindFriendButton>("FindFriendWithField", {}, [this](FindFriendButton& b) {
        b.friendCodeField = &b.GetGameObject().CreateChild("Code").AddComponent<Engine::UI::InputField>();
        codeField_ = b.friendCodeField.Get();
    });
    ASSERT_FALSE(find.Usable()) << "without GardenSpot it disables itself";
    auto shown = Garden().ModalChain()->SetModalWithSimpleData(
        RequestsScreen("FindFriendWithSpot", [this](Engine::GameObject& root) {
            root.AddComponent<Engine::UI::Button>();
            auto& b = root.AddComponent<FindFriendButton>();
            b.friendCodeField = &root.CreateChild("Code").AddComponent<Engine::UI::InputField>();
            codeField_ = b.friendCodeField.Get();
        }));
    shown.Data->Other.Set("GardenSpot", 2);
    Frames(2);
    codeField_->SetText(" bea0001 ");
    shown.Screen->RootObject().GetComponent<Engine::UI::Button>()->Press();
    Frames(2);
    ASSERT_TRUE(Plot(2).PlotInfo().has_value());
    // The plot carries the code in capitals and without spaces, so it comes from the service's
    // answer and not from what was typed.
    EXPECT_EQ(Plot(2).PlotInfo()->FriendCode, "BEA0001");
    EXPECT_EQ(Plot(2).PlotInfo()->Category, RequestsCategory::Outgoing);
    EXPECT_EQ(Current(), "Pending") << "the pending screen replaced the loading screen";
}

TEST_F(GardenFriendControls, ControlsWithoutTheirDataDisableThemselves) {
    OpenGarden();
    // A screen outside any chain lacks "ModalChain".
    auto& copy = app_->Instantiate(RequestsScreen("Bare", [](Engine::GameObject& root) {
                                       root.AddComponent<Engine::UI::Button>();
                                       root.AddComponent<CancelFriendRequestButton>();
                                   }).Template);
    Frames(2);
    EXPECT_FALSE(copy.GetComponent<CancelFriendRequestButton>()->IsEnabled());
    EXPECT_TRUE(Console::Contains(CancelFriendRequestButton::Error));
    // Pressing the button of a disabled control must not reach the service.
    copy.GetComponent<Engine::UI::Button>()->Press();
    EXPECT_TRUE(social_->calls.empty());

    // Only the code is given here. The block tests further down also give "Nickname", and there
    // the control works.
    auto& confirmation = ShowWith<FriendBlockConfirmation>("Block", {{"FriendCode", "AAAA0001"}});
    EXPECT_FALSE(confirmation.IsEnabled());
    EXPECT_TRUE(Console::Contains(
        "FriendBlockConfirmation used but doesn't have its required data prepared! Disabling..."));
}

TEST_F(GardenFriendControls, RemovingVuzuNeedsNoBackendAndNoBlockChoice) {
    OpenGarden();
    int removed = 0;
    auto bus = Object("SceneContext")
                   .GetComponent<Engine::SceneContext>()
                   ->Container()
                   ->Resolve<Platform::DI::SignalBus>();
    // The subscription is kept in a variable so that it lasts until the removal has been
    // signalled.
    auto subscription = bus->Subscribe<Social::Signals::OnNPCFriendRemoved>([&] { ++removed; });
    auto& confirm = ShowWith<FriendRemoveConfirmation>(
        "Remove", {{"FriendCode", "Vuzu"}, {"Nickname", "Vuzu"}},
        [](auto& c) { c.blockOrRemove = RequestsScreen("BlockOrRemove"); }, true);
    // A block choice template is assigned, yet "Remove" must remain the last screen put up. The
    // removal is announced by the signal alone, with no call to the service.
    confirm.OnRemove();
    EXPECT_EQ(removed, 1);
    EXPECT_TRUE(social_->calls.empty());
    EXPECT_EQ(Chain().names.back(), "Remove");
}

TEST_F(GardenFriendControls, BlockAndReportEmptiesThePlotThenShowsTheConfirmation) {
    // The friend is placed on plot 1, which is then selected so that there is a focus to lose.
    social_->status->Friends = {Person("FRND0001", RequestsCategory::Friend, 1)};
    social_->status->Friends[0].Nickname = "Eve";
    OpenGarden();
    Plot(1).SelectPlot();
    Frames(2);
    ASSERT_TRUE(Plot(1).Focused());
    auto& block =
        ShowWith<FriendBlockConfirmation>("Block", {{"FriendCode", "FRND0001"}, {"Nickname", "Eve"}},
                                          [](auto& c) { c.blockedAndReported = RequestsScreen("Blocked"); });
    block.OnBlockAndReport();
    Frames(2);
    // Blocking has to clear the plot's content and its focus as well; the confirmation alone would
    // not show that the garden was updated.
    EXPECT_FALSE(Plot(1).PlotInfo().has_value());
    EXPECT_FALSE(Plot(1).Focused());
    EXPECT_EQ(Current(), "Blocked");
    EXPECT_EQ(Chain().LastData()->TryGetString("Nickname").value, "Eve");
    // One call covers both the block and the report.
    EXPECT_EQ(social_->calls, (std::vector<std::string>{"block FRND0001"}));
}

TEST_F(GardenFriendControls, AFailedBlockShowsNoConfirmation) {
    // The service refuses the block. The loading screen must go, and since "Loading" is still the
    // last name in the history, no confirmation was put up.
    social_->blockAnswer = false;
    OpenGarden();
    auto& block =
        ShowWith<FriendBlockConfirmation>("Block", {{"FriendCode", "FRND0001"}, {"Nickname", "Eve"}},
                                          [](auto& c) { c.blockedAndReported = RequestsScreen("Blocked"); });
    block.OnBlockAndReport();
    Frames(2);
    EXPECT_EQ(Current(), "(none)");
    EXPECT_EQ(Chain().names.back(), "Loading");
}

TEST_F(GardenFriendControls, TheDenyConfirmationPassesTheRequesterOn) {
    OpenGarden();
    auto& deny = ShowWith<FriendRequestDenyConfirmation>(
        "Deny", {{"FriendCode", "AAAA0002"}, {"FriendName", "Cy"}},
        [](auto& c) { c.blockConfirmation = RequestsScreen("BlockReject"); });
    // No frame is needed in between: the next popup is put up directly, and the requester's name
    // and code must arrive under the same keys.
    deny.Confirm();
    ASSERT_EQ(Current(), "BlockReject");
    EXPECT_EQ(Chain().LastData()->TryGetString("FriendName").value, "Cy");
    EXPECT_EQ(Chain().LastData()->TryGetString("FriendCode").value, "AAAA0002");
}

// ------------------------------------------------------------------ the badge

class RequestBadge : public GardenRequests {
protected:
    Notification::Events::HasIncomingFriendRequest& Condition() {
        auto& o = app_->CreateGameObject("Badge");
        auto& condition = o.AddComponent<Notification::Events::HasIncomingFriendRequest>();
        // One tick lets the condition start before it is asked.
        app_->Tick(RequestsFrame);
        return condition;
    }
    bool Ask(Notification::Events::HasIncomingFriendRequest& condition) {
        auto task = condition.ShouldDisplayActionDot();
        Frames(1);
        // The fake answers within a single frame, so a task still running here means the condition
        // waits for something more, and the result below would not be ready.
        EXPECT_TRUE(task.IsCompleted());
        return task.GetResult();
    }
};

TEST_F(RequestBadge, ANeverFetchedStatusIsFetchedOnceThenAnsweredFromWhatIsHeld) {
    OpenGarden();
    // Set after opening, so the garden itself starts with data and only the badge meets a status
    // that was never fetched.
    social_->held = false;
    auto& condition = Condition();
    int changes = 0;
    auto subscription = condition.EventHasUpdated.Add([&] { ++changes; });
    EXPECT_FALSE(Ask(condition));
    EXPECT_EQ(social_->calls, (std::vector<std::string>{"fetch"}));
    // The first question brings one fetch and one change notice, and the list it finds is empty.
    EXPECT_EQ(changes, 1);

    // The list is changed without raising an event, so the true answer shows that each question
    // reads the held status afresh.
    social_->status->IncomingFriendRequests = {Requester("AAAA0002")};
    EXPECT_TRUE(Ask(condition));
    social_->status->IncomingFriendRequests.clear();
    social_->RaiseUpdated();
    EXPECT_FALSE(Ask(condition));
    // The raised update adds the second change; asking alone adds none, and the fetch is not
    // repeated.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(social_->calls.size(), 1u);
}

TEST_F(RequestBadge, AFailedFetchAnswersFalse) {
    OpenGarden();
    social_->held = false;
    social_->fetchAnswer = false;
    // A request is waiting on purpose, so the false answer can only come from the failed fetch and
    // not from an empty list.
    social_->status->IncomingFriendRequests = {Requester("AAAA0002")};
    EXPECT_FALSE(Ask(Condition()));
}

} // namespace
} // namespace Orvane::Tessary::FriendshipGarden
