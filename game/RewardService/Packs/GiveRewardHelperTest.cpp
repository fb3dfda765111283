/*
 * Plays reward packs through a scene and checks which dialogues appeared, how often the finish ran
 * and what was stored. The fixture prepares test packs, builds a game manager whose inventory,
 * rooms and game state save into the test's folder, and loads a scene whose root is the dialogues'
 * parent. Give starts a presentation; then PlayThrough taps through it, or the test advances the
 * clock itself when it has to look between two steps. Grants are checked from what was saved, not
 * from objects in memory.
 */
#include "game/RewardService/Packs/GiveRewardHelper.h"

#include "game/Buildings/BuildingCollection.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/UIManagementModel.h"
#include "game/Item/Catalogs.h"
#include "game/Item/EquippableCollection.h"
#include "game/Item/Inventory.h"
#include "game/Item/ItemTestSupport.h"
#include "game/RewardService/Packs/RewardPackTestSupport.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/UI/SceneCanvases.h"
#include "game/UI/UiSceneTestSupport.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>

namespace {

using namespace RewardPackTestSupport;
using Orvane::Tessary::Item::Testing::StoredCopies;
using Platform::Engine::GameObject;

// Binds an object the fixture already made, so the injected components and the test work on the
// same manager and loader.
template <typename T>
class PackBindingInstaller final : public Platform::DI::Installer {
public:
    explicit PackBindingInstaller(std::shared_ptr<T> instance) : instance_(std::move(instance)) {}
    void InstallBindings(Platform::DI::Container& c) override { c.Bind<T>().FromInstance(instance_); }

private:
    std::shared_ptr<T> instance_;
};

// What a presentation showed: each dialogue's title and button label, and its item flights.
struct ShownDialogue {
    std::string title, label;
    int flights = 0;
    bool operator==(const ShownDialogue&) const = default;
};
// Lets a failed comparison print readable entries, such as {New Item! | Collect | 2 flights}.
std::ostream& operator<<(std::ostream& out, const ShownDialogue& d) {
    return out << "{" << d.title << " | " << d.label << " | " << d.flights << " flights}";
}

// A scene over a folder of test packs and shipped items; the player's state is a game manager whose
// inventory and rooms write their classic files into the test's folder.
class PackPresentation : public Orvane::Tessary::UI::Testing::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        std::filesystem::create_directories(dir_);
        // Set before the game state and the collections below are built, so their files land in
        // the test's folder.
        SaveAndLoadData::SetDataFolderProvider([this] { return dir_; });
        for (int32_t id : {233, 234, 235, 20001, 40001})
            packs_.ShippedItem(id);
        // The candle's picture is named but cannot be read.
        packs_.Broken("Sprites/Items/Candle");
        // Item 236 sits between two items with pictures in BrokenSecondPicture below, so its
        // failure must not stop the one after it.
        packs_.ShippedItem(236);
        packs_.Sprite("Test/PackPicture");
        packs_.Pack("Visitors", PackJson("VisitorPack", {233}));
        packs_.Pack("Snap", PackJson("UnlockSnap", {234}));
        packs_.Pack("TwoDecorations", PackJson("DecorationItemPack", {233, 234}));
        packs_.Pack("Room", PackJson("RoomPack", {40001}));
        packs_.Pack("Empty", PackJson("DecorationItemPack"));
        packs_.Pack("Pot", PackJson("DecorationItemPack", {20001}));
        packs_.Pack("BrokenSecondPicture", PackJson("DecorationItemPack", {233, 236, 234}));
        // No template is registered under this dialogue name, which sends the pack down the path
        // that grants without a dialogue.
        packs_.Pack("NoDialogue",
                    PackJson("DecorationItemPack", {235}, "Test/PackPicture", "NoSuchDialogue"));
        // Starts from a plain pack's JSON and adds the sub-pack keys and a title. The table does
        // not expect this title on screen: DisplayReward leaves the title text alone for a mixed
        // pack, so the dialogue keeps the one it came with.
        auto mixed = [](std::vector<int32_t> own, std::vector<std::string> subs) {
            auto json = nlohmann::json::parse(PackJson("MixedPack", own));
            json["rewardPacks"] = subs;
            json["title"] = "Test bundle";
            return json.dump();
        };
        packs_.Pack("MixedFull", mixed({235}, {"TwoDecorations", "Room"}), true);
        packs_.Pack("MixedOnlySub", mixed({}, {"Room"}), true);
        // The sub-pack without a dialogue comes first, so the room after it proves that the chain
        // goes on.
        packs_.Pack("MixedTemplateless", mixed({}, {"NoDialogue", "Room"}), true);
        loader_ = packs_.MakeLoader(&app_->Scheduler());

