// The small components used on many buttons: click effects, buttons that follow a text field, and
// the canvas that takes the main camera.

#include "game/Hub/GameManager.h"
#include "game/UI/AssignMainCameraToUiWorldCamera.h"
#include "game/UI/ButtonEffects.h"
#include "game/UI/ButtonStateSetter.h"
#include "game/UI/UiSceneTestSupport.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/UI/Gestures.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace {

using namespace Orvane::Tessary::UI;
namespace Engine = Platform::Engine;
namespace DI = Platform::DI;

class CountingObserver final : public Engine::Component, public IGameEventObserver {
public:
    void OnNotifyGameEvent(GameEventType type) override { events.push_back(type); }
    std::vector<GameEventType> events;
};

class SoundGate final : public Engine::Component, public ButtonEffects::IAllowSound {
public:
    explicit SoundGate(bool allow) : allow_(allow) {}
    bool IsSoundAllowed() override {
        ++asked;
        return allow_;
    }
    int asked = 0;

private:
    bool allow_;
};

struct EffectsRow {
    const char* name;
    bool interactable;
    ButtonEffects::EffectProfile profile;
    std::vector<bool> gates; // IAllowSound answers, in component order
    size_t notifications;
    int secondGateAsked;
};
void PrintTo(const EffectsRow& row, std::ostream* os) {
    *os << row.name;
}

class ButtonEffectsTest : public Testing::UiSceneTest, public ::testing::WithParamInterface<EffectsRow> {
protected:
    void ComposeProject(Engine::ProjectContext& context) override {
        struct ManagerBinding final : DI::Installer {
            explicit ManagerBinding(std::shared_ptr<GameManager> m) : manager(std::move(m)) {}
            void InstallBindings(DI::Container& c) override { c.Bind<GameManager>().FromInstance(manager); }
            std::shared_ptr<GameManager> manager;
        };
        // The observer list is all ButtonEffects uses of the game manager.
        context.PlainInstallers.push_back(std::make_shared<ManagerBinding>(manager_));
    }
    std::shared_ptr<GameManager> manager_ = std::make_shared<GameManager>();
};

TEST_P(ButtonEffectsTest, AClickNotifiesTheObserversOnlyWhenAllowed) {
    const EffectsRow& row = GetParam();
    Engine::Ref<CountingObserver> observer;
    std::vector<Engine::Ref<SoundGate>> gates;
    RegisterScene("Screen", [&](Engine::Scene& scene, const SceneCanvases& canvases) {
        observer = scene.CreateGameObject("Audio").AddComponent<CountingObserver>();
        Engine::GameObject& b = canvases.sceneRoot->GetGameObject().CreateChild("Button");
        b.AddComponent<Engine::UI::RectTransform>().Stretch();
        b.AddComponent<Engine::UI::Image>();
        b.AddComponent<Engine::UI::Button>().SetInteractable(row.interactable);
        for (bool allow : row.gates)
            gates.emplace_back(b.AddComponent<SoundGate>(allow));
        b.AddComponent<ButtonEffects>().Profile = row.profile;
    });
    Load("Screen");
    manager_->Observers.emplace_back(observer.Get());
    Engine::UI::Gestures::Tap(*app_, {540, 1170});
    EXPECT_EQ(observer->events.size(), row.notifications);
    if (row.notifications > 0) {
        EXPECT_EQ(observer->events[0], GameEventType::ButtonClicked);
    }
    if (gates.size() > 1) {
        EXPECT_EQ(gates[1]->asked, row.secondGateAsked) << "the first refusal ends the asking";
    }
}

using Profile = ButtonEffects::EffectProfile;
INSTANTIATE_TEST_SUITE_P(
    Rows, ButtonEffectsTest,
    ::testing::Values(EffectsRow{"RegularClick", true, Profile::Regular, {}, 1, 0},
                      EffectsRow{"NotInteractable", false, Profile::Regular, {}, 0, 0},
                      EffectsRow{"Silent", true, Profile::Silent, {}, 0, 0},
                      EffectsRow{"SoundAllowed", true, Profile::Regular, {true, true}, 1, 1},
                      EffectsRow{"SoundHeldBack", true, Profile::Regular, {false, true}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

template <typename T>
class ButtonFollowsTextInputTest : public Testing::UiSceneTest {};

using Followers = ::testing::Types<ButtonStateSetter, SyncButtonActiveToTextInput>;
TYPED_TEST_SUITE(ButtonFollowsTextInputTest, Followers);

TYPED_TEST(ButtonFollowsTextInputTest, TheButtonIsInteractableExactlyWhenTheFieldHasText) {
    Engine::Ref<Engine::UI::InputField> field;
    Engine::Ref<Engine::UI::Button> button;
    Engine::Ref<TypeParam> follower;
    this->RegisterScene("Screen", [&](Engine::Scene&, const SceneCanvases& canvases) {
        Engine::GameObject& root = canvases.sceneRoot->GetGameObject();
        Engine::GameObject& f = root.CreateChild("Name");
        f.AddComponent<Engine::UI::RectTransform>();
        field = f.AddComponent<Engine::UI::InputField>();
        field->SetTextWithoutNotify("Ana");
        Engine::GameObject& b = root.CreateChild("Submit");
        b.AddComponent<Engine::UI::RectTransform>();
        button = b.AddComponent<Engine::UI::Button>();
        button->SetInteractable(false);
        follower = b.AddComponent<TypeParam>();
        follower->inputField = field;
    });
    this->Load("Screen");
    EXPECT_TRUE(button->Interactable()) << "the current text applies on enable";
    field->SetText("");
    EXPECT_FALSE(button->Interactable());
    field->SetText("B");
    EXPECT_TRUE(button->Interactable());

    follower->SetEnabled(false);
    field->SetText("");
    EXPECT_TRUE(button->Interactable()) << "a disabled component no longer follows";
    follower->SetEnabled(true);
    EXPECT_FALSE(button->Interactable());
}

TEST(AssignMainCameraToUiWorldCameraTest, TheCanvasTakesTheMainCameraOnItsFirstFrame) {
    Engine::Application app(
        Engine::ApplicationOptions{std::filesystem::temp_directory_path() / "tessary-ui-camera", 1});
    Engine::GameObject& cam = app.CreateGameObject("Main Camera");
    cam.SetTag(Engine::Camera::MainCameraTag);
    auto& camera = cam.AddComponent<Engine::Camera>();
    Engine::GameObject& o = app.CreateGameObject("WorldCanvas");
    auto& canvas = o.AddComponent<Engine::UI::Canvas>();
    canvas.renderMode = Engine::UI::RenderMode::ScreenSpaceCamera;
    o.AddComponent<AssignMainCameraToUiWorldCamera>();
    EXPECT_FALSE(canvas.worldCamera);
    app.Tick(1.0 / 60);
    EXPECT_EQ(canvas.worldCamera.Get(), &camera);
}

} // namespace
