/*
 * Checks how a LocalTitle keeps its treatment assignment in its file, and that read-only player
 * data stays apart from the writable kind. The fixture gives each test a fresh directory, and
 * titles are opened on one file path in it. Client requests are followed by a scheduler tick
 * before their outcome is read. The assignment helper logs in first, because its request names the
 * current entity.
 */
#include "platform/Backend/LocalTitle.h"

#include "platform/Async/Scheduler.h"
#include "platform/Core/Console.h"
#include "platform/Files/Files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace Platform::Backend {
namespace {

struct LocalTitleTreatmentTest : ::testing::Test {
    Async::Scheduler scheduler;
    // The process id and test name keep runs side by side out of each other's files.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("localtitle-treatment-" + std::to_string(::getpid()) + "-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Initialised from dir, so it has to be declared after it.
    std::filesystem::path path = dir / LocalTitle::DefaultFileName;

    LocalTitleTreatmentTest() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Core::Console::SetQuiet(true);
    }
    ~LocalTitleTreatmentTest() override {
        std::filesystem::remove_all(dir);
        Core::Console::SetQuiet(false);
    }
    LocalTitle::Options Options() const {
        LocalTitle::Options o;
        o.FilePath = path;
        return o;
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            scheduler.Tick(1.0 / 60, 1.0 / 60);
    }
    // Logs in (creating the account) and asks for the assignment.
    std::optional<GetTreatmentAssignmentResult> Assignment(LocalTitle& title) {
        title.LoginWithCustomID({"treatment-device", true, std::nullopt}, nullptr, nullptr);
        Frames();
        std::optional<GetTreatmentAssignmentResult> result;
        // With no error callback, a failed call leaves the result empty, which the tests catch
        // with ASSERT_TRUE. The lambda refers to a local, so the tick comes before the return.
        title.GetTreatmentAssignment(
            {title.CurrentEntity()}, [&](const GetTreatmentAssignmentResult& r) { result = r; }, nullptr);
        Frames();
        return result;
    }
};

TEST_F(LocalTitleTreatmentTest, TheAssignmentIsKeptInTheTitlesFile) {
    {
        // The inner scope destroys this title before the file is parsed and reopened, so the
        // second title must get its values from disk.
        LocalTitle title(Options());
        title.SetTreatment({"control"}, {{"E23_6_LinearProgression", "1"}, {"E23_2_NewQuestLog", "0"}});
    }
    auto file = Json::parse(*Files::ReadAllText(path));
    // Compares exact text, so member order counts: Variants before Variables, Name before Value.
    EXPECT_EQ(file["Treatment"].dump(),
              R"({"Variants":["control"],"Variables":[{"Name":"E23_6_LinearProgression","Value":"1"},)"
              R"({"Name":"E23_2_NewQuestLog","Value":"0"}]})");

    LocalTitle reopened(Options());
    auto result = Assignment(reopened);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Variants, std::vector<std::string>{"control"});
    ASSERT_EQ(result->Variables.size(), 2u);
    EXPECT_EQ(result->Variables[0].Name, "E23_6_LinearProgression");
    EXPECT_EQ(result->Variables[0].Value, "1");
    EXPECT_EQ(result->Variables[1].Name, "E23_2_NewQuestLog");
}

TEST_F(LocalTitleTreatmentTest, AFileWithoutTheMemberHasAnEmptyAssignment) {
    Files::WriteAllText(path, R"({"Version":1,"TitleData":{"gameConfig":"{}"}})");
    LocalTitle title(Options());
    auto result = Assignment(title);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->Variants.empty());
    EXPECT_TRUE(result->Variables.empty());
}

TEST_F(LocalTitleTreatmentTest, AMisshapenAssignmentMakesTheFileUnreadableAndSetAside) {
    // The variable has no Value, so reading it throws in TreatmentFromJson.
    const std::string text =
        R"({"Version":1,"Treatment":{"Variables":[{"Name":"E23_6_LinearProgression"}]}})";
    Files::WriteAllText(path, text);
    LocalTitle title(Options());
    auto aside = path;
    // Extends the file name itself, where /= would add a path component.
    aside += ".unreadable";
    EXPECT_EQ(Files::ReadAllText(aside), text);
    auto result = Assignment(title);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->Variables.empty());
}

TEST_F(LocalTitleTreatmentTest, ReadOnlyPlayerDataIsNeverWrittenThroughUpdateUserData) {
    LocalTitle title(Options());
    title.LoginWithCustomID({"treatment-device", true, std::nullopt}, nullptr, nullptr);
    Frames();
    auto id = *title.LoggedInPlayFabId();
    // The last argument picks the read-only copy; the update below writes "{}" under the same key
    // and must leave this one alone.
    title.SetUserData(id, "gameConfig", R"({"features":{"woodlands":true}})", true);
    UpdateUserDataRequest update;
    update.Data["gameConfig"] = "{}";
    title.UpdateUserData(update, nullptr, nullptr);
    Frames();
    EXPECT_EQ(title.UserDataValue(id, "gameConfig", true), R"({"features":{"woodlands":true}})");
    EXPECT_EQ(title.UserDataValue(id, "gameConfig", false), "{}") << "the writable copy is a separate key";
}

} // namespace
} // namespace Platform::Backend