        // Without a game state UnlockSnap only logs an error, so the snap row depends on this one.
        manager_->GameStateData = std::make_shared<GameStateNew>();
        manager_->GameStateData->SetInitialValues();
        rooms_ = std::make_shared<RoomCollectionSO>();
        rooms_->RoomCollection.push_back(loader_->ReadDataNow<RoomSO>("Data/Rooms/Room40001"));
        rooms_->OnEnable();
        UIManagementModel::Slots slots;
        // Each slot is a function that builds its collection when called, and it captures the
        // fixture, so it must not be called once the fixture is gone.
        slots.Inventory = [this] { return std::make_shared<Inventory>(*loader_); };
        slots.Rooms = [this] { return std::make_shared<BuildingCollection>(rooms_, nullptr); };
        manager_->UIModel =
            std::make_shared<UIManagementModel>(nullptr, nullptr, *manager_, std::move(slots));

        // Present looks a pack's dialogue up by name, so the templates have to be registered
        // before a test gives a pack.
        Orvane::Tessary::RewardService::Packs::RegisterRewardPackTemplates(app_->Templates());
        // The scene's setup fills canvas_, so Give can be used only after the Load call below.
        RegisterScene("Packs", [this](Platform::Engine::Scene&, const Orvane::Tessary::UI::SceneCanvases& c) {
            canvas_ = &c.sceneRoot->GetGameObject();
        });
        Load("Packs");
        Frame();
    }
    void TearDown() override {
        UiSceneTest::TearDown();
        // The provider captured this fixture, so it must not stay in place after the fixture is
        // destroyed.
        SaveAndLoadData::SetDataFolderProvider({});
    }
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        // The installers copy both pointers as they stand when this runs. SetUp makes loader_ only
        // partway through, so the project has to be composed after that point.
        context.PlainInstallers.push_back(std::make_shared<PackBindingInstaller<GameManager>>(manager_));
        context.PlainInstallers.push_back(
            std::make_shared<PackBindingInstaller<Platform::Assets::Loader>>(loader_));
    }

    std::shared_ptr<const RewardPackSO> PackOf(const std::string& key) {
        return loader_->ReadDataNow<RewardPackSO>(key);
    }
    // The giver carries just the helper, while the dialogues go under the canvas. Both callbacks
    // count their calls, which tells a missing finish from a repeated one.
    void Give(std::shared_ptr<const RewardPackSO> pack) {
        GameObject& giver = canvas_->CreateChild("Giver");
        auto factory =
            app_->ProjectContainer()->Resolve<Orvane::Tessary::DependencyInjection::SceneObjectFactory>();
        factory->AddComponent<GiveRewardHelper>(giver).GiveReward(
            std::move(pack), *canvas_, [this] { ++tutorialCalls_; }, [this] { ++finishes_; });
    }
    // Taps each dialogue's button as it appears, for at most `seconds`, and says what was shown.
    std::vector<ShownDialogue> PlayThrough(double seconds = 30) {
        std::vector<ShownDialogue> shown;
        // Refs rather than plain pointers, so a new dialogue is not mistaken for a destroyed one
        // that had the same address.
        std::vector<Platform::Engine::Ref<LoadDisplayReward>> pressed;
        std::vector<Platform::Subscription> flights;
        // Stops at the first finish or after seconds * 60 frames. The default 30 seconds allow
        // 1800 frames, so a chain that never finishes fails its test instead of blocking the run.
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && finishes_ == 0; ++frame) {
            for (LoadDisplayReward* d : PackDialogues(*app_)) {
                bool seen = false;
                for (auto& p : pressed)
                    seen = seen || p.Get() == d;
                if (seen)
                    continue;
                pressed.emplace_back(d);
                shown.push_back({d->DialogueTitleText->GetText(),
                                 d->ActionButton->GetGameObject()
                                     .GetComponentInChildren<Platform::Engine::UI::Text>(true)
                                     ->GetText()});
                // The handler keeps the vector and an index, not a reference to the entry, because
                // a later push_back can move the entries. It is attached before the press so that
                // the first flight is counted too.
                const size_t index = shown.size() - 1;
                flights.push_back(
                    d->ItemFlightStarted.Add([&shown, index](size_t) { ++shown[index].flights; }));
                d->ActionButton->Press();
            }
            Frame();
        }
        // Runs on for a second after the finish, so a repeated finish or a dialogue left open
        // would show in the checks.
        Advance(1);
        return shown;
    }
    // Loads a fresh collection from storage, so a room opened only in memory does not count.
    bool RoomStoredInBuildingZero(int32_t id) {
        BuildingCollection reread(rooms_, nullptr);
        reread.Load();
        return reread.HasRoomInDefaultBuilding(id);
    }

    // Named after the running test, which keeps the packs of different tests apart.
    PackFolder packs_{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    std::shared_ptr<Platform::Assets::Loader> loader_;
    std::shared_ptr<GameManager> manager_ = std::make_shared<GameManager>();
    std::shared_ptr<RoomCollectionSO> rooms_;
    Platform::Engine::Ref<GameObject> canvas_;
    int finishes_ = 0;
    int tutorialCalls_ = 0;
};

