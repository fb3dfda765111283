/*
 * Checks that the time source follows the application's clock and that the installer binds it as
 * one shared object. The fixture builds an application on a temporary directory, and the tests
 * move time on by calling Tick with chosen steps.
 */
#include "game/Util/DefaultTimeSource.h"
#include "game/Util/DefaultUtilityInstaller.h"

#include "platform/Engine/Application.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Orvane::Tessary::Util {
namespace {

class DefaultTimeSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / "tessary-time-source-test";
        // Clears what an interrupted earlier run may have left, before the application is given
        // the directory.
        std::filesystem::remove_all(dir_);
        app_ = std::make_unique<Platform::Engine::Application>(Platform::Engine::ApplicationOptions{dir_, 1});
    }
    void TearDown() override {
        // The application goes first, so that it no longer uses the directory when that is
        // removed.
        app_.reset();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
    std::unique_ptr<Platform::Engine::Application> app_;
};

TEST_F(DefaultTimeSourceTest, FollowsTheFrameClock) {
    DefaultTimeSource source;
    app_->Tick(0.25);
    app_->Tick(0.5);
    // DeltaTime is the last step alone, while Time is the sum 0.25 + 0.5.
    EXPECT_FLOAT_EQ(source.DeltaTime(), 0.5f);
    EXPECT_DOUBLE_EQ(source.Time(), 0.75);
    EXPECT_DOUBLE_EQ(source.TimeSinceLevelLoad(), app_->Time().timeSinceLevelLoad);

    // Scaled time stops at scale 0.
    app_->SetTimeScale(0);
    app_->Tick(1);
    EXPECT_FLOAT_EQ(source.DeltaTime(), 0);
    EXPECT_DOUBLE_EQ(source.Time(), 0.75);
}

TEST_F(DefaultTimeSourceTest, SceneTimeStartsAgainWithEachLoad) {
    DefaultTimeSource source;
    app_->Scenes().Register("Bootstrap", [](Platform::Engine::Scene&) {});
    app_->Tick(1);
    app_->Scenes().LoadScene("Bootstrap");
    app_->Tick(0.1);
    app_->Tick(0.1);
    app_->Tick(0.1);
    // Total time is about 1 + 3 * 0.1 = 1.3, but scene time leaves out the second before the load.
    EXPECT_GT(source.Time(), 1.2);
    EXPECT_LT(source.TimeSinceLevelLoad(), 0.35);
    EXPECT_DOUBLE_EQ(source.TimeSinceLevelLoad(), app_->Time().timeSinceLevelLoad);
}

TEST_F(DefaultTimeSourceTest, InstallerBindsOneLazySingle) {
    auto context = Platform::DI::Container::Create();
    context->Install<DefaultUtilityInstaller>();
    context->Start();
    auto source = context->Resolve<ITimeSource>();
    EXPECT_EQ(source, context->Resolve<ITimeSource>());
    // The cast gives both pointers one type, to show that the two bindings share an object.
    EXPECT_EQ(std::static_pointer_cast<ITimeSource>(context->Resolve<DefaultTimeSource>()), source);
    app_->Tick(2);
    EXPECT_DOUBLE_EQ(source->Time(), 2);
}

} // namespace
} // namespace Orvane::Tessary::Util
