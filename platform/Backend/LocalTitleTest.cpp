/*
 * Exercises the local title the way a client does, through its asynchronous operations, and checks
 * the state behind them with its direct accessors. Each test has its own scheduler and temporary
 * directory. Callbacks run when the scheduler is ticked, so results are asserted after Frames, and
 * LogIn does a request and its frame in one step. Tests of persistence open a second title on the
 * same path, because only stored data can reach it. A derived fixture adds a switch that makes
 * writes to that path fail.
 */
#include "platform/Backend/LocalTitle.h"

#include "platform/Async/Scheduler.h"
#include "platform/Backend/Serializer.h"
#include "platform/Core/Console.h"
#include "platform/Files/Files.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <unistd.h>

namespace Platform::Backend {
namespace {

// Serves as the custom id throughout. It is distinctive enough that finding it in the file or in a
// logged body means the id itself was put there.
constexpr const char* Secret = "device-secret-91c2";

LocalTitle::Options FileOptions(const std::filesystem::path& path) {
    LocalTitle::Options options;
    options.FilePath = path;
    return options;
}

struct LocalTitleTest : ::testing::Test {
    Async::Scheduler scheduler;
    std::filesystem::path dir;

    LocalTitleTest() {
        // The fixture's address and the test's name both go into the directory name, so tests
        // running side by side in separate processes do not share a title file.
        dir = std::filesystem::temp_directory_path() /
              ("localtitle-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        Core::Console::SetQuiet(true);
    }
    ~LocalTitleTest() override {
        std::filesystem::remove_all(dir);
        Core::Console::SetQuiet(false);
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            scheduler.Tick(1.0 / 60, 1.0 / 60);
    }
    // Logs in with the custom id and returns the result (none on an error, kept in `lastError`).
    std::optional<LoginResult> LogIn(LocalTitle& title, const std::string& customId, bool create,
                                     std::optional<GetPlayerCombinedInfoRequestParams> info = std::nullopt) {
        // The callbacks refer to this frame's `result`, and a single frame is run for the reply.
        // So no reply delay may be set when this is called: the reply would come after the
        // function had returned. A success leaves lastError as it was.
        std::optional<LoginResult> result;
        title.LoginWithCustomID(
            {customId, create, info}, [&](const LoginResult& r) { result = r; },
            [&](const Error& e) { lastError = e; });
        Frames();
        return result;
    }
    std::optional<Error> lastError;
};

TEST_F(LocalTitleTest, RepliesArriveThroughTheFrameDriverAndNeverInsideTheCall) {
    LocalTitle title;
    bool answered = false;
    std::any custom;
    // The custom data travels as std::any and must be read back with its exact type. That is why a
    // std::string is passed and not a literal, which would be stored as a const char*.
    title.LoginWithCustomID(
        {Secret, true, std::nullopt}, [&](const LoginResult& r) { answered = true, custom = r.CustomData; },
        nullptr, std::string("mine"));
    EXPECT_FALSE(answered);
    EXPECT_FALSE(title.IsClientLoggedIn()) << "the login begins when its reply arrives";
    Frames();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(title.IsClientLoggedIn());
    EXPECT_EQ(std::any_cast<std::string>(custom), "mine");

    // A scripted delay runs on the unscaled clock: a paused game still gets its replies.
    title.SetReplyDelay(0.5);
    bool data = false;
    title.GetTitleData(
        {}, [&](const GetTitleDataResult&) { data = true; }, nullptr);
    // The scaled step is 0 in both ticks, as in a paused game. Unscaled time reaches 0.4, short of
    // the 0.5 delay, and then 0.6, which is past it.
    scheduler.Tick(0, 0.4);
    EXPECT_FALSE(data);
    scheduler.Tick(0, 0.2);
    EXPECT_TRUE(data);
}

TEST_F(LocalTitleTest, CustomIdLoginCreatesOnlyWhenAllowed) {
    LocalTitle title;
    EXPECT_FALSE(LogIn(title, Secret, false));
    ASSERT_TRUE(lastError);
    EXPECT_EQ(lastError->Code, ErrorCodes::AccountNotFound);
    EXPECT_EQ(lastError->Name, "AccountNotFound");
    EXPECT_EQ(lastError->GenerateErrorReport(), "/Client/LoginWithCustomID: User not found");
    // The refused login must not leave an account behind, or the next one would not report a newly
    // created player.
    EXPECT_EQ(title.AccountCount(), 0u);

    auto created = LogIn(title, Secret, true);
    ASSERT_TRUE(created);
    EXPECT_TRUE(created->NewlyCreated);
    ASSERT_TRUE(created->EntityToken && created->EntityToken->Entity);
    EXPECT_EQ(title.CurrentEntity(), created->EntityToken->Entity);

    // Written straight to the account and followed by a logout, so the value seen below has to
    // come from the stored account through the login's info payload.
    title.SetUserData(created->PlayFabId, "gameConfig", "x");
    title.ForgetAllCredentials();
    EXPECT_FALSE(title.IsClientLoggedIn());
    GetPlayerCombinedInfoRequestParams info;
    info.GetUserData = true;
    // Creation is allowed here too, yet the existing account must be found: the flag permits a new
    // account and does not force one.
    auto again = LogIn(title, Secret, true, info);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->NewlyCreated);
    EXPECT_EQ(again->PlayFabId, created->PlayFabId);
    EXPECT_EQ(again->InfoResultPayload->UserData.at("gameConfig").Value, "x");
}

// Both requests are refused for want of a login and store into the same `error`, so the code
// checked is that of the last reply. The refused function call is still counted, since a call is
// recorded before its outcome is decided.
TEST_F(LocalTitleTest, CallsNeedALogin) {
    LocalTitle title;
    std::optional<Error> error;
    title.GetUserData({}, nullptr, [&](const Error& e) { error = e; });
    title.ExecuteFunction({std::nullopt, "DeleteAccount", nullptr, true, {}}, nullptr,
                          [&](const Error& e) { error = e; });
    Frames();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Code, ErrorCodes::NotAuthenticated);
    EXPECT_EQ(title.CallCount("ExecuteFunction"), 1);
}

TEST_F(LocalTitleTest, UpdateUserDataRefusesMoreThanTenKeysAndChangesNothing) {
    LocalTitle title;
    ASSERT_TRUE(LogIn(title, Secret, true));
    const std::string id = *title.LoggedInPlayFabId();
    // keys(10) gives key0 to key9, exactly the number allowed in one request.
    auto keys = [](int count) {
        std::map<std::string, std::string> data;
        for (int i = 0; i < count; ++i)
            data["key" + std::to_string(i)] = "v";
        return data;
    };
    std::optional<Error> error;
    bool tenAccepted = false;
    title.UpdateUserData(
        {keys(10), {}, std::nullopt}, [&](const UpdateUserDataResult&) { tenAccepted = true; }, nullptr);
    // Eleven keys: key0 and key10 to key19. key0 already holds "v" from the first request, so a
    // refusal that came after some keys had been applied would show as "changed", or as a key10
    // that exists.
    title.UpdateUserData({{{"key0", "changed"},
                           {"key10", "x"},
                           {"key11", "x"},
                           {"key12", "x"},
                           {"key13", "x"},
                           {"key14", "x"},
                           {"key15", "x"},
                           {"key16", "x"},
                           {"key17", "x"},
                           {"key18", "x"},
                           {"key19", "x"}},
                          {},
                          std::nullopt},
                         nullptr, [&](const Error& e) { error = e; });
    Frames();
    EXPECT_TRUE(tenAccepted);
    ASSERT_TRUE(error) << "eleven keys are one too many";
    EXPECT_EQ(error->Code, ErrorCodes::InvalidParams);
    EXPECT_EQ(title.UserDataValue(id, "key0"), "v") << "a refused request changes no key";
    EXPECT_FALSE(title.UserDataValue(id, "key10"));
}

TEST_F(LocalTitleTest, TheFileKeepsEverythingButTheProviderTokensInTheClear) {
    auto path = dir / "title.json";
    std::string id;
    {
        LocalTitle title(FileOptions(path));
        ASSERT_TRUE(LogIn(title, Secret, true));
        id = *title.LoggedInPlayFabId();
        title.SetTitleData("FeaturedPotID", "20042");
        title.SetUserData(id, "gameConfig", "{}", true);
        title.SetCurrency(id, "DT", 120);
        title.LinkProvider({LoginProvider::Apple, "apple-token-secret", false}, nullptr, nullptr);
        // The link changes the account inside a call, so it reaches the file when its reply is
        // delivered in this frame.
        Frames();
    }
    auto text = *Files::ReadAllText(path);
    EXPECT_EQ(text.find("apple-token-secret"), std::string::npos);
    // The account keeps its custom id beside its digest, as the real service does; nowhere else.
    EXPECT_EQ(Json::parse(text)["Accounts"][0]["CustomId"], Secret);
    // The first and the last occurrence are at the same place, so there is just one. The line
    // above has shown that there is at least one, without which the comparison would also hold.
    EXPECT_EQ(text.find(Secret), text.rfind(Secret)) << "once, in its own account's record";

    LocalTitle reopened(FileOptions(path));
    EXPECT_EQ(reopened.PlayFabIdFor(Secret), id);
    EXPECT_EQ(reopened.UserDataValue(id, "gameConfig", true), "{}");
    EXPECT_EQ(reopened.Currency(id, "DT"), 120);
    EXPECT_FALSE(reopened.IsClientLoggedIn()) << "a login is never stored";
    std::optional<LoginResult> apple;
    // Creation is off, so this login succeeds only if the reopened title recognises the token. The
    // file does not hold the token itself, as checked above, so the match has to come from its
    // stored digest.
    reopened.LoginWithProvider(
        {LoginProvider::Apple, "apple-token-secret", false, std::nullopt},
        [&](const LoginResult& r) { apple = r; }, nullptr);
    Frames();
    ASSERT_TRUE(apple);
    EXPECT_EQ(apple->PlayFabId, id);
}

TEST_F(LocalTitleTest, AnUnreadableFileIsSetAsideNotOverwritten) {
    auto path = dir / "title.json";
    Files::WriteAllText(path, "{ not json");
    LocalTitle title(FileOptions(path));
    EXPECT_EQ(title.AccountCount(), 0u);
    auto aside = path;
    aside += ".unreadable";
    EXPECT_EQ(Files::ReadAllText(aside), "{ not json");
    // Made outside a call, so the change is written at once. The second title can therefore read
    // it while the first is still open.
    title.CreateAccount(Secret);
    LocalTitle reopened(FileOptions(path));
    EXPECT_TRUE(reopened.HasAccountFor(Secret));
}

// Each row puts something unreadable at the title's path and checks three things: the title starts
// empty, the original survives under the aside name, and a new account is stored at the usual
// path. The rows differ in how reading fails: in parsing, in opening the file, or in following a
// link.
TEST_F(LocalTitleTest, EveryKindOfUnreadableFileIsMovedAsideNeverWrittenOver) {
    struct Row {
        const char* name;
        // Puts the unreadable thing at `path`; false when this row cannot be shown here.
        std::function<bool(const std::filesystem::path& path)> make;
        // True when what was at `path` is kept, under the aside name `aside`.
        std::function<bool(const std::filesystem::path& aside)> kept;
    };
    // Well-formed and with one account in it. Had the title managed to read it, the account count
    // below would be 1 and not 0.
    const std::string valid =
        R"({"Version":1,"Accounts":[{"PlayFabId":"ABCDEF0123456789","CustomIdHash":"x"}]})";
    Row rows[] = {
        {"damaged JSON",
         [](auto& path) {
             Files::WriteAllText(path, "{ not json");
             return true;
         },
         [](auto& aside) { return Files::ReadAllText(aside) == "{ not json"; }},
        {"no permission",
         [&](auto& path) {
             Files::WriteAllText(path, valid);
             std::filesystem::permissions(path, std::filesystem::perms::none);
             return ::geteuid() != 0; // permissions do not stop the superuser
         },
         [&](auto& aside) {
             // The file is moved with its permissions, so reading has to be allowed again before
             // its content can be compared.
             std::filesystem::permissions(aside, std::filesystem::perms::owner_read);
             return Files::ReadAllText(aside) == valid;
         }},
        {"dangling link",
         [&](auto& path) {
             // The target does not exist. A plain existence check follows links and would report
             // nothing at this path, although the link is there and must be kept.
             std::filesystem::create_symlink(dir / "gone.json", path);
             return true;
         },
         [&](auto& aside) {
             // Compares the link and its target, since there is no content to read through it.
             return std::filesystem::is_symlink(aside) &&
                    std::filesystem::read_symlink(aside) == dir / "gone.json";
         }},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts each row from an empty directory. A set-aside file of the row before would
        // otherwise occupy the name, and this row's would get a numbered one.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        auto path = dir / "title.json";
        if (!row.make(path))
            continue;
        {
            LocalTitle title(FileOptions(path));
            EXPECT_EQ(title.AccountCount(), 0u);
            title.CreateAccount(Secret);
        }
        auto aside = path;
        aside += ".unreadable";
        EXPECT_TRUE(row.kept(aside));
        LocalTitle reopened(FileOptions(path));
        EXPECT_TRUE(reopened.HasAccountFor(Secret)) << "the title goes on in a fresh file";
    }
}

// With ".unreadable" already taken, the second damaged file gets ".unreadable.1", so neither
// replaces the other.
TEST_F(LocalTitleTest, AnEarlierSetAsideFileIsKeptToo) {
    auto path = dir / "title.json";
    auto aside = path;
    aside += ".unreadable";
    Files::WriteAllText(aside, "first damage");
    Files::WriteAllText(path, "second damage");
    LocalTitle title(FileOptions(path));
    EXPECT_EQ(Files::ReadAllText(aside), "first damage");
    auto second = path;
    second += ".unreadable.1";
    EXPECT_EQ(Files::ReadAllText(second), "second damage");
}

// Adds a switch for failing writes of the title's file. `path` can be built from `dir` because the
// base constructor has run by the time this member is initialised.
struct LocalTitleFileFaults : LocalTitleTest {
    std::filesystem::path path = dir / "title.json";
    bool failWrites = false;
    LocalTitleFileFaults() {
        // The fault is limited to this one path, so writes of other files go through even while
        // the switch is on.
        Files::SetWriteFaultForTesting(
            [this](const std::filesystem::path& p) { return failWrites && p == path; });
    }
    // The hook is global and captures this fixture, so it has to be removed before the fixture is
    // gone.
    ~LocalTitleFileFaults() override { Files::SetWriteFaultForTesting(nullptr); }
    // A missing file reads as empty text, so searches in it simply find nothing.
    std::string FileText() const { return Files::ReadAllText(path).value_or(""); }
};

// Four calls are made while writes fail: two that change nothing and two that do. Only the
// changing ones may fail, and they fail in their replies, not by throwing into the caller. Their
// changes stay in memory and reach the file with the next successful write.
TEST_F(LocalTitleFileFaults, AFailingWriteFailsOnlyTheCallThatChangedSomething) {
    LocalTitle title(FileOptions(path));
    ASSERT_TRUE(LogIn(title, Secret, true));
    const std::string id = *title.LoggedInPlayFabId();
    title.RegisterFunction("Echo", [](LocalTitle&, const LocalTitle::FunctionCall& call) {
        return LocalTitle::FunctionReply::Ok(call.Parameter);
    });
    // Changes the title from inside a running call. SetUserData therefore leaves the write to that
    // call's delivery, and the failure ends up in the function's reply.
    title.RegisterFunction("Remember", [](LocalTitle& t, const LocalTitle::FunctionCall& call) {
        t.SetUserData(call.PlayFabId, "remembered", "yes");
        return LocalTitle::FunctionReply::Ok({{"ok", true}});
    });
    // Switched on only after the login, whose own change has thus been stored; the file on disk is
    // a good one without the later keys.
    failWrites = true;

    std::optional<ExecuteFunctionResult> echo;
    std::optional<GetUserDataResult> read;
    std::optional<Error> updateError, rememberError;
    std::optional<ExecuteFunctionResult> remembered;
    auto entity = title.CurrentEntity();
    EXPECT_NO_THROW(title.ExecuteFunction(
        {entity, "Echo", {{"a", 1}}, true, {}}, [&](const ExecuteFunctionResult& r) { echo = r; }, nullptr));
    EXPECT_NO_THROW(title.GetUserData(
        {}, [&](const GetUserDataResult& r) { read = r; }, nullptr));
    EXPECT_NO_THROW(title.UpdateUserData({{{"k", "v"}}, {}, std::nullopt}, nullptr,
                                         [&](const Error& e) { updateError = e; }));
    EXPECT_NO_THROW(title.ExecuteFunction(
        {entity, "Remember", nullptr, true, {}}, [&](const ExecuteFunctionResult& r) { remembered = r; },
        [&](const Error& e) { rememberError = e; }));
    Frames();
    ASSERT_TRUE(echo) << "a call that changes nothing never writes";
    EXPECT_EQ(echo->FunctionResult["a"], 1);
    EXPECT_TRUE(read) << "reads never write";
    ASSERT_TRUE(updateError);
    EXPECT_EQ(updateError->Code, ErrorCodes::InternalServerError);
    // The function itself returned Ok, but the reply turns into an error because its change could
    // not be stored. The caller gets one outcome, never both.
    EXPECT_FALSE(remembered);
    ASSERT_TRUE(rememberError);
    EXPECT_EQ(rememberError->Code, ErrorCodes::InternalServerError);
    // Both changes are kept in memory.
    EXPECT_EQ(title.UserDataValue(id, "k"), "v");
    EXPECT_EQ(title.UserDataValue(id, "remembered"), "yes");
    EXPECT_EQ(FileText().find("remembered"), std::string::npos);

    // Once the disk works again, the next change writes them all, when its reply is delivered.
    failWrites = false;
    // Unwritten changes are still waiting here, but what counts is whether this call changed
    // something. A read leaves the revision as it was, so it does not trigger the write.
    title.GetTitleData({}, nullptr, nullptr);
    Frames();
    EXPECT_EQ(FileText().find("remembered"), std::string::npos) << "a read still writes nothing";
    bool updated = false;
    title.UpdateUserData(
        {{{"k2", "v2"}}, {}, std::nullopt}, [&](const UpdateUserDataResult&) { updated = true; }, nullptr);
    EXPECT_EQ(FileText().find("k2"), std::string::npos) << "never written inside the caller";
    Frames();
    EXPECT_TRUE(updated);
    // The file is written as a whole: the write for "k2" also brings the two changes that had
    // failed before.
    LocalTitle reopened(FileOptions(dir / "title.json"));
    EXPECT_EQ(reopened.UserDataValue(id, "k"), "v");
    EXPECT_EQ(reopened.UserDataValue(id, "remembered"), "yes");
    EXPECT_EQ(reopened.UserDataValue(id, "k2"), "v2");
}

TEST_F(LocalTitleFileFaults, AChangeWhoseWriteFailedIsWrittenWhenTheTitleCloses) {
    std::string id;
    {
        LocalTitle title(FileOptions(path));
        ASSERT_TRUE(LogIn(title, Secret, true));
        id = *title.LoggedInPlayFabId();
        failWrites = true;
        title.UpdateUserData({{{"k", "v"}}, {}, std::nullopt}, nullptr, nullptr);
        Frames();
        // Writes have to work again before the block ends, because closing the title is what
        // stores the change that is still waiting.
        failWrites = false;
    }
    LocalTitle reopened(FileOptions(path));
    EXPECT_EQ(reopened.UserDataValue(id, "k"), "v");
}

TEST_F(LocalTitleTest, TheCallLogIsBoundedAndNeverKeepsACustomId) {
    LocalTitle title;
    ASSERT_TRUE(LogIn(title, Secret, true));
    // No frame runs in between. Counting and logging happen in the call itself, so the numbers can
    // be checked while all 700 replies are still waiting.
    for (int i = 0; i < 700; ++i)
        title.GetTitleData({}, nullptr, nullptr);
    EXPECT_EQ(title.CallCount("GetTitleData"), 700) << "counts stay exact";
    EXPECT_LE(title.Calls().size(), 500u);
    // The body carries the caller's own custom id, which the log must mask while the function
    // receives it unchanged. "AppsFlyerId" is there to show that a text which is no custom id is
    // left alone.
    title.ExecuteFunction(
        {title.CurrentEntity(), "DeleteAccount", {{"UserId", Secret}, {"AppsFlyerId", "af-1"}}, true, {}},
        nullptr, nullptr);
    Frames();
    ASSERT_FALSE(title.Calls().empty());
    // Delivering replies adds no records, so the last record is still that of the function call.
    const auto& last = title.Calls().back();
    EXPECT_EQ(last.FunctionName, "DeleteAccount");
    EXPECT_EQ(last.Body.find(Secret), std::string::npos) << last.Body;
    EXPECT_NE(last.Body.find("\"UserId\":\"<custom id>\""), std::string::npos) << last.Body;
    EXPECT_NE(last.Body.find("af-1"), std::string::npos) << "other members stay as they were sent";
    EXPECT_FALSE(title.HasAccountFor(Secret)) << "the function itself got the real id";
}

// Runs the same story for three providers: one account owns the identity, a second tries to link
// it and is refused, then links it by force. The refusal's code depends on the provider, with
// Apple having a different one from the other two.
TEST_F(LocalTitleTest, LinkingAnIdentityOwnedByAnotherAccount) {
    struct Case {
        LoginProvider provider;
        int code;
    } cases[] = {{LoginProvider::Apple, ErrorCodes::LinkedIdentifierAlreadyClaimed},
                 {LoginProvider::Facebook, ErrorCodes::LinkedAccountAlreadyClaimed},
                 {LoginProvider::GooglePlay, ErrorCodes::LinkedAccountAlreadyClaimed}};
    for (auto& c : cases) {
        // A fresh title without a file for each provider, so the token has no owner left over from
        // the case before.
        LocalTitle title;
        std::optional<LoginResult> owner;
        title.LoginWithProvider(
            {c.provider, "token", true, std::nullopt}, [&](const LoginResult& r) { owner = r; }, nullptr);
        Frames();
        ASSERT_TRUE(owner);
        title.ForgetAllCredentials();
        auto me = LogIn(title, Secret, true);
        std::optional<Error> error;
        title.LinkProvider({c.provider, "token", false}, nullptr, [&](const Error& e) { error = e; });
        Frames();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Code, c.code);
        bool linked = false;
        title.LinkProvider(
            {c.provider, "token", true}, [&](const EmptyResult&) { linked = true; }, nullptr);
        Frames();
        EXPECT_TRUE(linked) << "a forced link moves the identity";
        std::optional<LoginResult> now;
        // Creation is off, so the player returned is the one the token now belongs to.
        title.LoginWithProvider(
            {c.provider, "token", false, std::nullopt}, [&](const LoginResult& r) { now = r; }, nullptr);
        Frames();
        ASSERT_TRUE(now);
        EXPECT_EQ(now->PlayFabId, me->PlayFabId);
    }
}

