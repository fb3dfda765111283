#include "dev/RewardsGallery.h"
#include "game/Bootstrap/StartUp.h"
#include "game/Item/ItemTestSupport.h"
#include "game/NonceService/SaveDataV1.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/SaveSystem/Constants.h"
#include "game/SaveSystem/Default/Loader.h"
#include "game/SaveSystem/Encryption/DefaultFactory.h"
#include "platform/Engine/Application.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;
namespace SaveSystem = Orvane::Tessary::SaveSystem;

struct RewardsCounts {
    int32_t teaCups, rugs, clayPots, bluePots;
};

// What "Inventory.dat" of the folder holds of the gallery's items.
RewardsCounts StoredRewards(const std::filesystem::path& data) {
    SaveAndLoadData::SetDataFolderProvider([data] { return data; });
    using Orvane::Tessary::Item::Testing::StoredCopies;
    RewardsCounts counts{StoredCopies(233), StoredCopies(235), StoredCopies(20001), StoredCopies(20002)};
    SaveAndLoadData::SetDataFolderProvider(nullptr);
    return counts;
}

// The script through the program in `dir` (a second run is a restart in the same folder).
void RunRewardsScript(const std::filesystem::path& dir, const std::string& text) {
    Platform::Files::WriteAllText(dir / "rewards.play", text);
    const auto steps = Platform::Play::PlayScript::Parse(text).steps.size();
    HeadlessOptions options;
    options.dataDir = dir / "data";
    options.play = dir / "rewards.play";
    options.acceptPrivacy = true;
    options.registerScenes = [](Platform::Engine::Application& app) {
        Orvane::Tessary::Dev::RegisterRewardsGallery(app.Scenes());
    };
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str() << out.str();
    EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();
}

// The shipped script: a grant under a claim key shown twice and granted once, and three pots of
// which the single screen shows the first; after a restart the claim is still held.
TEST(RewardsPlay, TheShippedScriptGrantsOnceUnderItsKeyAndTheClaimSurvivesARestart) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("tessary-play-rewards-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    auto text =
        Platform::Files::ReadAllText(std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "rewards.play");
    ASSERT_TRUE(text);

    RunRewardsScript(dir, *text);
    for (const char* picture : {"rewards-multiple.png", "rewards-pots.png", "rewards-mixed.png",
                                "rewards-mixed-room.png", "rewards-mixed-decorations.png"})
        EXPECT_TRUE(std::filesystem::exists(dir / picture)) << picture;
    auto first = StoredRewards(dir / "data");
    EXPECT_EQ(first.teaCups, 1) << "the repeated grant gave nothing";
    EXPECT_EQ(first.rugs, 1);
    EXPECT_EQ(first.clayPots, 1);
    EXPECT_EQ(first.bluePots, 1) << "every pot is granted, though only the first shows";
    SaveAndLoadData::SetDataFolderProvider([data = dir / "data"] { return data; });
    EXPECT_EQ(Orvane::Tessary::Item::Testing::StoredCopies(241), 1) << "the mixed pack's own item";
    EXPECT_EQ(Orvane::Tessary::Item::Testing::StoredCopies(6), 1) << "its second sub-pack's decorations";
    SaveAndLoadData::SetDataFolderProvider(nullptr);

    RunRewardsScript(dir, *text);
    auto second = StoredRewards(dir / "data");
    EXPECT_EQ(second.teaCups, 1) << "the claim survived the restart";
    EXPECT_EQ(second.rugs, 1);
    EXPECT_EQ(second.clayPots, 2) << "the pots reward has no claim key";

    SaveSystem::Constants::Init(dir / "data");
    Orvane::Tessary::NonceService::SaveDataV1 claims;
    SaveSystem::Default::Loader loader(std::make_shared<SaveSystem::Encryption::DefaultFactory>());
    auto metadata = loader.GetMetadata(claims);
    loader.Load(claims, metadata.EncryptionContext);
    EXPECT_EQ(claims.ClaimedNonces(),
              std::vector<std::string>{Orvane::Tessary::Dev::RewardsGallery::ListClaimKey});
    std::filesystem::remove_all(dir);
}

} // namespace
