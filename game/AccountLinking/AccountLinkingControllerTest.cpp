/*
 * Drives the account-linking flow inside a started game, against the offline title, and checks
 * what reaches the backend, the device's files and the modal chain. The fixture writes a local
 * save and a sign-in identity, starts the game, opens the settings scene and remembers the
 * device's player id. Tests that need a duplicate then give "ana" to a second account before
 * linking, so confirming the link leads to the keep-or-replace dialogue. Progress is observed by
 * running frames until a condition holds, mostly the name of the chain's current screen, so each
 * step has to be reached before the next button is called.
 */
#include "game/AccountLinking/AccountLinkingController.h"

#include "game/Backend/SocialLogin/GooglePlayLogin.h"
#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/Settings/SettingsScene.h"
#include "platform/Core/Console.h"
#include "platform/Device/SignIn/DesktopSignIn.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>

#include <map>

// The linking flow in the running game: the settings scene, the offline title and the desktop
// Google Play stand-in signing in as "ana".

namespace {

namespace Backend = Platform::Backend;
using Orvane::Tessary::AccountLinking::AccountLinkingController;
using Orvane::Tessary::Bootstrap::Testing::TestCustomId;
using LinkingState = AccountLinkingController::SwitchAccountState;

constexpr const char* LinkingOwnerId = "linking-owner-id-52b7";

class AccountLinkingFlow : public Orvane::Tessary::Bootstrap::Testing::StartUpFolder {
protected:
    // The base set-up runs first because the folder and the save writer belong to it. Both files
    // must exist before Start launches the game. The 12 treats here differ from the 40 in
    // FullBackup, so the two accounts hold distinguishable saves.
    void SetUp() override {
        StartUpFolder::SetUp();
        WriteGameState({.tutorialFinished = true, .privacyAccepted = true, .dogTreatAmount = 12});
        Platform::Files::WriteAllText(folder_ / "SignIn.json", R"({"GooglePlay": "ana"})");
    }
    // Starts the game and opens the settings scene; the device is logged in.
    void Start() {
        Begin();
        ASSERT_TRUE(Drive([&] { return Settled(); }));
        app_->Scenes().LoadScene(Orvane::Tessary::Settings::SettingsSceneName);
        ASSERT_TRUE(Drive([&] {
            return app_->Scenes().ActiveSceneName() == Orvane::Tessary::Settings::SettingsSceneName &&
                   Controller();
        }));
        // The player id is looked up only once the login is through, since the lookup result is
        // dereferenced without a check.
        ASSERT_TRUE(Drive([&] { return Title().IsClientLoggedIn(); }));
        devicePlayer = *Title().PlayFabIdFor(TestCustomId);
    }
    // Looks the controller up afresh on each call and returns null while no scene has one, which
    // is what lets Start poll it during the scene load.
    AccountLinkingController* Controller() {
        auto* scene = app_->Scenes().ActiveScene();
        if (!scene)
            return nullptr;
        for (auto* root : scene->RootObjects())
            if (auto* c = root->GetComponentInChildren<AccountLinkingController>(true))
                return c;
        return nullptr;
    }
    // Another account that already owns "ana", with a backup of these keys.
    std::string AnaOwnedElsewhere(const std::map<std::string, std::string>& backup) {
        // Uses a second client, so the game's own client stays logged in as the device's account.
        // The link goes to whichever account that client is logged in as, hence the frame between
        // the login and the link. The token is built for the same provider and name as
        // SignIn.json, which makes the game's later sign-in collide with this account.
        auto id = Title().CreateAccount(LinkingOwnerId);
        auto other = Title().OpenClient();
        other->LoginWithCustomID({LinkingOwnerId, false, std::nullopt}, nullptr, nullptr);
        Frame();
        other->LinkProvider({Backend::LoginProvider::GooglePlay,
                             Platform::Device::SignIn::SignInIdentities::TokenFor("GooglePlay", "ana"),
                             false},
                            nullptr, nullptr);
        Frame();
        for (const auto& [k, v] : backup)
            Title().SetUserData(id, k, v);
        return id;
    }
    static std::map<std::string, std::string> FullBackup() {
        return {
            {"GameStateNew.dat",
             R"({"DogTreatAmount":40,"PrivacyBeenDisplayed":true,"CurrentTutorialState":"TutorialFinished"})"},
            {"PlantSave.dat", R"({"Name":"Juniper"})"},
            {"LastSyncTime", "2026-12-24T18:30:05.0000000+00:00"}};
    }
    // Open, Google Play, confirm: the flow then waits at the duplicate dialogue or the final text.
    void LinkGooglePlay() {
        auto* c = Controller();
        c->Open();
        // Lets the picker come up before a provider is chosen, as a player would see it.
        for (int i = 0; i < 5; ++i)
            Frame();
        c->LoginSocialNetwork(SceneGooglePlay());
        ASSERT_TRUE(Drive([&] { return CurrentStep() == "LinkAccountConfirmation"; }, 600)) << CurrentStep();
        c->ConfirmLink();
    }
    // Resolves from the active scene's container, where the controller binds its providers, so it
    // needs the settings scene to be active.
    std::shared_ptr<GooglePlayLogin> SceneGooglePlay() {
        return app_->Scenes().ActiveScene()->Container()->Resolve<GooglePlayLogin>();
    }
    // Gives an empty string for no controller, no chain and no current modal alike. The picker
    // alone also reads as empty, so tests that need to know the flow is open check ModalChain as
    // well.
    std::string CurrentStep() {
        auto* c = Controller();
        if (!c || !c->ModalChain())
            return "";
        auto* screen = c->ModalChain()->CurrentModal().Get();
        return screen ? screen->RootObject().Name() : "";
    }
    std::string Classic(const char* name) {
        return Orvane::Tessary::SaveSystem::Classic::ClassicCipher::DecryptFileText(folder_ / name);
    }
    // Takes the call count noted earlier as its start index: with 7 calls noted, it returns entry
    // 7 onwards, in the order they were made.
    std::vector<std::string> OperationsSince(size_t from) {
        std::vector<std::string> ops;
        const auto& calls = Title().Calls();
        for (size_t i = from; i < calls.size(); ++i)
            ops.push_back(calls[i].Operation);
        return ops;
    }