TEST_F(LocalTitleTest, StorePurchaseInventoryAndCurrency) {
    LocalTitle title;
    auto me = LogIn(title, Secret, true)->PlayFabId;
    // The catalogue asks 50 and the store below 40, so the test can tell which price is applied.
    // The closing 2 is the number of uses, which are consumed together further down.
    title.AddCatalogItem({"pot.featured.gift", "pot", "", "Featured pot", {{"DT", 50}}, std::nullopt, 2});
    title.SetStore("store.main", {{"pot.featured.gift", {{"DT", 40}}}});
    title.SetCurrency(me, "DT", 60);

    // Gives back the result and the error side by side; the one that did not arrive stays empty.
    auto buy = [&](int price) {
        std::optional<Error> error;
        std::optional<PurchaseItemResult> bought;
        title.PurchaseItem(
            {std::nullopt, "pot.featured.gift", price, std::string("store.main"), "DT"},
            [&](const PurchaseItemResult& r) { bought = r; }, [&](const Error& e) { error = e; });
        Frames();
        return std::make_pair(bought, error);
    };
    // The buyer has 60 and could pay 50, so the refusal is about the price named, not the balance.
    EXPECT_TRUE(buy(50).second) << "the store's price holds, not the catalogue's";
    auto [first, noError] = buy(40);
    ASSERT_TRUE(first) << (noError ? noError->ErrorMessage : "");
    // 60 - 40 = 20. The second purchase needs 40 again and is refused, and the balance must then
    // still be 20.
    EXPECT_EQ(title.Currency(me, "DT"), 20);
    auto [second, poor] = buy(40);
    ASSERT_TRUE(poor);
    EXPECT_EQ(poor->Code, ErrorCodes::InsufficientFunds);
    EXPECT_EQ(title.Currency(me, "DT"), 20);

    auto instance = first->Items.at(0).ItemInstanceId;
    std::optional<ConsumeItemResult> consumed;
    title.ConsumeItem(
        {instance, 2}, [&](const ConsumeItemResult& r) { consumed = r; }, nullptr);
    Frames();
    ASSERT_TRUE(consumed);
    EXPECT_EQ(consumed->RemainingUses, 0);
    // An item whose uses have run out leaves the inventory and does not stay there with 0 uses.
    EXPECT_TRUE(title.Inventory(me).empty());

    std::optional<ModifyUserVirtualCurrencyResult> added;
    title.AddUserVirtualCurrency(
        {"DT", 5}, [&](const ModifyUserVirtualCurrencyResult& r) { added = r; }, nullptr);
    Frames();
    ASSERT_TRUE(added);
    EXPECT_EQ(added->Balance, 25);
}

