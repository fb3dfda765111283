// The desktop sign-in stand-ins sign in as the names of "SignIn.json" against the offline title, and as
// no one against the real service, whatever the file says.
#include "platform/Device/SignIn/DesktopSignIn.h"

#include "platform/Async/Scheduler.h"
#include "platform/Core/Console.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

using namespace Platform::Device::SignIn;

// One row of the test table: which identity source the clients get and whether both sign-ins
// should succeed. The name also ends up in the folder and in the test's name.
struct StandInCase {
    const char* name;
    Identities identities;
    bool signsIn;
};

// Gives each row a fresh folder with a valid identity file, and a scheduler for the clients to
// post to.
class DesktopSignInStandIns : public ::testing::TestWithParam<StandInCase> {
protected:
    void SetUp() override {
        // The process id and row name keep parallel runs and the two rows apart.
        folder_ = std::filesystem::temp_directory_path() /
                  ("tessary-sign-in-" + std::to_string(::getpid()) + "-" + GetParam().name);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // Both rows get the same valid file, so a refused sign-in can only come from
        // Identities::None.
        Platform::Files::WriteAllText(folder_ / SignInIdentities::FileName,
                                      R"({"GooglePlay": "ana", "Facebook": "ana"})");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    // Runs three frames of a sixtieth of a second, enough for the posted answers to arrive.
    void Settle() {
        for (int i = 0; i < 3; ++i)
            scheduler_.Tick(1.0 / 60, 1.0 / 60);
    }
    Platform::Async::Scheduler scheduler_{1};
    std::filesystem::path folder_;
};

TEST_P(DesktopSignInStandIns, SignInAsTheFilesNamesOnlyAgainstTheOfflineTitle) {
    const auto& row = GetParam();
    // Recording starts before the requests because the warnings are written later, when the posted
    // tasks run in Settle.
    Platform::Core::Console::StartRecording();

    DesktopGooglePlayGames google(folder_, row.identities);
    std::optional<GooglePlaySignInStatus> status;
    google.Authenticate(false, [&](GooglePlaySignInStatus s) { status = s; });
    DesktopFacebookSdk facebook(folder_, row.identities);
    std::optional<FacebookLoginResult> result;
    facebook.LogInWithReadPermissions({"public_profile"}, [&](const FacebookLoginResult& r) { result = r; });
    Settle();
    // Asked before StopRecording, while the recording is still active.
    const bool warned = Platform::Core::Console::Contains("not available on this platform");
    Platform::Core::Console::StopRecording();

    // Stops here if either answer is missing, since the checks below dereference both.
    ASSERT_TRUE(status && result) << "both answer on a later frame";
    // Comparing with signsIn lets one line cover both rows: success is required in the first and
    // forbidden in the second.
    EXPECT_EQ(*status == GooglePlaySignInStatus::Success, row.signsIn) << NameOf(*status);
    EXPECT_EQ(google.IsAuthenticated(), row.signsIn);
    EXPECT_EQ(result->Error.empty(), row.signsIn) << result->Error;
    EXPECT_EQ(facebook.CurrentAccessToken().has_value(), row.signsIn);
    if (!row.signsIn) {
        EXPECT_NE(result->Error.find("not available on this platform"), std::string::npos) << result->Error;
        EXPECT_TRUE(warned) << "the console says why";
    }
}

// The last argument names each test after its row; GoogleTest accepts only letters, digits and
// underscores there, so row names must keep to those.
INSTANTIATE_TEST_SUITE_P(Identities, DesktopSignInStandIns,
                         ::testing::Values(StandInCase{"OfflineTitle", Identities::FromFile, true},
                                           StandInCase{"BackendService", Identities::None, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
