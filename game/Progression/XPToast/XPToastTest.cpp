// The XP toast as the close-up shows it (the shipped toast and its animator), over the real progression
// service: which face a gain shows, its figures, and the toast's slide in, stay and slide out.
#include "game/Experiments/LinearProgression/ProgressionTemplates.h"
#include "game/Progression/DefaultProgression.h"
#include "game/Progression/XPToast/Controller.h"
#include "game/Progression/XPToast/Factory.h"
#include "game/Progression/XPToast/UI.h"

#include "game/Config/IContainer.h"
#include "game/PlayerState/HeldGameState.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/UI/UiSceneTestSupport.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace PS = Orvane::Tessary::PlayerState;
namespace Toast = Orvane::Tessary::XPToast;
namespace Engine = Platform::Engine;
using State = Toast::IController::State;

// A config that never becomes ready: Ready() is false and both OnReadyOrNow overloads drop their
// callback, so work queued on readiness through it does not run. Config() still hands out a
// default-built root.
class ToastTestConfig final : public Orvane::Tessary::Config::IContainer {
public:
    Platform::Async::Task<void> Initialize() override { co_return; }
    bool Ready() const override { return false; }
    const Orvane::Tessary::Config::ConfigRoot& Config() const override { return root; }
    void OnReadyOrNow(std::function<void()>) override {}
    void OnReadyOrNow(std::function<void(IContainer&)>) override {}
    Orvane::Tessary::Config::ConfigRoot root;
};

class ToastServices final : public Platform::DI::Installer {
public:
    explicit ToastServices(std::shared_ptr<PS::IProgression> progression)
        : progression_(std::move(progression)) {}
    // Binds the instance the test already holds, so an AddXP called by a test acts on the same
    // progression that the scene's objects resolve.
    void InstallBindings(Platform::DI::Container& c) override {
        c.Bind<PS::IProgression>().FromInstance(progression_);
    }

private:
    std::shared_ptr<PS::IProgression> progression_;
};

class XPToastInTheCloseup : public Orvane::Tessary::UI::Testing::UiSceneTest {
protected:
    // The provider captures a copy of dir_, so it does not reach back into the fixture when it is
    // called.
    void SetUp() override {
        UiSceneTest::SetUp();
        std::filesystem::create_directories(dir_);
        SaveAndLoadData::SetDataFolderProvider([dir = dir_] { return dir; });
    }
    // The base teardown comes first, so a save made while it runs still finds the test's folder.
    // The provider is set through a static call and would outlive this fixture, so it has to be
    // cleared before the next test.
    void TearDown() override {
        UiSceneTest::TearDown();
        SaveAndLoadData::SetDataFolderProvider(nullptr);
    }
    // The getter looks up the game state on every call instead of copying it, so the level and XP
    // that Open writes are what the progression reads. It also holds its own share of state_.
    void ComposeProject(Engine::ProjectContext& context) override {
        progression_ = std::make_shared<PS::DefaultProgression>(
            [state = state_]() -> GameStateNew& { return state->GameState(); },
            std::make_shared<ToastTestConfig>(), nullptr);
        context.PlainInstallers.push_back(std::make_shared<ToastServices>(progression_));
    }
    // The close-up's factory in a scene of its own, the player at `level` with `xp`, in `group`.
    void Open(uint32_t level, uint32_t xp, int32_t group) {
        // Level and XP are written before the scene loads, so nothing in the scene can start from
        // other values.
        state_->state.LinearProgressionLevel = level;
        state_->state.LinearProgressionXP = xp;
        RegisterScene("Closeup", [this](Engine::Scene&, const Orvane::Tessary::UI::SceneCanvases& canvases) {
            Engine::GameObject& o = canvases.sceneRoot->GetGameObject().CreateChild("XPToastFactory");
            factory_ = &o.AddComponent<Toast::Factory>();
            factory_->toastTemplate =
                Orvane::Tessary::Experiments::LinearProgression::ProgressionTemplates::Shipped().toast;
        });
        Load("Closeup");
        Frame();
        // The group changes only after the load and one frame, when the factory is already part of
        // the scene.
        progression_->SetToGroup(group, true);
    }
    // Null before Open and while the factory has made no toast. Part and TextOf dereference the
    // result unchecked, so a test asserts on it first.
    Toast::Controller* Toast() const { return factory_ ? factory_->ToastInstance() : nullptr; }
    // Walks one child per path segment. For "Progress/XPEarned" it takes characters 0 to 7,
    // restarts at 9, takes the remaining eight, and then start is 18, past the length of 17, which
    // ends the loop. A segment that is not found leaves t null, which stops the walk and throws
    // with the full path.
    Engine::GameObject& Part(const std::string& path) const {
        Engine::Transform* t = &Toast()->GetTransform();
        for (size_t start = 0; t && start <= path.size();) {
            const size_t end = std::min(path.find('/', start), path.size());
            t = t->Find(std::string_view(path).substr(start, end - start));
            start = end + 1;
        }
        if (!t)
            throw std::runtime_error("no " + path);
        return t->GetGameObject();
    }
    std::string TextOf(const std::string& path) const {
        return Part(path).GetComponent<Engine::UI::Text>()->GetText();
    }
    // Every state the controller asks its view for, from now on.
    void RecordRequests() {
        // The subscription lives in requests_, so recording lasts as long as the fixture. Requests
        // made before this call are not counted, which is why tests show the toast first and then
        // start recording.
        requests_ = Toast()->OnStateRequested([this](State s) { requested_.push_back(s); });
    }
    size_t Requested(State s) const {
        return static_cast<size_t>(std::count(requested_.begin(), requested_.end(), s));
    }