TEST_F(LocalTitleTest, ScriptedFailuresAndContainedCallbackFailures) {
    LocalTitle title;
    ASSERT_TRUE(LogIn(title, Secret, true));
    // FailNext is used up by one call, while FailAlways holds for every call of its operation. Two
    // requests to each therefore give one failure and one success, then two failures.
    title.FailNext("GetTitleData", MakeError(ErrorCodes::ConnectionError, "offline", 0));
    title.FailAlways("GetUserData", MakeError(ErrorCodes::ServiceUnavailable, "busy", 503));
    std::vector<int> codes;
    auto onError = [&](const Error& e) { codes.push_back(e.Code); };
    title.GetTitleData(
        {}, [&](const GetTitleDataResult&) { codes.push_back(0); }, onError);
    title.GetTitleData(
        {}, [&](const GetTitleDataResult&) { codes.push_back(0); }, onError);
    title.GetUserData({}, nullptr, onError);
    title.GetUserData({}, nullptr, onError);
    Frames();
    // Replies come in the order of the requests: 2 is the scripted connection error, 0 the success
    // noted by the result callback, and 1123 the standing failure twice.
    EXPECT_EQ(codes, (std::vector<int>{2, 0, 1123, 1123}));

    int reported = 0;
    // The handler counts into a local variable, so it is taken out again before the test ends.
    Async::SetUnhandledExceptionHandler([&](std::exception_ptr) { ++reported; });
    title.GetTitleData(
        {}, [](const GetTitleDataResult&) { throw std::runtime_error("handler bug"); }, nullptr);
    // The callback's exception must not leave the frame; it goes to the handler above, once.
    EXPECT_NO_THROW(Frames());
    Async::SetUnhandledExceptionHandler(nullptr);
    EXPECT_EQ(reported, 1);
}

