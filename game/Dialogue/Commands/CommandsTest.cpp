// The dialogue's command owners on a runner of their own, in a scene with the interface framework.
#include "game/Dialogue/Commands/AudioController.h"
#include "game/Dialogue/Commands/CameraController.h"
#include "game/Dialogue/Commands/CgController.h"
#include "game/Dialogue/Commands/DialogueScreens.h"
#include "game/Dialogue/Commands/HighlightController.h"
#include "game/Dialogue/Commands/ModalController.h"
#include "game/Dialogue/Commands/RiviviController.h"
#include "game/Dialogue/Commands/RunDialogue.h"
#include "game/Dialogue/Commands/TriggerController.h"
#include "game/Dialogue/Commands/UserInputController.h"
#include "game/Dialogue/DialogueScripts.h"
#include "game/Dialogue/DialogueScriptsTestSupport.h"
#include "game/Dialogue/IDialogueManager.h"
#include "game/UI/Modal/DefaultInstaller.h"
#include "game/UI/UiSceneTestSupport.h"
#include "platform/Assets/Catalogue.h"
#include "platform/Assets/Loader.h"
#include "platform/Audio/AudioSource.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Yarn/Compiler.h"
#include "platform/Yarn/DialogueRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Tessary::Dialogue::Commands {
namespace {

namespace Engine = Platform::Engine;
using Platform::Core::Console;

// The dialogue's canvas order as the modal commands move it.
class OrderingDialogueManager final : public IDialogueManager {
public:
    // Differs from the 3000 of MoveToTop, so a test can tell a raised canvas from a restored one.
    static constexpr int Initial = 5;
    int sortingOrder = Initial;
    // Node names in the order they were started, for tests to compare as a whole.
    std::vector<std::string> started;
    bool SeenDialogue(const std::string&) override { return false; }
    void StartDialogue(const std::string& node) override { started.push_back(node); }
    // Goes through StartDialogue, so both ways of starting are recorded in the same list, and
    // reports success every time.
    bool TryStartDialogue(const std::string& node) override {
        StartDialogue(node);
        return true;
    }
    // Finishes at once and, unlike the two calls above, records nothing.
    Platform::Async::Task<void> StartDialogueAsync(const std::string&) override { co_return; }
    void StopDialogue() override {}
    Platform::Subscription OnLineAddedToHistory(std::function<void(const std::string&)>) override {
        return {};
    }
    using IDialogueManager::SetVariable;
    void SetVariable(const std::string&, const std::string&) override {}
    void SetVariable(const std::string&, float) override {}
    void SetVariable(const std::string&, bool) override {}
    Platform::Subscription OnCurrentDialogueComplete(std::function<void()>) override { return {}; }
    void MoveToTop() override { sortingOrder = 3000; }
    void Reset() override { sortingOrder = Initial; }
};

// Binds the fixture's own runner and dialogue manager, so the injected owners work on the very
// instances the tests drive and inspect.
class CommandOwnerSources final : public Platform::DI::Installer {
public:
    CommandOwnerSources(std::shared_ptr<Platform::Yarn::DialogueRunner> runner,
                        std::shared_ptr<OrderingDialogueManager> dialogue)
        : runner_(std::move(runner)), dialogue_(std::move(dialogue)) {}
    void InstallBindings(Platform::DI::Container& c) override {
        c.Bind<Platform::Yarn::DialogueRunner>().FromInstance(runner_);
        c.Bind<IDialogueManager>().FromInstance(dialogue_);
        // Holds the three keys that the clipList and cgList of the scene "Commands" refer to. An
        // entry added to those lists needs its key here as well.
        Platform::Assets::Catalogue catalogue(
            "/assets", {{"Audio/Dialogue/Rain", "", Platform::Assets::AssetKind::AudioClip},
                        {"Sprites/Dialogue/Clearing", "", Platform::Assets::AssetKind::Sprite},
                        {"Sprites/Dialogue/Bridge", "", Platform::Assets::AssetKind::Sprite}});
        // The loader works on the scheduler of the current application, so a load moves on with
        // frames and this binding needs an application to be present.
        c.Bind<Platform::Assets::Loader>().FromInstance(std::make_shared<Platform::Assets::Loader>(
            std::move(catalogue), nullptr, &Engine::Application::Current().Scheduler()));
    }

private:
    std::shared_ptr<Platform::Yarn::DialogueRunner> runner_;
    std::shared_ptr<OrderingDialogueManager> dialogue_;
};

// Loads a scene with the audio, picture and modal owners, runs short scripts against them and
// keeps the spoken lines. A test usually calls LoadOwners, then Run, then GoOn for each line it
// wants to pass.
class DialogueCommandOwners : public UI::Testing::UiSceneTest {
protected:
    void ComposeProject(Engine::ProjectContext& context) override {
        context.AddInstaller<UI::Modal::DefaultInstaller>();
        // The installer copies both pointers here. Replacing runner_ later doesn't change what
        // this installer binds; the project has to be composed again, as the camera test does.
        context.PlainInstallers.push_back(std::make_shared<CommandOwnerSources>(runner_, dialogue_));
    }
    void SetUp() override {
        UiSceneTest::SetUp();
        // The play log is shared by the whole process, so entries of an earlier test would
        // otherwise be taken for this one's.
        Platform::Audio::AudioPlayLog::Clear();
        runner_->SetLineHandler(
            [this](const Platform::Yarn::LocalizedLine& line) { lines_.push_back(line.text); });
    }
    void TearDown() override {
        // The runner belongs to the fixture and not to the scene, so it is stopped before the base
        // class tears the rest down.
        runner_->Stop();
        UiSceneTest::TearDown();
    }
    // The scene "Commands" with its owners; `extras` adds more.
    void LoadOwners(SceneExtras extras = {}) {
        // The builder keeps its own copy of extras, so it doesn't refer to a parameter that ends
        // with LoadOwners.
        RegisterScene("Commands", [extras](Engine::Scene& scene, const UI::SceneCanvases& canvases) {
            Engine::GameObject& audio = scene.CreateGameObject("DialogueAudio");
            auto& source = audio.AddComponent<Platform::Audio::AudioSource>();
            // With this off, a playing source can only be the work of a command.
            source.SetPlayOnAwake(false);
            auto& audioController = audio.AddComponent<AudioController>();
            audioController.dialogueAudioSource = &source;
            audioController.clipList.emplace_back("rain", "Audio/Dialogue/Rain");

            Engine::GameObject& root = canvases.sceneRoot->GetGameObject();
            Engine::GameObject& cgParent = root.CreateChild("CgParent");
            cgParent.AddComponent<Engine::UI::RectTransform>().Stretch();
            Engine::GameObject& click = root.CreateChild("MajorCgClick");
            click.AddComponent<Engine::UI::RectTransform>().Stretch();
            auto& button = click.AddComponent<Engine::UI::Button>();
            auto& cg = scene.CreateGameObject("DialogueCgs").AddComponent<CgController>();
            // Awake hands cgList to the cache and switches the button off, so these fields have to
            // be filled before it runs.
            cg.cgSceneParent = &cgParent;
            cg.majorCgClick = &button;
            cg.cgList.emplace_back("clearing", "Sprites/Dialogue/Clearing");
            cg.cgList.emplace_back("bridge", "Sprites/Dialogue/Bridge");

            auto& modal = scene.CreateGameObject("DialogueModals").AddComponent<ModalController>();
            // Registered with a capital, while the scripts ask for "confirm" and "CONFIRM", so the
            // lookup has to ignore case.
            modal.spawnables.push_back(
                {"Confirm", UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen>(
                                ConfirmModalTemplate())});
            if (extras)
                extras(scene, canvases);
        });
        Load("Commands");
        Frame();
    }
    // Every script needs a node titled "Start". The file name given here is the one in the
    // reports, so "Commands.yarn:3" means the third line of the script: title, separator, then the
    // first command.
    void Run(const std::string& script) {
        runner_->SetProgram(Platform::Yarn::Compile(Platform::Yarn::SourceFile{"Commands.yarn", script}));
        runner_->StartDialogue("Start");
    }
    // Passes the line being shown, then gives commands that wait one frame to move on. Commands
    // that need a load take further frames.
    void GoOn() {
        runner_->Continue();
        Frame();
    }
    // Searches only the root objects of the active scene. It throws on a missing name, so a
    // misspelt one fails with a clear message rather than through a null pointer.
    Engine::GameObject& Root(const std::string& name) {
        for (auto* o : app_->Scenes().ActiveScene()->RootObjects())
            if (o->Name() == name)
                return *o;
        throw std::logic_error("no root object named " + name);
    }
    // Like Source and Cgs, looks its object up at each call, so the result belongs to the scene
    // that is active now.
    AudioController& Audio() { return *Root("DialogueAudio").GetComponent<AudioController>(); }
    Platform::Audio::AudioSource& Source() {
        return *Root("DialogueAudio").GetComponent<Platform::Audio::AudioSource>();
    }
    CgController& Cgs() { return *Root("DialogueCgs").GetComponent<CgController>(); }
    bool ConsoleHas(const std::string& fragment) const { return Console::Contains(fragment); }
    // Keeps only messages of level Error, in order. Tests compare the whole list, so one
    // unexpected error fails them too.
    std::vector<std::string> ErrorsLogged() const {
        std::vector<std::string> out;
        for (const auto& m : telemetry_->messages)
            if (m.level == Telemetry::LogLevel::Error)
                out.push_back(m.message);
        return out;
    }

