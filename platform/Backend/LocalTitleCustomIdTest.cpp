/*
 * Drives the local title through its client calls and checks who gets to see a custom id, when one
 * can be linked, and how it survives the title's file. The fixture owns the scheduler on which
 * callbacks arrive: each helper starts a call, ticks a frame, then returns what the callback
 * stored. The link tests leave one account logged in and link ids to it, while the last test edits
 * the saved JSON between openings of the title. A login helper has to run before Info or Link,
 * since both act for the account logged in.
 */
#include "platform/Backend/LocalTitle.h"

#include "platform/Async/Scheduler.h"
#include "platform/Core/Console.h"
#include "platform/Files/Files.h"

#include <filesystem>
#include <gtest/gtest.h>

// The custom ids the title keeps beside their digests: answered to their own account only, linked
// to an account that lacks one, recorded for an older file's account, never in the call log.

namespace Platform::Backend {
namespace {

constexpr const char* KeptIdFirst = "kept-id-first-5d1e";
constexpr const char* KeptIdSecond = "kept-id-second-77a0";

struct LocalTitleCustomIdTest : ::testing::Test {
    Async::Scheduler scheduler;
    std::filesystem::path dir;
    std::optional<Error> lastError;

    LocalTitleCustomIdTest() {
        // The test's own name is part of the path, so tests running side by side do not share a
        // folder. Leftovers of an interrupted run are removed before the folder is made.
        dir = std::filesystem::temp_directory_path() /
              ("localtitle-customid-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Core::Console::SetQuiet(true);
    }
    ~LocalTitleCustomIdTest() override {
        std::filesystem::remove_all(dir);
        Core::Console::SetQuiet(false);
    }
    // Callbacks are delivered by Tick, not inside the call that asked for them, so a result is
    // read only after this has run.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            scheduler.Tick(1.0 / 60, 1.0 / 60);
    }
    bool LogIn(LocalTitle& title, const std::string& customId, bool create) {
        bool ok = false;
        // Cleared first, so an error found afterwards belongs to this login and not to an earlier
        // step.
        lastError.reset();
        title.LoginWithCustomID(
            {customId, create, std::nullopt}, [&](const LoginResult&) { ok = true; },
            [&](const Error& e) { lastError = e; });
        Frames();
        return ok;
    }
    std::optional<UserAccountInfo> Info(LocalTitle& title,
                                        std::optional<std::string> playFabId = std::nullopt) {
        // Without an id the question is about the caller's own account. The result stays empty
        // when the call fails, which is why the tests assert it before reading through it.
        std::optional<UserAccountInfo> info;
        title.GetAccountInfo(
            {playFabId}, [&](const GetAccountInfoResult& r) { info = r.AccountInfo; },
            [&](const Error& e) { lastError = e; });
        Frames();
        return info;
    }
    bool Link(LocalTitle& title, const std::string& customId, bool force) {
        bool ok = false;
        lastError.reset();
        title.LinkCustomID(
            {customId, force}, [&](const LinkCustomIDResult&) { ok = true; },
            [&](const Error& e) { lastError = e; });
        Frames();
        return ok;
    }
    // Logs in with a provider identity, making an account without a custom id.
    std::string ProviderAccount(LocalTitle& title, const std::string& token) {
        // There is no error callback here: a failed login shows only as an empty id. The new
        // account stays logged in, and a following Link applies to it.
        std::string id;
        title.LoginWithProvider(
            {LoginProvider::GooglePlay, token, true, std::nullopt},
            [&](const LoginResult& r) { id = r.PlayFabId; }, nullptr);
        Frames();
        return id;
    }
};

TEST_F(LocalTitleCustomIdTest, AnAccountsCustomIdIsAnsweredToItsOwnLoginOnly) {
    LocalTitle title;
    ASSERT_TRUE(LogIn(title, KeptIdFirst, true));
    // Copied now, because the second login replaces the session this id is read from.
    const std::string first = *title.LoggedInPlayFabId();
    auto own = Info(title);
    ASSERT_TRUE(own && own->CustomIdInfo);
    EXPECT_EQ(own->CustomIdInfo->CustomId, KeptIdFirst);

    ASSERT_TRUE(LogIn(title, KeptIdSecond, true));
    auto other = Info(title, first);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->PlayFabId, first);
    EXPECT_FALSE(other->CustomIdInfo) << "another account's id is never answered";
}

TEST_F(LocalTitleCustomIdTest, LinkingACustomId) {
    struct Row {
        const char* name;
        // The id linked to a fresh provider account (which has none), and whether it is forced.
        std::string id;
        bool force;
        bool linked;
        int code;
    } rows[] = {
        {"a free id", "kept-id-free-0b3c", false, true, 0},
        {"an id another account holds", KeptIdFirst, false, false,
         ErrorCodes::LinkedIdentifierAlreadyClaimed},
        {"an id another account holds, forced", KeptIdFirst, true, true, 0},
        {"an empty id", "", false, false, ErrorCodes::InvalidParams},
    };
    // Each row starts from a title of its own, so a forced link in one row cannot free or take an
    // id for the next.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LocalTitle title;
        // CreateAccount does not log in. It makes KeptIdFirst an id already held, while the
        // provider login that follows decides which account links.
        const std::string holder = title.CreateAccount(KeptIdFirst);
        const std::string fresh = ProviderAccount(title, "token-ana");
        ASSERT_FALSE(fresh.empty());
        EXPECT_EQ(Link(title, row.id, row.force), row.linked);
        if (!row.linked) {
            ASSERT_TRUE(lastError);
            EXPECT_EQ(lastError->Code, row.code);
            EXPECT_EQ(lastError->ErrorMessage.find(KeptIdFirst), std::string::npos)
                << "the message hides the id";
            // The holder must still own its id after both refusals, the claimed id and the empty
            // one.
            EXPECT_EQ(title.PlayFabIdFor(KeptIdFirst), holder) << "a refused link changes nothing";
            continue;
        }
        EXPECT_EQ(title.PlayFabIdFor(row.id), fresh);
        auto info = Info(title);
        ASSERT_TRUE(info && info->CustomIdInfo);
        EXPECT_EQ(info->CustomIdInfo->CustomId, row.id);
        // With create false the login below can only find an existing account, so its success
        // shows that the link was stored and not that a new account was made.
        title.ForgetAllCredentials();
        EXPECT_TRUE(LogIn(title, row.id, false)) << "the id now logs in to the account it was linked to";
        EXPECT_EQ(title.LoggedInPlayFabId(), fresh);
        for (const auto& call : title.Calls())
            EXPECT_EQ(call.Body.find(row.id), std::string::npos) << call.Operation;
    }
}