TEST_F(LocalTitleTest, ADevicePurchaseDeliversItsBundleOnceToTheLoggedInBuyer) {
    const auto path = dir / "title.json";
    CatalogItem one{"pot.one", "Pot", "", "One pot", {{"RM", 199}}, std::nullopt, 1, {}};
    // The bundle lists the same item three times, which must give three separate instances and not
    // one with three uses.
    CatalogItem three{"pot.bundle.three", "PotBundle",  "", "Three pots",
                      {{"RM", 499}},      std::nullopt, 1,  {"pot.one", "pot.one", "pot.one"}};
    CatalogItem featured{"pot.featured.gift", "Pot", "", "Featured", {{"RM", 299}}, std::nullopt, 1, {}};
    {
        LocalTitle title(FileOptions(path));
        for (const auto& item : {one, three, featured})
            title.AddCatalogItem(item);
        // Without a login there is no buyer, and the transaction is not marked as delivered. That
        // is why the same "t1" goes through after the login.
        EXPECT_EQ(title.DeliverPurchase("pot.bundle.three", "t1"), LocalTitle::Delivery::WaitingForLogin);
        auto me = LogIn(title, Secret, true)->PlayFabId;
        EXPECT_EQ(title.DeliverPurchase("pot.bundle.three", "t1"), LocalTitle::Delivery::Delivered);
        EXPECT_EQ(title.DeliverPurchase("pot.featured.gift", "t2"), LocalTitle::Delivery::Delivered);
        EXPECT_EQ(title.DeliverPurchase("pot.other", "t3"), LocalTitle::Delivery::UnknownProduct);
        auto inventory = title.Inventory(me);
        // Three pots from the bundle and one featured item make 4. The bundle itself does not
        // appear in the inventory.
        ASSERT_EQ(inventory.size(), 4u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(inventory[i].ItemId, "pot.one") << i;
            EXPECT_EQ(inventory[i].RemainingUses, 1) << "consumable, one use";
        }
        EXPECT_EQ(inventory[3].ItemId, "pot.featured.gift");
        EXPECT_NE(inventory[0].ItemInstanceId, inventory[1].ItemInstanceId);
    }
    // The delivered transactions are kept in the file: a transaction offered again delivers nothing.
    LocalTitle again(FileOptions(path));
    // Creation is off, so this has to be the buyer's stored account. The catalogue is not added
    // again either; what is looked up below was read from the file.
    auto me = LogIn(again, Secret, false)->PlayFabId;
    EXPECT_EQ(again.DeliverPurchase("pot.bundle.three", "t1"), LocalTitle::Delivery::AlreadyDelivered);
    EXPECT_EQ(again.Inventory(me).size(), 4u);
    std::optional<GetCatalogItemsResult> catalogue;
    again.GetCatalogItems(
        {}, [&](const GetCatalogItemsResult& r) { catalogue = r; }, nullptr);
    Frames();
    ASSERT_TRUE(catalogue);
    auto bundle = std::find_if(catalogue->Catalog.begin(), catalogue->Catalog.end(),
                               [](const CatalogItem& c) { return c.ItemId == "pot.bundle.three"; });
    ASSERT_NE(bundle, catalogue->Catalog.end());
    EXPECT_EQ(bundle->Bundle, three.Bundle);
}

