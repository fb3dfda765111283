/*
 * Draws the current plant and its pot in the scene. A display request waits until the inventory is
 * loaded and then goes to the controller, which is made on first use. Showing a pot places the
 * plant and starts a sprite load; when that load ends, the old parts are destroyed, the controller
 * is asked for the new ones and listeners are told. Each branch or leaf becomes one object under
 * the pot, animated only if its component is marked new or changed. The pot step uses the
 * controller without making it, so the controller must exist before a pot is shown.
 */
#include "game/LSystem/LSystemPlantDisplayManager.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/LSystem/HangingLeaf.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/LSystemPlantDisplayModel.h"
#include "game/LSystem/LeafAnimator.h"
#include "game/LSystem/PlantStatusDisplayManager.h"
#include "game/LSystem/StemAnimator.h"
#include "game/LSystem/StraightBranch.h"
#include "game/Rooms/IClassicCollections.h"
#include "game/Util/Log.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Transform.h"
#include "platform/Media/Skeleton.h"
#include "platform/Render/LineRenderer.h"
#include "platform/Render/Sprite.h"
#include "platform/Render/SpriteRenderer.h"

#include <stdexcept>

using Platform::Core::Vector3;
using Platform::Engine::FrameCall;
using Platform::Engine::GameObject;

void LSystemPlantDisplayManager::InjectDependencies(
    Platform::DI::Optional<SceneObjectFactory> factory,
    Platform::DI::Optional<Platform::Assets::Loader> loader, Platform::DI::Optional<IPlantPotItems> pots,
    Platform::DI::Optional<IInventory> inventory,
    Platform::DI::Optional<LSystemPlantDisplayModel> gameModel) {
    factory_ = factory;
    loader_ = loader;
    pots_ = pots;
    inventory_ = inventory;
    gameModel_ = gameModel;
}

// The model and the pot items are read once, when the controller is made, so injection has to come
// first. A model already set wins over the injected one.
void LSystemPlantDisplayManager::EnsureController() {
    if (controller_)
        return;
    if (!model_)
        model_ = gameModel_.get();
    controller_ = std::make_unique<LSystemPlantDisplayController>(
        model_, this, GetGameObject().GetComponent<PlantStatusDisplayManager>(), pots_.get());
}

void LSystemPlantDisplayManager::Start() {
    EnsureController();
    controller_->DisplayPlantName();
}

void LSystemPlantDisplayManager::InitialiseUI() {
    EnsureController();
    controller_->DisplayPlantName();
}

void LSystemPlantDisplayManager::SetPlantStatus(PlantStatus status) {
    EnsureController();
    controller_->SetPlantStatus(status);
    controller_->DisplayPlantStatus(status);
}

// The pending value has two levels: the outer one says that a request waits, the inner one holds a
// forced status. With forceStatus false the inner level is empty, the status argument is ignored
// and the plant's current status is shown. A newer request replaces one still waiting.
void LSystemPlantDisplayManager::DisplayPotStatusAndPlants(PlantStatus status, bool forceStatus) {
    EnsureController();
    pendingDisplay_ = forceStatus ? std::optional<PlantStatus>(status) : std::nullopt;
    if (inventory_ && !inventory_->InventoryLoaded()) {
        SetFrameCalls(FrameCall::Update);
        return;
    }
    Update();
}

void LSystemPlantDisplayManager::Update() {
    if (!pendingDisplay_ || (inventory_ && !inventory_->InventoryLoaded()))
        return;
    SetFrameCalls(FrameCall::None);
    auto forced = *pendingDisplay_;
    // Cleared before the controller is called, so a request made while displaying is not wiped out
    // afterwards.
    pendingDisplay_.reset();
    if (forced)
        controller_->DisplayPlantStatus(*forced);
    else
        controller_->DisplayCurrentPlantStatus();
}

void LSystemPlantDisplayManager::PlacePlant(Platform::Core::Vector2 plantStart) {
    if (auto* plant = PlantObject.Get())
        plant->GetTransform().SetLocalPosition({plantStart.x, plantStart.y, 0});
}

void LSystemPlantDisplayManager::ShowSavedPot(const Platform::Assets::AssetReference& sprite,
                                              Platform::Core::Vector2 plantStart) {
    PlacePlant(plantStart);
    LoadPot(loader_ ? loader_->LoadAssetAsync(sprite) : Platform::Assets::Handle{});
}

