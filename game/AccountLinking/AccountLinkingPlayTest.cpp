/*
 * Runs the account-linking flow headlessly on two made-up devices and checks what it leaves on
 * disk and on the console. Each device is a folder seeded with an account, a tutorial state, a
 * plant and a sign-in; both runs share one title file, through which the second can meet the
 * account the first linked. The order matters: both folders are seeded, then the first device
 * plays its script, then the second. The data folder provider is shared by the helpers and has to
 * point at the right device before each run.
 */
#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/Settings/SettingsScene.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

// Two devices, one title: the first links Google Play as "ana"; the second links "ana" too, finds
// the first device's account and takes it over, restarting with its plant.

namespace {

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;

// Long, distinct ids, so finding one in an output can't be a chance match when the test searches
// for them at its end.
constexpr const char* FirstDeviceId = "first-device-id-7a1c-linking";
constexpr const char* SecondDeviceId = "second-device-id-0e94-linking";

class LinkReplacePlay : public Orvane::Tessary::Bootstrap::Testing::StartUpFolder {
protected:
    // A device's data folder: its account record, a finished tutorial, its plant and its sign-in.
    std::filesystem::path Device(const std::string& name, const char* customId, const char* plant) {
        const auto folder = folder_ / name;
        std::filesystem::create_directories(folder);
        // The account and state calls below take no path, so the provider has to name this device
        // first. The lambda copies the folder and stays valid after this method returns.
        SaveAndLoadData::SetDataFolderProvider([folder] { return folder; });
        GameAccount account;
        account.CustomID = customId;
        account.Save();
        GameStateNew state = SaveAndLoadData::LoadGameState();
        state.CurrentTutorialState = TutorialState::TutorialFinished;
        state.PrivacyBeenDisplayed = true;
        state.Save();
        // The name is pasted into the JSON unescaped, so it may hold no quote or backslash:
        // Juniper gives {"Name":"Juniper"}.
        SaveAndLoadData::SaveAndEncryptFileString(folder / "PlantSave.dat",
                                                  std::string(R"({"Name":")") + plant + R"("})");
        Platform::Files::WriteAllText(folder / "SignIn.json", R"({"GooglePlay": "ana"})");
        std::filesystem::create_directories(folder / "play");
        return folder;
    }
    struct Run {
        int code;
        std::string out, err;
    };
    Run Play(const std::filesystem::path& folder, const std::string& script) {
        auto text = Platform::Files::ReadAllText(std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / script);
        EXPECT_TRUE(text) << script;
        // A script that can't be read fails the expectation above but doesn't stop the run, which
        // then gets an empty script.
        Platform::Files::WriteAllText(folder / "play" / script, text.value_or(""));
        HeadlessOptions options;
        options.dataDir = folder;
        options.titleFile = folder_ / "SharedTitle.json";
        options.scene = Orvane::Tessary::Settings::SettingsSceneName;
        options.play = folder / "play" / script;
        options.recordAnalytics = true;
        std::ostringstream out, err;
        // Seeding leaves the provider on the device made last, so playing the first device after
        // both are seeded needs it set back here.
        SaveAndLoadData::SetDataFolderProvider([folder] { return folder; });
        int code = RunHeadless(options, out, err);
        return {code, out.str(), err.str()};
    }
    std::string Classic(const std::filesystem::path& folder, const char* name) {
        return Orvane::Tessary::SaveSystem::Classic::ClassicCipher::DecryptFileText(folder / name);
    }
};

TEST_F(LinkReplacePlay, TheSecondDeviceTakesOverTheFirstDevicesAccount) {
    const auto first = Device("first", FirstDeviceId, "Juniper");
    const auto second = Device("second", SecondDeviceId, "Bramble");

    auto linked = Play(first, "link.play");
    ASSERT_EQ(linked.code, 0) << linked.err << linked.out;
    auto firstAccount = nlohmann::json::parse(Classic(first, "AccountInfo.dat"));
    EXPECT_EQ(firstAccount["LinkedAccount"], "ana\n(Google Play)");

    auto replaced = Play(second, "link-replace.play");
    ASSERT_EQ(replaced.code, 0) << replaced.err << replaced.out;
    for (const char* picture : {"link-duplicate.png", "link-replaced.png", "link-restarted.png"})
        EXPECT_TRUE(std::filesystem::exists(second / "play" / picture)) << picture;
    auto dialogue = Platform::Files::ReadAllText(second / "play" / "link-duplicate.txt");
    // Stops here when the dump is absent, since the lines below dereference it.
    ASSERT_TRUE(dialogue);
    EXPECT_NE(dialogue->find("Juniper"), std::string::npos) << "the first device's plant is shown";
    EXPECT_NE(dialogue->find("Bramble"), std::string::npos) << "beside this device's own";

    // The second device is now the first account: its id and its plant.
    auto secondAccount = nlohmann::json::parse(Classic(second, "AccountInfo.dat"));
    EXPECT_EQ(secondAccount["CustomID"], FirstDeviceId);
    EXPECT_EQ(secondAccount["LinkedAccount"], "ana\n(Google Play)") << "the link is kept through the restart";
    EXPECT_NE(Classic(second, "PlantSave.dat").find("Juniper"), std::string::npos);

    // Neither custom id reaches a console line, an analytics file or the screen dumps.
    std::vector<std::string> outputs{linked.out, linked.err, replaced.out, replaced.err, *dialogue};
    // Files that can't be read are skipped; those found are searched along with the console text.
    for (const auto& folder : {first, second})
        for (const char* file : {"analytics.jsonl", "play/link-restarted.txt"})
            if (auto text = Platform::Files::ReadAllText(folder / file))
                outputs.push_back(*text);
    for (const auto& output : outputs)
        for (const char* id : {FirstDeviceId, SecondDeviceId})
            EXPECT_EQ(output.find(id), std::string::npos) << id;
}

} // namespace
