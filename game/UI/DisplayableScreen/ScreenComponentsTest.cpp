#include "game/Actions/ShowAction.h"
#include "game/Telemetry/RecordingBackend.h"
#include "game/UI/DisplayableScreen/HideScreen.h"
#include "game/UI/Modal/ModalTestSupport.h"
#include "platform/Engine/UI/Selectable.h"

namespace Orvane::Tessary::UI::DisplayableScreen {
namespace {

using namespace Modal::Testing;

// A screen with a confirm action, counting its submits.
class Confirm final : public DisplayableScreenRoot, public ISubmittable {
public:
    void InstallBindings(Platform::DI::Container& container) override {
        DisplayableScreenRoot::InstallBindings(container);
        container.Bind<ISubmittable>().FromInstance(Engine::NonOwning<ISubmittable>(*this));
    }
    void Submit() override { ++submits; }
    int submits = 0;
};

class ScreenComponents : public ModalTest {
protected:
    // A Confirm screen whose "Ok" child has a TriggerSubmit (and a button unless `plain`), and whose
    // "Close" child has a button with HideScreen.
    Engine::Ref<Confirm> PushConfirm(bool plain) {
        Modal::ScreenTemplate<Confirm> confirm(Engine::Template("Confirm", [plain](Engine::GameObject& root) {
            MakeScreenRoot<Confirm>(root);
            Engine::GameObject& ok = root.CreateChild("Ok");
            if (!plain)
                ok.AddComponent<Engine::UI::Button>();
            ok.AddComponent<TriggerSubmit>();
            Engine::GameObject& close = root.CreateChild("Close");
            close.AddComponent<Engine::UI::Button>();
            close.AddComponent<HideScreen>();
        }));
        return Manager().PushModal(confirm);
    }
    static void Click(Confirm& screen, const char* child) {
        Engine::UI::PointerEventData e;
        screen.GetTransform().Find(child)->GetGameObject().GetComponent<TriggerSubmit>()->OnPointerClick(e);
    }
};

TEST_F(ScreenComponents, TriggerSubmitSubmitsOnlyWhileItsControlCanBeUsed) {
    auto screen = PushConfirm(false);
    ASSERT_TRUE(screen);
    Frames(1);
    Click(*screen, "Ok");
    EXPECT_EQ(screen->submits, 1);
    auto* button = screen->GetTransform().Find("Ok")->GetGameObject().GetComponent<Engine::UI::Button>();
    button->SetInteractable(false);
    Click(*screen, "Ok");
    button->SetInteractable(true);
    button->SetEnabled(false);
    Click(*screen, "Ok");
    EXPECT_EQ(screen->submits, 1) << "a control that cannot be used ignores the click";

    auto plain = PushConfirm(true);
    Click(*plain, "Ok");
    EXPECT_EQ(plain->submits, 1) << "without a control every click submits";
}

TEST_F(ScreenComponents, HideScreenClosesTheScreenItSitsIn) {
    auto screen = PushConfirm(false);
    Frames(1);
    screen->GetTransform().Find("Close")->GetGameObject().GetComponent<Engine::UI::Button>()->Press();
    EXPECT_TRUE(screen->HideAndDestroyUnderway());
    Until(0.6);
    EXPECT_FALSE(screen);
}

// The services a scene object receives: the manager and a recording telemetry.
class ShowActionServices final : public Platform::DI::Installer {
public:
    ShowActionServices(std::shared_ptr<Modal::IManager> m, std::shared_ptr<Telemetry::IBackend> t)
        : manager(std::move(m)), telemetry(std::move(t)) {}
    void InstallBindings(Platform::DI::Container& c) override {
        c.Bind<Modal::IManager>().FromInstance(manager);
        c.Bind<Telemetry::IBackend>().FromInstance(telemetry);
    }
    std::shared_ptr<Modal::IManager> manager;
    std::shared_ptr<Telemetry::IBackend> telemetry;
};

TEST_F(ScreenComponents, ShowActionLeavesItsBreadCrumbAndPushesItsTemplate) {
    auto telemetry = std::make_shared<Telemetry::RecordingBackend>();
    Manager();
    // Its context is built once the object turns active, with the services given by then.
    Engine::GameObject& holder = app_->CreateGameObject("Trigger");
    holder.SetActive(false);
    auto& context = holder.AddComponent<Engine::ObjectContext>();
    context.PlainInstallers.push_back(std::make_shared<ShowActionServices>(manager_, telemetry));
    holder.SetActive(true);
    auto& action = holder.AddComponent<Actions::ShowAction>();
    action.screenTemplate = Plain("FriendCard");

    action.OnAction();
    ASSERT_EQ(telemetry->breadCrumbs.size(), 1u);
    EXPECT_EQ(telemetry->breadCrumbs[0].message, "Action: Show screen: FriendCard");
    EXPECT_EQ(telemetry->breadCrumbs[0].category, "Action Trigger System");
    EXPECT_EQ(telemetry->breadCrumbs[0].level, Telemetry::LogLevel::Info);
    ASSERT_EQ(Children(), 1u);
    EXPECT_EQ(canvasObject_->GetTransform().Children()[0]->GetGameObject().Name(), "FriendCard");
}

} // namespace
} // namespace Orvane::Tessary::UI::DisplayableScreen
