/*
 * Builds a test project around fakes that the test can reach while the scene is using them.
 * KindnessSceneTest points saving and analytics at the test's own folder and sink, and its
 * ComposeProject adds ProjectServices, which binds the members of Services in the container.
 * BreathingSceneTest adds the breathing scene on top: a test calls Open first, then LogChannels,
 * and reads the results from channels and ExitEarlyValues. The save folder, sink and session
 * counter are global hooks, so TearDown has to undo what SetUp installed.
 */
#pragma once
// Test support for the kindness activities: the project-wide services their scenes take (the device's
// screen-sleep setting and clock, a game state, the hand-off's host, the audio and animation helpers,
// the shipped string tables, an asset loader whose loads the test finishes), analytics recorded, objects
// found by name, and the breathing guide's channels counted in the order they are raised.

#include "game/Hub/Audio/AudioHelper.h"
#include "game/Kindness/BreathingGuide.h"
#include "game/Kindness/BreathingScene.h"
#include "game/Kindness/KindnessTestSupport.h"
#include "game/PlayerState/IProvider.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/UI/UiSceneTestSupport.h"
#include "game/Util/MetricsLog.h"
#include "game/Util/RecordingMetricsSink.h"
#include "game/ValueObjects/GameEventListener.h"
#include "platform/Assets/Catalogue.h"
#include "platform/Assets/Loader.h"
#include "platform/Core/Clock.h"
#include "platform/Device/ScreenSleep.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Localization/StringTables.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ActivityTestSupport {

using namespace Orvane::Tessary::KindnessActivities::Breathing;
using Platform::Engine::GameObject;

// The game state of the host, as the game manager gives it to the newer code.
class StateProvider final : public Orvane::Tessary::PlayerState::IProvider {
public:
    explicit StateProvider(std::shared_ptr<KindnessTesting::FakeKindnessHost> host)
        : host_(std::move(host)) {}
    // Returns the host's own state object, so code that asks the provider and code that asks the
    // host see the same values.
    GameStateNew& GameState() override { return host_->state; }

private:
    std::shared_ptr<KindnessTesting::FakeKindnessHost> host_;
};

// Copying this struct copies only the pointers, so the installer's copy and the fixture's member
// share the same fakes.
struct Services {
    std::shared_ptr<Platform::Device::RecordingScreenSleep> sleep =
        std::make_shared<Platform::Device::RecordingScreenSleep>();
    std::shared_ptr<Platform::Core::ManualClock> clock = std::make_shared<Platform::Core::ManualClock>();
    std::shared_ptr<Platform::Assets::HeldProvider> assets =
        std::make_shared<Platform::Assets::HeldProvider>();
    // The game state, the previous-screen stack and the game events.
    std::shared_ptr<KindnessTesting::FakeKindnessHost> host =
        std::make_shared<KindnessTesting::FakeKindnessHost>();
    // Must stay declared after host, because members are initialized in order of declaration and
    // this one is built from host.
    std::shared_ptr<StateProvider> state = std::make_shared<StateProvider>(host);
};

class ProjectServices final : public Platform::DI::Installer {
public:
    ProjectServices(Services services, Platform::Engine::Application& app)
        : services_(std::move(services)), app_(app) {}
    void InstallBindings(Platform::DI::Container& c) override {
        c.Bind<Platform::Device::IScreenSleep>().FromInstance(services_.sleep);
        c.Bind<Orvane::Tessary::PlayerState::IProvider>().FromInstance(services_.state);
        // The cast gives the pointer the type of the bound interface; the fake itself is still the
        // one the test holds.
        c.Bind<IKindnessHost>().FromInstance(std::static_pointer_cast<IKindnessHost>(services_.host));
        c.Bind<Platform::Core::IClock>().FromInstance(services_.clock);
        // The catalogue is the real one from the default folder, while the assets come from the
        // held provider, so a test can look at a scene before its loads have finished.
        c.Bind<Platform::Assets::Loader>().FromInstance(std::make_shared<Platform::Assets::Loader>(
            Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()), services_.assets,
            &app_.Scheduler()));
        auto strings =
            std::make_shared<Platform::Localization::StringTables>(Platform::Localization::StringTables::Load(
                std::filesystem::path(TESSARY_ASSETS_DIR) / "strings"));
        // Fixes the language, so tests can compare against the English texts.
        strings->SetLocale("en");
        c.Bind<Platform::Localization::StringTables>().FromInstance(strings);
    }

private:
    Services services_;
    // Held by reference, so the application must outlive this installer.
    Platform::Engine::Application& app_;
};

