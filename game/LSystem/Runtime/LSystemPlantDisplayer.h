#pragma once
// LSystemPlantDisplayer: draws a plant without a pot, without saving it and without telling anyone
// of its growth (the first-time tutorial's plant). Every part is made under the displayer's own
// object, which holds nothing else: each ShowPlant destroys all its children first. Parts take the
// sorting layer and order of a reference sprite renderer; the species configuration and rules come
// from a PlantOverview.
//   LSystemPlantDisplayer  the scene component

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/LSystem/Runtime/PlantData.h"
#include "game/LSystem/Runtime/PlantOverview.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <memory>
#include <string>

class LSystemPlant;
namespace Platform::Engine {
class GameObject;
class Template;
} // namespace Platform::Engine
namespace Platform::Render {
class SpriteRenderer;
}

namespace Orvane::Tessary::Runtime::LSystem {

namespace PartDisplayer {
class LeafDisplayer;
class StemDisplayer;
} // namespace PartDisplayer

class LSystemPlantDisplayer final : public Platform::Engine::Component {
public:
    using SceneObjectFactory = DependencyInjection::SceneObjectFactory;
    static constexpr const char* NullPlantError = "Could not display plant because it is null.";

    std::shared_ptr<const PlantOverview> plantOverview;
    // The renderer whose sorting layer and order the plant takes (layer "" and order 0 without one).
    Platform::Engine::Ref<Platform::Render::SpriteRenderer> sortingLayerReference;

    LSystemPlantDisplayer();
    ~LSystemPlantDisplayer() override;

    void InjectDependencies(Platform::DI::Optional<SceneObjectFactory> factory);

    // None given: logs NullPlantError and stops. Otherwise the plant takes its species' configuration
    // and rules from the overview (none when the overview has no mapper for it) and is shown.
    void ShowPlant(std::shared_ptr<::LSystemPlant> plant);
    // Replaces every part under this object: branches and leaves in list order, other entries skipped.
    void ShowPlant(LSystem::PlantData data);
    // A copy of the template under this object.
    Platform::Engine::GameObject& InstantiateAsChild(const Platform::Engine::Template& original);

    SceneObjectFactory* ObjectFactory() const { return factory_.get(); }
    const LSystem::PlantData& PlantData() const { return plantData_; }
    const std::string& SortingLayerName() const;
    int SortingOrder() const;
    ::LSystemPlant* LSystemPlant() const { return plant_.get(); }
    const std::shared_ptr<::LSystemPlant>& SharedPlant() const { return plant_; }

private:
    std::shared_ptr<SceneObjectFactory> factory_;
    std::shared_ptr<::LSystemPlant> plant_;
    LSystem::PlantData plantData_;
    std::unique_ptr<PartDisplayer::StemDisplayer> stems_;
    std::unique_ptr<PartDisplayer::LeafDisplayer> leaves_;
};

} // namespace Orvane::Tessary::Runtime::LSystem
