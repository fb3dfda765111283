#include "game/Support/SupportManager.h"

#include "game/Hub/GameManager.h"
#include "game/Settings/SettingsTestSupport.h"
#include "game/Support/SupportComponents.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "game/UI/UiSceneTestSupport.h"
#include "platform/Core/Console.h"
#include "platform/Device/RecordingHelpDesk.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <ostream>

using namespace Orvane::Tessary::Support;
using Platform::Core::Console;
using Platform::Engine::GameObject;

namespace {

SupportSettings TestSettings() {
    return SupportSettings::Parse(
        R"({"platformId": "tessary_helpdeskplatform_20240603123456789-0a1b2c3d4e5f607",
        "domain": "desk.example", "consoleBaseUrl": "https://console.example", "titleId": "7D3A1"})");
}

// The room's help-desk pieces: the manager, an alert image, a reply checker and the back key's switch.
class SupportTest : public Orvane::Tessary::UI::Testing::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        game->account.CustomID = "SECRET-CUSTOM-ID";
        game->playerId = "4F7A21C9D0E3B5A8";
        RegisterScene("Room", [this](Platform::Engine::Scene& scene, const auto&) {
            scene.CreateGameObject("BackButtonManager").AddComponent<Orvane::Tessary::BackButtonManager>();
            GameObject& support = scene.CreateGameObject("Support");
            auto& manager = support.AddComponent<SupportManager>();
            manager.settings = TestSettings();
            manager.gameVersion = "1.4.2 (57)";
            GameObject& icon = scene.CreateGameObject("AlertIcon");
            alertImage = &icon.AddComponent<Platform::Engine::UI::Image>();
            icon.AddComponent<ShowAlertIconIfSupportReplied>();
            scene.CreateGameObject("ReplyChecker").AddComponent<SupportReplyChecker>();
            scene.CreateGameObject("BackSwitch").AddComponent<DeactivateBackButtonDuringSupport>();
        });
        Load("Room");
        Frame();
    }
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        context.PlainInstallers.push_back(std::make_shared<Bindings>(*this));
    }
    struct Bindings final : Platform::DI::Installer {
        explicit Bindings(SupportTest& t) : test(t) {}
        void InstallBindings(Platform::DI::Container& c) override {
            if (test.bindDesk)
                c.Bind<Platform::Device::IHelpDesk>().FromInstance(test.desk);
            c.Bind<Orvane::Tessary::Settings::ISettingsGame>().FromInstance(test.game);
        }
        SupportTest& test;
    };

    std::vector<std::string> CallNames() const {
        std::vector<std::string> names;
        for (const auto& call : desk->Calls())
            names.push_back(call.name);
        return names;
    }
    static std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
        std::vector<std::string> keys;
        for (const auto& item : object.items())
            keys.push_back(item.key());
        return keys;
    }

    bool bindDesk = true;
    std::shared_ptr<Platform::Device::RecordingHelpDesk> desk =
        std::make_shared<Platform::Device::RecordingHelpDesk>();
    std::shared_ptr<Orvane::Tessary::Settings::Testing::FakeSettingsGame> game =
        std::make_shared<Orvane::Tessary::Settings::Testing::FakeSettingsGame>();
    Platform::Engine::UI::Image* alertImage = nullptr;
};

TEST_F(SupportTest, InstallsOnceAndAsksForTheCountWhenTheSceneStarts) {
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"Install", "RequestUnreadMessageCount"}));
    const auto& install = desk->Calls()[0];
    EXPECT_EQ(install.argument, "tessary_helpdeskplatform_20240603123456789-0a1b2c3d4e5f607");
    EXPECT_EQ(install.configuration["domain"], "desk.example");
}

TEST_F(SupportTest, ChatFieldsWithALetterOpenKeepTheirOrderAndNeverTheCustomId) {
    auto& manager = *SupportManager::Instance;
    manager.AddChatContext("rivivi_message_id", "0f8fad5b-d9cb-469f-a165-70867728950e");
    manager.OpenChat();
    const auto& config = desk->Calls().back().configuration;
    EXPECT_EQ(Keys(config), (std::vector<std::string>{"customIssueFields", "enableInAppNotification"}));
    EXPECT_EQ(config["enableInAppNotification"], false);
    const auto& fields = config["customIssueFields"];
    EXPECT_EQ(Keys(fields),
              (std::vector<std::string>{"game_version", "player_id", "profile_link", "rivivi_message_id"}));
    EXPECT_EQ(fields["game_version"]["value"], "1.4.2 (57)");
    EXPECT_EQ(fields["player_id"]["type"], "singleline");
    EXPECT_EQ(fields["player_id"]["value"], "4F7A21C9D0E3B5A8");
    EXPECT_EQ(fields["profile_link"]["value"],
              "https://console.example/7D3A1/players/4F7A21C9D0E3B5A8/overview");
    EXPECT_EQ(fields["rivivi_message_id"]["value"], "0f8fad5b-d9cb-469f-a165-70867728950e");
    for (const auto& call : desk->Calls())
        EXPECT_EQ(call.configuration.dump().find("SECRET-CUSTOM-ID"), std::string::npos) << call.name;
}

TEST_F(SupportTest, WithoutALoginThePlayerFieldsAreLeftOut) {
    game->playerId.reset();
    SupportManager::Instance->OpenChat();
    EXPECT_EQ(Keys(desk->Calls().back().configuration["customIssueFields"]),
              std::vector<std::string>{"game_version"});
}

