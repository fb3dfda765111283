// The polaroid in a small room: a thirsty plant on its pot, the filled peg and the polaroid screen,
// with a capture service that answers with a picture of the requested size.

#include "game/Hub/Audio/AudioHelper.h"
#include "game/LSystem/PlantDisplayTestSupport.h"
#include "game/Plants/LSystemPlantDisplayManager.h"
#include "game/PlayerState/IProvider.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/Screenshot/ShareTestSupport.h"
#include "game/Snapshot/DisplayVisitors.h"
#include "game/Snapshot/OpenPolaroid.h"
#include "game/Snapshot/PolaroidTemplates.h"
#include "game/Snapshot/PolaroidUIManager.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/ClassicTestSupport.h"
#include "game/UI/IRoomSceneUIManager.h"
#include "game/UI/UiSceneTestSupport.h"
#include "game/Util/MetricsLog.h"
#include "game/Util/RecordingMetricsSink.h"
#include "platform/Assets/Catalogue.h"
#include "platform/Assets/Loader.h"
#include "platform/Core/Random.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Localization/StringTables.h"
#include "platform/Render/Image.h"
#include "platform/Render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

namespace Engine = Platform::Engine;
using Engine::GameObject;
using Orvane::Tessary::Screenshot::Testing::FakeExternalShareService;
using Orvane::Tessary::Screenshot::Testing::FakeScreenshotService;
using Platform::Render::SpriteRenderer;

// GameState returns a reference to the public member, so a test that edits the state changes what
// the code under test reads, with no save or load between them.
class StateProvider final : public Orvane::Tessary::PlayerState::IProvider {
public:
    GameStateNew& GameState() override { return state; }
    GameStateNew state;
};

class RecordingRoom final : public IRoomSceneUIManager {
public:
    // The OpenRoom hook is a lambda without captures, which can reach the fixture's room only
    // through this static pointer. SetUp points it at the room and TearDown clears it before the
    // room is destroyed.
    static inline RecordingRoom* open = nullptr;
    void CloseAllPopUps() override { calls.push_back("close-all"); }
    void DisplayPegStatus() override { calls.push_back("peg"); }
    void DisplayFirstSnapDialogue() override { calls.push_back("first-snap"); }
    void SwitchToSettingsScene() override { calls.push_back("settings"); }
    void DisplayNotNowInformationDialogue() override { calls.push_back("not-now"); }
    std::vector<std::string> calls;
};

// Shared pointers let a copy of this struct refer to the same fakes: ProjectServices binds its
// copy, while the fixture uses its own to inspect requests and answer them.
struct Services {
    std::shared_ptr<StateProvider> state = std::make_shared<StateProvider>();
    std::shared_ptr<FakeScreenshotService> screenshots = std::make_shared<FakeScreenshotService>();
    std::shared_ptr<FakeExternalShareService> share = std::make_shared<FakeExternalShareService>();
    std::shared_ptr<Platform::Assets::HeldProvider> assets =
        std::make_shared<Platform::Assets::HeldProvider>();
};

class ProjectServices final : public Platform::DI::Installer {
public:
    ProjectServices(Services services, Engine::Application& app)
        : services_(std::move(services)), app_(app) {}
    void InstallBindings(Platform::DI::Container& c) override {
        c.Bind<Orvane::Tessary::PlayerState::IProvider>().FromInstance(services_.state);
        c.Bind<Orvane::Tessary::Screenshot::IScreenshotService>().FromInstance(services_.screenshots);
        c.Bind<Orvane::Tessary::ExternalShare::IExternalShareService>().FromInstance(services_.share);
        // The catalogue is the real one from its default folder, but the assets come through the
        // HeldProvider, where a test settles a load by name with Finish or Fail. The tests run a
        // Frame after settling a load and before looking at its result.
        c.Bind<Platform::Assets::Loader>().FromInstance(std::make_shared<Platform::Assets::Loader>(
            Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()), services_.assets,
            &app_.Scheduler()));
        c.Bind<Platform::Localization::StringTables>().FromInstance(
            std::make_shared<Platform::Localization::StringTables>());
    }

private:
    Services services_;
    Engine::Application& app_;
};

