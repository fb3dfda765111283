/*
 * Drives the whole greenhouse screen from the outside: plants are put into the stored collection,
 * the scene is loaded, and taps, drags and button presses are sent to its objects. The
 * GreenhouseScreen fixture supplies those steps, and their order matters: plants go in first,
 * Open() then builds the scene from them, and only after that can a slot be tapped or dragged.
 * Results are compared in up to three places, namely the manager's slots, the shared collection
 * and the file on disk, so a change that is shown but not saved fails. Animated changes are
 * checked after Advance() has run their time.
 */
#include "game/Plants/Greenhouse/GreenhouseUIManager.h"

#include "game/Dialogue/RecordingDialogueManager.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/PlantSpeciesData.h"
#include "game/Plants/Greenhouse/GreenhousePlantActions.h"
#include "game/Plants/Greenhouse/GreenhouseScene.h"
#include "game/Plants/Greenhouse/PlantDragAndDrop.h"
#include "game/Plants/LSystemFullyGrownPlantModel.h"
#include "game/Plants/LoadPotInfo.h"
#include "game/Plants/LoadSelectPotScreen.h"
#include "game/Plants/NewPlant/NewPlantTestSupport.h"
#include "game/Plants/PlantCloseupScene.h"
#include "platform/Core/Console.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Screen.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Play/PlayRunner.h"
#include "platform/Render/DrawList.h"
#include "platform/Render/SpriteRenderer.h"
#include "platform/Yarn/DialogueRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace NewPlantTestSupport;
using Platform::Engine::GameObject;
using Platform::Engine::Template;
namespace EngineUI = Platform::Engine::UI;
namespace Dialogue = Orvane::Tessary::Dialogue;

