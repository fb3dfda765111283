/*
 * Puts a potted plant, two pegs on one spot and a status line into a scene and decides which peg
 * is visible. Build creates the objects and hands references to SnapshotGalleryRoom, which then
 * works through its lifecycle: Awake publishes the room and gives the display its model, and Start
 * writes the save flags, grows the plant and draws it. DisplayPegStatus reads the same flags back
 * from the game state, so they have to be written before it runs.
 */
#include "dev/SnapshotGallery.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/ExternalShare/IExternalShareService.h"
#include "game/Hub/Audio/AudioHelper.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/LSystemPlantDisplayModel.h"
#include "game/Plants/LSystemPlantDisplayManager.h"
#include "game/PlayerState/IProvider.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/Screenshot/IScreenshotService.h"
#include "game/Screenshot/ScreenshotService.h"
#include "game/Snapshot/OpenPolaroid.h"
#include "game/Snapshot/PolaroidTemplates.h"
#include "game/UI/SceneCanvases.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Render/Sprite.h"
#include "platform/Render/SpriteRenderer.h"

#include <stdexcept>

namespace Orvane::Tessary::Dev {

namespace {

using namespace Platform::Engine;
using Platform::Core::Color;
using Platform::Render::SpriteRenderer;

const Color Ink{0.16f, 0.3f, 0.22f, 1};
// The pot and both pegs share this order; the indicator uses PotOrder + 1, that is 11, so that it
// is drawn over the peg.
constexpr int PotOrder = 10;
// Applied to the plant object, so it also halves the offsets of its children: the pot's local y of
// 1.0 becomes 0.5, which puts the pot at -3.4 + 0.5 = -2.9 in the scene.
constexpr float PlantScale = 0.5f;
// A plant with a few generations shows what the picture is of.
constexpr int ShownGenerations = 4;

SpriteRenderer& SpriteOn(GameObject& o, const char* key, int order) {
    auto& sprite = o.AddComponent<SpriteRenderer>();
    sprite.SetSprite(Platform::Render::Sprite::FromKey(key));
    sprite.SetSortingOrder(order);
    return sprite;
}

// Adds a line of text across the canvas, 160 units narrower than it, with its top edge fromTop
// units below the canvas top. Anchors and pivot lie on the top edge, so the offset is negated to
// move down. The box is twice the font size high: size 64 gives 128.
Platform::Engine::UI::Text& Line(GameObject& canvas, const std::string& name, float fromTop, float size,
                                 const std::string& text) {
    GameObject& o = canvas.CreateChild(name);
    auto& rt = o.AddComponent<Platform::Engine::UI::RectTransform>();
    rt.SetAnchors({0, 1}, {1, 1});
    rt.SetPivot({0.5f, 1});
    rt.SetSizeDelta({-160, size * 2});
    rt.SetAnchoredPosition({0, -fromTop});
    auto& t = o.AddComponent<Platform::Engine::UI::Text>();
    // The text only informs, so it must not take taps meant for what lies under it.
    t.raycastTarget = false;
    t.SetFontSize(size);
    t.SetColor(Ink);
    t.SetAlignment(Platform::Engine::UI::Text::HorizontalAlignment::Center,
                   Platform::Engine::UI::Text::VerticalAlignment::Middle);
    t.SetText(text);
    return t;
}

void Build(Scene& scene) {
    auto& context = scene.CreateGameObject("SceneContext").AddComponent<SceneContext>();
    context.AddInstaller<Screenshot::ScreenshotService>();
    GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag(Camera::MainCameraTag);
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>().backgroundColor = {0.95f, 0.92f, 0.86f, 1};

    GameObject& plant = scene.CreateGameObject("Plant");
    plant.GetTransform().SetLocalPosition({-0.7f, -3.4f, 0});
    plant.GetTransform().SetLocalScale({PlantScale, PlantScale, 1});
    // The pot stands on the plant object's origin, as the capture's offset expects.
    GameObject& pot = plant.CreateChild("Pot");
    pot.GetTransform().SetLocalPosition({0, 1.0f, 0});
    auto& potSprite = SpriteOn(pot, "Sprites/pot_happy", PotOrder);
    GameObject& parts = pot.CreateChild("PlantParts");
    auto& display = plant.AddComponent<LSystemPlantDisplayManager>();
    display.Pot = &potSprite;
    display.PlantObject = &parts;

    GameObject& filled = scene.CreateGameObject("SnapshotPeg");
    filled.GetTransform().SetLocalPosition({1.4f, 1.2f, 0});
    SpriteOn(filled, "Sprites/Snapshot/Peg", PotOrder);
    filled.AddComponent<BoxCollider2D>().size = {1.2f, 1.7f};
    auto& peg = filled.AddComponent<OpenPolaroid>();
    peg.PolaroidScreenTemplate = ShippedPolaroidScreenTemplate();
    peg.PotAndPlant = &plant;
    peg.PlantDisplay = &display;
    GameObject& indicator = filled.CreateChild("SnapshotPegIndicator");
    indicator.GetTransform().SetLocalPosition({0, -1.1f, 0});
    SpriteOn(indicator, "Sprites/TutorialHand", PotOrder + 1);
    peg.TutorialIndicator = &indicator;
    // Stands exactly where the filled peg stands, so switching between the two looks like one peg
    // changing. It has no collider and no OpenPolaroid, so an empty peg opens nothing.
    GameObject& empty = scene.CreateGameObject("SnapshotPegEmpty");
    empty.GetTransform().SetLocalPosition({1.4f, 1.2f, 0});
    SpriteOn(empty, "Sprites/Snapshot/Peg", PotOrder).SetColor({0.6f, 0.6f, 0.6f, 0.5f});

    UI::SceneCanvases canvases = UI::AddSceneCanvases(scene);
    GameObject& root = canvases.sceneRoot->GetGameObject();
    Line(root, "SnapshotGalleryTitle", 120, 64, "Snapshot gallery").SetBold(true);
    auto& room = scene.CreateGameObject("SnapshotGalleryRoom").AddComponent<SnapshotGalleryRoom>();
    // On a canvas 2340 units high this is 2140 from the top, or 200 above the bottom. The line
    // starts empty and is written by DisplayFirstSnapDialogue.
    room.status = &Line(root, "SnapshotGalleryStatus", 2340 - 200, 44, "");
    room.filledPeg = &filled;
    room.emptyPeg = &empty;
    room.pegIndicator = &indicator;
    room.plant = &display;
}

} // namespace

// The state is required, because Start and DisplayPegStatus use it without a check. The container
// must not be null either, but the game manager may be missing from it: Awake and Start test for
// that and then leave out the model and the growth.
void SnapshotGalleryRoom::InjectDependencies(std::shared_ptr<PlayerState::IProvider> state,
                                             std::shared_ptr<Platform::DI::Container> container) {
    if (!state)
        throw std::invalid_argument("The snapshot gallery needs the game state");
    state_ = std::move(state);
    gameManager_ = container->TryResolve<GameManager>();
}

// Before the display starts: it keeps the model it starts with.
void SnapshotGalleryRoom::Awake() {
    // Paired with Uninstall in OnDestroy, so that the installed pointer does not outlive this
    // component.
    ISnapshotRoom::Install(this);
    // The display gets a plain pointer; the shared gameManager_ keeps the manager that holds the
    // model alive while the room exists.
    if (auto* display = plant.Get(); display && gameManager_)
        display->SetModel(gameManager_->LSystemModel.get());
}

void SnapshotGalleryRoom::OnDestroy() {
    ISnapshotRoom::Uninstall(this);
}

void SnapshotGalleryRoom::Start() {
    GameStateNew& state = state_->GameState();
    // DisplayPegStatus needs both values to show the filled peg, so setting one alone would leave
    // the empty one on view.
    state.SetGameStateValue("SnapUnlocked", true);
    state.SetGameStateValue("SnapFilled", true);
    LSystemPlantDisplayModel* model = gameManager_ ? gameManager_->LSystemModel.get() : nullptr;
    if (LSystemPlant* current = model ? model->CurrentPlant() : nullptr) {
        // Grows until the count reaches four; a plant already there is left as it is. If each call
        // adds one, a count of 1 takes three calls. A call that leaves the count unchanged ends
        // the loop, which would otherwise never finish.
        while (current->GetCurrentNumberOfGrowthCount() < ShownGenerations) {
            const int before = current->GetCurrentNumberOfGrowthCount();
            current->ForceGrowPlant();
            if (current->GetCurrentNumberOfGrowthCount() == before)
                break;
        }
        // Outside the loop, so a plant that needed no growth is turned thirsty too.
        current->SetPlantStatusToThirsty();
    }
    if (auto* display = plant.Get()) {
        // Comes after the growth, so that the new generations are there to be drawn. It also runs
        // when there is no model or no current plant.
        display->DisplayPotStatusAndPlants(PlantStatus::Thirsty, false);
    }
    DisplayPegStatus();
}

// Activates one peg and deactivates the other from a single condition, so the two are never both
// set active here. A peg with SnapFilled true but SnapUnlocked false counts as empty.
void SnapshotGalleryRoom::DisplayPegStatus() {
    const GameStateNew& state = state_->GameState();
    const bool filled = state.SnapFilled && state.SnapUnlocked;
    if (auto* peg = filledPeg.Get())
        peg->SetActive(filled);
    if (auto* peg = emptyPeg.Get())
        peg->SetActive(!filled);
    // The hint stays until the first snapshot has been displayed, and is never switched on for an
    // empty peg.
    if (auto* indicator = pegIndicator.Get())
        indicator->SetActive(filled && !state.OtherTutorialElementState.FirstSnapDisplayed);
}

// Stands in for the room's dialogue by writing a fixed text on the status line; without a live
// text object it does nothing.
void SnapshotGalleryRoom::DisplayFirstSnapDialogue() {
    if (auto* text = status.Get())
        text->SetText(SnapshotGalleryFirstSnapText);
}

void RegisterSnapshotGallery(Application& app) {
    app.Scenes().Register(SnapshotGallerySceneName, &Build);
}

} // namespace Orvane::Tessary::Dev
