#include "game/Notification/ActionDot.h"

#include "game/Analytics/RecordingService.h"
#include "game/UI/UiSceneTestSupport.h"
#include "platform/Core/Console.h"
#include "platform/Device/UrlOpener.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <ostream>

using namespace Orvane::Tessary::Notification;
using Platform::Async::CompletionSource;
using Platform::Engine::GameObject;

namespace {

// A condition whose answers the test gives: a fixed one, or held ones completed later.
class TestCondition final : public Events::ActionDotEvent {
public:
    Platform::Async::Task<bool> ShouldDisplayActionDot() override {
        ++asks;
        if (fails)
            return Platform::Async::Task<bool>::FromException(
                std::make_exception_ptr(std::runtime_error("offline")));
        if (!hold)
            return Platform::Async::Task<bool>::FromResult(answer);
        held.emplace_back();
        return held.back().Task();
    }
    bool answer = false;
    bool hold = false;
    bool fails = false;
    int asks = 0;
    std::deque<CompletionSource<bool>> held;
};

class ActionDotTest : public Orvane::Tessary::UI::Testing::UiSceneTest {
protected:
    // A dot shown at first (so hiding shows), with `count` conditions answering false.
    void Make(int count) {
        RegisterScene("Room", [this, count](Platform::Engine::Scene& scene, const auto&) {
            GameObject& button = scene.CreateGameObject("Button");
            for (int i = 0; i < count; ++i)
                conditions.push_back(
                    &button.CreateChild("Condition" + std::to_string(i)).AddComponent<TestCondition>());
            GameObject& dotObject = button.CreateChild("Dot");
            image = &dotObject.AddComponent<Platform::Engine::UI::Image>();
            dot = &dotObject.AddComponent<ActionDot>();
            dot->imageComponent = image;
            for (auto* c : conditions)
                dot->actionDotEvents.push_back(c);
            dotObject.SetActive(false);
        });
        Load("Room");
        Frame();
    }
    void Enable() {
        dot->GetGameObject().SetActive(true);
        Frame();
    }

    std::vector<TestCondition*> conditions;
    Platform::Engine::UI::Image* image = nullptr;
    ActionDot* dot = nullptr;
};

// The answers of a dot's conditions and whether it shows.
struct DotRow {
    const char* name;
    std::vector<bool> answers;
    bool shown;
    std::vector<int> asks; // per condition
};
void PrintTo(const DotRow& row, std::ostream* os) {
    *os << row.name;
}
class DotConditions : public ActionDotTest, public ::testing::WithParamInterface<DotRow> {};

TEST_P(DotConditions, ShowWhileOneHolds) {
    Make(static_cast<int>(GetParam().answers.size()));
    for (size_t i = 0; i < conditions.size(); ++i)
        conditions[i]->answer = GetParam().answers[i];
    image->SetEnabled(!GetParam().shown);
    Enable();
    EXPECT_EQ(image->IsEnabled(), GetParam().shown);
    for (size_t i = 0; i < conditions.size(); ++i)
        EXPECT_EQ(conditions[i]->asks, GetParam().asks[i]) << "condition " << i;
}

const DotRow dotRows[] = {
    {"FalseThenTrueShows", {false, true}, true, {1, 1}},
    {"BothFalseHides", {false, false}, false, {1, 1}},
    {"NoConditionsHides", {}, false, {}},
    {"FirstTrueStopsTheAsking", {true, false}, true, {1, 0}},
};
INSTANTIATE_TEST_SUITE_P(Rows, DotConditions, ::testing::ValuesIn(dotRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionDotTest, ReEnabledItChecksOncePerChange) {
    Make(1);
    Enable();
    dot->GetGameObject().SetActive(false);
    Frame();
    Enable();
    ASSERT_EQ(conditions[0]->asks, 2) << "each enable checks";
    conditions[0]->answer = true;
    conditions[0]->RaiseEventHasUpdated();
    EXPECT_EQ(conditions[0]->asks, 3);
    EXPECT_TRUE(image->IsEnabled());
    dot->GetGameObject().SetActive(false);
    Frame();
    conditions[0]->RaiseEventHasUpdated();
    EXPECT_EQ(conditions[0]->asks, 3) << "a disabled dot follows nothing";
}

TEST_F(ActionDotTest, ASlowOlderCheckFinishingLastDoesNotWin) {
    Make(1);
    conditions[0]->hold = true;
    Enable();
    conditions[0]->RaiseEventHasUpdated();
    ASSERT_EQ(conditions[0]->held.size(), 2u);
    conditions[0]->held[1].SetResult(true);
    Frame();
    EXPECT_TRUE(image->IsEnabled());
    conditions[0]->held[0].SetResult(false);
    Frame();
    EXPECT_TRUE(image->IsEnabled()) << "the older check's answer is stale";
}

TEST_F(ActionDotTest, AFailingCheckIsLoggedAndLeavesTheDot) {
    Make(1);
    conditions[0]->fails = true;
    image->SetEnabled(true);
    Platform::Core::Console::StopRecording();
    Platform::Core::Console::StartRecording();
    Enable();
    auto lines = Platform::Core::Console::StopRecording();
    Platform::Core::Console::StartRecording();
    EXPECT_TRUE(image->IsEnabled());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().text.find("offline"), std::string::npos);
}

TEST_F(ActionDotTest, ADotDestroyedDuringItsCheckIsLeftAlone) {
    Make(1);
    conditions[0]->hold = true;
    Enable();
    dot->GetGameObject().Destroy();
    Frame();
    conditions[0]->held[0].SetResult(true);
    Frame();
    EXPECT_TRUE(reported_.empty());
}

class SocialButtonsTest : public Orvane::Tessary::UI::Testing::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        RegisterScene("Room", [this](Platform::Engine::Scene& scene, const auto&) {
            GameObject& panel = scene.CreateGameObject("CommunityPanel");
            social = &panel.CreateChild("Buttons").AddComponent<SocialButtonPressed>();
            social->facebookPageUrl = "https://social.example/tessary";
            social->feedbackFormUrl = "https://forms.example/tessary";
        });
        Load("Room");
        Frame();
    }
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        context.PlainInstallers.push_back(std::make_shared<Bindings>(*this));
    }
    struct Bindings final : Platform::DI::Installer {
        explicit Bindings(SocialButtonsTest& t) : test(t) {}
        void InstallBindings(Platform::DI::Container& c) override {
            c.Bind<Orvane::Tessary::Analytics::IService>().FromInstance(test.analytics);
            c.Bind<Platform::Device::IUrlOpener>().FromInstance(test.browser);
        }
        SocialButtonsTest& test;
    };
    std::shared_ptr<Orvane::Tessary::Analytics::RecordingService> analytics =
        std::make_shared<Orvane::Tessary::Analytics::RecordingService>();
    std::shared_ptr<Platform::Device::RecordingUrlOpener> browser =
        std::make_shared<Platform::Device::RecordingUrlOpener>();
    SocialButtonPressed* social = nullptr;
};