void LSystemPlantDisplayManager::ShowSavedPotLegacy(const std::string& spriteKey,
                                                    Platform::Core::Vector2 plantStart) {
    PlacePlant(plantStart);
    LoadPot(loader_ ? loader_->LoadAssetAsync(spriteKey) : Platform::Assets::Handle{});
}

// Each call takes a new number, and only the latest may finish. If request 1 completes after
// request 2 has started, PotLoaded sees 1 against 2 and returns, so the plant is not drawn for an
// outdated pot.
void LSystemPlantDisplayManager::LoadPot(Platform::Assets::Handle handle) {
    const uint64_t request = ++potRequest_;
    potLoad_.Release();
    potLoad_ = handle;
    // With no loader or no valid handle there is nothing to wait for, so the plant is drawn at
    // once with the sprite the pot already has.
    if (!potLoad_.IsValid()) {
        PotLoaded(request);
        return;
    }
    // The load can outlast this object, so the callback holds a Ref and checks it instead of
    // capturing a plain pointer.
    Platform::Engine::Ref<LSystemPlantDisplayManager> self = this;
    potLoad_.OnCompleted([self, request] {
        if (auto* manager = self.Get())
            manager->PotLoaded(request);
    });
}

void LSystemPlantDisplayManager::PotLoaded(uint64_t request) {
    // A newer request redraws when its own load completes.
    if (request != potRequest_)
        return;
    // A failed load is logged and leaves the old sprite; the plant parts are drawn in either case.
    if (potLoad_.IsValid()) {
        if (auto asset = potLoad_.Result()) {
            if (auto* pot = Pot.Get())
                pot->SetSprite(Platform::Render::Sprite::FromKey(asset->Key));
        } else {
            Log::Error("Pot sprite could not be loaded: '" + potLoad_.Key() + "'");
        }
    }
    AfterPot();
}

// The old parts go first, or the destroying step would take the new ones with it. The callback and
// the event come last, when the controller has been asked to draw.
void LSystemPlantDisplayManager::AfterPot() {
    DestroyPlantParts();
    controller_->DisplayPlantParts();
    if (PostPlantDisplayCallback)
        PostPlantDisplayCallback();
    Displayed.Invoke();
}

// The parts live under the first child of the pot, so that child must stay first in the scene. The
// result is null without a pot or a child, and then no part is made or destroyed.
Platform::Engine::Transform* LSystemPlantDisplayManager::PlantContainer() const {
    auto* pot = Pot.Get();
    if (!pot || pot->GetTransform().Children().empty())
        return nullptr;
    return pot->GetTransform().Children().front();
}

void LSystemPlantDisplayManager::DestroyPlantParts() {
    if (auto* container = PlantContainer())
        for (auto* child : container->Children())
            child->GetGameObject().Destroy();
}

void LSystemPlantDisplayManager::SetPotID(int potID) {
    if (model_)
        model_->SetPotID(potID);
}

bool LSystemPlantDisplayManager::GrowPlant() {
    EnsureController();
    const bool grown = controller_->GrowCurrentPlant();
    SetPlantStatus(PlantStatus::Content);
    return grown;
}

void LSystemPlantDisplayManager::DisplayPlantStem() {
    throw std::logic_error("LSystemPlantDisplayManager::DisplayPlantStem is not supported");
}

void LSystemPlantDisplayManager::DisplayPlantLeave() {
    throw std::logic_error("LSystemPlantDisplayManager::DisplayPlantLeave is not supported");
}

// Null means no container, or a template name that is not registered, which is logged. Callers
// must test the result before using it.
GameObject* LSystemPlantDisplayManager::MakePart(const std::string& templateName) {
    auto* container = PlantContainer();
    if (!container)
        return nullptr;
    auto& templates = App().Templates();
    if (!templates.Has(templateName)) {
        Log::Error("No plant part template named '" + templateName + "'");
        return nullptr;
    }
    const auto& original = templates.Get(templateName);
    if (factory_)
        return &factory_->Instantiate(original, *container);
    auto& part = container->GetGameObject().CreateChild(templateName);
    original.Build(part);
    return &part;
}

