/*
 * Checks the redeem button inside a small scene with a canvas, a code field and a button. The
 * fixture registers that scene and binds a counting manager in the project's container, from which
 * the button component gets it; the tests then load the scene, type into the field, press the
 * button and read which codes arrived. One test covers the filtering of the text and the lock
 * after the first tap, the other the reporting of a failed redemption.
 */
#include "game/Voucher/Redeem.h"
#include "game/UI/UiSceneTestSupport.h"
#include "game/Voucher/IManager.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"

#include <gtest/gtest.h>

namespace Orvane::Tessary::Voucher {
namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;

// Keeps the codes it is given and answers with a finished task, so no redemption is still running
// when Press returns.
class RedeemCountingManager final : public IManager {
public:
    std::vector<std::string> codes;
    bool fail = false;
    Platform::Event<>& OnReferralCodeRedeemed() override { return redeemed_; }
    Platform::Async::Task<void> Redeem(std::string voucherCode) override {
        codes.push_back(std::move(voucherCode));
        // The failure travels inside the task and is not thrown from Redeem, so it surfaces only
        // through whoever handles the task.
        if (fail)
            return Platform::Async::Task<void>::FromException(
                std::make_exception_ptr(std::runtime_error("the redemption broke")));
        return Platform::Async::Task<void>::CompletedTask();
    }

private:
    Platform::Event<> redeemed_;
};

class RedeemButtonTest : public UI::Testing::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        RegisterScene("Codes", [this](Scene& scene, const UI::SceneCanvases&) {
            GameObject& root = scene.CreateGameObject("CodeCanvas");
            root.AddComponent<RectTransform>();
            root.AddComponent<Canvas>();
            GameObject& fieldObject = root.CreateChild("CodeField");
            fieldObject.AddComponent<RectTransform>();
            fieldObject.AddComponent<Image>();
            field = &fieldObject.AddComponent<InputField>();
            // The same set-up function as the button's own, so the tests meet its real character
            // filter and length limit.
            UI::Voucher::Redeem::ConfigureCodeField(*field);
            GameObject& buttonObject = root.CreateChild("RedeemButton");
            buttonObject.AddComponent<RectTransform>();
            buttonObject.AddComponent<Image>();
            button = &buttonObject.AddComponent<Button>();
            buttonObject.AddComponent<UI::Voucher::Redeem>().textField = field;
        });
    }
    void ComposeProject(ProjectContext& context) override {
        struct Bindings final : Platform::DI::Installer {
            std::shared_ptr<RedeemCountingManager> manager;
            void InstallBindings(Platform::DI::Container& c) override {
                c.Bind<IManager>().FromInstance(manager);
            }
        };
        auto bindings = std::make_shared<Bindings>();
        // The container gets the fixture's own instance, so the tests can read the codes the
        // button sent.
        bindings->manager = manager;
        context.PlainInstallers.push_back(bindings);
    }

    std::shared_ptr<RedeemCountingManager> manager = std::make_shared<RedeemCountingManager>();
    Ref<InputField> field;
    Ref<Button> button;
};

TEST_F(RedeemButtonTest, TheFirstTapRedeemsTheTypedCodeAndLocksFieldAndButton) {
    Load("Codes");
    Frame();
    ASSERT_TRUE(field && button);
    // The hyphen, the space and the exclamation mark are dropped, and the case of the letters
    // stays.
    field->SetText("kind-Spring 7!");
    EXPECT_EQ(field->GetText(), "kindSpring7") << "letters and digits only";
    // 40 letters are cut to the limit of 32.
    field->SetText(std::string(40, 'A'));
    EXPECT_EQ(field->GetText().size(), static_cast<size_t>(UI::Voucher::Redeem::MaxCodeLength));
    field->SetText("KindSpring");
    button->Press();
    // Pressed again with no frame in between: the lock has to work within the first press, not
    // from the next frame on.
    button->Press();
    Frame();
    EXPECT_EQ(manager->codes, (std::vector<std::string>{"KindSpring"}));
    EXPECT_FALSE(button->Interactable());
    EXPECT_FALSE(field->Interactable());
}

TEST_F(RedeemButtonTest, AFailedRedemptionIsReportedNotLost) {
    manager->fail = true;
    std::vector<std::string> unhandled;
    // Catches what no caller awaited: the button lets go of the task, so its failure can be seen
    // only here.
    Platform::Async::SetUnhandledExceptionHandler(
        [&](std::exception_ptr e) { unhandled.push_back(Platform::Async::DescribeException(e)); });
    Load("Codes");
    Frame();
    ASSERT_TRUE(field && button);
    field->SetText("BROKEN1");
    button->Press();
    // Lets time run on, so the report need not come within Press itself.
    Advance(0.1);
    EXPECT_EQ(manager->codes.size(), 1u);
    // The handler refers to the local list and must not stay installed after the test.
    Platform::Async::SetUnhandledExceptionHandler(nullptr);
    ASSERT_EQ(unhandled.size(), 1u);
    // Looks for the message as a part, since the description may hold more than it.
    EXPECT_NE(unhandled[0].find("the redemption broke"), std::string::npos) << unhandled[0];
}

} // namespace
} // namespace Orvane::Tessary::Voucher