    // Created with the fixture, because ComposeProject needs it before any scene exists.
    std::shared_ptr<Platform::Yarn::DialogueRunner> runner_ =
        std::make_shared<Platform::Yarn::DialogueRunner>();
    std::shared_ptr<OrderingDialogueManager> dialogue_ = std::make_shared<OrderingDialogueManager>();
    // Never cleared within a test, so after a second Run the earlier lines are still in front;
    // such tests look at back().
    std::vector<std::string> lines_;
};

TEST_F(DialogueCommandOwners, AudioCommandsFollowTheControllersEnabledStateWithoutDuplicates) {
    LoadOwners();
    std::vector<bool> present;
    auto& audio = Audio();
    present.push_back(runner_->HasCommandHandler("playAudio"));
    audio.SetEnabled(false);
    // Joined with "or", so the entry is false only when both commands are gone. The entry after
    // re-enabling uses "and", so it is true only when both are back.
    present.push_back(runner_->HasCommandHandler("playAudio") || runner_->HasCommandHandler("stopAudio"));
    audio.SetEnabled(true);
    present.push_back(runner_->HasCommandHandler("playAudio") && runner_->HasCommandHandler("preloadAudio"));
    EXPECT_EQ(present, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(ConsoleHas("already registered")) << "no duplicate registration";
    // One letter for each argument, as in "playAudio true rain": the loop flag, then the clip
    // name.
    EXPECT_EQ(runner_->CommandParameterTypes("playAudio"), "bs");
}

TEST_F(DialogueCommandOwners, PlayAudioWaitsForTheClipThenLoopsItAndAnUnknownClipStopsWhatPlays) {
    LoadOwners();
    Run("title: Start\n---\n<<playAudio true rain>>\nRaining.\n<<playAudio false thunder>>\nQuiet.\n===\n");
    // No frame has passed since Run, so the command must still be holding the dialogue before its
    // first line.
    EXPECT_TRUE(lines_.empty()) << "the clip is still loading";
    Frame();
    Frame();
    ASSERT_EQ(lines_, std::vector<std::string>{"Raining."});
    ASSERT_FALSE(Platform::Audio::AudioPlayLog::Entries().empty());
    // The log holds the catalogue key, not the script's name "rain".
    EXPECT_EQ(Platform::Audio::AudioPlayLog::Entries().back().clip, "Audio/Dialogue/Rain");
    EXPECT_TRUE(Source().Loop());
    EXPECT_TRUE(Source().IsPlaying());
    // Moves on to "playAudio false thunder", a name clipList lacks. The source must stop, one
    // error must be logged and the dialogue must still reach "Quiet."
    GoOn();
    Frame();
    EXPECT_EQ(lines_, (std::vector<std::string>{"Raining.", "Quiet."}));
    EXPECT_FALSE(Source().IsPlaying()) << "the unknown clip still stops the rain";
    EXPECT_EQ(ErrorsLogged(), std::vector<std::string>{"Unknown Dialogue Audio Clip: 'thunder'"});
    GoOn();
    EXPECT_FALSE(runner_->IsDialogueRunning());
    EXPECT_EQ(Audio().ClipCache().LoadedCount(), 0u) << "the dialogue's end releases the clips";
}

TEST_F(DialogueCommandOwners, PlayAudioEndsWhenItsControllerIsDisabledWhileTheClipLoads) {
    LoadOwners();
    Run("title: Start\n---\n<<playAudio true rain>>\nAfter.\n===\n");
    // Disabled straight after Run, while the load is pending. The command has to end so that the
    // dialogue isn't stuck, and the clip that arrives in the frames below must not start.
    Audio().SetEnabled(false);
    Frame();
    Frame();
    EXPECT_EQ(lines_, std::vector<std::string>{"After."}) << "the dialogue goes on";
    EXPECT_FALSE(Source().IsPlaying()) << "nothing plays for a disabled controller";
}

// One showCg command run while another picture is on screen. When shown is false, no picture may
// be left at all, not even the old one.
struct ShowCgCase {
    const char* name;
    const char* type;
    const char* cg;
    bool waitsForTap;
    bool shown;
};

class ShowCgTypes : public DialogueCommandOwners, public ::testing::WithParamInterface<ShowCgCase> {};

TEST_P(ShowCgTypes, WaitsOnlyForAMajorPictureAndAlwaysRemovesTheOldOne) {
    const ShowCgCase& c = GetParam();
    LoadOwners();
    // The first command puts "bridge" on screen, so that the command under test has a picture to
    // remove.
    Run(std::string("title: Start\n---\n<<showCg minor bridge>>\nFirst.\n<<showCg ") + c.type + " " + c.cg +
        ">>\nSecond.\n===\n");
    Frame();
    Frame();
    ASSERT_EQ(lines_, std::vector<std::string>{"First."});
    // Proves that the old picture was really there; without it, the unknown name would pass even
    // if nothing had ever been shown.
    Engine::GameObject* first = Cgs().CurrentCg();
    ASSERT_NE(first, nullptr);
    GoOn();
    Frame();
    Frame();
    EXPECT_EQ(Cgs().CurrentCg() != nullptr, c.shown);
    // A missing name is compared as an empty text. For "meadow" this shows that the name "bridge"
    // was cleared along with its picture.
    EXPECT_EQ(Cgs().CurrentCgName().value_or(""), c.shown ? c.cg : "");
    auto& click = *Cgs().majorCgClick.Get();
    if (c.waitsForTap) {
        // "First." is the only line so far, because ShowCg is still polling for the tap.
        EXPECT_EQ(lines_.size(), 1u) << "held until the tap";
        EXPECT_TRUE(click.Interactable());
        // The press only sets a flag in the controller. The frame after it lets the waiting
        // command see the flag and finish.
        click.Press();
        Frame();
    }
    EXPECT_EQ(lines_, (std::vector<std::string>{"First.", "Second."}));
    // Checked for every case: the button is switched off again after a tap and never switched on
    // for the other two.
    EXPECT_FALSE(click.Interactable());
}

// "Major" with a capital checks that case is ignored. The unknown name is asked for as major on
// purpose: it must not wait for a tap, since there is no picture to tap.
INSTANTIATE_TEST_SUITE_P(Table, ShowCgTypes,
                         ::testing::Values(ShowCgCase{"MajorAnyCase", "Major", "clearing", true, true},
                                           ShowCgCase{"Minor", "minor", "clearing", false, true},
                                           ShowCgCase{"UnknownName", "major", "meadow", false, false}),
                         [](const ::testing::TestParamInfo<ShowCgCase>& info) {
                             // GoogleTest puts this into the test's name, so each case name must
                             // be unique and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST_F(DialogueCommandOwners, TheDialogueEndRemovesThePictureAndReleasesTheSprites) {
    LoadOwners();
    Run("title: Start\n---\n<<showCg minor clearing>>\nLook.\n===\n");
    Frame();
    Frame();
    // Held as a Ref, which turns empty when its object is destroyed; a plain pointer couldn't be
    // checked after the dialogue's end.
    Engine::Ref<Engine::GameObject> picture = Cgs().CurrentCg();
    ASSERT_TRUE(picture);
    EXPECT_EQ(Cgs().CgCache().LoadedCount(), 1u);
    // "Look." is the last line, so passing it completes the dialogue and runs the controller's
    // clean-up.
    GoOn();
    EXPECT_FALSE(picture) << "removed at the end of the dialogue";
    EXPECT_EQ(Cgs().CgCache().LoadedCount(), 0u);
}

TEST_F(DialogueCommandOwners, SpawnModalTwiceThenHideClosesOnlyTheSecondAndRestoresTheOrder) {
    LoadOwners();
    // Neither spawn holds the dialogue, so both screens are open by the time "Two." is shown and
    // no frame is needed before the checks.
    Run("title: Start\n---\n<<spawnModal confirm>>\n<<spawnModal CONFIRM>>\nTwo.\n<<hideModal>>\nOne.\n"
        "<<spawnModal nothing>>\n===\n");
    EXPECT_EQ(dialogue_->sortingOrder, 3000);
    auto screens = Root(UI::ModalStackCanvasName).GetTransform().Children();
    ASSERT_EQ(screens.size(), 2u);
    // The children stand in the order they were spawned, so index 0 is the older screen. Both are
    // kept as Refs to see later which one was destroyed.
    Engine::Ref<Engine::GameObject> first = &screens[0]->GetGameObject();
    Engine::Ref<Engine::GameObject> second = &screens[1]->GetGameObject();
    GoOn();
    // The order goes back to 5 at the first hideModal, although the older screen is still open.
    EXPECT_EQ(dialogue_->sortingOrder, OrderingDialogueManager::Initial);
    // Gives the hidden screen time to close; only then is its object expected to be gone.
    Advance(1);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    // Reaches "spawnModal nothing", which has no entry. The list must hold this error alone, so
    // the earlier spawns and the hide logged none.
    GoOn();
    EXPECT_EQ(ErrorsLogged(), std::vector<std::string>{"could not find entry for nothing"});
}

TEST_F(DialogueCommandOwners, HideModalAfterTheScreenClosedItselfStillRestoresTheOrder) {
    LoadOwners();
    Run("title: Start\n---\n<<spawnModal confirm>>\nOpen.\n<<hideModal>>\nClosed.\n===\n");
    auto& modals = *Root("DialogueModals").GetComponent<ModalController>();
    ASSERT_NE(modals.CurrentInstance(), nullptr);
    // Closes the screen without the command, as a button on it might, so the hideModal that
    // follows finds nothing to hide.
    modals.CurrentInstance()->HideAndDestroy();
    Advance(1);
    GoOn();
    // The missing modal is reported as an error, yet the canvas order must still drop from 3000 to
    // 5 or the dialogue would stay on top.
    EXPECT_EQ(ErrorsLogged(), std::vector<std::string>{"No modal spawned"});
    EXPECT_EQ(dialogue_->sortingOrder, OrderingDialogueManager::Initial);
    EXPECT_EQ(lines_.back(), "Closed.");
}

TEST_F(DialogueCommandOwners, AHighlightCommandInASceneWithoutTheServiceIsReportedAndTheDialogueGoesOn) {
    LoadOwners();
    // Takes the runner directly and isn't part of the scene. It must exist before Run, so that the
    // command is known when the script reaches it.
    HighlightController highlights(runner_);
    Run("title: Start\n---\n<<showExclusiveHighlight water>>\nNext line.\n===\n");
    // The failed command neither stops nor delays the dialogue: the next line is there without a
    // frame in between.
    EXPECT_EQ(lines_, std::vector<std::string>{"Next line."});
    EXPECT_TRUE(ConsoleHas("Commands.yarn:3")) << "reported with its line";
    EXPECT_TRUE(ConsoleHas("highlight service"));
}

TEST_F(DialogueCommandOwners, CameraCommandsLiveWithTheirControllerOnItsOwnRunner) {
    LoadOwners([](Engine::Scene& scene, const UI::SceneCanvases&) {
        scene.CreateGameObject("DialogueCamera").AddComponent<CameraController>();
    });
    EXPECT_TRUE(runner_->HasCommandHandler("focusOnCamera"));
    // Without a camera service the command is reported and the dialogue goes on.
    Run("title: Start\n---\n<<focusOnCamera bridge>>\nOn.\n===\n");
    EXPECT_EQ(lines_, std::vector<std::string>{"On."});
    // Passes the last line, so no dialogue is running when the controllers and the runner are
    // exchanged below.
    GoOn();

    // A second controller while the first is enabled goes.
    auto& extra = app_->CreateGameObject("SecondCamera");
    extra.AddComponent<CameraController>();
    Frame();
    EXPECT_TRUE(ConsoleHas(CameraController::DuplicateError));
    // Only the surplus component is removed; its object stays, which is why extra can still be
    // asked here.
    EXPECT_EQ(extra.GetComponent<CameraController>(), nullptr);

    // A new runner (a full restart) and a new scene: the new controller registers on it.
    auto restarted = std::make_shared<Platform::Yarn::DialogueRunner>();
    // After the swap, runner_ is the fresh runner and restarted holds the old one, so the check
    // below that the command is gone looks at the old runner.
    runner_.swap(restarted);
    app_->Scenes().Register("Empty", [](Engine::Scene& s) { s.CreateGameObject("nothing"); });
    Load("Empty");
    Frame();
    EXPECT_FALSE(restarted->HasCommandHandler("focusOnCamera")) << "gone with its controller";
    // The existing project still binds the old runner. Destroying its context makes the next load
    // compose a project again, with an installer that copies the new runner_.
    app_->ProjectContextObject()->Destroy();
    Frame();
    LoadOwners([](Engine::Scene& scene, const UI::SceneCanvases&) {
        scene.CreateGameObject("DialogueCamera").AddComponent<CameraController>();
    });
    EXPECT_TRUE(runner_->HasCommandHandler("focusOnCamera"));
    EXPECT_TRUE(runner_->HasCommandHandler("resetToPrimaryCamera"));
}

// Adds the owner of getUserInput to the scene, with helpers that play the part of the typing
// player.
class UserInputOwner : public DialogueCommandOwners {
protected:
    void LoadWithInput() {
        LoadOwners([this](Engine::Scene& scene, const UI::SceneCanvases& canvases) {
            auto& input = scene.CreateGameObject("DialogueInput").AddComponent<UserInputController>();
            input.inputTemplate = UserInputModalTemplate();
            input.dialogueCanvas = &canvases.sceneRoot->GetGameObject();
            // Weak, so the function given to the controller doesn't keep the project's container
            // alive; once the container is gone, it yields a null factory.
            std::weak_ptr<Platform::DI::Container> project = app_->ProjectContainer();
            input.SetSources(runner_, [project] {
                auto c = project.lock();
                return c ? c->Resolve<DependencyInjection::SceneObjectFactory>() : nullptr;
            });
        });
    }
    UserInputController& Controller() { return *Root("DialogueInput").GetComponent<UserInputController>(); }
    void Type(const std::string& text) {
        auto* screen = Controller().InputInstance();
        // A failed ASSERT leaves only this helper, not the test, so the checks after a call to
        // Type still run.
        ASSERT_NE(screen, nullptr);
        screen->inputDisplay->SetText(text);
        // Submitting ends the wait of getUserInput, and the frame lets the dialogue go on to its
        // next line.
        screen->Submit();
        Frame();
    }
    std::string Stored(const std::string& name) {
        std::string value;
        runner_->VariableStorage().TryGetValue(name, value);
        return value;
    }
};

TEST_F(UserInputOwner, TwoAsksShareOneScreenResetBeforeTheNewTextsAndStoreWhatWasTyped) {
    LoadWithInput();
    Run("title: Start\n---\n<<getUserInput $first text \"Your name\" \"Type it\">>\nOne.\n"
        "<<getUserInput $second text \"Again\" \"Once more\">>\nTwo.\n===\n");
    Frame();
    auto* screen = Controller().InputInstance();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->promptDisplay->GetText(), "Your name");
    EXPECT_EQ(screen->placeHolderDisplay->GetText(), "Type it");
    EXPECT_TRUE(lines_.empty()) << "waits for the player";
    // Typed with markup to show that the text reaches the variable unchanged.
    Type("<b>Ana</b>");
    EXPECT_EQ(lines_, std::vector<std::string>{"One."});
    EXPECT_EQ(Stored("$first"), "<b>Ana</b>") << "stored as typed";
    // The screen is hidden but not destroyed, so the second ask can use it again.
    EXPECT_FALSE(screen->GetGameObject().ActiveSelf());

    // Taken before the second ask: if the same label later reads "Again", the screen was refilled
    // and not rebuilt.
    auto watch = screen->promptDisplay.Get();
    GoOn();
    EXPECT_EQ(Controller().InputInstance(), screen) << "the same screen";
    EXPECT_TRUE(screen->GetGameObject().ActiveSelf());
    EXPECT_EQ(watch->GetText(), "Again");
    Type("Bo");
    EXPECT_EQ(Stored("$second"), "Bo");
}

TEST_F(UserInputOwner, ResetAndShowPutsTheDefaultTexts) {
    LoadWithInput();
    Run("title: Start\n---\n<<getUserInput $first text \"Your name\" \"Type it\">>\nOne.\n===\n");
    Frame();
    auto* screen = Controller().InputInstance();
    ASSERT_NE(screen, nullptr);
    // Leaves typed text and the script's own prompts on the screen, so the reset has something to
    // replace in all three places.
    screen->inputDisplay->SetText("half typed");
    screen->ResetAndShow();
    EXPECT_EQ(screen->promptDisplay->GetText(), UserInputModalController::NoPrompt);
    EXPECT_EQ(screen->placeHolderDisplay->GetText(), UserInputModalController::NoPlaceholder);
    EXPECT_EQ(screen->StringValue(), "");
}

TEST_F(UserInputOwner, AVariableWithoutDollarIsReportedAndTheDialogueGoesOn) {
    LoadWithInput();
    // The variable is written without its dollar sign. The command must fail before it creates a
    // screen, and the dialogue must reach "On." without waiting.
    Run("title: Start\n---\n<<getUserInput name text \"Your name\" \"Type it\">>\nOn.\n===\n");
    EXPECT_EQ(lines_, std::vector<std::string>{"On."});
    EXPECT_EQ(Controller().InputInstance(), nullptr) << "nothing was asked";
    EXPECT_TRUE(ConsoleHas("Commands.yarn:3"));
}

TEST_F(UserInputOwner, ADestroyedControllerHidesItsScreenAndTheNextOneTakesTheCommand) {
    LoadWithInput();
    Run("title: Start\n---\n<<getUserInput $first text \"Your name\" \"Type it\">>\nOne.\n===\n");
    Frame();
    // A Ref, because the screen may be destroyed along with its controller.
    Engine::Ref<UserInputModalController> screen = Controller().InputInstance();
    ASSERT_TRUE(screen);
    Root("DialogueInput").Destroy();
    Frame();
    Frame();
    EXPECT_FALSE(runner_->HasCommandHandler("getUserInput"));
    // Either outcome will do: the screen is destroyed, or it still exists but is inactive.
    EXPECT_TRUE(!screen || !screen->GetGameObject().ActiveSelf()) << "the input screen is hidden";
    // The command was waiting for input that can no longer come, so the controller's end has to
    // release it.
    EXPECT_EQ(lines_, std::vector<std::string>{"One."}) << "the dialogue went on";

    auto& next = app_->CreateGameObject("NextInput").AddComponent<UserInputController>();
    // No factory source is needed here, since the test only checks the registration and never
    // opens a screen.
    next.SetSources(runner_, nullptr);
    Frame();
    EXPECT_TRUE(runner_->HasCommandHandler("getUserInput"));
}

TEST_F(DialogueCommandOwners, RunDialogueLeavesItsBreadcrumbThenStartsItsNode) {
    LoadOwners([](Engine::Scene& scene, const UI::SceneCanvases&) {
        scene.CreateGameObject("RunBeat").AddComponent<RunDialogue>().nodeName = "FernsTent_StoryBeat_3";
    });
    // Called directly, so the test needs no trigger in the scene.
    Root("RunBeat").GetComponent<RunDialogue>()->OnAction();
    // The fake manager only records the node, so no script with this name has to exist.
    EXPECT_EQ(dialogue_->started, std::vector<std::string>{"FernsTent_StoryBeat_3"});
    ASSERT_FALSE(telemetry_->breadCrumbs.empty());
    EXPECT_EQ(telemetry_->breadCrumbs.back().message, "Action: Run Dialogue node FernsTent_StoryBeat_3");
    EXPECT_EQ(telemetry_->breadCrumbs.back().category, std::optional<std::string>("Action Trigger System"));
}

// The letters introduction of its scene is marked done after the breadcrumb; a scene without one has
// the command reported and the dialogue goes on.
TEST_F(DialogueCommandOwners, MarkRiviviTutorialCompleteReachesTheIntroductionOfItsScene) {
    // Counts the calls instead of setting a flag, so a second call would show as well.
    struct CountingIntroduction final : Rivivi::IIntroduction {
        int done = 0;
        void MarkDone() override { ++done; }
    };
    auto introduction = std::make_shared<CountingIntroduction>();
    // This hook is static and applies to scenes loaded while it is set, so it must be in place
    // before LoadOwners.
    Engine::SceneContext::ExtraBindingsInstallMethod = [introduction](Platform::DI::Container& c) {
        c.Bind<Rivivi::IIntroduction>().FromInstance(introduction);
    };
    LoadOwners([](Engine::Scene& scene, const UI::SceneCanvases&) {
        scene.CreateGameObject("DialogueRivivi").AddComponent<RiviviController>();
    });
    // Cleared at once, so that the scene loaded again below, and later tests, get no introduction.
    Engine::SceneContext::ClearStaticHooks();
    Run("title: Start\n---\n<<markRiviviTutorialComplete>>\nDone.\n===\n");
    EXPECT_EQ(introduction->done, 1);
    ASSERT_FALSE(telemetry_->breadCrumbs.empty());
    EXPECT_EQ(telemetry_->breadCrumbs.back().message, "Marking rivivi tutorial as complete");
    EXPECT_EQ(telemetry_->breadCrumbs.back().category,
              std::optional<std::string>("RiviviControllerDialogueCommandInterface"));
    // Ends the first dialogue before its scene is replaced.
    GoOn();

    // The same scene again, without an introduction.
    LoadOwners([](Engine::Scene& scene, const UI::SceneCanvases&) {
        scene.CreateGameObject("DialogueRivivi").AddComponent<RiviviController>();
    });
    Run("title: Start\n---\n<<markRiviviTutorialComplete>>\nOn.\n===\n");
    // Only the last line counts, since "Done." from the first run is still in the list.
    EXPECT_EQ(lines_.back(), "On.");
    EXPECT_TRUE(ConsoleHas("Commands.yarn:3"));
    // Still 1 from the first scene: the second command must not reach an introduction of a scene
    // that is gone.
    EXPECT_EQ(introduction->done, 1);
}

// Every owner of these commands on one runner: each shipped use of their commands fits the parameter
// types the runner reports for them.
TEST_F(DialogueCommandOwners, TheShippedScriptsFitTheTypesTheOwnersRegister) {
    // LoadOwners brings the audio, picture and modal owners; the camera, tutorial and input owners
    // are added here, and the highlight and trigger owners follow as local objects on the same
    // runner.
    LoadOwners([this](Engine::Scene& scene, const UI::SceneCanvases&) {
        scene.CreateGameObject("DialogueCamera").AddComponent<CameraController>();
        scene.CreateGameObject("DialogueRivivi").AddComponent<RiviviController>();
        scene.CreateGameObject("DialogueInput")
            .AddComponent<UserInputController>()
            .SetSources(runner_, nullptr);
    });
    HighlightController highlights(runner_);
    TriggerController triggers(runner_);
    // Serves twice: each name must be registered, and script commands with other names are skipped
    // below. A new command of these owners is checked only once it is listed here.
    const std::vector<std::string> owned = {"preloadAudio",
                                            "playAudio",
                                            "stopAudio",
                                            "focusOnCamera",
                                            "resetToPrimaryCamera",
                                            "preloadCg",
                                            "showCg",
                                            "clearCg",
                                            "showExclusiveHighlight",
                                            "showExclusiveHighlightForDuration",
                                            "hideCurrentHighlight",
                                            "spawnModal",
                                            "hideModal",
                                            "markRiviviTutorialComplete",
                                            "triggerActions",
                                            "getUserInput"};
    // Checked first, so a missing registration is reported by name even if no shipped script uses
    // the command.
    for (const auto& name : owned)
        EXPECT_TRUE(runner_->CommandParameterTypes(name).has_value()) << name << " is not registered";
    size_t checked = 0;
    for (const auto& [title, node] : DialogueScripts::Shipped()->nodes) {
        std::vector<const Platform::Yarn::Statement*> commands;
        std::vector<const Platform::Yarn::Expression*> calls;
        // Gathers the commands of the node's whole body, so each one is checked without running
        // any dialogue.
        Testing::Collect(node.body, commands, calls);
        for (const auto* c : commands) {
            std::vector<std::string> words = Testing::Words(c->line.text);
            // The first word is the command's name. Empty commands and those of other owners are
            // passed over and not counted.
            if (words.empty() || std::ranges::find(owned, words.front()) == owned.end())
                continue;
            auto types = runner_->CommandParameterTypes(words.front());
            ASSERT_TRUE(types) << words.front();
            // An empty text means that the arguments fit. Otherwise the failure shows the problem
            // with the command's position in its script.
            EXPECT_EQ(Testing::ArgumentProblem(*c, words, *types), "") << c->position.ToString();
            ++checked;
        }
    }
    // Keeps the test from passing on nothing: if no command were found or recognised, the loop
    // would check none and this would fail.
    EXPECT_GE(checked, 9u) << "the shipped scripts' uses of these commands";
}

} // namespace
} // namespace Orvane::Tessary::Dialogue::Commands
