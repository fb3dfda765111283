#pragma once
// ReturnToKindnessActivitiesButton: the back button of an activity scene. A click (or
// ReturnToKindnessActivities) pushes the active scene's name on the previous-screen stack, so that the
// close-up shows the chooser again, fades a black panel under the interface canvas from clear to
// opaque (0.5 s, out circ) and then loads "PlantCloseup" directly, without asking it to fade in.

#include "game/UI/ClickListener.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <memory>

class IKindnessHost;
namespace Platform::DI {
class Container;
}
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}

class ReturnToKindnessActivitiesButton final : public Orvane::Tessary::UI::ClickListener {
public:
    // The object the black panel goes under; the nearest canvas above the button when not set.
    Platform::Engine::Ref<Platform::Engine::GameObject> InterfaceCanvas;
    // The black panel's template; the animation helper's shared one when not set.
    Platform::Engine::Template BlackPanel;

    void
    InjectDependencies(std::shared_ptr<Platform::DI::Container> container,
                       std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory);

    void ReturnToKindnessActivities();

protected:
    void OnClick() override { ReturnToKindnessActivities(); }

private:
    std::shared_ptr<IKindnessHost> host_;
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
};
