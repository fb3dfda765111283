#include "game/Rooms/RoomSyncServerFiles.h"

#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Buildings/BuildingCollection.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/UIManagementModel.h"
#include "game/Item/EquippableCollection.h"
#include "game/Item/Inventory.h"
#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/ISaveSystem.h"
#include "game/UI/IClassicDialogues.h"
#include "platform/DI/Container.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"

#include "platform/Engine/UI/ScreenDump.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>

using namespace Orvane::Tessary;
using Bootstrap::StartUpState;
using SaveSystem::RoomSyncServerFiles;

namespace {

// The house of a returning player: these rooms of building 0, each Opened.
std::string HouseWithOpened(const std::vector<int>& rooms) {
    std::string list;
    for (int id : rooms)
        list += std::string(list.empty() ? "" : ",") + R"({"RoomID":)" + std::to_string(id) +
                R"(,"CurrentState":"Opened","RoomItems":[],"unlockedSubSceneNames":[],"LastSubScene":""})";
    return R"([{"BuildingID":0,"CurrentState":"Unlocked","Rooms":[)" + list + "]}]";
}

class RoomSceneStart : public Bootstrap::Testing::StartUpFolder {
protected:
    // A returning player's device, granting to the game manager's own collections.
    void StartInTheRoom() {
        Begin();
        // Until the room is in: its start's requests are then just out (the start-up counts as finished
        // only later, once the transition's cover has come off).
        ASSERT_TRUE(Drive([&] { return Settled() || app_->Scenes().ActiveSceneName() == "RoomScene"; }));
        ASSERT_EQ(app_->Scenes().ActiveSceneName(), "RoomScene") << State().detail;
    }
    // Lets the room's backend calls come back.
    void Settle() {
        for (int i = 0; i < 60; ++i)
            Frame();
    }
    Platform::Engine::GameObject* Find(const std::string& name) {
        auto* scene = app_->Scenes().ActiveScene();
        const std::function<Platform::Engine::GameObject*(Platform::Engine::Transform&)> search =
            [&](Platform::Engine::Transform& t) -> Platform::Engine::GameObject* {
            if (t.GetGameObject().Name() == name)
                return &t.GetGameObject();
            for (auto* child : t.Children())
                if (auto* found = search(*child))
                    return found;
            return nullptr;
        };
        for (auto* root : scene->RootObjects())
            if (auto* found = search(root->GetTransform()))
                return found;
        return nullptr;
    }
    // The sync-error icons over the settings button (it has pictures of its own beside them).
    static size_t ErrorIcons(Platform::Engine::GameObject& settings) {
        size_t icons = 0;
        for (auto* child : settings.GetTransform().Children())
            icons += child->GetGameObject().Name() == "SyncErrorIcon";
        return icons;
    }
    RoomSyncServerFiles* Sync() {
        auto* object = Find("RoomSceneUIManager");
        return object ? object->GetComponent<RoomSyncServerFiles>() : nullptr;
    }
    std::optional<std::string> MissingItems() {
        auto id = Title().PlayFabIdFor(Bootstrap::Testing::TestCustomId);
        return id ? Title().UserDataValue(*id, RoomSyncServerFiles::MissingItemsKey) : std::nullopt;
    }
    GameStateNew& GameState() { return Service<GameManager>()->GameState(); }
    UIManagementModel& Model() { return *Service<GameManager>()->UIModel; }
    // Copies of the id the inventory holds (pending ones too).
    int32_t Copies(int32_t id) {
        int32_t copies = 0;
        for (const auto& record : Model().PlayerInventory()->Records())
            if (record.InventoryItemID == id)
                copies += record.Amount;
        return copies;
    }
    // Whether a grant ("room 40001", "pet 30002", "pot 20001", "item 5") is held.
    bool Held(const std::string& grant) {
        const auto space = grant.find(' ');
        const std::string kind = grant.substr(0, space);
        const int32_t id = std::stoi(grant.substr(space + 1));
        if (kind == "room")
            return Model().Rooms()->IsRoomUnlockedOrOpened(id);
        if (kind == "pet")
            return Model().Pets()->HasPet(id);
        return Copies(id) > 0;
    }
    void WriteHouse(const std::vector<int>& openedRooms) {
        SaveSystem::Classic::ClassicCipher::EncryptTextToFile(folder_ / BuildingCollection::FileName,
                                                              HouseWithOpened(openedRooms));
    }
};

struct SupportCase {
    const char* name;
    std::map<std::string, std::string> userData;
    std::vector<int> openedRooms;    // of the house before the start
    std::vector<std::string> grants; // held afterwards
    std::optional<std::string> missingItemsAfter;
    bool roomUnlocked, decorationTutorial, morningGlory;
};

void PrintTo(const SupportCase& row, std::ostream* os) {
    *os << row.name;
}

class SupportKeys : public RoomSceneStart, public ::testing::WithParamInterface<SupportCase> {};

} // namespace