    std::shared_ptr<PS::Testing::HeldGameState> state_ = std::make_shared<PS::Testing::HeldGameState>();
    std::shared_ptr<PS::DefaultProgression> progression_;
    Toast::Factory* factory_ = nullptr;
    Platform::Subscription requests_;
    std::vector<State> requested_;
};

// Group 1 separates the two effects of a gain: the XP total rises to 50, yet the factory has
// neither a toast nor a child.
TEST_F(XPToastInTheCloseup, WithoutTheProgressionInterfaceAGainShowsNoToast) {
    Open(0, 0, 1); // letters only
    progression_->AddXP(50);
    Frame();
    EXPECT_EQ(progression_->CurrentXP(), 50u) << "the gain itself counts";
    EXPECT_FALSE(factory_->ToastInstantiated());
    EXPECT_EQ(factory_->GetTransform().ChildCount(), 0);
}

// One gain of 50 XP from a given start. When levelGained is true the test stops after checking the
// faces, so the texts, bar and plant of that row are placeholders.
struct GainCase {
    const char* name;
    uint32_t level, xp;
    bool levelGained;
    std::string earned, toGo;
    float bar;
    bool plant;
};

void PrintTo(const GainCase& row, std::ostream* os) {
    *os << row.name;
}

class XPToastGain : public XPToastInTheCloseup, public ::testing::WithParamInterface<GainCase> {};

TEST_P(XPToastGain, ShowsTheFaceAndFiguresOfTheGain) {
    const GainCase& row = GetParam();
    Open(row.level, row.xp, 2);
    // No frame runs between the gain and the checks, so the toast has to exist and show its
    // figures by the time AddXP returns.
    progression_->AddXP(50);
    ASSERT_TRUE(Toast());
    EXPECT_EQ(Part("LevelGained").ActiveSelf(), row.levelGained);
    EXPECT_EQ(Part("Progress").ActiveSelf(), !row.levelGained);
    // The remaining figures belong to the progress face, which is switched off when a level was
    // gained.
    if (row.levelGained)
        return;
    EXPECT_EQ(TextOf("Progress/XPEarned"), row.earned);
    EXPECT_EQ(TextOf("Progress/XPToGo"), row.toGo);
    EXPECT_NEAR(Part("Progress/XPProgress").GetComponent<Engine::UI::Slider>()->Value(), row.bar, 1e-5);
    EXPECT_EQ(Part("Progress/LetterReward").ActiveSelf(), !row.plant);
    EXPECT_EQ(Part("Progress/PlantReward").ActiveSelf(), row.plant);
}