TEST_F(LocalTitleTest, FunctionsAndScriptsByName) {
    LocalTitle title;
    auto login = LogIn(title, Secret, true);
    title.RegisterScript("addPlayTag", [](LocalTitle&, const LocalTitle::FunctionCall& call) {
        return LocalTitle::FunctionReply::Ok({{"tag", call.Parameter["tag"]}});
    });
    std::optional<ExecuteCloudScriptResult> script;
    title.ExecuteCloudScript(
        {"addPlayTag", {{"tag", "t1"}}, false}, [&](const ExecuteCloudScriptResult& r) { script = r; },
        nullptr);
    std::optional<ExecuteCloudScriptResult> missing;
    // A script that does not exist is no failure of the call: the result callback runs and carries
    // the error inside the result. The refused function below, in contrast, reaches its error
    // callback.
    title.ExecuteCloudScript(
        {"nope", nullptr, false}, [&](const ExecuteCloudScriptResult& r) { missing = r; }, nullptr);
    // A function called for another entity than the logged-in one is refused.
    std::optional<Error> wrongEntity;
    title.ExecuteFunction({EntityKey{"someone", "title_player_account"}, "DeleteAccount", nullptr, true, {}},
                          nullptr, [&](const Error& e) { wrongEntity = e; });
    Frames();
    ASSERT_TRUE(script && !script->Error);
    EXPECT_EQ(script->FunctionResult["tag"], "t1");
    ASSERT_TRUE(missing && missing->Error);
    EXPECT_EQ(missing->Error->Error, "CloudScriptNotFound");
    ASSERT_TRUE(wrongEntity);
    EXPECT_EQ(wrongEntity->Code, ErrorCodes::InvalidParams);
    // The refusal comes before the function runs, so the logged-in player's account must still
    // exist.
    EXPECT_TRUE(title.HasAccountFor(Secret));
}

} // namespace
} // namespace Platform::Backend
