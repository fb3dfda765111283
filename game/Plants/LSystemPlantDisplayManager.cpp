/*
 * Turns a display request into a drawn plant in a scene, in stages that may be spread over several
 * frames. A request can wait for the player's inventory; the controller then picks a pot and calls
 * back into this component as its plant view. The plant is placed at once, but its parts are
 * rebuilt only after the pot's load has finished, failed or proved impossible. The controller is
 * made on first use, so the entry points work whether or not Start has run.
 */
#include "game/Plants/LSystemPlantDisplayManager.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/LSystemPlantDisplayModel.h"
#include "game/Item/Inventory.h"
#include "game/LSystem/HangingLeaf.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/PlantPartDrawing.h"
#include "game/LSystem/StraightBranch.h"
#include "game/Plants/PlantStatusDisplayManager.h"
#include "game/PlayerState/IProvider.h"
#include "game/Util/Log.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Transform.h"
#include "platform/Render/Sprite.h"
#include "platform/Render/SpriteRenderer.h"

#include <stdexcept>

using Platform::Engine::FrameCall;
using Platform::Engine::GameObject;

void LSystemPlantDisplayManager::InjectDependencies(
    Platform::DI::Optional<SceneObjectFactory> factory,
    Platform::DI::Optional<Platform::Assets::Loader> loader, Platform::DI::Optional<IPlantPotItems> pots,
    Platform::DI::Optional<Orvane::Tessary::PlayerState::IProvider> state,
    Platform::DI::Optional<LSystemPlantDisplayModel> gameModel) {
    factory_ = factory;
    loader_ = loader;
    pots_ = pots;
    state_ = state;
    gameModel_ = gameModel;
}

void LSystemPlantDisplayManager::EnsureController() {
    if (controller_)
        return;
    // A model set beforehand wins over the injected one. The controller keeps the pointer it gets
    // here, so SetModel must come before the first call that makes the controller if drawing is to
    // use that model.
    if (!model_)
        model_ = gameModel_.get();
    // The status view is an optional sibling component on the same object.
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
    // The status is passed on explicitly because Watering is not written into the plant; showing
    // the plant's own status would miss it.
    controller_->DisplayPlantStatus(status);
}

bool LSystemPlantDisplayManager::InventoryLoading() const {
    // With no state or no inventory there is nothing to wait for, so the display goes ahead.
    auto inventory = state_ ? state_->PlayerInventory() : nullptr;
    return inventory && !inventory->InventoryLoaded();
}

void LSystemPlantDisplayManager::DisplayPotStatusAndPlants(PlantStatus status, bool forceStatus) {
    EnsureController();
    // Two levels of optional: the outer one says a request is waiting, the inner one holds the
    // forced status. Both arms have the inner type, so an unforced request still fills the outer
    // level, with an empty inner one meaning the plant's own status. A later request replaces one
    // still waiting.
    pendingDisplay_ = forceStatus ? std::optional<PlantStatus>(status) : std::nullopt;
    if (InventoryLoading()) {
        SetFrameCalls(FrameCall::Update);
        return;
    }
    // With the inventory ready, the request is carried out within this call and no frame update is
    // needed.
    Update();
}

void LSystemPlantDisplayManager::Update() {
    if (!pendingDisplay_ || InventoryLoading())
        return;
    SetFrameCalls(FrameCall::None);
    auto forced = *pendingDisplay_;
    // Cleared before displaying, so the request is served once and a new one made during the
    // display is not wiped out.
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

void LSystemPlantDisplayManager::LoadPot(Platform::Assets::Handle handle) {
    // Numbers each load so that late completions can be told apart: if load 1 finishes after load
    // 2 began, its 1 no longer matches the current 2 and it is ignored. The number also rises when
    // the handle is invalid, which makes any earlier load stale too.
    const uint64_t request = ++potRequest_;
    potLoad_.Release();
    potLoad_ = handle;
    if (!potLoad_.IsValid()) {
        // No loader or no valid handle still goes through the redraw, with the pot keeping its
        // sprite.
        PotLoaded(request);
        return;
    }
    // The load may complete after this component is gone, so the callback holds a Ref and checks
    // it instead of capturing the bare pointer.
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
    if (potLoad_.IsValid()) {
        if (auto asset = potLoad_.Result()) {
            if (auto* pot = Pot.Get())
                pot->SetSprite(Platform::Render::Sprite::FromKey(asset->Key));
        } else {
            // A failed load is logged and the old sprite stays; the plant is still redrawn below.
            Log::Error("Pot sprite could not be loaded: '" + potLoad_.Key() + "'");
        }
    }
    AfterPot();
}

void LSystemPlantDisplayManager::AfterPot() {
    // The old parts have to go before new ones are put under the same container, or each redraw
    // would add another set.
    DestroyPlantParts();
    controller_->DisplayPlantParts();
    if (PostPlantDisplayCallback)
        PostPlantDisplayCallback();
    Displayed.Invoke();
}

Platform::Engine::Transform* LSystemPlantDisplayManager::PlantContainer() const {
    auto* pot = Pot.Get();
    // Callers take null as having nowhere to put parts: nothing is destroyed and no part is made.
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
    // Growth comes before the status change, since a plant that is already content does not grow.
    // The save made while setting the status then covers both.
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

GameObject* LSystemPlantDisplayManager::MakePart(const std::string& templateName) {
    auto* container = PlantContainer();
    if (!container)
        return nullptr;
    const auto* original = PlantPartDrawing::FindPartTemplate(App().Templates(), templateName);
    // An unknown template name gives null, and the caller leaves out that one part while the rest
    // are still drawn.
    return original ? &PlantPartDrawing::CopyPart(*original, *container, factory_.get()) : nullptr;
}

void LSystemPlantDisplayManager::DrawBranch(LSystemStraightBranch& branch) {
    auto* plant = model_ ? model_->CurrentPlant() : nullptr;
    auto* pot = Pot.Get();
    if (!plant || !plant->PlantConfig() || !pot)
        return;
    // The pot's sorting layer and order are handed over so that the part can be layered relative
    // to the pot.
    if (auto* part = MakePart(PlantPartDrawing::BranchTemplate(*plant->PlantConfig(), branch)))
        PlantPartDrawing::DrawBranch(*part, branch, {pot->SortingLayerName(), pot->SortingOrder()});
}

void LSystemPlantDisplayManager::DrawLeaf(LSystemHangingLeaf& leaf) {
    auto* plant = model_ ? model_->CurrentPlant() : nullptr;
    auto* pot = Pot.Get();
    if (!plant || !plant->PlantConfig() || !pot)
        return;
    if (auto* part = MakePart(plant->PlantConfig()->HangingLeafTemplate))
        PlantPartDrawing::DrawLeaf(*part, leaf, {pot->SortingLayerName(), pot->SortingOrder()});
}

void ActivePlantLoader::Start() {
    // Start order between the two components does not matter, because the display call makes the
    // controller itself if needed.
    if (auto* manager = GetGameObject().GetComponent<LSystemPlantDisplayManager>())
        manager->DisplayPotStatusAndPlants(PlantStatus::Content, true);
}