TEST_F(LocalTitleCustomIdTest, AnAccountWithAnIdOfItsOwnRefusesAnotherUnlessForced) {
    LocalTitle title;
    ASSERT_TRUE(LogIn(title, KeptIdFirst, true));
    // Refused for a different reason than in the rows above: KeptIdSecond is free, but the caller
    // already has an id.
    EXPECT_FALSE(Link(title, KeptIdSecond, false));
    ASSERT_TRUE(lastError);
    EXPECT_EQ(lastError->Code, ErrorCodes::AccountAlreadyLinked);
    EXPECT_TRUE(Link(title, KeptIdFirst, false)) << "its own id links again without a change";
    EXPECT_TRUE(Link(title, KeptIdSecond, true));
    // Forcing replaces the caller's id instead of adding a second one, so nothing answers to the
    // first any more.
    EXPECT_FALSE(title.HasAccountFor(KeptIdFirst));
}

TEST_F(LocalTitleCustomIdTest, AnOlderFilesAccountRecordsItsIdAtItsNextLogin) {
    const auto path = dir / "title.json";
    std::string playFabId;
    {
        // The inner scope ends this title before the file is edited, so no open title holds older
        // data that it could write over the edit.
        LocalTitle title(LocalTitle::Options{path, true, nullptr});
        playFabId = title.CreateAccount(KeptIdFirst);
    }
    // The older file held the digest alone.
    auto text = Files::ReadAllText(path);
    // Unreadable text becomes an empty string, which the parser rejects with an exception, so the
    // test fails here instead of continuing with no accounts.
    auto json = Json::parse(text.value_or(""));
    // CustomIdHash stays in place. It is what the login matches, so the account can still be found
    // without the plain id.
    for (auto& a : json["Accounts"])
        a.erase("CustomId");
    Files::WriteAllText(path, json.dump());
    {
        LocalTitle title(LocalTitle::Options{path, true, nullptr});
        ASSERT_TRUE(LogIn(title, KeptIdFirst, false));
        auto info = Info(title);
        ASSERT_TRUE(info && info->CustomIdInfo);
        EXPECT_EQ(info->CustomIdInfo->CustomId, KeptIdFirst);
    }
    auto after = Json::parse(Files::ReadAllText(path).value_or(""));
    ASSERT_EQ(after["Accounts"].size(), 1u);
    EXPECT_EQ(after["Accounts"][0].value("CustomId", ""), KeptIdFirst) << "kept in the title's file";

    // An id that does not match its digest is dropped as it is read, never answered.
    after["Accounts"][0]["CustomId"] = "someone-else";
    Files::WriteAllText(path, after.dump());
    // Loading clears "someone-else", since its digest differs from the stored CustomIdHash. The
    // login then matches KeptIdFirst by digest and the plain id is filled in again.
    LocalTitle title(LocalTitle::Options{path, true, nullptr});
    ASSERT_TRUE(LogIn(title, KeptIdFirst, false));
    auto info = Info(title);
    ASSERT_TRUE(info && info->CustomIdInfo);
    EXPECT_EQ(info->CustomIdInfo->CustomId, KeptIdFirst);
}

} // namespace
} // namespace Platform::Backend