class KindnessSceneTest : public Orvane::Tessary::UI::Testing::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        // The provider captures the fixture and reads dir_ at the time of each call, so it must be
        // cleared before the fixture goes away.
        SaveAndLoadData::SetDataFolderProvider([this] { return dir_; });
        MetricsLog::SetSink(sink);
        // A constant session number keeps recorded events the same from run to run.
        MetricsLog::SetSessionCounter([] { return std::optional<int32_t>(3); });
        services.host->state.CurrentTutorialState = TutorialState::TutorialFinished;
    }
    void TearDown() override {
        // The sink is taken out before the scene comes down, so events logged during the base
        // teardown do not end up in this test's record.
        MetricsLog::SetSink(nullptr);
        MetricsLog::SetSessionCounter({});
        UiSceneTest::TearDown();
        // Cleared last, so the test's folder provider is still in place while the base class tears
        // down.
        SaveAndLoadData::SetDataFolderProvider({});
    }
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        // The installer takes its copy of services here; replacing a member of services after this
        // point no longer reaches the container, though changing the object it points to does.
        context.PlainInstallers.push_back(std::make_shared<ProjectServices>(services, *app_));
        AddAudioHelper(context);
        context.GetGameObject().AddComponent<AnimationHelper>().genericBlackPanel =
            KindnessTesting::TestBlackPanel();
    }

    // Searches the active scene only, root by root, and returns null when nothing matches; Find is
    // the variant for objects that must exist.
    GameObject* TryFind(const std::string& name) const {
        for (auto* root : app_->Scenes().ActiveScene()->RootObjects())
            if (GameObject* o = FindIn(*root, name))
                return o;
        return nullptr;
    }
    GameObject& Find(const std::string& name) const {
        if (GameObject* o = TryFind(name))
            return *o;
        throw std::logic_error("no object named " + name);
    }
    // Depth first, with an object tested before its children, so the outermost match on a branch
    // wins. An object about to be destroyed is not returned itself, but its children are still
    // searched.
    static GameObject* FindIn(GameObject& o, const std::string& name) {
        if (o.Name() == name && !o.IsDestroyPending())
            return &o;
        for (auto* child : o.GetTransform().Children())
            if (GameObject* found = FindIn(child->GetGameObject(), name))
                return found;
        return nullptr;
    }
    // The events of that name, in order.
    std::vector<MetricsLog::Params> Events(const std::string& name) const {
        // The parameters are copied, so the result does not change when later events are recorded.
        std::vector<MetricsLog::Params> found;
        for (const auto& e : sink->events)
            if (e.name == name)
                found.push_back(e.params);
        return found;
    }

    Services services;
    std::shared_ptr<RecordingMetricsSink> sink = std::make_shared<RecordingMetricsSink>();
};

// Which of the guide's channels were raised, in order.
struct ChannelLog {
    std::vector<std::string> raised;
    int Count(const std::string& name) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise: with inhale, hold, inhale raised,
        // Count("inhale") gives 2.
        for (const auto& r : raised)
            n += r == name;
        return n;
    }
};

class BreathingSceneTest : public KindnessSceneTest {
protected:
    void SetUp() override {
        KindnessSceneTest::SetUp();
        // The scene has to be registered under its name before Open can load it.
        app_->Scenes().Register(BreathingSceneName, &BuildBreathingScene);
    }
    // The breathing scene, started.
    void Open() {
        Load(BreathingSceneName);
        Frame();
    }
    BreathingGuide& Guide() const { return *Find("BreathingDot").GetComponent<BreathingGuide>(); }
    // Counts the guide's channels from now on.
    void LogChannels() {
        BreathingGuide& guide = Guide();
        // The name is captured by value because the response runs long after this function has
        // returned.
        auto pair = [this](const std::shared_ptr<GameEvent>& channel, std::string name) {
            return EventResponsePair{channel,
                                     SceneResponse{[this, name] { channels.raised.push_back(name); }}};
        };
        // Needs the scene to be open already, since both the guide and this object are looked up
        // in it. Raises from before this call are not in the log.
        Find("BreathingResponses")
            .AddComponent<GameEventListener>(std::vector<EventResponsePair>{
                pair(guide.startOfExercise, "start"), pair(guide.inhale, "inhale"),
                pair(guide.holdAfterInhale, "hold"), pair(guide.exhale, "exhale"),
                pair(guide.holdAfterExhale, "hold2"), pair(guide.endOfExercise, "end")});
    }
    std::vector<std::string> ExitEarlyValues() const {
        std::vector<std::string> values;
        // Relies on each of these events carrying ExitEarly as a string; std::get throws for
        // another type. A skipped exercise adds "Y" and one that ran to its end adds "N", so the
        // size also tells how many endings were recorded.
        for (const auto& params : Events("KindnessActivityPerformed"))
            values.push_back(std::get<std::string>(*params.Find("ExitEarly")));
        return values;
    }

    ChannelLog channels;
};

} // namespace ActivityTestSupport
