// The older e-mail dialogue against the offline title: its two modes and their action rule, every
// backend failure reported once before it goes, the recovery e-mail to the account's own address,
// and a login as another account dropped when it goes.
#include "game/Settings/LoadEmailLoginDialogue.h"

#include "game/Backend/AccountManager/IManager.h"
#include "game/Network/LocalFunctions/AccountFunctions.h"
#include "game/Settings/AccountScreens.h"
#include "game/UI/ClassicTestSupport.h"
#include "game/UI/UiSceneTestSupport.h"
#include "platform/Backend/LocalTitle.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Localization/StringTables.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace Backend = Platform::Backend;
using Platform::Engine::GameObject;
using Platform::Engine::Ref;
using Platform::Engine::UI::InputField;
using Platform::Engine::UI::Text;

// Ana's account belongs to the device in these tests; Bo's plays the other account.
constexpr const char* AnaEmail = "ana@example.org";
constexpr const char* AnaPassword = "first password";
constexpr const char* BoEmail = "bo@example.org";
constexpr const char* BoPassword = "bo's password";

// The account service over the title: forgetting the login is counted and done on the title.
class EmailDialogueAccounts final : public Orvane::Tessary::Network::AccountManager::IManager {
public:
    explicit EmailDialogueAccounts(std::shared_ptr<Backend::LocalTitle> title) : title_(std::move(title)) {}
    bool LoggedIn() const override { return title_->IsClientLoggedIn(); }
    // Logging in here is a completed task without effect; the tests log in on the title directly.
    Platform::Async::Task<void> Login(bool) override { return Platform::Async::Task<void>::CompletedTask(); }
    Platform::Async::Task<bool> Delete() override { return Platform::Async::Task<bool>::FromResult(false); }
    Platform::Event<>& OnNetworkAccountDeleted() override { return deleted_; }
    Platform::Event<const std::string&>& OnLoggedIn() override { return loggedIn_; }
    void ClearCredentials() override {
        // Counts the calls, so a test can tell a login dropped through the service from one that
        // the client forgot by itself.
        ++cleared;
        title_->ForgetAllCredentials();
    }
    int cleared = 0;

private:
    std::shared_ptr<Backend::LocalTitle> title_;
    Platform::Event<> deleted_;
    Platform::Event<const std::string&> loggedIn_;
};

