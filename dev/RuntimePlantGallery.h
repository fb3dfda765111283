#pragma once
// The development scene "RuntimePlantGallery": the tutorial plant ("tutorial_plant") drawn by the
// runtime plant displayer on a ground strip (its sorting reference), and a "Grow" button that grows it
// one generation, as the tutorial's watering does. Built only with TESSARY_DEV_TOOLS.
//   RuntimePlantGallery  the button's target; its status line counts the growths and says when the
//                        growth's animation has finished

#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

namespace Platform::Engine {
class SceneManager;
namespace UI {
class Text;
}
} // namespace Platform::Engine
namespace Orvane::Tessary::Runtime::LSystem {
class LSystemGrower;
}

namespace Orvane::Tessary::Dev {

inline constexpr const char* RuntimePlantGallerySceneName = "RuntimePlantGallery";

class RuntimePlantGallery final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Runtime::LSystem::LSystemGrower> grower;
    Platform::Engine::Ref<Platform::Engine::UI::Text> status;

    void Grow();

protected:
    void Start() override;

private:
    int growths_ = 0;
    Platform::Subscription data_;
    Platform::Subscription animation_;
};

void RegisterRuntimePlantGallery(Platform::Engine::SceneManager& scenes);

} // namespace Orvane::Tessary::Dev
