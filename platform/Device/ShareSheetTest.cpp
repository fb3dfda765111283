/*
 * Checks both ways the recording share sheet gives an outcome: posted to the next frame, or held
 * until the test finishes it. The fixture's application supplies the scheduler that Share posts
 * to, so ticking it is what delivers an automatic outcome. Held outcomes ignore ticks and come
 * only from Finish.
 */
#include "platform/Device/ShareSheet.h"
#include "platform/Core/Console.h"
#include "platform/Engine/Application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace Platform::Device {
namespace {

class ShareSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the folder, so the tests of this fixture do not share
        // data.
        dir_ =
            std::filesystem::temp_directory_path() /
            ("tessary-share-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        app_ = std::make_unique<Engine::Application>(Engine::ApplicationOptions{dir_, 1});
        Core::Console::SetQuiet(true);
    }
    void TearDown() override {
        Core::Console::SetQuiet(false);
        app_.reset();
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_;
    std::unique_ptr<Engine::Application> app_;
};

// The outcome never arrives inside Share: it comes with the next frame, as the phone's does.
TEST_F(ShareSheetTest, TheOutcomeArrivesOnTheNextFrame) {
    RecordingShareSheet sheet;
    std::optional<bool> outcome;
    Core::Console::StartRecording();
    sheet.Share({"hello", "subject", {dir_ / "a.png"}}, [&](bool shared) { outcome = shared; });
    auto lines = Core::Console::StopRecording();
    // Still empty after Share returns, which shows the callback was posted and not called
    // directly.
    EXPECT_FALSE(outcome.has_value());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("\"hello\""), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find("a.png"), std::string::npos) << lines[0].text;
    app_->Tick(0.02);
    EXPECT_EQ(outcome, true);
    ASSERT_EQ(sheet.Requests().size(), 1u);
    EXPECT_EQ(sheet.Requests()[0].subject, "subject");

    // outcome still holds true from the first share, so reading false below proves the second
    // callback ran.
    sheet.SetAutomaticOutcome(false);
    sheet.Share({}, [&](bool shared) { outcome = shared; });
    app_->Tick(0.02);
    EXPECT_EQ(outcome, false);
}

TEST_F(ShareSheetTest, HeldOutcomesFinishOldestFirst) {
    RecordingShareSheet sheet;
    sheet.SetAutomaticOutcome(std::nullopt);
    std::vector<std::pair<int, bool>> finished;
    sheet.Share({"first", "", {}}, [&](bool shared) { finished.emplace_back(1, shared); });
    sheet.Share({"second", "", {}}, [&](bool shared) { finished.emplace_back(2, shared); });
    // A frame passes with nothing finished: ticking must not release held outcomes.
    app_->Tick(0.02);
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(sheet.HeldCount(), 2u);
    EXPECT_TRUE(sheet.Finish(false));
    EXPECT_TRUE(sheet.Finish(true));
    // Two requests were held and two finished, so the third call finds none and returns false.
    EXPECT_FALSE(sheet.Finish(true));
    EXPECT_EQ(finished, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}));
}

} // namespace
} // namespace Platform::Device