TEST_P(SupportKeys, GrantAndClearAsTheyAsk) {
    const auto& row = GetParam();
    WriteGameState({true, true, false});
    {
        auto state = SaveAndLoadData::LoadGameState();
        state.OtherTutorialElementState.DisplayDecorationRoomTutorial = true;
        state.Save();
    }
    WriteTitleAccount(row.userData);
    if (!row.openedRooms.empty())
        WriteHouse(row.openedRooms);
    StartInTheRoom();
    Settle();
    for (const auto& grant : row.grants)
        EXPECT_TRUE(Held(grant)) << grant;
    for (int id : row.openedRooms)
        EXPECT_EQ(Model().Rooms()->GetRoom(id)->CurrentState, RoomState::Opened) << "not unlocked again";
    EXPECT_EQ(MissingItems(), row.missingItemsAfter);
    EXPECT_EQ(GameState().RoomUnlocked, row.roomUnlocked);
    EXPECT_EQ(GameState().OtherTutorialElementState.DisplayDecorationRoomTutorial, row.decorationTutorial);
    EXPECT_EQ(GameState().MorningGloryReward, row.morningGlory);
    // Saved by name, at once.
    EXPECT_EQ(SaveAndLoadData::LoadGameState().RoomUnlocked, row.roomUnlocked);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SupportKeys,
    ::testing::Values(
        SupportCase{"MissingItemsByIdRange",
                    {{"MissingItems", "20001, word,30002,40001"}},
                    {},
                    {"pot 20001", "pet 30002", "room 40001"},
                    "",
                    false,
                    true,
                    false},
        SupportCase{"IdsNegativeOrBeyond32BitsAreSkippedUnknownOnesOwed",
                    {{"MissingItems", " -5 ,4294967296, +31001 ,19999,0,99999999999999999999999,-0"}},
                    {},
                    {"item 31001"},
                    "19999,0,0",
                    false,
                    true,
                    false},
        SupportCase{"AnOpenedRoomIsNotUnlockedAgain",
                    {{"MissingItems", "40002"}},
                    {40002},
                    {"room 40002"},
                    "",
                    false,
                    true,
                    false},
        SupportCase{"ARoomBeyondAFullHouseStaysOwed",
                    {{"MissingItems", "41001,20001"}},
                    {40001, 40002, 40003, 40004},
                    {"pot 20001"},
                    "41001",
                    false,
                    true,
                    false},
        SupportCase{
            "SkipDecoTutorialOne", {{"SkipDecoTutorial", "1"}}, {}, {}, std::nullopt, true, false, false},
        SupportCase{"SkipDecoTutorialOtherValue",
                    {{"SkipDecoTutorial", "yes"}},
                    {},
                    {},
                    std::nullopt,
                    false,
                    true,
                    false},
        SupportCase{
            "MorningGloryReward", {{"MorningGloryReward", "1"}}, {}, {}, std::nullopt, false, true, true}),
    [](const ::testing::TestParamInfo<SupportCase>& info) { return std::string(info.param.name); });

TEST_F(RoomSceneStart, AGrantThatFailsStaysOwedAndTheOthersAreNotGrantedAgain) {
    WriteGameState({true, true, false});
    WriteTitleAccount({{"MissingItems", "5,99999,20005"}});
    StartInTheRoom();
    Settle();
    EXPECT_EQ(Copies(5), 1);
    EXPECT_EQ(Copies(20005), 1);
    EXPECT_EQ(MissingItems(), "99999") << "no room 99999 exists";

    StartInTheRoom();
    Settle();
    EXPECT_EQ(Copies(5), 1) << "not granted again";
    EXPECT_EQ(Copies(20005), 1);
    EXPECT_EQ(MissingItems(), "99999");
}

