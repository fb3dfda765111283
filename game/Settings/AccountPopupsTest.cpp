// The account prompt's two buttons reach the home room only while one exists, and the acknowledgement
// popup comes in with the popup entrance and goes with its OK.
#include "game/Settings/AccountScreens.h"
#include "game/Settings/LoadAccountAcknolwegePopUp.h"
#include "game/Settings/SaveProgressButtons.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/ClassicTestSupport.h"
#include "game/UI/IRoomSceneUIManager.h"
#include "game/UI/UiSceneTestSupport.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Selectable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Orvane::Tessary::UI::Testing::FindNamed;
using Platform::Engine::GameObject;
using Platform::Engine::Ref;

// Stands in for the home room and notes calls by a short name, in order. The two empty methods
// leave no trace, so a test cannot tell whether they were called.
class PromptRoom final : public IRoomSceneUIManager {
public:
    // Noted so that an unexpected call would break the exact list the prompt test compares.
    void CloseAllPopUps() override { calls.push_back("close-all"); }
    void DisplayPegStatus() override {}
    void DisplayFirstSnapDialogue() override {}
    void SwitchToSettingsScene() override { calls.push_back("settings"); }
    void DisplayNotNowInformationDialogue() override { calls.push_back("not-now"); }
    std::vector<std::string> calls;
};

class AccountPopupsTest : public Orvane::Tessary::UI::Testing::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        RegisterScene("AccountPopupsScene", [this](Platform::Engine::Scene&, const auto& canvases) {
            canvas = &canvases.sceneRoot->GetGameObject();
        });
        Load("AccountPopupsScene");
    }
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        context.PlainInstallers.push_back(std::make_shared<RoomBinding>(*this));
    }
    // Keeps a reference to the fixture, so bindRoom is read when the bindings are installed and
    // not when the installer is made.
    struct RoomBinding final : Platform::DI::Installer {
        explicit RoomBinding(AccountPopupsTest& t) : test(t) {}
        void InstallBindings(Platform::DI::Container& c) override {
            if (test.bindRoom)
                c.Bind<IRoomSceneUIManager>().FromInstance(test.room);
        }
        AccountPopupsTest& test;
    };
    // Instantiates the template under the canvas through the project's factory and runs one frame,
    // so callers see the object as it is after that frame.
    GameObject& Make(const Platform::Engine::Template& original) {
        auto factory =
            app_->ProjectContainer()->Resolve<Orvane::Tessary::DependencyInjection::SceneObjectFactory>();
        GameObject& made = factory->Instantiate(original, canvas->GetTransform());
        Frame();
        return made;
    }
    // Invokes the button's click event directly, without a pointer press. The name has to belong
    // to an object under root that carries a Button, as nothing here checks it.
    void Press(GameObject& root, const std::string& button) {
        FindNamed(root, button)->GetComponent<Platform::Engine::UI::Button>()->OnClick.Invoke();
    }
    const Orvane::Tessary::Settings::AccountScreens& Screens() {
        return Orvane::Tessary::Settings::AccountScreens::Shipped();
    }

    std::shared_ptr<PromptRoom> room = std::make_shared<PromptRoom>();
    bool bindRoom = true;
    Ref<GameObject> canvas;
};

TEST_F(AccountPopupsTest, ThePromptsButtonsAskTheHomeRoom) {
    GameObject& prompt = Make(Screens().AccountPrompt);
    Press(prompt, "MakeAccountButton");
    Press(prompt, "NotNowButton");
    EXPECT_EQ(room->calls, (std::vector<std::string>{"settings", "not-now"}));
}

class AccountPopupsWithoutRoomTest : public AccountPopupsTest {
protected:
    // Set in the constructor because GoogleTest runs that before SetUp, and so before the
    // container is composed.
    AccountPopupsWithoutRoomTest() { bindRoom = false; }
};

TEST_F(AccountPopupsWithoutRoomTest, ThePromptsButtonsDoNothing) {
    // A static outlives a single test, so it is cleared here to keep a room from an earlier test
    // from answering.
    IRoomSceneUIManager::OpenRoom = nullptr;
    GameObject& prompt = Make(Screens().AccountPrompt);
    Press(prompt, "MakeAccountButton");
    Press(prompt, "NotNowButton");
    // The room object still exists in the fixture, it is just not bound, so its list can show that
    // no call reached it.
    EXPECT_TRUE(room->calls.empty());
    EXPECT_TRUE(reported_.empty());
}

TEST_F(AccountPopupsTest, TheAcknowledgementScalesInAndItsOkDestroysIt) {
    // Created and given a frame first, so the helper is in place before the popup is made.
    app_->CreateGameObject("AnimationHelper").AddComponent<AnimationHelper>();
    Frame();
    GameObject& popup = Make(Screens().Acknowledgement);
    auto* acknowledgement = popup.GetComponent<LoadAccountAcknolwegePopUp>();
    // The lines below dereference all three, so the test stops here if one is missing.
    ASSERT_TRUE(acknowledgement && acknowledgement->DialogueObject && acknowledgement->BlackPanel);
    // The alpha the background has to reach at the end of its fade; after the popup's first frame
    // it must still be lower.
    const float authoredAlpha = 0.6f;
    EXPECT_LT(acknowledgement->DialogueObject->GetTransform().LocalScale().x, 1.0f) << "it grows in";
    EXPECT_LT(acknowledgement->BlackPanel->GetComponent<Platform::Engine::UI::Image>()->Color().a,
              authoredAlpha)
        << "its background fades in";
    // Long enough for the whole entrance: afterwards the scale has to be 1 and the alpha 0.6, up
    // to float rounding.
    Advance(0.6);
    EXPECT_FLOAT_EQ(acknowledgement->DialogueObject->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(acknowledgement->BlackPanel->GetComponent<Platform::Engine::UI::Image>()->Color().a,
                    authoredAlpha);
    // Watches the popup through a Ref, because the plain reference dangles once the object is
    // destroyed, whereas the Ref then tests false.
    Ref<GameObject> shown(&popup);
    Press(popup, "AcknowledgeOkButton");
    Frame();
    EXPECT_FALSE(shown);
}

} // namespace