// Three spots: two on the ground, one in the air.
PolaroidContent ThreeSpots() {
    // The names appear twice: in the configuration, from which the visitors are drawn, and in
    // Spots, which gives each a place on the polaroid. Keep the two lists in step. Each type has
    // at least as many sprites as spots, so visitors need not share one.
    PolaroidContent content;
    content.Configurations.Locations.AllLocations = {{"GroundLeft", LocationType::Ground},
                                                     {"GroundRight", LocationType::Ground},
                                                     {"Sky", LocationType::Air}};
    content.Configurations.Sprites.AllSprites = {
        {0, LocationType::Ground}, {1, LocationType::Ground}, {8, LocationType::Air}, {9, LocationType::Air}};
    content.Spots = {{"GroundLeft", {-1, -1.2f}}, {"GroundRight", {1, -1.2f}}, {"Sky", {0.5f, 1.5f}}};
    return content;
}

class SnapshotTest : public Orvane::Tessary::UI::Testing::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        // The hooks set here are static and outlast the test, and this one captures the fixture.
        // TearDown has to clear them, or a later call would reach into a destroyed object.
        SaveAndLoadData::SetDataFolderProvider([this] { return dir_; });
        MetricsLog::SetSink(sink);
        MetricsLog::SetSessionCounter([] { return std::optional<int32_t>(2); });
        State().CurrentTutorialState = TutorialState::TutorialFinished;
        State().SnapFilled = true;
        RecordingRoom::open = &room;
        IRoomSceneUIManager::OpenRoom = []() -> IRoomSceneUIManager* { return RecordingRoom::open; };
        // A fixed seed gives the same count, spots, sprites and offsets on each run, so a failure
        // can be repeated.
        Platform::Core::Random::InitState(7);
    }
    void TearDown() override {
        IRoomSceneUIManager::OpenRoom = nullptr;
        RecordingRoom::open = nullptr;
        MetricsLog::SetSink(nullptr);
        MetricsLog::SetSessionCounter({});
        UiSceneTest::TearDown();
        SaveAndLoadData::SetDataFolderProvider({});
    }
    void ComposeProject(Engine::ProjectContext& context) override {
        context.PlainInstallers.push_back(std::make_shared<ProjectServices>(services, *app_));
        AddAudioHelper(context);
        context.GetGameObject().AddComponent<AnimationHelper>();
    }

    // The room: camera, the plant (thirsty) on its pot, the peg.
    void OpenRoom(PolaroidContent content = ThreeSpots()) {
        model.CurrentPlant()->Status = PlantStatus::Thirsty;
        // The content is captured by value because the registered builder may outlive this call; a
        // reference to the parameter would dangle on a later load of the scene.
        RegisterScene("Room", [this, content](Engine::Scene& scene, const auto&) {
            GameObject& cameraObject = scene.CreateGameObject("Main Camera");
            cameraObject.SetTag(Engine::Camera::MainCameraTag);
            cameraObject.AddComponent<Engine::Camera>();
            GameObject& plant = scene.CreateGameObject("Plant");
            GameObject& pot = plant.CreateChild("Pot");
            auto& potSprite = pot.AddComponent<SpriteRenderer>();
            GameObject& parts = pot.CreateChild("Parts");
            auto& display = plant.AddComponent<LSystemPlantDisplayManager>();
            display.Pot = &potSprite;
            display.PlantObject = &parts;
            display.SetModel(&model);
            GameObject& pegObject = scene.CreateGameObject("Peg");
            auto& peg = pegObject.AddComponent<OpenPolaroid>();
            peg.PolaroidScreenTemplate = PolaroidScreenTemplate(content);
            peg.PotAndPlant = &plant;
            peg.PlantDisplay = &display;
            GameObject& indicator = pegObject.CreateChild("TutorialIndicator");
            peg.TutorialIndicator = &indicator;
        });
        Load("Room");
        Frame();
    }
    GameStateNew& State() { return services.state->state; }
    OpenPolaroid& Peg() { return *Find("Peg").GetComponent<OpenPolaroid>(); }
    std::string PotKey() {
        const auto& sprite = Find("Pot").GetComponent<SpriteRenderer>()->Sprite();
        return sprite ? sprite->key : "";
    }
    // Searches the active scene root by root and returns the first match, so a name has to be
    // unique in the scene for a test to get the object it means. Null means absent, which the
    // closing test relies on.
    GameObject* TryFind(const std::string& name) const {
        for (auto* root : app_->Scenes().ActiveScene()->RootObjects())
            if (GameObject* o = Orvane::Tessary::UI::Testing::FindNamed(*root, name))
                return o;
        return nullptr;
    }
    GameObject& Find(const std::string& name) const {
        if (GameObject* o = TryFind(name))
            return *o;
        throw std::logic_error("no object named " + name);
    }
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : sink->events)
            n += e.name == event;
        return n;
    }
    // Opens the polaroid and lets the content pot load.
    PolaroidUIManager& OpenPolaroidScreen() {
        // Of the two frames after the load, the first finishes the redraw and the second lets the
        // capture be requested; without it a test would look too early. The returned reference is
        // good only until the polaroid closes, when Polaroid() becomes null.
        Peg().Tapped();
        Frame();
        services.assets->Finish("Sprites/pot_happy", "");
        Frame();
        Frame();
        return *Peg().Polaroid();
    }

    Services services;
    PlantDisplayTestSupport::OnePlantModel model;
    RecordingRoom room;
    std::shared_ptr<RecordingMetricsSink> sink = std::make_shared<RecordingMetricsSink>();
};

