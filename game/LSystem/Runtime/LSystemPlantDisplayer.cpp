/*
 * Turns a plant's component list into scene objects under the displayer's own transform. Showing a
 * plant first gives it the configuration and rules of its species, then passes a PlantData made
 * from it to the second overload, which clears the old parts and draws the new. Stems and leaves
 * go to two helpers that hold a reference back to this displayer.
 */
#include "game/LSystem/Runtime/LSystemPlantDisplayer.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/LSystem/HangingLeaf.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/PlantPartDrawing.h"
#include "game/LSystem/Runtime/PartDisplayer/LeafDisplayer.h"
#include "game/LSystem/Runtime/PartDisplayer/StemDisplayer.h"
#include "game/LSystem/StraightBranch.h"
#include "game/Util/Log.h"
#include "game/Util/TransformExtensions.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Template.h"
#include "platform/Render/SpriteRenderer.h"

namespace Orvane::Tessary::Runtime::LSystem {

LSystemPlantDisplayer::LSystemPlantDisplayer()
    : stems_(std::make_unique<PartDisplayer::StemDisplayer>(*this)),
      leaves_(std::make_unique<PartDisplayer::LeafDisplayer>(*this)) {}

// Defined here because the header only forward-declares the two part displayers, and unique_ptr
// needs their full types to delete them.
LSystemPlantDisplayer::~LSystemPlantDisplayer() = default;

void LSystemPlantDisplayer::InjectDependencies(Platform::DI::Optional<SceneObjectFactory> factory) {
    factory_ = factory;
}

void LSystemPlantDisplayer::ShowPlant(std::shared_ptr<::LSystemPlant> plant) {
    if (!plant) {
        Log::Error(std::string(NullPlantError) + " (" + GetGameObject().Name() + ")");
        return;
    }
    const auto type = plant->TypeOfPlant;
    // Set on every show, even to null, so a plant never keeps the configuration of an overview
    // that is no longer in use.
    plant->SetPlantConfigAndRuleData(plantOverview ? plantOverview->GetPlantConfig(type) : nullptr,
                                     plantOverview ? plantOverview->GetPlantRules(type) : nullptr);
    // Stored before drawing and whether or not a configuration was found, so SharedPlant can
    // return a plant that has no parts on screen.
    plant_ = std::move(plant);
    ShowPlant(LSystem::PlantData(*plant_));
}

void LSystemPlantDisplayer::ShowPlant(LSystem::PlantData data) {
    // The data is replaced before any part is drawn, because leaves take the displayer's plant
    // data while they are being displayed.
    plantData_ = std::move(data);
    TransformExtensions::DestroyChildren(GetTransform());
    // Without its species' configuration a plant has no part templates to draw with.
    if (!plantData_.Config)
        return;
    const PlantConfig& config = *plantData_.Config;
    // A copy of the list: a leaf's display must not be upset by a change to the data it reads.
    const PlantComponentList components = plantData_.PlantComponents;
    for (const auto& component : components) {
        if (auto* branch = dynamic_cast<LSystemStraightBranch*>(component.get()))
            stems_->Display(config, *branch);
        else if (auto* leaf = dynamic_cast<LSystemHangingLeaf*>(component.get()))
            leaves_->Display(config, *leaf);
    }
}

Platform::Engine::GameObject&
LSystemPlantDisplayer::InstantiateAsChild(const Platform::Engine::Template& original) {
    return PlantPartDrawing::CopyPart(original, GetTransform(), factory_.get());
}

const std::string& LSystemPlantDisplayer::SortingLayerName() const {
    // Static because the method returns a reference, which must stay valid after the call.
    static const std::string none;
    const auto* reference = sortingLayerReference.Get();
    return reference ? reference->SortingLayerName() : none;
}

int LSystemPlantDisplayer::SortingOrder() const {
    const auto* reference = sortingLayerReference.Get();
    return reference ? reference->SortingOrder() : 0;
}

} // namespace Orvane::Tessary::Runtime::LSystem
