/*
 * Tests how several clients of one in-process title share its state, and how the title keeps and
 * guards its internal data. Each test builds its title as a local, makes calls whose callbacks
 * write into local variables, then ticks the scheduler so the replies arrive before anything is
 * checked. Tests that need persistence put the file in a per-test temporary folder and open a
 * second title on the same path to see what was written.
 */
#include "platform/Backend/LocalTitle.h"

#include "platform/Async/Scheduler.h"
#include "platform/Core/Console.h"
#include "platform/Files/Files.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace Platform::Backend {
namespace {

struct LocalTitleClientsTest : ::testing::Test {
    // Replies wait here until a tick, so a result is still unset right after the call that asked
    // for it.
    Async::Scheduler scheduler;
    std::filesystem::path dir;

    LocalTitleClientsTest() {
        // The test's name is part of the folder, so tests running side by side don't touch each
        // other's files.
        dir = std::filesystem::temp_directory_path() /
              ("localtitle-clients-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted run may have left, since an old title file would be loaded as
        // data.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Core::Console::SetQuiet(true);
    }
    ~LocalTitleClientsTest() override {
        std::filesystem::remove_all(dir);
        Core::Console::SetQuiet(false);
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            scheduler.Tick(1.0 / 60, 1.0 / 60);
    }
    // Returns an empty string when the login fails, as no error callback is given. The single
    // frame is enough only while no reply delay is set, and the callback must run before return
    // because it refers to the local id.
    std::string LogInAs(LocalTitle& client, const std::string& customId) {
        std::string id;
        client.LoginWithCustomID(
            {customId, true, std::nullopt}, [&](const LoginResult& r) { id = r.PlayFabId; }, nullptr);
        Frames();
        return id;
    }
    LocalTitle::Options FileAt(const std::filesystem::path& path) {
        LocalTitle::Options options;
        options.FilePath = path;
        return options;
    }
};

TEST_F(LocalTitleClientsTest, AnOpenedClientSharesTheTitleButLogsInOnItsOwn) {
    LocalTitle title;
    auto second = title.OpenClient();
    auto first = LogInAs(title, "device-one-secret");
    EXPECT_FALSE(second->IsClientLoggedIn()) << "the title's login is its own";
    auto other = LogInAs(*second, "device-two-secret");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(other.empty());
    EXPECT_NE(first, other);
    EXPECT_EQ(title.LoggedInPlayFabId(), first);
    EXPECT_EQ(second->LoggedInPlayFabId(), other);
    EXPECT_EQ(title.AccountIds(), (std::vector<std::string>{first, other}));

    // Functions, call log and data are shared; each call acts for the client that made it.
    title.RegisterFunction("WhoAmI", [](LocalTitle&, const LocalTitle::FunctionCall& call) {
        return LocalTitle::FunctionReply::Ok({{"id", call.PlayFabId}});
    });
    std::string answeredFirst, answeredSecond;
    title.ExecuteFunction(
        {title.CurrentEntity(), "WhoAmI", nullptr, false, {}},
        [&](const ExecuteFunctionResult& r) { answeredFirst = r.FunctionResult["id"]; }, nullptr);
    second->ExecuteFunction(
        {second->CurrentEntity(), "WhoAmI", nullptr, false, {}},
        [&](const ExecuteFunctionResult& r) { answeredSecond = r.FunctionResult["id"]; }, nullptr);
    Frames();
    EXPECT_EQ(answeredFirst, first);
    EXPECT_EQ(answeredSecond, other);
    // Each client made one function call and one login, so a count of 2 read through either client
    // shows that the log is common to both.
    EXPECT_EQ(title.CallCount("ExecuteFunction"), 2);
    EXPECT_EQ(second->CallCount("LoginWithCustomID"), 2);

    second->ForgetAllCredentials();
    EXPECT_TRUE(title.IsClientLoggedIn());
    EXPECT_FALSE(second->IsClientLoggedIn());
}

TEST_F(LocalTitleClientsTest, InternalDataStaysOutOfRepliesAndTheCallLogAndSurvivesTheFile) {
    auto path = dir / "title.json";
    std::string player;
    {
        // The inner scope ends this title before the file is opened again, so the later checks can
        // only be met from disk.
        LocalTitle title(FileAt(path));
        player = LogInAs(title, "device-one-secret");
        title.RegisterFunction("Remember", [](LocalTitle& t, const LocalTitle::FunctionCall& call) {
            t.SetInternalData(call.PlayFabId, "Notes", {{"kept", call.Parameter["text"]}});
            t.SetTitleInternalData("Index", {{"count", 1}});
            return LocalTitle::FunctionReply::Ok({{"ok", true}});
        });
        std::optional<ExecuteFunctionResult> reply;
        title.ExecuteFunction(
            {title.CurrentEntity(), "Remember", {{"text", "private words"}}, false, {}},
            [&](const ExecuteFunctionResult& r) { reply = r; }, nullptr);
        Frames();
        ASSERT_TRUE(reply);
        EXPECT_EQ(title.InternalData(player, "Notes")["kept"], "private words");
        std::optional<GetUserDataResult> data;
        title.GetUserReadOnlyData(
            {}, [&](const GetUserDataResult& r) { data = r; }, nullptr);
        // Merges into the result of the read-only call, so that call's reply has to be delivered
        // first.
        title.GetUserData(
            {}, [&](const GetUserDataResult& r) { data->Data.insert(r.Data.begin(), r.Data.end()); },
            nullptr);
        Frames();
        ASSERT_TRUE(data);
        EXPECT_TRUE(data->Data.empty());
        // Looks for the key "kept", which only the handler writes. The words themselves are part
        // of the request's parameter, so they can't serve as the marker.
        for (auto& call : title.Calls())
            EXPECT_EQ(call.Body.find("kept"), std::string::npos) << call.Operation;
    }
    LocalTitle reopened(FileAt(path));
    EXPECT_EQ(reopened.InternalData(player, "Notes"), (Json{{"kept", "private words"}}));
    EXPECT_EQ(reopened.TitleInternalData("Index"), (Json{{"count", 1}}));
    EXPECT_TRUE(reopened.InternalData(player, "Absent").is_null());
    reopened.SetTitleInternalData("Index", nullptr);
    // No frame runs in between: the direct setter has to write the file itself, and a new title
    // must then find the key gone.
    EXPECT_TRUE(LocalTitle(FileAt(path)).TitleInternalData("Index").is_null());
}

TEST_F(LocalTitleClientsTest, InternalDataOfTheWrongShapeMakesTheFileUnreadable) {
    struct Row {
        const char* name;
        const char* text;
    };
    const Row rows[] = {
        {"account internal data not an object",
         R"({"Version":1,"Accounts":[{"PlayFabId":"ABCDEF0123456789","InternalData":[1,2]}]})"},
        {"title internal data not an object", R"({"Version":1,"TitleInternalData":"text"})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto path = dir / "title.json";
        // Both rows use the same path, so the folder is emptied to make sure the moved file read
        // below comes from this row.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Files::WriteAllText(path, row.text);
        LocalTitle title(FileAt(path));
        // In the first row the file does name an account; none of it may be kept when another part
        // is malformed.
        EXPECT_EQ(title.AccountCount(), 0u);
        auto aside = path;
        // Appends to the whole name, giving title.json.unreadable.
        aside += ".unreadable";
        EXPECT_EQ(Files::ReadAllText(aside), row.text) << "moved aside, never written over";
    }
}

TEST_F(LocalTitleClientsTest, DeletingAnAccountTellsTheFunctionsFirstAndTheClockIsTheTitles) {
    auto clock =
        std::make_shared<Core::ManualClock>(DateTime(2025, 3, 4, 5, 6, 7, 0, Core::DateTimeKind::Utc));
    LocalTitle::Options options;
    options.Clock = clock;
    LocalTitle title(options);
    auto gone = title.CreateAccount("device-one-secret");
    title.SetInternalData(gone, "Social", {{"code", "ABCDEFGH"}});
    std::vector<std::string> told;
    bool stillThere = false;
    auto subscription = title.OnAccountDeleted().Add([&](LocalTitle& t, const std::string& id) {
        told.push_back(id);
        // Reads the data from inside the event: if the account were removed first, this would be
        // null and the flag would stay false.
        stillThere = !t.InternalData(id, "Social").is_null();
    });
    EXPECT_TRUE(title.DeleteAccount(gone));
    // The second deletion finds no account, so it must also raise no event, which leaves one entry
    // in the list.
    EXPECT_FALSE(title.DeleteAccount(gone));
    EXPECT_EQ(told, std::vector<std::string>{gone});
    EXPECT_TRUE(stillThere);
    EXPECT_EQ(title.UtcNow(), clock->UtcNow());
    EXPECT_EQ(title.OpenClient()->UtcNow(), clock->UtcNow());
}

} // namespace
} // namespace Platform::Backend