TEST_F(SupportTest, APresentContextKeyTakesTheNewValueInItsPlace) {
    auto& manager = *SupportManager::Instance;
    manager.AddChatContext("rivivi_message_id", "first");
    manager.AddChatContext("other", "x");
    manager.AddChatContext("rivivi_message_id", "second");
    const auto fields = manager.Configuration()["customIssueFields"];
    EXPECT_EQ(Keys(fields), (std::vector<std::string>{"game_version", "player_id", "profile_link",
                                                      "rivivi_message_id", "other"}));
    EXPECT_EQ(fields["rivivi_message_id"]["value"], "second");
    manager.ResetChatContext();
    EXPECT_EQ(manager.Configuration()["customIssueFields"].size(), 3u);
}

TEST_F(SupportTest, FaqAsksForTheCountBeforeItOpens) {
    desk->ClearCalls();
    SupportManager::Instance->OpenFaq();
    SupportManager::Instance->OpenFaq("12");
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"RequestUnreadMessageCount", "ShowFAQs",
                                                     "RequestUnreadMessageCount", "ShowFAQSection"}));
    EXPECT_EQ(desk->Calls()[3].argument, "12");
}

TEST_F(SupportTest, PrivateChatCarriesOnlyFullPrivacy) {
    SupportManager::Instance->OpenPrivateChat();
    EXPECT_EQ(desk->Calls().back().configuration.dump(), R"({"fullPrivacy":"true"})");
}

TEST_F(SupportTest, ClosingTheDeskAsksAgainAndTheBackKeyIsOffWhileItShows) {
    desk->ClearCalls();
    desk->RaiseEvent("helpshiftSessionStarted", nlohmann::json::object());
    EXPECT_FALSE(Orvane::Tessary::BackButtonManager::Instance()->IsActive());
    EXPECT_TRUE(desk->Calls().empty());
    desk->RaiseEvent("helpshiftSessionEnded", nlohmann::json::object());
    EXPECT_TRUE(Orvane::Tessary::BackButtonManager::Instance()->IsActive());
    EXPECT_EQ(CallNames(), std::vector<std::string>{"RequestUnreadMessageCount"});
}

TEST_F(SupportTest, ASecondManagerRemovesItselfAndLeavesTheFirstAlone) {
    auto* first = SupportManager::Instance.Get();
    first->AddChatContext("k", "v");
    desk->RaiseEvent("receivedUnreadMessageCount", {{"count", "2"}});
    desk->ClearCalls();
    auto& factory =
        *app_->ProjectContainer()->Resolve<Orvane::Tessary::DependencyInjection::SceneObjectFactory>();
    GameObject& second = app_->Scenes().ActiveScene()->CreateGameObject("Support2");
    factory.AddComponent<SupportManager>(second);
    Frame();
    EXPECT_EQ(SupportManager::Instance.Get(), first);
    EXPECT_TRUE(first->HasAlerts);
    EXPECT_EQ(first->Configuration()["customIssueFields"].size(), 4u);
    EXPECT_TRUE(desk->Calls().empty()) << "the second one installs nothing";
}

class SupportWithoutDesk : public SupportTest {
protected:
    SupportWithoutDesk() { bindDesk = false; }
};

TEST_F(SupportWithoutDesk, EveryCallIsSkippedAfterTheDebugLine) {
    auto lines = Console::StopRecording();
    Console::StartRecording();
    SupportManager::Instance->OpenChat();
    SupportManager::Instance->OpenFaq();
    lines = Console::StopRecording();
    Console::StartRecording();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Helpshift: The Helpshift Instance is null.");
}

// An unread-count event and what follows it.
struct CountRow {
    const char* name;
    nlohmann::json data;
    std::optional<int32_t> reported; // none: the event is ignored
};
void PrintTo(const CountRow& row, std::ostream* os) {
    *os << row.name;
}
class UnreadCount : public SupportTest, public ::testing::WithParamInterface<CountRow> {};

TEST_P(UnreadCount, SetsTheAlertsOrIsIgnored) {
    std::vector<int32_t> numbers;
    auto subscription =
        SupportEventListener::AlertNumberUpdated.Add([&](int32_t n) { numbers.push_back(n); });
    desk->RaiseEvent("receivedUnreadMessageCount", {{"count", "5"}});
    ASSERT_TRUE(alertImage->IsEnabled());
    numbers.clear();
    desk->RaiseEvent("receivedUnreadMessageCount", GetParam().data);
    if (GetParam().reported) {
        EXPECT_EQ(numbers, std::vector<int32_t>{*GetParam().reported});
        EXPECT_EQ(SupportManager::Instance->HasAlerts, *GetParam().reported > 0);
        EXPECT_EQ(alertImage->IsEnabled(), *GetParam().reported > 0);
    } else {
        EXPECT_TRUE(numbers.empty());
        EXPECT_TRUE(SupportManager::Instance->HasAlerts) << "the last good count holds";
        EXPECT_TRUE(alertImage->IsEnabled());
    }
}

const CountRow countRows[] = {
    {"ZeroHidesTheAlerts", {{"count", "0"}}, 0},
    {"ThreeShowsThem", {{"count", "3"}}, 3},
    {"ANumberIsReadToo", {{"count", 3}}, 3},
    {"LettersAreIgnored", {{"count", "abc"}}, std::nullopt},
    {"MissingCountIsIgnored", nlohmann::json::object(), std::nullopt},
    {"BeyondInt32IsIgnored", {{"count", "99999999999"}}, std::nullopt},
    {"DataNotAnObjectIsIgnored", nlohmann::json::array({1, 2}), std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Rows, UnreadCount, ::testing::ValuesIn(countRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
