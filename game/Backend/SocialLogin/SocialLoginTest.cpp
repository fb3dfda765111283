/*
 * Exercises the Apple, Facebook, Google Play and Google account logins against scripted platform
 * clients and a local backend title. A typical test starts a login, finishes the scripted client's
 * pending answer by hand, and compares the callbacks collected in SocialCalls. Requests to the
 * backend are followed by Frames, which ticks the scheduler before the outcome is checked. Several
 * tests run one scenario over a table of rows and empty the collected calls for each row, so that
 * no result carries over to the next.
 */
#include "game/Backend/SocialLogin/AppleLogin.h"
#include "game/Backend/SocialLogin/FacebookLogin.h"
#include "game/Backend/SocialLogin/GoogleLogin.h"
#include "game/Backend/SocialLogin/GooglePlayLogin.h"
#include "game/Telemetry/RecordingBackend.h"
#include "platform/Async/Scheduler.h"
#include "platform/Backend/LocalTitle.h"
#include "platform/Core/Console.h"
#include "platform/Device/SignIn/ScriptedSignIn.h"
#include "platform/Device/UrlOpener.h"

#include <gtest/gtest.h>

namespace {

namespace Backend = Platform::Backend;
namespace SignIn = Platform::Device::SignIn;
using Orvane::Tessary::AccountManager::Error::Base;

// The two ids must differ: one account plays on this device, the other already owns the identity
// being linked.
constexpr const char* SocialDeviceId = "social-device-id-31f0";
constexpr const char* SocialOwnerId = "social-owner-id-8c2d";

// What a provider called back, in order.
struct SocialCalls {
    std::vector<std::string> log;
    // Holds the latest error only, as the next one overwrites it; the log keeps the full sequence.
    std::optional<Base> error;
    std::optional<Backend::LoginResult> duplicate;
    // The lambdas made here point at this object, so it must outlive the provider that holds them.
    // Resetting it by assignment keeps its address, and so keeps them valid.
    SocialLoginCallbacks::Success Success() {
        return [this] { log.push_back("success"); };
    }
    SocialLoginCallbacks::Failure Failure() {
        return [this](const Base& e) {
            log.push_back("error");
            error = e;
        };
    }
    SocialLoginCallbacks::Duplicated Duplicated() {
        return [this](const Backend::LoginResult& r) {
            log.push_back("duplicated");
            duplicate = r;
        };
    }
};

// Counts the cancels that reach the linking flow, so that a test can tell one from none or
// several.
class SocialCancelRecorder final : public Orvane::Tessary::AccountLinking::ILinkCancel {
public:
    int cancels = 0;
    void CancelLink() override { ++cancels; }
};

class SocialLoginTest : public ::testing::Test {
public:
    // Several tests provoke errors on purpose. The console is silenced for each test and switched
    // back on afterwards, because the setting is shared by the whole process.
    SocialLoginTest() { Platform::Core::Console::SetQuiet(true); }
    ~SocialLoginTest() override { Platform::Core::Console::SetQuiet(false); }
    void Frames(int n = 2) {
        // Each tick stands for one frame at 60 frames a second, so the default of two moves time
        // on by about 33 ms.
        for (int i = 0; i < n; ++i)
            scheduler.Tick(1.0 / 60, 1.0 / 60);
    }
    // Logs the title's client in as a fresh device account.
    std::string DeviceLogin(const std::string& customId = SocialDeviceId) {
        // Created before the login, so that its id is known and can be compared with the logged-in
        // one later.
        auto id = title->CreateAccount(customId);
        title->LoginWithCustomID({customId, false, std::nullopt}, nullptr, nullptr);
        Frames();
        return id;
    }
    // An account that owns the identity `token`, with a backup naming its plant.
    std::string OwnerOf(Backend::LoginProvider provider, const std::string& token) {
        auto id = title->CreateAccount(SocialOwnerId);
        // The owner logs in through a client of its own, which leaves the title's client logged in
        // as the device account.
        auto owner = title->OpenClient();
        owner->LoginWithCustomID({SocialOwnerId, false, std::nullopt}, nullptr, nullptr);
        // The login has to finish before the link request, which attaches the identity to whoever
        // is logged in.
        Frames();
        owner->LinkProvider({provider, token, false}, nullptr, nullptr);
        Frames();
        title->SetUserData(id, "PlantSave.dat", R"({"Name":"Fern"})");
        return id;
    }