// From level 0, 50 XP finishes the level. From level 1 or 5 with no XP, 50 is earned and 100
// remains, so the bar stands at 50 / 150, a third; the two rows differ in the reward icon
// expected.
INSTANTIATE_TEST_SUITE_P(
    Gains, XPToastGain,
    ::testing::Values(GainCase{"FinishingALevel", 0, 50, true, "", "", 0, false},
                      GainCase{"IntoTheSecondLevel", 1, 0, false, "50", "100", 1.0f / 3, false},
                      GainCase{"TowardsThePlant", 5, 0, false, "50", "100", 1.0f / 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows one toast through two stays on the simulated clock. Recording starts after the first
// gain, so the Hide counts cover both stays but not the first Show.
TEST_F(XPToastInTheCloseup, TheToastSlidesInStaysThenSlidesOutAndEachSlideInEndsInItsOwnHide) {
    Open(1, 0, 2);
    progression_->AddXP(50);
    ASSERT_TRUE(Toast());
    RecordRequests();
    auto* animator = Toast()->GetGameObject().GetComponent<Platform::Media::Animator>();
    Advance(0.5);
    EXPECT_EQ(animator->CurrentState(), "Shown");
    EXPECT_EQ(Requested(State::Hide), 0u);

    // A gain while shown updates the same toast at once.
    progression_->AddXP(50);
    // The earned text is the latest gain, not the sum: two gains of 50 make 100 of the level's
    // 150, so it still reads "50" while the XP to go falls from 100 to 50.
    EXPECT_EQ(TextOf("Progress/XPEarned"), "50");
    EXPECT_EQ(TextOf("Progress/XPToGo"), "50");
    EXPECT_EQ(factory_->GetTransform().ChildCount(), 1) << "one toast";
    // Advancing by just the show time ends the stay but not the slide out, so the animator is in
    // "Out" and the next gain arrives in the middle of that movement.
    Advance(Toast()->showTimeInSeconds);
    EXPECT_EQ(Requested(State::Hide), 1u);
    EXPECT_EQ(animator->CurrentState(), "Out");

    // A gain while it slides out brings it back, and that stay ends in a Hide of its own.
    progression_->AddXP(10);
    Advance(0.5);
    EXPECT_EQ(animator->CurrentState(), "Shown");
    // The extra half second lets the slide out finish, so the state is "Hidden" here instead of
    // "Out". The count of 2 includes the Hide of the first stay.
    Advance(Toast()->showTimeInSeconds + 0.5);
    EXPECT_EQ(Requested(State::Hide), 2u);
    EXPECT_EQ(animator->CurrentState(), "Hidden");
    EXPECT_EQ(factory_->GetTransform().ChildCount(), 1);
}

// Feeds the view an unknown event and an early "ToastHidden" while the toast is shown. Neither may
// add a Hide, and waiting three show times would bring a second one to light.
TEST_F(XPToastInTheCloseup, OnlyTheToastsOwnAnimationEventsReachTheController) {
    Open(1, 0, 2);
    progression_->AddXP(50);
    Advance(0.5);
    RecordRequests();
    auto* view = Toast()->GetGameObject().GetComponent<Toast::UI>();
    view->OnAnimationEvent("SomethingElse");
    view->OnAnimationEvent("ToastHidden");
    Advance(Toast()->showTimeInSeconds * 3);
    EXPECT_EQ(Requested(State::Hide), 1u) << "only the stay that began with the slide-in";
}

// Closes the scene in the middle of a stay, then lets time pass and adds XP, so a timer or
// subscription left behind would have its chance to act.
TEST_F(XPToastInTheCloseup, AStayUnderwayWhenTheSceneClosesEndsWithIt) {
    Open(1, 0, 2);
    progression_->AddXP(50);
    Advance(0.5);
    RegisterScene("Elsewhere");
    Load("Elsewhere");
    // The pointer leads into the scene just closed, so it is cleared and Toast() gives null from
    // here on.
    factory_ = nullptr;
    Advance(5);
    progression_->AddXP(50); // nothing of the closed scene hears it
    Frame();
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(reported_.empty()) << reported_.front();
}

} // namespace