TEST_F(RoomSceneStart, EachStartBacksUpBothLayersAndAnEmptiedKeyGrantsNothingNextTime) {
    WriteGameState({true, true, false});
    WriteTitleAccount({{"MissingItems", "20001"}});
    StartInTheRoom();
    Settle();
    EXPECT_EQ(Copies(20001), 1);
    auto id = Title().PlayFabIdFor(Bootstrap::Testing::TestCustomId);
    ASSERT_TRUE(id);
    EXPECT_TRUE(Title().UserDataValue(*id, "LastSyncTime")) << "the backup ran";
    EXPECT_TRUE(Title().UserDataValue(*id, "GameStateNew.dat")) << "the classic layer";
    EXPECT_EQ(Title().CallCount("LoginWithCustomID"), 1) << "the start-up's login serves the room";

    StartInTheRoom();
    Settle();
    EXPECT_EQ(Copies(20001), 1) << "nothing granted again";
    EXPECT_EQ(MissingItems(), "");
}

TEST_F(RoomSceneStart, TheRoomLogsInItselfWhenTheStartUpCouldNot) {
    WriteGameState({true, true, false});
    WriteTitleAccount({});
    Begin();
    // The start-up's login fails once; the room's own login then succeeds.
    Title().FailNext(
        "LoginWithCustomID",
        Platform::Backend::MakeError(Platform::Backend::ErrorCodes::ConnectionError, "no network", 0));
    Platform::Core::Console::StartRecording();
    ASSERT_TRUE(Drive([&] { return Settled(); }));
    Settle();
    EXPECT_TRUE(Platform::Core::Console::Contains("Try to login now"));
    Platform::Core::Console::StopRecording();
    // The start-up's failed login, the room's own, and the letters' status call and the referral
    // event's alert check logging in for themselves.
    EXPECT_EQ(Title().CallCount("LoginWithCustomID"), 4);
    auto id = Title().PlayFabIdFor(Bootstrap::Testing::TestCustomId);
    ASSERT_TRUE(id);
    EXPECT_TRUE(Title().UserDataValue(*id, "LastSyncTime"));
}

namespace {

struct ShopCase {
    const char* name;
    std::vector<std::string> inventory;
    bool gift, notice;
};

void PrintTo(const ShopCase& row, std::ostream* os) {
    *os << row.name;
}

class ShopIcons : public RoomSceneStart, public ::testing::WithParamInterface<ShopCase> {};

} // namespace

TEST_P(ShopIcons, FollowTheFirstItemThatIsNoIgnoredProduct) {
    const auto& row = GetParam();
    WriteGameState({true, true, false});
    WriteTitleAccount({}, row.inventory);
    StartInTheRoom();
    Settle();
    ASSERT_NE(Find("ShopGiftIcon"), nullptr);
    EXPECT_EQ(Find("ShopGiftIcon")->ActiveSelf(), row.gift);
    EXPECT_EQ(Find("ShopNoticeIcon")->ActiveSelf(), row.notice);
}

INSTANTIATE_TEST_SUITE_P(
    Inventories, ShopIcons,
    ::testing::Values(
        ShopCase{
            "OnlyIgnoredProducts", {"pot.featured", "pot.bundle.three", "pot.bundle.five"}, false, false},
        ShopCase{"FeaturedThenGift", {"pot.featured", "pot.featured.gift"}, true, false},
        ShopCase{"AnotherItemFirst", {"pot.bundle.five", "seeds.rare", "pot.featured.gift"}, false, true},
        ShopCase{"Empty", {}, false, false}),
    [](const ::testing::TestParamInfo<ShopCase>& info) { return std::string(info.param.name); });

