/*
 * Drives a file-backed title through its e-mail operations and checks both the replies and what
 * they leave behind. The fixture owns the scheduler that carries the replies, so a test sends a
 * request, runs Frames and only then reads what the callbacks captured; LogIn packs those steps
 * for a login. The first test reopens the title, so its logins rest on the file alone. The second
 * keeps one title and goes from a login to account info, an entity token and recovery requests,
 * and ends logged out.
 */
#include "platform/Backend/LocalTitle.h"

#include "platform/Async/Scheduler.h"
#include "platform/Core/Console.h"
#include "platform/Files/Files.h"

#include <filesystem>
#include <gtest/gtest.h>

// The e-mail login the title keeps for tests: a salted digest of the password (never the password,
// in the file or the call log), logins refused alike for an unknown address and a wrong password,
// the account's own address in its account info, entity tokens and the recovery e-mails recorded.

namespace Platform::Backend {
namespace {

constexpr const char* Password = "correct horse 9";

struct LocalTitleEmailLogin : ::testing::Test {
    Async::Scheduler scheduler;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "localtitle-email-login";
    std::optional<Error> lastError;

    LocalTitleEmailLogin() {
        // The directory has one fixed name, so it is emptied before a test as well as after it: a
        // file left by an aborted run would otherwise be loaded as this test's accounts.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Core::Console::SetQuiet(true);
    }
    ~LocalTitleEmailLogin() override {
        std::filesystem::remove_all(dir);
        Core::Console::SetQuiet(false);
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            scheduler.Tick(1.0 / 60, 1.0 / 60);
    }
    std::optional<LoginResult> LogIn(LocalTitle& title, const std::string& email,
                                     const std::string& password) {
        std::optional<LoginResult> result;
        // Cleared first, so that a refusal of an earlier login is not taken for this one's.
        lastError.reset();
        // Both callbacks hold references to this frame's data; the single frame below delivers the
        // reply before `result` goes out of scope.
        title.LoginWithEmailAddress(
            {email, password, std::nullopt}, [&](const LoginResult& r) { result = r; },
            [&](const Error& e) { lastError = e; });
        Frames();
        return result;
    }
    std::filesystem::path File() const { return dir / "LocalTitle.json"; }
};

TEST_F(LocalTitleEmailLogin, LogsInWithTheKeptPasswordAndRefusesEveryOtherAlike) {
    std::string id;
    {
        // This title closes at the end of the block, so the one opened below can know the account
        // and its password only from the file.
        LocalTitle title(LocalTitle::Options{File(), true, nullptr});
        id = title.CreateAccount("email-login-device");
        ASSERT_TRUE(title.SetEmailLogin(id, "Ana@Example.org", Password));
        EXPECT_FALSE(title.SetEmailLogin("no-such-player", "b@example.org", Password));
    }
    const auto file = Files::ReadAllText(File());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->find(Password), std::string::npos) << "only a digest is kept";

    LocalTitle title(LocalTitle::Options{File(), true, nullptr});
    struct Row {
        const char* name;
        std::string email, password;
        bool in;
        int code;
    };
    // A wrong password and an unknown address both give 1142, so the code does not tell which
    // addresses have an account. An empty password is refused as an invalid request instead. The
    // code 0 of the accepted rows is not compared.
    for (const Row& row : {Row{"KeptPassword", "Ana@Example.org", Password, true, 0},
                           Row{"AddressInOtherCase", "ana@example.org", Password, true, 0},
                           Row{"WrongPassword", "Ana@Example.org", "correct horse 8", false, 1142},
                           Row{"UnknownAddress", "bo@example.org", Password, false, 1142},
                           Row{"EmptyPassword", "Ana@Example.org", "", false, ErrorCodes::InvalidParams}}) {
        SCOPED_TRACE(row.name);
        // Logs the previous row's player out, so each row starts without a login.
        title.ForgetAllCredentials();
        auto result = LogIn(title, row.email, row.password);
        EXPECT_EQ(result.has_value(), row.in);
        if (row.in)
            EXPECT_EQ(result->PlayFabId, id);
        else
            EXPECT_EQ(lastError ? lastError->Code : 0, row.code);
    }
    // Three of the rows sent the right password, one of them in a refused login, so the search
    // covers bodies of both outcomes.
    for (const auto& call : title.Calls())
        EXPECT_EQ(call.Body.find(Password), std::string::npos) << call.Operation;
}

TEST_F(LocalTitleEmailLogin, AnswersTheOwnAddressTokensAndRecordsRecoveryRequests) {
    LocalTitle title(LocalTitle::Options{File(), true, nullptr});
    const auto ana = title.CreateAccount("email-login-ana");
    const auto bo = title.CreateAccount("email-login-bo");
    ASSERT_TRUE(title.SetEmailLogin(ana, "ana@example.org", Password));
    ASSERT_TRUE(LogIn(title, "ana@example.org", Password));

    std::optional<UserAccountInfo> own, other;
    // Without a player id the request means the logged-in account; the second request names
    // another one. Both replies arrive in the same frame.
    title.GetAccountInfo(
        {std::nullopt}, [&](const GetAccountInfoResult& r) { own = r.AccountInfo; }, nullptr);
    title.GetAccountInfo(
        {bo}, [&](const GetAccountInfoResult& r) { other = r.AccountInfo; }, nullptr);
    Frames();
    ASSERT_TRUE(own && own->PrivateInfo);
    EXPECT_EQ(own->PrivateInfo->Email, "ana@example.org");
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->PrivateInfo) << "another account's address is never answered";

    std::optional<GetEntityTokenResult> token;
    title.GetEntityToken(
        {}, [&](const GetEntityTokenResult& r) { token = r; }, nullptr);
    Frames();
    ASSERT_TRUE(token);
    // The same token is asked about for two players: it must hold for the one who logged in and
    // fail for the other.
    EXPECT_TRUE(title.IsEntityTokenOf(ana, token->EntityToken));
    EXPECT_FALSE(title.IsEntityTokenOf(bo, token->EntityToken)) << "the token is its login's account's";
    EXPECT_FALSE(title.IsEntityTokenOf(ana, "made-up"));

    bool sent = false;
    // LogIn left lastError empty after its success, so an error found there below comes from the
    // unknown address.
    title.SendAccountRecoveryEmail(
        {"ana@example.org", "T1TL3"}, [&](const auto&) { sent = true; }, nullptr);
    title.SendAccountRecoveryEmail(
        {"nobody@example.org", "T1TL3"}, [](const auto&) {}, [&](const Error& e) { lastError = e; });
    Frames();
    EXPECT_TRUE(sent);
    EXPECT_EQ(lastError ? lastError->Code : 0, ErrorCodes::AccountNotFound);
    // The refused request leaves no record, hence one entry for two requests.
    ASSERT_EQ(title.RecoveryEmailsRequested().size(), 1u);
    EXPECT_EQ(title.RecoveryEmailsRequested()[0],
              (std::pair<std::string, std::string>{"ana@example.org", "T1TL3"}));

    title.ForgetAllCredentials();
    std::optional<Error> refused;
    title.GetEntityToken({}, nullptr, [&](const Error& e) { refused = e; });
    Frames();
    EXPECT_TRUE(refused) << "no token without a login";
}

} // namespace
} // namespace Platform::Backend