void LSystemPlantDisplayManager::DrawBranch(LSystemStraightBranch& branch) {
    auto* plant = model_ ? model_->CurrentPlant() : nullptr;
    auto* pot = Pot.Get();
    if (!plant || !plant->PlantConfig() || !pot)
        return;
    const auto& config = *plant->PlantConfig();
    const std::string& name = branch.StraightBranchType == TypeOfStraightBranch::RootVine
                                  ? config.RootVineTemplate
                              : branch.StraightBranchType == TypeOfStraightBranch::Vine ? config.VineTemplate
                                                                                        : config.StemTemplate;
    auto* part = MakePart(name);
    auto* line = part ? part->GetComponent<Platform::Render::LineRenderer>() : nullptr;
    if (!line)
        return;
    // The template's two points supply vertical offsets, read before they are overwritten. With an
    // offset of 0.5 and a start height of 3, the line starts at 3.5; the template's x and z are
    // dropped.
    line->SetPositionCount(2);
    const float o0 = line->GetPosition(0).y;
    const float o1 = line->GetPosition(1).y;
    line->SetPosition(0, {branch.StartPositionX, branch.StartPositionY + o0, 0});
    line->SetPosition(1, {branch.EndPositionX, branch.EndPositionY + o1, 0});
    line->SetSortingLayerName(pot->SortingLayerName());
    // Orders count from the pot: with the pot at 10, a branch of order 0 gets 9 and lies behind
    // it, and one of order 2 gets 11.
    line->SetSortingOrder(branch.SortingOrder + pot->SortingOrder() - 1);
    if (auto* parent = part->Parent())
        part->SetLayer(parent->Layer());

    const auto state = branch.State();
    if (state == PlantComponentChangeState::Unchanged)
        return;
    auto& animator = part->AddComponent<StemAnimator>();
    animator.Setup(*line);
    // A changed branch animates from its old end, with the same offset that the new end has. With
    // an offset of 0.5, an end moving from height 4 to 6 has its start point at 4.5 and its line
    // end at 6.5.
    if (state == PlantComponentChangeState::Changed) {
        const auto previous = branch.PreviousEndPosition();
        animator.SetStartPoint({previous.x, o1 + previous.y, 0});
        animator.Animate(false);
    } else {
        animator.Animate(branch.StraightBranchType == TypeOfStraightBranch::Stem);
    }
    // The mark is kept in the branch, not in the scene object, so the next redraw shows the full
    // line without animating it again.
    branch.SetState(PlantComponentChangeState::Unchanged);
}

void LSystemPlantDisplayManager::DrawLeaf(LSystemHangingLeaf& leaf) {
    auto* plant = model_ ? model_->CurrentPlant() : nullptr;
    auto* pot = Pot.Get();
    if (!plant || !plant->PlantConfig() || !pot)
        return;
    auto* part = MakePart(plant->PlantConfig()->HangingLeafTemplate);
    auto* skeleton = part ? part->GetComponent<Platform::Media::SkeletonAnimation>() : nullptr;
    if (!skeleton)
        return;
    part->GetTransform().SetLocalEulerAngles({0, 0, leaf.Angle});
    if (auto* parent = part->Parent())
        part->SetLayer(parent->Layer());
    skeleton->SetSortingLayerName(pot->SortingLayerName());
    // One above the pot for an ordinary leaf and two for a rare one, which a RareLeafIndex of 0 or
    // more marks.
    skeleton->SetSortingOrder(pot->SortingOrder() + 1 + (leaf.RareLeafIndex >= 0 ? 1 : 0));

    auto& animator = part->AddComponent<LeafAnimator>();
    animator.Setup(leaf, *skeleton);
    try {
        animator.SetSkin();
        animator.UpdateAnimation();
    } catch (const std::exception& e) {
        // A leaf whose skeleton or animation is missing still takes its place; the rest of the plant
        // is drawn.
        Log::Error(std::string("Leaf not animated: ") + e.what());
    }
    if (leaf.State() != PlantComponentChangeState::Unchanged) {
        // Read before the state is overwritten, since it tells a new leaf from a changed one.
        const bool isNew = leaf.State() == PlantComponentChangeState::New;
        // Marked first: a leaf whose entry cannot play has still grown into place once.
        leaf.SetState(PlantComponentChangeState::Unchanged);
        try {
            animator.Animate(isNew);
        } catch (const std::exception& e) {
            Log::Error(std::string("Leaf not animated: ") + e.what());
        }
    } else {
        animator.SetDefault();
    }
}

// Forces the content status on the display, whatever the plant's own status is. Without a display
// manager on the same object, nothing happens.
void ActivePlantLoader::Start() {
    if (auto* manager = GetGameObject().GetComponent<LSystemPlantDisplayManager>())
        manager->DisplayPotStatusAndPlants(PlantStatus::Content, true);
}