// Puts the shipped dialogue into a small scene, backed by a local title with two e-mail accounts.
// SetUp logs the device's account in; Open then builds a dialogue, Fill and Switch bring it to a
// state, and Act presses the action and runs frames until the replies are in. The dialogue and the
// fixture share one title and one account service, so a test can check the dialogue's effects on
// the title itself.
class EmailLoginDialogueTest : public Orvane::Tessary::UI::Testing::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        // Link mode changes the password by running a script on the title, so the account
        // functions are registered before any dialogue opens.
        Orvane::Tessary::Network::LocalFunctions::RegisterAccountFunctions(*title);
        ana = title->CreateAccount("email-dialogue-device");
        bo = title->CreateAccount("email-dialogue-other");
        ASSERT_TRUE(title->SetEmailLogin(ana, AnaEmail, AnaPassword));
        ASSERT_TRUE(title->SetEmailLogin(bo, BoEmail, BoPassword));
        // Registered before Load, because building the scene runs this callback and gives the
        // canvas that Open uses as parent.
        RegisterScene("EmailDialogueScene", [this](Platform::Engine::Scene&, const auto& canvases) {
            canvas = &canvases.sceneRoot->GetGameObject();
        });
        Load("EmailDialogueScene");
        // The device's login must be in before a dialogue opens, since the dialogue takes the
        // logged-in account as its own. There is no error callback; a failed login shows in the
        // assertion below.
        title->LoginWithCustomID(
            {"email-dialogue-device", false, std::nullopt}, [](const auto&) {}, nullptr);
        Frame();
        ASSERT_TRUE(title->IsClientLoggedIn());
    }
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        context.PlainInstallers.push_back(std::make_shared<Bindings>(*this));
    }
    // Binds the fixture's own objects instead of making new ones. It holds the fixture by
    // reference, so the fixture has to outlive it.
    struct Bindings final : Platform::DI::Installer {
        explicit Bindings(EmailLoginDialogueTest& t) : test(t) {}
        void InstallBindings(Platform::DI::Container& c) override {
            c.Bind<Backend::IClient>().FromInstance(std::static_pointer_cast<Backend::IClient>(test.title));
            c.Bind<Orvane::Tessary::Network::AccountManager::IManager>().FromInstance(test.accounts);
            auto strings = std::make_shared<Platform::Localization::StringTables>(
                Platform::Localization::StringTables::Load(std::filesystem::path(TESSARY_ASSETS_DIR) /
                                                           "strings"));
            // The tests compare English labels such as "Confirm", so the locale is fixed.
            strings->SetLocale("en");
            c.Bind<Platform::Localization::StringTables>().FromInstance(strings);
        }
        EmailLoginDialogueTest& test;
    };

    // The shipped dialogue over the scene, once the account's info has arrived.
    LoadEmailLoginDialogue& Open() {
        // Instantiating through the project's factory gives the dialogue its bound client, account
        // service and string tables.
        auto factory =
            app_->ProjectContainer()->Resolve<Orvane::Tessary::DependencyInjection::SceneObjectFactory>();
        GameObject& made = factory->Instantiate(
            Orvane::Tessary::Settings::AccountScreens::Shipped().EmailLogin, canvas->GetTransform());
        // The Ref turns false once the dialogue is destroyed, which the tests use to see that it
        // went.
        dialogue = made.GetComponent<LoadEmailLoginDialogue>();
        // Collecting the reports in a list lets a test check that there was exactly one.
        dialogue->ErrorCallback = [this](int code, const std::string& report) {
            errors.emplace_back(code, report);
        };
        // These frames let Start run and the account info arrive. Without them the address would
        // not be filled in yet, and the own account would still be unknown.
        Frame();
        Frame();
        return *dialogue.Get();
    }
    // Each SetText raises the field's change event, so the button follows after every step and
    // ends in the state for all three texts.
    void Fill(const std::string& email, const std::string& password, const std::string& repeat) {
        dialogue->EmailInput->SetText(email);
        dialogue->PasswordInput->SetText(password);
        dialogue->VerifyPasswordInput->SetText(repeat);
    }
    bool ActionOn() const { return dialogue->ActionButton->Interactable(); }
    // Gives null once the dialogue is gone; Label and Shown dereference the result, so they need a
    // living dialogue and an existing name.
    GameObject* Named(const std::string& name) const {
        return dialogue ? Orvane::Tessary::UI::Testing::FindNamed(dialogue->GetGameObject(), name) : nullptr;
    }
    std::string Label(const std::string& button) const {
        return Named(button)->GetComponentInChildren<Text>(true)->GetText();
    }
    // Asks for the state in the hierarchy, because the dialogue hides the repeat field and its
    // error text by switching off their parent.
    bool Shown(const std::string& name) const { return Named(name)->ActiveInHierarchy(); }
    void Switch() {
        // Hands over the button's own label, which the dialogue rewrites to the way back.
        dialogue->SwitchButtonPressed(*Named("SwitchButton")->GetComponentInChildren<Text>(true));
    }
    // Presses the action and lets the replies arrive.
    void Act() {
        dialogue->ActionButtonPressed();
        // Link mode needs several frames, as the script call starts only when the token's reply is
        // in.
        for (int i = 0; i < 4; ++i)
            Frame();
    }
    bool PasswordOf(const std::string& email, const std::string& password) {
        bool in = false;
        // A second client tries the login, so the one used by the dialogue keeps its account. A
        // refused login just leaves the result false.
        std::unique_ptr<Backend::LocalTitle> probe{title->OpenClient()};
        probe->LoginWithEmailAddress(
            {email, password, std::nullopt}, [&](const auto&) { in = true; }, nullptr);
        Frame();
        return in;
    }
    std::string LoggedInAs() {
        // Stays empty when the call fails, so a failure does not look like either account.
        std::string id;
        title->GetAccountInfo(
            {},
            [&](const Backend::GetAccountInfoResult& r) {
                id = r.AccountInfo ? r.AccountInfo->PlayFabId : "";
            },
            nullptr);
        Frame();
        return id;
    }
    bool ConsoleHolds(const std::string& text) const {
        // Looks for a part of a line, so a password would be found inside a longer message too.
        for (const auto& line : Platform::Core::Console::Recorded())
            if (line.text.find(text) != std::string::npos)
                return true;
        return false;
    }

    // Declared before accounts, whose initializer takes it; members are initialized in the order
    // of their declaration.
    std::shared_ptr<Backend::LocalTitle> title = std::make_shared<Backend::LocalTitle>();
    std::shared_ptr<EmailDialogueAccounts> accounts = std::make_shared<EmailDialogueAccounts>(title);
    std::string ana, bo;
    Ref<GameObject> canvas;
    Ref<LoadEmailLoginDialogue> dialogue;
    std::vector<std::pair<int, std::string>> errors;
};