namespace {

using RecordingDialogue = Dialogue::Testing::RecordingDialogueManager;

// The shipped greenhouse without spotlight colliders of its own, over the test's collection.
class GreenhouseScreen : public NewPlantScene {
protected:
    // The cards go to the base class at construction, so a derived fixture that needs other
    // species has to hand them over in its own constructor, as GrownGreenhouse does.
    explicit GreenhouseScreen(std::shared_ptr<const PlantCardCollectionSO> cards = Collection())
        : NewPlantScene(std::move(cards)) {}
    void SetUp() override {
        NewPlantScene::SetUp();
        // The base SetUp has to run first, because app_ is used straight after it. The builder
        // only runs when a test loads the scene, so plants kept before Open() are in the
        // collection by then.
        app_->Scenes().Register(GreenhouseUIManager::SceneName, [](Platform::Engine::Scene& scene) {
            GreenhouseScene::BuildScene(scene, false);
        });
        // The home button leads to this scene, so it has to be registered too, or
        // HomeGoesBackToTheRoom would have nowhere to go.
        RegisterScene(GreenhouseUIManager::RoomScene);
    }
    void ComposeProject(Platform::Engine::ProjectContext& context) override {
        NewPlantScene::ComposeProject(context);
        // The same objects that the fixture holds are installed, so a test can set how the
        // dialogue behaves and read what was started, and can ask the runner which commands are
        // registered.
        context.PlainInstallers.push_back(
            std::make_shared<InstanceInstaller<Dialogue::IDialogueManager>>(dialogue));
        context.PlainInstallers.push_back(
            std::make_shared<InstanceInstaller<Platform::Yarn::DialogueRunner>>(runner));
    }
    // A plant of the species grown with its shipped rules until fully grown, kept in the first free slot.
    void KeepGrown(const std::string& name, PlantType type) {
        // Grows the plant outside the game first and hands it to the collection only when
        // finished. The ASSERT lines leave just this helper, not the calling test, so the caller
        // has to look at HasFatalFailure() before it goes on.
        const PlantSpecies species = PlantSpeciesData::Load(type);
        LSystemPlant plant(type, species.Config, species.Rules, std::nullopt, nullptr,
                           LSystemPlant::Services{clock, std::make_shared<DiscardedPlantSaves>()});
        // The limit of 60 turns rules that never reach full growth into a failed check below
        // instead of an endless loop.
        for (int i = 0; i < 60 && !plant.FullyGrown; ++i) {
            // Set before every growth, not once, so that each call of GrowPlant() starts from a
            // thirsty plant.
            plant.Status = PlantStatus::Thirsty;
            ASSERT_TRUE(plant.GrowPlant()) << name << " growth " << i;
        }
        ASSERT_TRUE(plant.FullyGrown) << name;
        plant.Name = name;
        ASSERT_TRUE(collection->AddFullyGrownPlant(plant));
    }
    // Keeps plants named "P<slot>" in the given slots (others filled first, then sent away).
    void KeepInSlots(std::vector<int> slots) {
        // Fills every slot up to the highest one wanted, because a kept plant takes the first free
        // slot and cannot be sent to a chosen one. With {2}, P0, P1 and P2 are kept and then P0
        // and P1 are removed. The list must not be empty, since its maximum is read, and the
        // collection must start empty for names and slots to agree.
        for (int i = 0; i <= *std::max_element(slots.begin(), slots.end()); ++i)
            Keep("P" + std::to_string(i), PlantType::Monstera, SlotPots[i]);
        // Removal goes by index, which works because taking a plant away leaves the others at
        // their own indexes. For {0, 4, 8} it removes 1, 2, 3, 5, 6 and 7.
        for (int i = 0; i <= *std::max_element(slots.begin(), slots.end()); ++i)
            if (std::find(slots.begin(), slots.end(), i) == slots.end())
                collection->RemovePlant(collection->GetGreenhousePlantByIndex(i));
    }
    // Loads the scene and returns its manager, looking only at the root objects. A scene without
    // one ends the test through the exception, since a function that returns a reference cannot
    // use ASSERT. Whatever the screen should find on opening, such as plants or the previous
    // screen, has to be set before this call.
    GreenhouseUIManager& Open() {
        Load(GreenhouseUIManager::SceneName);
        Frame();
        Frame();
        for (GameObject* root : app_->Scenes().ActiveScene()->RootObjects())
            if (auto* m = root->GetComponent<GreenhouseUIManager>())
                return *m;
        throw std::logic_error("no greenhouse");
    }
    // For slots that hold a plant only; use Slots() directly to check that one is empty.
    GameObject& PlantIn(GreenhouseUIManager& g, int slot) {
        GameObject* plant = g.Slots()[static_cast<size_t>(slot)].PlantObject.Get();
        EXPECT_NE(plant, nullptr) << "slot " << slot;
        return *plant;
    }
    // Drags the plant over the slot's spotlight (or to a world point) and lets go.
    void Drag(GreenhouseUIManager& g, GameObject& plant, Platform::Core::Vector3 world) {
        // Calls the drag handlers in the order the pointer would cause them. They do nothing
        // unless rearranging is on, so press the rearrange button first.
        auto* drag = plant.GetComponent<PlantDragAndDrop>();
        Platform::Engine::Camera* camera = Platform::Engine::Camera::MainOf(*app_);
        EngineUI::PointerEventData e;
        // The handlers take screen positions and turn them back into world ones, so the wanted
        // world point is projected through the same main camera.
        e.position = camera->WorldToScreenPoint(world).XY();
        drag->OnBeginDrag(e);
        drag->OnDrag(e);
        // The first OnDrag moves the plant, and this frame lets the physics report the spotlight
        // it now touches. Without it no spotlight would be remembered and the drop would count as
        // a miss. The second OnDrag then runs with the spotlight known, as in a real drag that
        // goes on.
        Frame();
        drag->OnDrag(e);
        drag->OnEndDrag(e);
        (void)g;
    }
    Platform::Core::Vector3 SpotlightAt(GreenhouseUIManager& g, int slot) {
        // Gives a point for the plant's own position. Whether the drop counts is decided by the
        // centre of the plant's sprite, which need not be the same point.
        Platform::Core::Vector3 p = g.Spotlight(slot)->GetTransform().Position();
        p.y -= 0.5f; // where a plant of that slot stands
        return p;
    }
    // A slot without a plate gives an empty text, so an empty slot can be asked about too.
    std::string PlateText(GreenhouseUIManager& g, int slot) {
        GameObject* plate = g.Slots()[static_cast<size_t>(slot)].NamePlateObject.Get();
        return plate ? plate->GetComponent<GreenhouseNamePlate>()->ShownName() : "";
    }
    // Reads the file into a collection of its own, so the answer does not depend on what the
    // shared collection holds in memory.
    LSystemPlantCollection Reloaded() {
        LSystemPlantCollection file;
        file.Load();
        return file;
    }
    // One entry for each of the nine slots, with "-" for an empty one, so the position in the list
    // is the slot number. The file is read once per call, and a call made after a change sees the
    // newly saved state.
    std::vector<std::string> FileNames() {
        std::vector<std::string> names;
        LSystemPlantCollection file = Reloaded();
        for (int i = 0; i < 9; ++i)
            names.push_back(file.GetGreenhousePlantByIndex(i) ? file.GetGreenhousePlantByIndex(i)->Name
                                                              : "-");
        return names;
    }
    // Skips the pointer and calls the click handler itself. It suits the normal mode only: while
    // rearranging the handler returns early, and in decoration pick mode no action panel opens, so
    // those tests call OnClick() directly.
    PlantActionUIManager& Tap(GreenhouseUIManager& g, int slot) {
        PlantIn(g, slot).GetComponent<PlantDragAndDrop>()->OnClick();
        Frame();
        return *g.ActionPanel()->GetComponent<PlantActionUIManager>();
    }

