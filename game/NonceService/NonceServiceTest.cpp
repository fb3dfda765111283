/*
 * Checks the claim store from the key texts up to a restart from disk. The lower tests drive
 * SaveDataV1 directly and watch its list, its JSON and its dirty marks; the later ones go through
 * Manager and count or await the saves it requests. Several cases load or copy data after the
 * lookup set exists, because that is where the list and the set could drift apart.
 */
#include "game/Dialogue/DialogueTestSupport.h"
#include "game/NonceService/Manager.h"
#include "game/NonceService/SaveDataV1.h"
#include "game/SaveSystem/Default/SaveSystemTestSupport.h"
#include "game/SaveSystem/Storage/Serialization.h"
#include "platform/DI/Container.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Orvane::Tessary::NonceService {
namespace {

using Strings = std::vector<std::string>;

// A save system that counts the immediate saves asked of it.
class SaveAsapCounter final : public Dialogue::Testing::HeldLocalLoad {
public:
    void SaveASAP() override { ++asked; }
    int asked = 0;
};

// The claim store as the save system sees it: the object and a saver counting its dirty marks.
struct NonceStore {
    std::shared_ptr<SaveDataV1> data = std::make_shared<SaveDataV1>();
    std::shared_ptr<Dialogue::Testing::CountingSaver> saver =
        std::make_shared<Dialogue::Testing::CountingSaver>();
    // Hands over the counting saver, so each MarkDirty of the save object shows up in dirtyMarks.
    NonceStore() { data->InjectDependencies(nullptr, saver); }
};

TEST(NonceKeys, BuiltFormsAreExact) {
    struct Row {
        const char* name;
        Nonce nonce;
        const char* value;
    };
    // These texts are what the save file holds. A changed form would no longer match keys claimed
    // earlier, and their rewards could be granted a second time. A leading space stays, and an
    // empty pathword leaves the bare prefix.
    const Row rows[] = {
        {"MilestoneZero", Nonce::ForWoodlandsExplorationRewards(0), "woodlands_exploration_0"},
        {"MilestoneTwelveNoPadding", Nonce::ForWoodlandsExplorationRewards(12), "woodlands_exploration_12"},
        {"MomentKeepsCaseAndSpaces", Nonce::ForMomentRewards(" Fern Leaf"), "moment_ Fern Leaf"},
        {"MomentOfEmptyPathword", Nonce::ForMomentRewards(""), "moment_"},
        {"PlainText", Nonce("gallery_grant"), "gallery_grant"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.nonce.Value(), row.value) << row.name;
}

TEST(NonceClaims, FirstClaimAppendsOnceAndARepeatChangesNothing) {
    NonceStore store;
    EXPECT_EQ(store.data->FileKey(), "NonceService");
    EXPECT_EQ(store.data->Version(), 1);
    EXPECT_TRUE(store.data->TryClaim(Nonce("a")));
    EXPECT_EQ(store.saver->dirtyMarks, 1);
    EXPECT_FALSE(store.data->TryClaim(Nonce("a")));
    EXPECT_EQ(store.data->ClaimedNonces(), Strings{"a"});
    EXPECT_EQ(store.saver->dirtyMarks, 1) << "a refused claim does not mark the object dirty";
}

TEST(NonceClaims, DistinctKeysAreIndependent) {
    NonceStore store;
    auto& data = *store.data;
    // Milestone 1 is claimed before 0 on purpose: a claim covers its own key only and does not
    // close the lower indexes.
    EXPECT_TRUE(data.TryClaim(Nonce::ForWoodlandsExplorationRewards(1)));
    EXPECT_TRUE(data.TryClaim(Nonce::ForWoodlandsExplorationRewards(0))) << "milestone 0 is still claimable";
    EXPECT_TRUE(data.TryClaim(Nonce::ForMomentRewards("Acorn")));
    EXPECT_TRUE(data.TryClaim(Nonce::ForMomentRewards("acorn"))) << "keys differing in case are two keys";
    EXPECT_FALSE(data.TryClaim(Nonce::ForWoodlandsExplorationRewards(0)));
    EXPECT_FALSE(data.TryClaim(Nonce::ForMomentRewards("acorn")));
    // The whole text is compared, so both the member name and the order of first claims are
    // pinned.
    EXPECT_EQ(data.ToJson().dump(),
              R"({"claimedNonces":["woodlands_exploration_1","woodlands_exploration_0",)"
              R"("moment_Acorn","moment_acorn"]})");
}

TEST(NonceClaims, LoadedKeysAreRefusedAndTheSetFollowsALaterLoad) {
    SaveDataV1 data;
    // Of the five entries, 3 and null are dropped and the second "x" is a repeat, which leaves x
    // and y.
    data.FillFromJson(nlohmann::json::parse(R"({"claimedNonces":["x",3,"y","x",null]})"));
    EXPECT_EQ(data.ClaimedNonces(), (Strings{"x", "y"})) << "non-texts dropped, a repeated key kept once";
    // This claim also builds the lookup set from the loaded list, which the next load then has to
    // discard.
    EXPECT_FALSE(data.TryClaim(Nonce("y")));
    // A load after the set was built (a restore) replaces what the set answers.
    data.FillFromJson(nlohmann::json::parse(R"({"claimedNonces":["z"]})"));
    // "y" was claimed under the first list but is not in the new one. A set left over from before
    // the load would refuse it.
    EXPECT_TRUE(data.TryClaim(Nonce("y")));
    EXPECT_FALSE(data.TryClaim(Nonce("z")));
    // A file without the list, or not an object, keeps what is held.
    data.FillFromJson(nlohmann::json::parse(R"({"other":1})"));
    data.FillFromJson(nlohmann::json::parse(R"([1])"));
    // Neither load touched the list: z came from the restore and y was appended by the claim after
    // it.
    EXPECT_EQ(data.ClaimedNonces(), (Strings{"z", "y"}));
}

TEST(NonceClaims, ASnapshotIgnoresLaterClaims) {
    SaveDataV1 data;
    ASSERT_TRUE(data.TryClaim(Nonce("first")));
    SaveDataV1 snapshot;
    // The copy is taken between two claims, so it must hold the first and miss the second.
    data.CloneTo(snapshot);
    ASSERT_TRUE(data.TryClaim(Nonce("second")));
    EXPECT_EQ(snapshot.ClaimedNonces(), Strings{"first"});
    // The copy builds its own set from its own list.
    EXPECT_FALSE(snapshot.TryClaim(Nonce("first")));
    // "second" is claimed in the source but new to the copy, which shows that the two share no
    // set.
    EXPECT_TRUE(snapshot.TryClaim(Nonce("second")));
    EXPECT_EQ(data.ClaimedNonces(), (Strings{"first", "second"}));
}

TEST(NonceClaims, AnEmptyStoreAcceptsEachKeyOnceAndAClaimSurvivesARestart) {
    SaveSystem::Testing::SaveSystemHarness h(SaveSystem::Testing::TestFolder());
    auto data = std::make_shared<SaveDataV1>();
    h.Build({data});
    auto boot = h.system->Bootstrap();
    // Loading advances with the harness's frames, so the test steps them until the task completes
    // instead of blocking on it.
    ASSERT_TRUE(h.FramesUntil([&] { return boot.IsCompleted(); }));
    ASSERT_EQ(boot.GetResult(), SaveSystem::ISaveSystem::LoadState::Ready);
    Manager manager(data, h.system);
    EXPECT_TRUE(manager.TryClaim(Nonce("moment_B")));
    EXPECT_TRUE(manager.TryClaim(Nonce("moment_A")));
    EXPECT_FALSE(manager.TryClaim(Nonce("moment_B")));
    // Asked to save at once: the clock never moves, so no background save's interval passes.
    ASSERT_TRUE(h.FramesUntil([&] {
        // Both conditions matter: the file shows that something was written, and Idle shows that
        // the saver has finished with it.
        return h.saver->LocalSaveState() == SaveSystem::ISaveSystem::SaveState::Idle &&
               Platform::Files::Exists(h.Path("NonceService.json.meta"));
    }));

    // A fresh object loaded from the same folder plays the restart: it can know the claims only
    // from disk.
    auto again = std::make_shared<SaveDataV1>();
    h.Build({again});
    auto second = h.system->Bootstrap();
    ASSERT_TRUE(h.FramesUntil([&] { return second.IsCompleted(); }));
    // B was claimed before A, so this order shows that the file keeps claim order and does not
    // sort.
    EXPECT_EQ(again->ClaimedNonces(), (Strings{"moment_B", "moment_A"}));
    EXPECT_FALSE(Manager(again, h.system).TryClaim(Nonce("moment_A")));
}

TEST(NonceManager, AsksForAnImmediateSaveOnlyAfterANewClaim) {
    auto saveSystem = std::make_shared<SaveAsapCounter>();
    auto data = std::make_shared<SaveDataV1>();
    Manager manager(data, saveSystem);
    EXPECT_TRUE(manager.TryClaim(Nonce("k")));
    EXPECT_FALSE(manager.TryClaim(Nonce("k")));
    // Two calls, one request: the refused claim asked for nothing.
    EXPECT_EQ(saveSystem->asked, 1);
    EXPECT_THROW(Manager(nullptr, saveSystem), std::invalid_argument);
}

TEST(NonceManager, InstallerBindsOneStoreBehindTheManagerAndTheSaveSystem) {
    auto container = Platform::DI::Container::Create();
    Installer().InstallBindings(*container);
    auto manager = container->Resolve<IManager>();
    // The claim goes in through the manager and is looked for below in the object the save system
    // would find. Separate instances would leave that object's list empty.
    ASSERT_TRUE(manager->TryClaim(Nonce("k")));
    auto objects = container->ResolveAll<SaveSystem::ISaveSystemData>();
    ASSERT_EQ(objects.size(), 1u);
    auto* data = dynamic_cast<SaveDataV1*>(objects[0].get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->ClaimedNonces(), Strings{"k"});
    EXPECT_EQ(container->ResolveAll<SaveSystem::Storage::ISyncedData>().size(), 1u);
}

} // namespace
} // namespace Orvane::Tessary::NonceService
