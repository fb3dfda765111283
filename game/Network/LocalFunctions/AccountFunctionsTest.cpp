#include "game/Network/LocalFunctions/AccountFunctions.h"

#include "platform/Async/Scheduler.h"
#include "platform/Core/Console.h"

#include <gtest/gtest.h>

#include <memory>

// "changePassword": only with the caller's own entity token, 6 to 100 characters, never logged.

namespace Orvane::Tessary::Network::LocalFunctions {
namespace {

using namespace Platform::Backend;

struct AccountScripts : ::testing::Test {
    Platform::Async::Scheduler scheduler;
    std::shared_ptr<LocalTitle> title = std::make_shared<LocalTitle>();
    std::unique_ptr<LocalTitle> other{title->OpenClient()};
    std::string ana, bo;

    AccountScripts() {
        Platform::Core::Console::SetQuiet(true);
        RegisterAccountFunctions(*title);
        ana = title->CreateAccount("account-scripts-ana");
        bo = title->CreateAccount("account-scripts-bo");
        EXPECT_TRUE(title->SetEmailLogin(ana, "ana@example.org", "first password"));
        EXPECT_TRUE(title->SetEmailLogin(bo, "bo@example.org", "bo's password"));
        LogIn(*title, "ana@example.org", "first password");
        LogIn(*other, "bo@example.org", "bo's password");
    }
    ~AccountScripts() override { Platform::Core::Console::SetQuiet(false); }
    void Frames() { scheduler.Tick(1.0 / 60, 1.0 / 60); }
    void LogIn(LocalTitle& client, const std::string& email, const std::string& password) {
        client.LoginWithEmailAddress(
            {email, password, std::nullopt}, [](const LoginResult&) {}, nullptr);
        Frames();
    }
    std::string Token(LocalTitle& client) {
        std::string token;
        client.GetEntityToken(
            {}, [&](const GetEntityTokenResult& r) { token = r.EntityToken; }, nullptr);
        Frames();
        return token;
    }
    // True when the script changed the password.
    bool Change(const Json& parameter) {
        bool changed = false;
        title->ExecuteCloudScript(
            {"changePassword", parameter, std::nullopt},
            [&](const ExecuteCloudScriptResult& r) { changed = !r.Error && r.FunctionResult.is_object(); },
            nullptr);
        Frames();
        return changed;
    }
    bool PasswordIs(const std::string& password) {
        bool in = false;
        std::unique_ptr<LocalTitle> probe{title->OpenClient()};
        probe->LoginWithEmailAddress(
            {"ana@example.org", password, std::nullopt}, [&](const LoginResult&) { in = true; }, nullptr);
        Frames();
        return in;
    }
};

TEST_F(AccountScripts, ChangePasswordNeedsTheCallersTokenAndSixToHundredCharacters) {
    struct Row {
        const char* name;
        bool ownToken;
        std::string password;
        bool changed;
    };
    for (const Row& row :
         {Row{"FiveCharacters", true, "abcde", false},
          Row{"HundredAndOne", true, std::string(101, 'p'), false},
          Row{"AnotherPlayersToken", false, "sixsix", false}, Row{"SixCharacters", true, "sixsix", true},
          Row{"SixCodePointsInEightBytes", true, "\xc3\xa9t\xc3\xa9 ok", true},
          Row{"Hundred", true, std::string(100, 'q'), true}}) {
        SCOPED_TRACE(row.name);
        const std::string token = row.ownToken ? Token(*title) : Token(*other);
        EXPECT_EQ(Change({{"token", token}, {"password", row.password}}), row.changed);
        EXPECT_EQ(PasswordIs(row.password), row.changed);
    }
    EXPECT_FALSE(Change({{"password", "no token at all"}}));
    for (const auto& call : title->Calls())
        EXPECT_EQ(call.Body.find("sixsix"), std::string::npos) << "the password stays out of the call log";
}

} // namespace
} // namespace Orvane::Tessary::Network::LocalFunctions
