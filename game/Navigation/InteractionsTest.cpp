#include "game/Navigation/Interactions.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/GameManager.h"
#include "game/Navigation/ISceneTransition.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/OnButtonBase.h"
#include "game/UI/UiSceneTestSupport.h"
#include "platform/Core/Console.h"
#include "platform/DI/Container.h"
#include "platform/Device/Clipboard.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Orvane::Tessary;
using Platform::Engine::GameObject;
using Platform::Engine::Ref;
using Platform::Engine::Template;
namespace EngineUI = Platform::Engine::UI;

class RecordingTransition final : public Navigation::ISceneTransition {
public:
    std::vector<std::string> loads;
    int previous = 0;
    std::optional<std::string> PreviousSceneName() const override { return std::nullopt; }
    void LoadScene(const std::string& name, Navigation::ExtraBindings) override { loads.push_back(name); }
    void LoadPreviousScene() override { ++previous; }
    void StartFadeIn() override {}
    void StartFadeOut() override {}
    Platform::Async::Task<void> AsyncStartFadeIn() override { co_return; }
    Platform::Async::Task<void> AsyncStartFadeOut() override { co_return; }
    void SetScreenOpaque() override {}
    void SetScreenTransparent() override {}
    void CancelExistingFade() override {}
};

class SmallButtons : public UI::Testing::UiSceneTest {
protected:
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        struct Bindings final : Platform::DI::Installer {
            SmallButtons& t;
            explicit Bindings(SmallButtons& test) : t(test) {}
            void InstallBindings(Platform::DI::Container& c) override {
                c.Bind<Navigation::ISceneTransition>().FromInstance(t.transition);
                c.Bind<Platform::Device::IClipboard>().FromInstance(t.clipboard);
            }
        };
        context.PlainInstallers.push_back(std::make_shared<Bindings>(*this));
    }
    void SetUp() override {
        UiSceneTest::SetUp();
        RegisterScene("Room");
        Load("Room");
    }
    DependencyInjection::SceneObjectFactory& Factory() {
        return *app_->ProjectContainer()->Resolve<DependencyInjection::SceneObjectFactory>();
    }
    // A copy of a template whose root holds a button and the component T, set up by `configure` before
    // it wakes.
    template <typename T>
    EngineUI::Button& ButtonWith(const std::string& name, std::function<void(T&)> configure = {},
                                 GameObject* parent = nullptr) {
        Template t(name, [configure](GameObject& root) {
            root.AddComponent<EngineUI::Button>();
            auto& c = root.AddComponent<T>();
            if (configure)
                configure(c);
        });
        GameObject& o = parent ? Factory().Instantiate(t, parent->GetTransform()) : Factory().Instantiate(t);
        Frame();
        return *o.GetComponent<EngineUI::Button>();
    }

    std::shared_ptr<RecordingTransition> transition = std::make_shared<RecordingTransition>();
    std::shared_ptr<Platform::Device::RecordingClipboard> clipboard =
        std::make_shared<Platform::Device::RecordingClipboard>();
};

TEST_F(SmallButtons, BackButtonAsksForThePreviousScene) {
    ButtonWith<UI::Interactions::BackButton>("Back").Press();
    EXPECT_EQ(transition->previous, 1);
}

TEST_F(SmallButtons, ButtonSwitchSceneLoadsItsScene) {
    ButtonWith<UI::Interactions::ButtonSwitchScene>("Go", [](UI::Interactions::ButtonSwitchScene& c) {
        c.sceneName = "Garden";
    }).Press();
    EXPECT_EQ(transition->loads, std::vector<std::string>{"Garden"});
}

TEST_F(SmallButtons, ButtonSwitchSceneWithoutASceneLogsAndRemovesItself) {
    auto& button = ButtonWith<UI::Interactions::ButtonSwitchScene>(
        "Go", [](UI::Interactions::ButtonSwitchScene& c) { c.sceneName = "  "; });
    EXPECT_TRUE(Platform::Core::Console::Contains(UI::Interactions::ButtonSwitchScene::NoSceneError));
    EXPECT_EQ(button.GetGameObject().GetComponent<UI::Interactions::ButtonSwitchScene>(), nullptr);
    button.Press();
    EXPECT_TRUE(transition->loads.empty());
}