// Nothing is typed or switched here, so the address can come only from the account's info and the
// mode is the one the dialogue starts in.
TEST_F(EmailLoginDialogueTest, OpensWithTheAccountsOwnAddressInLinkMode) {
    Open();
    EXPECT_EQ(dialogue->EmailInput->GetText(), AnaEmail);
    EXPECT_TRUE(dialogue->AccountEmailExisted());
    EXPECT_TRUE(dialogue->CreateAccount());
    EXPECT_EQ(Label("ActionButton"), "Confirm");
    EXPECT_EQ(Label("SwitchButton"), "Switch to Login");
    EXPECT_FALSE(Shown("ForgetPasswordButton"));
    EXPECT_TRUE(Shown("VerifyPasswordInput"));
}

TEST_F(EmailLoginDialogueTest, TheActionNeedsAMatchingRepeatOnlyInLinkMode) {
    // The field on says whether the button is interactable, and differsShown whether the mismatch
    // message has text. In LinkRepeatDifferent "secret1" meets "secret2", so the button is off and
    // the message shows; LoginRepeatDifferent has a mismatch as well, but login mode ignores it.
    struct Row {
        const char* name;
        bool loginMode;
        std::string email, password, repeat;
        bool on;
        bool differsShown;
    };
    for (const Row& row : {
             Row{"LinkRepeatEmpty", false, AnaEmail, "secret1", "", false, false},
             Row{"LinkRepeatDifferent", false, AnaEmail, "secret1", "secret2", false, true},
             Row{"LinkRepeatEqual", false, AnaEmail, "secret1", "secret1", true, false},
             Row{"LinkNoEmail", false, "", "secret1", "secret1", false, false},
             Row{"LoginRepeatEmpty", true, AnaEmail, "secret1", "", true, false},
             Row{"LoginRepeatDifferent", true, AnaEmail, "secret1", "other", true, false},
             Row{"LoginNoPassword", true, AnaEmail, "", "", false, false},
         }) {
        SCOPED_TRACE(row.name);
        // A new dialogue for each row, because it starts in link mode and keeps no text from the
        // row before.
        Open();
        if (row.loginMode)
            Switch();
        Fill(row.email, row.password, row.repeat);
        EXPECT_EQ(ActionOn(), row.on);
        // Both sides are negated: the text must be empty exactly when no message is expected.
        EXPECT_EQ(dialogue->VerifyPasswordErrorText->GetText().empty(), !row.differsShown);
        dialogue->GetGameObject().Destroy();
        Frame();
    }
}

TEST_F(EmailLoginDialogueTest, SwitchingTwiceReturnsToLinkMode) {
    Open();
    // An empty repeat separates the modes: the same texts keep the button off in link mode and
    // turn it on in login mode.
    Fill(AnaEmail, "secret1", "");
    EXPECT_FALSE(ActionOn());
    Switch();
    EXPECT_FALSE(dialogue->CreateAccount());
    EXPECT_EQ(Label("ActionButton"), "Log In");
    EXPECT_EQ(Label("SwitchButton"), "Switch to Link New Email");
    EXPECT_TRUE(Shown("ForgetPasswordButton"));
    EXPECT_FALSE(Shown("VerifyPasswordInput"));
    EXPECT_FALSE(Shown("VerifyPasswordErrorText"));
    EXPECT_TRUE(ActionOn()) << "the switch applies the new mode's rule at once";
    Switch();
    EXPECT_TRUE(dialogue->CreateAccount());
    EXPECT_EQ(Label("ActionButton"), "Confirm");
    EXPECT_EQ(Label("SwitchButton"), "Switch to Login");
    EXPECT_FALSE(Shown("ForgetPasswordButton"));
    EXPECT_TRUE(Shown("VerifyPasswordInput"));
    // Off again because the repeat is still empty; the switch back has kept the texts.
    EXPECT_FALSE(ActionOn());
}