// One pack with what its presentation must show and leave behind. Fields left out of a row expect
// nothing: no copies, no room and no snap flags.
struct PresentationRow {
    std::string name;
    std::string pack;
    std::vector<ShownDialogue> dialogues;
    std::map<int32_t, int32_t> copies; // item id -> copies "Inventory.dat" holds
    bool room = false;                 // room 40001 open in building 0
    bool snap = false;
};

class PackPresentationTable : public PackPresentation,
                              public ::testing::WithParamInterface<PresentationRow> {};

TEST_P(PackPresentationTable, ShowsItsDialoguesInOrderAndGrantsWhatItsKindGrants) {
    const PresentationRow& row = GetParam();
    Give(PackOf(row.pack));
    EXPECT_EQ(PlayThrough(), row.dialogues);
    EXPECT_EQ(finishes_, 1) << "the finish runs once, after the last dialogue";
    EXPECT_EQ(tutorialCalls_, 0) << "the decoration-tutorial action is only carried";
    // An item missing from the row must have no copies. The room's id is checked too, because a
    // room opens in the building and must not also land in the inventory.
    for (int32_t id : {233, 234, 235, 40001})
        EXPECT_EQ(StoredCopies(id), row.copies.count(id) ? row.copies.at(id) : 0) << "item " << id;
    EXPECT_EQ(RoomStoredInBuildingZero(40001), row.room);
    // Reads the saved state back, so the flags count only if they were stored.
    const GameStateNew stored = SaveAndLoadData::LoadGameState();
    EXPECT_EQ(stored.SnapFilled, row.snap);
    EXPECT_EQ(stored.SnapUnlocked, row.snap);
    EXPECT_TRUE(PackDialogues(*app_).empty()) << "each dialogue goes when it finishes";
}

// Shared by the visitor and snap rows. Their packs list items 233 and 234, yet they expect no
// flight and no copy, because neither action grants items.
const ShownDialogue Critters{"New critters sighted!", "Okay", 0};
ShownDialogue NewItem(int flights) {
    return {"New Item!", "Collect", flights};
}

// MixedFull expects 1, 2 and 1 flights: its own item 235, then 233 and 234, then the room. The
// empty pack still gets its dialogue but no flight, since index 0 is already past the end of its
// list. Each row's name becomes part of its test's name, so it must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Packs, PackPresentationTable,
    ::testing::Values(
        PresentationRow{"VisitorsOnlyClose", "Visitors", {Critters}, {}, false, false},
        PresentationRow{"SnapSetsBothFlagsAndGrantsNoItem", "Snap", {Critters}, {}, false, true},
        PresentationRow{"DecorationsFlyThenAreGranted", "TwoDecorations", {NewItem(2)}, {{233, 1}, {234, 1}}},
        PresentationRow{"RoomOpensInBuildingZeroNotTheInventory", "Room", {NewItem(1)}, {}, true},
        PresentationRow{"MixedShowsItsOwnThenEachSubPack",
                        "MixedFull",
                        {{"A gift for you!", "Okay", 1}, NewItem(2), NewItem(1)},
                        {{235, 1}, {233, 1}, {234, 1}},
                        true},
        PresentationRow{"MixedWithoutOwnItemsShowsOnlyItsSubPack", "MixedOnlySub", {NewItem(1)}, {}, true},
        PresentationRow{"EmptyPackSlidesTheIconInAndOut", "Empty", {NewItem(0)}, {}},
        PresentationRow{"UnregisteredDialogueGrantsWithoutOneAndGoesOn",
                        "MixedTemplateless",
                        {NewItem(1)},
                        {{235, 1}},
                        true}),
    [](const auto& info) { return info.param.name; });