// An up-sync error of an earlier run shows the icon as the room opens; a good backup takes it away.
TEST_F(RoomSceneStart, TheSyncErrorIconFollowsTheLastBackupError) {
    WriteGameState({true, true, false});
    WriteTitleAccount({});
    Begin();
    Title().FailAlways(
        "UpdateUserData",
        Platform::Backend::MakeError(Platform::Backend::ErrorCodes::ConnectionError, "no network", 0));
    ASSERT_TRUE(Drive([&] { return Settled(); }));
    auto* settings = Find("SettingsButton");
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(Drive([&] { return ErrorIcons(*settings) == 1; }, 600)) << "the error shows";
    ASSERT_TRUE(Service<SaveSystem::ISaveSystem>()->LastUpSyncError());
    // The error is kept in the syncer's save object: written before the program ends.
    auto saveSystem = Service<SaveSystem::ISaveSystem>();
    using SaveState = SaveSystem::ISaveSystem::SaveState;
    bool saving = false;
    ASSERT_TRUE(Drive(
        [&] {
            saveSystem->SaveASAP();
            saving = saving || saveSystem->LocalSaveState() != SaveState::Idle;
            return saving && saveSystem->LocalSaveState() == SaveState::Idle;
        },
        600));
    saveSystem.reset();
    Quit();

    Begin();
    ASSERT_TRUE(Drive([&] { return app_->Scenes().ActiveSceneName() == "RoomScene"; }));
    ASSERT_TRUE(Service<SaveSystem::ISaveSystem>()->LastUpSyncError()) << "kept from the earlier run";
    settings = Find("SettingsButton");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(ErrorIcons(*settings), 1u) << "at once, before this run's backup";
    ASSERT_TRUE(Drive([&] { return ErrorIcons(*settings) == 0; }, 600)) << "gone after a good backup";

    // A recorded error brings it back at once; without a settings button nothing is touched.
    Sync()->RecordSyncError(
        Platform::Backend::MakeError(Platform::Backend::ErrorCodes::ConnectionError, "lost", 0));
    EXPECT_EQ(ErrorIcons(*settings), 1u);
    Sync()->SettingsButton = {};
    Sync()->RefreshSyncErrorIcon();
}

// The player data and the clearing of "MissingItems" failing go to the last backup error; the
// server inventory failing opens the restore-error dialogue with the backend's code and report.
TEST_F(RoomSceneStart, BackendFailuresAreRecordedOrShownAndTheRoomGoesOn) {
    WriteGameState({true, true, false});
    WriteTitleAccount({{"MissingItems", "20001"}});
    Begin();
    const auto unavailable = Platform::Backend::MakeError(Platform::Backend::ErrorCodes::ServiceUnavailable,
                                                          "the title rests", 503);
    Title().FailAlways("GetUserInventory", unavailable);
    Platform::Core::Console::StartRecording();
    ASSERT_TRUE(Drive([&] { return Settled(); }));
    Settle();
    EXPECT_EQ(Copies(20001), 1);
    EXPECT_EQ(MissingItems(), "");
    EXPECT_FALSE(Service<SaveSystem::ISaveSystem>()->LastUpSyncError()) << "the backup went up";

    // Support writes the key again, and now the backend refuses every write.
    Title().SetUserData(*Title().PlayFabIdFor(Bootstrap::Testing::TestCustomId), "MissingItems", "20001");
    Title().FailAlways("UpdateUserData", unavailable);
    Sync()->PlayFabLoginAndSyncFiles();
    Settle();
    EXPECT_EQ(Copies(20001), 2) << "granted again while the key could not be emptied";
    Platform::Core::Console::StopRecording();
    // The restore error dialogue shows over the room, with the backend's code on its detail line.
    const std::string screen = Platform::Engine::UI::ScreenDump(*app_);
    EXPECT_NE(screen.find(R"(text="Error: Restoring backup")"), std::string::npos) << screen;
    EXPECT_NE(screen.find(std::to_string(Platform::Backend::ErrorCodes::ServiceUnavailable)),
              std::string::npos)
        << screen;
    auto error = Service<SaveSystem::ISaveSystem>()->LastUpSyncError();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ErrorCode,
              Platform::Backend::ErrorNameForCode(Platform::Backend::ErrorCodes::ServiceUnavailable));
    EXPECT_EQ(MissingItems(), "20001") << "the same ids are granted again next time";
    EXPECT_EQ(ErrorIcons(*Find("SettingsButton")), 1u);
}

// A room left before the backend answers: its late replies are dropped, nothing is granted.
TEST_F(RoomSceneStart, RepliesAfterTheRoomIsGoneAreDropped) {
    WriteGameState({true, true, false});
    WriteTitleAccount({{"MissingItems", "20001"}, {"SkipDecoTutorial", "1"}}, {"seeds.rare"});
    StartInTheRoom();
    Title().SetReplyDelay(0.5);
    Frame(); // the room starts: its requests go out
    app_->Scenes().LoadScene("IntroVideo");
    ASSERT_TRUE(Drive([&] { return app_->Scenes().ActiveSceneName() == "IntroVideo"; }, 10));
    Title().SetReplyDelay(0);
    Settle();
    EXPECT_EQ(Copies(20001), 0);
    EXPECT_FALSE(GameState().RoomUnlocked);
    EXPECT_EQ(MissingItems(), "20001");
}