// Each failure reaches the callback once, with the backend's code and its report, and the dialogue
// goes; nothing is changed on the title.
TEST_F(EmailLoginDialogueTest, ABackendFailureIsReportedOnceAndTheDialogueGoes) {
    struct Row {
        const char* name;
        bool loginMode;
        std::string email, password;
        int code;
        std::string inReport;
    };
    // The two rows fail in different ways. The wrong password fails the login call itself. The
    // five characters of "abcde" pass the dialogue's own check, and the script then refuses them
    // in its reply, which arrives as Unknown with the script's message.
    for (const Row& row : {
             Row{"WrongPassword", true, AnaEmail, "not the password",
                 Backend::ErrorCodes::InvalidEmailOrPassword, "/Client/LoginWithEmailAddress"},
             Row{"ChangePasswordWithFiveCharacters", false, AnaEmail, "abcde", Backend::ErrorCodes::Unknown,
                 "6 to 100 characters"},
         }) {
        SCOPED_TRACE(row.name);
        // The list belongs to the fixture, so without this the second row would count the first
        // row's report as well.
        errors.clear();
        Open();
        if (row.loginMode)
            Switch();
        // The password is given as its own repeat, so the button is on in link mode too.
        Fill(row.email, row.password, row.password);
        ASSERT_TRUE(ActionOn());
        Act();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].first, row.code);
        EXPECT_NE(errors[0].second.find(row.inReport), std::string::npos) << errors[0].second;
        EXPECT_FALSE(dialogue) << "the dialogue goes";
        // Ana's first password still works, so the refused change has left the account as it was.
        EXPECT_TRUE(PasswordOf(AnaEmail, AnaPassword));
        EXPECT_FALSE(ConsoleHolds(row.password)) << "a password is never logged";
    }
}

TEST_F(EmailLoginDialogueTest, LinkModeChangesTheOwnAccountsPasswordWithItsToken) {
    Open();
    Fill(AnaEmail, "a new password", "a new password");
    Act();
    EXPECT_TRUE(errors.empty());
    // A successful change does not close the dialogue; that is left to the player.
    EXPECT_TRUE(dialogue) << "the dialogue stays";
    EXPECT_TRUE(ConsoleHolds("Executed cloud script to change password"));
    EXPECT_TRUE(PasswordOf(AnaEmail, "a new password"));
    // The new password replaces the old one, so the old one must be refused now.
    EXPECT_FALSE(PasswordOf(AnaEmail, AnaPassword));
    EXPECT_TRUE(PasswordOf(BoEmail, BoPassword)) << "no other account changes";
    EXPECT_FALSE(ConsoleHolds("a new password"));
}

TEST_F(EmailLoginDialogueTest, WithoutAnAddressLinkModeDoesNothing) {
    // The device's account has an address, so this test logs in as a new account without one.
    title->ForgetAllCredentials();
    const auto fresh = title->CreateAccount("email-dialogue-fresh");
    title->LoginWithCustomID(
        {"email-dialogue-fresh", false, std::nullopt}, [](const auto&) {}, nullptr);
    Frame();
    Open();
    EXPECT_FALSE(dialogue->AccountEmailExisted());
    // All three texts satisfy the button's rule, so what stops the action is the missing account
    // address and not the input.
    Fill("new@example.org", "secret1", "secret1");
    // Cleared after Open, so the counts below cover just the calls made by the action.
    title->ClearCalls();
    Act();
    EXPECT_EQ(title->CallCount("GetEntityToken"), 0);
    EXPECT_EQ(title->CallCount("ExecuteCloudScript"), 0);
    EXPECT_TRUE(errors.empty());
    (void)fresh;
}