TEST_F(SocialButtonsTest, NetworksRecordTheirNameAndFacebookOpensItsPage) {
    social->DiscordButtonClicked();
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].name, "SocialMediaButtonPressed");
    EXPECT_EQ(std::get<std::string>(*analytics->events[0].data.Find("SocialMedia")), "Discord");
    EXPECT_TRUE(browser->Opened().empty());
    social->FacebookButtonClicked();
    EXPECT_EQ(std::get<std::string>(*analytics->events[1].data.Find("SocialMedia")), "Facebook");
    EXPECT_EQ(browser->Opened(), std::vector<std::string>{"https://social.example/tessary"});
}

TEST_F(SocialButtonsTest, SecretButtonOpensTheFormAndRecordsNothingAndCloseRemovesThePanel) {
    social->SecretVuzuButtonClicked();
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_EQ(browser->Opened(), std::vector<std::string>{"https://forms.example/tessary"});
    social->feedbackFormUrl = "javascript:alert(1)";
    social->SecretVuzuButtonClicked();
    EXPECT_EQ(browser->Opened().size(), 1u) << "only https addresses open";
    Platform::Engine::Ref<GameObject> panel =
        &social->GetGameObject().GetTransform().Parent()->GetGameObject();
    social->CloseButtonPressed();
    Frame();
    EXPECT_FALSE(panel);
}

} // namespace

namespace {

class FakePostcards final : public IRoomPostcards {
public:
    void ShowSupportPostcard() override { shown.push_back("support"); }
    void ShowSecretVuzuPostcardPopup() override { shown.push_back("secret"); }
    std::vector<std::string> shown;
};

class PostcardTargetsTest : public Orvane::Tessary::UI::Testing::UiSceneTest {
protected:
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        context.PlainInstallers.push_back(std::make_shared<Bindings>(postcards));
    }
    struct Bindings final : Platform::DI::Installer {
        explicit Bindings(std::shared_ptr<FakePostcards> p) : postcards(std::move(p)) {}
        void InstallBindings(Platform::DI::Container& c) override {
            c.Bind<IRoomPostcards>().FromInstance(postcards);
        }
        std::shared_ptr<FakePostcards> postcards;
    };
    std::shared_ptr<FakePostcards> postcards = std::make_shared<FakePostcards>();
};

TEST_F(PostcardTargetsTest, EachTapShowsItsPostcard) {
    RegisterScene("Room", [](Platform::Engine::Scene& scene, const auto&) {
        scene.CreateGameObject("SupportCard").AddComponent<OpenSupportCard>();
        scene.CreateGameObject("SecretCard").AddComponent<OpenSecretVuzuPostcardPopup>();
    });
    Load("Room");
    Frame();
    Platform::Engine::UI::PointerEventData tap;
    for (auto* o : app_->Scenes().ActiveScene()->RootObjects())
        if (auto* target = o->GetComponent<RoomPostcardTapTarget>())
            target->OnPointerClick(tap);
    std::sort(postcards->shown.begin(), postcards->shown.end());
    EXPECT_EQ(postcards->shown, (std::vector<std::string>{"secret", "support"}));
}

} // namespace