TEST_F(SmallButtons, CopyTextToClipboardCopiesTheTextOnItsObject) {
    GameObject& o = app_->CreateGameObject("Code");
    auto& button = o.AddComponent<EngineUI::Button>();
    o.AddComponent<EngineUI::Text>().SetText("FRIEND-42");
    o.AddComponent<UI::Interactions::CopyTextToClipboard>();
    button.Press();
    EXPECT_EQ(clipboard->Written(), std::vector<std::string>{"FRIEND-42"});

    ButtonWith<UI::Interactions::CopyTextToClipboard>("NoText").Press();
    EXPECT_EQ(clipboard->Written().size(), 1u) << "nothing to copy";
}

TEST_F(SmallButtons, CloseDialogButtonClosesTheDialogAboveIt) {
    GameObject& dialog = app_->CreateGameObject("Dialog");
    dialog.AddComponent<UI::DialogUIController>();
    Ref<GameObject> alive = &dialog;
    ButtonWith<UI::CloseDialogButton>("Close", {}, &dialog).Press();
    Frame();
    EXPECT_FALSE(alive);
}

TEST_F(SmallButtons, CloseDialogButtonWithoutADialogLogsAndStaysOff) {
    auto& button = ButtonWith<UI::CloseDialogButton>("Close");
    EXPECT_TRUE(Platform::Core::Console::Contains(
        "CloseDialogButton Dialog UI controller not found, nor is it in a parent object"));
    EXPECT_FALSE(button.GetGameObject().GetComponent<UI::CloseDialogButton>()->IsEnabled());
}

TEST_F(SmallButtons, QuitApplicationButtonQuits) {
    ButtonWith<UI::QuitApplicationButton>("Quit").Press();
    EXPECT_TRUE(app_->IsQuitRequested());
}

TEST_F(SmallButtons, DisableWhenEnabledDeactivatesItsObjectEachTime) {
    GameObject& o = app_->CreateGameObject("Hint");
    o.AddComponent<DisableWhenEnabled>();
    EXPECT_FALSE(o.ActiveSelf());
    o.SetActive(true);
    EXPECT_FALSE(o.ActiveSelf());
}

TEST_F(SmallButtons, SpawnObjectOnCreatePutsANamedCopyUnderItsObject) {
    Template t("Spawner", [](GameObject& root) {
        root.AddComponent<SpawnObjectOnCreate>().objectTemplate =
            Template("Sparkles", [](GameObject& copy) { copy.SetName("Renamed by its builder"); });
    });
    GameObject& o = Factory().Instantiate(t);
    auto* spawned = o.GetComponent<SpawnObjectOnCreate>()->Spawned();
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->Name(), "Sparkles");
    EXPECT_EQ(spawned->Parent(), &o);
}

// The home button darkens the screen with a copy of the shared black panel under its canvas, then the
// room scene replaces the current one.
TEST_F(SmallButtons, SwitchToHomeSceneFadesOutToTheRoomScene) {
    RegisterScene(SwitchToHomeSceneOnButton::HomeScene);
    auto& helper = app_->CreateGameObject("AnimationHelper").AddComponent<AnimationHelper>();
    helper.genericBlackPanel = Template("GenericBlackPanel", [](GameObject& root) {
        root.AddComponent<EngineUI::RectTransform>().Stretch();
        root.AddComponent<EngineUI::Image>().SetColor({0, 0, 0, 1});
    });
    auto canvas = CanvasManager()->TryGetCanvas(UI::CanvasType::SceneRoot);
    ASSERT_TRUE(canvas);
    GameObject& root = canvas->Canvas->GetGameObject();
    auto& button = ButtonWith<SwitchToHomeSceneOnButton>("Home", {}, &root);
    button.Press();
    ASSERT_TRUE(helper.BlackPanelObject);
    EXPECT_EQ(helper.BlackPanelObject->Parent(), &root);
    EXPECT_EQ(app_->Scenes().ActiveSceneName(), "Room");
    Advance(0.6);
    Frame();
    EXPECT_EQ(app_->Scenes().ActiveSceneName(), SwitchToHomeSceneOnButton::HomeScene);
}

} // namespace