// Each item's flight ends before the next starts; nothing is granted before the last flight ends.
TEST_F(PackPresentation, ItemsAreGrantedOnlyAfterTheLastFlight) {
    Give(PackOf("TwoDecorations"));
    // Gives the dialogue time to open before its button is pressed.
    Advance(1);
    auto dialogues = PackDialogues(*app_);
    ASSERT_EQ(dialogues.size(), 1u);
    std::vector<size_t> flights;
    // The subscription is kept in a variable, because dropping it would end the recording.
    auto flown = dialogues[0]->ItemFlightStarted.Add([&](size_t i) { flights.push_back(i); });
    dialogues[0]->ActionButton->Press();
    // Checked before any time passes: the press itself hides the button.
    EXPECT_FALSE(dialogues[0]->ActionButton->GetGameObject().ActiveSelf()) << "no button during the flight";
    Advance(1.2);
    EXPECT_EQ(flights, std::vector<size_t>{0});
    EXPECT_EQ(StoredCopies(233), 0);
    Advance(1.6);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(flights, (std::vector<size_t>{0, 1}));
    // Still nothing stored although the second flight has begun: the items are saved together once
    // the list is through.
    EXPECT_EQ(StoredCopies(233), 0);
    Advance(2);
    EXPECT_EQ(StoredCopies(233), 1);
    EXPECT_EQ(StoredCopies(234), 1);
    EXPECT_EQ(finishes_, 1);
}

// A picture that does not load skips that item's flight; the item is granted with the others.
TEST_F(PackPresentation, AnItemWhosePictureFailsSkipsItsFlightAndIsStillGranted) {
    Give(PackOf("BrokenSecondPicture"));
    const auto shown = PlayThrough();
    // Items 233 and 234 fly and 236 does not, so two flights stand against three grants.
    EXPECT_EQ(shown, std::vector<ShownDialogue>{NewItem(2)});
    EXPECT_EQ(StoredCopies(233), 1);
    EXPECT_EQ(StoredCopies(236), 1);
    EXPECT_EQ(StoredCopies(234), 1);
    EXPECT_EQ(finishes_, 1);
    EXPECT_TRUE(
        Orvane::Tessary::Item::Testing::Logged(Platform::Core::Console::Recorded(), "BrokenSecondPicture"));
}

// Two quick taps on "Collect" fly and grant once; a pot goes to the inventory only.
TEST_F(PackPresentation, TwoTapsGrantOnceAndAPotGoesToTheInventoryOnly) {
    Give(PackOf("Pot"));
    Advance(1);
    auto dialogues = PackDialogues(*app_);
    ASSERT_EQ(dialogues.size(), 1u);
    int flights = 0;
    auto flown = dialogues[0]->ItemFlightStarted.Add([&](size_t) { ++flights; });
    dialogues[0]->ActionButton->Press();
    // The first press has already set acted_ and dropped the subscription, so this one starts
    // nothing.
    dialogues[0]->ActionButton->Press();
    Advance(5);
    EXPECT_EQ(flights, 1);
    EXPECT_EQ(StoredCopies(20001), 1);
    EXPECT_EQ(finishes_, 1);
    EXPECT_FALSE(std::filesystem::exists(dir_ / PotCollection::FileName)) << "no pot collection record";
}

// A mixed pack with neither items nor sub-packs shows nothing and does not keep its caller waiting.
TEST_F(PackPresentation, AnEmptyMixedPackFinishesAtOnce) {
    Give(std::make_shared<MixedRewardPackSO>());
    // Checked before any frame runs, since the finish comes from within GiveReward itself.
    EXPECT_EQ(finishes_, 1);
    Advance(1);
    EXPECT_TRUE(PackDialogues(*app_).empty());
}

// A pack whose dialogue is not registered is logged with its key and granted without one.
TEST_F(PackPresentation, AnUnregisteredDialogueIsLoggedAndThePackGranted) {
    Give(PackOf("NoDialogue"));
    // Without a dialogue to wait for, both the grant and the finish are done by the time Give
    // returns.
    EXPECT_EQ(finishes_, 1);
    EXPECT_EQ(StoredCopies(235), 1);
    EXPECT_TRUE(Orvane::Tessary::Item::Testing::Logged(Platform::Core::Console::Recorded(),
                                                       "'NoDialogue' names the dialogue 'NoSuchDialogue'"));
}

// The picture keeps its aspect; the description is the pack's.
TEST_F(PackPresentation, TheDialogueShowsThePacksPictureAndDescription) {
    Give(PackOf("Visitors"));
    Advance(1);
    auto dialogues = PackDialogues(*app_);
    ASSERT_EQ(dialogues.size(), 1u);
    // The picture loads asynchronously, hence the second of waiting above. DisplayReward adds the
    // image component if the holder has none.
    auto* picture = dialogues[0]->RewardImage->GetComponent<Platform::Engine::UI::Image>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->spriteKey, "Test/PackPicture");
    EXPECT_TRUE(picture->preserveAspect);
    EXPECT_EQ(dialogues[0]->RewardDescription->GetText(), "VisitorPack for the test");
}

} // namespace