    // Members are built in this order and destroyed in reverse, so the scheduler exists before the
    // title and is still there when the fixture lets go of it.
    Platform::Async::Scheduler scheduler;
    std::shared_ptr<Backend::LocalTitle> title = std::make_shared<Backend::LocalTitle>();
    std::shared_ptr<Orvane::Tessary::Telemetry::RecordingBackend> telemetry =
        std::make_shared<Orvane::Tessary::Telemetry::RecordingBackend>();
    SocialCalls calls;
    // Set by the Google Play row alone; being non-null, it tells the shared loop that one more
    // code must be delivered.
    std::shared_ptr<SignIn::ScriptedGooglePlayGames> googleGames;
};

// --- Apple ---

TEST_F(SocialLoginTest, AppleOffItsPlatformsFailsAtOnceWithCodeOne) {
    auto apple = std::make_shared<SignIn::ScriptedAppleSignIn>();
    // No tick and no frame runs between the login and the checks, so the failure has to come from
    // inside the call.
    apple->supported = false;
    AppleLogin login(apple, title);
    login.Login(calls.Success(), calls.Failure());
    EXPECT_EQ(calls.log, (std::vector<std::string>{"error"})) << "at once, in the call";
    EXPECT_EQ(calls.error->ErrorCode, 1);
    EXPECT_EQ(calls.error->ErrorReport, "Non iOS platform is not supported for linking with an Apple ID");
    // An empty log shows that the scripted client was never asked.
    EXPECT_TRUE(apple->log.empty());
}

TEST_F(SocialLoginTest, AppleAnswersInsideItsPumpAndLinksTheTokensText) {
    DeviceLogin();
    auto apple = std::make_shared<SignIn::ScriptedAppleSignIn>();
    AppleLogin login(apple, title);
    login.Tick();
    EXPECT_EQ(apple->updates, 0) << "no auth manager before a login";
    login.Login(calls.Success(), calls.Failure());
    // The failure is only queued here; the Tick below delivers it, with code 7 and its text joined
    // into the report.
    apple->Fail({7, "refused"});
    login.Tick();
    ASSERT_TRUE(calls.error);
    EXPECT_EQ(calls.error->ErrorReport, "Sign in with Apple failed 7 refused");

    // The same provider is used again, which shows that a failed login does not block the next.
    login.Login(calls.Success(), calls.Failure());
    const std::string token = "apple-identity-token";
    // The token arrives as bytes, while the check at the end looks it up as text.
    apple->Succeed({"user", std::vector<uint8_t>(token.begin(), token.end())});
    // The single entry is the earlier error.
    EXPECT_EQ(calls.log.size(), 1u) << "nothing until the pump";
    login.Tick();
    EXPECT_EQ(calls.log.back(), "success");
    // Login and link both log "success", so the last entry alone cannot prove the link; the login
    // by token below does.
    login.PlayFabLinkAccount(calls.Success(), calls.Duplicated(), calls.Failure());
    Frames();
    EXPECT_EQ(calls.log.back(), "success");
    // With the credentials forgotten, the login that follows has to find the account by the token
    // linked above.
    title->ForgetAllCredentials();
    bool found = false;
    title->LoginWithProvider(
        {Backend::LoginProvider::Apple, token, false, std::nullopt},
        [&](const Backend::LoginResult&) { found = true; }, nullptr);
    Frames();
    EXPECT_TRUE(found) << "the identity token's text was linked";
}

// --- linking an owned identity, every provider ---

TEST_F(SocialLoginTest, AnOwnedIdentityGivesOneDuplicatedCallbackWithThePlayerData) {
    struct Row {
        const char* name;
        Backend::LoginProvider provider;
        // Signs in and links; returns the provider.
        std::function<std::shared_ptr<ISocialNetworkLogin>(SocialLoginTest&)> make;
    };
    // The rows differ in how a provider comes by its token; each ends up holding "owned-token",
    // the identity the other account has linked.
    Row rows[] = {
        {"Apple", Backend::LoginProvider::Apple,
         [](SocialLoginTest& t) -> std::shared_ptr<ISocialNetworkLogin> {
             auto apple = std::make_shared<SignIn::ScriptedAppleSignIn>();
             auto login = std::make_shared<AppleLogin>(apple, t.title);
             // Null callbacks keep the sign-in out of the log, so that it holds nothing but the
             // outcome of the link.
             login->Login(nullptr, nullptr);
             const std::string token = "owned-token";
             apple->Succeed({"user", std::vector<uint8_t>(token.begin(), token.end())});
             login->Tick();
             return login;
         }},
        {"Facebook", Backend::LoginProvider::Facebook,
         [](SocialLoginTest& t) -> std::shared_ptr<ISocialNetworkLogin> {
             auto facebook = std::make_shared<SignIn::ScriptedFacebookSdk>();
             // Linking needs no more than a token, so this row starts from a logged-in client and
             // skips Login.
             facebook->initialized = facebook->loggedIn = true;
             facebook->token = "owned-token";
             return std::make_shared<FacebookLogin>(
                 facebook, std::make_shared<SignIn::ScriptedAppTrackingStatus>(), t.title, nullptr);
         }},
        {"GooglePlay", Backend::LoginProvider::GooglePlay,
         [](SocialLoginTest& t) -> std::shared_ptr<ISocialNetworkLogin> {
             auto games = std::make_shared<SignIn::ScriptedGooglePlayGames>();
             auto login = std::make_shared<GooglePlayLogin>(games, t.title, t.telemetry);
             login->Login(nullptr, nullptr);
             games->FinishAuthentication(SignIn::GooglePlaySignInStatus::Success, "ana", "owned-token");
             // Kept in the fixture so that the loop can finish the second code request after this
             // function has returned.
             t.googleGames = games;
             return login;
         }},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh title for each row, since every row creates accounts with the same two ids.
        title = std::make_shared<Backend::LocalTitle>();
        calls = {};
        const auto device = DeviceLogin();
        const auto owner = OwnerOf(row.provider, "owned-token");
        auto login = row.make(*this);
        login->PlayFabLinkAccount(calls.Success(), calls.Duplicated(), calls.Failure());
        Frames();
        // Google Play logs in with a fresh code of the same identity, asked with re-authentication.
        if (googleGames) {
            // The duplicate is not reported yet at this point: the provider first waits for
            // another code to log in with.
            ASSERT_TRUE(googleGames->CodePending());
            EXPECT_EQ(googleGames->log.back(), "GetAnotherServerAuthCode(re-authenticate)");
            googleGames->FinishServerAuthCode("owned-token");
        }
        Frames();
        // Comparing the whole log also rules out an extra success or error beside the one
        // callback.
        ASSERT_EQ(calls.log, (std::vector<std::string>{"duplicated"}));
        // The result must describe the owner, down to the backup that OwnerOf stored, and not the
        // device account.
        EXPECT_EQ(calls.duplicate->PlayFabId, owner);
        ASSERT_TRUE(calls.duplicate->InfoResultPayload);
        EXPECT_EQ(calls.duplicate->InfoResultPayload->UserData.at("PlantSave.dat").Value,
                  R"({"Name":"Fern"})");
        EXPECT_EQ(title->LoggedInPlayFabId(), owner) << "the client is now that account's";
        EXPECT_NE(title->LoggedInPlayFabId(), device);
        // Without this a row placed after Google Play would enter the branch above and wait for a
        // code nobody asked for.
        googleGames.reset();
    }
}

TEST_F(SocialLoginTest, WithoutADuplicatedCallbackAnOwnedIdentityIsAFailureAndNoLogin) {
    const auto device = DeviceLogin();
    // The identity is claimed first, so the link below runs into an owner.
    OwnerOf(Backend::LoginProvider::Facebook, "owned-token");
    auto facebook = std::make_shared<SignIn::ScriptedFacebookSdk>();
    facebook->initialized = facebook->loggedIn = true;
    facebook->token = "owned-token";
    FacebookLogin login(facebook, std::make_shared<SignIn::ScriptedAppTrackingStatus>(), title, nullptr);
    // The null in the middle is the case under test: with no one to take the duplicate, the
    // backend's own error code goes to the failure callback.
    login.PlayFabLinkAccount(calls.Success(), nullptr, calls.Failure());
    Frames();
    ASSERT_EQ(calls.log, (std::vector<std::string>{"error"}));
    EXPECT_EQ(calls.error->ErrorCode, Backend::ErrorCodes::LinkedAccountAlreadyClaimed);
    EXPECT_EQ(title->LoggedInPlayFabId(), device) << "still the device's own account";
}

// --- Facebook ---

TEST_F(SocialLoginTest, AFacebookLoginBeforeInitialisationContinuesAfterIt) {
    struct Row {
        const char* name;
        bool userLoggedIn;
        std::vector<std::string> expectedLog;
        std::vector<std::string> calledBack;
    } rows[] = {
        {"no user: the default permissions", false, {"Init", "ActivateApp", "LogInWithReadPermissions"}, {}},
        {"a user: success", true, {"Init", "ActivateApp"}, {"success"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        calls = {};
        auto facebook = std::make_shared<SignIn::ScriptedFacebookSdk>();
        auto tracking = std::make_shared<SignIn::ScriptedAppTrackingStatus>();
        FacebookLogin login(facebook, tracking, title, nullptr);
        login.Login(calls.Success(), calls.Failure());
        // Only Init has run: the login waits for the client's answer before it asks for anything
        // else.
        EXPECT_EQ(facebook->log, (std::vector<std::string>{"Init"}));
        // Set between Init and its answer, because InitCallback is where the provider reads it.
        facebook->loggedIn = row.userLoggedIn;
        facebook->FinishInit(true);
        EXPECT_EQ(facebook->log, row.expectedLog);
        EXPECT_EQ(calls.log, row.calledBack);
        // Holds because the scripted status reports Authorized when left as it is; the provider
        // turns tracking on for no other status.
        EXPECT_EQ(facebook->advertiserTracking, true) << "tracking follows the authorisation";
        if (!row.userLoggedIn) {
            // A login continued after initialisation asks with an empty list, not with the two
            // names used on a ready client.
            EXPECT_EQ(facebook->permissionsAsked.back(), std::vector<std::string>{});
        }
    }
}

TEST_F(SocialLoginTest, FacebookLoginOutcomes) {
    struct Row {
        const char* name;
        SignIn::FacebookLoginResult result;
        std::vector<std::string> calledBack;
        int cancels;
    } rows[] = {
        {"cancelled: the flow's cancel only", {true, ""}, {}, 1},
        {"success", {false, ""}, {"success"}, 0},
        {"an error", {false, "no network"}, {"error"}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        calls = {};
        auto facebook = std::make_shared<SignIn::ScriptedFacebookSdk>();
        facebook->initialized = true;
        // The test has to hold this pointer itself: the provider keeps only a weak one, and the
        // cancel would find nobody otherwise.
        auto cancel = std::make_shared<SocialCancelRecorder>();
        FacebookLogin login(facebook, std::make_shared<SignIn::ScriptedAppTrackingStatus>(), title, cancel);
        login.Login(calls.Success(), calls.Failure());
        ASSERT_EQ(facebook->permissionsAsked.size(), 1u);
        EXPECT_EQ(facebook->permissionsAsked[0], (std::vector<std::string>{"public_profile", "email"}));
        facebook->FinishLogin(row.result);
        EXPECT_EQ(calls.log, row.calledBack);
        EXPECT_EQ(cancel->cancels, row.cancels);
        // Only the row with an error text gets here, as the calls are emptied for each row.
        if (calls.error) {
            EXPECT_EQ(calls.error->ErrorCode, 1);
            EXPECT_EQ(calls.error->ErrorReport, "Facebook Auth Failed: no network");
        }
    }
}

TEST_F(SocialLoginTest, FacebookInitialisationCoversTheGameAndReportsAFailure) {
    auto facebook = std::make_shared<SignIn::ScriptedFacebookSdk>();
    FacebookLogin login(facebook, std::make_shared<SignIn::ScriptedAppTrackingStatus>(), title, nullptr);
    login.InitialiseFacebook(calls.Success(), calls.Failure());
    // Leaves the client uninitialised, which InitCallback reports as a failure though no login was
    // asked for.
    facebook->FinishInit(false);
    ASSERT_TRUE(calls.error);
    EXPECT_EQ(calls.error->ErrorReport, "Failed to Initialize the Facebook SDK. Please try again later.");
    EXPECT_TRUE(facebook->hide) << "a hide handler was given";

    facebook->initialized = true;
    // Emptied so that the comparison covers the second call alone.
    facebook->log.clear();
    login.InitialiseFacebook();
    EXPECT_EQ(facebook->log, (std::vector<std::string>{"ActivateApp"})) << "already initialised";
}

// --- Google Play ---

TEST_F(SocialLoginTest, GooglePlaySignsInInItsOrderAndNeverTwiceAtOnce) {
    auto games = std::make_shared<SignIn::ScriptedGooglePlayGames>();
    GooglePlayLogin login(games, title, telemetry);
    EXPECT_EQ(login.GetSocialNetworkName(), "Google Play");
    login.Login(calls.Success(), calls.Failure());
    // Made while the first sign-in is still unanswered, so the open flag must stop it.
    login.Login(calls.Success(), calls.Failure());
    EXPECT_EQ(games->log, (std::vector<std::string>{"InitializeInstance", "SetDebugLogEnabled", "SignOut",
                                                    "Authenticate(always prompt)"}))
        << "the second login while open does nothing";
    ASSERT_TRUE(games->configuration);
    EXPECT_EQ(games->configuration->OAuthScopes, std::vector<std::string>{"profile"});
    EXPECT_TRUE(games->configuration->RequestServerAuthCode);
    EXPECT_FALSE(games->configuration->ForceRefresh);
    // The code is given a recognisable text so that the loop below can search the breadcrumbs for
    // it.
    games->FinishAuthentication(SignIn::GooglePlaySignInStatus::Success, "ana", "secret-server-code");
    EXPECT_EQ(calls.log, (std::vector<std::string>{"success"}));
    EXPECT_FALSE(login.IsOpen());
    EXPECT_EQ(login.GetSocialNetworkName(), "ana\n(Google Play)");

    std::vector<std::string> crumbs;
    for (const auto& b : telemetry->breadCrumbs) {
        EXPECT_EQ(b.category, std::optional<std::string>("GooglePlayLogin"));
        EXPECT_EQ(b.message.find("secret-server-code"), std::string::npos) << "no code in a breadcrumb";
        crumbs.push_back(b.message);
    }
    // The first login runs through to its authentication request inside the call, so the second
    // "Try login" comes after all those steps, and "Signed in" comes last because it waits for the
    // answer.
    EXPECT_EQ(crumbs,
              (std::vector<std::string>{"Try login. Is the window already open? False", "Create config",
                                        "Initialize", "Enable logs", "Sign out from local user: null",
                                        "Check authentication", "Is NOT authenticated",
                                        "Try login. Is the window already open? True", "Signed in"}));
}

TEST_F(SocialLoginTest, AnyGooglePlayStatusButSuccessFailsWithCodeOne) {
    for (auto status :
         {SignIn::GooglePlaySignInStatus::Canceled, SignIn::GooglePlaySignInStatus::NetworkError,
          SignIn::GooglePlaySignInStatus::DeveloperError}) {
        SCOPED_TRACE(SignIn::NameOf(status));
        calls = {};
        auto games = std::make_shared<SignIn::ScriptedGooglePlayGames>();
        GooglePlayLogin login(games, title, telemetry);
        login.Login(calls.Success(), calls.Failure());
        games->FinishAuthentication(status);
        ASSERT_TRUE(calls.error);
        EXPECT_EQ(calls.error->ErrorCode, 1);
        EXPECT_EQ(calls.error->ErrorReport, "Authentication with Google Play failed.");
        // The flag is cleared whatever the status, so the player can try again.
        EXPECT_FALSE(login.IsOpen()) << "a failed sign-in closes the window too";
    }
}

TEST_F(SocialLoginTest, GooglePlayLogoutPicksAnAccountAgainAndContinues) {
    auto games = std::make_shared<SignIn::ScriptedGooglePlayGames>();
    GooglePlayLogin login(games, title, telemetry);
    login.Login(calls.Success(), calls.Failure());
    games->FinishAuthentication(SignIn::GooglePlaySignInStatus::Success, "ana");
    // Drops the first sign-in's steps, so that the front and back below belong to Logout.
    games->log.clear();
    login.Logout();
    EXPECT_EQ(games->log.front(), "SignOut");
    EXPECT_EQ(games->log.back(), "Authenticate(always prompt)");
    // A different name this time, so that the last check can tell the new account from the old
    // one.
    games->FinishAuthentication(SignIn::GooglePlaySignInStatus::Success, "bea");
    // One success comes from the login and one from the logout, which was given no callbacks of
    // its own.
    EXPECT_EQ(calls.log, (std::vector<std::string>{"success", "success"})) << "the first login's callbacks";
    EXPECT_EQ(login.GetSocialNetworkName(), "bea\n(Google Play)");
}

#if TESSARY_DEV_TOOLS
TEST_F(SocialLoginTest, AGoogleAccountLoginOpensTheAuthorisationPageAndLogsNoCode) {
    auto opener = std::make_shared<Platform::Device::RecordingUrlOpener>();
    GoogleLogin login(opener, title);
    // The space and the ampersand must come out as %20 and %26; left as it is, the ampersand would
    // start a new query parameter.
    login.ClientId = "client id&1";
    login.debugCode = "secret-debug-code";
    // Recording covers the login, the link and its delayed answer, so every line they write is
    // searched.
    Platform::Core::Console::StartRecording();
    login.Login(calls.Success(), calls.Failure());
    // DebugLogin links to the account that is logged in, so one is needed first.
    DeviceLogin();
    login.DebugLogin();
    Frames();
    auto lines = Platform::Core::Console::StopRecording();
    EXPECT_TRUE(calls.log.empty()) << "neither callback";
    ASSERT_EQ(opener->Opened().size(), 1u);
    // The colons of the redirect address turn into %3A, while the dot in "2.0" stays, being one of
    // the characters left alone.
    EXPECT_EQ(opener->Opened()[0],
              "https://accounts.google.com/o/oauth2/v2/auth?client_id=client%20id%261"
              "&redirect_uri=urn%3Aietf%3Awg%3Aoauth%3A2.0%3Aoob&response_type=code&scope=email");
    for (const auto& line : lines)
        EXPECT_EQ(line.text.find("secret-debug-code"), std::string::npos) << line.text;
}
#endif

} // namespace
