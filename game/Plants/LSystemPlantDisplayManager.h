#pragma once
// LSystemPlantDisplayManager: draws a plant in its pot in a scene: the pot sprite for the plant's
// status, the plant placed on the pot, then one object per component under the pot's first child
// (branches as two-point lines behind the pot, leaves as skeletons in front of it). Components that
// the last generation made or changed grow into place once.
//   LSystemPlantDisplayManager  the scene component (the plant view of its controller)
//   ActivePlantLoader           beside a display manager: always shows the content pot once made

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/LSystemPlantDisplayModel.h"
#include "game/Plants/LSystemPlantDisplayController.h"
#include "platform/Assets/Loader.h"
#include "platform/Core/Event.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <functional>
#include <memory>
#include <optional>

namespace Orvane::Tessary::PlayerState {
class IProvider;
}
namespace Platform::Engine {
class GameObject;
class Template;
class Transform;
} // namespace Platform::Engine
namespace Platform::Render {
class SpriteRenderer;
}

class LSystemPlantDisplayManager : public Platform::Engine::Component, public IPlantDisplayView {
public:
    using SceneObjectFactory = Orvane::Tessary::DependencyInjection::SceneObjectFactory;

    void InjectDependencies(Platform::DI::Optional<SceneObjectFactory> factory,
                            Platform::DI::Optional<Platform::Assets::Loader> loader,
                            Platform::DI::Optional<IPlantPotItems> pots,
                            Platform::DI::Optional<Orvane::Tessary::PlayerState::IProvider> state,
                            Platform::DI::Optional<LSystemPlantDisplayModel> gameModel);

    // The pot's sprite; its object's first child holds every plant part.
    Platform::Engine::Ref<Platform::Render::SpriteRenderer> Pot;
    // Moved to the plant's start on the pot.
    Platform::Engine::Ref<Platform::Engine::GameObject> PlantObject;
    // Called after each redraw, before Displayed.
    std::function<void()> PostPlantDisplayCallback;
    // The end of each redraw.
    Platform::Event<> Displayed;

    // Unset at start: the current plant's model.
    void SetModel(ILSystemPlantDisplayModel* model) { model_ = model; }
    ILSystemPlantDisplayModel* Model() const { return model_; }
    LSystemPlantDisplayController* DisplayController() const { return controller_.get(); }

    void Start() override;
    void Update() override;

    void InitialiseUI();
    void SetPlantStatus(PlantStatus status);
    // Once the player's inventory (the classic state's) is loaded, checked once a frame: the status
    // when forced, else the plant's own.
    void DisplayPotStatusAndPlants(PlantStatus status, bool forceStatus);
    void DestroyPlantParts();
    void SetPotID(int potID);
    // The watering's growth: the plant grows (false when it was content already) and is saved and
    // redrawn content.
    bool GrowPlant();

    // IPlantDisplayView
    void DisplayPlantStem() override;
    void DisplayPlantLeave() override;
    void ShowSavedPot(const Platform::Assets::AssetReference& sprite,
                      Platform::Core::Vector2 plantStart) override;
    void ShowSavedPotLegacy(const std::string& spriteKey, Platform::Core::Vector2 plantStart) override;
    void DrawBranch(LSystemStraightBranch& branch) override;
    void DrawLeaf(LSystemHangingLeaf& leaf) override;

private:
    void EnsureController();
    // The classic state's inventory is still resolving its saved records.
    bool InventoryLoading() const;
    void PlacePlant(Platform::Core::Vector2 plantStart);
    void LoadPot(Platform::Assets::Handle handle);
    void PotLoaded(uint64_t request);
    void AfterPot();
    Platform::Engine::Transform* PlantContainer() const;
    Platform::Engine::GameObject* MakePart(const std::string& templateName);

    std::shared_ptr<SceneObjectFactory> factory_;
    std::shared_ptr<Platform::Assets::Loader> loader_;
    std::shared_ptr<IPlantPotItems> pots_;
    std::shared_ptr<Orvane::Tessary::PlayerState::IProvider> state_;
    std::shared_ptr<LSystemPlantDisplayModel> gameModel_;
    ILSystemPlantDisplayModel* model_ = nullptr;
    std::unique_ptr<LSystemPlantDisplayController> controller_;

    // Only the newest pot load is applied: an older one finishing later changes nothing.
    uint64_t potRequest_ = 0;
    Platform::Assets::Handle potLoad_;
    // Waiting for the inventory: the status to show, when forced.
    std::optional<std::optional<PlantStatus>> pendingDisplay_;
};

class ActivePlantLoader final : public Platform::Engine::Component {
public:
    void Start() override;
};
