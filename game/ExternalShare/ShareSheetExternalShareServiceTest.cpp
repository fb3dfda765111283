/*
 * Runs the share service, bound by its real installer, against a recording share sheet, a manual
 * clock and recording telemetry. Each test shares something, then looks at the requests that
 * reached the sheet and at outcomes_, which a subscription fills with every OnShareFinished value.
 * The application supplies the cache folder, and its Tick delivers the sheet's automatic outcome.
 */
#include "game/ExternalShare/ShareSheetExternalShareService.h"
#include "game/Telemetry/RecordingBackend.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Console.h"
#include "platform/Core/TestTimeZone.h"
#include "platform/DI/Container.h"
#include "platform/Device/ShareSheet.h"
#include "platform/Engine/Application.h"
#include "platform/Files/Files.h"
#include "platform/Render/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace Orvane::Tessary::ExternalShare {
namespace {

using Platform::Render::Image;
using Platform::Render::Rgba8;

class ShareSheetServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Core::Console::SetQuiet(true);
        // The test's name is part of the folder, so tests running side by side do not see each
        // other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("tessary-sharesvc-" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        app_ = std::make_unique<Platform::Engine::Application>(Platform::Engine::ApplicationOptions{dir_, 1});
        // A fixed instant makes the file name repeatable, as the name is made from the clock's
        // time.
        clock_->Set(Platform::Core::DateTime(2024, 1, 15, 6, 0, 0, 0, Platform::Core::DateTimeKind::Utc));
        auto container = Platform::DI::Container::Create(nullptr);
        container->Bind<Platform::Device::IShareSheet>().FromInstance(sheet_);
        container->Bind<Platform::Core::IClock>().FromInstance(clock_);
        container->Bind<Telemetry::IBackend>().FromInstance(telemetry_);
        // Going through the installer also checks its binding, including that the cache folder
        // reaches the constructor.
        ExternalShareServiceInstaller(app_->TemporaryCachePath()).InstallBindings(*container);
        service_ = container->Resolve<IExternalShareService>();
        container_ = container;
        finished_ = service_->OnShareFinished().Add([this](bool shared) { outcomes_.push_back(shared); });
    }
    void TearDown() override {
        // The subscription goes before the service that owns the event, because its handler writes
        // to this fixture. The folder is deleted last, once the application that uses it is gone.
        finished_.Reset();
        service_.reset();
        container_.reset();
        app_.reset();
        Platform::Core::Console::SetQuiet(false);
        // With an error code remove_all does not throw, so a failed clean-up cannot fail a test.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::filesystem::path dir_;
    std::unique_ptr<Platform::Engine::Application> app_;
    std::shared_ptr<Platform::Device::RecordingShareSheet> sheet_ =
        std::make_shared<Platform::Device::RecordingShareSheet>();
    std::shared_ptr<Platform::Core::ManualClock> clock_ = std::make_shared<Platform::Core::ManualClock>();
    std::shared_ptr<Telemetry::RecordingBackend> telemetry_ = std::make_shared<Telemetry::RecordingBackend>();
    std::shared_ptr<Platform::DI::Container> container_;
    std::shared_ptr<IExternalShareService> service_;
    Platform::Subscription finished_;
    std::vector<bool> outcomes_;
};

// Empty texts are left out, so only the file goes: a PNG of the image in the cache folder, named
// after the local time's packed form.
TEST_F(ShareSheetServiceTest, AnImageWithoutTextsSharesOnlyTheFile) {
    // A zone other than UTC makes local time differ from the clock's setting: 06:00 UTC in January
    // is 07:00 in Berlin.
    Platform::Core::Testing::ScopedTimeZone tz(Platform::Core::Testing::Berlin);
    auto image = std::make_shared<Image>(3, 2, Rgba8{10, 20, 30, 255});
    // One transparent pixel among opaque ones makes the comparison below cover the alpha channel
    // as well.
    image->At(2, 1) = {0, 0, 0, 0};
    service_->ShareNative("", "", image);
    ASSERT_EQ(sheet_->Requests().size(), 1u);
    const auto& request = sheet_->Requests()[0];
    EXPECT_EQ(request.text, "");
    EXPECT_EQ(request.subject, "");
    ASSERT_EQ(request.files.size(), 1u);
    const auto& file = request.files[0];
    EXPECT_EQ(file.parent_path(), app_->TemporaryCachePath());
    const int64_t packed = clock_->Now().ToBinary();
    // The packed form of a local time is negative, so the file name has a minus sign after "TY_".
    EXPECT_LT(packed, 0);
    EXPECT_EQ(file.filename().string(), "TY_" + std::to_string(packed) + "_sharedImage.png");
    auto bytes = Platform::Files::ReadAllBytes(file);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(Platform::Render::DecodePng(*bytes), *image);
    EXPECT_TRUE(outcomes_.empty()) << "the outcome comes on a later frame";
    app_->Tick(0.02);
    EXPECT_EQ(outcomes_, std::vector<bool>{true});
}

TEST_F(ShareSheetServiceTest, TextsWithoutAnImageAttachNothingAndTheOutcomeIsPassedOn) {
    // Without an automatic outcome the requests stay open until Finish is called, which lets the
    // test choose each answer.
    sheet_->SetAutomaticOutcome(std::nullopt);
    service_->ShareNative("Look at my plant", "My plant", nullptr);
    service_->ShareNative("Again", "", nullptr);
    ASSERT_EQ(sheet_->Requests().size(), 2u);
    EXPECT_EQ(sheet_->Requests()[0].text, "Look at my plant");
    EXPECT_EQ(sheet_->Requests()[0].subject, "My plant");
    EXPECT_TRUE(sheet_->Requests()[0].files.empty());
    sheet_->Finish(true);
    sheet_->Finish(false);
    // No Tick is needed here: Finish runs the callback at once, and the service passes on both
    // values in order.
    EXPECT_EQ(outcomes_, (std::vector<bool>{true, false}));
    // is_empty throws for a missing folder, so this also relies on the cache folder existing
    // without any image having been shared.
    EXPECT_TRUE(std::filesystem::is_empty(app_->TemporaryCachePath()));
}

// A file that cannot be written is reported; nothing reaches the sheet, and the caller hears false.
TEST_F(ShareSheetServiceTest, AnUnwritableFileSharesNothing) {
    // The fault answers true for every path, so any write fails. It is global and is cleared
    // before the checks, so that it cannot reach later tests.
    Platform::Files::SetWriteFaultForTesting([](const std::filesystem::path&) { return true; });
    service_->ShareNative("text", "", std::make_shared<Image>(2, 2));
    Platform::Files::SetWriteFaultForTesting(nullptr);
    EXPECT_TRUE(sheet_->Requests().empty());
    // The false is already there without a Tick, as it is raised inside ShareNative and not by the
    // sheet.
    EXPECT_EQ(outcomes_, std::vector<bool>{false});
    EXPECT_EQ(telemetry_->exceptions.size(), 1u);
}

} // namespace
} // namespace Orvane::Tessary::ExternalShare