TEST_F(EmailLoginDialogueTest, ForgotPasswordAsksOnceForTheAccountsOwnAddress) {
    struct Row {
        const char* name;
        std::string typed;
        std::string to;
    };
    for (const Row& row : {Row{"Prefilled", AnaEmail, AnaEmail}, Row{"FieldCleared", "", AnaEmail}}) {
        SCOPED_TRACE(row.name);
        // The title keeps its requests from row to row, so each row compares with the count before
        // it.
        const size_t before = title->RecoveryEmailsRequested().size();
        Open();
        Switch();
        // With the field cleared, the dialogue falls back on the address from the account's info,
        // so both rows expect Ana's.
        dialogue->EmailInput->SetText(row.typed);
        dialogue->ForgetPasswordButtonPressed();
        Frame();
        Frame();
        ASSERT_EQ(title->RecoveryEmailsRequested().size(), before + 1);
        EXPECT_EQ(title->RecoveryEmailsRequested().back(),
                  (std::pair<std::string, std::string>{row.to, dialogue->titleId}));
        // Without this check, an empty title id would pass the comparison above, which takes its
        // expected value from the dialogue itself.
        EXPECT_FALSE(dialogue->titleId.empty());
        EXPECT_TRUE(ConsoleHolds("send succeeded"));
        EXPECT_TRUE(errors.empty()) << "the outcome is only logged";
        dialogue->GetGameObject().Destroy();
        Frame();
    }
}

// A login as another account holds while the dialogue is open and is dropped when it goes, also when
// its reply arrives after; a login as the device's own account stays.
TEST_F(EmailLoginDialogueTest, ALoginAsAnotherAccountIsDroppedWhenTheDialogueGoes) {
    Open();
    Switch();
    // Login mode does not need the repeat, so it stays empty.
    Fill(BoEmail, BoPassword, "");
    Act();
    EXPECT_TRUE(ConsoleHolds("Login succeeded, ID is: " + bo));
    EXPECT_EQ(LoggedInAs(), bo) << "the login holds while the dialogue is open";
    // Bo's password begins with "bo", so finding these letters in the shown text would mean that
    // it is readable.
    EXPECT_EQ(Named("PasswordInputText")->GetComponent<Text>()->GetText().find("bo"), std::string::npos)
        << "the password shows masked";
    dialogue->CloseButtonPressed();
    Frame();
    // The login was only marked when it arrived; the drop comes from destroying the dialogue,
    // through the account service.
    EXPECT_EQ(accounts->cleared, 1);
    EXPECT_FALSE(title->IsClientLoggedIn());
    EXPECT_FALSE(ConsoleHolds(BoPassword));

    // The drop has logged the title out, so the device logs in again before the next dialogue asks
    // for its own account.
    title->LoginWithCustomID(
        {"email-dialogue-device", false, std::nullopt}, [](const auto&) {}, nullptr);
    Frame();
    Open();
    Switch();
    Fill(BoEmail, BoPassword, "");
    // Pressed directly and not through Act, which would run frames: the dialogue is closed here
    // while the login's reply is still on its way.
    dialogue->ActionButtonPressed();
    dialogue->CloseButtonPressed();
    for (int i = 0; i < 4; ++i)
        Frame();
    // The count goes from 1 to 2, so the second login was dropped exactly once.
    EXPECT_EQ(accounts->cleared, 2) << "a late reply is dropped too";
    EXPECT_FALSE(title->IsClientLoggedIn());

    title->LoginWithCustomID(
        {"email-dialogue-device", false, std::nullopt}, [](const auto&) {}, nullptr);
    Frame();
    Open();
    Switch();
    // The id that comes back equals the own id from the account's info, so nothing is marked and
    // closing leaves the login alone.
    Fill(AnaEmail, AnaPassword, "");
    Act();
    dialogue->CloseButtonPressed();
    Frame();
    // The count is still 2 from the steps before, which shows that this close added no drop.
    EXPECT_EQ(accounts->cleared, 2) << "the device's own account stays";
    EXPECT_TRUE(title->IsClientLoggedIn());
}

} // namespace