    // Both exist before ComposeProject() installs them. Tests set `seen` or `failing` on the
    // dialogue before the goodbye is pressed to choose how its start turns out, and read `started`
    // afterwards.
    std::shared_ptr<RecordingDialogue> dialogue = std::make_shared<RecordingDialogue>();
    std::shared_ptr<Platform::Yarn::DialogueRunner> runner =
        std::make_shared<Platform::Yarn::DialogueRunner>();
};

// Slots run along three shelves of three: the slot divided by 3 gives the plant group and the
// remainder gives the column, at x -1.41, 0 or 1.41. Slot 4 is group 1, column 1, so x is 0; slot
// 8 is group 2, column 2, so x is 1.41. The height within a group is the same on all three
// shelves.
TEST_F(GreenhouseScreen, PlantsStandByTheirSlotsAndTheEmptySpotlightsBecomeDropTargets) {
    KeepInSlots({0, 4, 8});
    GreenhouseUIManager& g = Open();
    const Platform::Core::Vector3 topLeft = PlantIn(g, 0).GetTransform().LocalPosition();
    const Platform::Core::Vector3 middle = PlantIn(g, 4).GetTransform().LocalPosition();
    const Platform::Core::Vector3 bottomRight = PlantIn(g, 8).GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(topLeft.x, -1.41f);
    EXPECT_FLOAT_EQ(middle.x, 0);
    EXPECT_FLOAT_EQ(bottomRight.x, 1.41f);
    for (float y : {topLeft.y, middle.y, bottomRight.y})
        EXPECT_FLOAT_EQ(y, 0.29f);
    EXPECT_EQ(PlantIn(g, 0).GetTransform().Parent(), &g.PlantGroups[0]->GetTransform());
    EXPECT_EQ(PlantIn(g, 4).GetTransform().Parent(), &g.PlantGroups[1]->GetTransform());
    EXPECT_EQ(PlantIn(g, 8).GetTransform().Parent(), &g.PlantGroups[2]->GetTransform());
    EXPECT_EQ(PlateText(g, 4), "P4");
    // Nine spotlights less the three occupied ones leave six colliders. The total is counted as
    // well as each spotlight.
    int colliders = 0;
    for (int i = 0; i < 9; ++i) {
        const bool has = g.Spotlight(i)->GetComponent<Platform::Engine::BoxCollider2D>() != nullptr;
        EXPECT_EQ(has, i != 0 && i != 4 && i != 8) << "spotlight " << i;
        colliders += has;
    }
    EXPECT_EQ(colliders, 6);
    EXPECT_NE(PlantIn(g, 4).GetComponent<Platform::Engine::BoxCollider2D>(), nullptr)
        << "the drawn plant's trigger";

    // Occupied spotlights need a collider now as well, since dropping one plant on another is how
    // two plants exchange their slots.
    g.RearrangeButtonPressed();
    for (int i = 0; i < 9; ++i)
        EXPECT_NE(g.Spotlight(i)->GetComponent<Platform::Engine::BoxCollider2D>(), nullptr)
            << "every spotlight takes drops while rearranging: " << i;
}

// Nine grown plants of every species, as drawn: each slot's pot and plant keep to their own column
// and shelf, and none reaches the title.
// Cards carrying the shipped species, so that kept plants draw as in the game.
std::shared_ptr<const PlantCardCollectionSO> SpeciesCards() {
    // One card for each of the seven species, so that a plant of any of them finds its own config
    // and rules in the collection.
    std::vector<std::shared_ptr<const PlantCardSO>> cards;
    for (PlantType type :
         {PlantType::Monstera, PlantType::Calathea, PlantType::Dragontail, PlantType::PinkPrincess,
          PlantType::Pilea, PlantType::MonsteraAdansoii, PlantType::HoyaKerrii}) {
        // The card is copied into one that can be changed, because its config and rules are
        // replaced below with those loaded for the species.
        auto card = std::make_shared<PlantCardSO>(
            *Card(static_cast<int>(type), type, std::vector<StageSpec>(5, {Kind::TotalNumberOfGrowths, 99})));
        const PlantSpecies species = PlantSpeciesData::Load(type);
        card->plantConfig = species.Config;
        card->plantGenerationRules = species.Rules;
        cards.push_back(std::move(card));
    }
    return Collection(std::move(cards));
}

// For tests that look at drawn plants rather than at slots and names.
class GrownGreenhouse : public GreenhouseScreen {
protected:
    GrownGreenhouse() : GreenhouseScreen(SpeciesCards()) {}
    void SetUp() override {
        GreenhouseScreen::SetUp();
        RegisterPlantCloseupScene(*app_); // the plants' branch and leaf templates
    }
};

// Compares what is really drawn rather than where objects stand, since branches and leaves can
// reach far beyond a plant's own position. Nine slots take seven species, so Monstera and Calathea
// come twice.
TEST_F(GrownGreenhouse, NineGrownPlantsStayInTheirOwnSlotsUnderTheTitle) {
    const PlantType species[] = {PlantType::Monstera,     PlantType::Calathea, PlantType::Dragontail,
                                 PlantType::PinkPrincess, PlantType::Pilea,    PlantType::MonsteraAdansoii,
                                 PlantType::HoyaKerrii,   PlantType::Monstera, PlantType::Calathea};
    // Plants take the first free slot, so keeping them in this order puts species[i] into slot i.
    for (int i = 0; i < 9; ++i)
        KeepGrown("P" + std::to_string(i), species[i]);
    // A failed ASSERT inside KeepGrown() returns only from that helper; without this check the
    // test would go on with slots missing.
    if (HasFatalFailure())
        return;
    GreenhouseUIManager& g = Open();
    Advance(3);
    auto* camera = Platform::Engine::Camera::MainOf(*app_);
    ASSERT_NE(camera, nullptr);
    const auto& screen = EngineUI::Screen::Of(*app_);
    const auto items = Platform::Render::BuildDrawList(*app_, {camera, static_cast<int>(screen.Width()),
                                                               static_cast<int>(screen.Height()),
                                                               camera->cullingMask, true});
    using Platform::Render::PixelRect;
    std::array<std::optional<PixelRect>, 9> slots;
    // The title's rectangle, its lower edge in pixels from the top.
    const auto title = Platform::Play::Elements::ScreenRect(*g.TitleObject);
    ASSERT_TRUE(title);
    // The title's y counts up from the bottom of the screen while drawn rectangles count down from
    // the top, so it is turned round. On a screen 1000 high, a title whose lower edge is at 800
    // gives 200, and a plant may begin at y 200 or below.
    const float titleBottom = screen.Height() - title->y;
    // Widens a rectangle until it also covers another. From x 10, y 20, 30 wide, 40 high and a
    // second at x 25, y 5, 50 wide, 20 high, it makes x 10, y 5, 65 wide, 55 high. The first
    // rectangle is taken as it is, since starting from an empty one at the origin would stretch
    // every slot to the corner.
    auto grow = [](std::optional<PixelRect>& into, PixelRect r) {
        if (!into) {
            into = r;
            return;
        }
        const int x0 = std::min(into->x, r.x), y0 = std::min(into->y, r.y);
        into = PixelRect{x0, y0, std::max(into->Right(), r.Right()) - x0,
                         std::max(into->Bottom(), r.Bottom()) - y0};
    };
    for (const auto& item : items) {
        // Climbs from the drawn object through its parents, so pot, branches and leaves all count
        // towards the plant they hang from. Items that belong to no plant, such as the background,
        // are passed over.
        for (int slot = 0; slot < 9; ++slot)
            for (const GameObject* o = item.object; o; o = o->Parent())
                if (o == &PlantIn(g, slot))
                    grow(slots[static_cast<size_t>(slot)], item.bounds);
    }
    for (int a = 0; a < 9; ++a) {
        ASSERT_TRUE(slots[static_cast<size_t>(a)]) << "slot " << a << " draws nothing";
        const PixelRect& r = *slots[static_cast<size_t>(a)];
        EXPECT_GE(static_cast<float>(r.y), titleBottom) << "slot " << a << " reaches the title";
        // Starting at a + 1 compares each pair once, 36 pairs for nine slots, and never a slot
        // with itself.
        for (int b = a + 1; b < 9; ++b)
            EXPECT_TRUE(PixelRect::Intersect(r, *slots[static_cast<size_t>(b)]).IsEmpty())
                << "slots " << a << " and " << b << " meet: " << r.x << "," << r.y << " " << r.width << "x"
                << r.height << " and " << slots[static_cast<size_t>(b)]->x << ","
                << slots[static_cast<size_t>(b)]->y << " " << slots[static_cast<size_t>(b)]->width << "x"
                << slots[static_cast<size_t>(b)]->height;
    }
}

// Two drops that must change nothing: one on no spotlight and one on the plant's own. The file's
// write time is compared as well as its content, because saving the same data again would leave
// the names equal.
TEST_F(GreenhouseScreen, ADropOutsideTheSpotlightsOrOnItsOwnSlotPutsThePlantBackAndSavesNothing) {
    KeepInSlots({2});
    GreenhouseUIManager& g = Open();
    g.RearrangeButtonPressed();
    Frame();
    // Taken after rearranging has begun, so only the drops themselves are measured.
    const auto before = std::filesystem::last_write_time(dir_ / LSystemPlantCollection::FileName);
    GameObject& plant = PlantIn(g, 2);
    const auto start = plant.GetTransform().Position();
    // A point below the shelves, away from the spotlights. The plant has to come back to where the
    // drag began.
    Drag(g, plant, {0, -5.5f, 0});
    Advance(0.5);
    EXPECT_NEAR((plant.GetTransform().Position() - start).Length(), 0, 1e-4);
    Drag(g, plant, SpotlightAt(g, 2));
    Advance(0.5);
    EXPECT_EQ(g.Slots()[2].PlantObject.Get(), &plant);
    EXPECT_EQ(std::filesystem::last_write_time(dir_ / LSystemPlantCollection::FileName), before);
    EXPECT_EQ(FileNames()[2], "P2");
    // White has a green value of 1. The drag colours the spotlight under the plant and has to put
    // white back when it ends, whether or not the plant moved.
    for (auto* sprite : g.SpotlightGroup->GetComponentsInChildren<Platform::Render::SpriteRenderer>(true))
        EXPECT_EQ(sprite->Color().g, 1.0f) << "no spotlight stays tinted";
}

// Slot 6 is the first on the bottom shelf: 6 / 3 is group 2 and the remainder 0 is the left column
// at x -1.41. The plant object itself moves, so the same pointer has to turn up in the new slot,
// and plant and plate both change their parent group.
TEST_F(GreenhouseScreen, APlantDroppedOnAnEmptySlotMovesThereWithItsPlate) {
    KeepInSlots({2});
    GreenhouseUIManager& g = Open();
    g.RearrangeButtonPressed();
    Frame();
    GameObject& plant = PlantIn(g, 2);
    Drag(g, plant, SpotlightAt(g, 6));
    Advance(0.5);
    EXPECT_EQ(g.Slots()[6].PlantObject.Get(), &plant);
    EXPECT_EQ(g.Slots()[6].Index, 6);
    EXPECT_EQ(g.Slots()[2].PlantObject.Get(), nullptr);
    EXPECT_EQ(plant.GetTransform().Parent(), &g.PlantGroups[2]->GetTransform());
    EXPECT_FLOAT_EQ(plant.GetTransform().LocalPosition().x, -1.41f);
    EXPECT_EQ(g.Slots()[6].NamePlateObject->GetTransform().Parent(), &g.NameGroups[2]->GetTransform());
    EXPECT_EQ(PlateText(g, 6), "P2");
    // Looking at both slots in the file tells a move from a copy.
    EXPECT_EQ(FileNames()[6], "P2");
    EXPECT_EQ(FileNames()[2], "-");
    for (auto* r : plant.GetComponentsInChildren<Platform::Render::Renderer>(true)) {
        // A drag lifts the plant to another sorting layer and the drop has to bring it back. Icons
        // are left out because the drag does not touch the layer of children with "icon" in their
        // names.
        if (r->GetGameObject().Name().find("Icon") == std::string::npos) {
            EXPECT_EQ(r->SortingLayerName(), "Plant") << r->GetGameObject().Name();
        }
    }
}

// Only one plant is dragged; the other has to travel to the freed slot by itself. Slot 1 has the
// remainder 1 when divided by 3, so its column is x 0. Objects, plates and file are each checked,
// as they could disagree after an exchange.
TEST_F(GreenhouseScreen, TwoPlantsExchangeTheirSlotsAndTheirPlatesShowTheExchangedNames) {
    KeepInSlots({1, 3});
    GreenhouseUIManager& g = Open();
    g.RearrangeButtonPressed();
    Frame();
    GameObject& one = PlantIn(g, 1);
    GameObject& three = PlantIn(g, 3);
    Drag(g, one, SpotlightAt(g, 3));
    Advance(0.6);
    EXPECT_EQ(g.Slots()[3].PlantObject.Get(), &one);
    EXPECT_EQ(g.Slots()[1].PlantObject.Get(), &three);
    EXPECT_EQ(PlateText(g, 1), "P3");
    EXPECT_EQ(PlateText(g, 3), "P1");
    EXPECT_NEAR(three.GetTransform().LocalPosition().x, 0, 1e-3) << "moved to the middle of the top shelf";
    const auto names = FileNames();
    EXPECT_EQ(names[1], "P3");
    EXPECT_EQ(names[3], "P1");
    g.FinishPlantRearragement(nullptr);
    // No frame runs after rearranging ends, so an icon already marked for destruction may still be
    // found. It counts as gone.
    EXPECT_EQ(one.GetTransform().Find("HandIcon") != nullptr &&
                  !one.GetTransform().Find("HandIcon")->GetGameObject().IsDestroyPending(),
              false);
}

// Opened from the decoration screen, the greenhouse only picks a plant: taps remember it and the
// panel's button hands it over. Two plants are tapped to show that the later one counts.
TEST_F(GreenhouseScreen, InDecorationPickModeOnePressTakesThePlantTappedLastOnce) {
    KeepInSlots({0, 1});
    const std::string idB = *collection->GetGreenhousePlantByIndex(1)->Id;
    // Has to be there before Open(), because the greenhouse tells from the previous screen that a
    // plant is being picked.
    manager->PreviousScreens.AddToPreviousScreens(GreenhouseUIManager::DecorationScene);
    GreenhouseUIManager& g = Open();
    ASSERT_TRUE(g.DecorationPickMode());
    ASSERT_NE(g.DecorationPanel(), nullptr);
    EXPECT_FALSE(g.BottomPanel->ActiveSelf());
    EngineUI::Button* select = nullptr;
    // The panel's back button is known by its tag, so the button without that tag is the one that
    // selects.
    for (auto* b : g.DecorationPanel()->GetComponentsInChildren<EngineUI::Button>(true))
        if (!b->GetGameObject().CompareTag(GreenhouseUIManager::BackButtonTag))
            select = b;
    ASSERT_NE(select, nullptr);
    // Nothing has been tapped yet, so there is nothing to hand over.
    EXPECT_FALSE(select->Interactable());
    PlantIn(g, 0).GetComponent<PlantDragAndDrop>()->OnClick();
    PlantIn(g, 1).GetComponent<PlantDragAndDrop>()->OnClick();
    EXPECT_EQ(g.ActionPanel(), nullptr);
    select->Press();
    EXPECT_EQ(collection->PlantToMoveGuid, idB) << "the plant tapped last";
    // Cleared between the presses; otherwise the value left by the first would hide whether the
    // second wrote anything.
    collection->PlantToMoveGuid.clear();
    select->Press();
    EXPECT_EQ(collection->PlantToMoveGuid, "") << "a second press picks nothing";
    // Reading takes the entry off the list, so the two reads differ: the first finds the
    // greenhouse and the second no longer does. That shows the presses added it just once.
    EXPECT_EQ(manager->PreviousScreens.LastScreen(), GreenhouseUIManager::SceneName);
    EXPECT_EQ(manager->PreviousScreens.LastScreen(), "");
}

// Calls the hand-over with an id instead of pressing the panel's button, so it covers the step
// that passes the id to the collection for the decoration screen to read.
TEST_F(GreenhouseScreen, InDecorationPickModeTheSelectedPlantIsHandedBack) {
    KeepInSlots({0, 1});
    const std::string idB = *collection->GetGreenhousePlantByIndex(1)->Id;
    manager->PreviousScreens.AddToPreviousScreens(GreenhouseUIManager::DecorationScene);
    GreenhouseUIManager& g = Open();
    PlantIn(g, 0).GetComponent<PlantDragAndDrop>()->OnClick();
    PlantIn(g, 1).GetComponent<PlantDragAndDrop>()->OnClick();
    g.SelectPlantForDecoration(idB);
    EXPECT_EQ(collection->PlantToMoveGuid, idB);
}

// Removes the plant through the callback directly, without panel or dialogue. The plant in slot 0
// stays as a control: its pot must not come free along with the other one.
TEST_F(GreenhouseScreen, SendingAPlantAwayReturnsItsPotAndEmptiesItsSlot) {
    KeepInSlots({0, 4});
    GreenhouseUIManager& g = Open();
    // The id is copied now, because the stored plant no longer exists when it is looked up below.
    const std::string id = *collection->GetGreenhousePlantByIndex(4)->Id;
    GameObject& plant = PlantIn(g, 4);
    g.SendawayPlantCallback(plant);
    Frame();
    EXPECT_EQ(FreeCopies(SlotPots[4]), 1) << "the pot is back";
    EXPECT_EQ(FreeCopies(SlotPots[0]), 0);
    EXPECT_EQ(g.Slots()[4].PlantObject.Get(), nullptr);
    EXPECT_EQ(g.Slots()[4].NamePlateObject.Get(), nullptr);
    EXPECT_EQ(collection->GetGreenhousePlantById(id), nullptr);
    EXPECT_EQ(FileNames()[4], "-");
    // The emptied slot can take drops again.
    EXPECT_NE(g.Spotlight(4)->GetComponent<Platform::Engine::BoxCollider2D>(), nullptr);
}

// Follows one full turn of the panels: a tap hides the bottom panel at once, the action panel
// slides up to its raised height within half a second, and closing removes it and shows the bottom
// panel again.
TEST_F(GreenhouseScreen, TheActionPanelRisesAndClosingItBringsTheBottomPanelBack) {
    KeepInSlots({0});
    GreenhouseUIManager& g = Open();
    PlantActionUIManager& actions = Tap(g, 0);
    EXPECT_EQ(actions.TitleText->GetText(), "P0");
    EXPECT_FALSE(g.BottomPanel->ActiveSelf());
    Advance(0.5);
    EXPECT_NEAR(g.ActionPanel()->GetComponent<EngineUI::RectTransform>()->AnchoredPosition().y,
                GreenhouseUIManager::ActionPanelRaisedY, 1e-3);
    actions.CloseButtonPressed();
    Advance(0.5);
    EXPECT_EQ(g.ActionPanel(), nullptr);
    EXPECT_TRUE(g.BottomPanel->ActiveSelf());
}

// Walks the whole farewell: action panel, goodbye dialogue, then a close-up with the script
// running, and only the script's command removes the plant. The plant has to stay in the file
// until that command, so a script cut short does not lose it.
TEST_F(GreenhouseScreen, TheGoodbyeRitualRemovesThePlantForGoodAndReturnsItsPot) {
    KeepInSlots({3});
    GreenhouseUIManager& g = Open();
    const std::string id = *collection->GetGreenhousePlantByIndex(3)->Id;
    PlantActionUIManager& actions = Tap(g, 3);
    actions.SendawayButtonPressed();
    Frame();
    auto* goodbye = g.InterfaceCanvas->GetComponentInChildren<GoodbyeDialogueUIManager>(true);
    ASSERT_NE(goodbye, nullptr);
    goodbye->SendawayButtonPressed();
    Frame();
    EXPECT_EQ(dialogue->started, (std::vector<std::string>{"Greenhouse_Goodbye"}));
    EXPECT_FALSE(g.GreenhouseSceneGroup->ActiveSelf()) << "the greenhouse hides behind the close-up";
    auto* past = g.InterfaceCanvas->GetComponentInChildren<PastPlantCloseupUIManager>(true);
    ASSERT_NE(past, nullptr);
    // The script reaches the close-up through this command, so it may be registered only while the
    // close-up exists. The end of the test checks that it is gone again.
    EXPECT_TRUE(runner->HasCommandHandler(PastPlantCloseupUIManager::CommandName));
    EXPECT_EQ(FileNames()[3], "P3") << "kept until the script ends";

    // Called by hand, in place of the command the script would give. After 1.6 seconds the plant
    // has left the file; another 2.6 seconds later, 4.2 in all, the greenhouse is shown again.
    past->SayGoodbyeToPlant();
    Advance(1.6);
    EXPECT_EQ(FileNames()[3], "-");
    EXPECT_EQ(FreeCopies(SlotPots[3]), 1) << "the pot is back";
    Advance(1.5 + 0.5 + 0.6);
    EXPECT_TRUE(g.GreenhouseSceneGroup->ActiveSelf());
    EXPECT_EQ(g.ActionPanel(), nullptr);
    EXPECT_EQ(g.Slots()[3].PlantObject.Get(), nullptr);
    EXPECT_FALSE(runner->HasCommandHandler(PastPlantCloseupUIManager::CommandName))
        << "gone with the close-up";
}

// Backing out at the first question must leave no trace: plant and pot stay as they were and no
// script has been started.
TEST_F(GreenhouseScreen, ClosingTheGoodbyeDialogueKeepsThePlant) {
    KeepInSlots({3});
    GreenhouseUIManager& g = Open();
    Tap(g, 3).SendawayButtonPressed();
    Frame();
    auto* goodbye = g.InterfaceCanvas->GetComponentInChildren<GoodbyeDialogueUIManager>(true);
    goodbye->CloseButton->Press();
    Advance(0.5);
    EXPECT_EQ(g.InterfaceCanvas->GetComponentInChildren<GoodbyeDialogueUIManager>(true), nullptr);
    EXPECT_EQ(FileNames()[3], "P3");
    EXPECT_EQ(FreeCopies(SlotPots[3]), 0) << "the plant keeps its pot";
    EXPECT_TRUE(dialogue->started.empty());
}

// The node counts as already seen, so the dialogue manager does not start it. The close-up must
// then undo itself, since no script will ever call its command and the player would be left there
// with the greenhouse hidden.
TEST_F(GreenhouseScreen, AGoodbyeThatDoesNotStartKeepsThePlantAndReturnsToTheGreenhouse) {
    dialogue->seen = "Greenhouse_Goodbye";
    KeepInSlots({3});
    GreenhouseUIManager& g = Open();
    Tap(g, 3).SendawayButtonPressed();
    Frame();
    g.InterfaceCanvas->GetComponentInChildren<GoodbyeDialogueUIManager>(true)->SendawayButtonPressed();
    Advance(0.5);
    EXPECT_TRUE(g.GreenhouseSceneGroup->ActiveSelf());
    EXPECT_EQ(g.InterfaceCanvas->GetComponentInChildren<PastPlantCloseupUIManager>(true), nullptr);
    EXPECT_EQ(g.ActionPanel(), nullptr);
    EXPECT_EQ(FileNames()[3], "P3");
    EXPECT_NE(g.Slots()[3].PlantObject.Get(), nullptr);
}

// "Change pot" with no pot screen to open (the shipped greenhouse has none yet, or its copy holds no
// pot chooser): the greenhouse stays shown and the player goes on from the action panel.
struct NoPotScreenRow {
    // Becomes part of the test's name, so it may hold only letters and digits and has to differ
    // between rows.
    const char* name;
    // True gives the panel a valid template whose copy lacks a pot chooser; false gives it no
    // template at all.
    bool templateWithoutChooser;
};

// GoogleTest finds this by the argument's type and uses it to print the row's name in messages
// instead of its raw bytes. It has to stay in the same namespace as NoPotScreenRow.
void PrintTo(const NoPotScreenRow& row, std::ostream* os) {
    *os << row.name;
}

class ChangePotWithoutAScreen : public GreenhouseScreen,
                                public ::testing::WithParamInterface<NoPotScreenRow> {};

// Both rows must end alike: greenhouse shown, panel still usable and one error logged. The wait of
// 1.2 seconds leaves time for fades, so a greenhouse that is hidden late would be noticed.
TEST_P(ChangePotWithoutAScreen, KeepsTheGreenhouseShown) {
    KeepInSlots({5});
    GreenhouseUIManager& g = Open();
    PlantActionUIManager& actions = Tap(g, 5);
    if (GetParam().templateWithoutChooser)
        actions.PotSelectionScreenTemplate =
            Template("NotAPotScreen", [](GameObject& root) { root.AddComponent<EngineUI::RectTransform>(); });
    else
        actions.PotSelectionScreenTemplate = {};
    // The error is expected here, so it is recorded but not printed. Both settings are undone
    // before the first check, because a failing ASSERT would otherwise leave the console quiet for
    // later tests.
    Platform::Core::Console::SetQuiet(true);
    Platform::Core::Console::StartRecording();
    actions.ChangePotButton->Press();
    Advance(1.2);
    auto console = Platform::Core::Console::StopRecording();
    Platform::Core::Console::SetQuiet(false);
    EXPECT_TRUE(g.GreenhouseSceneGroup->ActiveSelf());
    EXPECT_TRUE(g.GreenhouseBackground->ActiveSelf());
    ASSERT_NE(g.ActionPanel(), nullptr);
    EXPECT_TRUE(g.ActionPanel()->ActiveInHierarchy());
    EXPECT_TRUE(actions.CloseButton->IsInteractable()) << "the panel still closes";
    // Exactly one: none would leave the missing screen unreported, and more would mean that it was
    // reported twice.
    EXPECT_EQ(std::count_if(console.begin(), console.end(),
                            [](const auto& line) {
                                return line.level == Platform::Core::ConsoleLevel::Error &&
                                       line.text.find("pot selection screen") != std::string::npos;
                            }),
              1);
}

// The last argument names each run after its row, as in
// Screens/ChangePotWithoutAScreen.KeepsTheGreenhouseShown/NoTemplate, rather than by a number.
INSTANTIATE_TEST_SUITE_P(Screens, ChangePotWithoutAScreen,
                         ::testing::Values(NoPotScreenRow{"NoTemplate", false},
                                           NoPotScreenRow{"TemplateWithoutAPotChooser", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Differs from a goodbye that does not start: here the node is recorded as started but ends
// without giving its command. An end without the command must count as no farewell, so the plant
// and its pot are kept.
TEST_F(GreenhouseScreen, AGoodbyeWhoseScriptCannotRunKeepsThePlantAndReturnsToTheGreenhouse) {
    dialogue->failing = "Greenhouse_Goodbye"; // ends at once, as a node the scripts lack does
    KeepInSlots({3});
    GreenhouseUIManager& g = Open();
    Tap(g, 3).SendawayButtonPressed();
    Frame();
    Platform::Core::Console::SetQuiet(true);
    g.InterfaceCanvas->GetComponentInChildren<GoodbyeDialogueUIManager>(true)->SendawayButtonPressed();
    Advance(0.5);
    Platform::Core::Console::SetQuiet(false);
    EXPECT_EQ(dialogue->started, (std::vector<std::string>{"Greenhouse_Goodbye"}));
    EXPECT_TRUE(g.GreenhouseSceneGroup->ActiveSelf());
    EXPECT_EQ(g.InterfaceCanvas->GetComponentInChildren<PastPlantCloseupUIManager>(true), nullptr);
    EXPECT_EQ(FileNames()[3], "P3");
    EXPECT_EQ(FreeCopies(SlotPots[3]), 0) << "the plant keeps its pot";
    EXPECT_NE(g.Slots()[3].PlantObject.Get(), nullptr);
}

// Follows one pot through the pot screen and back. The greenhouse is hidden meanwhile, so what it
// shows on return has to agree with what was chosen there.
TEST_F(GreenhouseScreen, APotChangedOnThePotScreenShowsWhenItCloses) {
    KeepInSlots({5});
    // The plant wears the one copy the player owns of its pot.
    const std::string plantID = collection->GetGreenhousePlantByIndex(5)->Id.value_or("");
    // The order matters. The plant first goes back to the default pot, -1, then the player
    // receives one copy of the other pot, and only then is that copy put on the plant. That leaves
    // no copy free, which the ASSERT below confirms.
    collection->EquipPotOnStoredPlant(plantID, -1);
    manager->UIModel->RewardPotItemToPlayerByID(SlotPots[5]);
    manager->UIModel->EquipPot(SlotPots[5], plantID, false);
    ASSERT_EQ(FreeCopies(SlotPots[5]), 0);
    GreenhouseUIManager& g = Open();
    PlantActionUIManager& actions = Tap(g, 5);
    ASSERT_TRUE(actions.PotSelectionScreenTemplate.IsValid()) << "the greenhouse ships the pot screen";
    actions.ChangePotButtonPressed();
    Advance(0.6);
    EXPECT_FALSE(g.GreenhouseSceneGroup->ActiveSelf());
    LoadSelectPotScreen* screen = nullptr;
    // The pot screen stands among the scene's root objects, not under the interface canvas, so the
    // roots are searched.
    for (GameObject* root : app_->Scenes().ActiveScene()->RootObjects())
        if (auto* found = root->GetComponent<LoadSelectPotScreen>())
            screen = found;
    ASSERT_NE(screen, nullptr);
    // The screen works on the very model that stands in the greenhouse, which is why a chosen pot
    // shows there without building the plant anew.
    EXPECT_EQ(screen->plantDisplayModel, g.ModelOf(PlantIn(g, 5)));
    ASSERT_NE(screen->CellOf(SlotPots[5]), nullptr);
    EXPECT_EQ(screen->PreviousEquippedPot(), screen->CellOf(SlotPots[5])) << "the plant's own pot is marked";

    // Back to the default pot: the greenhouse plant's copy comes free.
    screen->DefaultCell()->Button->Press();
    screen->ActionButton->Press();
    // The single copy is free again, one of one, as soon as the default pot is applied and before
    // the screen closes.
    EXPECT_EQ(screen->CellOf(SlotPots[5])->AmountShown(), "1/1");
    screen->BackButton->Press();
    Advance(1.2);
    EXPECT_TRUE(g.GreenhouseSceneGroup->ActiveSelf());
    // The pot is recorded in the slot's data, in the plant behind the model and in the file; the
    // three are read separately because each could be left behind.
    EXPECT_EQ(g.Slots()[5].PlantData->EquippedPotID, -1);
    EXPECT_EQ(g.ModelOf(PlantIn(g, 5))->CurrentPlant()->EquippedPotID, -1);
    EXPECT_EQ(Reloaded().GetGreenhousePlantByIndex(5)->EquippedPotID, -1) << "PlantCollection.dat records it";
    EXPECT_EQ(FreeCopies(SlotPots[5]), 1);
}

// The same close-up as in the goodbye but without a script, so a button ends it rather than a
// command. Everything hidden on the way in has to come back, and the plant must still be in the
// file.
TEST_F(GreenhouseScreen, APlantsCloseUpHidesTheGreenhouseUntilItsFirstButtonClosesIt) {
    KeepInSlots({2});
    GreenhouseUIManager& g = Open();
    Tap(g, 2).UpcloseButtonPressed();
    Frame();
    EXPECT_FALSE(g.GreenhouseSceneGroup->ActiveSelf());
    EXPECT_FALSE(g.GreenhouseBackground->ActiveSelf());
    EXPECT_TRUE(g.CloseupBackground->ActiveSelf());
    // Nothing of the greenhouse stands over the plant: no title, no name plates, no action panel.
    EXPECT_FALSE(g.TitleObject->ActiveSelf());
    for (auto& names : g.NameGroups)
        EXPECT_FALSE(names->ActiveSelf());
    ASSERT_NE(g.ActionPanel(), nullptr);
    // The action panel is not destroyed but made invisible, and it must also stop taking touches,
    // or it would catch presses meant for the close-up.
    EXPECT_EQ(EngineUI::CanvasGroup::EffectiveAlpha(*g.ActionPanel()), 0);
    EXPECT_FALSE(EngineUI::CanvasGroup::BlocksRaycasts(*g.ActionPanel()));
    auto* past = g.InterfaceCanvas->GetComponentInChildren<PastPlantCloseupUIManager>(true);
    ASSERT_NE(past, nullptr);
    ASSERT_NE(past->Model(), nullptr);
    EXPECT_EQ(past->Model()->CurrentPlant()->Name, "P2");
    EXPECT_TRUE(dialogue->started.empty()) << "a close-up without a goodbye";
    past->GetGameObject().GetComponentInChildren<EngineUI::Button>()->Press();
    Advance(0.5);
    EXPECT_TRUE(g.GreenhouseSceneGroup->ActiveSelf());
    EXPECT_FALSE(g.CloseupBackground->ActiveSelf());
    EXPECT_TRUE(g.BottomPanel->ActiveSelf());
    EXPECT_TRUE(g.TitleObject->ActiveSelf());
    for (auto& names : g.NameGroups)
        EXPECT_TRUE(names->ActiveSelf());
    // The panel may be gone by now or still be there; if it is there, it has to be fully visible
    // again.
    if (g.ActionPanel()) {
        EXPECT_EQ(EngineUI::CanvasGroup::EffectiveAlpha(*g.ActionPanel()), 1);
    }
    EXPECT_EQ(g.InterfaceCanvas->GetComponentInChildren<PastPlantCloseupUIManager>(true), nullptr);
    EXPECT_EQ(FileNames()[2], "P2");
}

// Works on a greenhouse without plants, so it also shows that an empty collection opens. The scene
// changes only after a delay, hence the wait.
TEST_F(GreenhouseScreen, HomeGoesBackToTheRoom) {
    GreenhouseUIManager& g = Open();
    g.HomeButtonPressed();
    Advance(0.6);
    EXPECT_EQ(app_->Scenes().ActiveSceneName(), GreenhouseUIManager::RoomScene);
}

// The toggle switches the groups that hold the plates rather than single plates, so shelves
// without plants are checked too.
TEST_F(GreenhouseScreen, NamesToggleShowsAndHidesEveryPlate) {
    KeepInSlots({0});
    GreenhouseUIManager& g = Open();
    g.NamesToggle->SetIsOn(false);
    for (auto& group : g.NameGroups)
        EXPECT_FALSE(group->ActiveSelf());
    g.NamesToggle->SetIsOn(true);
    for (auto& group : g.NameGroups)
        EXPECT_TRUE(group->ActiveSelf());
}

} // namespace
