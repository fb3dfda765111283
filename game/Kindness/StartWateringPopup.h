#pragma once
// StartWateringPopup: the end popup of an activity scene.
//   AnimateIntoView        the popup's y position moves to 120 (0.35 s, out circ); the scene binds it
//                          to one of its own events
//   WateringButtonPressed  (also a click of WateringButton) pushes the active scene's name followed by
//                          "Completed", so that the close-up starts enriched watering, and fades out to
//                          "PlantCloseup" through a black panel under the interface canvas

#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <memory>

class IKindnessHost;
namespace Platform::DI {
class Container;
}
namespace Platform::Engine::UI {
class Button;
}
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}

class StartWateringPopup final : public Platform::Engine::Component {
public:
    static constexpr float ShownY = 120;
    static constexpr double AnimateSeconds = 0.35;

    Platform::Engine::Ref<Platform::Engine::UI::Button> WateringButton;
    // The object the black panel goes under; the nearest canvas above the popup when not set.
    Platform::Engine::Ref<Platform::Engine::GameObject> InterfaceCanvas;
    // The black panel's template; the animation helper's shared one when not set.
    Platform::Engine::Template BlackPanel;

    void
    InjectDependencies(std::shared_ptr<Platform::DI::Container> container,
                       std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory);

    void AnimateIntoView();
    void WateringButtonPressed();

protected:
    void Awake() override;

private:
    std::shared_ptr<IKindnessHost> host_;
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    Platform::Subscription tap_;
};