    std::string devicePlayer;
};

TEST_F(AccountLinkingFlow, OpeningShowsThePickerAndLogsInBeneathItOnlyWhenNeeded) {
    Start();
    // Logged in: the picker, and nothing asked of the backend.
    const size_t before = Title().Calls().size();
    Controller()->Open();
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(Title().Calls().size(), before);
    EXPECT_EQ(CurrentStep(), "");
    ASSERT_TRUE(Controller()->ModalChain());
    Controller()->Close();

    // Logged out: the loading step over the picker until the login ends.
    Service<Orvane::Tessary::AccountManager::IManager>()->ClearCredentials();
    // Holds the login reply back, so the loading step is still up when it is checked one frame
    // after Open.
    Title().SetReplyDelay(0.5);
    Controller()->Open();
    Frame();
    EXPECT_EQ(CurrentStep(), "LoadingScreen");
    ASSERT_TRUE(Drive([&] { return Title().IsClientLoggedIn(); }, 600));
    ASSERT_TRUE(Drive([&] { return CurrentStep().empty(); }, 120)) << CurrentStep();
    // The new login must land on the same account, not a newly made one.
    EXPECT_EQ(Title().LoggedInPlayFabId(), devicePlayer);
}

TEST_F(AccountLinkingFlow, AFreeIdentityLinksAndClosingTheTextClosesTheFlow) {
    Start();
    int closed = 0;
    auto subscription = Controller()->Closed().Add([&] { ++closed; });
    LinkGooglePlay();
    ASSERT_TRUE(Drive([&] { return CurrentStep() == "LinkInformationPopup"; }, 600)) << CurrentStep();
    // Read while the final text is still showing, so the linked name must be on disk before the
    // player dismisses it.
    auto account = nlohmann::json::parse(Classic("AccountInfo.dat"));
    EXPECT_EQ(account["LinkedAccount"], "ana\n(Google Play)");
    EXPECT_EQ(AmplitudeEvents("UserLinkedAccount"), 1u);
    EXPECT_EQ(Title().LoggedInPlayFabId(), devicePlayer);

    // Hiding the last screen is what ends the flow: Closed fires once, and the chain and the
    // chosen login are released.
    Controller()->ModalChain()->CurrentModal()->HideAndDestroy();
    ASSERT_TRUE(Drive([&] { return closed == 1; }, 120));
    EXPECT_FALSE(Controller()->ModalChain());
    EXPECT_FALSE(Controller()->SocialNetworkLogin());
}

TEST_F(AccountLinkingFlow, KeepingTheDevicesAccountMovesTheIdentityToIt) {
    Start();
    const auto owner = AnaOwnedElsewhere(FullBackup());
    LinkGooglePlay();
    ASSERT_TRUE(Drive([&] { return Controller()->LoggedInAsFoundAccount(); }, 600));
    EXPECT_EQ(Title().LoggedInPlayFabId(), owner) << "the duplicate path logged in as the owner";
    Controller()->ShowConfirmSwitchAccountModal(false);
    EXPECT_EQ(Controller()->State(), LinkingState::ToCurrent);
    // Noted after the duplicate login and the choice, so the list below holds only what the keep
    // path sends.
    const size_t from = Title().Calls().size();
    Controller()->ConfirmedAccountSwitch();
    ASSERT_TRUE(Drive([&] { return CurrentStep() == "LinkInformationPopup"; }, 600)) << CurrentStep();
    // The order matters: the unlink has to run while the client is still the owner, and the link
    // only after the device's account is logged in again. Swapping the first two would send the
    // unlink as an account that does not hold the identity.
    EXPECT_EQ(OperationsSince(from),
              (std::vector<std::string>{"UnlinkProvider", "LoginWithCustomID", "LinkProvider"}));
    EXPECT_EQ(Title().LoggedInPlayFabId(), devicePlayer);
    EXPECT_FALSE(Controller()->LoggedInAsFoundAccount());
    EXPECT_EQ(nlohmann::json::parse(Classic("AccountInfo.dat"))["CustomID"], TestCustomId)
        << "no restart, no switch";
}

// How a flow at the duplicate dialogue ends without a completed replace.
enum class LinkingFlowEnd { Cancel, Close, FailedReplace };

class AccountLinkingFlowEnd : public AccountLinkingFlow,
                              public ::testing::WithParamInterface<LinkingFlowEnd> {};

TEST_P(AccountLinkingFlowEnd, ForgetsTheOtherAccountsLoginAndChangesNothingOnTheDevice) {
    Start();
    AnaOwnedElsewhere(FullBackup());
    LinkGooglePlay();
    ASSERT_TRUE(Drive([&] { return Controller()->LoggedInAsFoundAccount(); }, 600));
    // Taken while logged in as the other account, whose backup carries a different PlantSave.dat,
    // so even a partly applied replace would show in the comparison.
    const auto accountBefore = Classic("AccountInfo.dat");
    const auto plantBefore = Platform::Files::ReadAllBytes(folder_ / "PlantSave.dat");
    switch (GetParam()) {
    case LinkingFlowEnd::Cancel:
        Controller()->CancelAccountSwitch();
        break;
    case LinkingFlowEnd::Close:
        Controller()->Close();
        break;
    case LinkingFlowEnd::FailedReplace:
        // Armed before the confirm, because that call starts the replace. The failed read stops it
        // before its commit, and the error screen marks its end.
        Title().FailNext("GetUserData", Backend::MakeError(Backend::ErrorCodes::ServiceUnavailable, "down"));
        Controller()->ShowConfirmSwitchAccountModal(true);
        Controller()->ConfirmedAccountSwitch();
        ASSERT_TRUE(Drive([&] { return CurrentStep() == "ErrorDisplay"; }, 600)) << CurrentStep();
        break;
    }
    // Cancel and Close get here without a frame in between, so both must drop the login within the
    // call itself.
    EXPECT_FALSE(Title().IsClientLoggedIn()) << "no request runs as the other account";
    EXPECT_FALSE(Controller()->LoggedInAsFoundAccount());
    EXPECT_EQ(Classic("AccountInfo.dat"), accountBefore) << "the custom id is unchanged";
    EXPECT_EQ(Platform::Files::ReadAllBytes(folder_ / "PlantSave.dat"), plantBefore);
}

INSTANTIATE_TEST_SUITE_P(Ends, AccountLinkingFlowEnd,
                         ::testing::Values(LinkingFlowEnd::Cancel, LinkingFlowEnd::Close,
                                           LinkingFlowEnd::FailedReplace),
                         [](const ::testing::TestParamInfo<LinkingFlowEnd>& info) {
                             switch (info.param) {
                             case LinkingFlowEnd::Cancel:
                                 return std::string("Cancel");
                             case LinkingFlowEnd::Close:
                                 return std::string("Close");
                             case LinkingFlowEnd::FailedReplace:
                                 return std::string("FailedReplace");
                             }
                             // Reached for no listed value; it gives the function a result on
                             // every path. The names become part of the test names, so they must
                             // be unique.
                             return std::string("Unknown");
                         });

TEST_F(AccountLinkingFlow, AFoundAccountWithoutItsValuesShowsTheMissingTextAndTheError) {
    Start();
    // The backup has a sync time but neither the game state nor the plant, so the dialogue lacks
    // values to show for the found account.
    AnaOwnedElsewhere({{"LastSyncTime", "2026-12-24T18:30:05.0000000+00:00"}});
    LinkGooglePlay();
    ASSERT_TRUE(Drive([&] { return CurrentStep() == "ErrorDisplay"; }, 600)) << CurrentStep();
    // This error does not end the flow, unlike a failed replace, so the other account's login is
    // still held.
    EXPECT_TRUE(Controller()->LoggedInAsFoundAccount()) << "the dialogue stays underneath";
}

TEST_F(AccountLinkingFlow, ConfirmingWithoutAChoiceRemovesTheLoadingStepOnly) {
    Start();
    Controller()->Open();
    ASSERT_TRUE(Drive([&] { return Controller()->ModalChain() != nullptr; }, 60));
    for (int i = 0; i < 5; ++i)
        Frame();
    Platform::Core::Console::StartRecording();
    // No choice was made through ShowConfirmSwitchAccountModal, so the state is still Inactive and
    // the call logs its message instead of running a keep or replace.
    Controller()->ConfirmedAccountSwitch();
    EXPECT_TRUE(Platform::Core::Console::Contains(AccountLinkingController::InactiveConfirmText));
    Platform::Core::Console::StopRecording();
    ASSERT_TRUE(Drive([&] { return CurrentStep().empty(); }, 120)) << CurrentStep();
    EXPECT_EQ(Controller()->State(), LinkingState::Inactive);
    EXPECT_TRUE(Controller()->ModalChain()) << "the picker and its chain stay";
}

} // namespace