// The plant is redrawn content and photographed only once that redraw has finished and a frame has
// passed; then it is redrawn with the status it had, and the picture goes to the polaroid.
TEST_F(SnapshotTest, AThirstyPlantIsPhotographedContentAndRedrawnThirsty) {
    OpenRoom();
    Peg().Tapped();
    Frame();
    EXPECT_TRUE(services.screenshots->requests.empty()) << "the content pot is still loading";
    ASSERT_TRUE(services.assets->Finish("Sprites/pot_happy", ""));
    Frame();
    EXPECT_EQ(PotKey(), "Sprites/pot_happy");
    Frame();
    ASSERT_EQ(services.screenshots->requests.size(), 1u);
    const auto& data = services.screenshots->requests[0].data;
    EXPECT_EQ(data.TargetCapture.Get(), &Find("Plant"));
    EXPECT_EQ(data.TargetCaptureOffset, (Platform::Core::Vector2{0, -300}));
    // The captured area and the output have nearly the same shape, 649 / 779 = 0.833 and 376 / 451
    // = 0.834, so scaling one to the other hardly stretches the plant. Change the two sizes
    // together.
    EXPECT_EQ(data.TargetCaptureSize, (Platform::Core::Vector2{649, 779}));
    EXPECT_EQ(data.OutputSize, (Platform::Core::Vector2{376, 451}));
    EXPECT_TRUE(data.TransparentBackground);
    EXPECT_FALSE(State().SnapFilled) << "cleared as soon as the capture is asked for";

    // The colour does not matter to the check below. It compares shared pointers, so the polaroid
    // must show this very image and not a copy of it.
    auto picture =
        std::make_shared<const Platform::Render::Image>(649, 779, Platform::Render::Rgba8{9, 9, 9, 255});
    services.screenshots->Deliver(0, picture);
    ASSERT_TRUE(services.assets->Finish("Sprites/Pot_Thirsty", ""));
    Frame();
    EXPECT_EQ(PotKey(), "Sprites/Pot_Thirsty");
    EXPECT_EQ(model.CurrentPlant()->Status, PlantStatus::Thirsty) << "the plant itself never changed";
    const auto& shown = Find("PotImage").GetComponent<SpriteRenderer>()->Sprite();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->pixels, picture);
    Advance(PolaroidUIManager::FilmFadeSeconds + 0.1);
    EXPECT_EQ(Find("DevelopingFilm").GetComponent<SpriteRenderer>()->Color().a, 0);
    EXPECT_EQ(Count("OpenSnap"), 1);
    EXPECT_FALSE(Find("TutorialIndicator").ActiveSelf());
}

TEST_F(SnapshotTest, ThePegOpensOnce) {
    OpenRoom();
    OpenPolaroidScreen();
    // OpenPolaroidScreen has tapped once already, so this tap comes while the polaroid is up. It
    // must add no screen, no capture and no second event.
    Peg().Tapped();
    Frame();
    Frame();
    int screens = 0;
    // An object marked for destruction can still be listed among the roots, so only screens that
    // are to stay are counted.
    for (auto* root : app_->Scenes().ActiveScene()->RootObjects())
        screens += root->Name() == PolaroidLayout::ScreenName && !root->IsDestroyPending();
    EXPECT_EQ(screens, 1);
    EXPECT_EQ(services.screenshots->requests.size(), 1u);
    EXPECT_EQ(Count("OpenSnap"), 1);
}

// During the first-time tutorial nothing is recorded.
TEST_F(SnapshotTest, NothingIsRecordedBeforeTheTutorialEnds) {
    // Replaces the finished state from SetUp before the room opens. With that state the same tap
    // and click record one event each in other tests, so the zeros below come from the tutorial
    // state.
    State().CurrentTutorialState = TutorialState::TutorialWateringFinished;
    OpenRoom();
    OpenPolaroidScreen().MessageButtonClicked();
    EXPECT_EQ(Count("OpenSnap"), 0);
    EXPECT_EQ(Count("OpenGlobalSnapMessage"), 0);
}

struct MessageRow {
    const char* name;
    const char* file;
    const char* text;
    const char* author; // nullptr: the author line stays hidden
};
void PrintTo(const MessageRow& row, std::ostream* os) {
    *os << row.name;
}

// Uses WithParamInterface rather than TestWithParam because SnapshotTest already brings in
// GoogleTest's Test class, and a second copy of it would be ambiguous.
class PolaroidMessage : public SnapshotTest, public ::testing::WithParamInterface<MessageRow> {};

TEST_P(PolaroidMessage, TheButtonShowsTheTextAndItsAuthor) {
    OpenRoom();
    PolaroidUIManager& polaroid = OpenPolaroidScreen();
    // The first snap has not been seen in this state, so the message button pulses and the close
    // button stays hidden until the message is opened.
    EXPECT_TRUE(polaroid.Pulsing());
    EXPECT_FALSE(Find(PolaroidLayout::CloseButtonName).ActiveSelf());
    polaroid.MessageButtonClicked();
    EXPECT_FALSE(polaroid.Pulsing());
    EXPECT_TRUE(Find(PolaroidLayout::CloseButtonName).ActiveSelf());
    EXPECT_TRUE(Find(PolaroidLayout::ShareButtonName).ActiveSelf());
    GameObject& button = Find(PolaroidLayout::MessageButtonName);
    EXPECT_FALSE(button.GetComponent<Engine::UI::Button>()->IsInteractable());
    EXPECT_EQ(button.GetTransform().LocalScale(), (Platform::Core::Vector3{1, 1, 1}));
    EXPECT_EQ(Count("OpenGlobalSnapMessage"), 1);

    // The message file is settled only now, so the button changes checked above cannot depend on
    // it. The text is looked at after the next frame.
    ASSERT_TRUE(services.assets->Finish("Data/Snapshot/CommunityMessages", GetParam().file));
    Frame();
    const auto& children = button.GetTransform().Children();
    GameObject& text = children[0]->GetGameObject();
    GameObject& author = children[1]->GetGameObject();
    EXPECT_TRUE(text.ActiveSelf());
    EXPECT_EQ(text.GetComponent<Engine::UI::Text>()->GetText(), GetParam().text);
    if (GetParam().author) {
        EXPECT_TRUE(author.ActiveSelf());
        EXPECT_EQ(author.GetComponent<Engine::UI::Text>()->GetText(), GetParam().author);
    } else {
        EXPECT_FALSE(author.ActiveSelf());
    }
}

// In the first row the bar splits the line: the part before it is the text, and Ana after it is
// shown as "- Ana". The second row has no bar, so no author, and the blank lines around its
// message must not show. Each file holds a single message, which keeps the expected text fixed.
INSTANTIATE_TEST_SUITE_P(
    Rows, PolaroidMessage,
    ::testing::Values(MessageRow{"TextAndAuthor", "Be gentle today|Ana\n", "Be gentle today", "- Ana"},
                      MessageRow{"WithoutAuthor", "\nBe gentle today\n\n", "Be gentle today", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A message file that fails to load leaves the button without text.
TEST_F(SnapshotTest, AMessageThatFailsToLoadLeavesTheButtonEmpty) {
    OpenRoom();
    OpenPolaroidScreen().MessageButtonClicked();
    ASSERT_TRUE(services.assets->Fail("Data/Snapshot/CommunityMessages", "unreadable"));
    Frame();
    auto& children = Find(PolaroidLayout::MessageButtonName).GetTransform().Children();
    EXPECT_FALSE(children[0]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(children[1]->GetGameObject().ActiveSelf());
}

TEST_F(SnapshotTest, SharingTwiceRecordsOneShareAndItsCompletionOnce) {
    OpenRoom();
    PolaroidUIManager& polaroid = OpenPolaroidScreen();
    polaroid.ShareButtonPressed();
    polaroid.ShareButtonPressed();
    ASSERT_EQ(Count("ShareInitiated"), 1);
    EXPECT_EQ(Count("ShareCompleted"), 0);
    services.share->OnShareFinished().Invoke(false);
    services.share->OnShareFinished().Invoke(true);
    EXPECT_EQ(Count("ShareCompleted"), 1);
    for (const auto& e : sink->events)
        if (e.name == "ShareInitiated" || e.name == "ShareCompleted") {
            EXPECT_EQ(std::get<std::string>(*e.params.Find("ShareType")), "KindWish");
        }
}

// Closing refreshes the room's peg; until the first snap has been seen the room also shows its
// first-snap dialogue. Once seen, the polaroid neither pulses nor hides its close button.
TEST_F(SnapshotTest, ClosingRefreshesThePegAndShowsTheFirstSnapDialogueOnlyTheFirstTime) {
    OpenRoom();
    OpenPolaroidScreen().CloseButtonPressed();
    // The closed screen leaves the scene during this frame; the search below would be too early
    // without it.
    Frame();
    EXPECT_EQ(room.calls, (std::vector<std::string>{"peg", "first-snap"}));
    EXPECT_EQ(TryFind(PolaroidLayout::ScreenName), nullptr);
    EXPECT_EQ(Peg().Polaroid(), nullptr);

    // The recorder belongs to the fixture and outlives the scene, so the calls from the first
    // closing must go before the second is compared.
    room.calls.clear();
    State().OtherTutorialElementState.FirstSnapDisplayed = true;
    // Opening the first polaroid cleared this flag, so the peg has to be filled again before it
    // can open another.
    State().SnapFilled = true;
    OpenRoom();
    PolaroidUIManager& polaroid = OpenPolaroidScreen();
    EXPECT_FALSE(polaroid.Pulsing());
    EXPECT_TRUE(Find(PolaroidLayout::CloseButtonName).ActiveSelf());
    polaroid.CloseButtonPressed();
    EXPECT_EQ(room.calls, (std::vector<std::string>{"peg"}));
}

// The visitors: every shown spot got one, the others are hidden, and "SnapFilled" is cleared.
TEST_F(SnapshotTest, VisitorsShowOnlyAtTheirSpotsWithTheirSheetCells) {
    OpenRoom();
    OpenPolaroidScreen();
    auto& visitors = *Find(PolaroidLayout::VisitorsName).GetComponent<DisplayVisitors>();
    ASSERT_FALSE(visitors.Placed().empty());
    size_t shown = 0;
    // The children are the spots, named after their locations, so a visitor is matched by name. A
    // spot without a visitor must be inactive, and its sprite is not looked at.
    for (auto* child : visitors.GetGameObject().GetTransform().Children()) {
        GameObject& spot = child->GetGameObject();
        const SpriteLocation* placed = nullptr;
        for (const auto& v : visitors.Placed())
            if (v.LocationName == spot.Name())
                placed = &v;
        EXPECT_EQ(spot.ActiveSelf(), placed != nullptr) << spot.Name();
        if (!placed)
            continue;
        ++shown;
        const auto& sprite = spot.GetComponent<SpriteRenderer>()->Sprite();
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->sheet, DisplayVisitors::VisitorSheet);
        EXPECT_EQ(sprite->sheetIndex, placed->SpriteIndex);
    }
    // Catches a visitor whose name matches no child: the loop would pass over it, but the two
    // numbers would differ.
    EXPECT_EQ(shown, visitors.Placed().size());
    EXPECT_FALSE(State().SnapFilled);
}

// One row says where the spot lies and how its visitor must look. The turn is compared without its
// sign.
struct OrientRow {
    const char* name;
    LocationType type;
    Platform::Core::Vector2 at;
    bool flipX, flipY;
    float turnFrom, turnTo; // the size of the spot's turn, degrees
};
void PrintTo(const OrientRow& row, std::ostream* os) {
    *os << row.name;
}

class VisitorOrientation : public SnapshotTest, public ::testing::WithParamInterface<OrientRow> {};

// One spot (so it always gets the visitor): its mirroring and turn, and it stays inside the frame.
TEST_P(VisitorOrientation, MirrorsTurnsAndStaysInsideTheFrame) {
    const OrientRow& row = GetParam();
    PolaroidContent content;
    // With one location GenerateNumberOfLocations draws from [1, 2), which can only give 1, and
    // the only sprite suits the spot's type. Just the offset is left to chance, and the seed in
    // SetUp fixes that.
    content.Configurations.Locations.AllLocations = {{"Spot", row.type}};
    content.Configurations.Sprites.AllSprites = {{3, row.type}};
    content.Spots = {{"Spot", row.at}};
    OpenRoom(content);
    OpenPolaroidScreen();
    GameObject& spot = Find("Spot");
    ASSERT_TRUE(spot.ActiveSelf());
    auto* sprite = spot.GetComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->FlipX(), row.flipX);
    EXPECT_EQ(sprite->FlipY(), row.flipY);
    // An angle given as 0 to 360 shows a small turn the other way as a large number. Folding it to
    // -180 to 180 turns 350 into -10, whose size of 10 still meets a limit of 10.
    float angle = spot.GetTransform().LocalEulerAngles().z;
    if (angle > 180)
        angle -= 360;
    EXPECT_GE(std::abs(angle), row.turnFrom);
    EXPECT_LE(std::abs(angle), row.turnTo);
    // The frame's box, with the polaroid grown to its full size.
    Advance(1);
    const auto frame = Find("PolaroidFrame").GetComponent<SpriteRenderer>()->Bounds();
    const auto box = sprite->Bounds();
    // Only Ground visitors are held to the frame here, and only sideways, so the row at y -3.2 may
    // lie below it. The slack of 0.001 absorbs float rounding.
    if (row.type == LocationType::Ground) {
        EXPECT_GE(box.Min().x, frame.Min().x - 1e-3f);
        EXPECT_LE(box.Max().x, frame.Max().x + 1e-3f);
    }
}

// Ground visitors left of the middle are mirrored, and none of them turns; the rows at 2.4 and
// -2.4 need the move back into the frame. An Air visitor on the left is turned by nearly 180
// degrees, which alone would leave it upside down, so FlipY sets it upright. The Air rows allow a
// band of degrees, as these visitors may stray both sideways and up or down.
INSTANTIATE_TEST_SUITE_P(
    Rows, VisitorOrientation,
    ::testing::Values(
        OrientRow{"GroundRight", LocationType::Ground, {1, -1.2f}, false, false, 0, 0.01f},
        OrientRow{"GroundLeftIsMirrored", LocationType::Ground, {-1, -1.2f}, true, false, 0, 0.01f},
        OrientRow{"GroundPastTheRightEdgeMovesIn", LocationType::Ground, {2.4f, -1}, false, false, 0, 0.01f},
        OrientRow{"GroundPastTheLeftEdgeMovesIn", LocationType::Ground, {-2.4f, -1}, true, false, 0, 0.01f},
        OrientRow{
            "GroundBelowTheFrameKeepsItsSide", LocationType::Ground, {1, -3.2f}, false, false, 0, 0.01f},
        OrientRow{"AirRightFacesAway", LocationType::Air, {1.5f, 0.82f}, false, false, 0, 10},
        OrientRow{"AirLeftFacesAwayUpright", LocationType::Air, {-1.5f, 0.82f}, false, true, 170, 180},
        OrientRow{"AirAboveTurnsUp", LocationType::Air, {0.1f, 2}, false, false, 70, 110}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
